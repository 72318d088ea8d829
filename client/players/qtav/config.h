/*
 * Declares a QObject settings store reached through instance(), since its constructor is private.
 * A caller sets a value, the private Data object behind the class holds it, and a signal tells
 * listeners to read it again through the getter. Loading takes the same road, because reload()
 * feeds the setters, so listeners handle values from the file and values from the user alike.
 * DecoderConfigPage is one such client: it reads its name list here, writes it back and listens
 * for its change. ConfigDialog calls save() after the pages have applied their values, and reset()
 * before they refill their controls.
 */
#pragma once

// The one settings object of the QtAV player code. Every setting is a
// property with a change signal; the whole set lives in
// "config/qtavplayer.ini" beside the program. Setters do nothing for an equal
// value; otherwise they store, emit the setting's signal, then changed().
// Belongs to the GUI thread; only its creation is guarded.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

// The properties make the settings reachable by name, from QML or through QObject::property(). A
// new setting needs its property line, getter and setter here, and a NOTIFY entry must name an
// existing signal. history is the one property without WRITE: an assignment through the property
// system fails, and the list changes through its own methods instead.
class Config : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString logLevel READ logLevel WRITE setLogLevel NOTIFY logLevelChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString lastFile READ lastFile WRITE setLastFile NOTIFY lastFileChanged)
    Q_PROPERTY(qreal timeout READ timeout WRITE setTimeout NOTIFY timeoutChanged)
    Q_PROPERTY(bool abortOnTimeout READ abortOnTimeout WRITE setAbortOnTimeout NOTIFY
                   abortOnTimeoutChanged)
    Q_PROPERTY(qreal forceFrameRate READ forceFrameRate WRITE setForceFrameRate NOTIFY
                   forceFrameRateChanged)
    Q_PROPERTY(QStringList decoderPriorityNames READ decoderPriorityNames WRITE
                   setDecoderPriorityNames NOTIFY decoderPriorityNamesChanged)
    Q_PROPERTY(bool zeroCopy READ zeroCopy WRITE setZeroCopy NOTIFY zeroCopyChanged)
    Q_PROPERTY(QString captureDir READ captureDir WRITE setCaptureDir NOTIFY captureDirChanged)
    Q_PROPERTY(
        QString captureFormat READ captureFormat WRITE setCaptureFormat NOTIFY captureFormatChanged)
    Q_PROPERTY(
        int captureQuality READ captureQuality WRITE setCaptureQuality NOTIFY captureQualityChanged)
    Q_PROPERTY(bool subtitleEnabled READ subtitleEnabled WRITE setSubtitleEnabled NOTIFY
                   subtitleEnabledChanged)
    Q_PROPERTY(bool subtitleAutoLoad READ subtitleAutoLoad WRITE setSubtitleAutoLoad NOTIFY
                   subtitleAutoLoadChanged)
    Q_PROPERTY(QStringList subtitleEngines READ subtitleEngines WRITE setSubtitleEngines NOTIFY
                   subtitleEnginesChanged)
    Q_PROPERTY(
        qreal subtitleDelay READ subtitleDelay WRITE setSubtitleDelay NOTIFY subtitleDelayChanged)
    Q_PROPERTY(
        QFont subtitleFont READ subtitleFont WRITE setSubtitleFont NOTIFY subtitleFontChanged)
    Q_PROPERTY(
        QColor subtitleColor READ subtitleColor WRITE setSubtitleColor NOTIFY subtitleColorChanged)
    Q_PROPERTY(QColor subtitleOutlineColor READ subtitleOutlineColor WRITE setSubtitleOutlineColor
                   NOTIFY subtitleOutlineColorChanged)
    Q_PROPERTY(bool subtitleOutline READ subtitleOutline WRITE setSubtitleOutline NOTIFY
                   subtitleOutlineChanged)
    Q_PROPERTY(int subtitleBottomMargin READ subtitleBottomMargin WRITE setSubtitleBottomMargin
                   NOTIFY subtitleBottomMarginChanged)
    Q_PROPERTY(QString assFontFile READ assFontFile WRITE setAssFontFile NOTIFY assFontFileChanged)
    Q_PROPERTY(bool assFontFileForced READ assFontFileForced WRITE setAssFontFileForced NOTIFY
                   assFontFileForcedChanged)
    Q_PROPERTY(QString assFontsDir READ assFontsDir WRITE setAssFontsDir NOTIFY assFontsDirChanged)
    Q_PROPERTY(bool previewEnabled READ previewEnabled WRITE setPreviewEnabled NOTIFY
                   previewEnabledChanged)
    Q_PROPERTY(int previewWidth READ previewWidth WRITE setPreviewWidth NOTIFY previewWidthChanged)
    Q_PROPERTY(
        int previewHeight READ previewHeight WRITE setPreviewHeight NOTIFY previewHeightChanged)
    Q_PROPERTY(bool avformatOptionsEnabled READ avformatOptionsEnabled WRITE
                   setAvformatOptionsEnabled NOTIFY avformatOptionsEnabledChanged)
    Q_PROPERTY(bool avioDirect READ avioDirect WRITE setAvioDirect)
    Q_PROPERTY(uint probeSize READ probeSize WRITE setProbeSize)
    Q_PROPERTY(int analyzeDuration READ analyzeDuration WRITE setAnalyzeDuration)
    Q_PROPERTY(QString avformatExtra READ avformatExtra WRITE setAvformatExtra)
    Q_PROPERTY(bool avfilterVideoEnable READ avfilterVideoEnable WRITE setAvfilterVideoEnable NOTIFY
                   avfilterVideoChanged)
    Q_PROPERTY(QString avfilterVideoOptions READ avfilterVideoOptions WRITE setAvfilterVideoOptions
                   NOTIFY avfilterVideoChanged)
    Q_PROPERTY(bool avfilterAudioEnable READ avfilterAudioEnable WRITE setAvfilterAudioEnable NOTIFY
                   avfilterAudioChanged)
    Q_PROPERTY(QString avfilterAudioOptions READ avfilterAudioOptions WRITE setAvfilterAudioOptions
                   NOTIFY avfilterAudioChanged)
    Q_PROPERTY(bool EGL READ EGL WRITE setEGL NOTIFY EGLChanged)
    Q_PROPERTY(OpenGLType openGLType READ openGLType WRITE setOpenGLType NOTIFY openGLTypeChanged)
    Q_PROPERTY(
        QString ANGLEPlatform READ ANGLEPlatform WRITE setANGLEPlatform NOTIFY ANGLEPlatformChanged)
    Q_PROPERTY(bool userShaderEnabled READ userShaderEnabled WRITE setUserShaderEnabled NOTIFY
                   userShaderEnabledChanged)
    Q_PROPERTY(bool intermediateFBO READ intermediateFBO WRITE setIntermediateFBO NOTIFY
                   intermediateFBOChanged)
    Q_PROPERTY(QString fragHeader READ fragHeader WRITE setFragHeader NOTIFY fragHeaderChanged)
    Q_PROPERTY(QString fragSample READ fragSample WRITE setFragSample NOTIFY fragSampleChanged)
    Q_PROPERTY(QString fragPostProcess READ fragPostProcess WRITE setFragPostProcess NOTIFY
                   fragPostProcessChanged)
    Q_PROPERTY(int bufferValue READ bufferValue WRITE setBufferValue NOTIFY bufferValueChanged)
    Q_PROPERTY(QVariantList history READ history NOTIFY historyChanged)
