#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;

// The client's main toast: a light bordered strip with a coloured glyph and a
// grey text that slides down from above a window's top edge, rests and slides
// back up, then deletes itself. Fire and forget. Main thread only.
class CToastMessage : public QWidget {
    Q_OBJECT

public:
    // Toast types: the glyph and colours of each.
    enum ToastType { FAILURE = 0, NOTICE = 1, SUCCESS = 2, WARNING = 3 };

    CToastMessage(const QString& text, QWidget* parent);
    ~CToastMessage() override;

    // Picks the glyph and colours; another type keeps the glyph and matches
    // no colour rule.
    void setToastType(int type);

    // Shows `text` over `window` (the active window when null; nothing when
    // there is none) for `msec`, plus the 500 ms of the slide out.
    static void showToast(const QString& text, int type, QWidget* window, int msec,
                          const QString& objectName = QString());

    // The two 500 ms slides of the toast's "pos".
    void slideIn(const QPoint& end, int startRow);
    void slideOut(const QPoint& start, int endRow);

    QWidget* mainWidget() const { return m_mainWidget; }
    QLabel* tipIcon() const { return m_tipIcon; }
    QLabel* tipText() const { return m_tipText; }

    static constexpr int kSlideMsec = 500;

private:
    QWidget* m_mainWidget = nullptr;
    QLabel* m_tipIcon = nullptr;
    QLabel* m_tipText = nullptr;
    bool m_isWindow = false;
    // A slide out that starts early (msec below 500) takes over from it.
    QPointer<QPropertyAnimation> m_slideIn;
};
