#include "autoelidedlabel.h"

#include "hovertip.h"
#include "kittext.h"

#include <QCursor>
#include <QToolTip>

CAutoElidedLabel::CAutoElidedLabel(QWidget* parent) : QLabel(parent) {
    m_hoverTimer = HoverTip::makeTimer(this, [this] { showToolTip(); });
    installEventFilter(this);
    // Classmates' names: never markup.
    setTextFormat(Qt::PlainText);
}

CAutoElidedLabel::~CAutoElidedLabel() = default;

void CAutoElidedLabel::setText(const QString& text) {
    if (text == m_fullText) return;
    m_fullText = text;
    adjustSize();
    elideText();
}

void CAutoElidedLabel::setElideMode(int mode) {
    if (m_elideMode == mode) return;
    m_elideMode = mode;
    elideText();
}

QSize CAutoElidedLabel::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    if (!m_fullText.isEmpty() && !wordWrap()) {
        const QMargins m = contentsMargins();
        hint.setWidth(fontMetrics().horizontalAdvance(m_fullText) + m.left() + m.right());
    }
    return hint;
}

void CAutoElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elideText();
}

void CAutoElidedLabel::elideText() {
    if (m_fullText.isEmpty()) return;
    const QRect r = contentsRect();
    const QFontMetrics fm = fontMetrics();
    int lines = 1;
    if (wordWrap()) lines = qMax(1, r.height() / fm.lineSpacing());
    if (lines == 1) {
        QLabel::setText(
            fm.elidedText(m_fullText, static_cast<Qt::TextElideMode>(m_elideMode), r.width(), 0));
        return;
    }
    QLabel::setText(
        KitText::elideLines(m_fullText, KitText::advanceOf(fm), r.width(), lines, m_elideMode));
}

bool CAutoElidedLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && HoverTip::filter(event, m_hoverTimer, [] { QToolTip::hideText(); }))
        return true;
    return QLabel::eventFilter(watched, event);
}

void CAutoElidedLabel::showToolTip() {
    if (m_fullText.isEmpty()) return;
    QToolTip::showText(QCursor::pos(), KitText::toolTipMarkup(m_fullText.toHtmlEscaped()), nullptr);
}
