/*
 * Holds helpers for the group room's widgets. Two of them bring a seat list or a capacity into the
 * allowed range and log what they had to change; the rest style, paint, track or describe a
 * widget. None keeps state between calls: theme and tracker are fetched from their singletons each
 * time.
 */
#include "cgrouproomstudentiteminfo.h"

#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QDebug>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QWidget>
#include <QSet>

namespace GroupRoom {

// Works on copies and keeps the order. Seats A, A and an occupied B without a user come out as A
// and a free B, with one warning for each kind of problem, not for each seat. Two seats with empty
// names count as the same name.
QList<CGroupRoomStudentItemInfo> checkedSeats(const QList<CGroupRoomStudentItemInfo>& seats) {
    QList<CGroupRoomStudentItemInfo> out;
    QSet<QString> names;
    QStringList twice;
    QStringList withoutUser;
    QStringList negativePraise;
    for (const CGroupRoomStudentItemInfo& seat : seats) {
        // Counts the seats kept, not those read, so a duplicate does not use up a place.
        if (out.size() >= kMaxSeats) {
            qWarning() << "group room: seats beyond" << kMaxSeats << "dropped, of" << seats.size();
            break;
        }
        if (names.contains(seat.seatName)) {
            twice << seat.seatName;
            continue;
        }
        names.insert(seat.seatName);
        CGroupRoomStudentItemInfo fit = seat;
        if (fit.occupied && !fit.user) {
            withoutUser << fit.seatName;
            fit.occupied = false;
        }
        // The record is the manager's: its count is read fixed, not written.
        if (fit.user && fit.user->thumbUp < 0) negativePraise << fit.user->userId;
        out.append(fit);
    }
    if (!twice.isEmpty())
        qWarning() << "group room: seatName given twice, the first seat kept:" << twice;
    if (!withoutUser.isEmpty())
        qWarning() << "group room: occupied seat without a user record, shown free:"
                   << withoutUser;
    if (!negativePraise.isEmpty())
        qWarning() << "group room: thumbUp below 0, shown 0, for" << negativePraise;
    return out;
}

// Both ends are allowed; 0 or a negative number gives the default, not the nearest bound.
int checkedCapacity(int capacity) {
    if (capacity >= 1 && capacity <= kMaxSeats) return capacity;
    qWarning() << "group room: capacity" << capacity << "out of 1 to" << kMaxSeats << ", taking"
               << kDefaultSeats;
    return kDefaultSeats;
}

void track(const char* eventId) {
    CTrackReporter::instance()->track(QLatin1String(eventId), QStringLiteral("0000"));
}

// The text holds the colour of the moment, so after a theme change it must be built and set again.
QString scrollBarStyle() {
    const QString colour = CKtVoCore::instance()->m_appConfig.appTheme.borderColor;
    return QStringLiteral(
               "QScrollBar:vertical{max-width:5px; min-width:5px; border-style:solid; border-width:0px; "
               "background-color:transparent;} "
               "QScrollBar::handle:vertical{padding:0px 0px 0px 0px;margin:0px 0px 0px 0px;border-style:solid;"
               "border-width: 0px;border-radius:2px;width:5px;height:50px;background:%1;} "
               "QScrollBar::handle:vertical:hover{background:%2;} "
               "QScrollBar::add-page:vertical{background:transparent;} "
               "QScrollBar::sub-page:vertical{background:transparent;} "
               "QScrollBar::add-line:vertical {height: 0px;} "
               "QScrollBar::sub-line:vertical {height: 0px;}")
        .arg(colour, colour);
}

// Pass setUp as false to renew the colours alone and leave the scroll step as it is.
void styleListBar(QScrollBar* bar, bool setUp) {
    if (!bar) return;
    bar->setStyleSheet(scrollBarStyle());
    if (setUp) bar->setSingleStep(50);
}

// Call it only from the widget's own paintEvent(), where Qt allows painting on it. A direct
// QWidget subclass does not draw its style sheet background by itself.
void paintStyleSheet(QWidget* w) {
    QStyleOption option;
    option.initFrom(w);
    QPainter painter(w);
    w->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, w);
}

// A widget of 80 x 80 at global 100,40 gives "100,40 80x80"; null gives an empty string.
QString placeText(const QWidget* w) {
    if (!w) return QString();
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
}

}  // namespace GroupRoom
