/*
 * Decides whether a text is a digits-only int and tells the line edit to take or refuse it.
 */
#include "credpacketamountvalidator.h"

#include <QDebug>

namespace {
// Enough of a refused text to recognise it in the log.
constexpr int kLoggedChars = 40;
}  // namespace

CRedPacketAmountValidator::CRedPacketAmountValidator(const QString& editName, QObject* parent)
    : QValidator(parent), m_editName(editName) {}

bool CRedPacketAmountValidator::isAmountText(const QString& text) {
    if (text.isEmpty()) return true;
    // Checked before toInt(), which would also take a sign, as in "-5".
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    bool ok = false;
    // Catches overflow: 2147483647 passes and 2147483648 does not.
    text.toInt(&ok);
    return ok;
}

QValidator::State CRedPacketAmountValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    // Empty is Intermediate, so the field can be cleared without counting as a finished amount.
    if (isAmountText(input)) return input.isEmpty() ? Intermediate : Acceptable;
    qWarning().noquote() << QStringLiteral("red packets amount edit %1: refused \"%2\", not an amount "
                                           "of digits that fits an int; the text stays")
                                .arg(m_editName, input.left(kLoggedChars));
    return Invalid;
}
