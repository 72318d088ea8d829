#pragma once

// Helpers of the palette suites: what a panel sent, the colour a widget
// paints at a point, and the tracking queue.

#include "ktstore.h"
#include "trackreporter.h"
#include "widgettest.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace PaletteTest {

// One palette message as a panel emitted it.
struct Sent {
    QString text;
    bool select = false;
};

// The messages a panel emits, and the panel's own "ask" (its message with
// select false: the eraser asks with its radius).
struct Listened {
    std::unique_ptr<QWidget> panel;
    QList<Sent> sent;
    std::function<void()> ask;

    QStringList texts() const {
        QStringList out;
        for (const Sent& s : sent) out << s.text;
        return out;
    }
};

template <typename Panel>
std::unique_ptr<Listened> listen(Panel* panel) {
    auto l = std::make_unique<Listened>();
    l->panel.reset(panel);
    QList<Sent>* sent = &l->sent;
    QObject::connect(panel, &Panel::PaletteEventChanged,
                     [sent](const QString& text, bool select) { sent->append({text, select}); });
    // The eraser asks with its own radius, as the tool bar does.
    if constexpr (std::is_invocable_v<decltype(&Panel::GenPaletteMessage), Panel*, bool>)
        l->ask = [panel] { panel->GenPaletteMessage(false); };
    else
        l->ask = [panel] { panel->GenPaletteMessage(panel->radius(), false); };
    return l;
}

// What the widget paints (children included) on a transparent canvas.
inline QImage paintedBy(QWidget* w) {
    WidgetTest::flushEvents();
    return WidgetTest::painted(w);
}

// "#RRGGBB" (or "none" where nothing is painted) at `p` of what `w` paints.
inline std::string paintedAt(QWidget* w, const QPoint& p) {
    const QImage image = paintedBy(w);
    if (qAlpha(image.pixel(p)) == 0) return "none";
    return WidgetTest::colourAt(image, p);
}

// The tracking reporter queues only; startTracking() empties the queue.
inline void startTracking() {
    CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
    CTrackReporter::instance()->stop();
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<int> rows;
    for (const TrackEventNode& n : nodes) rows << n.rowId;
    KtStore::instance().clearNodesByIds(rows, true);
}

// The queued events as "id/kind", oldest first; the queue is emptied.
inline QStringList takeTracked() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QStringList out;
    QList<int> rows;
    for (const TrackEventNode& n : nodes) {
        out << n.event.eid() + QLatin1Char('/') + n.event.detail().event_large_type;
        rows << n.rowId;
    }
    KtStore::instance().clearNodesByIds(rows, true);
    return out;
}

}  // namespace PaletteTest
