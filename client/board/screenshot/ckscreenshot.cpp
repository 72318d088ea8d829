#include "ckscreenshot.h"

#include "ckscrawlbar.h"
#include "scrawlview.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDebug>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
const QColor kSelectionColor(QStringLiteral("#6DC0E0"));
constexpr int kMagnifierSide = 100;
constexpr int kMagnifierSource = 20;
constexpr int kFailCloseMs = 1000;

QImage dimmed(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgb(int(qRed(c) * 0.6), int(qGreen(c) * 0.6), int(qBlue(c) * 0.6));
        }
    }
    return image;
}

QFont labelFont() {
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(8);
    return font;
}
}  // namespace

CKTScreenShot::CKTScreenShot(QWidget* parent) : QWidget(parent) {
    const QRect desktop = QApplication::desktop()->geometry();
    QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    qInfo().noquote() << "CKTScreenShot grabWindow begin:" << desktop;
    QPixmap grab;
    if (screen) grab = screen->grabWindow(0, desktop.x(), desktop.y(), -1, -1);
    qInfo().noquote() << "CKTScreenShot grabWindow end";
    if (grab.isNull()) {
        // Some platforms give no picture rather than throwing.
        failGrab();
        return;
    }
    prepare(grab, desktop, ratio);
    // Where no window manager makes it full screen, it still covers the desktop.
    setGeometry(desktop);
    showFullScreen();
}

CKTScreenShot::CKTScreenShot(const QPixmap& desktop, const QRect& geometry, double ratio,
                             QWidget* parent)
    : QWidget(parent) {
    if (desktop.isNull()) {
        failGrab();
        return;
    }
    prepare(desktop, geometry, ratio);
    setGeometry(geometry);
}

CKTScreenShot::~CKTScreenShot() = default;

void CKTScreenShot::failGrab() {
    qWarning().noquote() << "screen->grabWindow exception: the desktop grab is empty";
    m_grabFailed = true;
    setWindowFlags(Qt::FramelessWindowHint);
    m_failTimer = new QTimer(this);
    m_failTimer->setSingleShot(true);
    m_failTimer->setInterval(kFailCloseMs);
    connect(m_failTimer, &QTimer::timeout, this, &CKTScreenShot::onGrabFailedTimeout);
    m_failTimer->start();
}

void CKTScreenShot::onGrabFailedTimeout() { emit sig_close(-1); }

void CKTScreenShot::prepare(const QPixmap& desktop, const QRect& geometry, double ratio) {
    m_desktopRect = geometry;
    m_screenWidth = geometry.width();
    m_screenHeight = geometry.height();
    m_pixelRatio = ratio > 0 ? ratio : 1.0;
    m_fullPixmap = desktop;
    m_dimmedImage = dimmed(desktop);

    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setMouseTracking(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(m_dimmedImage));
    setPalette(palette);
    setAutoFillBackground(true);

    m_cursorPos = mapFromGlobal(QCursor::pos());
    m_selection = std::make_unique<ScreenShotRect>(QPoint(m_screenWidth - 1, m_screenHeight - 1),
                                                   m_cursorPos, desktop.size(), m_pixelRatio);
    m_scrawlBar = new CKTScrawlBar(this);
    connect(m_scrawlBar, &CKTScrawlBar::scrawlType, this, &CKTScreenShot::onDealScrawl);
    m_scrawlBar->hide();
    m_scrawlView = new ScrawlView(this);
    m_scrawlView->hide();
}

QPixmap CKTScreenShot::getCapturePix() {
    if (!m_selection) return QPixmap();
    if (m_annotating) {
        qInfo().noquote() << "######### screenshot getCapturePix mode: annotation, rect"
                          << m_selection->rect() << "view" << m_scrawlView->geometry();
        return m_scrawlView->grab();
    }
    const QRect cut = m_selection->pixelRect();
    qInfo().noquote() << "######### screenshot getCapturePix mode: plain, rect" << m_selection->rect()
                      << "pixels" << cut;
    return m_fullPixmap.copy(cut);
}

void CKTScreenShot::onDealScrawl(int code) {
    if (code == CKTScrawlBar::Cancel) emit sig_close(-1);
    else if (code == CKTScrawlBar::Confirm) emit sig_close(0);
    else if (code == ScrawlView::MoveTool || (code >= ScrawlView::RectTool && code <= ScrawlView::TextTool))
        enterAnnotation(code);
}

