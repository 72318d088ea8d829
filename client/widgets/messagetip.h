#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// A small frameless bubble with one line of text, usually behind an icon
// glyph, coloured by its tip type; it hides 3000 ms after an auto-hiding
// message. Main thread only.
class CMessageTip : public QWidget {
    Q_OBJECT

public:
    enum TipType { WRONG = 1, ERROR = 2, SUCCESS = 3, INFO = 4, WARNING = 5 };

    // Built hidden with the look of `tipType`.
    explicit CMessageTip(QWidget* parent = nullptr, int tipType = INFO);
    ~CMessageTip() override;

    // Shows `text` (with `detail` in parentheses when both are given) centred
    // over `anchor`, the top offset below its top; without an anchor centred
    // on the first screen. With `autoHide` it ends 3000 ms later.
    void showTip(const QString& text, QWidget* anchor, bool autoHide, int tipType,
                 const QString& detail = QString());
    // True (default): the timer's end closes and so deletes the tip; false
    // only hides it.
    void setCloseOnTimeout(bool close);
    void setTopOffset(int pixels);
    // Places the tip again over `anchor`; neither shows it nor touches the timer.
    void moveToWidget(QWidget* anchor);
    // Applies a look of types 1 to 5; another type is kept as the current
    // type and leaves the look as it is.
    void setTipType(int tipType);

    int tipType() const { return m_tipType; }
    int topOffset() const { return m_topOffset; }
    bool closeOnTimeout() const { return m_closeOnTimeout; }
    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    QWidget* mainWidget() const { return m_mainWidget; }
    const QTimer& hideTimer() const { return m_hideTimer; }

    static constexpr int kAutoHideMsec = 3000;

public slots:
    void onCountTimerTimeout();

private:
    bool m_closeOnTimeout = true;
    int m_tipType = 0;
    int m_topOffset = 100;
    QWidget* m_mainWidget = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QTimer m_hideTimer;
};
