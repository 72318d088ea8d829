/*
 * Implements the named event as a listening Unix socket whose file stands for the name. The owner
 * binds and listens in create(), then wait() accepts connections until one from the same user
 * delivers the set byte. A setter finds the same path through socketPath(), connects and sends
 * that byte. Both sides therefore depend on resolving the same runtime folder, and a successful
 * connection is what tells create() that the name is taken. Time limits are kept as deadlines on
 * the monotonic clock, so retries do not lengthen them.
 */
#include "namedevent.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace KtVoPlatform {

namespace {

constexpr char kSetByte = 'S';

// A folder only this user can enter: created 0700 when missing, refused when it
// is a link, belongs to someone else or is open to others.
bool isPrivateFolder(const QByteArray& path, bool create) {
    // lstat looks at a link itself rather than its target, so a link fails the S_ISDIR test below.
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        if (!create || errno != ENOENT || ::mkdir(path.constData(), 0700) != 0) return false;
        // The folder is examined again after mkdir, so a new one passes the same checks as an
        // existing one.
        if (::lstat(path.constData(), &st) != 0) return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString runtimeFolder() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    // The XDG folder is only checked, not created; when it is unset or fails the check, the
    // per-user folder under the temporary folder is used.
    if (!xdg.isEmpty() && isPrivateFolder(xdg, false)) return QFile::decodeName(xdg);
    const QString fallback = QDir::tempPath() + "/ktvo-" + QString::number(::geteuid());
    if (isPrivateFolder(QFile::encodeName(fallback), true)) return fallback;
    return QString();
}

bool fillAddress(const QString& path, sockaddr_un* addr) {
    const QByteArray native = QFile::encodeName(path);
    std::memset(addr, 0, sizeof(*addr));
    addr->sun_family = AF_UNIX;
    // Using >= keeps one byte for the terminating null, which the memset above has already
    // supplied.
    if (native.isEmpty() || std::size_t(native.size()) >= sizeof(addr->sun_path)) return false;
    std::memcpy(addr->sun_path, native.constData(), std::size_t(native.size()));
    return true;
}

long long monotonicMs() {
    struct timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

int remainingMs(long long deadline) {
    // A negative deadline means no limit, and poll takes -1 as waiting for ever.
    if (deadline < 0) return -1;
    const long long left = deadline - monotonicMs();
    return left > 0 ? int(left) : 0;
}

// Connects without blocking longer than timeoutMs. -1 when nobody listens.
int connectTo(const QString& path, int timeoutMs) {
    sockaddr_un addr;
    if (!fillAddress(path, &addr)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return fd;
    if (errno == EINPROGRESS || errno == EAGAIN) {
        // A full backlog: the owner is busy; give it a moment.
        const long long deadline = monotonicMs() + timeoutMs;
        // Retries come about every 20 ms. With a timeoutMs of 0 the loop is not entered, leaving
        // just the first attempt.
        while (remainingMs(deadline) > 0) {
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 ||
                errno == EISCONN)
                return fd;
            // Other errors, such as a missing file or a socket without a listener, will not pass
            // by waiting, so they end the attempt early.
            if (errno != EAGAIN && errno != EINPROGRESS && errno != EALREADY) break;
            struct timespec ts = {0, 20 * 1000 * 1000};
            ::nanosleep(&ts, nullptr);
        }
    }
    ::close(fd);
    return -1;
}

}  // namespace

NamedEvent::NamedEvent(const QString& name) : m_name(name) {}

NamedEvent::~NamedEvent() {
    if (m_fd < 0) return;
    ::close(m_fd);
    // Remove the file only while it is still ours (a later owner may have replaced it).
    const QByteArray native = QFile::encodeName(m_path);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0 && (unsigned long long)st.st_ino == m_inode)
        ::unlink(native.constData());
}

QString NamedEvent::socketPath(const QString& name) {
    const QString folder = runtimeFolder();
    if (folder.isEmpty()) return QString();
    QString safe = name;
    for (QChar& c : safe) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '.' || u == '_' || u == '-';
        // Different names can share a file this way: "a/b" and "a_b" both give "a_b.event".
        if (!ok) c = QLatin1Char('_');
    }
    return folder + "/" + safe + ".event";
}

