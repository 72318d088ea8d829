#pragma once

// The seam of the self-study task-window suites: the classroom fixture's
// teacher window in a self-study lesson as main window and parent, the
// loopback service for the snapshots and the micro-lecture list, and the
// manager, its windows and the chosen lectures back at a fresh state around
// every case.
#include "classroomtest.h"
#include "cstudyroommanager.h"
#include "microlecturesetting.h"
#include "studyroomtest.h"
#include "studysettingmenu.h"
#include "studytasksetting.h"
#include "toastlabel.h"
#include "toastmessage.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace StudyTaskTest {

inline QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

constexpr char kListPath[] = "/vo-lec/selfStudyRoom/micro/lesson/list";
constexpr char kLectureSnapshotPath[] = "/vo-lec/selfStudyRoom/micro/snapshot/add";
constexpr char kPaperSnapshotPath[] = "/vo-lec/voExamPaper/saveExamPaperSnapshot";

inline MicroLecture lecture(int id, int seconds, bool exists = true, bool valid = true) {
    MicroLecture m;
    m.videoId = id;
    m.videoName = QStringLiteral("微课%1").arg(id);
    m.videoUrl = QStringLiteral("https://video.example/%1.mp4").arg(id);
    m.videoDuration = seconds;
    m.videoExist = exists;
    m.videoValid = valid;
    return m;
}

// One entry of the list reply, as the service writes it.
inline QJsonObject entry(int id, const QString& url = QStringLiteral("https://video.example/v.mp4")) {
    return QJsonObject{{"joinCourseId", id},       {"joinCourseTitle", QStringLiteral("第%1讲").arg(id)},
                       {"joinVideoUrl", url},      {"joinVideoDuration", 60 * id},
                       {"joinVideoImage", ""},     {"joinDelete", true},
                       {"joinStatus", true}};
}

class StudyTaskFixture : public ClassroomTest::ClassroomFixture {
protected:
    void SetUp() override {
        ClassroomFixture::SetUp();
        CStudyRoomManagerTestAccess::fresh();
        CKtVoCore::instance()->m_studyRoomData.clear();
        beforeWindow = [] {
            CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
            course.courseMark = 4;
            course.grindingScenario = 5;
        };
        m_texts = std::make_unique<ClassroomTest::ChineseTexts>();
    }
    void TearDown() override {
        CStudyRoomManager* manager = CStudyRoomManager::instance();
        manager->closeStudyTaskSetting();
        manager->closeMicroLectureSetting();
        manager->closeStudySettingMenu();
        manager->setInSelfStudyRoomExam(false);
        CStudyRoomManagerTestAccess::fresh();
        CKtVoCore::instance()->m_studyRoomData.clear();
        clearToasts();
        dropWindow();
        m_texts.reset();
        ClassroomFixture::TearDown();
    }

    // The teacher's window of a self-study lesson with the service on the
    // loopback service; connected when asked.
    void openLesson(bool connected = false) {
        ASSERT_TRUE(startHttp());
        makeWindow(ClassroomTest::Role::Teacher, ClassroomTest::Lesson::Small, true, connected);
        ASSERT_TRUE(window());
        window()->show();
    }

    static CStudyRoomManager* manager() { return CStudyRoomManager::instance(); }
    CStudyTaskSetting* taskSetting() const {
        return qobject_cast<CStudyTaskSetting*>(manager()->studyTaskSetting());
    }
    CMicroLectureSetting* lectureSetting() const {
        return qobject_cast<CMicroLectureSetting*>(manager()->microLectureSetting());
    }
    CStudyTaskSetting* showTaskSetting() {
        window()->showStudyTaskSetting(true);
        return taskSetting();
    }

    static QStringList toastLabels() {
        QStringList out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = dynamic_cast<CToastLabel*>(w)) out.append(l->text());
        return out;
    }
    static void clearToasts() {
        // Collected first: deleting a toast deletes the widgets inside it.
        QList<QPointer<QWidget>> found;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<CToastMessage*>(w) || dynamic_cast<CToastLabel*>(w)) found.append(w);
        for (const QPointer<QWidget>& w : found) delete w.data();
    }

    // The self-study requests at the server from `mark` on.
    std::vector<std::string> requests(size_t mark) const {
        return StudyRoomTest::studyRequests(syncedRecords(), mark);
    }

    // The service's requests to a path, in order.
    QJsonArray requestsTo(const char* path) {
        QJsonArray out;
        for (const QJsonValue& r : http->requests())
            if (r.toObject().value(QStringLiteral("path")).toString().endsWith(QLatin1String(path)))
                out.append(r);
        return out;
    }
    static QJsonObject bodyOf(const QJsonValue& request) {
        return QJsonDocument::fromJson(request.toObject().value(QStringLiteral("body")).toString().toUtf8())
            .object();
    }
    void replyTo(const char* path, const QJsonObject& body, int times = -1) {
        http->addRule(KtVoTest::HttpMatch().pathPrefix(QLatin1String(path)),
                      KtVoTest::HttpReply(200).json(body), times);
    }

    std::unique_ptr<ClassroomTest::ChineseTexts> m_texts;
};

}  // namespace StudyTaskTest
