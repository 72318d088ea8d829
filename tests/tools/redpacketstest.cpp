/*
 * Delivers red-packet answers to a test in two ways: scripted at the server, so they travel the
 * whole connection, or emitted straight from the facade's signal with a heap payload. SetUp hooks
 * the response hub at two points, the signal it passes on and the deleter it frees payloads with,
 * and each hook fills its own counter keyed by event code. Tests read those counters to learn that
 * an answer came through and that its payload was released. The hub is reached through a shared
 * instance, so TearDown takes both hooks off again.
 */
#include "redpacketstest.h"

#include "core/csocketcontrol.h"
#include "credpacketsresponsehub.h"

#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>

namespace ToolsTest {

const Refusal kRefusals[4] = {
    {"red_packet_amount_excess", "红包金额过大"},
    {"red_packet_too_frequent", "距离上一次发红包超过1分钟才能发哦"},
    {"red_packet_remain_quantity_deficiency", "红包次数已用完"},
    {"user_banned", "请求失败"},
};

ChatSpy::ChatSpy()
    : spy(std::make_unique<QSignalSpy>(CSocketControl::instance(), &CSocketControl::sigChatMessageEvent)) {}

// Defined here, where QSignalSpy is a complete type; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
ChatSpy::~ChatSpy() = default;

QList<QJsonObject> ChatSpy::redPackets() const {
    QList<QJsonObject> out;
    for (const QList<QVariant>& call : *spy)
        if (call.at(0).toString() == QLatin1String("RED_PACKET"))
            out << QJsonDocument::fromJson(call.at(1).toString().toUtf8()).object();
    return out;
}

void RedPacketsFixture::SetUp() {
    ToolsFixture::SetUp();
    m_heard.clear();
    m_hubFreed.clear();
    CRedPacketsResponseHub* hub = CRedPacketsResponseHub::instance();
    // Counts and then still releases the payload, so counting does not turn into a leak.
    hub->setPayloadDeleter([this](SignalEventType code, void* payload) {
        ++m_hubFreed[static_cast<int>(code)];
        deleteSignalPayload(code, payload);
    });
    QObject::connect(hub, &CRedPacketsResponseHub::sigRedPacketsResponse, &m_context,
                     [this](SignalEventType code) { ++m_heard[static_cast<int>(code)]; });
}

void RedPacketsFixture::TearDown() {
    // The QPointer reads null if the dialog is already gone, and deleting null does nothing.
    delete m_dialog.data();
    // Stops the answer count before the base teardown; the counting deleter stays until after it,
    // so payloads freed on the way still land in a live map.
    QObject::disconnect(CRedPacketsResponseHub::instance(), nullptr, &m_context, nullptr);
    ToolsFixture::TearDown();
    CRedPacketsResponseHub::instance()->setPayloadDeleter(nullptr);
}

CRedPacketsDialog* RedPacketsFixture::openDialog() {
    m_dialog = new CRedPacketsDialog(window());
    m_dialog->showMsgBox();
    return m_dialog;
}

// ASSERT_TRUE returns from this helper only, so after a refused command the test itself runs on.
void RedPacketsFixture::answer(const char* event, const QJsonArray& args, int delayMs) {
    const QJsonObject command{{"cmd", "ack"}, {"event", event}, {"args", args}, {"delayMs", delayMs}};
    ASSERT_TRUE(server.command(QJsonDocument(command).toJson(QJsonDocument::Compact).toStdString()));
}

QJsonArray RedPacketsFixture::ok(const QJsonValue& data) {
    return {QJsonObject{{"success", true}, {"data", data}}};
}

QJsonArray RedPacketsFixture::refused(const QString& description) {
    return {QJsonObject{{"success", false}, {"desc", description}}};
}

// {"WHOLE", 2} becomes {"WHOLE": ["s0", "s1"]}; a subject named twice keeps its last array.
QJsonObject RedPacketsFixture::subjectData(const QList<std::pair<const char*, int>>& subjects) {
    QJsonObject data;
    for (const auto& [name, count] : subjects) {
        QJsonArray ids;
        for (int i = 0; i < count; ++i) ids.append(QStringLiteral("s%1").arg(i));
        data.insert(QLatin1String(name), ids);
    }
    return data;
}

void RedPacketsFixture::answerOpening(int sendsLeft, int maximum,
                                      const QList<std::pair<const char*, int>>& subjects) {
    answer("red_packet_state", ok(QJsonArray{sendsLeft, maximum}));
    answer("whole_interact_subject_target_user", ok(subjectData(subjects)));
}

// Counts from SetUp on, not from the call: waiting for a second answer takes n = 2. Gives false
// after 5 seconds.
bool RedPacketsFixture::heard(SignalEventType code, int n) {
    return KtVoTest::waitFor([&] { return heardCount(code) >= n; }, 5000);
}

int RedPacketsFixture::heardCount(SignalEventType code) const {
    const auto it = m_heard.find(static_cast<int>(code));
    return it == m_heard.end() ? 0 : it->second;
}

void RedPacketsFixture::raise(SignalEventType code, const QString& text, int value, void* payload) {
    emit CSocketControl::instance()->sigRedPacketsResponse(code, text, value, payload);
}

int RedPacketsFixture::hubFreed(SignalEventType code) const {
    const auto it = m_hubFreed.find(static_cast<int>(code));
    return it == m_hubFreed.end() ? 0 : it->second;
}

void RedPacketsFixture::raiseOpening(int sendsLeft, int maximum,
                                     const QList<std::pair<const char*, int>>& subjects) {
    // The maximum travels as text and the sends left as the number, unlike the server's answer,
    // which carries both in one array.
    raise(SignalEventType::RED_PACKET_STATE_ACK, QString::number(maximum), sendsLeft);
    raise(SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, QString(), 0, newSubjects(subjects));
}

QList<RedPacketsSubject>* RedPacketsFixture::newSubjects(
    const QList<std::pair<const char*, int>>& subjects) {
    auto* list = new QList<RedPacketsSubject>();
    for (const auto& [name, count] : subjects) {
        RedPacketsSubject s;
        s.subjectType = QLatin1String(name);
        s.spareNumber = count;
        list->append(s);
    }
    return list;
}

QList<RedPacketsInfo>* RedPacketsFixture::newPackets(int n, qint64 ts, qint64 firstSeq) {
    auto* list = new QList<RedPacketsInfo>();
    for (int i = 0; i < n; ++i) {
        RedPacketsInfo p;
        p.seq = firstSeq + i;
        // A zero or negative time is copied unchanged to each packet; from 1000000 three packets
        // get 1000000, 1060000 and 1120000.
        p.ts = ts > 0 ? ts + i * 60000 : ts;
        p.redPacketType = QStringLiteral("RANDOM");
        list->append(p);
    }
    return list;
}

RedPacketResultsPage* RedPacketsFixture::newPage(int pageNum, int totalPage, int rows, qint64 ts) {
    auto* page = new RedPacketResultsPage();
    page->pageNum = pageNum;
    page->totalPage = totalPage;
    page->grabStuCount = 2;
    page->awardStuCount = 4;
    for (int i = 0; i < rows; ++i) {
        RedPacketResults r;
        r.username = QStringLiteral("学生%1").arg(i + 1);
        r.grabTS = ts > 0 ? ts + i * 60000 : ts;
        r.grabCoin = i + 1;
        page->results.append(r);
    }
    return page;
}

QString RedPacketsFixture::labelText(QObject* root, const char* name) {
    auto* label = child<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

}  // namespace ToolsTest
