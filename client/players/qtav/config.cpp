/*
 * Keeps the player's settings in memory and mirrors them to an INI file. A single table pairs each
 * file key with a default, a loading function that goes through the public setter and a saving
 * function that goes through the getter; reload and save simply walk that table. Setters ignore an
 * equal value, and most announce a real change with a signal of their own followed by the general
 * changed(). The loading flag keeps a setter that saves at once from writing the file while reload
 * is still reading it. The first call of instance() fixes the file path, so a test path has to be
 * set earlier, and the application object must already exist by then.
 */
#include "config.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QSettings>
#include <QStandardPaths>

#include <mutex>

#include "config_p.h"
#include "session/makefolder.h"

namespace {

// Default text for the user shader's sampling step. It reads the texture at 1.0-pos.x, so a point
// at x = 0.25 takes its colour from x = 0.75, while y stays as it is.
const char kMirrorSample[] =
    "// horizontal mirror effect\n"
    "vec4 sample2d(sampler2D tex, vec2 pos, int p) {\n"
    "    return texture(tex, vec2(1.0-pos.x, pos.y));\n"
    "}";
// Default text for the step after sampling. Each colour channel is inverted, 0.2 becoming 0.8, and
// alpha is left alone.
const char kNegatePostProcess[] =
    "//negate color effect\n"
    "gl_FragColor.rgb = vec3(1.0-gl_FragColor.r, 1.0-gl_FragColor.g, 1.0-gl_FragColor.b);";

// Used both for the initial member and for the table's default, so the two compare equal and a
// first load without a stored font raises no signal.
QFont defaultSubtitleFont() {
    QFont font;
    font.setPointSize(20);
    font.setBold(true);
    return font;
}

QString picturesDir() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

// The enum's meta data turns OpenGLType values into their key names and back for the settings
// file.
QMetaEnum openGLTypeEnum() {
    return QMetaEnum::fromType<Config::OpenGLType>();
}

// A function-local static, so the path can be set before the Config object exists.
QString& testFilePath() {
    static QString path;
    return path;
}

QString& processName() {
    static QString name;
    return name;
}

// One old file into its new place. A failed copy keeps the old file, so no
// data is lost; the caller logs it.
bool moveFile(const QString& from, const QString& to) {
    // QFile::copy does not create folders, so the target's folder has to be there first.
    KtVoCore::makeFolder(QFileInfo(to).absolutePath());
    // QFile::copy refuses to overwrite, so a file already at the target also counts as a failure
    // and both files stay as they are.
    if (!QFile::copy(from, to)) return false;
    QFile::remove(from);
    return true;
}

}  // namespace

namespace ConfigDetail {

// Takes over the data of an older layout. The folder "data" beside the program is preferred, and
// ".QtAV" in the home folder is looked at only when the first is absent. Nothing is moved when
// neither exists or when the new settings file is already there, so existing settings are not
// replaced.
void moveOldData(const QString& appDir, const QString& settingsFile) {
    QString old = appDir + QStringLiteral("/data");
    if (!QDir(old).exists()) old = QDir::homePath() + QStringLiteral("/.QtAV");
    if (!QDir(old).exists() || QFile::exists(settingsFile)) return;
    // The old file is named after the application name known to Qt, not after the name given to
    // setName.
    const QString oldIni = old + "/" + QCoreApplication::applicationName() + ".ini";
    if (QFile::exists(oldIni) && !moveFile(oldIni, settingsFile))
        qWarning() << "error to move old config file" << oldIni;
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The playlist and the history go to the per-user data folder, not beside the settings file.
    // Each file is handled separately: a failure is logged and the next one is still tried.
    const QString playlist = old + QStringLiteral("/playlist.qds");
    if (QFile::exists(playlist) && !moveFile(playlist, dataDir + QStringLiteral("/playlist.qds")))
        qWarning("error to move old playlist data");
    const QString history = old + QStringLiteral("/history.qds");
    if (QFile::exists(history) && !moveFile(history, dataDir + QStringLiteral("/history.qds")))
        qWarning("error to move old history data");
}

}  // namespace ConfigDetail

// The state behind Config. Every value member has a row in the entries() table, so the initial
// values here last only until the constructor's reload. They match the table's defaults, which
// keeps a first load without a file almost silent; the capture folder is the exception, since its
// empty default is replaced while loading. A new setting needs its default in both places.
class Config::Data {
public:
    explicit Data(const QString& path) : file(path) {
        // The old data must be moved before reload opens the file, otherwise the first run would
        // read only defaults.
        if (!QFile::exists(file))
            ConfigDetail::moveOldData(QCoreApplication::applicationDirPath(), file);
    }

    QString file;
    // True only while reload runs; save returns at once when it is set.
    bool loading = false;

