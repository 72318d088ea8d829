#pragma once

#include "quizenums.h"
#include "records/devicerecords.h"
#include "records/examrecords.h"
#include "records/ktuserinfo.h"
#include "records/quizrecords.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QPixmap;
class QWidget;

// What the support-ticket chat page asks of the classroom.
enum class WorkOrderChatRequestType : int { SCREEN_SHOT = 0, CLOSE_CHAT = 1 };

// The request hub: tools and pages that do not know the classroom windows
// emit its signals, the windows connect to them; a few slots serve pages and
// buttons directly. The work of a slot that belongs to a feature (the device
// check, the courseware players, the ticket chat's screenshot upload) is
// done by the handler that feature registers at start-up; without one the
// slot logs one line and does nothing. Main thread, lives for the process.
class Uifeatures : public QObject {
    Q_OBJECT

public:
    static Uifeatures* instance();

    // Whether a user on stage (first entry with the id, any case) is on
    // stage / on the microphone; false for an empty or unknown id.
    bool isUserOnTable(const QString& userId);
    bool isUserOnMic(const QString& userId);
    // Sets both flags of the user's entry, adding one when there is none.
    void updateUserMediaState(const QString& userId, bool onTable, bool onMic);

    // The device check's part (its windows live in the device check).
    struct DeviceCheckHandlers {
        // Opens the device check over the classroom window (true) or the home
        // window (false).
        std::function<void(bool inClassroom)> openDeviceDetection;
        // The ticket result over the classroom window, for the chat group id
        // as the page gave it.
        std::function<void(const QString& data)> showFeedbackResult;
    };
    static void setDeviceCheckHandlers(DeviceCheckHandlers handlers);

    // The courseware players' part: the four courseware slots' work.
    struct CoursewarePlayerHandlers {
        std::function<void(const QString& strValue, QWidget* widget)> openPlayer;
        std::function<void(const QString& strValue)> closePlayer;
        std::function<void(const QString& strValue, QWidget* widget)> startMicroLessonPlayer;
        std::function<void()> endMicroLessonPlayer;
    };
    static void setCoursewarePlayerHandlers(CoursewarePlayerHandlers handlers);

    // The board's part: uploads the classroom window's picture for the
    // ticket chat.
    static void setWorkOrderScreenshotUpload(std::function<void(const QPixmap& picture)> upload);

signals:
    void sigShowQuestionSetting(bool visible, QuestionCategory category);
    void sigShowAnswerResult(bool visible, AnswerState state);
    void sigUpdateAnswerState(AnswerState state);
    void sigShowAnswerPanel(bool visible, int nQuestionIndex);
    void sigShowPublishPanel(bool visible, int nQuestionIndex);
    void sigShowPanelBar(bool visible, PanelType type, QString text);
    void sigStartQuestion(QString category, QString type, QList<QString> optionList,
                          QList<QString> normalOptions);
    void sigEndQuestion(int seq);
    void sigUpdateAnswerStatistics(QuestionStatistics statistics);
    void sigUpdateAnswerStatisticsList(QuestionStatisticsList statisticsList);
    void sigUpdateAnswerResultPage(QuestionResultPage results);
    void sigSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info = WorkOrderChatInfo());
    void sigGetUserInfoById(QString userId);
    void sigUpdateUserInfo(KtUserInfo userInfo);
    void sigShowClassroomExamSetting(bool visible, ExamSettingInfo* info);
    void sigViewExamInfo(QString examId);
    void sigCurMicDeviceIdChanged();
    void sigShowCompetitiveAnswer(bool visible, CompeteStatus status, CompetitiveAnswerInfo* info);
    void sigCloseToolPanel();
    void sigCloseDeviceDetectDlg();
    void sigViewSelfStudyInfo();

public slots:
    void onHandleSysMenu(QString type, bool flag = false);
    void onWorkOrderChatRequest(WorkOrderChatRequestType type, QString data);
    void onCoursewareOpenPlayer(QString strValue, QWidget* widget);
    void onCoursewareClosePlayer(QString strValue);
    void onCoursewareStartMicroLessonPlayer(QString strValue, QWidget* widget);
    void onCoursewareEndMicroLessonPlayer();

private:
    Uifeatures() = default;
    KtUserInfo* findOnTableUser(const QString& userId);
};
