// The lesson states: what each role sees in each progress and stage, whose
// media the client pulls, the lecturer records and the class clock.
#include "aulinmainwindow.h"

#include "animationbutton.h"
#include "ccameradisplaywidget.h"
#include "cchatwidget.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "chandsuptoolwidget.h"
#include "cktagoracontrol.h"
#include "cmediaplayermanager.h"
#include "cobspushcontrol.h"
#include "core/csocketcontrol.h"
#include "cpalettewidget.h"
#include "crealtimevoicewidget.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "ctutorinlessontoolpanel.h"
#include "postureremindwidget.h"
#include "posturewidget.h"
#include "session/ktvocore.h"
#include "shellutils.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>

namespace {

bool isProgress(const CourseInfo& course, const char* progress) {
    return course.progress == QLatin1String(progress);
}

bool isStarted(const CourseInfo& course) {
    return course.realmStage == QLatin1String("LESSON_STARTED");
}

bool outsideLesson(const CourseInfo& course) {
    return isProgress(course, "PRE_LESSON") || isProgress(course, "AFTER_LESSON");
}

}  // namespace

void CAulinMainWindow::lessonStateChange(bool initial) {
    CKtVoCore* core = CKtVoCore::instance();
    const CourseInfo& course = core->m_courseInfo;
    const bool teacher = core->isSelfTeacher();
    const bool tutor = core->isSelfTutor();
    const bool student = core->isSelfStudent();
    const bool inLesson = isProgress(course, "IN_LESSON");
    const bool started = isStarted(course);
    qInfo() << "lessonStateChange -> " << initial << course.progress << course.realmStage;

    if (m_coursewareWidget && m_chatWidget) {
        m_coursewareWidget->sendLessonStateToJs();
        m_chatWidget->sendLessonStateToJs();
    }
    if (m_studentToolsWidget) m_studentToolsWidget->updateLessonState();

    // 2. The board; a teacher always sees it.
    const bool boardHidden = (student && !started) || (tutor && inLesson && !started);
    if (m_coursewareWidget) {
        if (boardHidden) {
            m_coursewareWidget->setWebViewVisible(false);
            m_coursewareWidget->hide();
            showNotStartedImage(true);
        } else {
            showNotStartedImage(false);
            m_coursewareWidget->setWebViewVisible(true);
            m_coursewareWidget->show();
        }
    }

    // 3.-6. Tool bars, the clock and the tutor's hands-up tool.
    if (m_paletteWidget) {
        m_paletteWidget->clearAnswerToolTip();
        m_paletteWidget->setVisible(teacher || (tutor && outsideLesson(course)));
        emit m_paletteWidget->sigUpdateBtStatus();
    }
    if (m_tutorToolPanel) m_tutorToolPanel->setVisible(tutor && inLesson);
    if (m_courseClock) m_courseClock->setVisible(started && !(teacher && outsideLesson(course)));
    if (tutor && m_handsUpToolWidget) m_handsUpToolWidget->setVisible(!inLesson);

    // 7. The neighbours re-evaluate.
    if (m_studentListWidget) m_studentListWidget->updateLessonState();
    if (m_lecturerCamera) m_lecturerCamera->lessonStateChange(initial);
    if (m_realTimeVoiceWidget) m_realTimeVoiceWidget->updateOperationControl();

    // 8. The start-lesson button and the teacher's posture hints.
    if (teacher) {
        if (course.aiLessonNeedUpload && core->isSelfClassHolder() && core->isClassStarted())
            CObsPushControl::instance()->startAiLessonRecord();
        if (inLesson && !started) {
            onShowStartLessonWidget();
            if (!m_postureRemind) {
                m_postureRemind = new CPostureRemindWidget(this);
                connect(this, &CAulinMainWindow::sigMainWindowPosChange, m_postureRemind,
                        &CPostureRemindWidget::onMainWindowPosChange);
                connect(m_postureRemind, &CPostureRemindWidget::sigIknowClicked, this, [this] {
                    if (m_postureRemind) m_postureRemind->deleteLater();
                    m_postureRemind = nullptr;
                });
            }
            if (!m_postureWidget) {
                m_postureWidget = new CPostureWidget(this);
                connect(this, &CAulinMainWindow::sigMainWindowPosChange, m_postureWidget,
                        &CPostureWidget::onMainWindowPosChange);
            }
            const QPoint origin = mapToGlobal(QPoint(0, 0));
            m_postureRemind->show();
            m_postureRemind->onMainWindowPosChange(origin.x(), origin.y());
            m_postureWidget->show();
            m_postureWidget->onMainWindowPosChange(origin.x(), origin.y());
        } else {
            delete m_postureRemind;
            delete m_postureWidget;
            delete m_btStartLesson;
        }
    } else if (tutor) {
        if (isProgress(course, "PRE_LESSON") && !started) {
            if (!initial) onShowStartLessonWidget();
        } else {
            delete m_btStartLesson;
        }
    }

    updateLecturerSubscription();

    if (core->isAiLesson() && inLesson) {
        qInfo() << "get video url";
        CSocketControl::instance()->imitationLiveMeta();
    }
    if (core->isAiLesson() && isProgress(course, "AFTER_LESSON")) {
        if (core->m_appConfig.serverConfig.getOpenAiPlayerWin())
            qInfo() << "lessonStateChange: the lecturer tile's AI video stops";
        else
            CMediaPlayerManager::instance()->closeAiVideo();
    }
}

