/*
 * Walks libavfilter's registered filters and lists those whose first pads on both sides carry the
 * wanted media type, keeping each list after its first use.
 */
#include "qtav_libavfilter.h"

extern "C" {
#include <libavfilter/avfilter.h>
}

namespace QtAV {

namespace {

bool firstPadIs(const AVFilter* f, bool output, AVMediaType type) {
    // A filter with no pad on this side, such as a source or a sink, is left out here; pad 0 may
    // be asked for its type only when it exists.
    if (avfilter_filter_pad_count(f, output ? 1 : 0) == 0) return false;
    return avfilter_pad_get_type(output ? f->outputs : f->inputs, 0) == type;
}

QStringList filtersOf(AVMediaType type) {
    QStringList names;
    void* it = nullptr;
    while (const AVFilter* f = av_filter_iterate(&it)) {
        if (firstPadIs(f, false, type) && firstPadIs(f, true, type))
            names << QString::fromLatin1(f->name);
    }
    return names;
}

}  // namespace

QStringList LibAVFilter::videoFilters() {
    static const QStringList names = filtersOf(AVMEDIA_TYPE_VIDEO);
    return names;
}

QStringList LibAVFilter::audioFilters() {
    static const QStringList names = filtersOf(AVMEDIA_TYPE_AUDIO);
    return names;
}

QString LibAVFilter::filterDescription(const QString& name) {
    const QByteArray n = name.toLatin1();
    // An empty name skips the lookup and ends as an empty description.
    const AVFilter* f = n.isEmpty() ? nullptr : avfilter_get_by_name(n.constData());
    if (!f || !f->description) return QString();
    return QString::fromUtf8(f->description);
}

}  // namespace QtAV
