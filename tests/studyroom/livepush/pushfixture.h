#pragma once

// The seam of the live-push suites: the classroom fixture's teacher window
// (the RTC stand-in, the scripted Socket.IO server) with the stand-in
// recorder in the program folder, what that recorder received by its log,
// and the push control back at its first state around every case.
#include "classroomtest.h"
#include "livepushtest.h"
#include "recordertest.h"

#include <QRegularExpression>
#include <QSettings>
#include <QVector>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace LivePushTest {

class PushFixture : public ClassroomTest::ClassroomFixture {
protected:
    void SetUp() override {
        ClassroomFixture::SetUp();
        m_keys = std::make_unique<RecorderTest::ScopedTempDir>();
        RecordLink::Timings t;
        t.pollMs = 50;
        t.paceMs = 50;
        RecordLink::setTimingsForTests(t);
        m_recordDir = LivePushTest::useRecordDir();
        ASSERT_FALSE(RecorderTest::installRecorder().isEmpty());
    }
    void TearDown() override {
        dropWindow();
        CObsPushControlTestAccess::fresh();
        // A quit of the case ends its link a moment later: that moment is
        // spent here, not in the next case's link.
        KtVoTest::runEventsFor(RecordLink::timings().quitDelayMs + 200);
        for (const char* key : {RecordLink::kRecorderBlockKey, RecordLink::kClientBlockKey}) {
            RecorderTest::Peer sweep(key);
            if (sweep.attach()) sweep.detach();
        }
        RecordLink::setTimingsForTests(RecordLink::Timings());
        qunsetenv("KTVO_RECORD_TEST_SCRIPT");
        m_keys.reset();
        ClassroomFixture::TearDown();
    }

    // The teacher's window, offline, holding a started class.
    CAulinMainWindow* holderWindow() {
        makeWindow(ClassroomTest::Role::Teacher, ClassroomTest::Lesson::Small, /*network=*/false);
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
        return window();
    }

    static CObsPushControl* push() { return CObsPushControl::instance(); }
    static CObsPushThread* worker() { return push()->worker(); }
    static CKtVoOBSManager* manager() { return CKtVoOBSControl::instance()->manager(); }
    static void useScript(const QString& text) {
        qputenv("KTVO_RECORD_TEST_SCRIPT", RecorderTest::writeScript(text).toUtf8());
    }

    // The message types the stand-in received, in order, of `only` (all
    // but heartbeats when empty).
    static QVector<int> received(std::initializer_list<int> only = {}) {
        static const QRegularExpression line(QStringLiteral("received type (\\d+) seq"));
        QVector<int> types;
        auto it = line.globalMatch(RecorderTest::recorderLog());
        while (it.hasNext()) {
            const int type = it.next().captured(1).toInt();
            if (only.size() == 0 || std::find(only.begin(), only.end(), type) != only.end())
                types.append(type);
        }
        return types;
    }
    // What a push start tells the recorder: init, microphone, push.
    static QVector<int> pushSteps() {
        return received({KtVoOBSMessage::Type_Init, KtVoOBSMessage::Type_SetMicDevice,
                         KtVoOBSMessage::Type_StartPush});
    }
    static bool waitReceived(int type, int times = 1) {
        return KtVoTest::waitFor([&] { return received({type}).size() >= times; }, 15000);
    }
    // Stops the push; true once the link and our recorder are gone.
    static bool stopAndWaitGone() {
        push()->stopObsPush();
        return KtVoTest::waitFor(
            [] {
                return !manager()->isStarted() &&
                       !CKtVoOBSControl::instance()->isProcessRunning(RecorderTest::kRecorderExe);
            },
            10000);
    }

    std::unique_ptr<RecorderTest::ScopedTempDir> m_keys;
    QString m_recordDir;
};

}  // namespace LivePushTest