void CKTScreenShot::enterAnnotation(int code) {
    if (m_grabFailed || !m_scrawlView) return;
    if (!m_selectionDone) {
        qWarning().noquote() << "CKTScreenShot: annotation tool" << code << "without a selection: ignored";
        return;
    }
    // Inside the selection's border, cut at the grab's resolution.
    const QRect r = m_selection->rect();
    const QRect inner(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2);
    const QRect pixels(qRound(inner.x() * m_pixelRatio), qRound(inner.y() * m_pixelRatio),
                       qRound(inner.width() * m_pixelRatio), qRound(inner.height() * m_pixelRatio));
    m_scrawlView->setImage(m_fullPixmap.copy(pixels).toImage());
    m_scrawlView->move(inner.topLeft());
    m_scrawlView->show();
    m_scrawlView->setTool(code);
    m_scrawlBar->raise();
    m_scrawlBar->show();
    m_annotating = true;
    const QPoint at = mapToGlobal(inner.topLeft());
    qInfo().noquote() << QStringLiteral("CKTScreenShot: annotation mode, tool %1, view at %2,%3 %4x%5")
                             .arg(code).arg(at.x()).arg(at.y())
                             .arg(m_scrawlView->width()).arg(m_scrawlView->height());
    update();
}

void CKTScreenShot::leaveAnnotation() {
    if (!m_annotating) return;
    m_scrawlView->clear();
    m_scrawlView->hide();
    m_annotating = false;
}

QString CKTScreenShot::sizeText() const {
    if (!m_selection) return QString();
    const QRect r = m_selection->pixelRect();
    return QStringLiteral("%1 x %2").arg(r.width()).arg(r.height());
}

QString CKTScreenShot::magnifierSizeText() const { return sizeText(); }

