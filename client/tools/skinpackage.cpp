#include "skinpackage.h"

#include "session/makefolder.h"
#include "session/skinconfig.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>

namespace SkinPackage {

namespace {

Limits g_skinPackageLimits;

const QString kSkinConfigName = QStringLiteral("config.json");

// Unix file kinds in the upper half of an entry's external attributes.
constexpr quint32 kZipTypeMask = 0170000;
constexpr quint32 kZipRegular = 0100000;
constexpr quint32 kZipDirectory = 0040000;

// One entry written out, counting its bytes against the whole package's cap
// and its own.
bool writeSkinEntry(QuaZipFile& in, const QString& target, qint64* written, qint64 cap,
                    qint64 entryCap, const QString& name) {
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "skin package: cannot write" << target << ":" << out.errorString();
        return false;
    }
    char buffer[64 * 1024];
    qint64 entryBytes = 0;
    while (true) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            qWarning().noquote() << "skin package: cannot read the entry" << name;
            return false;
        }
        if (n == 0) break;
        *written += n;
        entryBytes += n;
        if (*written > cap) {
            qWarning().noquote() << "skin package: more than" << cap << "bytes unpacked at" << name;
            return false;
        }
        if (entryBytes > entryCap) {
            qWarning().noquote() << "skin package: the entry" << name << "holds more than"
                                 << entryCap << "bytes";
            return false;
        }
        if (out.write(buffer, n) != n) {
            qWarning().noquote() << "skin package: cannot write" << target << ":" << out.errorString();
            return false;
        }
    }
    in.close();
    if (in.getZipError() != UNZ_OK) {
        qWarning().noquote() << "skin package: the entry" << name << "is damaged, error"
                             << in.getZipError();
        return false;
    }
    return out.flush();
}

// Walks the archive's listing (its central directory), at most the cap's
// number of entries; `visit` gets each entry's record and returns false to
// refuse the package. False when the archive cannot be read, has more
// entries than the cap, or an entry was refused.
bool walkEntries(const QString& zipPath,
                 const std::function<bool(QuaZip&, const QuaZipFileInfo64&)>& visit) {
    QuaZip zip(zipPath);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdUnzip)) {
        qWarning().noquote() << "skin package: cannot open" << zipPath << "as a zip, error"
                             << zip.getZipError();
        return false;
    }
    const int maxEntries = g_skinPackageLimits.maxEntries;
    int entries = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        if (++entries > maxEntries) {
            qWarning().noquote() << "skin package:" << zipPath << "has more than" << maxEntries
                                 << "entries";
            return false;
        }
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info)) {
            qWarning().noquote() << "skin package: cannot read entry" << entries << "of" << zipPath;
            return false;
        }
        if (!visit(zip, info)) return false;
    }
    if (zip.getZipError() != UNZ_OK) {
        qWarning().noquote() << "skin package:" << zipPath << "is damaged, error"
                             << zip.getZipError();
        return false;
    }
    return true;
}

// The listing alone, read before anything is written: too many entries, more
// bytes than the cap or a config.json over its own cap refuse the package at
// once. Unpacking counts again, on what the entries really hold.
bool listingFits(const QString& zipPath) {
    const qint64 maxBytes = g_skinPackageLimits.maxBytes;
    qint64 declared = 0;
    return walkEntries(zipPath, [&](QuaZip&, const QuaZipFileInfo64& info) {
        const qint64 size = qint64(qMin<quint64>(info.uncompressedSize, quint64(maxBytes) + 1));
        declared += size;
        if (declared > maxBytes) {
            qWarning().noquote() << "skin package:" << zipPath << "unpacks to more than" << maxBytes
                                 << "bytes by its listing, at" << info.name;
            return false;
        }
        if (safeEntryPath(info.name) == kSkinConfigName && size > KtVoCore::kMaxSkinConfigBytes) {
            qWarning().noquote() << "skin package: the config.json of" << zipPath << "holds"
                                 << info.uncompressedSize << "bytes, more than"
                                 << KtVoCore::kMaxSkinConfigBytes;
            return false;
        }
        return true;
    });
}

bool unpackSkin(const QString& zipPath, const QString& staging) {
    const qint64 maxBytes = g_skinPackageLimits.maxBytes;
    const QDir root(staging);
    qint64 written = 0;
    return walkEntries(zipPath, [&](QuaZip& zip, const QuaZipFileInfo64& info) {
        const quint32 type = (info.externalAttr >> 16) & kZipTypeMask;
        if (info.isSymbolicLink() || (type != 0 && type != kZipRegular && type != kZipDirectory)) {
            qWarning().noquote() << "skin package: skipped the link or special entry" << info.name;
            return true;
        }
        if (info.name.endsWith(QLatin1Char('/')) || type == kZipDirectory) return true;
        const QString relative = safeEntryPath(info.name);
        if (relative.isEmpty()) {
            qWarning().noquote() << "skin package: skipped the entry outside its folder"
                                 << info.name;
            return true;
        }
        const QString target = root.filePath(relative);
        if (!KtVoCore::makeFolder(QFileInfo(target).absolutePath(),
                                  KtVoCore::FolderAccess::Program)) {
            qWarning().noquote() << "skin package: cannot make the folder of" << target;
            return false;
        }
        QuaZipFile in(&zip);
        if (!in.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "skin package: cannot open the entry" << info.name << "error"
                                 << in.getZipError();
            return false;
        }
        // config.json is read whole at every start: its own cap, on what it holds.
        const qint64 entryCap =
            relative == kSkinConfigName ? KtVoCore::kMaxSkinConfigBytes : maxBytes;
        return writeSkinEntry(in, target, &written, maxBytes, entryCap, info.name);
    });
}

}  // namespace