    QString m_logLevel = QString();
    QString m_language = QStringLiteral("system");
    QString m_lastFile = QString();
    qreal m_timeout = 30.0;
    bool m_abortOnTimeout = true;
    qreal m_forceFrameRate = 0.0;
    QStringList m_decoderPriorityNames =
        QStringList{QStringLiteral("HW"), QStringLiteral("FFmpeg")};
    bool m_zeroCopy = true;
    QString m_captureDir = QString();
    QString m_captureFormat = QStringLiteral("png");
    int m_captureQuality = 100;
    bool m_subtitleEnabled = true;
    bool m_subtitleAutoLoad = true;
    QStringList m_subtitleEngines = QStringList{QStringLiteral("FFmpeg"), QStringLiteral("LibASS")};
    qreal m_subtitleDelay = 0.0;
    QFont m_subtitleFont = defaultSubtitleFont();
    QColor m_subtitleColor = QColor(Qt::white);
    QColor m_subtitleOutlineColor = QColor(Qt::blue);
    bool m_subtitleOutline = true;
    int m_subtitleBottomMargin = 8;
    QString m_assFontFile = QString();
    bool m_assFontFileForced = false;
    QString m_assFontsDir = QString();
    bool m_previewEnabled = true;
    int m_previewWidth = 160;
    int m_previewHeight = 90;
    bool m_avformatOptionsEnabled = false;
    bool m_avioDirect = false;
    uint m_probeSize = 5000000u;
    int m_analyzeDuration = 5000000;
    QString m_avformatExtra = QString();
    bool m_avfilterVideoEnable = true;
    QString m_avfilterVideoOptions = QString();
    bool m_avfilterAudioEnable = true;
    QString m_avfilterAudioOptions = QString();
    bool m_eGL = false;
    // Held as an int; the getter and setter convert from and to the enum.
    int m_openGLType = Config::OpenGLES;
    QString m_aNGLEPlatform = QStringLiteral("d3d9");
    bool m_userShaderEnabled = false;
    bool m_intermediateFBO = false;
    QString m_fragHeader = QString();
    QString m_fragSample = QString::fromLatin1(kMirrorSample);
    QString m_fragPostProcess = QString::fromLatin1(kNegatePostProcess);
    int m_bufferValue = -1;
};

