#include "session/stylecolour.h"

#include <QRegularExpression>

namespace KtVoCore {

bool isStyleColour(const QString& text) {
    if (text.size() > 64) return false;
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral("#([0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})")));
    static const QRegularExpression function(QRegularExpression::anchoredPattern(QStringLiteral(
        R"(rgb\(\s*N\s*,\s*N\s*,\s*N\s*\)|rgba\(\s*N\s*,\s*N\s*,\s*N\s*,\s*N\s*\))")
            .replace(QLatin1Char('N'), QStringLiteral(R"((\d{1,3}(\.\d{1,6})?|\.\d{1,6})%?)"))));
    return hex.match(text).hasMatch() || function.match(text).hasMatch();
}

}  // namespace KtVoCore
