#pragma once

#include "pkshowinfo.h"

#include <QRect>
#include <QString>
#include <QtGlobal>

class CLabelHead;
class QLabel;
class QWidget;

// Shared pieces of the video PK's score bar, result page and transition page.

// A plain widget at rect showing the picture stretched over it.
QWidget* createImageWidget(QWidget* parent, const QRect& rect, const QString& path);
// A white, bold label at rect with the text at that pixel size.
QLabel* createTextLabel(QWidget* parent, const QRect& rect, int pixelSize, const QString& text);
// The smallest even pixel size from 12 to 58 whose line is taller than
// height; 60 when none is.
int fitFontPixelSize(int height);
// rect scaled by width / designWidth, each value truncated.
QRect scaleRect(const QRect& rect, int designWidth, int width);
// 0 the left side won, 1 a draw, 2 the right side won: coins first, then
// thumbs-up; only as many users a side count as the shorter side has.
int pkOutcome(const PkShowInfo& info);

// A design size fitted into an area, proportions kept, centred.
struct PkFitRect {
    PkFitRect(int areaWidth, int areaHeight, int designWidth, int designHeight);

    int designWidth = 100;
    int designHeight = 100;
    double scale = 1.0;
    int width = 100;
    int height = 100;
    int x = 0;
    int y = 0;
};

namespace PkVisuals {

// Groups have at most three a side; anything more is not a PK's.
constexpr int kMaxSideUsers = 3;
// Names beyond this are cut before they are elided.
constexpr int kMaxNameLength = 256;

// The left side's colour (blue) and the right side's (violet).
QString sideColour(bool isLeft);

// The info as the pages show it, each fault logged once in a warning that
// names the field: sides cut to kMaxSideUsers, names to kMaxNameLength,
// head picture URLs that are not http or https cleared, sums beyond the
// int range and a begin after the end noted. `where` starts the lines.
PkShowInfo checkedInfo(const PkShowInfo& info, const char* where);

// The two sides' sums over the users both sides have, in 64 bits.
struct PairedScore {
    qint64 leftCoins = 0;
    qint64 leftThumbUps = 0;
    qint64 rightCoins = 0;
    qint64 rightThumbUps = 0;
};
PairedScore pairedScore(const PkShowInfo& info);

// A side's sums over all its users, in 64 bits.
qint64 coinSum(const QList<PkShowUser>& users);
qint64 thumbUpSum(const QList<PkShowUser>& users);

// Time elapsed from begin to end (ms; 0 unless end is later, compared
// unsigned), split for the clock: minutes stay whole below one hour. More
// than the int range of seconds is no PK's: held there, with a warning
// that `where` starts.
struct ElapsedTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
ElapsedTime elapsedTime(qint64 begin, qint64 end, const char* where);
// "mm:ss" below one hour, "hh:mm:ss" from it on, two digits at least.
QString clockText(const ElapsedTime& time);

// `text` elided on the right to width at that pixel size and weight 57.
QString elidedName(const QString& text, int pixelSize, int width);

// Fills the head from the service API; until its picture comes (never for an
// empty URL or without the service API) it shows the default head. The head
// must have its final size (the cache key).
void requestHead(CLabelHead* head, const QString& url);

}  // namespace PkVisuals
