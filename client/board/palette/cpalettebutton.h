#pragma once

#include <QPushButton>
#include <QString>

// A tool button of the board tool bar: a plain push button with a 5 x 5
// colour indicator at (40, 40), shown once a colour is set.
class CPaletteButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool m_bActive READ isActive WRITE setActive)
    Q_PROPERTY(QString m_strColor READ color WRITE setColor)

public:
    explicit CPaletteButton(QWidget* parent = nullptr);

    bool isActive() const { return m_bActive; }
    void setActive(bool active) { m_bActive = active; }
    QString color() const { return m_strColor; }
    // An invalid colour keeps the indicator as it was.
    void setColor(const QString& colour);

    QPushButton* indicator() const { return m_indicator; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bActive = false;
    QString m_strColor;
    QPushButton* m_indicator = nullptr;
};
