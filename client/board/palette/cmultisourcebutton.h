#pragma once

#include <QChar>
#include <QPointer>
#include <QPushButton>
#include <QString>

// A shape or line choice of an option panel: an icon-font glyph at the left
// (an inner button that ignores the mouse) and a description beside it, both
// in the button's colour.
class CMultiSourceButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool m_bSelected READ isSelected WRITE setSelected)
    Q_PROPERTY(QChar m_strFontText READ fontText WRITE setFontText)
    Q_PROPERTY(QString m_strColor READ color WRITE setColor)
    Q_PROPERTY(QString m_strBtnDesc READ btnDesc WRITE setBtnDesc)

public:
    explicit CMultiSourceButton(QWidget* parent = nullptr);

    bool isSelected() const { return m_bSelected; }
    void setSelected(bool selected) { m_bSelected = selected; }
    QChar fontText() const { return m_strFontText; }
    void setFontText(QChar glyph);
    QString color() const { return m_strColor; }
    // An invalid colour keeps the one there was.
    void setColor(const QString& colour);
    QString btnDesc() const { return m_strBtnDesc; }
    void setBtnDesc(const QString& text);

    QPushButton* glyphButton() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bSelected = false;
    QChar m_strFontText;
    QString m_strColor;
    QString m_strBtnDesc;
    QPointer<QPushButton> m_glyph;
};
