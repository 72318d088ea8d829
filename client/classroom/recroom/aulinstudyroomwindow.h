#pragma once

#include "aulinbasewindow.h"
#include "crecwidgets.h"
#include "iclassroomwindow.h"
#include "ktvoobsmessage.h"
#include "net/request.h"
#include "net/response.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

enum class AnswerState : int;
enum class QuestionCategory : int;
struct MediaInfo;
class CCameraDisplayWidget;
class CCoursewareBtn;
class CCoursewareWidget;
class CKtMessageBox;
class CPaletteWidget;
class CPUUsageLabel;
class QLabel;
class QMovie;

enum RECStatus { REC_IDLE = 0, REC_RECORDING = 1, REC_PAUSED = 2, REC_STOPPED = 3 };

// What waits for the recorder's answer to a stop.
struct RECAction {
    enum Kind { REC_ACTION_NONE = 0, REC_ACTION_QUIT = 1, REC_ACTION_RESTART = 2 };
    Kind kind = REC_ACTION_NONE;
    bool quitApp = false;
    bool lessonEnd = false;
};

// One mark of the recording.
struct RECDot {
    int dotTime = 0;
    int answerTime = 0;
    QString dotType;  // "answer" or "keyPoint"
    QString dotMsg;   // "singleChoice" or "multiChoice" for an answer
    QStringList option;
    QStringList answer;
};

// The window of a recorded-lesson room: a teacher records a lesson alone in
// front of the courseware. It opens no signalling connection; it drives the
// outside recorder, asks the service to open and close the lesson, keeps the
// marks of the file and hands the finished lesson to the upload. It is the
// session's main window while it lives; the features reach it through
// IClassroomWindow, of which it has the answer marks only. Main thread only.
class CAulinStudyRoomWindow : public CAulinBaseWindow, public CInertClassroomWindow {
    Q_OBJECT

public:
    explicit CAulinStudyRoomWindow(QWidget* parent = nullptr);
    ~CAulinStudyRoomWindow() override;

    void lowerToolWindows() override;
    QWidget* getToolParent() override { return m_toolParent ? m_toolParent : this; }
    void initUI() override;
    void updateThemeStyle() override;

    void enterRoom();
    void startRecording();
    void resetRoom(bool reload);
    bool tryStartRecording();
    void requestQuit(bool quitApp, bool lessonEnd);
    void quitRoom(bool quitApp, bool lessonEnd);
    void startRecordFile();
    void requestRestart();
    void requestStopRecording();
    void onStopRecordResult(bool success);
    void setRecordPaused(bool pause);
    void backupRecordFiles();
    void showOperatorTip(const QString& text, bool show);
    void handleRecorderResponse(const KtVoOBSMessage& mess);
    void showQuitConfirm(const QString& objectName, bool quitApp, bool showTip);
    void setDotLock(bool locked, bool keyPoint);

    // The dot file's text for a lesson and its marks (compact JSON, UTF-8).
    static QByteArray dotInfoJson(const QString& lessonName, const QString& lessonId,
                                  const QString& teacherId, const QString& teacherName,
                                  const QList<RECDot>& dots);

