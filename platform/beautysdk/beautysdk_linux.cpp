// Linux stand-in of the face-effects SDK: bundles of our own format, a few CPU
// filters, a journal of every call and knobs for tests.
#include "beautysdk.h"
#include "beautysdk_filters.h"
#include "beautysdk_testing.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QOpenGLContext>
#include <QThread>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace KtBeautySdk {

namespace {

const char kBundleMagic[] = "KTBUNDLE 1 ";

struct KindName {
    BundleKind kind;
    const char* name;
};
const KindName kKindNames[] = {
    {BundleKind::FaceModel, "face-model"},
    {BundleKind::Beautification, "beautification"},
    {BundleKind::Sticker, "sticker"},
    {BundleKind::Background, "background"},
};

// Writes kind and payload only on success, so callers must look at the result before they use
// either.
bool parseBundle(const void* data, int size, BundleKind* kind, QByteArray* payload) {
    if (!data || size <= 0) return false;
    // Borrows the caller's bytes without copying them. The payload is copied out below, so it may
    // outlive the caller's buffer.
    const QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), size);
    if (!bytes.startsWith(kBundleMagic)) return false;
    const int eol = bytes.indexOf('\n');
    if (eol < 0) return false;
    // sizeof counts the literal's closing zero, so the name starts at 12 - 1 = 11. In "KTBUNDLE 1
    // sticker\n" the line end is at 18 and the length is 18 - 12 + 1 = 7.
    const QByteArray name = bytes.mid(int(sizeof kBundleMagic) - 1, eol - int(sizeof kBundleMagic) + 1);
    for (const KindName& k : kKindNames) {
        if (name == k.name) {
            *kind = k.kind;
            *payload = QByteArray(bytes.constData() + eol + 1, size - eol - 1);
            return true;
        }
    }
    return false;
}

// One created item, owned by the map in Sdk. Rendering picks the effect by kind and takes its
// settings from numbers or its pixels from picture.
struct Item {
    BundleKind kind = BundleKind::Beautification;
    QMap<QString, double> numbers;
    QMap<QString, QString> texts;
    QImage picture;  // a sticker's, Format_RGBA8888
};

// The order carries meaning: logLine compares levels by value and uses them as an index into its
// tags. Off lies above the levels that have a tag.
enum LogLevel { Trace, Debug, Info, Warning, Error, Critical, Off };

// The state shared by all the C functions and test knobs. The mutex is not recursive: each entry
// point locks it itself, and the helpers that take an Sdk& expect it to be held already.
struct Sdk {
    std::mutex mutex;  // guards everything below (a std one: visible to the race checker)
    // Handed out entry by entry: a list shared with another thread would be
    // grown in place once the other side lets go, which the race checker flags.
    std::vector<JournalEntry> journal;
    // The delays are copied under the lock and slept after it is released, so a slow call does not
    // block the journal or the knobs on other threads.
    int setupDelayMs = 0;
    int renderDelayMs = 0;
    bool failItems = false;

    // Raised by fuSetup and lowered by fuDestroyLibData; ready() refuses without it.
    bool setUp = false;
    bool modelLoaded = false;
    int maxFaces = 1;
    // Handles count up from 1 and are not given out again after an item is destroyed, so a stale
    // handle finds nothing instead of a newer item.
    int nextHandle = 1;
    std::map<int, Item> items;

    QFile log;
    qint64 logLimit = 0;
    int logLevel = Info;
};

// Lives as long as the process; calls may come during its shut-down.
Sdk& sdk() {
    // The language makes this first initialisation thread-safe. As the object is not deleted, no
    // static destructor can take the mutex away from a late call.
    static Sdk* s = new Sdk;
    return *s;
}

bool contextCurrent() { return QOpenGLContext::currentContext() != nullptr; }

QString pointerText(const void* p) {
    return p ? QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16) : QStringLiteral("null");
}

// Gives the shortest text that reads back as the same double, so 0.1 is journalled as "0.1"
// without a tail of digits.
QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QString text(const char* s) { return s ? QString::fromUtf8(s) : QStringLiteral("null"); }

// Called before a function checks its arguments, so refused calls are journalled too. The thread
// and context are those of the caller at this moment.
void record(Sdk& s, const char* call, const QStringList& args) {
    s.journal.push_back({QString::fromLatin1(call), QThread::currentThread(), contextCurrent(), args});
}

