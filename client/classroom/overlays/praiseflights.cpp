/*
 * Runs the flights of one praise on a single shared widget and later turns that widget's users
 * into a captured moment. The start function creates the widget, connects each target's slot to
 * its end signal and only then adds that target's flight. captureMoment reads the user ids back
 * from the widget, so it must run while the widget still exists.
 */
#include "praiseflights.h"

#include "cbriefcoveredmsgwidget.h"
#include "core/records/praiseinfo.h"
#include "cwonderfulmoment.h"

#include <QDebug>
#include <QMetaMethod>

namespace PraiseFlights {

CBriefCoveredMsgWidget* start(QWidget* window, const QPoint& from, const QString& praiseType,
                              const QList<PraiseFlightTarget>& targets, bool recordMoment,
                              bool plainChild) {
    if (targets.isEmpty()) return nullptr;
    auto* widget = new CBriefCoveredMsgWidget(CBriefCoveredMsgWidget::WidgetType_Praise, window);
    widget->setRecordWonderfulMoment(recordMoment);
    if (plainChild) {
        // Qt::Tool contains the Qt::Window bit, so clearing it turns the widget from a top-level
        // window into a true child.
        widget->setWindowFlags(widget->windowFlags() & ~(Qt::Tool | Qt::FramelessWindowHint));
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The slots are known only by name at run time, so the signal is needed as a meta-method too;
    // the overload with a bool is the one chosen.
    const QMetaMethod endSignal = QMetaMethod::fromSignal(
        QOverload<bool>::of(&CBriefCoveredMsgWidget::sigEndPraiseAnimation));
    for (const PraiseFlightTarget& target : targets) {
        // A target without a living receiver or without a slot name still gets its flight, just no
        // call at the end.
        if (target.receiver && !target.slot.isEmpty()) {
            const QMetaObject* meta = target.receiver->metaObject();
            // indexOfSlot compares exact text, so the signature is normalized first to remove
            // stray spaces.
            const int index = meta->indexOfSlot(QMetaObject::normalizedSignature(target.slot));
            // The argument-less form: the target only hears that the flights ended.
            if (index >= 0 && meta->method(index).parameterCount() == 0) {
                QObject::connect(widget, endSignal, target.receiver, meta->method(index));
            } else {
                qWarning().noquote()
                    << "PraiseFlights: no slot" << target.slot << "on" << meta->className();
            }
        }
        widget->showWidget(CBriefCoveredMsgWidget::WidgetType_Praise, from, target.point,
                           praiseType, target.userId);
    }
    return widget;
}

void captureMoment(CBriefCoveredMsgWidget* widget, CWonderfulMoment* moment) {
    // Accepts the null that start returns when there were no targets.
    if (!widget) return;
    PraiseInfo praise;
    praise.type = QStringLiteral("PRAISE");
    for (const QString& id : widget->praisedUserIds()) {
        PraiseUserInfo user;
        user.userId = id;
        praise.praiseInfos.append(user);
    }
    if (moment) moment->captureMoment(praise);
    // The widget goes even when there is no moment object. Deferring the deletion keeps it valid
    // if this runs inside its own end signal.
    widget->deleteLater();
}

}  // namespace PraiseFlights
