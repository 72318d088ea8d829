#pragma once

// What tests and the asset tools need of the beauty SDK stand-in: the bundle
// format, a journal of every call and knobs that slow it down or make it fail.

#include "beautysdk.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace KtBeautySdk {

// A bundle is one header line, "KTBUNDLE 1 <kind>\n", followed by the payload.
// A sticker's payload is its PNG picture; the other kinds carry no meaning in
// their payload.
enum class BundleKind { FaceModel, Beautification, Sticker, Background };

KTBEAUTYSDK_API QByteArray makeBundle(BundleKind kind, const QByteArray& payload = QByteArray());

// One SDK call as it arrived.
struct JournalEntry {
    QString call;            // function name, e.g. "fuItemSetParamd"
    const void* thread;      // the calling QThread
    bool contextCurrent;     // an OpenGL context was current on that thread
    QStringList args;        // arguments as text; buffers as "0x…", item lists as "[1,2]"
};

KTBEAUTYSDK_API QList<JournalEntry> journal();
KTBEAUTYSDK_API void clearJournal();

// Knobs, all off by default. Delays are slept inside the call.
KTBEAUTYSDK_API void setSetupDelayMs(int ms);
KTBEAUTYSDK_API void setRenderDelayMs(int ms);
KTBEAUTYSDK_API void setFailItemCreation(bool fail);

}  // namespace KtBeautySdk
