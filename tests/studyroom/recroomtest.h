#pragma once

// The recorded-lesson room window's fixture: the built stand-in recorder in
// the test's program folder (scripted where a failure is needed), the
// loopback service answering the study-room status requests, a record folder
// of the case's own, and the tracked events.
#include "aulinstudyroomwindow.h"
#include "api/ktnetworkrequest.h"
#include "httpservice.h"
#include "ktstore.h"
#include "logcapture.h"
#include "pagesinkrecorder.h"
#include "recordertest.h"
#include "session/ktvocore.h"
#include "tracking/trackreporter.h"
#include "widgettest.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace RecRoomTest {

inline const QString kStatusPath = QStringLiteral("/vo-api/vo-lec/selfStudyRoom/update/roomStatus");

struct Tracked {
    QString eid;
    QMap<QString, QString> params;
};

// The tracked events since the last call.
inline QList<Tracked> takeTracked() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<Tracked> out;
    QList<int> taken;
    for (const TrackEventNode& n : nodes) {
        out.append({n.event.eid(), n.event.params()});
        taken << n.rowId;
    }
    // Taken means gone: the next call sees only what came after.
    KtStore::instance().clearNodesByIds(taken, true);
    return out;
}

class RoomFixture : public RecorderTest::ProcessFixture {
protected:
    void SetUp() override {
        RecorderTest::ProcessFixture::SetUp();
        // The courseware page without a browser.
        WebPanelsTest::PageSinkRecorder::install();
        log = std::make_unique<KtVoTest::LogCapture>();
        ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
        ASSERT_TRUE(service.start()) << service.errorString().toStdString();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.apiUrl = service.url(QStringLiteral("/vo-api"));
        core->m_appConfig.studyRoomAutoQuitTime = 0;
        core->m_courseInfo.lessonId = 4321;
        core->m_courseInfo.lessonName = QStringLiteral("录播课");
        core->m_loginInfo.selfUser.userId = QStringLiteral("20001");
        core->m_loginInfo.selfUser.name = QStringLiteral("王老师");
        core->m_loginInfo.useConfigLoginForTest = false;
        QSettings(core->getUserInfoFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("config/record_dir"), records.path());
        api = std::make_unique<CKtNetworkRequest>();
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();
        tracked();
    }
    void TearDown() override {
        endRecorder();
        api.reset();
        CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = false;
        log.reset();
        WebPanelsTest::PageSinkRecorder::uninstall();
        RecorderTest::ProcessFixture::TearDown();
    }

    CAulinStudyRoomWindow* open() {
        room = std::make_unique<CAulinStudyRoomWindow>();
        return room.get();
    }
    // Confirms the mode chosen; the service and the recorder answer.
    void confirm() {
        QTest::mouseClick(room->modeDialog()->rightButton(), Qt::LeftButton);
        ASSERT_TRUE(room->modeDialog()->confirmBox());
        QTest::mouseClick(room->modeDialog()->confirmBox()->rightButton(), Qt::LeftButton);
    }
    // Opens the room and records its first file.
    void record() {
        open();
        confirm();
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return room->recState() == REC_RECORDING; }, 15000))
            << log->lines().join('\n').toStdString();
        // The clock is driven through its slot.
        room->clockTimer().stop();
    }
    // The room gone, its recorder and link end before the next case.
    void endRecorder() {
        room.reset();
        WidgetTest::flushEvents();
        control()->quitRecorder();
        // Every quit sent (the room's own too) ends the link after the quit
        // delay: all of them are over before a next start.
        QTest::qWait(RecordLink::timings().quitDelayMs + 200);
        control()->manager()->finishThreads();
        control()->manager()->killRecordProcess();
        KtVoTest::waitFor([] { return !control()->isProcessRunning(RecorderTest::kRecorderExe); },
                          5000);
    }
    static void say(int type, int requestType = 0, bool success = true, quint32 value1 = 0,
                    const QString& text = QString()) {
        KtVoOBSMessage m;
        m.type = type;
        m.requestType = requestType;
        m.success = success;
        m.value1 = value1;
        m.text1 = text;
        emit CKtVoOBSControl::instance()->sigMessage(m);
    }
    static void answer(int requestType, bool success) {
        say(KtVoOBSMessage::Type_Response, requestType, success);
        WidgetTest::flushEvents();  // the stop answer goes on queued
    }
    void refuseStatus(int times = -1) {
        service.addRule(KtVoTest::HttpMatch().path(kStatusPath),
                        KtVoTest::HttpReply(200).json(QJsonObject{
                            {"code", "500"}, {"message", "refused"}}),
                        times);
    }
    // Study-room statuses the service received, in order.
    QList<int> statuses() {
        QList<int> out;
        for (const QJsonValue& r : service.requests()) {
            const QJsonObject o = r.toObject();
            if (o.value("path").toString() != kStatusPath) continue;
            out << QJsonDocument::fromJson(o.value("body").toString().toUtf8())
                       .object()
                       .value("status")
                       .toInt();
        }
        return out;
    }
    bool waitStatuses(int count) {
        return WidgetTest::waitUntil([&] { return statuses().size() >= count; }, 10000);
    }
    static QList<Tracked> tracked() { return takeTracked(); }
    static QStringList eids(const QList<Tracked>& events) {
        QStringList out;
        for (const Tracked& t : events) out << t.eid;
        return out;
    }
    static QStringList errors(const QList<Tracked>& events) {
        QStringList out;
        for (const Tracked& t : events)
            if (t.eid == QLatin1String("lz_error")) out << t.params.value("type");
        return out;
    }
    QString tip() const {
        QLabel* label = room->operatorBar()->tipLabel();
        return label->isHidden() ? QString() : label->text();
    }
    QStringList mp4s(const QString& folder) const {
        return QDir(folder).entryList({QStringLiteral("*.mp4")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir records;
    KtVoTest::HttpService service;
    std::unique_ptr<CKtNetworkRequest> api;
    std::unique_ptr<KtVoTest::LogCapture> log;
    std::unique_ptr<CAulinStudyRoomWindow> room;
};

}  // namespace RecRoomTest
