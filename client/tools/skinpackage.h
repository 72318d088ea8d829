#pragma once

#include <QString>
#include <QtGlobal>

// The skin packages on disk: zip archives unpacked entry by entry into their
// goods folder under the skin folder, and the folder's "config.json" stamp.
// Nothing a package holds can write outside its folder or replace the folder
// unless every accepted entry and the stamp were written. Main thread.
namespace SkinPackage {

// Caps of a package: checked on the archive's listing before anything is
// written, and counted again while unpacking on what the entries hold. Its
// config.json has a cap of its own (KtVoCore::kMaxSkinConfigBytes).
constexpr qint64 kMaxUnpackedBytes = qint64(256) * 1024 * 1024;
constexpr int kMaxEntries = 1000;

struct Limits {
    qint64 maxBytes = kMaxUnpackedBytes;
    int maxEntries = kMaxEntries;
};
Limits limits();
// Tests shrink the caps; a default Limits puts them back.
void setLimitsForTests(const Limits& limits);

// The entry's path cleaned and relative to its folder, or empty when it
// would leave it (".." parts, absolute, a drive prefix, NUL) or names no file.
QString safeEntryPath(const QString& name);

// Lower-case hex MD5 of the whole file; empty when it cannot be read.
QString fileMd5(const QString& path);

// Unpacks the archive into a fresh "<folder>.unpacking", stamps its
// config.json with the goods id and md5, then puts it in the folder's place.
// On any failure the partial copy is removed and the folder stays as it was.
bool install(const QString& zipPath, const QString& folder, int goodsId, const QString& md5);

// The folder's config.json: false (logged) when it cannot be opened or is no
// JSON object; md5 gets its "md5" text (empty without one), id its "id"
// number (-1 without one).
bool readStamp(const QString& folder, QString* md5, int* id);
// Rewrites config.json indented with "id" (a number) and "md5".
bool writeStamp(const QString& folder, int goodsId, const QString& md5);

}  // namespace SkinPackage
