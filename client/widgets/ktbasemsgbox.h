#pragma once

#include <QPoint>
#include <QWidget>

class QPushButton;

// The base of every message box and small dialog: a rounded main widget with a
// drop shadow, a close glyph and two buttons, optionally above a dimming mask.
// It centres itself over its parent, can be dragged by its top band and
// reports its buttons by three signals. Main thread only.
class KtBaseMsgBox : public QWidget {
    Q_OBJECT

public:
    // `contentWidth` x `contentHeight` is the main widget's size; the window
    // is larger by the shadow margin on every side. With `withMask` a mask
    // over the parent becomes the box's parent.
    KtBaseMsgBox(int contentWidth, int contentHeight, QWidget* parent = nullptr,
                 bool withMask = false, int maskOption = 0, bool dark = false);
    ~KtBaseMsgBox() override;

    // show(), then activateWindow().
    void showMsgBox();
    void hideCloseButton();
    void hideRightButton();
    // Hides the left button and centres the right one, 30 px above the bottom.
    void showRightButtonOnly();
    void setLeftButtonText(const QString& text);
    void setRightButtonText(const QString& text);
    void setMovable(bool movable);
    // Passed to the mask when the box sits on one; otherwise nothing happens.
    void setMaskColor(const QColor& color, double opacity);

    QWidget* mainWidget() const { return m_mainWidget; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* leftButton() const { return m_leftButton; }
    QPushButton* rightButton() const { return m_rightButton; }
    bool isMovable() const { return m_movable; }
    bool withMask() const { return m_withMask; }
    bool isDragging() const { return m_dragging; }

signals:
    void sigCloseClicked();
    void sigBtLeftClicked();
    void sigBtRightClicked();

public slots:
    // close(), then the signal; subclasses may override.
    virtual void onCloseWindow();
    virtual void onBtLeftClicked();
    virtual void onBtRightClicked();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    QWidget* m_mainWidget = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_rightButton = nullptr;
    QPushButton* m_leftButton = nullptr;

private:
    bool m_movable = false;
    bool m_withMask = false;
    QPoint m_pressOffset{0, -1};  // y -1: no press yet
    int m_dragBand;
    bool m_dragging = false;
};