NamedEvent::CreateResult NamedEvent::create() {
    if (m_fd >= 0) return CreateResult::Created;
    m_path = socketPath(m_name);
    sockaddr_un addr;
    if (m_path.isEmpty() || !fillAddress(m_path, &addr)) return CreateResult::Failed;

    // The probe sends nothing, so a running owner's wait() sees the connection close without a set
    // byte and keeps waiting.
    const int probe = connectTo(m_path, 500);
    if (probe >= 0) {
        ::close(probe);
        return CreateResult::AlreadyExists;
    }
    // Nobody answers: a file left by an owner that died is removed, anything
    // that is not a socket is left alone.
    const QByteArray native = QFile::encodeName(m_path);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) return CreateResult::Failed;
        ::unlink(native.constData());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return CreateResult::Failed;
    // bind creates the socket file and fails if the path exists. EADDRINUSE here means another
    // program claimed the name after the check above.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        const bool taken = errno == EADDRINUSE;
        ::close(fd);
        return taken ? CreateResult::AlreadyExists : CreateResult::Failed;
    }
    ::chmod(native.constData(), 0600);
    if (::listen(fd, 8) != 0 || ::lstat(native.constData(), &st) != 0) {
        ::close(fd);
        return CreateResult::Failed;
    }
    // The descriptor is stored only after every step has succeeded, so m_fd >= 0 means ownership;
    // the inode lets the destructor recognise this very file.
    m_fd = fd;
    m_inode = (unsigned long long)st.st_ino;
    return CreateResult::Created;
}

bool NamedEvent::wait(int timeoutMs) {
    if (m_fd < 0) return false;
    // The deadline is fixed once, so interrupted polls and connections that set nothing use up the
    // same time allowance.
    const long long deadline = timeoutMs < 0 ? -1 : monotonicMs() + timeoutMs;
    for (;;) {
        struct pollfd pfd = {m_fd, POLLIN, 0};
        const int n = ::poll(&pfd, 1, remainingMs(deadline));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        const int conn = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) continue;
        // Only programs of the same user may set the event.
        struct ucred cred;
        socklen_t len = sizeof(cred);
        bool set = false;
        if (::getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
            cred.uid == ::geteuid()) {
            struct pollfd cfd = {conn, POLLIN, 0};
            // A peer that connects but stays silent holds up the owner for at most a second. This
            // limit is separate from the deadline, so wait() can return somewhat later than
            // timeoutMs.
            if (::poll(&cfd, 1, 1000) > 0) {
                char c = 0;
                // read returns 0 when the peer closed without sending, which does not count as a
                // set.
                set = ::read(conn, &c, 1) == 1 && c == kSetByte;
            }
        }
        ::close(conn);
        if (set) return true;
        if (deadline >= 0 && remainingMs(deadline) == 0) return false;
    }
}

bool NamedEvent::set(const QString& name, int timeoutMs) {
    const QString path = socketPath(name);
    if (path.isEmpty()) return false;
    const int fd = connectTo(path, timeoutMs);
    if (fd < 0) return false;
    const char c = kSetByte;
    bool ok = false;
    const long long deadline = monotonicMs() + timeoutMs;
    for (;;) {
        // MSG_NOSIGNAL turns a connection closed by the owner into an error return instead of a
        // SIGPIPE that could end the program. Success means the byte was queued, not that the
        // owner has read it.
        const ssize_t n = ::send(fd, &c, 1, MSG_NOSIGNAL);
        if (n == 1) {
            ok = true;
            break;
        }
        // The socket is non-blocking, so a full buffer gives EAGAIN; poll then waits for room
        // within the remaining time.
        if (n < 0 && (errno == EAGAIN || errno == EINTR) && remainingMs(deadline) > 0) {
            struct pollfd pfd = {fd, POLLOUT, 0};
            ::poll(&pfd, 1, remainingMs(deadline));
            continue;
        }
        break;
    }
    ::close(fd);
    return ok;
}

}  // namespace KtVoPlatform
