#include "imageosslog.h"

#include "objectstorage.h"
#include "session/ktvocore.h"
#include "session/ktvopaths.h"
#include "session/makefolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct LogFile {
    std::mutex mutex;
    std::map<QString, int> fds;  // guarded by mutex: path, descriptor
};

LogFile& logFile() {
    static LogFile file;
    return file;
}

void writeLine(KtVoOss::LogLevel level, const std::string& line) {
    if (level == KtVoOss::LogOff) return;
    LogFile& file = logFile();
    std::lock_guard<std::mutex> lock(file.mutex);
    const std::string text = line + "\r\n";
    for (const auto& entry : file.fds) {
        const char* at = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(entry.second, at, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            at += n;
            left -= static_cast<size_t>(n);
        }
    }
}

// Appends to a regular file of this user; -1 for anything else (a link, a
// pipe, a folder, another user's file).
int openOwnFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat state {};
    if (::fstat(fd, &state) != 0 || !S_ISREG(state.st_mode) || state.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    // Not waiting on a planted pipe was the only point of it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (state.st_mode & 077) ::fchmod(fd, 0600);
    return fd;
}

}  // namespace

namespace ImageOssLog {

namespace {

QString sessionLog(const QString& prefix) {
    CKtVoCore* core = CKtVoCore::instance();
    const QString folder = KtVoCore::joinPath(core->getDataPath(), QStringLiteral("./../logs"));
    return folder + QLatin1Char('/') + prefix + core->m_appConfig.sessionTimeStamp +
           core->getClientLoginShortType() + QStringLiteral(".log");
}

}  // namespace

QString filePathForSession() {
    return sessionLog(QStringLiteral("oss_"));
}

QString videoFilePathForSession() {
    return sessionLog(QStringLiteral("oss_video_"));
}

bool open(const QString& path) {
    LogFile& file = logFile();
    {
        std::lock_guard<std::mutex> lock(file.mutex);
        if (file.fds.count(path)) return true;
        KtVoCore::makeFolder(QFileInfo(path).absolutePath());
        const int fd = openOwnFile(path);
        if (fd < 0) {
            qWarning().noquote() << "image upload: the storage log cannot be opened as a file of"
                                    " this user:"
                                 << path;
            return false;
        }
        file.fds[path] = fd;
    }
    KtVoOss::SetLogLevel(KtVoOss::LogDebug);
    KtVoOss::SetLogCallback(&writeLine);
    return true;
}

void close(const QString& path) {
    LogFile& file = logFile();
    std::lock_guard<std::mutex> lock(file.mutex);
    const auto it = file.fds.find(path);
    if (it == file.fds.end()) return;
    ::close(it->second);
    file.fds.erase(it);
}

bool isOpen(const QString& path) {
    LogFile& file = logFile();
    std::lock_guard<std::mutex> lock(file.mutex);
    return file.fds.count(path) > 0;
}

}  // namespace ImageOssLog
