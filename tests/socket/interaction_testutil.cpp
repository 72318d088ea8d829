#include "interaction_testutil.h"

#include <algorithm>

namespace KtVoSocketTest {

SignalTrail::SignalTrail() {
    CSocketControl* c = CSocketControl::instance();
    const auto direct = Qt::DirectConnection;
    m_connections.push_back(QObject::connect(
        c, &CSocketControl::sigSignalResponse, c,
        [this](SignalEventType type, QString text, int code, void*) {
            Item i(Item::Code);
            i.code = type;
            i.text = text;
            i.value = code;
            add(i);
        },
        direct));
    m_connections.push_back(QObject::connect(
        c, &CSocketControl::sigChatMessageEvent, c,
        [this](QString name, QString json) {
            Item i(Item::Chat);
            i.name = name;
            i.text = json;
            add(i);
        },
        direct));
    m_connections.push_back(QObject::connect(
        c, &CSocketControl::sigWhiteboardDataEvent, c,
        [this](QString name, QString json) {
            Item i(Item::Whiteboard);
            i.name = name;
            i.text = json;
            add(i);
        },
        direct));
    m_connections.push_back(QObject::connect(
        c, &CSocketControl::sigCourseVideoStatusChanged, c,
        [this]() { add(Item(Item::VideoStatus)); }, direct));
    m_connections.push_back(QObject::connect(
        c, &CSocketControl::sigStuPicChatSwitch, c,
        [this](bool on) {
            Item i(Item::PicChat);
            i.flag = on;
            add(i);
        },
        direct));
    m_connections.push_back(QObject::connect(
        c, &CSocketControl::sigUserCurrentStatusChanged, c,
        [this](bool on, const QString& text) {
            Item i(Item::UserStatus);
            i.flag = on;
            i.text = text;
            add(i);
        },
        direct));
    m_connections.push_back(QObject::connect(
        c, &CSocketControl::sigGetMusterRosterDetail, c,
        [this](const MusterRosterInfo& roster) {
            Item i(Item::Roster);
            i.roster = roster;
            add(i);
        },
        direct));
}

SignalTrail::~SignalTrail() {
    for (const auto& c : m_connections) QObject::disconnect(c);
}

void SignalTrail::add(Item item) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.push_back(std::move(item));
}

std::vector<SignalTrail::Item> SignalTrail::items(size_t from) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (from >= m_items.size()) return {};
    return std::vector<Item>(m_items.begin() + static_cast<std::ptrdiff_t>(from), m_items.end());
}

size_t SignalTrail::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.size();
}

QStringList SignalTrail::describe(size_t from) const {
    QStringList out;
    for (const Item& i : items(from)) {
        switch (i.kind) {
        case Item::Code: out << QStringLiteral("code %1").arg(i.code); break;
        case Item::Chat: out << QStringLiteral("chat ") + i.name; break;
        case Item::Whiteboard: out << QStringLiteral("whiteboard ") + i.name; break;
        case Item::VideoStatus: out << QStringLiteral("video"); break;
        case Item::PicChat: out << QStringLiteral("picchat"); break;
        case Item::UserStatus: out << QStringLiteral("userstatus"); break;
        case Item::Roster: out << QStringLiteral("roster"); break;
        }
    }
    return out;
}

std::vector<int> codesOf(const std::vector<SignalTrail::Item>& items) {
    std::vector<int> out;
    for (const auto& i : items)
        if (i.kind == SignalTrail::Item::Code) out.push_back(i.code);
    return out;
}

void InteractionTest::SetUp() {
    SocketSessionTest::SetUp();
    if (HasFatalFailure()) return;
    connectTo();
    if (HasFatalFailure()) return;
    trail = std::make_unique<SignalTrail>();
}

void InteractionTest::TearDown() {
    trail.reset();
    SocketSessionTest::TearDown();
}

std::vector<SignalTrail::Item> InteractionTest::settle(size_t from) {
    // A chat relay with a text of its own closes the events so far.
    const QString marker = QStringLiteral("{\"settle\":%1}").arg(++m_settles);
    auto isMarker = [&](const SignalTrail::Item& i) {
        return i.kind == SignalTrail::Item::Chat && i.text == marker;
    };
    EXPECT_TRUE(serverEmit("chat_message", marker.toStdString()));
    EXPECT_TRUE(eventually(
        [&] {
            for (const auto& i : trail->items(from))
                if (isMarker(i)) return true;
            return false;
        },
        10000ms))
        << "events not handled";
    std::vector<SignalTrail::Item> out = trail->items(from);
    out.erase(std::remove_if(out.begin(), out.end(), isMarker), out.end());
    return out;
}

std::vector<SignalTrail::Item> InteractionTest::emitAndSettle(const std::string& event,
                                                              const std::string& jsonArg) {
    const size_t from = trail->size();
    EXPECT_TRUE(serverEmit(event, jsonArg)) << event;
    return settle(from);
}

std::vector<SignalTrail::Item> InteractionTest::requestAndSettle(
    const std::string& event, const std::function<void()>& send) {
    const size_t from = trail->size();
    const size_t records = server.recordCount();
    send();
    EXPECT_TRUE(waitServerEvent(event, records)) << event << " not sent";
    // The server answers at once, so the closing event comes after the answer.
    return settle(from);
}

int InteractionTest::indexOf(SignalEventType code, size_t from) const {
    const std::vector<int> codes = recorder->codes();
    for (size_t i = from; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return -1;
}

void InteractionTest::cannedAck(const std::string& event, const std::string& argsJson) {
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":")" + event + R"(","args":)" + argsJson +
                               "}"));
}

}  // namespace KtVoSocketTest
