#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Texts made from times and lists, small text and screen checks, and the end
// of other running copies of the client. Main thread only.

// "hh:mm:ss", at least two digits each (3725 gives 01:02:05).
QString formatSeconds(int seconds);
// "A" for 0, "B" for 1 ...; empty for a negative index.
QString optionLetter(int index);
// The trimmed elements one after the other.
QString joinTrimmed(const QStringList& parts);
QString joinTrimmedVector(const QVector<QString>& parts);
// Base64 of the pixmap as PNG (quality 20); empty for a null pixmap.
QString pixmapToBase64Png(const QPixmap& pixmap);
// The number of the last "...timestamp...=<n>" part of a query text; 0 for none.
qint64 timestampFromQuery(const QString& query);
// Half the milliseconds from `epochSeconds` to now.
qint64 halfElapsedMsecs(uint epochSeconds);
// Half the milliseconds from `epochMsecs` (milliseconds since the epoch) to
// now, rounded toward zero: a whole-second stamp would add up to half a second.
qint64 halfElapsedMsecsSince(qint64 epochMsecs);
// Now, in milliseconds since the epoch, by the clock below.
qint64 currentEpochMsecs();
// Test seam: the clock the three functions above read, in
// milliseconds since the epoch; null puts the system clock back. Nothing sets
// it in the client.
using EpochMsecsClock = qint64 (*)();
void setEpochMsecsClockForTests(EpochMsecsClock clock);
// `text` shortened at the right with an ellipsis to fit `width` pixels.
QString elideText(const QFont& font, const QString& text, int width);
// Characters from U+4E00 to U+9FA5.
int countChineseChars(const QString& text);
// False when the lower-cased text matches `pattern`; true for no match or an
// invalid pattern; false for an empty text or pattern.
bool passesRegExpFilter(const QString& text, const QString& pattern);
// The primary screen's logical DPI / 96, that screen looked up once; 1.0
// without one.
double primaryScreenScale();
// Versions compared as the numbers left after removing the dots (1.1.12 is
// 1112); false when either is empty.
bool isVersionNumberAtLeast(const QString& a, const QString& b);
// Ends every other running process of this program's executable that belongs
// to the same user; never the own process.
void killOtherClientProcesses();
