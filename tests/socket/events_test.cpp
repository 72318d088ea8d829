// Registration of the core server events: every row is bound, each name has
// one handler however often the registration runs, unknown names are ignored.
#include "socket_testutil.h"

#include <QLoggingCategory>
#include <QSet>

using namespace KtVoSocketTest;

namespace {
class SocketEvents : public SocketSessionTest {};

QString handledLine(const char* event) {
    return QStringLiteral("socket event: \"%1\"").arg(QLatin1String(event));
}
}  // namespace

TEST_F(SocketEvents, TheRegistrationTable) {
    const auto& table = CSocketControlImpl::coreEvents();
    ASSERT_EQ(table.size(), 93u);
    QSet<QString> names;
    for (const auto& row : table) {
        EXPECT_FALSE(names.contains(row.event)) << row.event;
        names.insert(row.event);
        EXPECT_NE(row.handler == nullptr, row.wholeHandler == nullptr) << row.event;
    }
    // First, last and the names that share a handler.
    EXPECT_STREQ(table.front().event, "token_error");
    EXPECT_STREQ(table.back().event, "tool_question_rank");
    auto handlerOf = [&](const char* event) {
        for (const auto& row : table)
            if (QLatin1String(row.event) == QLatin1String(event)) return row.handler;
        return CSocketControlImpl::EventHandler(nullptr);
    };
    const std::pair<const char*, const char*> shared[] = {
        {"end_lesson", "compel_end_lesson"},           {"close_room", "compel_close_room"},
        {"switch_to_tutor", "compel_switch_to_tutor"}, {"off_user_mic", "off_user_mic#2.3.0"},
        {"on_user_mic", "on_user_mic#2.3.0"},          {"chat_message", "remove_chat_message"},
    };
    for (const auto& p : shared) {
        EXPECT_TRUE(handlerOf(p.first) != nullptr) << p.first;
        EXPECT_TRUE(handlerOf(p.first) == handlerOf(p.second)) << p.first << " / " << p.second;
    }
    EXPECT_TRUE(handlerOf("hands_up") != handlerOf("hands_up_chunk"));
    for (const auto& row : table) {
        if (QLatin1String(row.event) == QLatin1String("exam_result")) {
            EXPECT_TRUE(row.wholeHandler != nullptr);
        }
    }
}

TEST_F(SocketEvents, EveryRowReachesItsHandlerOnceAndUnknownNamesNothing) {
    QLoggingCategory::setFilterRules(QStringLiteral("ktvo.socket.events.debug=true"));
    connectTo();
    // The registration running again (as at every reconnection) must not add handlers.
    impl()->bindEvents();
    const auto& table = CSocketControlImpl::coreEvents();
    for (const auto& row : table) {
        // A Socket.IO server refuses to emit a reserved name: send the packet itself.
        if (QLatin1String(row.event) == QLatin1String("connect_error"))
            ASSERT_TRUE(
                server.command(R"({"cmd":"raw","text":"42[\"connect_error\",{\"k\":1}]"})"));
        else
            ASSERT_TRUE(serverEmit(row.event, R"({"k":1})")) << row.event;
    }
    ASSERT_TRUE(serverEmit("no_such_event", R"({"k":1})"));
    ASSERT_TRUE(serverEmit("exam_result", "5, true"));
    // Events arrive in order: once the last one is handled, all are.
    ASSERT_TRUE(log->waitFor(handledLine("exam_result"), 2, 10000ms));
    pumpFor(200ms);
    for (const auto& row : table) {
        const int want = QLatin1String(row.event) == QLatin1String("exam_result") ? 2 : 1;
        EXPECT_EQ(log->count(handledLine(row.event)), want) << row.event;
    }
    EXPECT_EQ(log->count(QStringLiteral("no_such_event")), 0);
}

// The classroom sends its first requests when it hears of the connection and
// relies on the server's events being handled from then on.
TEST_F(SocketEvents, ConnectedIsRaisedOnlyOnceTheEventsAreBound) {
    connectTo();
    const QString handled = QStringLiteral("socket event: on_update_stu_count_event");
    // The connection's own registration is over once a later event is handled.
    ASSERT_TRUE(serverEmit("update_stu_count", R"({"stuCount":1})"));
    ASSERT_TRUE(log->waitFor(handled));
    // The registration once more, by hand on this thread, from a socket
    // without handlers: the receiver of the code tries an event at once.
    impl()->unbindEvents();
    int tries = 0;
    bool answered = false;
    const QMetaObject::Connection connection = QObject::connect(
        control(), &CSocketControl::sigSignalResponse, control(),
        [&](SignalEventType code, QString, int, void*) {
            if (code != SignalEventType::SERVER_CONNECTED || tries++ > 0) return;
            const int before = log->count(handled);
            ASSERT_TRUE(serverEmit("update_stu_count", R"({"stuCount":2})"));
            answered = log->waitFor(handled, before + 1, 3000ms);
        },
        Qt::DirectConnection);
    impl()->on_namespace_open("/");
    QObject::disconnect(connection);
    EXPECT_EQ(tries, 1);
    EXPECT_TRUE(answered) << "SERVER_CONNECTED came before the events were bound";
}
