#include "api/serverconfigfill.h"

#include "records/serverappconfig.h"

#include <QDebug>
#include <QMetaProperty>
#include <QSettings>

#include <limits>

namespace KtVoCore {
namespace Api {

bool writeConvertedProperty(QObject* object, const QMetaProperty& property, const QVariant& value) {
    if (!object || !property.isWritable() || !value.isValid() || value.isNull()) return false;
    const int type = property.userType();
    QVariant converted = value;
    const int source = value.userType();
    const bool wideNumber = source == QMetaType::Double || source == QMetaType::LongLong ||
                            source == QMetaType::ULongLong || source == QMetaType::UInt;
    if (type == QMetaType::Int && wideNumber) {
        // QVariant wraps a number outside the int range around silently.
        const double d = value.toDouble();
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
            return false;
    }
    if (!converted.convert(type)) return false;
    return property.write(object, converted);
}

void applyServerConfigGroup(ServerAppConfig& config, const QString& iniPath) {
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("server_config"));
    const QMetaObject* meta = config.metaObject();
    for (const QString& key : settings.allKeys()) {
        const int index = meta->indexOfProperty(key.toLatin1().constData());
        if (index < 0) {
            qDebug().noquote() << "server_config: no switch named" << key;
            continue;
        }
        if (!writeConvertedProperty(&config, meta->property(index), settings.value(key)))
            qDebug().noquote() << "server_config: value of" << key << "does not fit the switch";
    }
    settings.endGroup();
}

}  // namespace Api
}  // namespace KtVoCore
