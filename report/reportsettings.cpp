#include "reportsettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

QString ReportSettings::defaultStorageDomain() { return QStringLiteral("oss.example.invalid"); }

QString ReportSettings::storageDomainSetting() { return QStringLiteral("report/storage_domain"); }

QString ReportSettings::caFileSetting() { return QStringLiteral("report/ca_file"); }

QString ReportSettings::settingsFile(const QString& programDir) {
    return programDir + QStringLiteral("/config/setting_core.ini");
}

bool ReportSettings::isValidStorageDomain(const QString& domain) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        "[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}"
        "[A-Za-z0-9])?)*(?::[0-9]{1,5})?")));
    return domain.size() <= 253 && pattern.match(domain).hasMatch();
}

ReportSettings ReportSettings::load(const QString& programDir) {
    const QString folder = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    ReportSettings result;
    const QString file = settingsFile(folder);
    if (!QFileInfo::exists(file)) return result;

    QSettings settings(file, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const QString domain = settings.value(storageDomainSetting()).toString().trimmed();
    if (!domain.isEmpty()) {
        if (isValidStorageDomain(domain))
            result.storageDomain = domain;
        else
            qDebug() << "report settings: storage domain is not a host name, using the default:"
                     << domain;
    }
    const QString ca = settings.value(caFileSetting()).toString().trimmed();
    if (!ca.isEmpty()) {
        const QString path = QDir(folder).absoluteFilePath(ca);
        if (QFileInfo(path).isFile() && QFileInfo(path).isReadable())
            result.caFile = path;
        else
            qDebug() << "report settings: extra CA file cannot be read, using the system store:"
                     << path;
    }
    return result;
}
