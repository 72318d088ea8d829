// The classroom settings panel against the loopback service: switches by
// role, the chat bans that move only on the service's yes, the praise sound
// and its failure, the loopback on the media bridge over the RTC stand-in,
// and a reply that arrives after the panel closed.
#include "api/ktnetworkrequest.h"
#include "clientresources.h"
#include "cktagoracontrol.h"
#include "csettingwidget.h"
#include "httpservice.h"
#include "overlaytest.h"
#include "rtcsdk_testcontrol.h"
#include "session/ktvocore.h"
#include "switchbutton.h"
#include "toastmessage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTranslator>

using namespace OverlayTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

const char kSetPath[] = "/vo-api/vo-lec/teacherProperties/setCommonTeacherProperties";

// Hears one service reply.
class ReplyProbe : public QObject {
    Q_OBJECT
public:
    bool done = false;
public slots:
    // The content of the reply does not matter here, only that it came. The slot is connected by
    // name through SLOT(), which is why the class needs Q_OBJECT and this file includes its own
    // moc output at the end.
    void onDone(const KtVoCore::Request&, const KtVoCore::Response&) { done = true; }
};

// Fixture with a local HTTP service in place of the real one. A test adds its reply rules before
// it clicks, then reads back the switch, the flag in the core's config, the logged request bodies
// and the toasts.
class SettingWidget : public ::testing::Test {
protected:
    void SetUp() override {
        CKtVoCore* core = CKtVoCore::instance();
        // The service must be running first, because the API address set next is taken from it.
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        core->m_appConfig.urls.apiUrl = m_service.url(QStringLiteral("/vo-api"));
        core->m_loginInfo.accessToken = QStringLiteral("tok-setting");
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        // The starting flags differ on purpose for the tests: the first click on praise or on the
        // answer ban asks for on, while the first click on the ORX ban asks for off.
        core->m_appConfig.praiseEffectEnabled = false;
        core->m_appConfig.answerAutoForbidChat = false;
        core->m_appConfig.orxAnswerAutoForbidChat = true;
        m_window = classroomWindow();
        core->m_mainWindow = m_window.get();
        m_api = std::make_unique<CKtNetworkRequest>();
        startTracking();
    }
    void TearDown() override {
        CKtVoCore* core = CKtVoCore::instance();
        // The panel goes first, while the network object, the service and the window it was built
        // on still exist. If it has already deleted itself, the QPointer is null and this does
        // nothing.
        delete m_panel.data();
        m_api.reset();
        m_service.stop();
        // The core is a singleton that outlives the test, so its pointer to the window is cleared
        // before the window is destroyed.
        core->m_mainWindow = nullptr;
        core->m_loginInfo.selfUser.role.clear();
        // Toasts are looked up among all widgets of the application, so one left over would show
        // up in the next test's toasts().
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<CToastMessage*>(w)) w->deleteLater();
        m_window.reset();
        drain();
    }
    // Builds the panel on first use, and again once the last one is gone. A test that needs
    // another role deletes the panel, sets the role and calls this again.
    CSettingWidget* panel() {
        if (!m_panel) m_panel = new CSettingWidget(m_window.get());
        return m_panel;
    }
    // The HTTP status is 200 even for a failure: the panel judges by the code in the body, where
    // "0" is success. The rule answers the given number of requests, one by default.
    void reply(const QString& code, const QString& message = QString(), int times = 1) {
        m_service.addRule(HttpMatch().path(QLatin1String(kSetPath)),
                          HttpReply(200).json(QJsonObject{{"code", code}, {"message", message}}),
                          times);
    }
    // The body of each logged request after the `since`th.
    QStringList sentValues(int since = 0) {
        QStringList out;
        for (const QJsonValue& r : m_service.requests(since))
            out << r.toObject().value(QStringLiteral("body")).toString();
        return out;
    }
    // The panel is a popup and stays unshown here: the click goes to the switch itself.
    static void click(CSwitchButton* s) {
        const QPointF at = QRectF(s->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(s, &press);
        // On release the left button is the one that changed but is no longer held, hence NoButton
        // for the held buttons.
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(s, &release);
    }
    KtVoTest::HttpService m_service;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<CKtNetworkRequest> m_api;
    QPointer<CSettingWidget> m_panel;
};

}  // namespace

TEST_F(SettingWidget, SwitchesByRole) {
    panel();
    // isVisibleTo() tells whether the switch would show if the panel did. Plain isVisible() would
    // be false for every switch, as the panel itself stays unshown.
    EXPECT_TRUE(m_panel->orxAnswerAutoForbidSwitch()->isVisibleTo(m_panel));
    EXPECT_TRUE(m_panel->orxAnswerAutoForbidSwitch()->isChecked());
    EXPECT_FALSE(m_panel->answerAutoForbidSwitch()->isChecked());
    // With autoToggle off, a click does not flip the switch by itself, so it can wait for the
    // service.
    EXPECT_FALSE(m_panel->answerAutoForbidSwitch()->autoToggle());
    // The role has to be in place when the panel is built, so the old panel goes before the role
    // changes.
    delete m_panel.data();
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("TUTOR");
    int shown = 0;
    for (CSwitchButton* s : panel()->findChildren<CSwitchButton*>())
        if (s->isVisibleTo(m_panel)) ++shown;
    EXPECT_EQ(shown, 3);
    EXPECT_FALSE(m_panel->findChild<QLabel*>(QStringLiteral("orx_auto_forbid_chat_label"))
                     ->isVisibleTo(m_panel));
}