namespace {

// The file's keys in file order: group, key, default, load into the setter, value to save.
struct Entry {
    // An empty group puts the key at the top level of the file.
    const char* group;
    const char* key;
    QVariant def;
    // Plain function pointers suffice because the table's lambdas capture nothing. Loading through
    // the setter means that the usual equality checks and change signals apply to values from the
    // file too.
    void (*load)(Config& c, const QVariant& v);
    QVariant (*save)(const Config& c);
};

const QVector<Entry>& entries() {
    // Built once, at the first call. The order of the rows is also the order in which reload calls
    // the setters and raises their signals.
    static const QVector<Entry> table = {
        {"", "log", QVariant(QString()),
         [](Config& c, const QVariant& v) { c.setLogLevel(v.toString()); },
         [](const Config& c) -> QVariant { return c.logLevel(); }},
        {"", "language", QVariant(QStringLiteral("system")),
         [](Config& c, const QVariant& v) { c.setLanguage(v.toString()); },
         [](const Config& c) -> QVariant { return c.language(); }},
        {"", "last_file", QVariant(QString()),
         [](Config& c, const QVariant& v) { c.setLastFile(v.toString()); },
         [](const Config& c) -> QVariant { return c.lastFile(); }},
        {"", "timeout", QVariant(30.0),
         [](Config& c, const QVariant& v) { c.setTimeout(v.toReal()); },
         [](const Config& c) -> QVariant { return c.timeout(); }},
        {"", "abort_timeout", QVariant(true),
         [](Config& c, const QVariant& v) { c.setAbortOnTimeout(v.toBool()); },
         [](const Config& c) -> QVariant { return c.abortOnTimeout(); }},
        {"", "force_fps", QVariant(0.0),
         [](Config& c, const QVariant& v) { c.setForceFrameRate(v.toReal()); },
         [](const Config& c) -> QVariant { return c.forceFrameRate(); }},
        {"decoder/video", "priority", QVariant(QStringLiteral("HW FFmpeg")),
         [](Config& c, const QVariant& v) {
             // The order is kept: "HW FFmpeg" becomes the list HW, FFmpeg. Empty parts are
             // dropped, so doubled spaces do no harm and an empty text gives an empty list.
             c.setDecoderPriorityNames(v.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts));
         },
         [](const Config& c) -> QVariant {
             // The space is the separator in the file, so a decoder name must not contain one, or
             // it would come back as two names.
             return c.decoderPriorityNames().join(QLatin1Char(' '));
         }},
        {"decoder/video", "zeroCopy", QVariant(true),
         [](Config& c, const QVariant& v) { c.setZeroCopy(v.toBool()); },
         [](const Config& c) -> QVariant { return c.zeroCopy(); }},
        {"capture", "dir", QVariant(QString()),
         [](Config& c, const QVariant& v) {
             // An empty or missing folder turns into the user's pictures folder. Clearing the
             // folder therefore lasts only until the next load.
             c.setCaptureDir(v.toString().isEmpty() ? picturesDir() : v.toString());
         },
         [](const Config& c) -> QVariant { return c.captureDir(); }},
        {"capture", "format", QVariant(QStringLiteral("png")),
         [](Config& c, const QVariant& v) { c.setCaptureFormat(v.toString()); },
         [](const Config& c) -> QVariant { return c.captureFormat(); }},
        {"capture", "quality", QVariant(100),
         [](Config& c, const QVariant& v) { c.setCaptureQuality(v.toInt()); },
         [](const Config& c) -> QVariant { return c.captureQuality(); }},
        {"subtitle", "enabled", QVariant(true),
         [](Config& c, const QVariant& v) { c.setSubtitleEnabled(v.toBool()); },
         [](const Config& c) -> QVariant { return c.subtitleEnabled(); }},
        {"subtitle", "autoLoad", QVariant(true),
         [](Config& c, const QVariant& v) { c.setSubtitleAutoLoad(v.toBool()); },
         [](const Config& c) -> QVariant { return c.subtitleAutoLoad(); }},
        {"subtitle", "engines",
         QVariant(QStringList{QStringLiteral("FFmpeg"), QStringLiteral("LibASS")}),
         [](Config& c, const QVariant& v) { c.setSubtitleEngines(v.toStringList()); },
         [](const Config& c) -> QVariant { return c.subtitleEngines(); }},
        {"subtitle", "delay", QVariant(0.0),
         [](Config& c, const QVariant& v) { c.setSubtitleDelay(v.toReal()); },
         [](const Config& c) -> QVariant { return c.subtitleDelay(); }},
        {"subtitle", "font", QVariant(defaultSubtitleFont()),
         [](Config& c, const QVariant& v) { c.setSubtitleFont(v.value<QFont>()); },
         [](const Config& c) -> QVariant { return c.subtitleFont(); }},
        {"subtitle", "color", QVariant(QColor(Qt::white)),
         [](Config& c, const QVariant& v) { c.setSubtitleColor(v.value<QColor>()); },
         [](const Config& c) -> QVariant { return c.subtitleColor(); }},
        {"subtitle", "outline_color", QVariant(QColor(Qt::blue)),
         [](Config& c, const QVariant& v) { c.setSubtitleOutlineColor(v.value<QColor>()); },
         [](const Config& c) -> QVariant { return c.subtitleOutlineColor(); }},
        {"subtitle", "outline", QVariant(true),
         [](Config& c, const QVariant& v) { c.setSubtitleOutline(v.toBool()); },
         [](const Config& c) -> QVariant { return c.subtitleOutline(); }},
        {"subtitle", "bottom margin", QVariant(8),
         [](Config& c, const QVariant& v) { c.setSubtitleBottomMargin(v.toInt()); },
         [](const Config& c) -> QVariant { return c.subtitleBottomMargin(); }},
        {"subtitle/ass", "font_file", QVariant(QString()),
         [](Config& c, const QVariant& v) { c.setAssFontFile(v.toString()); },
         [](const Config& c) -> QVariant { return c.assFontFile(); }},
        {"subtitle/ass", "force_font_file", QVariant(false),
         [](Config& c, const QVariant& v) { c.setAssFontFileForced(v.toBool()); },
         [](const Config& c) -> QVariant { return c.assFontFileForced(); }},
        {"subtitle/ass", "fonts_dir", QVariant(QString()),
         [](Config& c, const QVariant& v) { c.setAssFontsDir(v.toString()); },
         [](const Config& c) -> QVariant { return c.assFontsDir(); }},
        {"preview", "enabled", QVariant(true),
         [](Config& c, const QVariant& v) { c.setPreviewEnabled(v.toBool()); },
         [](const Config& c) -> QVariant { return c.previewEnabled(); }},
        {"preview", "width", QVariant(160),
         [](Config& c, const QVariant& v) { c.setPreviewWidth(v.toInt()); },
         [](const Config& c) -> QVariant { return c.previewWidth(); }},
        {"preview", "height", QVariant(90),
         [](Config& c, const QVariant& v) { c.setPreviewHeight(v.toInt()); },
         [](const Config& c) -> QVariant { return c.previewHeight(); }},
        {"avformat", "enable", QVariant(false),
         [](Config& c, const QVariant& v) { c.setAvformatOptionsEnabled(v.toBool()); },
         [](const Config& c) -> QVariant { return c.avformatOptionsEnabled(); }},
        {"avformat", "avioflags", QVariant(0),
         [](Config& c, const QVariant& v) {
             // Only the exact text "direct" switches the option on. The default 0 reads as "0" and
             // so means off, as does any other text.
             c.setAvioDirect(v.toString() == QLatin1String("direct"));
         },
         [](const Config& c) -> QVariant {
             // Writes "0" for off, which the loader above reads back as off.
             return c.avioDirect() ? QStringLiteral("direct") : QStringLiteral("0");
         }},
        {"avformat", "probesize", QVariant(5000000u),
         [](Config& c, const QVariant& v) { c.setProbeSize(v.toUInt()); },
         [](const Config& c) -> QVariant { return c.probeSize(); }},
        {"avformat", "analyzeduration", QVariant(5000000),
         [](Config& c, const QVariant& v) { c.setAnalyzeDuration(v.toInt()); },
         [](const Config& c) -> QVariant { return c.analyzeDuration(); }},
        {"avformat", "extra", QVariant(QString()),
         [](Config& c, const QVariant& v) { c.setAvformatExtra(v.toString()); },
         [](const Config& c) -> QVariant { return c.avformatExtra(); }},
        {"avfilterVideo", "enable", QVariant(true),
         [](Config& c, const QVariant& v) { c.setAvfilterVideoEnable(v.toBool()); },
         [](const Config& c) -> QVariant { return c.avfilterVideoEnable(); }},
        {"avfilterVideo", "options", QVariant(QString()),
         [](Config& c, const QVariant& v) { c.setAvfilterVideoOptions(v.toString()); },
         [](const Config& c) -> QVariant { return c.avfilterVideoOptions(); }},
        {"avfilterAudio", "enable", QVariant(true),
         [](Config& c, const QVariant& v) { c.setAvfilterAudioEnable(v.toBool()); },
         [](const Config& c) -> QVariant { return c.avfilterAudioEnable(); }},
        {"avfilterAudio", "options", QVariant(QString()),
         [](Config& c, const QVariant& v) { c.setAvfilterAudioOptions(v.toString()); },
         [](const Config& c) -> QVariant { return c.avfilterAudioOptions(); }},
        {"opengl", "egl", QVariant(false),
         [](Config& c, const QVariant& v) { c.setEGL(v.toBool()); },
         [](const Config& c) -> QVariant { return c.EGL(); }},
        {"opengl", "type", QVariant(QStringLiteral("OpenGLES")),
         [](Config& c, const QVariant& v) {
             // The file holds the enum's key name, such as "OpenGLES", so a stored setting does
             // not depend on the enum's numbers. The temporary byte array lives until the call is
             // over, which keeps the constData pointer valid.
             c.setOpenGLType(Config::OpenGLType(
                 openGLTypeEnum().keysToValue(v.toString().toLatin1().constData())));
         },
         [](const Config& c) -> QVariant {
             return QString::fromLatin1(openGLTypeEnum().valueToKey(int(c.openGLType())));
         }},
        {"opengl", "angle_platform", QVariant(QStringLiteral("d3d9")),
         [](Config& c, const QVariant& v) { c.setANGLEPlatform(v.toString()); },
         [](const Config& c) -> QVariant { return c.ANGLEPlatform(); }},
        {"shader", "enable", QVariant(false),
         [](Config& c, const QVariant& v) { c.setUserShaderEnabled(v.toBool()); },
         [](const Config& c) -> QVariant { return c.userShaderEnabled(); }},
        {"shader", "fbo", QVariant(false),
         [](Config& c, const QVariant& v) { c.setIntermediateFBO(v.toBool()); },
         [](const Config& c) -> QVariant { return c.intermediateFBO(); }},
        {"shader", "fragHeader", QVariant(QString()),
         [](Config& c, const QVariant& v) { c.setFragHeader(v.toString()); },
         [](const Config& c) -> QVariant { return c.fragHeader(); }},
        {"shader", "fragSample", QVariant(QString::fromLatin1(kMirrorSample)),
         [](Config& c, const QVariant& v) { c.setFragSample(v.toString()); },
         [](const Config& c) -> QVariant { return c.fragSample(); }},
        {"shader", "fragPostProcess", QVariant(QString::fromLatin1(kNegatePostProcess)),
         [](Config& c, const QVariant& v) { c.setFragPostProcess(v.toString()); },
         [](const Config& c) -> QVariant { return c.fragPostProcess(); }},
        {"buffer", "value", QVariant(-1),
         [](Config& c, const QVariant& v) { c.setBufferValue(v.toInt()); },
         [](const Config& c) -> QVariant { return c.bufferValue(); }},
    };
    return table;
}