    // State, for the room's tests and the demo's log.
    RECStatus recState() const { return m_recState; }
    RECAction pendingAction() const { return m_pendingAction; }
    bool recorderReady() const { return m_recorderReady; }
    bool lessonStarted() const { return m_lessonStarted; }
    int elapsedSecs() const { return m_elapsedSecs; }
    QString recordFolder() const { return m_recordFolder; }
    QString recordFile() const { return m_recordFile; }
    const QList<RECDot>& dotList() const { return m_dotList; }
    bool dotLocked() const { return m_dotLocked; }
    CKtMessageBox* alertBox() const { return m_alertBox; }
    CRECModelWidget* modeDialog() const { return m_modeDialog; }
    CRECOperatorWidget* operatorBar() const { return m_operatorBar; }
    QWidget* coursewareContainer() const { return m_coursewareContainer; }
    QWidget* recordFrame() const { return m_recordFrame; }
    QWidget* timeCapsule() const { return m_timeCapsule; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QPushButton* deviceButton() const { return m_btDevice; }
    CPaletteWidget* paletteWidget() const { return m_paletteWidget; }
    CCameraDisplayWidget* cameraTile() const { return m_cameraTile; }
    QWidget* previewCover() const { return m_previewCover; }
    QTimer& clockTimer() { return m_clockTimer; }
    QTimer& autoQuitTimer() { return m_autoQuitTimer; }
    QTimer& fileCheckTimer() { return m_fileCheckTimer; }
    const QMap<QString, CCoursewareBtn*>& coursewareButtons() const { return m_coursewareButtons; }
    CCoursewareWidget* coursewareWidget() const;

    // The room's tools and its document tabs (connected by the window).
    void onShowQuestionSetting(bool visible, QuestionCategory category);
    void onShowAnswerResult(bool visible, AnswerState state);
    void onMediaPlay(const MediaInfo& media);
    void onAnswerTool();
    void onCourseTypeChanged();
    void onCoursewareTabClicked(const QString& id);

    // Where the tab of the given index sits beside the courseware container
    // (both in the content widget's coordinates), kept inside `bounds`.
    static QPoint tabPosition(const QRect& container, const QSize& tab, int index,
                              const QRect& bounds);

signals:
    void sigSendOrxMessage(const QString& eventType, const QString& msg);
    void sigUploadREC(const QString& lessonId, const QString& type, const QString& lessonName);
    void sigStopRECResponse(bool success);

public slots:
    void onBtBackClicked() override;
    void onBtCloseClicked() override;
    void onAgoraImageRender(uint uid, const QImage& image);
    void onRestartRECAlert();
    void onStopRECAlert();
    void onPauseRECAlert();
    void onRECFatalErrorAlert(const QString& errMsg);
    void onLessonStartCallBack(const KtVoCore::Request& request, const KtVoCore::Response& response);
    void onLessonRestartCallBack(const KtVoCore::Request& request,
                                 const KtVoCore::Response& response);
    void onLessonOverCallBack(const KtVoCore::Request& request, const KtVoCore::Response& response);
    void onReceivedOBSMessage(KtVoOBSMessage mess);
    void onCurMicDeviceIdChanged();
    void onBtDeviceClicked();

    // Marks (the answer tool's question started and ended).
    void onAnswerStart() override;
    void onAnswerEnd() override;
    void onMarkKeyPoint();
    void saveDotInfo();

    // Courseware, document tabs and classroom tools of the room.
    void onCourseRequestFinished();
    void onCoursewareInfoUpdate();
    void onCoursewareLayoutChange();
    void onCoursewareClose(const QString& lesHash);
    void onOrxMessage(const QString& eventType, const QString& msg);
    void onUserTimer();
    void onLoadDefaultCourse();

    // The timers' slots.
    void onClockTick();
    void onAutoQuit();
    void onFileCheck();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectSignals();
    void onModeChanged(RECType type);
    void onStartConfirmed();
    void onPauseClicked();
    void reportError(const QString& type);
    void track(const char* eventId);
    void trackWith(const char* eventId, const QString& key, const QString& value);
    // Closes and forgets the alert box; a new box of the given kind.
    CKtMessageBox* newAlertBox(bool closeOnClick, bool closePrevious);
    void logRequestFailure(const char* name, const KtVoCore::Request& request,
                           const KtVoCore::Response& response);
    void startRoomTimers();
    void stopRoomTimers();
    void connectCourseware();
    // The container's rectangle in the content widget, the page's on screen.
    QRect containerInContent() const;
    QRect pageOnScreen() const;
    void placeTab(CCoursewareBtn* tab, int index);
    void activateLatestTab();
    QWidget* tabParent();

    RECStatus m_recState = REC_IDLE;
    RECAction m_pendingAction;
    bool m_recorderReady = false;
    bool m_lessonStarted = false;
    int m_elapsedSecs = 0;
    QString m_recordFolder;
    QString m_recordFile;
    QList<RECDot> m_dotList;
    bool m_dotLocked = false;
    int m_dotLockStart = 0;
    QPointer<CKtMessageBox> m_alertBox;
    QPointer<CRECModelWidget> m_modeDialog;
    QPointer<CRECOperatorWidget> m_operatorBar;
    QWidget* m_toolParent = nullptr;
    QWidget* m_recordFrame = nullptr;
    QMap<QString, CCoursewareBtn*> m_coursewareButtons;
    QTimer m_clockTimer;
    QTimer m_autoQuitTimer;
    QTimer m_fileCheckTimer;

    QLabel* m_titleLabel = nullptr;
    QWidget* m_timeCapsule = nullptr;
    QLabel* m_timeLabel = nullptr;
    CPUUsageLabel* m_cpuLabel = nullptr;
    QPushButton* m_btDevice = nullptr;
    CCameraDisplayWidget* m_cameraTile = nullptr;
    QWidget* m_coursewareContainer = nullptr;
    QPointer<CCoursewareWidget> m_coursewareWidget;
    CPaletteWidget* m_paletteWidget = nullptr;
    QWidget* m_previewCover = nullptr;
    QLabel* m_coverLabel = nullptr;
    QMovie* m_coverMovie = nullptr;
};
