/*
 * Paints a small text or icon mark over another widget. The setters store their values in the
 * private object, and paintEvent() reads them back, taking the icon if there is one and the text
 * otherwise. Colours come from the current material theme until a caller sets one. The mark is
 * centred first and then shifted by the relative position.
 */
#include "materialbadge.h"

#include "materialstyle.h"

#include <QPainter>

class CMaterialBadgePrivate {
public:
    explicit CMaterialBadgePrivate(CMaterialBadge* q) : q_ptr(q) {}
    CMaterialBadge* const q_ptr;
    QString text;
    QColor textColor;
    QColor backgroundColor;
    QIcon icon;
    qreal x = 0;
    qreal y = 0;
    int widthHint = 0;
    int heightHint = 0;
    // While true, colours set by the caller are kept but not used.
    bool useThemeColors = true;

    // A hint of 0 means unset and gives 14 pixels; a hint of 20 gives 20.
    int markWidth() const { return widthHint ? widthHint : 14; }
    int markHeight() const { return heightHint ? heightHint : 14; }
};

CMaterialBadge::CMaterialBadge(QWidget* parent)
    : COverlayWidget(parent), d_ptr(new CMaterialBadgePrivate(this)) {
    init();
}

CMaterialBadge::CMaterialBadge(const QIcon& icon, QWidget* parent)
    : COverlayWidget(parent), d_ptr(new CMaterialBadgePrivate(this)) {
    init();
    setIcon(icon);
}

CMaterialBadge::CMaterialBadge(const QString& text, QWidget* parent)
    : COverlayWidget(parent), d_ptr(new CMaterialBadgePrivate(this)) {
    init();
    setText(text);
}

CMaterialBadge::~CMaterialBadge() = default;

void CMaterialBadge::init() {
    // Clicks go through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f(font());
    f.setPointSizeF(10);
    f.setStyleName(QStringLiteral("Bold"));
    setFont(f);
    // The push button's own text; the badge draws its own text field instead.
    QPushButton::setText(QStringLiteral("+1"));
}

void CMaterialBadge::setUseThemeColors(bool value) {
    Q_D(CMaterialBadge);
    if (d->useThemeColors == value) return;
    d->useThemeColors = value;
    update();
}

bool CMaterialBadge::useThemeColors() const {
    Q_D(const CMaterialBadge);
    return d->useThemeColors;
}

void CMaterialBadge::setTextColor(const QColor& color) {
    Q_D(CMaterialBadge);
    d->textColor = color;
    d->useThemeColors = false;
    update();
}

QColor CMaterialBadge::textColor() const {
    Q_D(const CMaterialBadge);
    // An invalid stored colour falls back to the theme even with the switch off. The theme is
    // asked on each call, so a changed theme colour shows at the next paint.
    if (d->useThemeColors || !d->textColor.isValid())
        return CMaterialStyle::instance().themeColor(QStringLiteral("canvas"));
    return d->textColor;
}

// The switch is shared with the text colour. After setTextColor(red) and setUseThemeColors(true),
// a call here turns the theme off for both, and the text is red again.
void CMaterialBadge::setBackgroundColor(const QColor& color) {
    Q_D(CMaterialBadge);
    d->backgroundColor = color;
    d->useThemeColors = false;
    update();
}

QColor CMaterialBadge::backgroundColor() const {
    Q_D(const CMaterialBadge);
    if (d->useThemeColors || !d->backgroundColor.isValid())
        return CMaterialStyle::instance().themeColor(QStringLiteral("accent1"));
    return d->backgroundColor;
}

void CMaterialBadge::setRelativePosition(const QPointF& pos) {
    setRelativePosition(pos.x(), pos.y());
}

void CMaterialBadge::setRelativePosition(qreal x, qreal y) {
    Q_D(CMaterialBadge);
    d->x = x;
    d->y = y;
    update();
}

QPointF CMaterialBadge::relativePosition() const {
    Q_D(const CMaterialBadge);
    return QPointF(d->x, d->y);
}

void CMaterialBadge::setRelativeXPosition(qreal x) {
    Q_D(CMaterialBadge);
    d->x = x;
    update();
}

void CMaterialBadge::setRelativeYPosition(qreal y) {
    Q_D(CMaterialBadge);
    d->y = y;
    update();
}

void CMaterialBadge::setWidthHint(int hint) {
    Q_D(CMaterialBadge);
    d->widthHint = hint;
}

int CMaterialBadge::widthHint() const {
    Q_D(const CMaterialBadge);
    return d->widthHint;
}

void CMaterialBadge::setHeightHint(int hint) {
    Q_D(CMaterialBadge);
    d->heightHint = hint;
}

int CMaterialBadge::heightHint() const {
    Q_D(const CMaterialBadge);
    return d->heightHint;
}

void CMaterialBadge::setIcon(const QIcon& icon) {
    Q_D(CMaterialBadge);
    // The text is kept, and a null icon brings it back.
    d->icon = icon;
    update();
}

QIcon CMaterialBadge::icon() const {
    Q_D(const CMaterialBadge);
    return d->icon;
}

void CMaterialBadge::setText(const QString& text) {
    Q_D(CMaterialBadge);
    d->text = text;
    // paintEvent() prefers an icon, so one left here would hide the new text.
    if (!d->icon.isNull()) d->icon = QIcon();
    update();
}

QString CMaterialBadge::text() const {
    Q_D(const CMaterialBadge);
    return d->text;
}

// Square, with the mark's width on both sides; the height hint plays no part.
QSize CMaterialBadge::sizeHint() const {
    Q_D(const CMaterialBadge);
    const int w = d->markWidth();
    return QSize(w, w);
}

void CMaterialBadge::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    Q_D(CMaterialBadge);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.translate(d->x, d->y);
    const int w = d->markWidth();
    const int h = d->markHeight();
    // In a 100x40 widget a 14x14 mark starts at (43, 13); with a relative position of (10, -5) it
    // is painted at (53, 8). Dividing as qreal keeps half pixels when the spare space is odd.
    const QRectF mark =
        QRectF(0, 0, w, h).translated(qreal(width() - w) / 2, qreal(height() - h) / 2);
    if (d->icon.isNull()) {
        painter.setPen(textColor());
        painter.setBrush(Qt::NoBrush);
        // Text that does not fit is clipped to the mark, so a longer text needs a larger width
        // hint.
        painter.drawText(mark.translated(0, -0.5), Qt::AlignCenter, d->text);
    } else {
        const QPixmap pixmap = d->icon.pixmap(w, h, QIcon::Normal, QIcon::Off);
        // QIcon may return a smaller pixmap than asked for; drawing into the rectangle stretches
        // it to the mark.
        painter.drawPixmap(mark.toRect(), pixmap);
    }
}
