#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sio_message.h"

namespace sio {

class client_impl;

// One received event as the whole-list handlers see it.
class event {
public:
    event(std::string nsp, std::string name, message::list messages, bool need_ack);

    const std::string& get_nsp() const { return m_nsp; }
    const std::string& get_name() const { return m_name; }
    // The first argument, or an empty pointer when the event has none.
    const message::ptr& get_message() const { return m_messages.at(0); }
    const message::list& get_messages() const { return m_messages; }
    bool need_ack() const { return m_needAck; }

    // The arguments of the acknowledgement the server asked for; sent once the
    // handler has returned (an empty list when it put none).
    void put_ack_message(const message::list& ack) { m_ack = ack; }
    const message::list& get_ack_message() const { return m_ack; }
    message::list& ack_message() { return m_ack; }

private:
    std::string m_nsp;
    std::string m_name;
    message::list m_messages;
    bool m_needAck;
    message::list m_ack;
};

// One namespace of a client. Kept by the client across reconnections; holds
// only a weak reference to the client's implementation, so a socket that
// outlives its client drops what it is asked to send.
//
// Handlers, the error listener and acknowledgement callbacks run on the
// client's network thread, one at a time, in arrival order. Every other
// operation may be called from any thread.
class socket : public std::enable_shared_from_this<socket> {
public:
    using ptr = std::shared_ptr<socket>;
    // Whole-list form: the handler sees every argument of the event.
    using event_listener = std::function<void(event& ev)>;
    // First-argument form: the event's name, its first argument (an empty
    // pointer when it has none), whether the server asked for an
    // acknowledgement and the acknowledgement's arguments to fill.
    using event_listener_aux = std::function<void(const std::string& name, const message::ptr& message,
                                                  bool need_ack, message::list& ack_message)>;
    using error_listener = std::function<void(const message::ptr& message)>;
    using ack_callback = std::function<void(const message::list& args)>;

    ~socket();
    socket(const socket&) = delete;
    socket& operator=(const socket&) = delete;

    // Binding a name again replaces its handler.
    void on(const std::string& event_name, const event_listener& func);
    void on(const std::string& event_name, const event_listener_aux& func);
    void off(const std::string& event_name);
    void off_all();

    // Called with the payload of a connect error ("44") of this namespace.
    void on_error(const error_listener& l);
    void off_error();

    // Sends the event (with an acknowledgement id when `ack` is set). While the
    // namespace is not connected the packet waits in order and goes out once
    // it connects; the waiting packets are dropped when the socket closes.
    void emit(const std::string& name, const message::list& args = nullptr,
              const ack_callback& ack = nullptr);

    // Leaves the namespace ("41"); the waiting packets are dropped.
    void close();

    const std::string& get_namespace() const { return m_nsp; }
    // True from the server's confirmation of the namespace until it
    // disconnects or closes.
    bool is_connected() const;

private:
    friend class client_impl;

    struct handler {
        event_listener whole;
        event_listener_aux first;
    };
    struct outgoing {
        std::string name;  // for the log; empty for acknowledgements
        std::string text;
        std::vector<message::binary_ptr> attachments;
        int64_t ack_id = -1;
    };

    socket(std::weak_ptr<client_impl> client, std::string nsp);

    void enqueue(outgoing&& item);
    bool find_handler(const std::string& name, handler& out) const;
    error_listener error_handler() const;
    // `more_due`: other acknowledgements are still awaited.
    ack_callback take_ack(int64_t id, bool& more_due);
    void drop_ack(int64_t id);
    // The packet with this acknowledgement id went out on the current link
    // (packets go out in id order).
    void mark_sent(int64_t id);
    // The link is lost: the callbacks of the packets sent on it go; returns
    // how many.
    std::size_t drop_sent_acks();
    // Connection state changes, called on the network thread.
    void set_connected(bool connected);
    // True the first time after each connection: the "40" is due.
    bool mark_connect_sent();
    std::deque<outgoing> take_queue();
    void requeue_front(std::deque<outgoing>&& items);
    void drop_queue();
    void clear_handlers();

    const std::weak_ptr<client_impl> m_client;
    const std::string m_nsp;

    mutable std::mutex m_mutex;
    std::map<std::string, handler> m_handlers;
    error_listener m_errorListener;
    std::map<int64_t, ack_callback> m_acks;
    std::deque<outgoing> m_queue;
    int64_t m_nextAckId = 0;
    int64_t m_sentBelow = 0;  // every acknowledgement id below went out
    bool m_connected = false;
    bool m_connectSent = false;
    bool m_flushPosted = false;
};

}  // namespace sio