// Joins group and key with a slash: "capture" and "dir" give "capture/dir", and a group may hold a
// slash itself, as in "decoder/video/priority". With an empty group the key stands alone, as in
// "log". Both reload and save use this, so they agree on the names.
QString fullKey(const Entry& e) {
    return e.group[0] ? QString::fromLatin1(e.group) + "/" + QLatin1String(e.key)
                      : QString::fromLatin1(e.key);
}

}  // namespace

// The object is created at the first call, and the path is chosen only then: the test path if one
// is set, otherwise config/qtavplayer.ini under the program's folder. Later calls return the same
// object.
Config& Config::instance() {
    static Config config(testFilePath().isEmpty() ? QCoreApplication::applicationDirPath() +
                                                        QStringLiteral("/config/qtavplayer.ini")
                                                  : testFilePath());
    return config;
}

// Has an effect only before the first instance() call, since the path is read once.
void Config::setFilePathForTesting(const QString& path) {
    testFilePath() = path;
}

// Sets the name that defaultConfigFile puts before ".ini". It does not alter the file that
// instance() uses.
void Config::setName(const QString& name) {
    processName() = name;
}

QString Config::getName() {
    return processName();
}

QString Config::defaultDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Builds the path from the current name, so setName has to come first; with the name "player" the
// result ends in "/player.ini".
QString Config::defaultConfigFile() {
    return defaultDir() + "/" + getName() + ".ini";
}

