#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The message tree that Socket.IO events and acknowledgements carry.
namespace sio {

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
    virtual const std::map<std::string, ptr>& get_map() const;
    // Mutable containers: only arrays and objects have them; any other kind
    // hands out a scratch container of the calling thread that is emptied on
    // every call.
    virtual std::vector<ptr>& get_vector();
    virtual std::map<std::string, ptr>& get_map();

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

    void insert(const std::string& key, const message::ptr& m) { m_values[key] = m; }
    void insert(const std::string& key, std::string text);
    void insert(const std::string& key, binary_ptr binary);
    bool has(const std::string& key) const { return m_values.count(key) != 0; }
    // The value under key, or an empty pointer.
    message::ptr at(const std::string& key) const;

    // Keys in ascending byte order.
    const std::map<std::string, message::ptr>& get_map() const override { return m_values; }
    std::map<std::string, message::ptr>& get_map() override { return m_values; }

private:
    std::map<std::string, message::ptr> m_values;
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
