/*
 * Draws a text shortened with an ellipsis when it is too wide and offers the full text in a hover
 * tip. Painting recomputes the shortened text when the width differs from the cached one; setText
 * and setFont zero that cache to force it. A text that fits is left to QLabel's own painting. The
 * label filters its own events to drive the hover timer, which ends in showToolTip.
 */
#include "elidedlabel.h"

#include "hovertip.h"
#include "kittext.h"
#include "tipswidget.h"

#include <QCursor>
#include <QHash>
#include <QPainter>
#include <QToolTip>

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {
    m_hoverTimer = HoverTip::makeTimer(this, [this] { showToolTip(); });
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Names and texts from servers and classmates: never markup, which could
    // make the label read any file it names.
    setTextFormat(Qt::PlainText);
    installEventFilter(this);
}

CElidedLabel::~CElidedLabel() = default;

QString CElidedLabel::bubbleMarkup(const QString& text) {
    // Escaped because the bubble's text is markup: a name that contains a tag appears as typed.
    return QStringLiteral("<font style=\"font-size:12px;color:#FFFFFF;font-weight:400;\">%1</font>")
        .arg(text.toHtmlEscaped());
}

// QLabel::setText is not virtual, so a call through a QLabel pointer would skip the resets below.
void CElidedLabel::setText(const QString& text) {
    if (text == QLabel::text()) return;
    m_elidedText.clear();
    m_toolTipText.clear();
    m_cachedSize = QSize(0, 0);
    QLabel::setText(text);
}

void CElidedLabel::setFont(const QFont& font) {
    m_elidedText.clear();
    m_cachedSize = QSize(0, 0);
    QFont sized(font);
    // The point size is taken as a pixel size: a 12-point font is drawn 12 pixels high. The font
    // passed in must have a point size, as pointSize() is -1 for one set in pixels.
    sized.setPixelSize(font.pointSize());
    QLabel::setFont(sized);
}

void CElidedLabel::setElideMargin(int margin) {
    if (m_elideMargin != margin) m_elideMargin = margin;
}

void CElidedLabel::setTextOffset(int offset) {
    if (m_textOffset != offset) m_textOffset = offset;
}

void CElidedLabel::setUseTipWidget(bool use) {
    if (m_useTipWidget != use) m_useTipWidget = use;
}

namespace {

// The widths of texts as measured, per font: a list shows the same names
// again with every refill, and each measure lays the text out.
int measured(const QFontMetrics& metrics, const QString& fontKey, const QString& text) {
    // One table serves all labels and has no lock, which relies on widgets being used in the GUI
    // thread only. When full it is emptied as a whole and fills again.
    static QHash<QString, int> widths;
    constexpr int kKept = 4096;
    QString key;
    key.reserve(fontKey.size() + 1 + text.size());
    key += fontKey;
    // The separator keeps font key and text apart, so that two different pairs cannot join into
    // the same key.
    key += QChar(0);
    key += text;
    const auto known = widths.constFind(key);
    if (known != widths.constEnd()) return *known;
    if (widths.size() >= kKept) widths.clear();
    const int width = metrics.horizontalAdvance(text);
    widths.insert(key, width);
    return width;
}

}  // namespace

bool CElidedLabel::isTooWide(const QString& text) const {
    // Points become pixels by the screen's dots per inch: part of the key.
    if (m_fontKey.isEmpty()) m_fontKey = font().key() + QLatin1Char('@') + QString::number(logicalDpiY());
    // With width 100 and margin 10, a text of 90 pixels fits and one of 91 does not. Runs of white
    // space are measured as single spaces.
    return width() - m_elideMargin < measured(fontMetrics(), m_fontKey, text.simplified());
}

void CElidedLabel::changeEvent(QEvent* event) {
    // A key kept past a font change would fetch widths measured with the old font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_fontKey.clear();
    QLabel::changeEvent(event);
}

bool CElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) m_fontKey.clear();
    return QLabel::event(event);
}

void CElidedLabel::recompute() {
    m_elidedText.clear();
    const QString full = text();
    if (full.isEmpty()) return;
    // The standard tool tip shows the text whether it was shortened or not.
    if (!m_useTipWidget) m_toolTipText = full;
    if (isTooWide(full))
        m_elidedText = fontMetrics().elidedText(full, Qt::ElideRight, width() - m_elideMargin, 0);
}

void CElidedLabel::paintEvent(QPaintEvent* event) {
    if (m_cachedSize.width() != width()) {
        m_cachedSize = size();
        recompute();
    }
    if (m_elidedText.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    const QRect r = rect();
    // The offset moves only the shortened text; a text that fits is drawn by QLabel without it.
    painter.drawText(QRect(r.x() + m_textOffset, r.y(), r.width(), r.height()), alignment(),
                     m_elidedText);
}

bool CElidedLabel::eventFilter(QObject* watched, QEvent* event) {
    const auto hide = [this] {
        if (m_tipWidget) {
            m_tipWidget->close();
            delete m_tipWidget.data();
        } else {
            QToolTip::hideText();
        }
    };
    if (watched == this && HoverTip::filter(event, m_hoverTimer, hide)) return true;
    return QLabel::eventFilter(watched, event);
}

void CElidedLabel::showToolTip() {
    if (m_useTipWidget) {
        // A tip is created only for a text that does not fit; one still open is reused and given
        // the current text.
        if (!m_tipWidget && isTooWide(text()))
            m_tipWidget = new CTipsWidget(this, false, QStringLiteral("#000000"),
                                          QStringLiteral("#FFFFFF"), 4, false);
        if (!m_tipWidget) return;
        m_tipWidget->setText(bubbleMarkup(text()));
        m_tipWidget->show();
        // Centres the tip above the label, once its text has given it a size. A label 100 wide at
        // (300, 200) with a tip of 160 x 30 puts the tip at (270, 170).
        m_tipWidget->move(mapToGlobal(QPoint(0, 0)) -
                          QPoint(m_tipWidget->width() / 2 - width() / 2, m_tipWidget->height()));
        return;
    }
    // Serves as a flag here: recompute fills it during painting, so a label not painted since its
    // last setText shows no tip.
    if (m_toolTipText.isEmpty()) return;
    QToolTip::showText(QCursor::pos(), KitText::toolTipMarkup(text().toHtmlEscaped()), nullptr);
}
