#pragma once

#include <QMap>
#include <QString>

// Usage events of the beauty pages, all of the players' large type.
namespace BeautyTracking {

void track(const QString& eventId);
// {"type": name}, for a sticker or background choice.
void trackChoice(const QString& eventId, const QString& name);

}  // namespace BeautyTracking
