/*
 * Draws answer counts as bars and answers the cursor from the rectangles it drew.
 * setOptionStatistics() stores the counts, fixes the scale and repaints; paintEvent() then draws
 * the axes and the columns and records each column in m_bars. The widget filters its own events: a
 * hover move makes updateHover() search m_bars, show the tip and trigger a repaint that shades the
 * column. Hit-testing therefore knows only what the last paint left, and the rectangles must be
 * recorded exactly as they are drawn.
 */
#include "canswerclasshistogram.h"

#include "cansweroptiontip.h"
#include "shellutils.h"

#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <limits>

namespace {

// Plot area: x from 60 to w - 30, y from 10 to h - 40 (the zero line).
constexpr int kPlotLeft = 60;
constexpr int kPlotRightMargin = 30;
constexpr int kPlotTop = 10;
constexpr int kZeroLineOffset = 40;  // from the bottom
// Has to equal kPlotTop + kZeroLineOffset (10 + 40), or the highest bar would miss the top of the
// plot.
constexpr int kPlotHeightLess = 50;  // h - 50 is the plot's height
// Has to equal kPlotLeft + kPlotRightMargin (60 + 30), so that the columns end where the grid
// lines do.
constexpr int kPlotWidthLess = 90;   // w - 90 shares the columns

const QColor kCorrect(68, 210, 125);
const QColor kOther(79, 121, 219);
const QColor kUnanswered(153, 153, 153);

// This key stands in the count map beside the real options and is matched in any letter case.
const char* const kUnansweredKey = "UNANSWERED";

bool isUnansweredKey(const QString& key) {
    return key.compare(QLatin1String(kUnansweredKey), Qt::CaseInsensitive) == 0;
}

QColor kindColour(int kind) {
    switch (kind) {
        case CAnswerClassHistogram::CorrectKind:
            return kCorrect;
        case CAnswerClassHistogram::UnansweredKind:
            return kUnanswered;
        default:
            return kOther;
    }
}

// Screens above 96 DPI get the smaller point size the chart was laid out for.
QFont chartFont(int pointSize) {
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(primaryScreenScale() > 1.0 ? 6 : pointSize);
    return font;
}

QPen axisPen(qreal width, int alpha = 255) {
    return QPen(QBrush(QColor(255, 255, 255, alpha)), width, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin);
}

// The axis is worked out in 64 bits; a count that takes it past the int
// range is still drawn, but no class is that large.
void warnAxisPastInt(const QMap<QString, int>& counts) {
    // The largest int, 2147483647, shows the need for 64 bits: axisMaximum() rounds it up to
    // 2147484000.
    auto largest = counts.cbegin();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > largest.value()) largest = it;
    // True only for an empty map, where there is no entry to read.
    if (largest == counts.cend()) return;
    const qint64 maximum = CAnswerClassHistogram::axisMaximum(largest.value(), nullptr);
    if (maximum <= std::numeric_limits<int>::max()) return;
    qWarning().noquote() << QStringLiteral(
                                "answer chart: the count of \"%1\" is %2, its axis "
                                "runs to %3, past the int range")
                                .arg(largest.key())
                                .arg(largest.value())
                                .arg(maximum);
}

}  // namespace

CAnswerClassHistogram::CAnswerClassHistogram(QWidget* parent) : QWidget(parent) {
    setWindowFlag(Qt::FramelessWindowHint);
    // Without this attribute Qt sends no HoverMove events, and eventFilter() would never look for
    // a column.
    setAttribute(Qt::WA_Hover);
    // A subclass draws its style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background:rgb(69, 69, 69);"));
    m_optionTip = new CAnswerOptionTip(this);
    // The widget is its own event filter, so eventFilter() sees hover, enter and leave events
    // before the normal handlers do.
    installEventFilter(this);
    m_optionTip->installEventFilter(this);
}

CAnswerClassHistogram::~CAnswerClassHistogram() {
    // Hover and both filters are switched off before the data goes, so that no event during
    // teardown is handled here.
    setAttribute(Qt::WA_Hover, false);
    removeEventFilter(this);
    m_optionCounts.clear();
    m_question.clear();
    m_bars.clear();
    if (m_optionTip) {
        m_optionTip->removeEventFilter(this);
        m_optionTip->deleteLater();
    }
}

