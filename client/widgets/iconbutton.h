#pragma once

#include <QPushButton>

class QHBoxLayout;
class QLabel;

// A push button made of an icon-font glyph and a text, kept at its left.
// Main thread only.
class CIconButton : public QPushButton {
    Q_OBJECT

public:
    // layoutMode 1: glyph, then text; any other: text, then glyph.
    CIconButton(QWidget* parent, int layoutMode);
    ~CIconButton() override;

    void setText(const QString& text);
    QString text() const;
    // The null character shows no glyph and closes the gap to the text.
    void setIconAndText(QChar icon, const QString& text);
    void setSpacing(int spacing);
    int spacing() const { return m_spacing; }

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }

private:
    QHBoxLayout* m_layout = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    int m_spacing = 6;
};
