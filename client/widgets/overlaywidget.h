#pragma once

#include <QPushButton>

// A push button over the whole of its parent that follows the parent's moves
// and resizes; a press on the parent clicks it and still reaches the parent.
class COverlayWidget : public QPushButton {
    Q_OBJECT

public:
    explicit COverlayWidget(QWidget* parent = nullptr);
    ~COverlayWidget() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The parent's own rectangle; empty without a parent.
    virtual QRect coveredRect();
};
