#pragma once

#include <QEvent>
#include <QWidget>

// Makes a window follow the visibility of its parent window: shown only while
// the parent is visible and not minimised, and shown again by the parent's
// Show, Hide or WindowActivate event when its owner still wants it. No
// meta-object of its own; T's handlers keep running. Main thread only.
template <typename T>
class CToolControlWidget : public T {
public:
    explicit CToolControlWidget(QWidget* parent = nullptr) : T(parent) {
        if (parent) parent->installEventFilter(this);
    }
    ~CToolControlWidget() override = default;

    void setVisible(bool visible) override {
        if (QWidget* parent = this->parentWidget()) {
            m_wantVisible = visible;
            if (!parent->isVisible() || parent->isMinimized()) visible = false;
        }
        T::setVisible(visible);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* parent = this->parentWidget();
        if (parent && watched == this->parent() &&
            (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
             event->type() == QEvent::WindowActivate)) {
            if (parent->isVisible() && !parent->isMinimized() && m_wantVisible) this->show();
        }
        return T::eventFilter(watched, event);
    }

    bool wantVisible() const { return m_wantVisible; }

protected:
    bool m_wantVisible = true;
};