Limits limits() {
    return g_skinPackageLimits;
}

void setLimitsForTests(const Limits& limits) {
    g_skinPackageLimits = limits;
}

QString safeEntryPath(const QString& name) {
    if (name.isEmpty() || name.contains(QChar(0))) return QString();
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (path.startsWith(QLatin1Char('/')) || drive.match(path).hasMatch()) return QString();
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) return QString();
        if (part != QLatin1String(".")) parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

QString fileMd5(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file)) return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool readStamp(const QString& folder, QString* md5, int* id) {
    QFile file(QDir(folder).filePath(kSkinConfigName));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "open skin file failed" << file.fileName();
        return false;
    }
    QByteArray text;
    QString why;
    if (!KtVoCore::readSkinConfig(file, &text, &why)) {
        qWarning().noquote() << "skin file refused:" << file.fileName() << why;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning().noquote() << "parse skin info error" << file.fileName()
                             << (error.error != QJsonParseError::NoError ? error.errorString()
                                                                         : QStringLiteral("not an object"));
        return false;
    }
    const QJsonObject root = document.object();
    if (md5) *md5 = root.value(QLatin1String("md5")).toString();
    if (id) {
        const QJsonValue value = root.value(QLatin1String("id"));
        *id = value.isDouble() ? value.toInt(-1) : -1;
    }
    return true;
}

bool writeStamp(const QString& folder, int goodsId, const QString& md5) {
    QFile file(QDir(folder).filePath(kSkinConfigName));
    if (!file.exists()) {
        qWarning().noquote() << "skin stamp: skin" << goodsId << "has no" << file.fileName();
        return false;
    }
    if (!file.open(QIODevice::ReadWrite)) {
        qWarning().noquote() << "skin stamp: cannot open" << file.fileName() << ":"
                             << file.errorString();
        return false;
    }
    QByteArray old;
    QString why;
    if (!KtVoCore::readSkinConfig(file, &old, &why)) {
        qWarning().noquote() << "skin stamp:" << file.fileName() << "of skin" << goodsId
                             << "refused:" << why;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(old, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning().noquote() << "skin stamp:" << file.fileName() << "of skin" << goodsId
                             << "is no JSON object";
        return false;
    }
    QJsonObject root = document.object();
    root.insert(QStringLiteral("id"), goodsId);
    root.insert(QStringLiteral("md5"), md5);
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (!file.resize(0) || !file.seek(0) || file.write(text) != text.size() || !file.flush()) {
        qWarning().noquote() << "skin stamp: cannot write" << file.fileName();
        return false;
    }
    return true;
}

bool install(const QString& zipPath, const QString& folder, int goodsId, const QString& md5) {
    const QString staging = folder + QStringLiteral(".unpacking");
    const QString previous = folder + QStringLiteral(".previous");
    if (!listingFits(zipPath)) {
        qWarning().noquote() << "skin package: skin" << goodsId << "not installed from" << zipPath;
        return false;
    }
    QDir(staging).removeRecursively();
    if (!KtVoCore::makeFolder(staging, KtVoCore::FolderAccess::Program)) {
        qWarning().noquote() << "skin package: cannot make" << staging;
        return false;
    }
    if (!unpackSkin(zipPath, staging) || !writeStamp(staging, goodsId, md5)) {
        qWarning().noquote() << "skin package: skin" << goodsId << "not installed from" << zipPath;
        QDir(staging).removeRecursively();
        return false;
    }
    // The old folder steps aside first, so a failed swap can put it back.
    QDir(previous).removeRecursively();
    const bool hadFolder = QFileInfo::exists(folder);
    if (hadFolder && !QDir().rename(folder, previous)) {
        qWarning().noquote() << "skin package: cannot move" << folder << "aside";
        QDir(staging).removeRecursively();
        return false;
    }
    if (!QDir().rename(staging, folder)) {
        qWarning().noquote() << "skin package: cannot put" << staging << "in place";
        if (hadFolder) QDir().rename(previous, folder);
        QDir(staging).removeRecursively();
        return false;
    }
    QDir(previous).removeRecursively();
    qInfo().noquote() << "skin package: skin" << goodsId << "installed in" << folder;
    return true;
}

}  // namespace SkinPackage
