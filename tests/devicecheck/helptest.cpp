/*
 * Puts the help pages' surroundings in place for a test case and clears them away afterwards.
 * SetUp points the ping targets, the update check and the session's requirement and question list
 * at known values before a case opens a page, so a page meets them from its first check. TearDown
 * works from the inside out: the pages go first, then the ping threads they left running, then the
 * host window, and last the session values and the fake ping program. In between, the helpers let
 * a case change the requirement, the program settings, the update answer or the devices, and open
 * a page over the host.
 */
#include "helptest.h"

#include "cktagoracontrol.h"
#include "iconbutton.h"
#include "net.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "widgettest.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QSettings>

QPushButton* HelpPagesTestAccess::onlineHelp(const Q& p) {
    return p.m_onlineHelpButton;
}

void HelpPagesTestAccess::holdSources(QObject& page, QObject* cpu, QObject* memory,
                                      NetworkInfo* net, NetworkInfo* service, QObject* update) {
    // These four sources lose every receiver, not just the page, so a connection a test has made
    // to one of them is cut too and has to be made after this call. The casts give the braced list
    // a single element type, which the loop needs. A null source is passed over, since
    // QObject::disconnect takes no null sender.
    for (QObject* source : {cpu, memory, static_cast<QObject*>(net), static_cast<QObject*>(service)})
        if (source) QObject::disconnect(source, nullptr, nullptr, nullptr);
    // The checker stays: the page hears the client version while it holds one.
    if (update) QObject::disconnect(update, nullptr, &page, nullptr);
}

namespace DeviceCheckTest {

RowState rowState(const CHelpListItem& row) {
    RowState s;
    s.value = HelpAccess::value(row)->text();
    s.verdict = HelpAccess::result(row)->text();
    // A property that was never set reads as false here, although RowState itself starts with good
    // as true.
    s.good = HelpAccess::value(row)->property("good").toBool();
    s.tip = HelpAccess::tip(row)->text();
    // isVisibleTo asks whether the animation would show if the row were shown, so the answer
    // doesn't depend on the host window or the page being visible.
    s.loading = HelpAccess::loading(row)->isVisibleTo(&row);
    return s;
}

void HelpFixture::SetUp() {
    DeviceCheckFixture::SetUp();
    ping = std::make_unique<PingTest::FakePing>();
    ping->clear();
    // Both pings wait for the case's end unless a case answers otherwise.
    ping->replyOnRelease(webHost(), QStringLiteral("time=20 ms"));
    ping->replyOnRelease(serviceHost(), QStringLiteral("time=20 ms"));
    // The core's seam reaches the core's probes; the shell's ping helper has
    // its own copy of the platform layer, given the same program.
    KtVoPlatform::Net::setPingProgram(ping->program());
    setProgramSetting(QStringLiteral("network_url/help_web_host"), webHost());
    CKtVoCore* core = CKtVoCore::instance();
    // The path has to be the one answerUpdate matches on; otherwise the check would miss the rule
    // set there.
    core->m_appConfig.urls.checkUpdateUrl = service.url(QStringLiteral("/check"));
    answerUpdate(Update::Held);
    core->m_deviceRequire = DeviceRequire();
    core->m_commonQuestions.clear();
    ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString(), false));
    // Queued only, never sent.
    CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
    CTrackReporter::instance()->stop();
    // Takes out what is already in the store, so that a case counts only its own events.
    takeTrackEvents();
    host = std::make_unique<QWidget>();
    host->setGeometry(40, 40, 700, 560);
    host->show();
}

// A page that was never opened is a null pointer here, and deleting that does nothing. The pages
// are children of the host, but they go ahead of it so that the threads can be waited for in
// between.
void HelpFixture::TearDown() {
    delete deviceInfo;
    delete commonQuestion;
    WidgetTest::flushEvents();
    // The pings still out answer, and their threads end and go.
    ping->release();
    EXPECT_TRUE(waitFor(
        [this] {
            // Each entry turns null when its thread object is deleted, so the wait is for deletion
            // and not only for the end of the run. Entries that were null when added count as
            // gone.
            for (const QPointer<QThread>& t : m_pingThreads)
                if (t) return false;
            return true;
        },
        scaled(10000)))
        << "a ping thread is left";
    host.reset();
    WidgetTest::flushEvents();
    for (const QString& key : m_settingsSet) setProgramSetting(key, QString());
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.urls.checkUpdateUrl.clear();
    core->m_deviceRequire = DeviceRequire();
    core->m_commonQuestions.clear();
    takeTrackEvents();
    // Done while the fake still exists, so that the helper's program is replaced before the fake
    // it came from is destroyed.
    KtVoPlatform::Net::setPingProgram(QString());
    ping.reset();
    DeviceCheckFixture::TearDown();
}

