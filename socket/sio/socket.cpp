#include "sio_socket.h"

#include "internal/client_impl.h"
#include "internal/log.h"
#include "internal/packet.h"
#include "sio_json.h"

namespace sio {

event::event(std::string nsp, std::string name, message::list messages, bool need_ack)
    : m_nsp(std::move(nsp)), m_name(std::move(name)), m_messages(std::move(messages)),
      m_needAck(need_ack) {}

socket::socket(std::weak_ptr<client_impl> client, std::string nsp)
    : m_client(std::move(client)), m_nsp(std::move(nsp)) {}

socket::~socket() = default;

void socket::on(const std::string& event_name, const event_listener& func) {
    handler old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler& h = m_handlers[event_name];
        old = std::move(h);
        h = handler{func, nullptr};
    }
}

void socket::on(const std::string& event_name, const event_listener_aux& func) {
    handler old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler& h = m_handlers[event_name];
        old = std::move(h);
        h = handler{nullptr, func};
    }
}

void socket::off(const std::string& event_name) {
    handler old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_handlers.find(event_name);
        if (it == m_handlers.end()) return;
        old = std::move(it->second);
        m_handlers.erase(it);
    }
}

void socket::off_all() {
    std::map<std::string, handler> old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old.swap(m_handlers);
    }
}

void socket::on_error(const error_listener& l) {
    error_listener old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old = std::exchange(m_errorListener, l);
    }
}

void socket::off_error() {
    error_listener old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old = std::move(m_errorListener);
        m_errorListener = nullptr;
    }
}

void socket::emit(const std::string& name, const message::list& args, const ack_callback& ack) {
    auto client = m_client.lock();
    outgoing item;
    item.name = name;
    std::string body;
    const bool whole = detail::encode_event_body(name, args, body, item.attachments);
    // A refused emit is never acknowledged: its callback is let go here.
    if (!client || client->force_cleared()) {
        const std::string line = "emit of \"" + name + "\" dropped: " +
                                 (client ? "the client was cleared" : "the client is gone") + " (" +
                                 std::to_string(body.size()) + " bytes)" +
                                 (ack ? "; its acknowledgement will not come" : "");
        if (client)
            client->log(log_level::error, line);
        else
            detail::log_line(log_level::error, line);
        return;
    }
    if (!whole) {
        // Sent cut, the receiver would see nulls where the caller's data was.
        client->log(log_level::error, "emit of \"" + name + "\" refused: a value nests deeper than the limit of " +
                                          std::to_string(json_max_depth) +
                                          (ack ? "; its acknowledgement will not come" : ""));
        return;
    }
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (ack) {
            item.ack_id = m_nextAckId++;
            m_acks[item.ack_id] = ack;
        }
        item.text.reserve(body.size() + m_nsp.size() + 24);
        detail::encode_header(detail::packet_type::event, m_nsp, item.attachments.size(), item.ack_id,
                              item.text);
        item.text += body;
        m_queue.push_back(std::move(item));
        if (m_connected && !m_flushPosted) {
            m_flushPosted = true;
            post = true;
        }
    }
    if (post) client->post_flush(shared_from_this());
}

void socket::close() {
    auto client = m_client.lock();
    if (!client) {
        drop_queue();
        return;
    }
    client->post_close_socket(shared_from_this());
}

bool socket::is_connected() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connected;
}

void socket::enqueue(outgoing&& item) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(item));
}

bool socket::find_handler(const std::string& name, handler& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_handlers.find(name);
    if (it == m_handlers.end()) return false;
    out = it->second;
    return static_cast<bool>(out.whole) || static_cast<bool>(out.first);
}

socket::error_listener socket::error_handler() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errorListener;
}

socket::ack_callback socket::take_ack(int64_t id, bool& more_due) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ack_callback cb;
    auto it = m_acks.find(id);
    if (it != m_acks.end()) {
        cb = std::move(it->second);
        m_acks.erase(it);
    }
    more_due = !m_acks.empty();
    return cb;
}

void socket::drop_ack(int64_t id) {
    ack_callback old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_acks.find(id);
        if (it == m_acks.end()) return;
        old = std::move(it->second);
        m_acks.erase(it);
    }
}

void socket::mark_sent(int64_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (id >= m_sentBelow) m_sentBelow = id + 1;
}

std::size_t socket::drop_sent_acks() {
    std::map<int64_t, ack_callback> old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto last = m_acks.lower_bound(m_sentBelow);
        old.insert(std::make_move_iterator(m_acks.begin()), std::make_move_iterator(last));
        m_acks.erase(m_acks.begin(), last);
    }
    return old.size();
}

void socket::set_connected(bool connected) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connected = connected;
    if (!connected) m_connectSent = false;
}

bool socket::mark_connect_sent() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_connectSent) return false;
    m_connectSent = true;
    return true;
}

std::deque<socket::outgoing> socket::take_queue() {
    std::deque<outgoing> items;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_flushPosted = false;
    if (m_connected) items.swap(m_queue);
    return items;
}

void socket::requeue_front(std::deque<outgoing>&& items) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.insert(m_queue.begin(), std::make_move_iterator(items.begin()),
                   std::make_move_iterator(items.end()));
}

void socket::drop_queue() {
    std::deque<outgoing> oldQueue;
    std::map<int64_t, ack_callback> oldAcks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        oldQueue.swap(m_queue);
        oldAcks.swap(m_acks);
        m_flushPosted = false;
    }
}

void socket::clear_handlers() {
    std::map<std::string, handler> oldHandlers;
    std::map<int64_t, ack_callback> oldAcks;
    error_listener oldError;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        oldHandlers.swap(m_handlers);
        oldAcks.swap(m_acks);
        oldError = std::move(m_errorListener);
        m_errorListener = nullptr;
    }
}

}  // namespace sio
