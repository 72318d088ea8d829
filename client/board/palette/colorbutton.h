#pragma once

#include "materialbadge.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

// One colour of an option panel's colour row: a 16 x 16 swatch at the top
// left, whose clicks the panel connects, and a check-mark badge the panel
// shows on its current colour. The owner gives the button its size.
class ColorButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString m_strColor READ color WRITE setColor)

public:
    explicit ColorButton(const QString& colour, QWidget* parent = nullptr);

    QString color() const { return m_strColor; }
    // Stores only: the swatch keeps its colour.
    void setColor(const QString& colour);

    QPushButton* swatch() const { return m_swatch; }
    CMaterialBadge* badge() const { return m_badge; }

    static QString swatchSheet(const QString& colour, bool framed);

private:
    QPointer<CMaterialBadge> m_badge;
    QPointer<QPushButton> m_swatch;
    QString m_strColor;
};
