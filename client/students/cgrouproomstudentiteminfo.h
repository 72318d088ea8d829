#pragma once

#include "records/ktuserinfo.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>

class QScrollBar;
class QWidget;

// One seat of the group room. The user record belongs to the group room
// manager; copies share it through the guarded pointer, so a released seat
// reads as holding no user.
struct CGroupRoomStudentItemInfo {
    QString seatName;
    bool occupied = false;
    QPointer<KtUserInfo> user;
};

Q_DECLARE_METATYPE(CGroupRoomStudentItemInfo)

namespace GroupRoom {

// The most seats a room can hold; the server's capacity lies far below.
constexpr int kMaxSeats = 100;
// The capacity the classroom takes when the server gives none.
constexpr int kDefaultSeats = 12;

// A seat list fit to show: a seat name given twice keeps its first seat,
// an occupied seat without a user record is shown free, a negative praise
// count reads 0 and seats beyond kMaxSeats are dropped. One warning per
// field at fault, naming it.
QList<CGroupRoomStudentItemInfo> checkedSeats(const QList<CGroupRoomStudentItemInfo>& seats);
// A room's capacity: 1 to kMaxSeats, else a warning and kDefaultSeats.
int checkedCapacity(int capacity);

// Reports a tracking event of the group room (kind "0000").
void track(const char* eventId);
// The thin bar of the group room's three lists, in the theme's border colour.
QString scrollBarStyle();
// Gives a list's bar that style; with `setUp` also a scroll step of 50.
void styleListBar(QScrollBar* bar, bool setUp = false);
// The style sheet's background of `w`, for its paintEvent.
void paintStyleSheet(QWidget* w);
// `w`'s global rectangle as "x,y wxh", for the lines that say where a window
// or button of the group room shows.
QString placeText(const QWidget* w);

}  // namespace GroupRoom