// Creating Data may move old files, and that has to be over before reload reads the settings.
Config::Config(const QString& filePath) : d(std::make_unique<Data>(filePath)) {
    // Most setters change only the memory, so this save at the end of the event loop is what
    // carries their values to the file.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Config::save);
    reload();
}

// Defined here because the unique_ptr needs the complete Data type to delete it, and Data is
// defined only in this file.
Config::~Config() = default;

// Reads every row again. A key that is absent from the file gets its table default, so unsaved
// changes in memory are overwritten. Signals are raised only for values that really differ, and
// slots may run in the middle of the loop, when later rows still hold their old values.
void Config::reload() {
    // setDecoderPriorityNames and setZeroCopy call save themselves. Without the flag they would
    // write the file while the later rows are not loaded yet.
    d->loading = true;
    QSettings settings(d->file, QSettings::IniFormat);
    for (const Entry& e : entries()) e.load(*this, settings.value(fullKey(e), e.def));
    d->loading = false;
}

// Writes every row, changed or not. Keys in the file that the table does not know are left in
// place, because QSettings merges its values into the existing file.
void Config::save() {
    if (d->loading) return;
    qDebug().noquote().nospace() << "sync config to " << d->file;
    KtVoCore::makeFolder(QFileInfo(d->file).absolutePath());
    // QSettings writes pending values at the latest in its destructor, which runs at the end of
    // this function, after the last log line.
    QSettings settings(d->file, QSettings::IniFormat);
    for (const Entry& e : entries()) settings.setValue(fullKey(e), e.save(*this));
    qDebug() << "sync end";
}

// Returns to the defaults by deleting the file and loading again. If the file cannot be removed,
// which includes a file that does not exist, the values in memory stay untouched and the result is
// false.
bool Config::reset() {
    QFile file(d->file);
    if (!file.remove()) {
        qWarning().noquote().nospace() << "Failed to remove config file: " << file.errorString();
        return false;
    }
    // With the file gone, every lookup falls back to its default; save then writes a fresh file
    // with those values.
    reload();
    save();
    return true;
}

// Collects the options in a hash. The free text goes in first and the dedicated settings after it,
// so these win on the same key: with the extra text "probesize=32" and a probe size of 5000000 the
// result is 5000000. The method does not look at avformatOptionsEnabled and returns the options
// either way.
QVariantHash Config::avformatOptions() const {
    QVariantHash options;
    if (!d->m_avformatExtra.isEmpty()) {
        for (const QString& part : d->m_avformatExtra.split(QLatin1Char(' '))) {
            const int eq = part.indexOf(QLatin1Char('='));
            // Skips words without "=", including the empty parts that doubled spaces leave behind.
            if (eq < 0) continue;
            // Cuts at the first "=" only, so "a=b=c" gives the key "a" with the value "b=c". These
            // values stay strings, and a repeated key keeps the last one.
            options[part.left(eq)] = part.mid(eq + 1);
        }
    }
    // Zero means not set: the key is left out, and a value from the extra text then remains.
    if (d->m_probeSize != 0) options[QStringLiteral("probesize")] = d->m_probeSize;
    if (d->m_analyzeDuration != 0)
        options[QStringLiteral("analyzeduration")] = d->m_analyzeDuration;
    // When off, nothing is added, so an "avioflags" from the extra text passes through.
    if (d->m_avioDirect) options[QStringLiteral("avioflags")] = QStringLiteral("direct");
    return options;
}

QVariantList Config::history() const {
    return QVariantList();
}

void Config::addHistory(const QVariantMap&) {}
void Config::removeHistory(const QString&) {}
void Config::clearHistory() {}

QString Config::logLevel() const {
    return d->m_logLevel;
}

