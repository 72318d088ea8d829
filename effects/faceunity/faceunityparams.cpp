/*
 * Builds the one parameters record of the process, hands it out and writes it back as JSON. The
 * build layers its sources: default rows come first, then the asset folders fill the sticker and
 * background maps, and the saved file is merged last, because its rows replace defaults and its
 * names are checked against the maps. The maps themselves are left out of the saved file and
 * scanned afresh by each build.
 */
#include "faceunityinternal.h"
#include "faceunitystate.h"

#include "session/ktvocore.h"
#include "session/makefolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace FaceUnity {

namespace {

// Both are relative, so they resolve against the process's current directory at the moment the
// record is built.
const char kStickerFolder[] = "resources/faceunity/assets/stiker";
const char kBackgroundFolder[] = "resources/faceunity/assets/background";

// Holds plain literals instead of QStrings, so the table costs no work before main;
// insertBuiltInRows converts them and derives bStrParam from whether text is null.
struct BuiltInRow {
    const char* name;
    double curValue;
    double maxValue;
    const char* text;  // a text row's strParam, or null for a number
};

// The beautification item's parameter names go to the SDK unchanged. Two
// values are single-precision literals widened, and are saved with all digits.
const BuiltInRow kBuiltInRows[] = {
    {"color_level", 0.5, 1.0, nullptr},
    {"red_level", 0.5, 1.0, nullptr},
    {"eye_enlarging", 0.5, 1.0, nullptr},
    {"cheek_thinning", static_cast<double>(0.3f), 1.0, nullptr},
    {"blur_level", 0.0, 6.0, nullptr},
    {"change_frames", 0.0, 1.0, nullptr},
    {"cheek_narrow", 0.0, 1.0, nullptr},
    {"cheek_small", 0.0, 1.0, nullptr},
    {"cheek_v", 0.0, 1.0, nullptr},
    {"eye_bright", 0.0, 1.0, nullptr},
    {"face_shape", 4.0, 4.0, nullptr},
    {"face_shape_level", 1.0, 1.0, nullptr},
    {"filter_name", 0.0, 1.0, "red"},
    {"heavy_blur", 1.0, 1.0, nullptr},
    {"intensity_chin", 0.0, 1.0, nullptr},
    {"intensity_forehead", 0.0, 1.0, nullptr},
    {"intensity_mouth", 0.0, 1.0, nullptr},
    {"intensity_nose", 0.0, 1.0, nullptr},
    {"is_beauty_on", 1.0, 1.0, nullptr},
    {"nonshin_blur_scale", static_cast<double>(0.45f), 1.0, nullptr},
    {"skin_detect", 1.0, 1.0, nullptr},
    {"tooth_whiten", 0.0, 1.0, nullptr},
};

void insertBuiltInRows(FaceUnityParams& record) {
    for (const BuiltInRow& row : kBuiltInRows) {
        BeautyParam p;
        p.bStrParam = row.text != nullptr;
        p.name = QString::fromLatin1(row.name);
        p.curValue = row.curValue;
        p.maxValue = row.maxValue;
        p.strParam = row.text ? QString::fromLatin1(row.text) : QString();
        record.beautyParams.insert(p.name, p);
    }
}

enum class AssetKind { Sticker, Background };

// One item per subfolder; suffixes are matched case-sensitively and the last
// file of a kind, in name order ignoring case, wins.
void scanAssetFolder(const QString& folder, AssetKind kind, QMap<QString, EffectAsset>& into) {
    const QDir dir(folder);
    // A missing folder leaves the map empty, which makes mergeFileText drop the saved names of
    // that kind.
    if (!dir.exists()) return;
    const QFileInfoList subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders) {
        EffectAsset asset;
        asset.name = sub.fileName();
        const QFileInfoList files =
            QDir(sub.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            const QString path = file.absoluteFilePath();
            if (path.endsWith(QLatin1String(".bundle"))) {
                asset.bundlePath = path;
            } else if (path.endsWith(QLatin1String(".gif"))) {
                asset.gifPath = path;
            } else if (path.endsWith(QLatin1String(".png"))) {
                asset.pngPath = path;
                asset.pngName = file.baseName();
            }
        }
        const bool hasPicture = !asset.gifPath.isEmpty() || !asset.pngPath.isEmpty();
        // A sticker needs its bundle as well as a picture, since the bundle is what loadSticker
        // gives the SDK; a background passes with a picture alone.
        const bool hasItem = kind == AssetKind::Background || !asset.bundlePath.isEmpty();
        if (!asset.name.isEmpty() && hasPicture && hasItem) into.insert(asset.name, asset);
    }
}

// Each member is taken only when its JSON type fits; otherwise BeautyParam's default stays, so a
// row without maxValue gets 1.0. An array entry that is not an object arrives here as an empty one
// and yields an empty name, which the caller skips.
BeautyParam readRow(const QJsonObject& o) {
    BeautyParam p;
    const QJsonValue str = o.value(QLatin1String("bStrParam"));
    if (str.isBool()) p.bStrParam = str.toBool();
    const QJsonValue name = o.value(QLatin1String("name"));
    if (name.isString()) p.name = name.toString();
    const QJsonValue cur = o.value(QLatin1String("curValue"));
    if (cur.isDouble()) p.curValue = cur.toDouble();
    const QJsonValue max = o.value(QLatin1String("maxValue"));
    if (max.isDouble()) p.maxValue = max.toDouble();
    const QJsonValue text = o.value(QLatin1String("strParam"));
    if (text.isString()) p.strParam = text.toString();
    return p;
}