void CAnswerClassHistogram::setOptionStatistics(const QMap<QString, int>& counts,
                                                const KtQuestion& question, bool unansweredFirst) {
    m_optionCounts = counts;
    m_question = question;
    m_unansweredFirst = unansweredFirst;
    // The old rectangles belong to the old counts; the next paint fills the map anew.
    m_bars.clear();
    const QStringList options(question.options);
    for (auto it = m_optionCounts.begin(); it != m_optionCounts.end(); ++it) {
        if (it.value() < 0) {
            qWarning().noquote() << QStringLiteral(
                                        "answer chart: the count of \"%1\" is %2, drawn as 0")
                                        .arg(it.key())
                                        .arg(it.value());
            // Only the stored copy is changed, not the caller's map. It happens before the scale
            // is worked out, so no bar gets a negative height.
            it.value() = 0;
        }
        // A question without options turns this check off, and the unanswered key is never
        // reported.
        if (!options.isEmpty() && !isUnansweredKey(it.key()) && !options.contains(it.key()))
            qWarning().noquote() << QStringLiteral(
                                        "answer chart: option \"%1\" is not among the question's "
                                        "options [%2], drawn with a grey label")
                                        .arg(it.key(), options.join('|'));
    }
    // This call also sets m_divisionCount, which the grid reads when painting, so it must come
    // before the repaint.
    m_pixelsPerAnswer = pixelsPerAnswer();
    m_columnPitch = columnPitch();
    warnAxisPastInt(m_optionCounts);
    repaint();
}

// Prefers five divisions and falls back to four where a quarter of the count already gives a round
// step. The result is at least 1 and never below the count, so callers can divide by it and no bar
// outgrows the plot.
qint64 CAnswerClassHistogram::axisMaximum(qint64 m, int* divisions) {
    int d = 5;
    qint64 maximum = m;
    if (m <= 1) {
        // A count of 0 or 1 gets a single division from 0 to 1, which also covers a chart whose
        // counts are all zero.
        d = 1;
        maximum = 1;
    } else if (m <= 5) {
        maximum = 5;
    } else if (m <= 10) {
        // Between 6 and 10, a count of 7 goes up to 10 with five steps of 2, while 8 stays 8 with
        // four steps of 2.
        if (m % 5 == 0)
            maximum = m;
        else if (m % 4 != 0)
            maximum = (m / 5 + 1) * 5;
        else
            d = 4;
    } else {
        // g is the granule a fifth of the axis is rounded to, and it grows with the count. For 37,
        // g is 5, a fifth is 7 and r is 2; a quarter is 9, no multiple of 5, so the axis ends at
        // (7 + 5 - 2) * 5 = 50. For 20 a quarter is 5, so the axis stays at 20 with four
        // divisions.
        const qint64 g = m <= 100 ? 5 : m <= 1000 ? 10 : m <= 10000 ? 50 : 100;
        const qint64 r = (m / 5) % g;
        if (r == 0)
            maximum = m;
        else if ((m / 4) % g != 0)
            maximum = (m / 5 + g - r) * 5;
        else
            d = 4;
    }
    if (divisions) *divisions = d;
    return maximum;
}

qint64 CAnswerClassHistogram::axisStep(qint64 maximum, int divisions) {
    // A divisor of zero or less gives a step of 0 instead of a division by zero.
    return divisions > 0 ? maximum / divisions : 0;
}

int CAnswerClassHistogram::colourKind(const QString& key, const KtQuestion& question) {
    // The correct options are checked first, so a key listed there counts as correct whatever its
    // name.
    if (question.normOptions.contains(key)) return CorrectKind;
    if (isUnansweredKey(key)) return UnansweredKind;
    return OtherKind;
}

qint64 CAnswerClassHistogram::maxOptionCount() const {
    qint64 largest = 0;
    for (int c : m_optionCounts) largest = qMax<qint64>(largest, c);
    return largest;
}

float CAnswerClassHistogram::pixelsPerAnswer() {
    if (m_optionCounts.isEmpty()) return 0.0f;
    // Stores the division count as a side effect. In a chart 350 px high, an axis to 50 gives 300
    // / 50 = 6 px per answer.
    const qint64 maximum = axisMaximum(maxOptionCount(), &m_divisionCount);
    return static_cast<float>(double(height() - kPlotHeightLess) / double(maximum));
}

float CAnswerClassHistogram::gridSpacing() const {
    return static_cast<float>(height() - kPlotHeightLess) / static_cast<float>(m_divisionCount);
}

