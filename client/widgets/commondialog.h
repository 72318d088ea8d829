#pragma once

#include <QWidget>

// The base of dialogs that sit on a dimming mask: a translucent frameless
// window with a shadowed content panel inside a 10 px margin. The dialog is
// the child of its own mask, which follows it and closes when it goes.
// Main thread only.
class CommonDialog : public QWidget {
    Q_OBJECT

public:
    explicit CommonDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CommonDialog() override;

    // Subclasses build their interface in this panel.
    QWidget* contentWidget() const { return m_contentWidget; }

protected:
    QWidget* m_contentWidget = nullptr;
};
