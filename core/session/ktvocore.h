#pragma once

#include "ktvocore_global.h"
#include "records/configrecords.h"
#include "records/courseinfo.h"
#include "records/coursewarerecords.h"
#include "records/devicerecords.h"
#include "records/examrecords.h"
#include "records/grouprecords.h"
#include "records/ktglobal.h"
#include "records/quizrecords.h"
#include "records/rankrecords.h"
#include "records/studyroomrecords.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QVector>

class QSettings;

// The session of the process: configuration from the settings files, layout
// metrics, login state, the current lesson and the state of its features.
// Other libraries read and write the data members directly, so their order and
// types are part of the interface. No lock guards the object.
class KTVOCORE_EXPORT CKtVoCore : public QObject {
    Q_OBJECT

public:
    // The one object of the process, created on first use.
    static CKtVoCore* instance();

    // Reads the built-in defaults, the program settings and the login data.
    // Called once, before any window exists.
    void init(bool studentClient);

    QObject* mainWindow() const;
    QObject* voWindow() const;

    // Layout metrics of the classroom from the available screen area.
    void initUIMess(const QRect& rect, int height, double scale);

    // Theme and skins.
    void initAppTheme();
    void changeAppTheme(KtGlobal::ThemeColor color, int themeId, bool force);

    // Eye-protection display mode.
    bool setEyeProtectionMode(bool on);
    bool isEyeProtectionModeEnabled();

    // Writes the login data of the current client role to the per-user file.
    void saveUserLoginData();

    // Paths.
    QString getDataPath();
    QString getExeConfigDir();
    QString getSkinPath();
    QString getLocalSettingsFilePath();
    QString getUserConfigDir();
    QString getUserInfoFilePath();
    QString getUserUuid();

    // Roles.
    bool isTeacherClient();
    QString getClientLoginShortType();
    bool isSelfTeacher();
    bool isSelfStudent();
    bool isSelfTutor();
    bool isTeacher(const QString& id);
    bool isTutor(const QString& id);
    bool isTutor();
    bool isSelf(const QString& id);
    QString getTutorIdByName(const QString& name);

    // Lesson state.
    bool isClassStarted();
    bool isSelfClassHolder();
    bool isSelfClassHolderReady();
    bool isTutorOnClass();
    bool isShowGuidePage();
    bool isClassroomExamStarted();
    bool isClassroomExamCompleted();
    bool isClassroomExamClosed();

    // Lesson kinds.
    bool isAiLesson();
    bool isBigLesson();
    bool isSmallLesson();
    bool isRECRoom();
    bool isSelfStudyRoom();
    bool isSelfStudyRoomTeacher();
    bool isAiTutor();
    bool isAILessonTutor();

    // Flags and small state.
    void setInDrillRoom(bool in);
    bool inDrillRoom();
    void setInSelfStudyRoom(bool in);
    bool isInSelfStudyRoom();
    void setInSelfStudyRoomExam(bool in);
    bool isInSelfStudyRoomExam();
    void setSelfStudyRoomUIOpen(bool open);
    bool isSelfStudyRoomUIOpen();
    void setUseCefSelfRendering(bool use);
    bool isUseCefSelfRendering();
    void setShowGuidePage(bool show);
    void setShowSelfStudyTip(bool show);
    bool isShowSelfStudyTip();
    void setShowToolPKTip(bool show);
    bool isShowToolPKTip();
    void saveStudentApplyStatus(bool applyIn, unsigned int lessonId, const QString& drillRoomId);
    void updateVideoStatus(int id, int status);
    void getOperationControl(KtGlobal::OperationControlType type, bool& visible, bool& disabled);
    QMap<QString, QVariant> GetCourseInfo();

signals:
    void sigAppThemeColorChanged();
    void sigCrashNotify();

public:
    AppConfig m_appConfig;
    UIMessage m_uiMessage;
    UIWebView m_uiWebView;
    LoginInfo m_loginInfo;
    CourseInfo m_courseInfo;
    QPointer<QObject> m_mainWindow;
    QPointer<QObject> m_voWindow;
    DeviceRequire m_deviceRequire;
    QVector<CommonQuestion> m_commonQuestions;
    QVector<ChatEmotion> m_chatEmotionSeries;
    QList<ChatEmotion> m_mineChatEmotions;
    int m_chatEmotionState = 0;
    QVector<MicroLecture> m_studyRoomData;
    QList<ConfirmCategoryInfo> m_confirmCategories;
    QList<PatternData> m_workOrderPatterns;
    CourseWareInfo m_courseWareInfo;
    CurrentQuestionInfo m_currentQuestion;
    StudentAnswerStaticInfo m_answerStatistics;
    ClassroomExamInfo m_classroomExam;
    CurrentBlankCorrectInfo m_blankCorrect;
    DeviceName m_deviceName;
    QList<ScreenshotImageInfo> m_screenshotImages;
    TrackInfo m_trackInfo;
    qint64 m_liveProgressBase = 0;
    QString m_liveVideoUrl;
    AiTips m_aiTips;
    LittleBlackBoard m_flexibleBlackboard;
    networkDetectInfo m_networkDetectInfo;
    int m_videoFrameProcessing = 1;
    DrillRoomActivityInfo m_drillRoomActivity;
    QList<StudentGroup> m_studentGroups;
    int m_groupStudentCapacity = 6;
    wrongAnswerInfo m_wrongAnswerInfo;
    bool m_questionAnswered = false;
    bool m_eyeProtection = false;
    bool m_useCefSelfRendering = false;
    bool m_inDrillRoom = false;
    bool m_inSelfStudyRoom = false;
    bool m_inSelfStudyRoomExam = false;
    bool m_selfStudyRoomUIOpen = false;
    // Users' portrait frames and medals, replaced by the commodity list reply.
    QList<VirtualCommodity> m_virtualCommodities;
    // The own self-study room as the classroom tool bar reads it; cleared when
    // the classroom is left.
    CurrentStudyRoomInfo m_currentStudyRoom;

private:
    CKtVoCore();
    ~CKtVoCore() override;
    Q_DISABLE_COPY(CKtVoCore)

    // Applies one settings file to the configuration, key by key.
    void initAppConfig(QSettings& settings);
    // Reads a downloaded skin into the theme.
    bool readSkinInfo(AppTheme& theme);

    // Step 5 of init: the login data of the current client role.
    void readUserLoginData();
    // Writes one key of the program settings file when that file exists.
    void writeLocalSetting(const QString& key, const QVariant& value);
};