void Config::setLogLevel(const QString& value) {
    // Lower-cased before the comparison, so "Debug" after "debug" counts as no change, and the
    // getter returns lower case.
    const QString lower = value.toLower();
    if (d->m_logLevel == lower) return;
    d->m_logLevel = lower;
    emit logLevelChanged();
    emit changed();
}

QString Config::language() const {
    return d->m_language;
}

void Config::setLanguage(const QString& value) {
    // The early return, repeated in most setters, stops endless rounds when a slot writes the same
    // value back.
    if (d->m_language == value) return;
    // The value is stored before the signals go out, so a slot that calls the getter already sees
    // the new one. The same order holds in the other setters that emit.
    d->m_language = value;
    emit languageChanged();
    emit changed();
}

QString Config::lastFile() const {
    return d->m_lastFile;
}

void Config::setLastFile(const QString& value) {
    if (d->m_lastFile == value) return;
    d->m_lastFile = value;
    emit lastFileChanged();
    emit changed();
}

qreal Config::timeout() const {
    return d->m_timeout;
}

void Config::setTimeout(qreal value) {
    // An exact comparison of floating-point values: even a tiny difference counts as a change and
    // raises the signals.
    if (d->m_timeout == value) return;
    d->m_timeout = value;
    emit timeoutChanged();
    emit changed();
}

bool Config::abortOnTimeout() const {
    return d->m_abortOnTimeout;
}

void Config::setAbortOnTimeout(bool value) {
    if (d->m_abortOnTimeout == value) return;
    d->m_abortOnTimeout = value;
    emit abortOnTimeoutChanged();
    emit changed();
}

qreal Config::forceFrameRate() const {
    return d->m_forceFrameRate;
}

void Config::setForceFrameRate(qreal value) {
    if (d->m_forceFrameRate == value) return;
    d->m_forceFrameRate = value;
    emit forceFrameRateChanged();
    emit changed();
}

QStringList Config::decoderPriorityNames() const {
    return d->m_decoderPriorityNames;
}

void Config::setDecoderPriorityNames(const QStringList& value) {
    // List equality includes the order, so swapping HW and FFmpeg is a change, as it must be for a
    // priority list.
    if (d->m_decoderPriorityNames == value) {
        qDebug("decoderPriority not changed");
        return;
    }
    d->m_decoderPriorityNames = value;
    emit decoderPriorityNamesChanged();
    emit changed();
    // Written at once instead of waiting for the program's end. Coming after the signals, the save
    // also includes whatever a directly connected slot has changed in other settings. During
    // reload it does nothing.
    save();
}

bool Config::zeroCopy() const {
    return d->m_zeroCopy;
}

void Config::setZeroCopy(bool value) {
    if (d->m_zeroCopy == value) return;
    d->m_zeroCopy = value;
    emit zeroCopyChanged();
    emit changed();
    // Saved at once, as with the decoder priority; during reload the call returns without writing.
    save();
}

QString Config::captureDir() const {
    return d->m_captureDir;
}

void Config::setCaptureDir(const QString& value) {
    if (d->m_captureDir == value) return;
    d->m_captureDir = value;
    // The signal carries the new value, so it can be connected straight to a widget's setter, as
    // the capture page does with its line edit.
    emit captureDirChanged(d->m_captureDir);
    emit changed();
}

QString Config::captureFormat() const {
    return d->m_captureFormat;
}

void Config::setCaptureFormat(const QString& value) {
    // Stored exactly as given, without changing the case. The capture page looks the text up
    // case-sensitively, so the spelling matters.
    if (d->m_captureFormat == value) return;
    d->m_captureFormat = value;
    emit captureFormatChanged(d->m_captureFormat);
    emit changed();
}

int Config::captureQuality() const {
    return d->m_captureQuality;
}

void Config::setCaptureQuality(int value) {
    if (d->m_captureQuality == value) return;
    // No range is enforced here; the limits 0 to 100 come from the slider on the capture page.
    d->m_captureQuality = value;
    emit captureQualityChanged(d->m_captureQuality);
    emit changed();
}

bool Config::subtitleEnabled() const {
    return d->m_subtitleEnabled;
}

void Config::setSubtitleEnabled(bool value) {
    if (d->m_subtitleEnabled == value) return;
    d->m_subtitleEnabled = value;
    emit subtitleEnabledChanged();
    emit changed();
}

bool Config::subtitleAutoLoad() const {
    return d->m_subtitleAutoLoad;
}

void Config::setSubtitleAutoLoad(bool value) {
    if (d->m_subtitleAutoLoad == value) return;
    d->m_subtitleAutoLoad = value;
    emit subtitleAutoLoadChanged();
    emit changed();
}

QStringList Config::subtitleEngines() const {
    return d->m_subtitleEngines;
}

