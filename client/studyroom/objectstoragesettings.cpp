#include "objectstoragesettings.h"

#include "log/logexcerpt.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

QString ObjectStorageSettings::defaultPublicDomain() {
    return QStringLiteral("oss.example.invalid");
}

QString ObjectStorageSettings::defaultAccelerateEndpoint() {
    return QStringLiteral("oss-accelerate.example.invalid");
}

QString ObjectStorageSettings::publicDomainSetting() {
    return QStringLiteral("object_storage/public_domain");
}

QString ObjectStorageSettings::accelerateEndpointSetting() {
    return QStringLiteral("object_storage/accelerate_endpoint");
}

QString ObjectStorageSettings::caFileSetting() {
    return QStringLiteral("object_storage/ca_file");
}

bool ObjectStorageSettings::isHostAndPort(const QString& host) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}"
        "[A-Za-z0-9])?)*(?::[0-9]{1,5})?")));
    return host.size() <= 253 && pattern.match(host).hasMatch();
}

bool ObjectStorageSettings::isRegion(const QString& region) {
    static const QRegularExpression label(QRegularExpression::anchoredPattern(
        QStringLiteral("[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?")));
    return label.match(region).hasMatch();
}

QString ObjectStorageSettings::regionEndpoint(const QString& region) const {
    if (!isRegion(region)) return QString();
    return QStringLiteral("https://") + region + QLatin1Char('.') + publicDomain;
}

QString ObjectStorageSettings::accelerateUrl() const {
    return QStringLiteral("https://") + accelerateEndpoint;
}

QStringList ObjectStorageSettings::objectHosts() const {
    return {QStringLiteral("*.") + publicDomain, QStringLiteral("*.") + accelerateEndpoint};
}

namespace {

// A host setting: its value when it is a host with an optional port, else
// the default with one line.
QString hostSetting(const QSettings& settings, const QString& key, const QString& fallback) {
    const QString value = settings.value(key).toString().trimmed();
    if (value.isEmpty()) return fallback;
    if (ObjectStorageSettings::isHostAndPort(value)) return value;
    qWarning().noquote() << "object storage settings:" << key
                         << "is not a host name, using the default:"
                         << KtVoCore::logExcerpt(value, 256);
    return fallback;
}

}  // namespace

ObjectStorageSettings ObjectStorageSettings::load(const QString& settingsFile) {
    const QString file =
        settingsFile.isEmpty() ? CKtVoCore::instance()->getLocalSettingsFilePath() : settingsFile;
    ObjectStorageSettings result;
    if (!QFileInfo(file).isFile()) return result;

    QSettings settings(file, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    result.publicDomain = hostSetting(settings, publicDomainSetting(), result.publicDomain);
    result.accelerateEndpoint =
        hostSetting(settings, accelerateEndpointSetting(), result.accelerateEndpoint);
    const QString ca = settings.value(caFileSetting()).toString().trimmed();
    if (!ca.isEmpty()) {
        const QDir programDir(QFileInfo(file).absolutePath() + QStringLiteral("/.."));
        const QString path = QDir::cleanPath(programDir.absoluteFilePath(ca));
        const QFileInfo info(path);
        if (info.isFile() && info.isReadable())
            result.caFile = path;
        else
            qWarning().noquote() << "object storage settings: extra CA file cannot be read, "
                                    "using the system store:"
                                 << KtVoCore::logExcerpt(path, 256);
    }
    return result;
}
