// The crash re-entry record: the lesson and login written when a lesson is
// entered, matched against the command line of a crash restart. It holds the
// access token, so the file holds it sealed for this user only.
#include "voclientglobal.h"
#include "voclientglobal_p.h"

#include "dataprotection.h"
#include "log/dumpinfo.h"
#include "session/ktvocore.h"
#include "session/ktvopaths.h"
#include "session/makefolder.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QDataStream& operator<<(QDataStream& stream, const DumpInfo& info) {
    stream << info.aiLessonNeedUpload << qint32(info.playType) << qint32(info.classType)
           << qint32(info.courseMark) << qint32(info.grindingScenario)
           << static_cast<quint32>(info.classId) << static_cast<quint32>(info.lessonId)
           << info.prodId << info.lessonName << info.lessonTitle << info.accessToken << info.userId
           << info.userName << info.role << info.roleName << info.clientRoleText << info.mobile
           << info.accountNumber;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, DumpInfo& info) {
    qint32 playType = 0, classType = 0, courseMark = 0, grindingScenario = 0;
    quint32 classId = 0, lessonId = 0;
    stream >> info.aiLessonNeedUpload >> playType >> classType >> courseMark >> grindingScenario >>
        classId >> lessonId >> info.prodId >> info.lessonName >> info.lessonTitle >>
        info.accessToken >> info.userId >> info.userName >> info.role >> info.roleName >>
        info.clientRoleText >> info.mobile >> info.accountNumber;
    info.playType = playType;
    info.classType = classType;
    info.courseMark = courseMark;
    info.grindingScenario = grindingScenario;
    info.classId = static_cast<int>(classId);
    info.lessonId = static_cast<int>(lessonId);
    return stream;
}

namespace VoClientGlobal {

namespace {

DumpInfo dumpInfoFromCore() {
    CKtVoCore* core = CKtVoCore::instance();
    const CourseInfo& course = core->m_courseInfo;
    const LoginInfo& login = core->m_loginInfo;
    const KtUserInfo& self = login.selfUser;
    DumpInfo info;
    info.aiLessonNeedUpload = course.aiLessonNeedUpload;
    info.playType = course.playType;
    info.classType = course.classType;
    info.courseMark = course.courseMark;
    info.grindingScenario = course.grindingScenario;
    info.classId = course.classId;
    info.lessonId = course.lessonId;
    info.prodId = course.prodId;
    info.lessonName = course.lessonName;
    info.lessonTitle = course.enterParams;
    info.accessToken = login.accessToken;
    info.userId = self.userId;
    info.userName = self.name;
    info.role = self.role;
    info.roleName = self.roleName;
    info.clientRoleText = Internal::userInfoWithoutPassword(self.clientRoleText);
    info.mobile = login.mobile;
    info.accountNumber = login.accountNumber;
    return info;
}

void applyDumpInfoToCore(const DumpInfo& info) {
    CKtVoCore* core = CKtVoCore::instance();
    CourseInfo& course = core->m_courseInfo;
    LoginInfo& login = core->m_loginInfo;
    KtUserInfo& self = login.selfUser;
    course.aiLessonNeedUpload = info.aiLessonNeedUpload;
    course.playType = info.playType;
    course.classType = info.classType;
    course.courseMark = info.courseMark;
    course.grindingScenario = info.grindingScenario;
    course.classId = info.classId;
    course.lessonId = info.lessonId;
    course.prodId = info.prodId;
    course.lessonName = info.lessonName;
    course.enterParams = info.lessonTitle;
    login.accessToken = info.accessToken;
    self.userId = info.userId;
    self.name = info.userName;
    self.role = info.role;
    self.roleName = info.roleName;
    self.clientRoleText = info.clientRoleText;
    login.mobile = info.mobile;
    login.accountNumber = info.accountNumber;
}

// Opens the record for writing as this user's private file, never through a
// link, whatever mode an older file had.
bool openPrivate(QFile& file) {
    const QByteArray path = QFile::encodeName(file.fileName());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 ||
        !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace

QString dumpInfoFilePath() {
    const QString dir =
        KtVoCore::joinPath(CKtVoCore::instance()->getDataPath(), QStringLiteral("./../userdata"));
    KtVoCore::makeFolder(dir);
    return dir + QStringLiteral("/dumpinfo.data");
}

void saveDumpInfo() {
    QByteArray plain;
    {
        QDataStream stream(&plain, QIODevice::WriteOnly);
        stream << dumpInfoFromCore();
    }
    const QString path = dumpInfoFilePath();
    QByteArray sealed;
    if (!KtVoDataProtection::protect(plain, &sealed)) {
        // An older record must not stand in for this lesson.
        qWarning() << "dump info: the record cannot be sealed; none is kept";
        QFile::remove(path);
        return;
    }
    QFile file(path);
    if (!openPrivate(file)) {
        qWarning() << "dump info: cannot write" << path;
        return;
    }
    const bool written = file.write(sealed) == sealed.size() && file.flush();
    file.close();
    if (!written) {
        qWarning() << "dump info: writing" << path << "failed";
        QFile::remove(path);
    }
}

bool restoreDumpInfo(const QString& userId, const QString& accessToken, const QString& classId,
                     const QString& lessonId) {
    QFile file(dumpInfoFilePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray sealed = file.readAll();
    file.close();
    QByteArray plain;
    if (!KtVoDataProtection::unprotect(sealed, &plain)) {
        qWarning() << "dump info: the record does not open for this user";
        return false;
    }
    DumpInfo info;
    QDataStream stream(plain);
    stream >> info;
    if (stream.status() != QDataStream::Ok) {
        qWarning() << "dump info: the record is incomplete";
        return false;
    }
    if (info.userId != userId || info.accessToken != accessToken ||
        QString::number(static_cast<uint>(info.classId)) != classId ||
        QString::number(static_cast<uint>(info.lessonId)) != lessonId)
        return false;
    applyDumpInfoToCore(info);
    return true;
}

}  // namespace VoClientGlobal