QString CKTScreenShot::magnifierColorText() const {
    if (!m_selection) return QString();
    const QPoint p = m_selection->cursorPixel();
    const QRgb c = m_dimmedImage.valid(p) ? m_dimmedImage.pixel(p) : qRgb(0, 0, 0);
    return QStringLiteral("RGB(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

void CKTScreenShot::mousePressEvent(QMouseEvent* event) {
    if (m_annotating) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_grabFailed || event->button() != Qt::LeftButton) return;
    const QPoint pos = event->pos();
    if (m_awaitFirstPress) {
        m_awaitFirstPress = false;
        m_selecting = true;
    }
    if (m_selecting) m_selection->setStart(pos);
    if (!m_selectionDone) return;
    ScreenShotRect& s = *m_selection;
    const int w = s.width();
    const int h = s.height();
    if (s.isInside(pos)) {
        setCursor(Qt::SizeAllCursor);
        m_dragMode = MoveSelection;
        m_dragAnchor = pos;
        return;
    }
    if (!s.isOnEdge(pos)) {
        setCursor(Qt::ArrowCursor);
        m_dragMode = NoDrag;
        return;
    }
    const int region = s.hitTest(pos);
    switch (region) {
    case ScreenShotRect::RightEdge:
        setCursor(Qt::SizeHorCursor);
        m_dragAnchor = s.bottomRight();
        s.setStart(s.topLeft());
        break;
    case ScreenShotRect::LeftEdge:
        setCursor(Qt::SizeHorCursor);
        m_dragAnchor = s.bottomLeft();
        s.setStart(s.topRight());
        break;
    case ScreenShotRect::BottomEdge:
        setCursor(Qt::SizeVerCursor);
        m_dragAnchor = s.bottomRight();
        s.setStart(s.topLeft());
        break;
    case ScreenShotRect::TopEdge:
        setCursor(Qt::SizeVerCursor);
        m_dragAnchor = s.topRight();
        s.setStart(s.bottomLeft());
        break;
    case ScreenShotRect::BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        m_dragAnchor = QPoint(pos.x() - w, pos.y() - h);
        s.setStart(m_dragAnchor);
        break;
    case ScreenShotRect::TopLeft:
        setCursor(Qt::SizeFDiagCursor);
        m_dragAnchor = QPoint(pos.x() + w, pos.y() + h);
        s.setStart(m_dragAnchor);
        break;
    case ScreenShotRect::BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        m_dragAnchor = QPoint(pos.x() + w, pos.y() - h);
        s.setStart(m_dragAnchor);
        break;
    case ScreenShotRect::TopRight:
        setCursor(Qt::SizeBDiagCursor);
        m_dragAnchor = QPoint(pos.x() - w, pos.y() + h);
        s.setStart(m_dragAnchor);
        break;
    default:
        return;
    }
    m_dragMode = region;
}

void CKTScreenShot::updateHoverCursor(const QPoint& pos) {
    const ScreenShotRect& s = *m_selection;
    if (s.isInside(pos)) {
        setCursor(Qt::SizeAllCursor);
        return;
    }
    switch (s.hitTest(pos)) {
    case ScreenShotRect::RightEdge:
    case ScreenShotRect::LeftEdge: setCursor(Qt::SizeHorCursor); break;
    case ScreenShotRect::TopEdge:
    case ScreenShotRect::BottomEdge: setCursor(Qt::SizeVerCursor); break;
    case ScreenShotRect::TopLeft:
    case ScreenShotRect::BottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case ScreenShotRect::TopRight:
    case ScreenShotRect::BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    default: setCursor(Qt::ArrowCursor); break;
    }
}

void CKTScreenShot::mouseMoveEvent(QMouseEvent* event) {
    if (m_annotating) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (m_grabFailed) return;
    const QPoint pos = event->pos();
    if (m_selecting && (event->buttons() & Qt::LeftButton)) m_selection->setEnd(pos);
    if (m_magnifierOn) {
        m_selection->setCursorPos(pos);
        m_cursorPos = pos;
    }
    if (m_selectionDone) {
        updateHoverCursor(pos);
        switch (m_dragMode) {
        case MoveSelection:
            m_selection->moveBy(pos - m_dragAnchor);
            m_dragAnchor = pos;
            break;
        case ScreenShotRect::RightEdge:
        case ScreenShotRect::LeftEdge:
            m_dragAnchor.setX(pos.x());
            m_selection->setEnd(m_dragAnchor);
            break;
        case ScreenShotRect::BottomEdge:
        case ScreenShotRect::TopEdge:
            m_dragAnchor.setY(pos.y());
            m_selection->setEnd(m_dragAnchor);
            break;
        case ScreenShotRect::BottomRight:
        case ScreenShotRect::TopRight:
        case ScreenShotRect::BottomLeft:
        case ScreenShotRect::TopLeft: m_selection->setEnd(pos); break;
        default: break;
        }
    }
    update();
}

void CKTScreenShot::mouseReleaseEvent(QMouseEvent* event) {
    if (m_grabFailed) return;
    if (event->button() == Qt::LeftButton && m_annotating) {
        QWidget::mouseReleaseEvent(event);
    } else if (event->button() == Qt::LeftButton) {
        m_magnifierOn = false;
        if (m_selecting) {
            m_selection->setEnd(event->pos());
            m_selecting = false;
        }
        if (!m_selectionDone) m_selectionDone = true;
        m_dragMode = NoDrag;
        // Where the selection lies on the screen, for whoever drives the overlay.
        const QRect r = m_selection->rect();
        const QPoint at = mapToGlobal(r.topLeft());
        qInfo().noquote() << QStringLiteral("capture selection at %1,%2 %3x%4")
                                 .arg(at.x()).arg(at.y()).arg(r.width()).arg(r.height());
        update();
    } else if (event->button() == Qt::RightButton) {
        if (!m_selectionDone) {
            emit sig_close(-1);
            return;
        }
        leaveAnnotation();
        resetToWaiting();
    }
}

void CKTScreenShot::resetToWaiting() {
    m_selectionDone = false;
    m_selecting = false;
    m_magnifierOn = true;
    m_awaitFirstPress = true;
    m_selection->setStart(QPoint(0, 0));
    m_selection->setEnd(QPoint(0, 0));
    m_scrawlBar->hide();
    update();
}

void CKTScreenShot::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_annotating) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    if (m_grabFailed || event->button() != Qt::LeftButton || !m_selectionDone) return;
    QApplication::clipboard()->setPixmap(m_cutPixmap);
    emit sig_close(0);
}

void CKTScreenShot::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit sig_close(-1);
        return;
    }
    if (m_grabFailed || !m_selectionDone) return;
    const QRect r = m_selection->rect();
    QPoint delta;
    switch (event->key()) {
    case Qt::Key_Left:
        if (r.left() - 1 >= 0) delta = {-1, 0};
        break;
    case Qt::Key_Right:
        if (r.right() + 1 <= m_screenWidth - 1) delta = {1, 0};
        break;
    case Qt::Key_Up:
        if (r.top() - 1 >= 0) delta = {0, -1};
        break;
    case Qt::Key_Down:
        if (r.bottom() + 1 <= m_screenHeight - 1) delta = {0, 1};
        break;
    default: return;
    }
    if (delta.isNull()) return;
    m_selection->moveBy(delta);
    update();
}