void CAulinMainWindow::onShowStartLessonWidget() {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    if (m_btPrepareClass) m_btPrepareClass->hide();
    if (!m_btStartLesson) {
        m_btStartLesson = new CAnimationButton(this);
        const QRect rect(ui.boardLeft + ui.boardWidth / 2 - 90, height() - 130, 180, 44);
        m_btStartLesson->setGeometry(rect);
        m_btStartLesson->drawButtonImage(rect.size(), QColor(239, 76, 79, 255), 22,
                                         QStringLiteral("开始上课"), 16, Qt::white);
        m_btStartLesson->setFocusPolicy(Qt::NoFocus);
        m_btStartLesson->setCursor(Qt::PointingHandCursor);
        m_btStartLesson->setTipText(
            QStringLiteral("已做好上课准备，\n\r请点击\"开始上课\"后进行正式上课"));
        m_btStartLesson->startAnimation(rect, rect.adjusted(-9, -2, 9, 2), 16, 16);
        connect(m_btStartLesson, &QPushButton::clicked, this,
                &CAulinMainWindow::onStartLessonClicked);
    }
    m_btStartLesson->show();
}

QList<KtUserInfo> CAulinMainWindow::lecturerSubscriptionList() {
    CKtVoCore* core = CKtVoCore::instance();
    const CourseInfo& course = core->m_courseInfo;
    QList<KtUserInfo> list;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    if (rooms->isDrillRoomOpened() && !rooms->isInDrillRoom()) {
        // Outside an open drill room nobody lectures to us.
    } else if (core->isSelfTeacher()) {
        list.append(course.teacher);
    } else if (isProgress(course, "IN_LESSON")) {
        if (isStarted(course)) list.append(course.teacher);
    } else if (outsideLesson(course)) {
        if (core->isSelfTutor() || (core->isSelfStudent() && isStarted(course)))
            list.append(course.tutor);
    }
    return list;
}

void CAulinMainWindow::updateLecturerSubscription() {
    CKtAgoraControl::instance()->subscribeControl(KtGlobal::SubscribeType::LECTURER,
                                                  lecturerSubscriptionList());
}

void CAulinMainWindow::applyConnectedUser(const KtUserInfo& user) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    if (user.role == QLatin1String("TEACHER") || user.role == QLatin1String("TUTOR")) {
        KtUserInfo& record = user.role == QLatin1String("TEACHER") ? course.teacher : course.tutor;
        if (record.userId.isEmpty()) record = user;
        if (m_lecturerCamera) m_lecturerCamera->lessonStateChange(false);
        updateLecturerSubscription();
        return;
    }
    applyConnectedStudents({user});
}

void CAulinMainWindow::applyConnectedStudents(QList<KtUserInfo> users) {
    if (m_studentListWidget) {
        m_studentListWidget->filterOwnGroupUsers(users);
        m_studentListWidget->updateAiCurStudent(users);
    }
    if (!users.isEmpty()) addUsersToGroups(users);
}

void CAulinMainWindow::assignLecturer(const KtUserInfo& user) {
    CKtVoCore* core = CKtVoCore::instance();
    CourseInfo& course = core->m_courseInfo;
    if (user.role == QLatin1String("TEACHER")) {
        course.teacher = user;
    } else if (user.role == QLatin1String("TUTOR")) {
        course.tutor = user;
        core->m_loginInfo.selfUser.tutorId = user.userId;
    } else {
        return;
    }
    if (m_lecturerCamera) m_lecturerCamera->lessonStateChange(false);
    updateLecturerSubscription();
}

void CAulinMainWindow::onCourseTimerTimeout() {
    ++m_courseSeconds;
    if (m_courseClockLabel) m_courseClockLabel->setText(formatSeconds(m_courseSeconds));
}

void CAulinMainWindow::clearStudentCameras() {
    qInfo() << "clearStudentCameras" << m_studentCameras.size();
    for (CCameraDisplayWidget* tile : m_studentCameras) {
        if (tile && !tile->isHidden()) {
            updateStudentCameras({}, false, false);
            return;
        }
    }
}