void Config::setSubtitleEngines(const QStringList& value) {
    // The order of the engines counts in this comparison too.
    if (d->m_subtitleEngines == value) return;
    d->m_subtitleEngines = value;
    emit subtitleEnginesChanged();
    emit changed();
}

qreal Config::subtitleDelay() const {
    return d->m_subtitleDelay;
}

void Config::setSubtitleDelay(qreal value) {
    if (d->m_subtitleDelay == value) return;
    d->m_subtitleDelay = value;
    emit subtitleDelayChanged();
    emit changed();
}

QFont Config::subtitleFont() const {
    return d->m_subtitleFont;
}

void Config::setSubtitleFont(const QFont& value) {
    if (d->m_subtitleFont == value) return;
    d->m_subtitleFont = value;
    emit subtitleFontChanged();
    emit changed();
}

QColor Config::subtitleColor() const {
    return d->m_subtitleColor;
}

void Config::setSubtitleColor(const QColor& value) {
    // QColor equality also looks at the colour model, so the same visible colour given as HSV
    // instead of RGB counts as a change.
    if (d->m_subtitleColor == value) return;
    d->m_subtitleColor = value;
    emit subtitleColorChanged();
    emit changed();
}

QColor Config::subtitleOutlineColor() const {
    return d->m_subtitleOutlineColor;
}

void Config::setSubtitleOutlineColor(const QColor& value) {
    if (d->m_subtitleOutlineColor == value) return;
    d->m_subtitleOutlineColor = value;
    emit subtitleOutlineColorChanged();
    emit changed();
}

bool Config::subtitleOutline() const {
    return d->m_subtitleOutline;
}

void Config::setSubtitleOutline(bool value) {
    if (d->m_subtitleOutline == value) return;
    d->m_subtitleOutline = value;
    emit subtitleOutlineChanged();
    emit changed();
}

int Config::subtitleBottomMargin() const {
    return d->m_subtitleBottomMargin;
}

void Config::setSubtitleBottomMargin(int value) {
    if (d->m_subtitleBottomMargin == value) return;
    d->m_subtitleBottomMargin = value;
    emit subtitleBottomMarginChanged();
    emit changed();
}

QString Config::assFontFile() const {
    return d->m_assFontFile;
}

void Config::setAssFontFile(const QString& value) {
    if (d->m_assFontFile == value) return;
    d->m_assFontFile = value;
    emit assFontFileChanged();
    emit changed();
}

bool Config::assFontFileForced() const {
    return d->m_assFontFileForced;
}

void Config::setAssFontFileForced(bool value) {
    // Changes the flag alone; the font file itself is a separate setting and is not checked here.
    if (d->m_assFontFileForced == value) return;
    d->m_assFontFileForced = value;
    emit assFontFileForcedChanged();
    emit changed();
}

QString Config::assFontsDir() const {
    return d->m_assFontsDir;
}

void Config::setAssFontsDir(const QString& value) {
    if (d->m_assFontsDir == value) return;
    d->m_assFontsDir = value;
    emit assFontsDirChanged();
    emit changed();
}

bool Config::previewEnabled() const {
    return d->m_previewEnabled;
}

void Config::setPreviewEnabled(bool value) {
    if (d->m_previewEnabled == value) return;
    d->m_previewEnabled = value;
    emit previewEnabledChanged();
    emit changed();
}

int Config::previewWidth() const {
    return d->m_previewWidth;
}

void Config::setPreviewWidth(int value) {
    // Width and height are independent: going from 160 to 320 here leaves the height at 90, and
    // setting both raises changed() twice.
    if (d->m_previewWidth == value) return;
    d->m_previewWidth = value;
    emit previewWidthChanged();
    emit changed();
}

int Config::previewHeight() const {
    return d->m_previewHeight;
}

void Config::setPreviewHeight(int value) {
    if (d->m_previewHeight == value) return;
    d->m_previewHeight = value;
    emit previewHeightChanged();
    emit changed();
}

bool Config::avformatOptionsEnabled() const {
    return d->m_avformatOptionsEnabled;
}

void Config::setAvformatOptionsEnabled(bool value) {
    if (d->m_avformatOptionsEnabled == value) return;
    d->m_avformatOptionsEnabled = value;
    emit avformatOptionsEnabledChanged();
    emit changed();
}

bool Config::avioDirect() const {
    return d->m_avioDirect;
}

void Config::setAvioDirect(bool value) {
    if (d->m_avioDirect == value) return;
    // No signal is raised for this value, nor for the probe size, the analyze duration and the
    // extra text. Code that needs them has to ask again, for example through avformatOptions, and
    // the file receives them at the next save.
    d->m_avioDirect = value;
}

uint Config::probeSize() const {
    return d->m_probeSize;
}

void Config::setProbeSize(uint value) {
    if (d->m_probeSize == value) return;
    // Zero is a valid value here and makes avformatOptions leave the key out.
    d->m_probeSize = value;
}

