/*
 * Turns what the device pages show and emit into plain texts and counts that a test can compare in
 * one line. PageSignals connects to one page or to the dialog and appends a text for each
 * connected signal, through small formatters that fix the spelling the tests expect. PagesFixture
 * starts the engine before a test, stops the microphone and speaker tests after it, and counts the
 * network probes in the service's record of requests.
 */
#include "detectpagestest.h"

#include "ktvotest.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMovie>
#include <QVariant>

namespace DeviceCheckTest {

// A running animation wins over the style sheet, so a picture left from an earlier grade doesn't
// count while the label is loading. A stopped animation, or none, falls through to the picture's
// file name.
QString shownState(const CLoadingLabel* label) {
    if (label->animation() && label->animation()->state() == QMovie::Running)
        return QStringLiteral("loading");
    const QString style = label->styleSheet();
    if (style.contains(QLatin1String("ok.png"))) return QStringLiteral("ok");
    if (style.contains(QLatin1String("error.png"))) return QStringLiteral("error");
    return QStringLiteral("none");
}

int litBars(const CVolumeWidget* bars) {
    int lit = 0;
    for (const QLabel* bar : bars->bars())
        if (bar->property("volume").toBool()) ++lit;
    return lit;
}

namespace {

QString resultText(int flag) {
    // At least two hex digits, padded with zeros: 1 becomes result(0x01) and 16 becomes
    // result(0x10).
    return QStringLiteral("result(0x%1)").arg(flag, 2, 16, QLatin1Char('0'));
}

QString toastText(ToastType type, bool visible) {
    return QStringLiteral("toast(%1,%2)")
        .arg(static_cast<int>(type))
        .arg(visible ? QStringLiteral("true") : QStringLiteral("false"));
}

QString deviceText(KtGlobal::MediaType type, const QString& id) {
    // The id goes in last, so a percent sign in it is not taken for a place marker.
    return QStringLiteral("device(%1,%2)").arg(static_cast<int>(type)).arg(id);
}

}  // namespace

// Recording starts here; signals emitted earlier are missed. With this as the context object the
// connections end with the recorder, so it may go before the page.
PageSignals::PageSignals(FormMicrophoneDetect* page) {
    connect(page, &FormMicrophoneDetect::sigDetectResult, this,
            [this](int flag) { texts << resultText(flag); });
    connect(page, &FormMicrophoneDetect::sigToastWidgetVisible, this,
            [this](ToastType t, bool v) { texts << toastText(t, v); });
    connect(page, &FormMicrophoneDetect::deviceChanged, this,
            [this](KtGlobal::MediaType t, const QString& id) { texts << deviceText(t, id); });
    connect(page, &FormMicrophoneDetect::updateLoadingState, this, [this](LoadingState s) {
        texts << QStringLiteral("state(%1)").arg(static_cast<int>(s));
    });
}

PageSignals::PageSignals(FormNetworkDetect* page) {
    connect(page, &FormNetworkDetect::sigDetectResult, this,
            [this](int flag) { texts << resultText(flag); });
    connect(page, &FormNetworkDetect::sigToastWidgetVisible, this,
            [this](ToastType t, bool v) { texts << toastText(t, v); });
    connect(page, &FormNetworkDetect::updateLoadingState, this, [this](LoadingState s) {
        texts << QStringLiteral("state(%1)").arg(static_cast<int>(s));
    });
}

PageSignals::PageSignals(FormSpeakerDetect* page) {
    connect(page, &FormSpeakerDetect::sigToastWidgetVisible, this,
            [this](ToastType t, bool v) { texts << toastText(t, v); });
    connect(page, &FormSpeakerDetect::deviceChanged, this,
            [this](KtGlobal::MediaType t, const QString& id) { texts << deviceText(t, id); });
    connect(page, &FormSpeakerDetect::sigStopDetect, this,
            [this] { texts << QStringLiteral("stop"); });
}

PageSignals::PageSignals(FormCameraDetect* page) {
    connect(page, &FormCameraDetect::sigDetectResult, this,
            [this](int flag) { texts << resultText(flag); });
    connect(page, &FormCameraDetect::sigToastWidgetVisible, this,
            [this](ToastType t, bool v) { texts << toastText(t, v); });
    connect(page, &FormCameraDetect::deviceChanged, this,
            [this](KtGlobal::MediaType t, const QString& id) { texts << deviceText(t, id); });
}

PageSignals::PageSignals(FormDeviceDetect* dialog) {
    connect(dialog, &FormDeviceDetect::sigStartDetectNetwork, this,
            [this] { texts << QStringLiteral("start(network)"); });
    connect(dialog, &FormDeviceDetect::sigStartDetectMicrophone, this, [this](bool inClass) {
        texts << QStringLiteral("start(microphone,%1)").arg(inClass ? "true" : "false");
    });
    connect(dialog, &FormDeviceDetect::sigStartDetectCamera, this, [this](bool inClass) {
        texts << QStringLiteral("start(camera,%1)").arg(inClass ? "true" : "false");
    });
    connect(dialog, &FormDeviceDetect::sigCloseDeviceDetect, this,
            [this] { texts << QStringLiteral("close"); });
}

// Matches the start of the text, so "result" finds either grade; an empty prefix gives back the
// whole list.
QStringList PageSignals::only(const QString& prefix) const {
    QStringList out;
    for (const QString& t : texts)
        if (t.startsWith(prefix)) out << t;
    return out;
}

void PagesFixture::SetUp() {
    DeviceCheckFixture::SetUp();
    // A failed ASSERT in the base only returns from the base's SetUp, so it has to be asked for
    // here.
    if (HasFatalFailure()) return;
    // As the dialog does first: an engine, the built-in application id.
    ASSERT_TRUE(CKtAgoraControl::instance()->initAgoraSDK(QString(), false));
    KtRtcTest::clearJournal();
}

void PagesFixture::TearDown() {
    // Both are stopped because a test may end with one running; queued events then run before the
    // base takes its part down.
    CKtAgoraControl::instance()->stopMicroPhoneDetect();
    CKtAgoraControl::instance()->stopSpeakerDetect();
    drainEvents();
    DeviceCheckFixture::TearDown();
}

void PagesFixture::silenceMicrophone(bool silent) {
    KtRtcTest::changeKnobs([silent](KtRtcTest::Knobs& k) { k.silentRecordingTest = silent; });
}

QMap<QString, QString> PagesFixture::devicesOf(KtGlobal::MediaType type) {
    return CKtAgoraControl::instance()->getDevicesMap(type);
}

int PagesFixture::probeRequests() {
    int n = 0;
    // Counts requests received, answered or not: a held probe that was dropped is in it too.
    for (const QJsonValue& r : service.requests())
        if (r.toObject().value("path").toString() == probePath()) ++n;
    return n;
}

}  // namespace DeviceCheckTest
