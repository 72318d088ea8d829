#include "redpacketstest.h"

#include "core/csocketcontrol.h"
#include "credpacketsresponsehub.h"

#include <QJsonDocument>
#include <QLabel>

namespace ToolsTest {

void RedPacketsFixture::SetUp() {
    ToolsFixture::SetUp();
    m_heard.clear();
    m_hubFreed.clear();
    CRedPacketsResponseHub* hub = CRedPacketsResponseHub::instance();
    hub->setPayloadDeleter([this](SignalEventType code, void* payload) {
        ++m_hubFreed[static_cast<int>(code)];
        deleteSignalPayload(code, payload);
    });
    QObject::connect(hub, &CRedPacketsResponseHub::sigRedPacketsResponse, &m_context,
                     [this](SignalEventType code) { ++m_heard[static_cast<int>(code)]; });
}

void RedPacketsFixture::TearDown() {
    delete m_dialog.data();
    QObject::disconnect(CRedPacketsResponseHub::instance(), nullptr, &m_context, nullptr);
    ToolsFixture::TearDown();
    CRedPacketsResponseHub::instance()->setPayloadDeleter(nullptr);
}

CRedPacketsDialog* RedPacketsFixture::openDialog() {
    m_dialog = new CRedPacketsDialog(window());
    m_dialog->showMsgBox();
    return m_dialog;
}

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
    raise(SignalEventType::RED_PACKET_STATE_ACK, QString::number(maximum), sendsLeft);
    auto* list = new QList<RedPacketsSubject>();
    for (const auto& [name, count] : subjects) {
        RedPacketsSubject s;
        s.subjectType = QLatin1String(name);
        s.spareNumber = count;
        list->append(s);
    }
    raise(SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, QString(), 0, list);
}

QString RedPacketsFixture::labelText(QObject* root, const char* name) {
    auto* label = child<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

}  // namespace ToolsTest
