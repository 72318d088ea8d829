#include "hovertip.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace HoverTip {

QTimer* makeTimer(QLabel* label, const std::function<void()>& show) {
    auto* timer = new QTimer(label);
    timer->setSingleShot(true);
    timer->setInterval(500);
    QObject::connect(timer, &QTimer::timeout, label, show);
    return timer;
}

bool filter(QEvent* event, QTimer* timer, const std::function<void()>& hide) {
    switch (event->type()) {
    case QEvent::Enter:
        timer->start();
        event->accept();
        return true;
    case QEvent::Leave:
        timer->stop();
        hide();
        event->ignore();
        return true;
    default:
        return false;
    }
}

}  // namespace HoverTip