float CAnswerClassHistogram::columnPitch() const {
    if (m_optionCounts.isEmpty()) return 0.0f;
    // A width of 590 with five keys gives 500 / 5 = 100 px per column.
    return static_cast<float>(width() - kPlotWidthLess) / static_cast<float>(m_optionCounts.size());
}

float CAnswerClassHistogram::barUnit() const {
    // A column is five units wide: one unit of space, three of bar and one more of space.
    return columnPitch() / 5.0f;
}

QStringList CAnswerClassHistogram::orderedKeys() const {
    // QMap returns its keys sorted, so the columns stand in key order unless the unanswered one is
    // moved to the front.
    QStringList keys = m_optionCounts.keys();
    if (!m_unansweredFirst) return keys;
    for (int i = 0; i < keys.size(); ++i) {
        if (isUnansweredKey(keys.at(i))) {
            keys.move(i, 0);
            break;
        }
    }
    return keys;
}

void CAnswerClassHistogram::drawAxes(QPainter& painter) {
    const int w = width();
    const int h = height();
    painter.save();
    painter.setPen(axisPen(0.4));
    painter.drawLine(kPlotLeft, kPlotTop, kPlotLeft, h - 35);
    painter.restore();

    int divisions = m_divisionCount;
    // The axis is derived again from the same counts, so the labels match the scale: an axis to 50
    // in five divisions is labelled 0, 10, 20 up to 50.
    const qint64 step = axisStep(axisMaximum(maxOptionCount(), &divisions), divisions);
    const float spacing = gridSpacing();
    for (int i = 0; i <= m_divisionCount; ++i) {
        const float y = static_cast<float>(h - kZeroLineOffset) - spacing * static_cast<float>(i);
        painter.save();
        painter.setPen(axisPen(i == 0 ? 0.4 : 0.1));
        painter.drawLine(kPlotLeft, static_cast<int>(y), w - kPlotRightMargin, static_cast<int>(y));
        painter.restore();

        painter.save();
        painter.setPen(axisPen(0.4));
        painter.setFont(chartFont(9));
        const int fh = painter.fontMetrics().height();
        // Half the font height is taken off so that each number is centred on its grid line.
        painter.drawText(QRect(15, static_cast<int>(y - fh / 2.0f), 40, fh),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(step * i));
        painter.restore();
    }
}

void CAnswerClassHistogram::drawHoverShade(QPainter& painter, const QRect& column) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 25));
    painter.drawRect(column);
    painter.restore();
}

void CAnswerClassHistogram::paintEvent(QPaintEvent*) {
    if (m_optionCounts.isEmpty()) return;
    const int h = height();
    QPainter painter(this);
    drawAxes(painter);

    const float u = barUnit();
    const QStringList options(m_question.options);
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    // x is the left edge of the bar, one unit inside its column. It is cut to whole pixels here
    // and after each column, so that neighbouring columns meet without rounding gaps.
    float x = static_cast<float>(static_cast<int>(kPlotLeft + u));
    for (const QString& key : orderedKeys()) {
        const int c = m_optionCounts.value(key);
        const int kind = colourKind(key, m_question);
        const QColor colour = kindColour(kind);
        const bool unanswered = isUnansweredKey(key);
        const QString label = unanswered ? tr("Unanswered") : key;
        const double barHeight = double(c) * double(m_pixelsPerAnswer);
        // QRect counts down from the top, so the bar starts its own height above the zero line: 37
        // answers at 6 px in a 350 px chart start at 310 - 222 = 88.
        const QRect bar(static_cast<int>(x), static_cast<int>((h - kZeroLineOffset) - barHeight),
                        static_cast<int>(3 * u), static_cast<int>(barHeight));
        // The column ends at the zero line, so the label below it does not react to the cursor.
        const QRect column(static_cast<int>(x - u), kPlotTop, static_cast<int>(columnPitch()),
                           h - kPlotHeightLess);
        // Filed under the label as shown, since updateHover() passes this key on as the tip's
        // text.
        m_bars[label] = HistogramBar{c, bar, column, kind};

        // With a pen set, drawRect() would leave a thin line even for a height of zero.
        if (c > 0) {
            painter.save();
            painter.setPen(colour);
            painter.setBrush(colour);
            painter.drawRect(bar);
            painter.restore();
        }
        // The position alone is not enough: after a Leave the flag is false, and the repaint must
        // not shade anything.
        if (column.contains(cursor) && m_mouseInside) {
            drawHoverShade(painter, column);
            m_shadeDrawn = true;
        }

        painter.save();
        QFont font = chartFont(10);
        font.setWeight(QFont::Normal);  // weight 400 of the style sheets
        painter.setFont(font);
        const int labelWidth = QFontMetrics(font).boundingRect(label).width();
        // A key the question does not have is drawn, but marked grey.
        const bool unknown = !options.isEmpty() && !unanswered && !options.contains(key);
        painter.setPen(unknown ? kUnanswered : QColor(Qt::white));
        // drawText() with a point takes the baseline, here 20 px below the zero line. Half the
        // space left beside the text centres it under the three units of the bar.
        painter.drawText(QPoint(static_cast<int>(x + (3 * u - labelWidth) / 2.0), h - 20), label);
        painter.restore();

        painter.save();
        painter.setPen(QColor(255, 255, 255, 102));
        // Four units right of the bar's left edge is the column's end, so the tick marks the
        // border to the next column.
        const int tick = static_cast<int>(x + 4 * u);
        painter.drawLine(tick, h - kZeroLineOffset, tick, h - 35);
        painter.restore();

        x = static_cast<float>(static_cast<int>(x + m_columnPitch));
    }
}