void logLine(Sdk& s, int level, const QString& line) {
    // The size is tested before the write: a line begun below the limit is written whole, and
    // later ones are dropped.
    if (level < s.logLevel || !s.log.isOpen() || s.log.size() >= s.logLimit) return;
    static const char* const tags[] = {"trace", "debug", "info", "warning", "error", "critical"};
    const QByteArray out = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + " [" +
                           tags[level] + "] " + line.toUtf8() + "\n";
    s.log.write(out);
    // Hands each line to the system at once, so it is not lost in the buffer if the process
    // crashes.
    s.log.flush();
}

// The GL-bound calls refuse without set-up and a current context.
bool ready(Sdk& s, const char* call) {
    if (!contextCurrent()) {
        logLine(s, Error, QStringLiteral("%1: no current OpenGL context").arg(call));
        return false;
    }
    if (!s.setUp) {
        logLine(s, Error, QStringLiteral("%1: fuSetup has not run").arg(call));
        return false;
    }
    return true;
}

qint64 frameBytes(int format, int width, int height) {
    // Widened before multiplying: 50000 x 50000 is 2.5 billion pixels, more than an int holds.
    const qint64 pixels = qint64(width) * height;
    if (format == FU_FORMAT_RGBA_BUFFER) return pixels * 4;
    // Any format but RGBA is counted as I420, so the caller must have refused unknown ones. A 4x4
    // frame takes 16 + 2 * 4 = 24 bytes, against 64 as RGBA.
    return pixels + 2 * qint64(width / 2) * (height / 2);
}

Filters::Beauty beautyOf(const Item& item) {
    Filters::Beauty b;
    // Parameters that were not set take defaults: beauty is on with every level at 0, which leaves
    // the pixels as they are.
    b.on = item.numbers.value(QStringLiteral("is_beauty_on"), 1.0) != 0.0;
    b.color = item.numbers.value(QStringLiteral("color_level"), 0.0);
    b.red = item.numbers.value(QStringLiteral("red_level"), 0.0);
    b.blur = item.numbers.value(QStringLiteral("blur_level"), 0.0);
    return b;
}

}  // namespace

QByteArray makeBundle(BundleKind kind, const QByteArray& payload) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return QByteArray(kBundleMagic) + k.name + '\n' + payload;
    // A kind outside the table gives an empty array, which parseBundle refuses.
    return QByteArray();
}

QList<JournalEntry> journal() {
    std::lock_guard<std::mutex> lock(sdk().mutex);
    QList<JournalEntry> out;
    out.reserve(static_cast<int>(sdk().journal.size()));
    for (const JournalEntry& e : sdk().journal) out.append(e);
    return out;
}

void clearJournal() {
    std::lock_guard<std::mutex> lock(sdk().mutex);
    sdk().journal.clear();
}

void setSetupDelayMs(int ms) {
    std::lock_guard<std::mutex> lock(sdk().mutex);
    sdk().setupDelayMs = ms;
}

void setRenderDelayMs(int ms) {
    std::lock_guard<std::mutex> lock(sdk().mutex);
    sdk().renderDelayMs = ms;
}

void setFailItemCreation(bool fail) {
    std::lock_guard<std::mutex> lock(sdk().mutex);
    sdk().failItems = fail;
}

}  // namespace KtBeautySdk

using namespace KtBeautySdk;

extern "C" {

int fuOpenFileLog(const char* path, int maxBytes, int maxFiles) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuOpenFileLog", {text(path), QString::number(maxBytes), QString::number(maxFiles)});
    // The old log is closed before the arguments are checked, so a refused call also ends logging
    // to the earlier file.
    if (s.log.isOpen()) s.log.close();
    if (!path || maxBytes <= 0) return 0;
    s.log.setFileName(QString::fromUtf8(path));
    s.logLimit = maxBytes;
    // Append keeps what the file already holds, and that counts towards the limit because logLine
    // compares the size of the whole file.
    return s.log.open(QIODevice::WriteOnly | QIODevice::Append) ? 1 : 0;
}

int fuSetLogLevel(int level) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuSetLogLevel", {QString::number(level)});
    if (level < Trace || level > Off) return 0;
    s.logLevel = level;
    return 1;
}

