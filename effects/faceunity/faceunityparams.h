#pragma once

// The beauty parameters record of the process. The client's beauty panel
// reads and edits it in place, so member order and types are part of the
// library's interface.

#include "faceunity_global.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace FaceUnity {

// 0 and 1 take the background from the segmentation plug-in (1: its lightest
// model); any other value is the SDK's own background.
enum BackgroundMode : int {
    NORMAL = 0,
    LOW_PERFORMANCE = 1,
};

struct BeautyParam {
    bool bStrParam = false;  // true: a text, sent as strParam; false: sent as curValue
    QString name;
    double curValue = 0.0;
    double maxValue = 1.0;   // the slider's top; never sent to the SDK
    QString strParam;
};

struct EffectAsset {
    QString name;        // the folder's name
    QString bundlePath;  // absolute paths of the folder's files
    QString pngPath;
    QString gifPath;
    QString pngName;     // the picture's base name, the item's label
};

struct FaceUnityParams {
    QMap<QString, BeautyParam> beautyParams;
    QMap<QString, EffectAsset> stickers;
    QMap<QString, EffectAsset> backgrounds;
    QStringList recentlyStickerNameList;  // most recent first
    QString curStickerName;
    QString curBackgroundName;
    int backgroundMode = NORMAL;
};

// The record, built on first use from the built-in rows, the asset folders and
// "faceunityparams.json"; lives until the process ends. The first call is
// serialised, so concurrent first calls get one record.
KTVOFACEUNITY_EXPORT FaceUnityParams* getFaceUnityParams();

// Writes the record to "faceunityparams.json"; the library never saves by itself.
KTVOFACEUNITY_EXPORT void saveFaceUnityParams();

}  // namespace FaceUnity