bool CAnswerClassHistogram::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this) {
        switch (event->type()) {
            case QEvent::HoverMove:
                if (updateHover()) {
                    repaint();
                    event->accept();
                    // The event is consumed here, so the widget's own handling does not see this
                    // hover move.
                    return true;
                }
                // The cursor is over no column, so the repaint removes the shade and the tip goes
                // too.
                if (m_shadeDrawn) {
                    repaint();
                    setCursor(Qt::ArrowCursor);
                    showOptionTip(false, QString(), 0, 0);
                }
                event->ignore();
                return false;
            case QEvent::Leave:
                if (m_shadeDrawn) {
                    // Cleared before the repaint, because paintEvent() reads it to decide on the
                    // shade.
                    m_mouseInside = false;
                    repaint();
                    setCursor(Qt::ArrowCursor);
                    showOptionTip(false, QString(), 0, 0);
                }
                break;
            case QEvent::Enter:
                m_mouseInside = true;
                break;
            default:
                break;
        }
    } else if (watched == m_optionTip && event->type() == QEvent::Enter) {
        // The mouse moved onto the tip.
        showOptionTip(false, QString(), 0, 0);
    }
    return QWidget::eventFilter(watched, event);
}

bool CAnswerClassHistogram::updateHover() {
    // Nothing has been painted since the last change of data, so there is nothing to hit.
    if (m_bars.isEmpty()) return false;
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    for (auto it = m_bars.cbegin(); it != m_bars.cend(); ++it) {
        const HistogramBar& bar = it.value();
        // Bar and column show the same tip and differ only in the cursor shape. A bar with a count
        // of 0 has no height and cannot be hit, but its column still shows the tip.
        if (bar.barRect.contains(cursor)) {
            setCursor(Qt::PointingHandCursor);
            showOptionTip(true, it.key(), bar.count, bar.colourKind);
            return true;
        }
        if (bar.columnRect.contains(cursor)) {
            setCursor(Qt::ArrowCursor);
            showOptionTip(true, it.key(), bar.count, bar.colourKind);
            return true;
        }
    }
    return false;
}

void CAnswerClassHistogram::showOptionTip(bool show, const QString& label, int count,
                                          int colourKind) {
    if (!show) {
        // Hiding never creates a tip; only showing does, if there is none.
        if (m_optionTip) m_optionTip->hide();
        return;
    }
    if (!m_optionTip) {
        m_optionTip = new CAnswerOptionTip(this);
        m_optionTip->installEventFilter(this);
    }
    // The texts go in before the size is read, since the size hint follows from them.
    m_optionTip->setOptionInfo(label, count, colourKind);
    // Fitted to its texts: adjustSize() would give a window whose layout
    // holds a stretch at least 200 px.
    m_optionTip->ensurePolished();
    m_optionTip->resize(m_optionTip->sizeHint());
    // The tip opens 10 px to the right of the cursor. Right under it, the tip would get an Enter
    // event, on which eventFilter() hides it.
    m_optionTip->move(QCursor::pos() + QPoint(10, 0));
    m_optionTip->show();
}
