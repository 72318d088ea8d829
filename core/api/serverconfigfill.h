#pragma once

// Filling the server switches (ServerAppConfig) by property name.
#include "ktvocore_global.h"

#include <QString>
#include <QVariant>

class QMetaProperty;
class QObject;
class ServerAppConfig;

namespace KtVoCore {
namespace Api {

// Writes `value` to the property after converting it to the property's type.
// A value that does not convert (null, an object for a number, text that is
// no number, a number outside the range of an int) leaves the property as it
// was and returns false.
KTVOCORE_EXPORT bool writeConvertedProperty(QObject* object, const QMetaProperty& property,
                                            const QVariant& value);

// The local override of the server switches: every key of the "server_config"
// group of the INI file at `iniPath` sets the declared property of that name
// to the stored value. Keys that name no property are skipped. Called by the
// client after the server's values are in, so the local group has the last word.
KTVOCORE_EXPORT void applyServerConfigGroup(ServerAppConfig& config, const QString& iniPath);

}  // namespace Api
}  // namespace KtVoCore
