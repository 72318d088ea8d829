#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>

class QLabel;

// Stand-in of the classroom's tool button until the students area replaces
// it: an icon glyph over a text label, a 6 x 6 red dot at the top right, and a
// hover tip shown only while the button is disabled and the tip is not empty.
class CTipsButton : public QPushButton {
    Q_OBJECT

public:
    explicit CTipsButton(QWidget* parent = nullptr);
    ~CTipsButton() override;

    void setButtonInfo(const QString& glyph, const QString& text, int glyphSize, int textSize,
                       int textWeight);
    void setLabelText(const QString& text);
    void setTips(const QString& tips);
    void setDotVisible(bool visible);
    // Glyph, label and button together.
    void setBtnDisabled(bool disabled);
    // The label's "state" property ("1" running, drawn in rgb(68, 210, 125)),
    // re-polished so the style sheet takes it.
    void setLabelState(const QString& state);

    QLabel* glyphLabel() const { return m_glyph; }
    QLabel* textLabel() const { return m_text; }
    QLabel* dot() const { return m_dot; }
    // The tip window; visible only while hovered as said above.
    QLabel* tipLabel() const { return m_tip; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTip();

    QLabel* m_glyph = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_dot = nullptr;
    // A top-level tip; guarded, since closing every top-level window may
    // delete it before the button.
    QPointer<QLabel> m_tip;
    QString m_tips;
};
