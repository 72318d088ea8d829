#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The message tree that Socket.IO events and acknowledgements carry.
namespace sio {

class message;
namespace detail {
struct object_map_access;
class message_pool;
}

// The members of an object message: one flat array, unique keys in
// ascending byte order, with the lookups of a std::map. Keys must not be
// changed through an iterator; iterators, as a vector's, go stale on any
// insert or erase.
class object_map {
public:
    using key_type = std::string;
    using mapped_type = std::shared_ptr<message>;
    using value_type = std::pair<std::string, mapped_type>;
    using iterator = value_type*;
    using const_iterator = const value_type*;
    using size_type = std::size_t;

    object_map() noexcept = default;
    // In any order; of a repeated key the last one stays.
    object_map(std::initializer_list<value_type> items);
    object_map(const object_map& other);
    object_map(object_map&& other) noexcept;
    object_map& operator=(const object_map& other);
    object_map& operator=(object_map&& other) noexcept;
    ~object_map();

    iterator begin() noexcept { return m_items; }
    iterator end() noexcept { return m_items + m_size; }
    const_iterator begin() const noexcept { return m_items; }
    const_iterator end() const noexcept { return m_items + m_size; }
    const_iterator cbegin() const noexcept { return m_items; }
    const_iterator cend() const noexcept { return m_items + m_size; }

    size_type size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    void clear() noexcept;
    void reserve(size_type n);

    iterator lower_bound(std::string_view key);
    const_iterator lower_bound(std::string_view key) const;
    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    size_type count(std::string_view key) const { return find(key) == end() ? 0 : 1; }
    // Throw std::out_of_range when the key is absent.
    mapped_type& at(std::string_view key);
    const mapped_type& at(std::string_view key) const;
    // The value under key, inserted empty when absent.
    mapped_type& operator[](std::string_view key);

    // As std::map: insert leaves a present key alone, insert_or_assign
    // replaces its value; second is true when the key is new.
    std::pair<iterator, bool> insert(value_type item);
    std::pair<iterator, bool> insert_or_assign(std::string key, mapped_type value);
    size_type erase(std::string_view key);
    iterator erase(const_iterator pos);

    // Replaces the members by those of [first, last), moved out of it, in any
    // order (sorted once, O(n log n)); of a repeated key the last one stays.
    // The range must not be this map's own.
    void take_unordered(value_type* first, value_type* last);

private:
    friend struct detail::object_map_access;

    // Room for at least n, the members moved there; on the heap.
    void grow(size_type n);
    iterator insert_at(const_iterator pos, value_type&& item);
    void drop_storage() noexcept;

    value_type* m_items = nullptr;
    size_type m_size = 0;
    size_type m_capacity = 0;
    // Set when m_items lies in a decoder's pool, of which the map holds
    // one reference; otherwise m_items is the map's own heap block.
    detail::message_pool* m_pool = nullptr;
};

class message {
public:
    enum flag {
        flag_integer,
        flag_double,
        flag_string,
        flag_binary,
        flag_array,
        flag_object,
        flag_boolean,
        flag_null
    };

    using ptr = std::shared_ptr<message>;
    using binary_ptr = std::shared_ptr<const std::string>;
    class list;

    virtual ~message();
    message(const message&) = delete;
    message& operator=(const message&) = delete;

    flag get_flag() const { return m_flag; }

    // Typed reads; a message of another kind answers the kind's empty value
    // (an integer also answers get_double).
    virtual int64_t get_int() const;
    virtual double get_double() const;
    virtual const std::string& get_string() const;
    virtual const binary_ptr& get_binary() const;
    virtual bool get_bool() const;
    virtual const std::vector<ptr>& get_vector() const;
    virtual const object_map& get_map() const;
    // Mutable containers: only arrays and objects have them; any other kind
    // hands out a scratch container of the calling thread that is emptied on
    // every call.
    virtual std::vector<ptr>& get_vector();
    virtual object_map& get_map();

protected:
    explicit message(flag f) : m_flag(f) {}

private:
    const flag m_flag;
};

class int_message : public message {
public:
    static message::ptr create(int64_t v);
    int64_t get_int() const override { return m_value; }
    double get_double() const override { return static_cast<double>(m_value); }
    explicit int_message(int64_t v) : message(flag_integer), m_value(v) {}

private:
    const int64_t m_value;
};

class double_message : public message {
public:
    static message::ptr create(double v);
    double get_double() const override { return m_value; }
    explicit double_message(double v) : message(flag_double), m_value(v) {}

private:
    const double m_value;
};

class string_message : public message {
public:
    static message::ptr create(std::string v);
    const std::string& get_string() const override { return m_value; }
    explicit string_message(std::string v) : message(flag_string), m_value(std::move(v)) {}
    string_message(const char* text, std::size_t size) : message(flag_string), m_value(text, size) {}

private:
    const std::string m_value;
};

class binary_message : public message {
public:
    static message::ptr create(binary_ptr v);
    const binary_ptr& get_binary() const override { return m_value; }
    explicit binary_message(binary_ptr v);

private:
    const binary_ptr m_value;
};

class bool_message : public message {
public:
    static message::ptr create(bool v);
    bool get_bool() const override { return m_value; }
    explicit bool_message(bool v) : message(flag_boolean), m_value(v) {}

private:
    const bool m_value;
};

class null_message : public message {
public:
    static message::ptr create();
    null_message() : message(flag_null) {}
};

class array_message : public message {
public:
    static message::ptr create();
    array_message() : message(flag_array) {}

    void push(const message::ptr& m) { m_values.push_back(m); }
    void push(std::string text);
    void push(binary_ptr binary);
    void insert(std::size_t pos, const message::ptr& m);

    const std::vector<message::ptr>& get_vector() const override { return m_values; }
    std::vector<message::ptr>& get_vector() override { return m_values; }

private:
    std::vector<message::ptr> m_values;
};

class object_message : public message {
public:
    static message::ptr create();
    object_message() : message(flag_object) {}

    void insert(const std::string& key, const message::ptr& m) { m_values.insert_or_assign(key, m); }
    void insert(const std::string& key, std::string text);
    void insert(const std::string& key, binary_ptr binary);
    bool has(std::string_view key) const { return m_values.count(key) != 0; }
    // The value under key, or an empty pointer.
    message::ptr at(std::string_view key) const;

    // Keys in ascending byte order.
    const object_map& get_map() const override { return m_values; }
    object_map& get_map() override { return m_values; }

private:
    object_map m_values;
};

// The argument list of an event or acknowledgement.
class message::list {
public:
    list() = default;
    list(std::nullptr_t) {}
    list(const message::ptr& m);  // an empty pointer gives an empty list
    list(const std::string& text);
    list(std::string&& text);
    list(const char* text);
    list(const binary_ptr& binary);
    list(std::initializer_list<message::ptr> items);
    explicit list(std::vector<message::ptr> items) : m_values(std::move(items)) {}

    void push(const message::ptr& m) { m_values.push_back(m); }
    void push(std::string text);
    void push(const binary_ptr& binary);
    void insert(std::size_t pos, const message::ptr& m);

    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }
    // The message at index i, or an empty pointer past the end.
    const message::ptr& at(std::size_t i) const;
    const message::ptr& operator[](std::size_t i) const { return at(i); }
    const std::vector<message::ptr>& messages() const { return m_values; }

    message::ptr to_array_message() const;
    // An array of the event name followed by the list (the wire form of an event).
    message::ptr to_array_message(const std::string& event_name) const;

private:
    std::vector<message::ptr> m_values;
};

}  // namespace sio