int Config::analyzeDuration() const {
    return d->m_analyzeDuration;
}

void Config::setAnalyzeDuration(int value) {
    if (d->m_analyzeDuration == value) return;
    // As with the probe size, zero removes the key from avformatOptions.
    d->m_analyzeDuration = value;
}

QString Config::avformatExtra() const {
    return d->m_avformatExtra;
}

void Config::setAvformatExtra(const QString& value) {
    // Kept as raw text; it is split into options only when avformatOptions is called.
    d->m_avformatExtra = value;
}

bool Config::avfilterVideoEnable() const {
    return d->m_avfilterVideoEnable;
}

void Config::setAvfilterVideoEnable(bool value) {
    if (d->m_avfilterVideoEnable == value) return;
    d->m_avfilterVideoEnable = value;
    // The switch and the options text share this signal, so a slot has to read both getters to
    // learn what changed. Changing both settings raises it twice.
    emit avfilterVideoChanged();
    emit changed();
}

QString Config::avfilterVideoOptions() const {
    return d->m_avfilterVideoOptions;
}

void Config::setAvfilterVideoOptions(const QString& value) {
    if (d->m_avfilterVideoOptions == value) return;
    d->m_avfilterVideoOptions = value;
    emit avfilterVideoChanged();
    emit changed();
}

bool Config::avfilterAudioEnable() const {
    return d->m_avfilterAudioEnable;
}

void Config::setAvfilterAudioEnable(bool value) {
    if (d->m_avfilterAudioEnable == value) return;
    d->m_avfilterAudioEnable = value;
    // Shared with the audio options text, in the same way as for video.
    emit avfilterAudioChanged();
    emit changed();
}

QString Config::avfilterAudioOptions() const {
    return d->m_avfilterAudioOptions;
}

void Config::setAvfilterAudioOptions(const QString& value) {
    if (d->m_avfilterAudioOptions == value) return;
    d->m_avfilterAudioOptions = value;
    emit avfilterAudioChanged();
    emit changed();
}

bool Config::EGL() const {
    return d->m_eGL;
}

void Config::setEGL(bool value) {
    if (d->m_eGL == value) return;
    d->m_eGL = value;
    emit EGLChanged();
    emit changed();
}

Config::OpenGLType Config::openGLType() const {
    return Config::OpenGLType(d->m_openGLType);
}

void Config::setOpenGLType(OpenGLType value) {
    // Compared as int because the member is an int, not the enum.
    if (d->m_openGLType == int(value)) return;
    d->m_openGLType = int(value);
    emit openGLTypeChanged();
    emit changed();
}

QString Config::ANGLEPlatform() const {
    return d->m_aNGLEPlatform;
}

void Config::setANGLEPlatform(const QString& value) {
    if (d->m_aNGLEPlatform == value) return;
    d->m_aNGLEPlatform = value;
    emit ANGLEPlatformChanged();
    emit changed();
}

bool Config::userShaderEnabled() const {
    return d->m_userShaderEnabled;
}

void Config::setUserShaderEnabled(bool value) {
    if (d->m_userShaderEnabled == value) return;
    // Switches the flag only; the three shader texts keep their contents while it is off.
    d->m_userShaderEnabled = value;
    emit userShaderEnabledChanged();
    emit changed();
}

bool Config::intermediateFBO() const {
    return d->m_intermediateFBO;
}

void Config::setIntermediateFBO(bool value) {
    if (d->m_intermediateFBO == value) return;
    d->m_intermediateFBO = value;
    emit intermediateFBOChanged();
    emit changed();
}

QString Config::fragHeader() const {
    return d->m_fragHeader;
}

void Config::setFragHeader(const QString& value) {
    if (d->m_fragHeader == value) return;
    d->m_fragHeader = value;
    emit fragHeaderChanged();
    emit changed();
}

QString Config::fragSample() const {
    return d->m_fragSample;
}

void Config::setFragSample(const QString& value) {
    // Only the text is compared and stored. The shader source is not checked here, so a mistake in
    // it does not show at this point.
    if (d->m_fragSample == value) return;
    d->m_fragSample = value;
    emit fragSampleChanged();
    emit changed();
}

QString Config::fragPostProcess() const {
    return d->m_fragPostProcess;
}

void Config::setFragPostProcess(const QString& value) {
    if (d->m_fragPostProcess == value) return;
    d->m_fragPostProcess = value;
    emit fragPostProcessChanged();
    emit changed();
}

int Config::bufferValue() const {
    return d->m_bufferValue;
}

void Config::setBufferValue(int value) {
    if (d->m_bufferValue == value) return;
    // Stored without a range check, so the negative default -1 can be set again like any other
    // value.
    d->m_bufferValue = value;
    emit bufferValueChanged();
    emit changed();
}