public:
    // int-based: a stored type no name matches is kept as its number (-1 unknown).
    enum OpenGLType : int { Auto = 0, Desktop = 1, OpenGLES = 2, Software = 3 };
    // Registers the enum with the meta-object, so QMetaEnum can turn a value into its name and
    // back. For example, 2 gives "OpenGLES". Renaming an enumerator therefore also changes the
    // text that such a lookup yields or accepts.
    Q_ENUM(OpenGLType)

    static Config& instance();
    // Test seam: the settings file used by the first instance(); later calls change nothing.
    static void setFilePathForTesting(const QString& path);

    // A process-wide name; it does not move the settings file.
    static void setName(const QString& name);
    static QString getName();
    // The writable application data folder, and that folder's "<name>.ini".
    static QString defaultDir();
    // Not the file that save() writes: that path is fixed when the object is created. With the
    // name "demo" this gives "demo.ini" in the defaultDir() folder.
    static QString defaultConfigFile();

    // Declared here but defined where Data is complete. An inline or implicit destructor would
    // make including code delete an incomplete type through the unique_ptr, which does not
    // compile.
    ~Config() override;

    // Loads every key (missing ones give the defaults) through the setters.
    void reload();
    // The demuxer options from the extra text, probe size, analyze duration
    // and direct I/O; callers check avformatOptionsEnabled themselves.
    QVariantHash avformatOptions() const;

    // The getters return by value, so editing a returned list, font or color changes only the
    // caller's copy. To change the setting, edit the copy and hand it back to the setter.
    QString logLevel() const;
    void setLogLevel(const QString& value);
    QString language() const;
    void setLanguage(const QString& value);
    QString lastFile() const;
    void setLastFile(const QString& value);
    qreal timeout() const;
    void setTimeout(qreal value);
    bool abortOnTimeout() const;
    void setAbortOnTimeout(bool value);
    qreal forceFrameRate() const;
    void setForceFrameRate(qreal value);
    // The order of the names carries the priority, first name first. {"A", "B"} and {"B", "A"} are
    // therefore different values, and swapping two names counts as a change. DecoderConfigPage
    // skips empty names and names with no decoder id when it turns the list into ids.
    QStringList decoderPriorityNames() const;
    // The signal is emitted inside this call, so directly connected slots, such as
    // DecoderConfigPage::onConfigChanged(), have run before it returns. Callers must have their
    // own state in order first.
    void setDecoderPriorityNames(const QStringList& value);
    bool zeroCopy() const;
    void setZeroCopy(bool value);
    QString captureDir() const;
    void setCaptureDir(const QString& value);
    QString captureFormat() const;
    void setCaptureFormat(const QString& value);
    int captureQuality() const;
    void setCaptureQuality(int value);
    bool subtitleEnabled() const;
    void setSubtitleEnabled(bool value);
    bool subtitleAutoLoad() const;
    void setSubtitleAutoLoad(bool value);
    QStringList subtitleEngines() const;
    void setSubtitleEngines(const QStringList& value);
    qreal subtitleDelay() const;
    void setSubtitleDelay(qreal value);
    QFont subtitleFont() const;
    void setSubtitleFont(const QFont& value);
    QColor subtitleColor() const;
    void setSubtitleColor(const QColor& value);
    QColor subtitleOutlineColor() const;
    void setSubtitleOutlineColor(const QColor& value);
    bool subtitleOutline() const;
    void setSubtitleOutline(bool value);
    int subtitleBottomMargin() const;
    void setSubtitleBottomMargin(int value);
    QString assFontFile() const;
    void setAssFontFile(const QString& value);
    bool assFontFileForced() const;
    void setAssFontFileForced(bool value);
    QString assFontsDir() const;
    void setAssFontsDir(const QString& value);
    bool previewEnabled() const;
    void setPreviewEnabled(bool value);
    int previewWidth() const;
    // Width and height are separate settings with separate signals. Going from 160x90 to 320x180
    // by setting the width first lets a slot on previewWidthChanged() see 320x90 for a moment.
    void setPreviewWidth(int value);
    int previewHeight() const;
    void setPreviewHeight(int value);
    bool avformatOptionsEnabled() const;
    void setAvformatOptionsEnabled(bool value);
    // This setting and the next three are the inputs of avformatOptions(). Their properties
    // declare no NOTIFY signal, so a QML binding to one of them has no signal of its own to
    // follow.
    bool avioDirect() const;
    void setAvioDirect(bool value);
    uint probeSize() const;
    // The parameter is unsigned: an int of -1 passed here arrives as 4294967295. Check the sign
    // before the call if the number comes from a signed source.
    void setProbeSize(uint value);
    int analyzeDuration() const;
    void setAnalyzeDuration(int value);
    QString avformatExtra() const;
    void setAvformatExtra(const QString& value);
    bool avfilterVideoEnable() const;
    void setAvfilterVideoEnable(bool value);
    QString avfilterVideoOptions() const;
    void setAvfilterVideoOptions(const QString& value);
    bool avfilterAudioEnable() const;
    void setAvfilterAudioEnable(bool value);
    QString avfilterAudioOptions() const;
    void setAvfilterAudioOptions(const QString& value);
    bool EGL() const;
    void setEGL(bool value);
    // The value can lie outside the four enumerators, because an unmatched stored number is kept.
    // A switch over it needs a default branch, for example for -1.
    OpenGLType openGLType() const;
    void setOpenGLType(OpenGLType value);
    QString ANGLEPlatform() const;
    void setANGLEPlatform(const QString& value);
    bool userShaderEnabled() const;
    void setUserShaderEnabled(bool value);
    bool intermediateFBO() const;
    void setIntermediateFBO(bool value);
    // The header, sample and post-process texts each have their own signal. Code that replaces the
    // three in turn wakes listeners after each step, so a slot on fragHeaderChanged() can see the
    // new header beside the old other two.
    QString fragHeader() const;
    void setFragHeader(const QString& value);
    QString fragSample() const;
    void setFragSample(const QString& value);
    QString fragPostProcess() const;
    void setFragPostProcess(const QString& value);
    int bufferValue() const;
    void setBufferValue(int value);

    // A snapshot: entries added to or removed from the returned list do not reach the stored
    // history. Use the three methods below, and historyChanged() to learn when to read again.
    QVariantList history() const;
    // Q_INVOKABLE lets QML and QMetaObject::invokeMethod() call this and the other history
    // methods, which the read-only history property makes necessary for QML code.
    Q_INVOKABLE void addHistory(const QVariantMap& value);
    Q_INVOKABLE void removeHistory(const QString& url);
    Q_INVOKABLE void clearHistory();
    // Deletes the file and loads and saves the defaults; false (and nothing
    // changes) when the file cannot be deleted.
    Q_INVOKABLE bool reset();