// The loopback note shows whole in Chinese: its three lines fit the label,
// and the label fits the panel.
TEST_F(SettingWidget, TheLoopbackNoteShowsWhole) {
    KtVoClientResources::init();
    QTranslator zh;
    ASSERT_TRUE(zh.load(QStringLiteral(":/res/language/zh.qm")));
    // Installed before any panel is built, so that the texts are translated as the panel sets
    // them.
    QCoreApplication::installTranslator(&zh);
    for (const char* role : {"TEACHER", "TUTOR"}) {
        SCOPED_TRACE(role);
        delete m_panel.data();
        CKtVoCore::instance()->m_loginInfo.selfUser.role = QString::fromLatin1(role);
        CSettingWidget* p = panel();
        // An unshown widget has not been laid out. These three steps apply the style, the size and
        // the layout, and without them the heights below would mean nothing.
        p->ensurePolished();
        p->adjustSize();
        p->layout()->activate();
        auto* note = p->findChild<QLabel*>(QStringLiteral("loopback_explain_label"));
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->text().endsWith(QStringLiteral("使用完后请及时关闭"))) << note->text().toStdString();
        // The note wraps, so the height it needs depends on its width: the label must be at least
        // as high as its text is at the width it was given.
        EXPECT_GE(note->height(), note->heightForWidth(note->width()))
            << note->width() << " wide, " << note->height() << " high";
        EXPECT_TRUE(p->rect().contains(note->geometry()));
        EXPECT_GE(p->height(), p->layout()->minimumSize().height());
    }
    QCoreApplication::removeTranslator(&zh);
}

// A click only sends the request. The switch, the config flag and the toast all follow when the
// reply with code "0" arrives.
TEST_F(SettingWidget, ChatBanMovesOnlyOnTheServicesYes) {
    reply(QStringLiteral("0"));
    CSwitchButton* ban = panel()->answerAutoForbidSwitch();
    click(ban);
    EXPECT_FALSE(ban->isChecked());  // not yet
    ASSERT_TRUE(KtVoTest::waitFor([&] { return ban->isChecked(); }, 10000));
    EXPECT_TRUE(CKtVoCore::instance()->m_appConfig.answerAutoForbidChat);
    // The value sent is the state asked for, 1 for on, and not the state the switch shows at that
    // moment.
    EXPECT_EQ(sentValues(),
              QStringList({R"({"propertiesKey":["defaultSilentInQuestionHandle"],"value":[1]})"}));
    EXPECT_EQ(toasts(), QStringList({"Open answer auto forbid chat success."}));
}

// The toast names the change that was tried: "open" for the answer ban, which starts off, and
// "close" for the ORX ban, which starts on. The service's message follows in brackets, and an
// empty one leaves no brackets behind.
TEST_F(SettingWidget, ChatBanFailureTexts) {
    struct Row {
        const char* message;
        bool orx;
        const char* toast;
    };
    const Row rows[] = {
        {"x", false, "failed to open answer auto forbid chat(x)"},
        {"", false, "failed to open answer auto forbid chat"},
        {"busy", true, "failed to close ORX answer auto forbid chat(busy)"},
    };
    for (const Row& row : rows) {
        reply(QStringLiteral("7001"), QLatin1String(row.message));
        CSwitchButton* s =
            row.orx ? panel()->orxAnswerAutoForbidSwitch() : panel()->answerAutoForbidSwitch();
        // The toast marks the point at which the failure has been handled; by then the switch must
        // still stand where it stood before the click.
        const bool before = s->isChecked();
        click(s);
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] { return toasts().contains(QString::fromUtf8(row.toast)); }, 10000))
            << toasts().join('|').toStdString();
        EXPECT_EQ(s->isChecked(), before);
        // Clears this row's toast, so that the next row's wait can be met only by its own.
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<CToastMessage*>(w)) w->deleteLater();
        drain();
    }
    EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.answerAutoForbidChat);
    EXPECT_TRUE(CKtVoCore::instance()->m_appConfig.orxAnswerAutoForbidChat);
}

TEST_F(SettingWidget, TipsOffStillFollowsTheReply) {
    reply(QStringLiteral("0"));
    // This turns off only the toast. The switch and the flag still change with the reply, here
    // from on to off.
    panel()->setShowTips(false);
    click(panel()->orxAnswerAutoForbidSwitch());
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !m_panel->orxAnswerAutoForbidSwitch()->isChecked(); }, 10000));
    EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.orxAnswerAutoForbidChat);
    drain();
    EXPECT_TRUE(toasts().isEmpty());
}

