/*
 * Holds the drawing helpers and the score, time and checking rules shared by the PK pages. Data
 * from outside is meant to pass through checkedInfo first, which returns a trimmed copy and logs
 * what it found; the sums, the outcome and the heads then work on that copy. Sums and times are
 * worked out in 64 bits. The functions keep no state between calls, and faulty input leads to a
 * warning and a usable value rather than an error result.
 */
#include "pkvisuals.h"

#include "api/ktnetworkrequest.h"
#include "labelhead.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <limits>

QWidget* createImageWidget(QWidget* parent, const QRect& rect, const QString& path) {
    auto* widget = new QWidget(parent);
    widget->setGeometry(rect);
    // The QWidget selector also matches child widgets, so a child placed in this one shows the
    // picture too unless it has a style of its own.
    widget->setStyleSheet(QStringLiteral("QWidget{border-image:url(%1);}").arg(path));
    return widget;
}

QLabel* createTextLabel(QWidget* parent, const QRect& rect, int pixelSize, const QString& text) {
    auto* label = new QLabel(parent);
    label->setGeometry(rect);
    label->setStyleSheet(
        QStringLiteral("QLabel{font-size:%1px;color:#FFFFFF;font-weight: 600;}").arg(pixelSize));
    // Names come from the server: never read as rich text (no markup, no
    // pictures loaded from a name).
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

int fitFontPixelSize(int height) {
    for (int size = 12; size <= 58; size += 2) {
        // A default-constructed QFont is the application's font, so the size found depends on that
        // font and can differ between systems.
        QFont font;
        font.setPixelSize(size);
        if (QFontMetrics(font).height() > height) return size;
    }
    return 60;
}

QRect scaleRect(const QRect& rect, int designWidth, int width) {
    if (designWidth <= 0) {
        qWarning() << "scaleRect: design width" << designWidth << "is not positive; rect kept";
        return rect;
    }
    // One factor serves both directions, so the proportions stay. From a design width of 1920 to
    // 960, the rect 10, 20, 101, 50 becomes 5, 10, 50, 25. The cast drops the fraction towards
    // zero.
    const double factor = double(width) / designWidth;
    return QRect(int(rect.x() * factor), int(rect.y() * factor), int(rect.width() * factor),
                 int(rect.height() * factor));
}

int pkOutcome(const PkShowInfo& info) {
    // With coins level at 5 and thumbs-up 3 to 4, the result is 2. Thumbs-up are looked at only
    // when the coins are equal.
    const PkVisuals::PairedScore s = PkVisuals::pairedScore(info);
    if (s.leftCoins != s.rightCoins) return s.leftCoins > s.rightCoins ? 0 : 2;
    if (s.leftThumbUps != s.rightThumbUps) return s.leftThumbUps > s.rightThumbUps ? 0 : 2;
    return 1;
}

PkFitRect::PkFitRect(int areaWidth, int areaHeight, int designWidth_, int designHeight_)
    : designWidth(designWidth_), designHeight(designHeight_) {
    // This return comes before any division by the design size. Scale stays 1 and x and y stay 0
    // from the member defaults.
    if (designWidth <= 0 || designHeight <= 0) {
        qWarning() << "PkFitRect: design size" << designWidth << "x" << designHeight
                   << "is not positive; the whole area is used";
        width = areaWidth;
        height = areaHeight;
        return;
    }
    // An area wider than the design is filled in height, otherwise in width. An 800 x 600 design
    // in 1920 x 1080 gets height 1080, width 1440, x 240 and scale 1.8; in 600 x 900 it gets width
    // 600, height 450, y 225 and scale 0.75. The ratios are doubles, so an area height of 0 gives
    // an empty rect and no integer division by zero.
    if (double(areaWidth) / areaHeight > double(designWidth) / designHeight) {
        height = areaHeight;
        // The product is formed in 64 bits, since two large int sizes could overflow before the
        // division brings the value down again.
        width = int(qint64(designWidth) * areaHeight / designHeight);
        x = areaWidth / 2 - width / 2;
        y = 0;
    } else {
        width = areaWidth;
        height = int(qint64(designHeight) * areaWidth / designWidth);
        x = 0;
        y = areaHeight / 2 - height / 2;
    }
    scale = double(width) / designWidth;
}

namespace PkVisuals {

namespace {

// One line per fault: where it was found, the field, what was done.
void warn(const char* where, const QString& text) {
    qWarning().noquote() << QLatin1String(where) + QLatin1String(": ") + text;
}

void checkName(QString& name, const char* where, const char* field) {
    if (name.size() <= kMaxNameLength) return;
    // The warning comes before the cut so that it reports the received length. Length is counted
    // in UTF-16 units, as QString does.
    warn(where, QStringLiteral("%1 has %2 characters, cut to %3")
                    .arg(QLatin1String(field))
                    .arg(name.size())
                    .arg(kMaxNameLength));
    name.truncate(kMaxNameLength);
}

bool inIntRange(qint64 value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// This only reports; the sum and the users' counts stay as they are.
void checkSum(qint64 sum, const char* where, const char* field, const char* side) {
    if (inIntRange(sum)) return;
    warn(where, QStringLiteral("%1 of the %2 side sums to %3, beyond the int range")
                    .arg(QLatin1String(field), QLatin1String(side))
                    .arg(sum));
}

void checkSide(QList<PkShowUser>& users, const char* where, const char* field, const char* side) {
    if (users.isEmpty()) {
        warn(where, QStringLiteral("%1 has no users").arg(QLatin1String(field)));
        return;
    }
    if (users.size() > kMaxSideUsers) {
        warn(where, QStringLiteral("%1 has %2 users, only the first %3 count")
                        .arg(QLatin1String(field))
                        .arg(users.size())
                        .arg(kMaxSideUsers));
        // The cut comes before the loop and the sums, so dropped users are neither checked nor
        // counted: of five users the first three remain.
        users.erase(users.begin() + kMaxSideUsers, users.end());
    }
    for (PkShowUser& user : users) {
        checkName(user.name, where, "PkShowUser::name");
        // Having no picture is normal and is not logged. A URL without a scheme, such as a bare
        // path, has an empty scheme and is cleared below.
        if (user.avatarUrl.isEmpty()) continue;
        const QString scheme = QUrl(user.avatarUrl).scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            warn(where, QStringLiteral("PkShowUser::avatarUrl of scheme \"%1\" is not http or "
                                       "https; the head is not fetched")
                            .arg(scheme.left(16)));
            user.avatarUrl.clear();
        }
    }
    checkSum(coinSum(users), where, "PkShowUser::coinCount", side);
    checkSum(thumbUpSum(users), where, "PkShowUser::thumbUpCount", side);
}

}  // namespace

QString sideColour(bool isLeft) {
    return isLeft ? QStringLiteral("#1D91FC") : QStringLiteral("#B83DFF");
}

PkShowInfo checkedInfo(const PkShowInfo& info, const char* where) {
    // All trimming is done on this copy; the caller's info keeps its full lists and names.
    PkShowInfo checked = info;
    checkName(checked.leftGroupName, where, "PkShowInfo::leftGroupName");
    checkName(checked.rightGroupName, where, "PkShowInfo::rightGroupName");
    checkSide(checked.leftUsers, where, "PkShowInfo::leftUsers", "left");
    checkSide(checked.rightUsers, where, "PkShowInfo::rightUsers", "right");
    // The times are compared unsigned, as in elapsedTime, and are not altered: that function gives
    // 0 for such a pair.
    if (quint64(checked.endTime) < quint64(checked.beginTime))
        warn(where, QStringLiteral("PkShowInfo::beginTime %1 is after endTime %2; no time has "
                                   "passed")
                        .arg(checked.beginTime)
                        .arg(checked.endTime));
    return checked;
}

PairedScore pairedScore(const PkShowInfo& info) {
    PairedScore score;
    // Users are paired by position, so their order matters. With coins 3 and 4 on the left and 5
    // on the right, one pair counts and the score is 3 to 5. The limit of three a side is not
    // applied here; it comes from checkedInfo.
    const int pairs = std::min(info.leftUsers.size(), info.rightUsers.size());
    for (int i = 0; i < pairs; ++i) {
        score.leftCoins += info.leftUsers.at(i).coinCount;
        score.leftThumbUps += info.leftUsers.at(i).thumbUpCount;
        score.rightCoins += info.rightUsers.at(i).coinCount;
        score.rightThumbUps += info.rightUsers.at(i).thumbUpCount;
    }
    return score;
}

// Users without a counterpart are included, so this can differ from pairedScore: the coins 3 and 4
// give 7 here even when the other side has one user.
qint64 coinSum(const QList<PkShowUser>& users) {
    qint64 sum = 0;
    for (const PkShowUser& user : users) sum += user.coinCount;
    return sum;
}

qint64 thumbUpSum(const QList<PkShowUser>& users) {
    qint64 sum = 0;
    for (const PkShowUser& user : users) sum += user.thumbUpCount;
    return sum;
}

ElapsedTime elapsedTime(qint64 begin, qint64 end, const char* where) {
    const quint64 from = quint64(begin);
    const quint64 to = quint64(end);
    // The difference is taken only when the end is later, since an unsigned subtraction would
    // otherwise wrap to a huge value. Part seconds are dropped: 1999 ms count as 1 s.
    quint64 seconds = (to > from ? to - from : 0) / 1000;
    const quint64 most = quint64(std::numeric_limits<int>::max());
    if (seconds > most) {
        warn(where, QStringLiteral("%1 s from %2 to %3 are no PK's; held at %4 s")
                        .arg(seconds)
                        .arg(begin)
                        .arg(end)
                        .arg(most));
        seconds = most;
    }
    ElapsedTime time;
    // 3725 s give 62 minutes and 5 seconds, then 1 hour, and the minutes are reduced to 2. The
    // hours must be taken before that reduction. The limit above is what makes the casts to int
    // fit.
    time.minutes = int(seconds / 60);
    time.seconds = int(seconds % 60);
    time.hours = time.minutes / 60;
    if (time.hours > 0) time.minutes %= 60;
    return time;
}

QString clockText(const ElapsedTime& time) {
    // Two is the least width, not a limit: 5 becomes 05, while 125 hours are written in full.
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (time.hours < 1) return two(time.minutes) + QLatin1Char(':') + two(time.seconds);
    return two(time.hours) + QLatin1Char(':') + two(time.minutes) + QLatin1Char(':') +
           two(time.seconds);
}

QString elidedName(const QString& text, int pixelSize, int width) {
    // The width is measured in the application's font at this size and weight; a label that draws
    // the name in another font may need more or less room.
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(57);
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

void requestHead(CLabelHead* head, const QString& url) {
    if (!head) return;
    // Without it the holder shows as a black disc: no URL, a download that
    // failed or has not come yet.
    head->setPixmap(QPixmap(QStringLiteral(":res1/images1/pk/head_default.png")));
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    if (!api) return;
    api->getHeadPicture(url, head);
}

}  // namespace PkVisuals