int fuSetup(void) {
    Sdk& s = sdk();
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, "fuSetup", {});
        delay = s.setupDelayMs;
    }
    if (delay > 0) QThread::msleep(static_cast<unsigned long>(delay));
    std::lock_guard<std::mutex> lock(s.mutex);
    // Checked after the delay, so the answer reflects the context at this point, while the journal
    // entry shows the one at arrival.
    if (!contextCurrent()) {
        logLine(s, Error, QStringLiteral("fuSetup: no current OpenGL context"));
        return 0;
    }
    s.setUp = true;
    logLine(s, Info, QStringLiteral("set up"));
    return 1;
}

const char* fuGetVersion(void) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuGetVersion", {});
    return "KtBeautySdk 1.0 (Linux stand-in)";
}

int fuLoadAIModelFromPackage(void* data, int size, int type) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuLoadAIModelFromPackage", {pointerText(data), QString::number(size), QString::number(type)});
    if (!ready(s, "fuLoadAIModelFromPackage")) return 0;
    BundleKind kind;
    QByteArray payload;
    // The order of these tests matters: kind has no value until parseBundle succeeds, so it is
    // compared last.
    if (type != FU_AITYPE_FACEPROCESSOR || !parseBundle(data, size, &kind, &payload) ||
        kind != BundleKind::FaceModel) {
        logLine(s, Error, QStringLiteral("fuLoadAIModelFromPackage: not a face model of type %1").arg(type));
        return 0;
    }
    // Rendering does not ask for the model; the flag decides whether fuReleaseAIModel has
    // something to release. A second release in a row returns 0.
    s.modelLoaded = true;
    return 1;
}

int fuReleaseAIModel(int type) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuReleaseAIModel", {QString::number(type)});
    if (type != FU_AITYPE_FACEPROCESSOR || !s.modelLoaded) return 0;
    s.modelLoaded = false;
    return 1;
}

int fuCreateItemFromPackage(void* data, int size) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuCreateItemFromPackage", {pointerText(data), QString::number(size)});
    // Comes before the set-up check, so the knob makes creation fail whatever the state of the
    // SDK.
    if (s.failItems) {
        logLine(s, Error, QStringLiteral("fuCreateItemFromPackage: failing as asked"));
        return -1;
    }
    if (!ready(s, "fuCreateItemFromPackage")) return -1;
    Item item;
    QByteArray payload;
    if (!parseBundle(data, size, &item.kind, &payload) || item.kind == BundleKind::FaceModel) {
        logLine(s, Error, QStringLiteral("fuCreateItemFromPackage: not an item bundle (%1 bytes)").arg(size));
        return -1;
    }
    if (item.kind == BundleKind::Sticker) {
        // Decoding here refuses a bad picture at creation and spares each frame the work. The
        // overlays rely on this format: four bytes per pixel with alpha last and colours not
        // premultiplied, as blend multiplies by alpha itself.
        item.picture = QImage::fromData(payload, "PNG").convertToFormat(QImage::Format_RGBA8888);
        if (item.picture.isNull()) {
            logLine(s, Error, QStringLiteral("fuCreateItemFromPackage: sticker without a PNG picture"));
            return -1;
        }
    }
    // Reached only by a good bundle, so a refused one uses up no handle.
    const int handle = s.nextHandle++;
    s.items.emplace(handle, std::move(item));
    logLine(s, Info, QStringLiteral("item %1 created").arg(handle));
    return handle;
}

int fuDestroyItem(int item) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuDestroyItem", {QString::number(item)});
    return s.items.erase(item) ? 1 : 0;
}

int fuItemSetParamd(int item, const char* name, double value) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuItemSetParamd", {QString::number(item), text(name), numberText(value)});
    auto it = s.items.find(item);
    // An unknown item or a null name is refused here, after the call has been journalled.
    if (it == s.items.end() || !name) return 0;
    // Replaces any earlier value of the same name; the next render reads it.
    it->second.numbers.insert(QString::fromUtf8(name), value);
    return 1;
}

int fuItemSetParams(int item, const char* name, const char* value) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuItemSetParams", {QString::number(item), text(name), text(value)});
    auto it = s.items.find(item);
    if (it == s.items.end() || !name || !value) return 0;
    it->second.texts.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    return 1;
}

