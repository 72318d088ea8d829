#include "session/ktvopaths.h"

#include <QDir>

namespace KtVoCore {

QString joinPath(const QString& base, const QString& relative) {
    if (relative.isEmpty()) return QDir::cleanPath(base);
    if (base.isEmpty()) return QDir::cleanPath(relative);
    return QDir::cleanPath(base + QLatin1Char('/') + relative);
}

}  // namespace KtVoCore
