#pragma once

#include <QString>
#include <QValidator>

// The amount edits of the red-packet windows: digits only, of a value that
// fits an int (an empty text may be typed on the way). A refused edit, such
// as pasted letters or an amount past an int, is logged with the edit's name
// and leaves the text as it was.
class CRedPacketAmountValidator : public QValidator {
public:
    CRedPacketAmountValidator(const QString& editName, QObject* parent);

    State validate(QString& input, int& pos) const override;

    // Whether `text` is such an amount; empty counts.
    static bool isAmountText(const QString& text);

private:
    QString m_editName;
};
