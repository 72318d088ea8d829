/*
 * Lets the user draw marks over a picture with the mouse and repaints all of them on every paint.
 * A press sets the start point, moves stretch the shape or add pen pieces, and the release stores
 * a finished shape in its list. Text goes through a child editor, whose content commitText turns
 * into a mark on the next press or on a change of type. Marks are kept in widget coordinates,
 * apart from the picture, so a new picture does not remove them.
 */
#include "scrawlimg.h"

#include "annotationgeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace {

constexpr int kPen = 1, kRect = 2, kEllipse = 3, kArrow = 4, kText = 6;

// Puts the corners in order, whichever way the drag went: from (50,40) to (10,20) gives a box at
// (10,20), 40 by 20.
QRect boxOf(const ScrawlSegment& s) {
    return QRect(std::min(s.start.x(), s.end.x()), std::min(s.start.y(), s.end.y()),
                 std::abs(s.start.x() - s.end.x()), std::abs(s.start.y() - s.end.y()));
}

}  // namespace

ScrawlImg::ScrawlImg(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    m_textEdit = new QTextEdit(this);
    m_textEdit->hide();
    m_textEdit->resize(60, 40);
    QPalette palette = m_textEdit->palette();
    palette.setBrush(QPalette::Base, QBrush(QColor(255, 0, 0, 0)));
    m_textEdit->setPalette(palette);
    connect(m_textEdit, &QTextEdit::textChanged, this, &ScrawlImg::ontextchanged);
    m_textEdit->setStyleSheet(
        QStringLiteral("QTextEdit{ border: 1px solid #dadada; }QTextEdit{font-family:'Microsoft "
                       "YaHei'; font-size:14px;color:#ff0000;}"));
}

ScrawlImg::~ScrawlImg() = default;

void ScrawlImg::setType(int type) {
    // Set before commitText, which looks at the type: open text becomes a mark only if the new
    // type is text again, otherwise it is dropped.
    m_type = type;
    m_textEdit->hide();
    commitText();
    // Committed or dropped, the text is done with: a later press must not
    // commit it (again).
    m_textEdit->clear();
}

void ScrawlImg::setImage(const QImage& image) {
    m_image = image;
    // paintEvent draws the shape between these two points even when no button is down, so the last
    // drag is forgotten with the old picture.
    m_start = QPoint(0, 0);
    m_end = QPoint(0, 0);
}

// Renders the widget as it stands, at its own size, including the text editor if it is showing.
QPixmap ScrawlImg::grabImage() { return grab(); }

void ScrawlImg::commitText() {
    // Does not clear the editor: a caller that goes on must do so, or the next call adds the same
    // text again.
    if (m_type != kText || m_textEdit->toPlainText().isEmpty()) return;
    m_texts.append({m_textEdit->toPlainText(), m_textEdit->geometry()});
    update();
}

QSize ScrawlImg::textEditSize(int characters, qreal documentHeight) {
    // 9 characters give 140 by 40; 10 give 170 wide and a height that follows the document.
    if (characters <= 9) return QSize(characters * 10 + 50, 40);
    return QSize(characters * 15 + 20, AnnotationGeometry::wholePixels(documentHeight + 10));
}

void ScrawlImg::ontextchanged() {
    const int characters = m_textEdit->toPlainText().size();
    m_textEdit->resize(textEditSize(characters, m_textEdit->document()->size().height()));
}

void ScrawlImg::mousePressEvent(QMouseEvent* event) {
    m_start = m_end = event->pos();
    m_pressed = true;
    if (m_type == kText) {
        // Before the move, because the mark takes its rectangle from the editor's present place.
        commitText();
        m_textEdit->move(m_start);
        m_textEdit->show();
        m_textEdit->clear();
    }
}

void ScrawlImg::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is on, so moves arrive with no button down as well.
    if (!m_pressed) return;
    if (m_type == kPen) {
        m_end = event->pos();
        m_penPieces.append({m_start, m_end});
        // Each piece starts where the last one ended, which joins the stroke; the other shapes
        // keep the press point as their start.
        m_start = m_end;
    } else if (m_type == kRect || m_type == kEllipse || m_type == kArrow) {
        m_end = event->pos();
    }
    update();
}

void ScrawlImg::mouseReleaseEvent(QMouseEvent* event) {
    m_pressed = false;
    QList<ScrawlSegment>* marks = m_type == kRect      ? &m_rectangles
                                  : m_type == kEllipse ? &m_ellipses
                                  : m_type == kArrow   ? &m_arrows
                                                       : nullptr;
    // Pen pieces were stored during the move and text waits for commitText, so neither adds
    // anything here.
    if (!marks) return;
    m_end = event->pos();
    marks->append({m_start, m_end});
    update();
}

// Draws a triangle at each end of the arrow. The pen and hint set here stay on the painter
// afterwards.
void ScrawlImg::drawArrow(const QPoint& start, const QPoint& end, QPainter* painter) {
    const AnnotationGeometry::Arrow a = AnnotationGeometry::arrowGeometry(start, end);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::red, 1));
    painter->drawPolygon(QPolygonF({QPointF(end), a.headA, a.headB}));
    painter->drawPolygon(QPolygonF({QPointF(start), a.tailC, a.tailD}));
}

void ScrawlImg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 2));
    for (const ScrawlSegment& s : m_penPieces) painter.drawLine(s.start, s.end);
    for (const ScrawlSegment& s : m_rectangles) painter.drawRect(boxOf(s));
    for (const ScrawlSegment& s : m_ellipses) painter.drawEllipse(boxOf(s));
    for (const ScrawlSegment& s : m_arrows) drawArrow(s.start, s.end, &painter);
    for (const ScrawlText& t : m_texts) painter.drawText(t.rect, Qt::TextWordWrap, t.text);
    // The shape still being dragged, which is not in a list until the release.
    const ScrawlSegment dragged{m_start, m_end};
    if (m_type == kRect) painter.drawRect(boxOf(dragged));
    else if (m_type == kEllipse) painter.drawEllipse(boxOf(dragged));
    else if (m_type == kArrow) drawArrow(m_start, m_end, &painter);
}
