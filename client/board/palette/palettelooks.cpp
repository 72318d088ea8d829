/*
 * Holds the shared look of the option panels as free functions without state of their own. The
 * set-up functions create child widgets owned by the panel, with fixed style sheets. The others
 * serve the panels while they run: painting the styled background, cutting the rounded outline,
 * placing the window and checking colour text before it reaches a style sheet or a pixmap.
 */
#include "palettelooks.h"

#include "log/logexcerpt.h"

#include <QCheckBox>
#include <QColor>
#include <QDebug>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QWidget>

namespace PaletteLooks {

void setUpPanel(QWidget* panel, const char* className, const char* objectName, const QSize& size) {
    panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel->setWindowOpacity(0.9);
    panel->setFixedSize(size);
    panel->setObjectName(QLatin1String(objectName));
    // For the pen panel the selector reads CPenPanel#PenPanel, so the border and background do not
    // spread to child widgets. The class name must match the one Qt's meta-object reports, or the
    // rule does not apply.
    panel->setStyleSheet(
        QStringLiteral("%2#%3{background-color:%1;border-radius:2px;border:1px solid "
                       "rgba(67,68,82,1);}")
            .arg(QLatin1String(kPanelBackground), QLatin1String(className),
                 QLatin1String(objectName)));
}

QLabel* titleLabel(QWidget* panel, const QString& text, const QSize& size, int fontPx,
                   bool withFamily) {
    auto* label = new QLabel(text, panel);
    label->setFixedSize(size);
    label->setStyleSheet(
        QStringLiteral("background:transparent;%1font-size:%2px;border:0px;"
                       "color:rgba(180,185,197,255);")
            .arg(withFamily ? QStringLiteral("font-family:\"Microsoft YaHei\";") : QString())
            .arg(fontPx));
    return label;
}

QLabel* tipLabel(QWidget* panel, const QString& text, const QSize& size) {
    auto* label = new QLabel(text, panel);
    label->setFixedSize(size);
    label->setStyleSheet(QStringLiteral(
        "background:transparent;padding-bottom:5px;font-family:\"Microsoft YaHei\";"
        "font-size:12px;border:0px;color:rgba(103,103,102,255);"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton* bar(QWidget* panel, const QSize& size) {
    // A push button serves as a plain coloured strip; without a focus policy it stays out of the
    // tab order.
    auto* b = new QPushButton(panel);
    b->setFixedSize(size);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("background:rgba(43,44,55,125);"));
    return b;
}

QCheckBox* markBox(QWidget* panel) {
    auto* box = new QCheckBox(QStringLiteral("字母标记"), panel);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral(
        "QCheckBox {spacing: 6px;background:transparent;font-family:\"Microsoft YaHei\";"
        "font-size:14px;border:0px;color:rgba(180, 185, 197, 1);}"
        "QCheckBox::indicator {width: 12px;height: 12px;}"));
    return box;
}

// A QWidget subclass with its own paintEvent gets no style-sheet background by itself; drawing
// PE_Widget supplies it.
void paintStyledBackground(QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

QBitmap roundedMask(const QSize& size, int radius) {
    QBitmap mask(size);
    // A new bitmap's pixels are uninitialised, so they are cleared first. In a mask color0 cuts a
    // pixel away and color1 keeps it.
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRect(QPoint(0, 0), size), radius, radius, Qt::AbsoluteSize);
    return mask;
}

void placeAbove(QWidget* panel, const QWidget* anchor, bool show) {
    // A missing anchor hides the panel even when show is true, since there is no place to put it.
    if (!show || !anchor) {
        panel->hide();
        return;
    }
    const QPoint at = anchor->mapToGlobal(QPoint(0, 0));
    // The panel is a top-level window, so it moves in global coordinates. For an anchor at (100,
    // 500) and a height of 136 it goes to (100, 364), ending where the anchor begins.
    panel->move(at.x(), at.y() - panel->height());
    panel->show();
}

// Each control character becomes one space, so the length stays the same: a carriage return and
// line feed give two spaces. The text is taken by value, leaving the caller's string untouched.
QString oneLine(QString text) {
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return text;
}

bool usableColour(const QString& colour, const char* who) {
    // Accepts what QColor can parse, which includes names such as "red" as well as "#RRGGBB".
    // Callers keep their earlier colour when this returns false.
    if (QColor::isValidColor(colour)) return true;
    qWarning().noquote() << who << "ignores a colour that is no colour:"
                         << KtVoCore::logExcerpt(colour, 64);
    return false;
}

}  // namespace PaletteLooks