public slots:
    // Writes the whole file, unless a load is under way.
    void save();

signals:
    // Follows the signal of the single setting, so the new value is already stored when a slot
    // runs. It does not say which setting changed, and a reload() that alters several settings can
    // raise it several times. A slot that saves on it is held back during a load, which keeps a
    // half-loaded set from being written.
    void changed();
    void logLevelChanged();
    void languageChanged();
    void lastFileChanged();
    void timeoutChanged();
    void abortOnTimeoutChanged();
    void forceFrameRateChanged();
    void decoderPriorityNamesChanged();
    void zeroCopyChanged();
    // This signal and the next two carry an argument. Most other setting signals carry none, and
    // their slots have to call the getter.
    void captureDirChanged(QString dir);
    void captureFormatChanged(QString fmt);
    void captureQualityChanged(int quality);
    void subtitleEnabledChanged();
    void subtitleAutoLoadChanged();
    void subtitleEnginesChanged();
    void subtitleDelayChanged();
    void subtitleFontChanged();
    void subtitleColorChanged();
    void subtitleOutlineColorChanged();
    void subtitleOutlineChanged();
    void subtitleBottomMarginChanged();
    void assFontFileChanged();
    void assFontFileForcedChanged();
    void assFontsDirChanged();
    void previewEnabledChanged();
    void previewWidthChanged();
    void previewHeightChanged();
    void avformatOptionsEnabledChanged();
    // Shared by avfilterVideoEnable and avfilterVideoOptions. A slot cannot tell which of the two
    // changed and should read both; setting both in turn can raise it twice.
    // avfilterAudioChanged() does the same for the audio pair.
    void avfilterVideoChanged();
    void avfilterAudioChanged();
    void EGLChanged();
    void openGLTypeChanged();
    void ANGLEPlatformChanged();
    void userShaderEnabledChanged();
    void intermediateFBOChanged();
    void fragHeaderChanged();
    void fragSampleChanged();
    void fragPostProcessChanged();
    void bufferValueChanged();
    // This signal and the next belong to no property and have no getter in this class, so the
    // argument is all that a slot receives.
    void decodingThreadsChanged(int n);
    void registeredDecodersChanged(QVector<int> r);
    void historyChanged();

private:
    // The path is taken once, at construction, which is why a test must choose its file before the
    // first instance() call. Being private, the constructor keeps other code from making a second
    // settings object.
    explicit Config(const QString& filePath);
    class Data;
    // Only forward-declared here, so stored fields can be added or changed without recompiling the
    // code that includes this header.
    std::unique_ptr<Data> d;
};
