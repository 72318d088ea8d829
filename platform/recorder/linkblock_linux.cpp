#include "linkblock.h"

#include <QFile>
#include <QSharedMemory>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace KtVoLinkBlock {

namespace {

// Qt's key files: "<temp>/qipc_sharedmemory_<letters><sha1>" for the segment,
// the same with "qipc_systemsem_" for its lock; both keyed by ftok(file, 'Q').
const QString kSegmentPrefix = QStringLiteral("qipc_sharedmemory_");
const QString kSemaphorePrefix = QStringLiteral("qipc_systemsem_");
constexpr int kKeyProject = 'Q';

union SemaphoreArgument {
    int val;
    semid_ds* buf;
    unsigned short* array;
};

QString semaphoreKeyFile(const QString& segmentKeyFile) {
    const int slash = segmentKeyFile.lastIndexOf(QLatin1Char('/'));
    const QString name = segmentKeyFile.mid(slash + 1);
    if (!name.startsWith(kSegmentPrefix)) return QString();
    return segmentKeyFile.left(slash + 1) + kSemaphorePrefix + name.mid(kSegmentPrefix.size());
}

enum class Found { Nothing, Own, Foreign };

QString describe(const char* what, const ipc_perm& perm) {
    return QStringLiteral("its %1 was made by uid %2 and belongs to uid %3 with mode %4, "
                          "this user is uid %5")
        .arg(QLatin1String(what))
        .arg(perm.cuid)
        .arg(perm.uid)
        .arg(QString::number(perm.mode & 0777, 8).rightJustified(4, QLatin1Char('0')))
        .arg(geteuid());
}

// What stands under one key file: nothing, an object of this user's alone,
// or one of somebody else's (or one this user cannot even look at).
Found inspect(bool segment, const QString& keyFile, QString* why) {
    const char* what = segment ? "segment" : "lock";
    if (keyFile.isEmpty()) {
        *why = QStringLiteral("the %1 has no key file Qt would use").arg(QLatin1String(what));
        return Found::Foreign;
    }
    const QByteArray path = QFile::encodeName(keyFile);
    struct stat info {};
    // No key file: Qt reaches nothing through it either.
    if (::stat(path.constData(), &info) != 0) return Found::Nothing;
    const key_t key = ::ftok(path.constData(), kKeyProject);
    if (key == key_t(-1)) return Found::Nothing;
    const int id = segment ? ::shmget(key, 0, 0) : ::semget(key, 0, 0);
    if (id == -1) {
        if (errno == ENOENT) return Found::Nothing;
        *why = QStringLiteral("its %1 cannot be looked up: %2")
                   .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        return Found::Foreign;
    }
    ipc_perm perm{};
    int rc = -1;
    if (segment) {
        shmid_ds state{};
        rc = ::shmctl(id, IPC_STAT, &state);
        perm = state.shm_perm;
    } else {
        semid_ds state{};
        SemaphoreArgument argument;
        argument.buf = &state;
        rc = ::semctl(id, 0, IPC_STAT, argument);
        perm = state.sem_perm;
    }
    if (rc != 0) {
        *why = QStringLiteral("its %1 cannot be read: %2")
                   .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        return Found::Foreign;
    }
    const uid_t me = ::geteuid();
    if (perm.uid != me || perm.cuid != me || (perm.mode & 0777) != 0600) {
        *why = describe(what, perm);
        return Found::Foreign;
    }
    return Found::Own;
}

// Once Qt holds the block, both must be there and this user's.
bool bothOwn(const QSharedMemory& block, QString* why) {
    const QString segmentFile = block.nativeKey();
    const Found segment = inspect(true, segmentFile, why);
    if (segment != Found::Own) {
        if (segment == Found::Nothing) *why = QStringLiteral("its segment went away");
        return false;
    }
    const Found lock = inspect(false, semaphoreKeyFile(segmentFile), why);
    if (lock == Found::Nothing) *why = QStringLiteral("its lock went away");
    return lock == Found::Own;
}

QString refusal(const QSharedMemory& block, const QString& why) {
    return QStringLiteral("block %1 refused: %2").arg(block.key(), why);
}

}  // namespace

QString userKey(const char* name) {
    return QStringLiteral("%1.%2").arg(QLatin1String(name)).arg(::geteuid());
}

Opened open(QSharedMemory& block, int createSize, QString* why) {
    QString reason;
    // Before Qt takes the lock: a lock of another account's could be held for ever.
    const QString segmentFile = block.nativeKey();
    const Found segment = inspect(true, segmentFile, &reason);
    if (segment == Found::Foreign ||
        inspect(false, semaphoreKeyFile(segmentFile), &reason) == Found::Foreign) {
        *why = refusal(block, reason);
        return Opened::Refused;
    }
    // Only looking for a block that is not there: Qt's attach would make its
    // lock and take it away again at the next look, from under a maker that
    // found it meanwhile (whose own check then refuses its new block).
    if (createSize <= 0 && segment == Found::Nothing) {
        *why = QStringLiteral("block %1 is not there").arg(block.key());
        return Opened::Missing;
    }
    bool held = block.attach(QSharedMemory::ReadWrite);
    if (!held && createSize > 0) {
        held = block.create(createSize, QSharedMemory::ReadWrite) ||
               // Made by the far side meanwhile.
               (block.error() == QSharedMemory::AlreadyExists &&
                block.attach(QSharedMemory::ReadWrite));
    }
    if (!held) {
        *why = block.errorString();
        return block.error() == QSharedMemory::NotFound ? Opened::Missing : Opened::Failed;
    }
    // Another account may have been quicker between the look and Qt's own.
    if (!bothOwn(block, &reason)) {
        block.detach();
        *why = refusal(block, reason);
        return Opened::Refused;
    }
    return Opened::Yes;
}

}  // namespace KtVoLinkBlock
