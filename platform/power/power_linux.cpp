// The listener list and the hook; the system's notices come from
// power_logind_linux.cpp (or from nowhere where Qt has no D-Bus module).
#include "power.h"
#include "power_source.h"

#include <QMap>

namespace KtVoPlatform {
namespace Power {

namespace {

struct Listeners {
    QMap<int, Listener> byId;
    int nextId = 1;
    bool sourceTried = false;
    bool sourceConnected = false;
};

Listeners& listeners() {
    static Listeners l;
    return l;
}

}  // namespace

int addListener(Listener listener) {
    Listeners& l = listeners();
    const int id = l.nextId++;
    l.byId.insert(id, std::move(listener));
    if (!l.sourceTried && systemNoticesEnabled()) {
        l.sourceTried = true;
        l.sourceConnected = Internal::connectSystemNotices();
    }
    return id;
}

void removeListener(int id) {
    listeners().byId.remove(id);
}

bool systemNoticesConnected() {
    return listeners().sourceConnected;
}

void deliver(int event) {
    // A copy: a listener may remove itself or others while it is told.
    const QMap<int, Listener> current = listeners().byId;
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        if (it.value()) it.value()(event);
}

}  // namespace Power
}  // namespace KtVoPlatform
