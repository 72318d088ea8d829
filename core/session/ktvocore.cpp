#include "session/ktvocore.h"

#include "internal/programdir.h"
#include "records/metatypes.h"
#include "session/ktvopaths.h"
#include "session/makefolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kInLesson = QStringLiteral("IN_LESSON");
const QString kPreLesson = QStringLiteral("PRE_LESSON");
const QString kAfterLesson = QStringLiteral("AFTER_LESSON");
const QString kTeacher = QStringLiteral("TEACHER");

QString userDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The phone number, the login ids and the encrypted password live in the
// per-user file: it is made the owner's alone before anything writes it, and
// an older one open to others is closed. QSettings keeps the mode of a file
// it rewrites.
void keepUserFilePrivate(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat state {};
    if (::lstat(native.constData(), &state) == 0) {
        if (S_ISREG(state.st_mode) && state.st_uid == ::geteuid() && (state.st_mode & 077))
            ::chmod(native.constData(), 0600);
        return;
    }
    if (errno != ENOENT) return;
    KtVoCore::makeFolder(QFileInfo(path).absolutePath());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) ::close(fd);
}

}  // namespace

CKtVoCore* CKtVoCore::instance() {
    static CKtVoCore core;
    return &core;
}

CKtVoCore::CKtVoCore() : QObject(nullptr) {
    m_mainWindow = nullptr;
    KtVoCore::registerRecordMetaTypes();
}

CKtVoCore::~CKtVoCore() = default;

void CKtVoCore::init(bool studentClient) {
    m_appConfig.sessionTimeStamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));

    {
        QSettings builtIn(QStringLiteral(":/core_res/setting_core.ini"), QSettings::IniFormat);
        initAppConfig(builtIn);
    }
    const QString localFile = getLocalSettingsFilePath();
    if (QFile::exists(localFile)) {
        QSettings local(localFile, QSettings::IniFormat);
        initAppConfig(local);
    }

    m_loginInfo.loginType = m_loginInfo.role;
    if (studentClient) m_loginInfo.role = QStringLiteral("STUDENT");

    readUserLoginData();

    QSettings user(getUserInfoFilePath(), QSettings::IniFormat);
    m_appConfig.beautyEnabled = user.value(QStringLiteral("user_data/isBeautyOpen"), m_appConfig.beautyEnabled).toBool();
}

void CKtVoCore::initAppConfig(QSettings& s) {
    auto text = [&s](const char* key, QString& member) {
        member = s.value(QLatin1String(key), member).toString();
    };
    auto flag = [&s](const char* key, bool& member) {
        member = s.value(QLatin1String(key), member).toBool();
    };
    auto number = [&s](const char* key, unsigned int& member) {
        member = s.value(QLatin1String(key), member).toUInt();
    };

    AppConfig& c = m_appConfig;
    UrlSelector& u = c.urls;
    text("login/role", m_loginInfo.role);
    flag("login/use_config_login_for_test", m_loginInfo.useConfigLoginForTest);
    text("app_config/version", c.version);
    text("app_config/demand_version", c.demandVersion);
    text("app_config/environment", c.environment);
    text("app_config/rtc_fallback_app_id", c.rtcFallbackAppId);
    text("network_url/socketio_url", u.socketIoUrl);
    text("network_url/get_app_config_url", u.appConfigUrl);
    text("network_url/buy_course_url", u.buyCourseUrl);
    text("network_url/login_url", u.loginUrl);
    text("network_url/home_url", u.homeUrl);
    text("network_url/room_url", u.roomUrl);
    text("network_url/chat_url", u.chatUrl);
    text("network_url/littleBlackBoardUrl", u.littleBlackBoardUrl);
    text("network_url/vo_api_url", u.apiUrl);
    text("network_url/replay_url", u.replayUrl);
    text("network_url/work_order_chat_url", u.workOrderChatUrl);
    text("network_url/tracker_url", u.trackerUrl);
    text("network_url/check_update_url", u.checkUpdateUrl);
    text("network_url/shop_window_url", u.shopWindowUrl);
    text("network_url/goods_box_url", u.goodsBoxUrl);
    flag("app_config/show_guide_page", c.showGuidePage);
    flag("app_config/hide_web_loading", c.hideWebLoading);
    flag("app_config/test_verify_image_failure", c.testVerifyImageFailure);
    flag("app_config/show_self_study_tip", c.showSelfStudyTip);
    flag("app_config/show_pk_tip", c.showPkTip);
    flag("drillroom/stu_apply_in", c.stuApplyIn);
    number("drillroom/stu_apply_lid", c.stuApplyLessonId);
    text("drillroom/stu_apply_drid", c.stuApplyDrillRoomId);
    flag("app_config/obs_log_open", c.obsLogOpen);
    number("study_room/auto_quit_time", c.studyRoomAutoQuitTime);
    text("app_config/track_product_id", c.trackProductId);
    text("app_config/track_channel_code", c.trackChannelCode);
    text("app_config/track_student_source", c.trackStudentSource);
    text("app_config/track_teacher_source", c.trackTeacherSource);
}