// The 300 ms delay keeps the first reply away until the second click is done. The switch is still
// off then, so both clicks ask for 1. If it flipped on the click, the second request would carry
// 0.
TEST_F(SettingWidget, TwoQuickClicksSendOneValueTwice) {
    m_service.addRule(HttpMatch().path(QLatin1String(kSetPath)),
                      HttpReply(200).json(QJsonObject{{"code", "0"}}).delay(300), 2);
    click(panel()->answerAutoForbidSwitch());
    click(panel()->answerAutoForbidSwitch());
    ASSERT_TRUE(m_service.waitForRequests(2));
    EXPECT_EQ(sentValues(),
              QStringList({R"({"propertiesKey":["defaultSilentInQuestionHandle"],"value":[1]})",
                           R"({"propertiesKey":["defaultSilentInQuestionHandle"],"value":[1]})"}));
}

// Praise works the other way round from the chat bans: switch and flag change on the click, the
// request follows, and a failure turns them back. Neither outcome shows a toast.
TEST_F(SettingWidget, PraiseSoundAndItsFailure) {
    reply(QStringLiteral("0"));
    CSwitchButton* praise = panel()->praiseEffectSwitch();
    click(praise);
    EXPECT_TRUE(praise->isChecked());
    EXPECT_TRUE(CKtVoCore::instance()->m_appConfig.praiseEffectEnabled);
    ASSERT_TRUE(m_service.waitForRequests(1));
    EXPECT_EQ(sentValues(),
              QStringList({R"({"propertiesKey":["defaultLikeBeepEnabled"],"value":[1]})"}));
    EXPECT_EQ(takeTracked(), QStringList({"switch_on_yinxiao"}));
    drain();
    // A failure puts flag and switch back.
    reply(QStringLiteral("500"), QStringLiteral("down"));
    click(praise);
    // Read straight after the click, before the failure reply can be handled; the wait below then
    // sees the flag return to true.
    EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.praiseEffectEnabled);
    EXPECT_EQ(takeTracked(), QStringList({"switch_off_yinxiao"}));
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return CKtVoCore::instance()->m_appConfig.praiseEffectEnabled; }, 10000));
    EXPECT_TRUE(praise->isChecked());
    // Skips the first request, so only the body of the failed switch-off is compared.
    EXPECT_EQ(sentValues(1),
              QStringList({R"({"propertiesKey":["defaultLikeBeepEnabled"],"value":[0]})"}));
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(SettingWidget, ReplyAfterCloseChangesNothing) {
    m_service.addRule(HttpMatch().path(QLatin1String(kSetPath)),
                      HttpReply(200).json(QJsonObject{{"code", "0"}}).delay(300), 1);
    click(panel()->answerAutoForbidSwitch());
    ASSERT_TRUE(m_service.waitForRequests(1));
    // Closing deletes the panel once pending events have run, while its request is still waiting
    // for an answer.
    m_panel->close();
    drain();
    EXPECT_TRUE(m_panel.isNull());
    // A later request answered later still: once it is in, the first reply is too.
    m_service.addRule(HttpMatch().path(QLatin1String(kSetPath)),
                      HttpReply(200).json(QJsonObject{{"code", "0"}}).delay(900), 1);
    ReplyProbe probe;
    // The probe sends a different property, so its own success cannot set the chat-ban flag that
    // is checked at the end.
    m_api->setCommonTeacherProperties(QStringLiteral("defaultMirrorEnabled"), QJsonValue(1), &probe,
                                      SLOT(onDone(KtVoCore::Request, KtVoCore::Response)));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return probe.done; }, 10000));
    drain();
    EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.answerAutoForbidChat);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(SettingWidget, LoopbackReachesTheMediaBridge) {
    KtRtcTest::reset();
    ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(
        QStringLiteral("0123456789abcdef0123456789abcdef"), true));
    // Drops what the start of the SDK wrote, so that an entry found below can come only from the
    // switch.
    KtRtcTest::clearJournal();
    CSwitchButton* loopback = panel()->loopbackSwitch();
    EXPECT_FALSE(loopback->isChecked());
    click(loopback);
    EXPECT_TRUE(CKtAgoraControl::instance()->isLoopbackEnable());
    bool asked = false;
    // The search is for the word in any case, so the test does not depend on the exact name of the
    // SDK call.
    for (const KtRtcTest::JournalEntry& e : KtRtcTest::journal())
        if (QString::fromStdString(e.text()).contains(QStringLiteral("loopback"),
                                                      Qt::CaseInsensitive))
            asked = true;
    EXPECT_TRUE(asked);
    drain();
    EXPECT_TRUE(toasts().isEmpty());
    // Only the panel goes. The bridge keeps its state, which the next panel must pick up.
    delete m_panel.data();
    // A new panel starts in the bridge's state.
    EXPECT_TRUE(panel()->loopbackSwitch()->isChecked());
    CKtAgoraControl::instance()->setLoopbackEnable(false);
    CKtAgoraControl::instance()->quit();
    EXPECT_TRUE(KtRtcTest::waitForEngineThreads(KtVoTest::scaledMs(10000)));
    drain();
    KtRtcTest::reset();
}

#include "settingwidget_test.moc"