// Names of assets removed since the file was written are dropped.
void mergeFileText(FaceUnityParams& record, const QByteArray& text, const QString& path) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "face unity params file is not JSON:" << path << error.errorString();
        return;
    }
    // Valid JSON whose top level is an array gives an empty object here: the defaults stay and the
    // mode becomes NORMAL.
    const QJsonObject o = doc.object();
    const QJsonValue rows = o.value(QLatin1String("beautyParams"));
    if (rows.isArray()) {
        for (const QJsonValue& v : rows.toArray()) {
            const BeautyParam p = readRow(v.toObject());
            // The file's row replaces the built-in one whole, and a name the table lacks is added
            // as a new row.
            if (!p.name.isEmpty()) record.beautyParams.insert(p.name, p);
        }
    }
    const QString sticker = o.value(QLatin1String("curStickerName")).toString();
    // An absent or non-string member reads as an empty string, which no scanned asset has as its
    // name, so the current sticker stays unset.
    if (record.stickers.contains(sticker)) record.curStickerName = sticker;
    const QJsonValue recent = o.value(QLatin1String("recentlyStickerNameList"));
    if (recent.isArray()) {
        for (const QJsonValue& v : recent.toArray()) {
            const QString name = v.toString();
            if (record.stickers.contains(name)) record.recentlyStickerNameList.append(name);
        }
    }
    // A missing or non-numeric mode falls back to NORMAL; other whole numbers are kept as they
    // are, since values beyond 0 and 1 mean the SDK's own background.
    record.backgroundMode = o.value(QLatin1String("backgroundMode")).toInt(NORMAL);
    const QString background = o.value(QLatin1String("curBackgroundName")).toString();
    if (record.backgrounds.contains(background)) record.curBackgroundName = background;
}

}  // namespace

namespace Internal {

QString faceUnityParamsFilePath() {
    return CKtVoCore::instance()->getUserConfigDir() + QStringLiteral("/faceunityparams.json");
}

void buildFaceUnityParams(FaceUnityParams& record, const QString& filePath) {
    record = FaceUnityParams();
    insertBuiltInRows(record);
    scanAssetFolder(QString::fromLatin1(kStickerFolder), AssetKind::Sticker, record.stickers);
    scanAssetFolder(QString::fromLatin1(kBackgroundFolder), AssetKind::Background, record.backgrounds);
    QFile file(filePath);
    // Without a file, as before the first save, the built-in rows and scanned assets stand on
    // their own and backgroundMode keeps NORMAL.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "open face unity params file failed!" << filePath;
        return;
    }
    const QByteArray text = file.readAll();
    file.close();
    mergeFileText(record, text, filePath);
}

bool writeFaceUnityParams(const FaceUnityParams& record, const QString& filePath) {
    QJsonArray rows;
    for (auto it = record.beautyParams.cbegin(); it != record.beautyParams.cend(); ++it) {
        // The map key is written as the name, so the row comes back under the same key when read.
        rows.append(QJsonObject{
            {QStringLiteral("name"), it.key()},
            {QStringLiteral("bStrParam"), it->bStrParam},
            {QStringLiteral("curValue"), it->curValue},
            {QStringLiteral("maxValue"), it->maxValue},
            {QStringLiteral("strParam"), it->strParam},
        });
    }
    const QJsonObject o{
        {QStringLiteral("beautyParams"), rows},
        {QStringLiteral("recentlyStickerNameList"), QJsonArray::fromStringList(record.recentlyStickerNameList)},
        {QStringLiteral("curStickerName"), record.curStickerName},
        {QStringLiteral("curBackgroundName"), record.curBackgroundName},
        {QStringLiteral("backgroundMode"), record.backgroundMode},
    };
    // The configuration folder may not exist yet on a first run; settings
    // saved then would be lost.
    KtVoCore::makeFolder(QFileInfo(filePath).absolutePath());
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "saveFaceUnityParams open failed:" << filePath;
        return false;
    }
    // QJsonObject keeps its keys sorted, so every object is written alphabetically.
    const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
    // QFile buffers what write accepts, so a full disk may only show at flush; testing both keeps
    // such a loss from returning true.
    if (file.write(text) != text.size() || !file.flush()) {
        qWarning() << "saveFaceUnityParams write failed:" << filePath << file.errorString();
        return false;
    }
    return true;
}

}  // namespace Internal

FaceUnityParams* getFaceUnityParams() {
    // A function-local static: concurrent first calls wait for one build.
    static FaceUnityParams* const record = [] {
        auto* r = new FaceUnityParams;
        Internal::buildFaceUnityParams(*r, Internal::faceUnityParamsFilePath());
        // Seeds the capture thread's copy before any caller has the pointer, so that thread can
        // read the mode without touching the record.
        g_backgroundModeCopy.store(r->backgroundMode);
        return r;
    }();
    return record;
}

// If this is the first use of the record, getFaceUnityParams builds it here, so the file is read
// before it is overwritten.
void saveFaceUnityParams() {
    Internal::writeFaceUnityParams(*getFaceUnityParams(), Internal::faceUnityParamsFilePath());
}

}  // namespace FaceUnity