// Replaces the whole requirement, so keys from an earlier call are gone. Work orders are switched
// on whatever the items are, even with an empty map.
void HelpFixture::setRequirement(const QMap<QString, QPair<QString, QString>>& items) {
    DeviceRequire require;
    require.openWorkOrder = true;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        QMap<QString, QString> texts;
        // Null and empty differ: an empty text is stored, a null one leaves no entry. A pair of
        // "80" and a null text gives a map with only "threshold", and a pair of two nulls still
        // inserts the key, with an empty map.
        if (!it.value().first.isNull()) texts.insert(QStringLiteral("threshold"), it.value().first);
        if (!it.value().second.isNull()) texts.insert(QStringLiteral("suggest"), it.value().second);
        require.checkItems.insert(it.key(), texts);
    }
    CKtVoCore::instance()->m_deviceRequire = require;
}

void HelpFixture::setProgramSetting(const QString& key, const QString& value) {
    const QString file = CKtVoCore::instance()->getLocalSettingsFilePath();
    // The settings folder may not exist yet, and mkpath does nothing harmful when it does.
    QDir().mkpath(QFileInfo(file).path());
    QSettings settings(file, QSettings::IniFormat);
    if (value.isNull()) {
        settings.remove(key);
        m_settingsSet.removeAll(key);
    } else {
        settings.setValue(key, value);
        if (!m_settingsSet.contains(key)) m_settingsSet << key;
    }
}

void HelpFixture::answerUpdate(Update answer) {
    ASSERT_TRUE(service.reset());
    const KtVoTest::HttpMatch check = KtVoTest::HttpMatch().path(QStringLiteral("/check"));
    switch (answer) {
        // Found takes two requests: the check's reply only names the address of a version table,
        // and the second rule serves that table. Teacher and student get the same entry, so the
        // session's role doesn't change what is found.
        case Update::Found: {
            const QJsonObject entry{
                {"updateVersion", "1.2.0"},
                {"updateType", "REMIND"},
                {"updateContent", "new things"},
                {"installType", "FULL"},
                {"fullUpdate", QJsonObject{{"name", "setup"},
                                           {"url", "http://127.0.0.1:9/setup"},
                                           {"md5", "0123456789abcdef0123456789abcdef"},
                                           {"size", 10}}}};
            const QJsonObject versions{
                {"win", QJsonObject{{"teacher", QJsonObject{{"default", entry}}},
                                    {"student", QJsonObject{{"default", entry}}}}}};
            ASSERT_TRUE(service.addRule(
                check, KtVoTest::HttpReply(200).json(QJsonObject{
                           {"code", "0"},
                           {"data", QJsonObject{{"deployment",
                                                 QJsonObject{{"packetUrl",
                                                              service.url("/packet/v.json")}}}}}})));
            ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path(QStringLiteral("/packet/v.json")),
                                        KtVoTest::HttpReply(200).json(versions)));
            break;
        }
        case Update::None:
            ASSERT_TRUE(service.addRule(check, KtVoTest::HttpReply(200).json(QJsonObject{
                                                   {"code", "0"}, {"data", QJsonObject{}}})));
            break;
        case Update::Error:
            ASSERT_TRUE(service.addRule(check, KtVoTest::HttpReply(500).body("down")));
            break;
        // The reply stays open, so the check has no outcome while a case runs; SetUp starts with
        // this answer to keep the version row from changing unasked.
        case Update::Held:
            ASSERT_TRUE(service.addRule(check, KtVoTest::HttpReply(200).hold()));
            break;
    }
}

// The device text has a playback section and no entry for a recording device, which leaves the
// speakers as the only device.
bool HelpFixture::dropMicrophones() {
    return AgoraTest::useDevices(QStringLiteral("[playback]\nspk-a = Speakers\n"
                                                "[current]\nplayback = spk-a\n"));
}

// Deletes the page of an earlier call, so a pointer kept from that call is no longer valid. The
// explicit show is needed because a child added to a parent that is already visible stays hidden
// until then.
FormDeviceInfo* HelpFixture::openDeviceInfo() {
    delete deviceInfo;
    deviceInfo = new FormDeviceInfo(host.get());
    deviceInfo->move(25, 29);
    deviceInfo->show();
    return deviceInfo;
}

FormCommonQuestion* HelpFixture::openCommonQuestion() {
    delete commonQuestion;
    commonQuestion = new FormCommonQuestion(host.get());
    commonQuestion->move(25, 29);
    commonQuestion->show();
    return commonQuestion;
}

}  // namespace DeviceCheckTest
