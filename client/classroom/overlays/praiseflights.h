#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

class CBriefCoveredMsgWidget;
class CWonderfulMoment;
class QWidget;

// Where one praise flight lands: the point (global) on the user's tile, head
// or seat, the user, and the target's own animation slot (an argument-less
// slot signature such as "onPraiseAnimationEnd()"), told when the flights end.
struct PraiseFlightTarget {
    QPoint point;
    QString userId;
    QPointer<QObject> receiver;
    QByteArray slot;
};

namespace PraiseFlights {

// One praise widget over `window` with one flight per target from `from`
// (global); null without targets. With `recordMoment` it stays after the
// flights until the receiver of its end signal lets it go. With `plainChild`
// it is a child of the window that lets every click through, made so before
// its flights are placed.
CBriefCoveredMsgWidget* start(QWidget* window, const QPoint& from, const QString& praiseType,
                              const QList<PraiseFlightTarget>& targets, bool recordMoment,
                              bool plainChild = false);

// The receiver's side with the moment flag: the praised users' picture is
// captured and the widget goes.
void captureMoment(CBriefCoveredMsgWidget* widget, CWonderfulMoment* moment);

}  // namespace PraiseFlights