void CKTScreenShot::paintEvent(QPaintEvent*) {
    if (m_grabFailed) return;
    QPainter painter(this);
    painter.setFont(labelFont());
    if (m_selecting) paintSelection(painter, false);
    if (m_magnifierOn) paintMagnifier(painter);
    if (m_selectionDone) {
        if (m_selection->rect().size() == QSize(1, 1)) {
            // A click without a drag takes the whole desktop.
            m_selection->setStart(QPoint(0, 0));
            m_selection->setEnd(QPoint(m_screenWidth - 1, m_screenHeight - 1));
            qInfo().noquote() << "desktop rect" << m_desktopRect;
        }
        paintSelection(painter, true);
        placeToolBar();
    }
}

void CKTScreenShot::paintSelection(QPainter& painter, bool done) {
    const QRect rect = m_selection->rect();
    QPixmap& cut = done ? m_cutPixmap : m_livePixmap;
    cut = m_fullPixmap.copy(m_selection->pixelRect());
    painter.drawPixmap(rect, cut);
    painter.setPen(QPen(kSelectionColor, done ? 3 : 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    paintHandles(painter);
    paintSizeLabel(painter);
}

void CKTScreenShot::paintHandles(QPainter& painter) {
    const ScreenShotRect& s = *m_selection;
    painter.setBrush(QBrush(kSelectionColor, Qt::SolidPattern));
    const QPoint places[] = {
        s.rightMiddle(),
        s.leftMiddle() - QPoint(3, 0),
        s.bottomMiddle(),
        s.topMiddle() - QPoint(0, 3),
        s.bottomRight(),
        s.topRight() - QPoint(0, 3),
        s.bottomLeft() - QPoint(3, 0),
        s.topLeft() - QPoint(3, 3),
    };
    for (const QPoint& p : places) painter.drawRect(p.x(), p.y(), 3, 3);
}

void CKTScreenShot::paintSizeLabel(QPainter& painter) {
    const QRect r = m_selection->rect();
    m_sizeLabelRect = m_selection->sizeLabelAbove() ? QRect(r.left(), r.top() - 18, 60, 15)
                                                    : QRect(r.left() + 3, r.top() + 3, 60, 15);
    painter.setPen(QPen(QColor(0, 0, 0, 150), 1));
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRect(m_sizeLabelRect);
    painter.setPen(Qt::white);
    painter.drawText(m_sizeLabelRect, Qt::AlignCenter, sizeText());
}

void CKTScreenShot::paintMagnifier(QPainter& painter) {
    const int cx = m_cursorPos.x();
    const int cy = m_cursorPos.y();
    const QPoint px = m_selection->cursorPixel();
    m_magnifierRect = QRect(px.x() - kMagnifierSource / 2, px.y() - kMagnifierSource / 2,
                            kMagnifierSource, kMagnifierSource);
    m_cutPixmap = m_fullPixmap.copy(m_magnifierRect);
    static const QPoint offsets[] = {{10, 10}, {10, -130}, {-110, 10}, {-110, -130}};
    const QPoint origin = QPoint(cx, cy) + offsets[m_selection->magnifierPlace()];
    const int bx = origin.x();
    const int by = origin.y();
    m_magnifierBox = QRect(bx, by, kMagnifierSide, kMagnifierSide);
    painter.drawPixmap(m_magnifierBox, m_cutPixmap);
    painter.setPen(QPen(kSelectionColor, 3));
    painter.drawLine(bx + 50, by + 5, bx + 50, by + 95);
    painter.drawLine(bx + 5, by + 50, bx + 95, by + 50);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_magnifierBox);
    painter.fillRect(QRect(bx, by + 100, 100, 30), QColor(0, 0, 0, 200));
    m_magnifierSizeRect = QRect(bx, by + 100, 100, 15);
    m_magnifierColorRect = QRect(bx, by + 115, 100, 15);
    painter.setPen(Qt::white);
    painter.drawText(m_magnifierSizeRect, Qt::AlignCenter, magnifierSizeText());
    painter.drawText(m_magnifierColorRect, Qt::AlignCenter, magnifierColorText());
}

void CKTScreenShot::placeToolBar() {
    const ScreenShotRect& s = *m_selection;
    const int x = s.topRight().x() - m_scrawlBar->width();
    int y = s.bottomRight().y() + 7;
    switch (s.toolBarPlace()) {
    case ScreenShotRect::BarAbove: y = s.topRight().y() - m_scrawlBar->height() - 7; break;
    case ScreenShotRect::BarInside: y = s.topRight().y() + 7; break;
    default: break;
    }
    m_scrawlBar->move(x, y);
    m_scrawlBar->show();
}
