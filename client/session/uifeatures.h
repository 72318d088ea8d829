#pragma once

#include "devicecheckforms.h"
#include "quizenums.h"
#include "records/devicerecords.h"
#include "records/examrecords.h"
#include "records/ktuserinfo.h"
#include "records/quizrecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// What the support-ticket chat page asks of the classroom.
enum class WorkOrderChatRequestType : int { SCREEN_SHOT = 0, CLOSE_CHAT = 1 };

// The request hub: tools and pages that do not know the classroom windows
// emit its signals, the windows connect to them; a few slots serve pages and
// buttons directly. Main thread, lives for the process.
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

    // Test seam: where the microphone in use is read (the media bridge by default).
    static void setMicDeviceSource(std::function<QString()> source);
    // Closes any open device check without signals; tests call it between cases.
    void resetForTests();

    FormDeviceDetect* formDeviceDetect() const { return m_formDeviceDetect; }
    CDeviceDetectWidget* deviceDetectWidget() const { return m_deviceDetectWidget; }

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

private slots:
    void onDeviceDetectionClosed();

private:
    Uifeatures() = default;
    void openDeviceDetection(bool inClassroom);
    void showFeedbackResult(const QString& data);
    KtUserInfo* findOnTableUser(const QString& userId);
    QString currentMicDevice() const;

    // Guarded: the parent window may go first and take the check with it.
    QPointer<FormDeviceDetect> m_formDeviceDetect;
    QPointer<CDeviceDetectWidget> m_deviceDetectWidget;
    QString m_micDeviceId;
};