QObject* CKtVoCore::mainWindow() const {
    return m_mainWindow.data();
}

QObject* CKtVoCore::voWindow() const {
    return m_voWindow.data();
}

// Paths ---------------------------------------------------------------------

QString CKtVoCore::getDataPath() {
    return KtVoCore::Internal::programDir() + QStringLiteral("/Resources");
}

QString CKtVoCore::getExeConfigDir() {
    return KtVoCore::Internal::programDir() + QStringLiteral("/config");
}

QString CKtVoCore::getSkinPath() {
    return KtVoCore::Internal::programDir() + QStringLiteral("/Resources/skin");
}

QString CKtVoCore::getLocalSettingsFilePath() {
    return KtVoCore::joinPath(getDataPath(), QStringLiteral("./../config/setting_core.ini"));
}

QString CKtVoCore::getUserConfigDir() {
    return userDataFolder() + QStringLiteral("/KtVoClient/config");
}

QString CKtVoCore::getUserInfoFilePath() {
    const QString path = userDataFolder() + QStringLiteral("/KtVoClient/config/userinfo.ini");
    keepUserFilePrivate(path);
    return path;
}

QString CKtVoCore::getUserUuid() {
    QSettings s(getUserInfoFilePath(), QSettings::IniFormat);
    const QString key = QStringLiteral("config/uuid");
    QString uuid = s.value(key, QString()).toString();
    if (uuid.isEmpty()) {
        uuid = QStringLiteral("win-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        s.setValue(key, uuid);
        s.sync();
    }
    return uuid;
}

// Roles ---------------------------------------------------------------------

bool CKtVoCore::isTeacherClient() {
    return m_loginInfo.role == kTeacher;
}

QString CKtVoCore::getClientLoginShortType() {
    return isTeacherClient() ? QStringLiteral("_t") : QStringLiteral("_s");
}

bool CKtVoCore::isSelfTeacher() {
    const QString& r = m_loginInfo.selfUser.role;
    return r.isEmpty() ? isTeacherClient() : r == kTeacher;
}

bool CKtVoCore::isSelfStudent() {
    const QString& r = m_loginInfo.selfUser.role;
    return r.isEmpty() ? !isTeacherClient() : r == QLatin1String("STUDENT");
}

bool CKtVoCore::isSelfTutor() {
    const QString& r = m_loginInfo.selfUser.role;
    return r.isEmpty() ? isTeacherClient() : r == QLatin1String("TUTOR");
}

bool CKtVoCore::isTeacher(const QString& id) {
    return id == m_courseInfo.teacher.userId;
}

bool CKtVoCore::isTutor(const QString& id) {
    return id == m_courseInfo.tutor.userId;
}

bool CKtVoCore::isTutor() {
    const QString& own = m_loginInfo.selfUser.userId;
    for (const KtUserInfo& t : qAsConst(m_courseInfo.tutors)) {
        if (t.userId == own) return true;
    }
    return false;
}

bool CKtVoCore::isSelf(const QString& id) {
    const QString& teacherId = m_courseInfo.teacher.userId;
    if (isSelfTeacher() && !teacherId.isEmpty() && teacherId == id) return true;
    const QString& tutorId = m_courseInfo.tutor.userId;
    if (isSelfTutor() && !tutorId.isEmpty() && tutorId == id) return true;
    return id == m_loginInfo.selfUser.userId;
}

QString CKtVoCore::getTutorIdByName(const QString& name) {
    for (const KtUserInfo& t : qAsConst(m_courseInfo.tutors)) {
        if (t.name == name) return t.userId;
    }
    return QString();
}

// Lesson state --------------------------------------------------------------

bool CKtVoCore::isClassStarted() {
    return m_courseInfo.realmStage == QLatin1String("LESSON_STARTED");
}

bool CKtVoCore::isSelfClassHolder() {
    if (isSelfStudent()) return false;
    const QString& p = m_courseInfo.progress;
    return (isSelfTeacher() && p == kInLesson) || (isSelfTutor() && (p == kPreLesson || p == kAfterLesson));
}

bool CKtVoCore::isSelfClassHolderReady() {
    if (isSelfStudent()) return false;
    const QString& p = m_courseInfo.progress;
    if (isSelfTeacher() && p == kInLesson && isClassStarted()) return true;
    return isSelfTutor() &&
           ((p == kPreLesson && m_courseInfo.realmStage != QLatin1String("LESSON_NOT_START")) || p == kAfterLesson);
}

bool CKtVoCore::isTutorOnClass() {
    const QString& p = m_courseInfo.progress;
    return isSelfTeacher() && (p == kPreLesson || p == kAfterLesson);
}

bool CKtVoCore::isShowGuidePage() {
    if (!m_appConfig.showGuidePage || isAiLesson()) return false;
    const QString& p = m_courseInfo.progress;
    return (isSelfTeacher() && p == kInLesson && isClassStarted()) ||
           (isSelfTutor() && p == kPreLesson && isClassStarted());
}

bool CKtVoCore::isClassroomExamStarted() {
    return m_classroomExam.status == 1;
}

bool CKtVoCore::isClassroomExamCompleted() {
    return m_classroomExam.status == 2;
}

bool CKtVoCore::isClassroomExamClosed() {
    const int s = m_classroomExam.status;
    return (s == -1 || s == 3) && !m_classroomExam.onReOpen;
}

// Lesson kinds --------------------------------------------------------------

bool CKtVoCore::isAiLesson() {
    return m_courseInfo.playType == 1;
}

bool CKtVoCore::isBigLesson() {
    return m_courseInfo.classType == 0;
}

bool CKtVoCore::isSmallLesson() {
    return m_courseInfo.courseMark == 2;
}

bool CKtVoCore::isRECRoom() {
    return m_courseInfo.courseMark == 4 && m_courseInfo.grindingScenario == 4;
}

bool CKtVoCore::isSelfStudyRoom() {
    return m_courseInfo.courseMark == 4 && m_courseInfo.grindingScenario == 5;
}

bool CKtVoCore::isSelfStudyRoomTeacher() {
    return isSelfStudyRoom() && isSelfTeacher();
}

bool CKtVoCore::isAiTutor() {
    return isAiLesson() && isSelfTutor();
}

bool CKtVoCore::isAILessonTutor() {
    return isAiLesson() && isSelfTutor() && m_courseInfo.progress == kInLesson;
}

// Flags and small state -----------------------------------------------------

void CKtVoCore::setInDrillRoom(bool in) {
    m_inDrillRoom = in;
}

bool CKtVoCore::inDrillRoom() {
    return m_inDrillRoom;
}

void CKtVoCore::setInSelfStudyRoom(bool in) {
    m_inSelfStudyRoom = in;
}

bool CKtVoCore::isInSelfStudyRoom() {
    return m_inSelfStudyRoom;
}

void CKtVoCore::setInSelfStudyRoomExam(bool in) {
    m_inSelfStudyRoomExam = in;
}

bool CKtVoCore::isInSelfStudyRoomExam() {
    return m_inSelfStudyRoomExam;
}

void CKtVoCore::setSelfStudyRoomUIOpen(bool open) {
    m_selfStudyRoomUIOpen = open;
}

bool CKtVoCore::isSelfStudyRoomUIOpen() {
    return m_selfStudyRoomUIOpen;
}

void CKtVoCore::setUseCefSelfRendering(bool) {
    // Off-screen rendering of the web views stays off on every client.
    m_useCefSelfRendering = false;
}

bool CKtVoCore::isUseCefSelfRendering() {
    return m_useCefSelfRendering;
}

void CKtVoCore::writeLocalSetting(const QString& key, const QVariant& value) {
    const QString path = getLocalSettingsFilePath();
    if (!QFile::exists(path)) return;  // the core never creates the program settings
    QSettings s(path, QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

void CKtVoCore::setShowGuidePage(bool show) {
    m_appConfig.showGuidePage = show;
    writeLocalSetting(QStringLiteral("app_config/show_guide_page"), show);
}

void CKtVoCore::setShowSelfStudyTip(bool show) {
    m_appConfig.showSelfStudyTip = show;
    writeLocalSetting(QStringLiteral("app_config/show_self_study_tip"), show);
}

bool CKtVoCore::isShowSelfStudyTip() {
    return m_appConfig.showSelfStudyTip;
}

void CKtVoCore::setShowToolPKTip(bool show) {
    m_appConfig.showPkTip = show;
    writeLocalSetting(QStringLiteral("app_config/show_pk_tip"), show);
}

bool CKtVoCore::isShowToolPKTip() {
    return m_appConfig.showPkTip;
}

void CKtVoCore::saveStudentApplyStatus(bool applyIn, unsigned int lessonId, const QString& drillRoomId) {
    const QString path = getLocalSettingsFilePath();
    if (QFile::exists(path)) {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("drillroom/stu_apply_in"), applyIn);
        s.setValue(QStringLiteral("drillroom/stu_apply_lid"), lessonId);
        s.setValue(QStringLiteral("drillroom/stu_apply_drid"), drillRoomId);
        s.sync();
    }
    m_appConfig.stuApplyIn = applyIn;
    m_appConfig.stuApplyDrillRoomId = drillRoomId;
    m_appConfig.stuApplyLessonId = lessonId;
}

void CKtVoCore::updateVideoStatus(int id, int status) {
    for (CourseWareVideo& v : m_courseWareInfo.videos) {
        if (v.id == id) {
            v.status = status;
            return;
        }
    }
}

void CKtVoCore::getOperationControl(KtGlobal::OperationControlType type, bool& visible, bool& disabled) {
    switch (type) {
    case KtGlobal::OperationControlType::RT_VOICE:
    case KtGlobal::OperationControlType::STUDENT_LIST:
    case KtGlobal::OperationControlType::STUDENT_GROUP:
    case KtGlobal::OperationControlType::USER_ITEM: {
        const bool holding = isSelfClassHolder() && isClassStarted();
        visible = isSelfTeacher() || (isSelfTutor() && holding);
        if (visible) disabled = !holding;
        break;
    }
    case KtGlobal::OperationControlType::NON_TUTOR:
        visible = !isSelfTutor();
        if (visible) disabled = isSelfTeacher() && m_courseInfo.progress == kPreLesson;
        break;
    default:
        break;
    }
}

QMap<QString, QVariant> CKtVoCore::GetCourseInfo() {
    QMap<QString, QVariant> map;
    const CourseWareInfo& cw = m_courseWareInfo;
    const QString& p = m_courseInfo.progress;
    switch (cw.whiteboardType) {
    case 0: {
        const OrxInfo& orx = cw.orxInfo;
        map.insert(QStringLiteral("data"), orx.rawJson);
        map.insert(QStringLiteral("id"), QString::number(orx.coursewareHfiveId));
        map.insert(QStringLiteral("name"), QStringLiteral("ORX"));
        map.insert(QStringLiteral("page"), orx.page);
        map.insert(QStringLiteral("pageTotal"), orx.pageNo);
        map.insert(QStringLiteral("type"), QStringLiteral("orx"));
        break;
    }
    case 1: {
        const CourseWareForTeacher* doc = nullptr;
        if (p == kPreLesson) {
            doc = &cw.beforeClassDoc;
        } else if (p == kAfterLesson) {
            doc = &cw.afterClassDoc;
        } else {
            for (const CourseWareForTeacher& d : cw.documents) {
                if (d.current) {
                    doc = &d;
                    break;
                }
            }
        }
        if (doc) {
            map.insert(QStringLiteral("data"), doc->rawJson);
            map.insert(QStringLiteral("id"), doc->lesHash);
            map.insert(QStringLiteral("name"), QStringLiteral("PPT"));
            map.insert(QStringLiteral("page"), doc->page);
            map.insert(QStringLiteral("pageTotal"), doc->pageTotal);
        }
        break;
    }
    case 2:
        map.insert(QStringLiteral("id"), QStringLiteral("draftboard"));
        map.insert(QStringLiteral("name"), QStringLiteral("\u9ED1\u677F"));
        map.insert(QStringLiteral("page"), cw.pageNo);
        map.insert(QStringLiteral("pageTotal"), 100);
        map.insert(QStringLiteral("type"), QStringLiteral("draftboard"));
        break;
    default:
        break;
    }
    map.insert(QStringLiteral("courseProgress"), p);
    return map;
}
