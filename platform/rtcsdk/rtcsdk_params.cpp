// Parameter texts: JSON objects whose known keys switch engine features. A
// text is checked whole before any of it applies.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "rtcsdk_engine.h"

using namespace agora::rtc;

namespace KtRtcInternal {

namespace {

// These keys take a plain boolean. The list serves the check alone; what each key switches is
// decided in setParameters, so a new flag needs an entry in both places.
const char* const kVideoFlags[] = {"rtc.video.capture", "che.video.local.capture",
                                   "che.video.local.render", "che.video.local.send"};

bool isVideoFlag(const QString& key) {
    for (const char* f : kVideoFlags)
        if (key == QLatin1String(f)) return true;
    return false;
}

// Why a value of a known key is refused, or empty when it is acceptable.
QString refusal(const QString& key, const QJsonValue& v) {
    if (key == "rtc.log_file")
        return v.isString() && !v.toString().isEmpty() ? QString() : "a file path";
    if (key == "che.video.localViewMirrorSetting") {
        // toString() gives an empty string for a value of another type, so a number or boolean
        // fails the comparison too.
        const QString s = v.toString();
        return s == "default" || s == "forceMirror" || s == "disableMirror"
                   ? QString()
                   : "default, forceMirror or disableMirror";
    }
    // The JSON type must match: 1 or "true" in quotes is refused.
    if (key == "che.audio.enable.agc" || key == "che.audio.loopback.recording" || isVideoFlag(key))
        return v.isBool() ? QString() : "true or false";
    if (key == "che.audio.volume_indication") {
        const QJsonObject o = v.toObject();
        // A missing interval reads as undefined, which is not a number, so it is refused as well.
        if (!v.isObject() || !o.value("interval").isDouble()) return "an object with an interval";
        for (const char* k : {"smooth", "vad"})
            if (o.contains(k) && !o.value(k).isDouble() && !o.value(k).isBool())
                return QString("a number for ") + k;
        return QString();
    }
    // Unknown keys pass: setParameters stores them without switching anything itself.
    return QString();
}

// QJsonDocument holds an object or an array at its top level, so other values need the detour
// through an array below.
QString compact(const QJsonValue& v) {
    if (v.isObject()) return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    // A scalar: wrap it in an array and strip the brackets.
    const QByteArray t = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // For true the text is [true], six characters; the middle four remain.
    return QString::fromUtf8(t.mid(1, t.size() - 2));
}

}  // namespace

int EngineCore::setParameters(const char* text) {
    // Comes before the checks, so a refused call is recorded too.
    record("setParameters", args(text), 1u << 0);
    if (!text) return -KT_ERR_INVALID_ARGUMENT;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    // Parsing needs no engine state and is done before the lock. From here to the return the mutex
    // is held, so others that take it never see half of a text applied.
    std::lock_guard<std::mutex> lock(m);
    if (!usable()) return -KT_ERR_NOT_INITIALIZED;
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        log("setParameters: not a JSON object (" + error.errorString().toStdString() + ")");
        return -KT_ERR_INVALID_ARGUMENT;
    }
    const QJsonObject params = doc.object();
    // The first pass only checks and the second only applies. With a valid rtc.video.capture and a
    // che.video.local.send of 1, the call fails and capture stays as it was.
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QString why = refusal(it.key(), it.value());
        if (!why.isEmpty()) {
            log("setParameters: " + it.key().toStdString() + " needs " + why.toStdString());
            return -KT_ERR_INVALID_ARGUMENT;
        }
    }
    std::string keys;
    for (auto it = params.begin(); it != params.end(); ++it) {
        const QString key = it.key();
        const QJsonValue v = it.value();
        // Stored for each key, known or not. Keys with no branch below, such as
        // che.audio.enable.agc, have no other effect in this loop.
        parameters[key.toStdString()] = compact(v).toStdString();
        keys += (keys.empty() ? "" : ",") + key.toStdString();
        if (key == "rtc.log_file") {
            openLog(v.toString().toStdString());
        } else if (key == "che.video.localViewMirrorSetting") {
            localViewMirror = v.toString().toStdString();
        } else if (key == "rtc.video.capture") {
            flagCapture = v.toBool();
            captureRequested = v.toBool();  // switched on outside a channel: a preview
        } else if (key == "che.video.local.capture") {
            flagLocalCapture = v.toBool();
        } else if (key == "che.video.local.render") {
            flagLocalRender = v.toBool();
        } else if (key == "che.video.local.send") {
            flagLocalSend = v.toBool();
        } else if (key == "che.audio.volume_indication") {
            const QJsonObject o = v.toObject();
            volumeInterval = o.value("interval").toInt();
            volumeSmooth = o.value("smooth").toInt();
            // Goes through a variant because refusal() lets vad be a number or a boolean: 1 and
            // true both switch it on, and a missing key leaves it off.
            volumeVad = o.value("vad").toVariant().toBool();
        }
    }
    // Parameter values may be private; the log names the keys only.
    log("parameters set: " + keys);
    // Called once, after the last key, so the engine reacts to the whole new set and not to each
    // step on the way. An empty object gets here too and succeeds.
    refresh();
    return 0;
}

}  // namespace KtRtcInternal
