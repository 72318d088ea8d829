#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QEvent;
class QFontMetrics;

// Text rules of the kit's labels and lists, kept apart from the widgets so
// each can be checked with a font of known advance.
namespace KitText {

// The horizontal advance of a string in some font.
using Advance = std::function<int(const QString&)>;
Advance advanceOf(const QFontMetrics& metrics);

// The rich-text form of a full text in a standard tool tip.
QString toolTipMarkup(const QString& text);
// A hover tip for an event filter: on enter the plain `text` (escaped) shows
// as the standard tool tip at the pointer, on leave the tip goes; an empty
// text shows nothing.
void followHoverTip(const QEvent* event, const QString& text);

// `text` with a line break one character before the character at which the
// running width first reaches `width`, again for the rest; unchanged when the
// simplified text fits. Every line keeps at least one character.
QString wrapText(const QString& text, const Advance& advance, int width);

// `text` cut into lines no wider than `width` (a line that reaches it exactly
// ends there); at least one character a line, which alone may be wider.
QStringList splitLines(const QString& text, const Advance& advance, int width);

// The lines of `text` that fit `maxLines`, shortened with "..." where lines
// were dropped (mode 0 at the start, 1 at the end, 2 in the middle), joined
// with no separator. Trimming stops at an empty line.
QString elideLines(const QString& text, const Advance& advance, int width, int maxLines,
                   int mode);

}  // namespace KitText
