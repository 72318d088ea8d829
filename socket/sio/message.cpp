#include "sio_message.h"

namespace sio {

namespace {

const std::string& emptyString() {
    static const std::string s;
    return s;
}

const message::binary_ptr& emptyBinary() {
    static const message::binary_ptr b;
    return b;
}

const message::ptr& emptyPtr() {
    static const message::ptr p;
    return p;
}

}  // namespace

message::~message() = default;

int64_t message::get_int() const { return 0; }
double message::get_double() const { return 0.0; }
const std::string& message::get_string() const { return emptyString(); }
const message::binary_ptr& message::get_binary() const { return emptyBinary(); }
bool message::get_bool() const { return false; }

const std::vector<message::ptr>& message::get_vector() const {
    static const std::vector<ptr> v;
    return v;
}

const std::map<std::string, message::ptr>& message::get_map() const {
    static const std::map<std::string, ptr> m;
    return m;
}

std::vector<message::ptr>& message::get_vector() {
    thread_local std::vector<ptr> scratch;
    scratch.clear();
    return scratch;
}

std::map<std::string, message::ptr>& message::get_map() {
    thread_local std::map<std::string, ptr> scratch;
    scratch.clear();
    return scratch;
}

message::ptr int_message::create(int64_t v) { return std::make_shared<int_message>(v); }
message::ptr double_message::create(double v) { return std::make_shared<double_message>(v); }
message::ptr string_message::create(std::string v) {
    return std::make_shared<string_message>(std::move(v));
}

binary_message::binary_message(binary_ptr v)
    : message(flag_binary), m_value(v ? std::move(v) : std::make_shared<const std::string>()) {}

message::ptr binary_message::create(binary_ptr v) {
    return std::make_shared<binary_message>(std::move(v));
}

message::ptr bool_message::create(bool v) { return std::make_shared<bool_message>(v); }
message::ptr null_message::create() { return std::make_shared<null_message>(); }
message::ptr array_message::create() { return std::make_shared<array_message>(); }
message::ptr object_message::create() { return std::make_shared<object_message>(); }

void array_message::push(std::string text) {
    m_values.push_back(string_message::create(std::move(text)));
}

void array_message::push(binary_ptr binary) {
    m_values.push_back(binary_message::create(std::move(binary)));
}

void array_message::insert(std::size_t pos, const message::ptr& m) {
    if (pos > m_values.size()) pos = m_values.size();
    m_values.insert(m_values.begin() + static_cast<std::ptrdiff_t>(pos), m);
}

void object_message::insert(const std::string& key, std::string text) {
    m_values[key] = string_message::create(std::move(text));
}

void object_message::insert(const std::string& key, binary_ptr binary) {
    m_values[key] = binary_message::create(std::move(binary));
}

message::ptr object_message::at(const std::string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? message::ptr() : it->second;
}

message::list::list(const message::ptr& m) {
    if (m) m_values.push_back(m);
}

message::list::list(const std::string& text) { m_values.push_back(string_message::create(text)); }
message::list::list(std::string&& text) {
    m_values.push_back(string_message::create(std::move(text)));
}
message::list::list(const char* text) {
    m_values.push_back(string_message::create(text ? std::string(text) : std::string()));
}
message::list::list(const binary_ptr& binary) {
    m_values.push_back(binary_message::create(binary));
}
message::list::list(std::initializer_list<message::ptr> items) : m_values(items) {}

void message::list::push(std::string text) {
    m_values.push_back(string_message::create(std::move(text)));
}

void message::list::push(const binary_ptr& binary) {
    m_values.push_back(binary_message::create(binary));
}

void message::list::insert(std::size_t pos, const message::ptr& m) {
    if (pos > m_values.size()) pos = m_values.size();
    m_values.insert(m_values.begin() + static_cast<std::ptrdiff_t>(pos), m);
}

const message::ptr& message::list::at(std::size_t i) const {
    return i < m_values.size() ? m_values[i] : emptyPtr();
}

message::ptr message::list::to_array_message() const {
    auto a = std::make_shared<array_message>();
    a->get_vector() = m_values;
    return a;
}

message::ptr message::list::to_array_message(const std::string& event_name) const {
    auto a = std::make_shared<array_message>();
    auto& v = a->get_vector();
    v.reserve(m_values.size() + 1);
    v.push_back(string_message::create(event_name));
    v.insert(v.end(), m_values.begin(), m_values.end());
    return a;
}

}  // namespace sio
