#pragma once

// What the recording, room and side-panel suites share: a window with the Chinese texts on, the
// room, PK and exam managers back at their first state, the layout parts a case hands in
// (student list, tiles, voice panel) and the student list's trace lines.
#include "../studyroom/studyroomtest.h"
#include "ccameradisplaywidget.h"
#include "cclassroomexammanager.h"
#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "cktvoplayermanager.h"
#include "classroomtest.h"
#include "core/signalpayloads.h"
#include "crealtimevoicewidget.h"
#include "cstudentlistwidget.h"
#include "cvideopkmanager.h"
#include "pktest.h"
#include "session/ktvocore.h"
#include "toastmessage.h"

#include "logcapture.h"

#include <QApplication>
#include <QTranslator>

#include <memory>

namespace ClassroomTest {

class RoomHandlerFixture : public ClassroomFixture {
protected:
    void SetUp() override {
        ClassroomFixture::SetUp();
        static QTranslator* zh = [] {
            auto* t = new QTranslator(qApp);
            EXPECT_TRUE(t->load(QStringLiteral(":/res/language/zh.qm")));
            QCoreApplication::installTranslator(t);
            return t;
        }();
        (void)zh;
        resetManagers();
        listLog().reset(new KtVoTest::LogCapture);
        listMark() = 0;
    }
    void TearDown() override {
        listLog().reset();
        // The backup player's media players are top-level widgets that the
        // base fixture would delete in any order: they go with their owner.
        dropWindow();
        CKtVoPlayerManager::instance()->clearPlayers();
        resetManagers();
        ClassroomFixture::TearDown();
    }

    static void resetManagers() {
        KtVoTest::resetGroupRoom();
        CVideoPKManager::instance()->resetPK();
        CVideoPKManager::instance()->closePKSelection();
        CClassroomExamManager* exam = CClassroomExamManager::instance();
        exam->closeClassroomExam();
        exam->closeExamSettingMenu();
        exam->closeExamCorrecting();
        exam->closeCorrectingPanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CStudyRoomManagerTestAccess::fresh();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_classroomExam.clear();
        core->m_blankCorrect.clear();
        core->m_answerStatistics = StudentAnswerStaticInfo();
        core->m_virtualCommodities.clear();
        core->m_groupStudentCapacity = 6;
    }

    // A window without a session: injected codes meet no server of their own.
    CAulinMainWindow* offlineWindow(Role role, Lesson lesson = Lesson::Small) {
        makeWindow(role, lesson, /*network=*/false);
        window()->show();
        return window();
    }

    // The exam manager's windows that are there: "exam", "menu", "correcting", "panel".
    static QStringList examWindows() {
        CClassroomExamManager* exam = CClassroomExamManager::instance();
        QStringList open;
        if (exam->classroomExam()) open << QStringLiteral("exam");
        if (exam->isExamSettingMenuOpen()) open << QStringLiteral("menu");
        if (exam->isExamCorrectingOpen()) open << QStringLiteral("correcting");
        if (exam->isCorrectingPanelOpen()) open << QStringLiteral("panel");
        return open;
    }
    static void clearCalls() {
        if (listLog()) listMark() = listLog()->lines().size();
    }
    // The student list's trace lines since the last clearCalls
    // ("student list: <member> <arguments>").
    static QStringList listLines(const QString& member) {
        if (!listLog()) return {};
        const QString start = QStringLiteral("student list: ") + member;
        QStringList found;
        const QStringList lines = listLog()->lines();
        for (int i = listMark(); i < lines.size(); ++i)
            if (lines.at(i).startsWith(start)) found << lines.at(i);
        return found;
    }
    static std::unique_ptr<KtVoTest::LogCapture>& listLog() {
        static std::unique_ptr<KtVoTest::LogCapture> log;
        return log;
    }
    static int& listMark() {
        static int mark = 0;
        return mark;
    }

    static void clearToasts() {
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<CToastMessage*>(w)) w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static KtUserInfo user(const char* id, const char* role = "STUDENT", int groupSeq = 0) {
        KtUserInfo u;
        u.userId = QString::fromLatin1(id);
        u.role = QString::fromLatin1(role);
        u.name = u.userId + QStringLiteral("-name");
        u.groupSeq = groupSeq;
        return u;
    }

    // The window's student list, holding records of these users (the list
    // owns them).
    CStudentListWidget* giveStudentList(const QList<KtUserInfo>& users) {
        CStudentListWidget* list = window()->studentListWidget();
        EXPECT_NE(list, nullptr);
        if (!list) return nullptr;
        StudentGroup group;
        group.name = QStringLiteral("group");
        for (const KtUserInfo& u : users) group.students.append(new KtUserInfo(u));
        QList<StudentGroup> groups{group};
        list->updateGroups(groups);
        return list;
    }

    // A student tile on the window's stage. Nothing in the window seats one
    // by itself yet, so the case puts it in the window's own tile list (the
    // window deletes it with the others).
    CCameraDisplayWidget* seatStudentTile(const KtUserInfo& u) {
        auto* tile = new CCameraDisplayWidget(1, 0, u, window(), window());
        const_cast<QList<CCameraDisplayWidget*>&>(window()->studentCameras()).append(tile);
        return tile;
    }

    // Whether the window's init-connect watchdog runs: it starts with every
    // init-connect the window sends.
    bool initConnectSent() const {
        return window()->initConnectTimer() && window()->initConnectTimer()->isActive();
    }
    void stopInitConnectWatchdog() {
        if (QTimer* t = window()->initConnectTimer()) t->stop();
    }
};

}  // namespace ClassroomTest
