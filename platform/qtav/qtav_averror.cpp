/*
 * Turns an error into text: a detail given at construction wins, otherwise the code picks a fixed,
 * untranslated phrase.
 */
#include "qtav_averror.h"

namespace QtAV {

QString AVError::string() const {
    if (!m_detail.isEmpty()) return m_detail;
    switch (m_code) {
        case NoError:
            return QStringLiteral("No error");
        case OpenTimedout:
            return QStringLiteral("Open timed out");
        case OpenError:
            return QStringLiteral("Failed to open media");
        case FindStreamInfoError:
            return QStringLiteral("Failed to find stream info");
        case StreamNotFound:
            return QStringLiteral("Stream not found");
        case ReadTimedout:
            return QStringLiteral("Read timed out");
        case ReadError:
            return QStringLiteral("Read error");
        case SeekError:
            return QStringLiteral("Seek error");
        case ResourceError:
            return QStringLiteral("Resource error");
        case CodecError:
            return QStringLiteral("Codec error");
        // Leaves the switch for the shared fallback below, which also serves a value outside the
        // enum. Without a default label, a compiler can warn when a new code has no text here.
        case UnknowError:
            break;
    }
    return QStringLiteral("Unknown error");
}

}  // namespace QtAV
