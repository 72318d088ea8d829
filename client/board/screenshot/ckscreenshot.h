#pragma once

#include "screenshotrect.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <memory>

class CKTScrawlBar;
class QTimer;
class ScrawlView;

// The full-screen capture overlay: the frozen desktop dimmed, a selection that
// shows it undimmed with handles, its size and a small tool bar, and a
// magnifier with the colour under the cursor until the first selection. The
// user's decision leaves through sig_close: 0 confirmed, -1 cancelled or failed.
class CKTScreenShot : public QWidget {
    Q_OBJECT

public:
    enum DragMode { MoveSelection = 8, NoDrag = 9 };

    // Grabs the whole desktop and shows itself full screen. A failed (null)
    // grab leaves a plain window that closes with -1 after 1000 ms.
    explicit CKTScreenShot(QWidget* parent = nullptr);
    // Over a given desktop picture of that geometry; shows nothing by itself
    // (the benchmark and the pure tests paint it off screen).
    CKTScreenShot(const QPixmap& desktop, const QRect& geometry, double ratio,
                  QWidget* parent = nullptr);
    ~CKTScreenShot() override;

    // The confirmed picture: the desktop cut to the selection in grab pixels,
    // or in annotation mode the annotation view's rendering.
    QPixmap getCapturePix();

    bool isGrabFailed() const { return m_grabFailed; }
    bool isSelectionDone() const { return m_selectionDone; }
    bool isSelecting() const { return m_selecting; }
    bool isMagnifierOn() const { return m_magnifierOn; }
    int dragMode() const { return m_dragMode; }
    const ScreenShotRect* selection() const { return m_selection.get(); }
    CKTScrawlBar* scrawlBar() const { return m_scrawlBar; }
    bool isAnnotating() const { return m_annotating; }
    ScrawlView* scrawlView() const { return m_scrawlView; }
    QRect magnifierBox() const { return m_magnifierBox; }
    QRect sizeLabelRect() const { return m_sizeLabelRect; }
    QTimer* failTimer() const { return m_failTimer; }
    // The two texts under the magnifier and the size label's text.
    QString magnifierSizeText() const;
    QString magnifierColorText() const;
    QString sizeText() const;

signals:
    void sig_close(int code);

public slots:
    // 11 cancels, 12 confirms; 0 and 2 to 6 annotate with that tool.
    void onDealScrawl(int code);
    // The failed grab's close (the 1000 ms timer's slot).
    void onGrabFailedTimeout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void prepare(const QPixmap& desktop, const QRect& geometry, double ratio);
    void failGrab();
    void resetToWaiting();
    void updateHoverCursor(const QPoint& pos);
    void paintSelection(QPainter& painter, bool done);
    void paintHandles(QPainter& painter);
    void paintSizeLabel(QPainter& painter);
    void paintMagnifier(QPainter& painter);
    void placeToolBar();
    void enterAnnotation(int code);
    void leaveAnnotation();

    std::unique_ptr<ScreenShotRect> m_selection;
    double m_pixelRatio = 1.0;
    QRect m_desktopRect;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    QPixmap m_fullPixmap;
    QImage m_dimmedImage;
    QPixmap m_livePixmap;
    bool m_selecting = false;
    bool m_magnifierOn = true;
    QPoint m_cursorPos;
    QPixmap m_cutPixmap;
    QRect m_magnifierRect;
    QRect m_magnifierBox;
    QRect m_magnifierSizeRect;
    QRect m_magnifierColorRect;
    QRect m_sizeLabelRect;
    bool m_selectionDone = false;
    QPoint m_dragAnchor;
    int m_dragMode = NoDrag;
    bool m_awaitFirstPress = true;
    bool m_grabFailed = false;
    CKTScrawlBar* m_scrawlBar = nullptr;
    bool m_annotating = false;
    ScrawlView* m_scrawlView = nullptr;
    QTimer* m_failTimer = nullptr;
};
