// Linux body: QSettings over one INI file per key.
#include "registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace KtVoPlatform {
namespace Registry {

namespace {

// The hive folders; the short forms name the same hive.
QString hiveFolder(const QString& hive) {
    // Long and short names map to one folder spelling, so "HKCU" and "hkey_current_user" reach the
    // same files.
    static const struct {
        const char* name;
        const char* folder;
    } hives[] = {
        {"HKEY_CURRENT_USER", "HKEY_CURRENT_USER"},   {"HKCU", "HKEY_CURRENT_USER"},
        {"HKEY_LOCAL_MACHINE", "HKEY_LOCAL_MACHINE"}, {"HKLM", "HKEY_LOCAL_MACHINE"},
        {"HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT"},   {"HKCR", "HKEY_CLASSES_ROOT"},
        {"HKEY_USERS", "HKEY_USERS"},                 {"HKU", "HKEY_USERS"},
    };
    for (const auto& h : hives)
        if (hive.compare(QLatin1String(h.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(h.folder);
    // The null string marks an unknown hive, which keyFile turns into a refused path.
    return QString();
}

// Used for key segments and value names alike. A slash would add a folder level to a path and a
// group to a QSettings name.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

}  // namespace

QString rootFolder() {
    // Asked on each call, so a changed override applies from the next read or write.
    const QString forced = rootFolderOverride();
    if (!forced.isEmpty()) return forced;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/KtVoClient/registry");
}

QString keyFile(const QString& keyPath) {
    const QStringList segments = keyPath.split(QLatin1Char('\\'));
    // A hive alone is refused: at least one key name must follow it.
    if (segments.size() < 2) return QString();
    const QString hive = hiveFolder(segments.first());
    if (hive.isEmpty()) return QString();
    QString path = rootFolder() + QLatin1Char('/') + hive;
    for (int i = 1; i < segments.size(); ++i) {
        // A doubled or trailing backslash gives an empty segment and is refused here. Accepted
        // names keep their case, unlike the hive.
        if (!isPlainName(segments.at(i))) return QString();
        path += QLatin1Char('/') + segments.at(i);
    }
    // "HKCU\Software\App" becomes HKEY_CURRENT_USER/Software/App.ini under the root; keys below
    // App go into a folder App beside that file.
    return path + QStringLiteral(".ini");
}

QVariant value(const QString& keyPath, const QString& name, const QVariant& defaultValue) {
    const QString file = keyFile(keyPath);
    if (file.isEmpty() || !isPlainName(name) || !QFileInfo(file).isFile()) return defaultValue;
    QSettings settings(file, QSettings::IniFormat);
    return settings.value(name, defaultValue);
}

bool setValue(const QString& keyPath, const QString& name, const QVariant& value) {
    const QString file = keyFile(keyPath);
    if (file.isEmpty() || !isPlainName(name)) return false;
    // Creates the parent folders first; folders that already exist count as success.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(name, value);
    // Writes the file now, so that the status below covers the write itself. Otherwise it could
    // happen as late as the destructor, after the result was decided.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace Registry
}  // namespace KtVoPlatform
