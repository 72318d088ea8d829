#include "session/skinconfig.h"

#include <QIODevice>

namespace KtVoCore {

bool readSkinConfig(QIODevice& file, QByteArray* text, QString* why) {
    // One byte past the cap tells a file that is too large.
    QByteArray bytes = file.read(kMaxSkinConfigBytes + 1);
    if (bytes.size() > kMaxSkinConfigBytes) {
        if (why) *why = QStringLiteral("it holds more than %1 bytes").arg(kMaxSkinConfigBytes);
        return false;
    }
    *text = std::move(bytes);
    return true;
}

}  // namespace KtVoCore
