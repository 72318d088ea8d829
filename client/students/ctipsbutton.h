#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

class CTipsWidget;
class QLabel;

// A flat button with an icon-font glyph over a short caption, a small red dot
// at its top right, and a tip bubble shown only while it is disabled through
// setBtnDisabled and has a tip: it says why it cannot be used.
class CTipsButton : public QPushButton {
    Q_OBJECT

public:
    explicit CTipsButton(QWidget* parent = nullptr);
    ~CTipsButton() override;

    void setButtonInfo(const QChar& icon, const QString& text, int iconSize, int fontSize,
                       int fontWeight);
    void setIconAndText(const QChar& icon, const QString& text);
    void setLabelText(const QString& text);
    // "1" draws the caption green, "0" back; a disabled caption stays grey.
    void setLabelState(const QString& state);
    void setTips(const QString& tips);
    // Glyph, caption and button together; only this arms the tip.
    void setBtnDisabled(bool disabled);
    bool isBtnDisabled() const { return m_disabled; }
    void setDotVisible(bool visible);

    QLabel* glyphLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* dot() const { return m_dotLabel; }
    QString tips() const { return m_tips; }
    // The bubble, only between an enter and the next leave.
    CTipsWidget* tipWidget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeTip();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_dotLabel = nullptr;
    QPointer<CTipsWidget> m_tip;
    bool m_disabled = false;
    QString m_tips;
};