int fuSetMaxFaces(int maxFaces) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuSetMaxFaces", {QString::number(maxFaces)});
    const int previous = s.maxFaces;
    // Zero or a negative number changes nothing, so such a call just returns the current setting.
    if (maxFaces > 0) s.maxFaces = maxFaces;
    return previous;
}

int fuRenderItemsEx2(int outFormat, void* outPtr, int inFormat, void* inPtr, int width, int height,
                     int frameId, int* items, int itemCount, int flags, void* itemMasks) {
    Sdk& s = sdk();
    int delay = 0;
    {
        QStringList handles;
        // A null list is journalled as "[]" even with a positive count; the argument check further
        // down then refuses the call.
        for (int i = 0; items && i < itemCount; ++i) handles << QString::number(items[i]);
        std::lock_guard<std::mutex> lock(s.mutex);
        record(s, "fuRenderItemsEx2",
               {QString::number(outFormat), pointerText(outPtr), QString::number(inFormat), pointerText(inPtr),
                QString::number(width), QString::number(height), QString::number(frameId),
                "[" + handles.join(',') + "]", QString::number(itemCount), QString::number(flags),
                pointerText(itemMasks)});
        delay = s.renderDelayMs;
    }
    // The lock is free during the sleep. Items are looked up only afterwards, so one destroyed
    // meanwhile is not drawn.
    if (delay > 0) QThread::msleep(static_cast<unsigned long>(delay));

    std::lock_guard<std::mutex> lock(s.mutex);
    if (!ready(s, "fuRenderItemsEx2")) return 0;
    const bool known = outFormat == FU_FORMAT_RGBA_BUFFER || outFormat == FU_FORMAT_I420_BUFFER;
    // All arguments are checked before the first write, which keeps the output untouched when the
    // call returns 0.
    if (!known || inFormat != outFormat || !outPtr || !inPtr || width <= 0 || height <= 0 ||
        itemCount < 0 || (itemCount > 0 && !items)) {
        logLine(s, Error, QStringLiteral("fuRenderItemsEx2: refused format %1/%2, %3x%4, %5 items")
                              .arg(outFormat).arg(inFormat).arg(width).arg(height).arg(itemCount));
        return 0;
    }
    auto* frame = static_cast<uchar*>(outPtr);
    // The filters work in place on the output, so the input is copied there first. memmove allows
    // the two buffers to overlap.
    if (outPtr != inPtr) std::memmove(outPtr, inPtr, static_cast<size_t>(frameBytes(outFormat, width, height)));
    const bool rgba = outFormat == FU_FORMAT_RGBA_BUFFER;
    // Each item works on the result of those before it: a sticker listed ahead of a beautification
    // is blurred and brightened with the frame. An empty list just copies the frame and still
    // returns 1.
    for (int i = 0; i < itemCount; ++i) {
        auto it = s.items.find(items[i]);
        // A handle without an item is skipped and does not fail the frame.
        if (it == s.items.end()) continue;
        const Item& item = it->second;
        switch (item.kind) {
        case BundleKind::Beautification:
            if (rgba) Filters::beautifyRgba(frame, width, height, beautyOf(item));
            else Filters::beautifyI420(frame, width, height, beautyOf(item));
            break;
        case BundleKind::Sticker:
            if (rgba) Filters::overlayRgba(frame, width, height, item.picture);
            else Filters::overlayI420(frame, width, height, item.picture);
            break;
        // A background item is accepted but draws nothing. A face model cannot occur here, since
        // item creation refuses it.
        case BundleKind::Background:
        case BundleKind::FaceModel:
            break;
        }
    }
    return 1;
}

void fuDestroyLibData(void) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuDestroyLibData", {});
    // Only the set-up flag falls. Items and the model flag stay, but rendering is refused until
    // fuSetup runs again.
    s.setUp = false;
}

void fuDestroyAllItems(void) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, "fuDestroyAllItems", {});
    // nextHandle is left alone, so handles from before stay invalid when new items are made.
    s.items.clear();
}

void fuOnDeviceLost(void) {
    Sdk& s = sdk();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Changes no state besides the journal: items and set-up remain as they were.
    record(s, "fuOnDeviceLost", {});
}

}  // extern "C"
