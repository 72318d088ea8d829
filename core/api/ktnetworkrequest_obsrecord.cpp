// The outside recorder's settings file, written from the server configuration.
#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"

#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

void CKtNetworkRequest::parseObsRecordSetting(const QByteArray& settings) {
    qDebug().noquote() << "obsRecordSetting:"
                       << KtVoCore::logExcerpt(settings);

    CKtVoCore* core = CKtVoCore::instance();
    const QString dir = core->getUserConfigDir();
    // Rebuilt from scratch on every fetch; the local variant is updated in place.
    QFile::remove(dir + QStringLiteral("/obsrecord.ini"));

    if (settings.isEmpty()) return;
    const QJsonDocument doc = QJsonDocument::fromJson(settings);
    if (!doc.isObject()) {
        qDebug() << "parseObsRecordSetting: not a JSON object";
        return;
    }
    const QVariantMap top = doc.object().toVariantMap();
    if (!top.contains(QStringLiteral("Settings"))) return;
    const QVariantMap groups = top.value(QStringLiteral("Settings")).toMap();
    if (groups.isEmpty()) return;

    const bool local = groups.value(QStringLiteral("Local")).toInt() == 1;
    const QString file =
        dir + (local ? QStringLiteral("/obsrecord_local.ini") : QStringLiteral("/obsrecord.ini"));
    QSettings ini(file, QSettings::IniFormat);

    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        // Members that are not objects ("Local" among them) are no groups.
        const QVariantMap values = group.value().toMap();
        if (values.isEmpty()) continue;
        ini.beginGroup(group.key());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.endGroup();
    }

    if (!top.contains(QStringLiteral("Type")) || top.value(QStringLiteral("Type")).toInt() != 1)
        return;

    // CPU profile: the first range that holds the device check's average load.
    QSettings user(core->getUserInfoFilePath(), QSettings::IniFormat);
    const int averageMaxCpu = user.value(QStringLiteral("user_data/cpu_average_max"), 50).toInt();
    qDebug() << "parseObsRecordSetting:nLastAverageMaxCpu:" << averageMaxCpu;

    QString profile;
    const QVariantList ranges = top.value(QStringLiteral("CPU")).toList();
    for (const QVariant& range : ranges) {
        const QVariantMap entry = range.toMap();
        if (!entry.contains(QStringLiteral("min")) || !entry.contains(QStringLiteral("max")) ||
            !entry.contains(QStringLiteral("name")))
            continue;
        const int min = entry.value(QStringLiteral("min")).toInt();
        const int max = entry.value(QStringLiteral("max")).toInt();
        if (min <= averageMaxCpu && averageMaxCpu <= max) {
            profile = entry.value(QStringLiteral("name")).toString();
            break;
        }
    }
    if (!profile.isEmpty()) ini.setValue(QStringLiteral("AppConfig/profile_name"), profile);
}
