/*
 * Measures, cuts and shortens text and drives hover tips. The cutting functions measure through an
 * Advance, which advanceOf can make from real font metrics, so they hold no font of their own.
 * elideLines builds on splitLines and then drops and trims lines, while wrapText works alone with
 * its own cutting rule. Nothing is kept between calls.
 */
#include "kittext.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QToolTip>
#include <Qt>

namespace KitText {

// The metrics are captured by value, so the returned function may outlive the caller's object.
Advance advanceOf(const QFontMetrics& metrics) {
    return [metrics](const QString& s) { return metrics.horizontalAdvance(s); };
}

// Inserts the text unescaped; plain text has to be escaped before, as followHoverTip does.
QString toolTipMarkup(const QString& text) {
    return QStringLiteral(
               "<font style=\"font-size:12px;color:#666666;font-weight:400;"
               "background:#FFFFFF;\">%1</font>")
        .arg(text);
}

void followHoverTip(const QEvent* event, const QString& text) {
    if (event->type() == QEvent::Enter) {
        if (!text.isEmpty()) QToolTip::showText(QCursor::pos(), toolTipMarkup(text.toHtmlEscaped()));
    } else if (event->type() == QEvent::Leave) {
        QToolTip::hideText();
    }
}

QString wrapText(const QString& text, const Advance& advance, int width) {
    QString result;
    QString rest = text;
    // With 10 per character and width 35, "abcdefgh" becomes "ab", "cd", "ef", "gh": the sum
    // reaches 40 at index 3, so k is 2.
    while (width < advance(rest.simplified())) {
        int sum = 0;
        int i = 0;
        for (; i < rest.length(); ++i) {
            sum += advance(QString(rest.at(i)));
            if (sum >= width) break;
        }
        // Not one character fits: it gets a line of its own all the same.
        const int k = qMax(1, i - 1);
        // Nothing would remain after this cut, so the rest is left for the return without a
        // trailing line break.
        if (k >= rest.length()) break;
        result += rest.left(k) + QLatin1Char('\n');
        rest.remove(0, k);
    }
    return result + rest;
}

QStringList splitLines(const QString& text, const Advance& advance, int width) {
    QStringList lines;
    QString s = text;
    int i = 0;
    // Up to the whole rest, so that a last line wider than the width is cut too.
    while (i <= s.length()) {
        // The growing prefix is measured whole, not summed by character as in wrapText. With 10
        // per character and width 35, "abcdefgh" gives "abc", "def", "gh".
        const QString t = s.left(i);
        const int w = advance(t);
        if (w > width) {
            if (i > 0) --i;
            const int take = qMax(1, i);
            lines << s.left(take);
            s.remove(0, take);
            i = 0;
        } else if (w == width && i > 0) {
            lines << t;
            s.remove(0, i);
            i = 0;
        }
        ++i;
    }
    if (!s.isEmpty()) lines << s;
    return lines;
}

QString elideLines(const QString& text, const Advance& advance, int width, int maxLines,
                   int mode) {
    QStringList lines = splitLines(text, advance, width);
    bool dropped = false;
    while (lines.size() > qMax(1, maxLines)) {
        if (mode == Qt::ElideLeft)
            lines.removeFirst();
        else if (mode == Qt::ElideMiddle)
            lines.removeAt(lines.size() / 2);
        else
            lines.removeLast();
        dropped = true;
    }
    const QString dots = QStringLiteral("...");
    // Without an elide mode the lines that fit stay as they are.
    if (dropped && !lines.isEmpty() && mode >= Qt::ElideLeft && mode <= Qt::ElideMiddle) {
        // Trimming goes on until the line is narrower than this. With width 100 and 10 per
        // character, avail is 70, so six characters stay and the dots make 90.
        const int avail = width - advance(dots);
        if (mode == Qt::ElideLeft) {
            QString& line = lines.first();
            while (!line.isEmpty() && advance(line) >= avail) line.remove(0, 1);
            line.prepend(dots);
        } else if (mode == Qt::ElideRight) {
            QString& line = lines.last();
            while (!line.isEmpty() && advance(line) >= avail) line.chop(1);
            line.append(dots);
        } else {
            QString& line = lines[lines.size() / 2];
            while (!line.isEmpty() && advance(line) >= avail) line.remove(line.length() / 2, 1);
            line.insert(line.length() / 2, dots);
        }
    }
    return lines.join(QString());
}

}  // namespace KitText
