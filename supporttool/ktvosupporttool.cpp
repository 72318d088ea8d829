#include "ktvosupporttool.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QUrl>

#include "supporttoolenvironments.h"
#include "supporttoolpaths.h"
#include "ui_ktvosupporttool.h"

namespace {

const int kLabelX = 20;
const int kControlX = 195;

const char kLabelStyle[] = "QLabel{font-size:16px;color:#446399;}";
const char kButtonStyle[] =
    "QPushButton{border: 1px solid #446399;border-radius:4px;font-size:16px;color:#446399;}";
const char kComboStyle[] =
    "QComboBox{border: 1px solid #446399;border-radius:4px;background:transparent;"
    "font-size:16px;color:#446399;padding-left:6px;}"
    "QComboBox::drop-down{border:none;width:24px;}"
    "QComboBox::down-arrow{image:url(:/res/images/down_arrow.png);}"
    "QComboBox QAbstractItemView{font-size:16px;color:#446399;}"
    "QComboBox QAbstractItemView::item{height:30px;}";
const char kSpinStyle[] = "QSpinBox{font-size:16px;color:#446399;}";
const char kEditStyle[] =
    "QLineEdit{border: 1px solid #446399;border-radius:4px;font-size:16px;color:#446399;}";
const char kCoverStyle[] = "QWidget{background-color:rgb(240,240,240);}";

const QString kTitle = QStringLiteral("提示");
const QString kUse = QStringLiteral("使用");
const QString kNotUse = QStringLiteral("不使用");
const QString kDefault = QStringLiteral("默认");

const QString kRoleKey = QStringLiteral("login/role");
const QString kEnvironmentKey = QStringLiteral("app_config/environment");

QString programSettingsPath() {
    return KtVoSupportToolPaths::localSettingsFilePath(KtVoSupportToolPaths::programDir());
}

// An integer setting; a stored text that is no number is reported and read
// as `fallback`.
int readInt(const QSettings& s, const QString& key, int fallback) {
    const QVariant v = s.value(key);
    if (!v.isValid()) return fallback;
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok) {
        qWarning("KtVoSupportTool: %s in %s is no number (%s), using %d", qPrintable(key),
                 qPrintable(s.fileName()), qPrintable(v.toString()), fallback);
        return fallback;
    }
    return n;
}

void warnIfUnreadable(const QSettings& s) {
    if (s.status() != QSettings::NoError)
        qWarning("KtVoSupportTool: cannot read %s (status %d), showing defaults",
                 qPrintable(s.fileName()), int(s.status()));
}

void setUpSpinBox(QSpinBox* box, int x, int y, int min, int max) {
    box->setGeometry(x, y, 150, 30);
    box->setStyleSheet(QString::fromLatin1(kSpinStyle));
    box->setRange(min, max);
}

}  // namespace

KtVoSupportTool::KtVoSupportTool(const QString& dataLocation, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::KtVoSupportToolClass>()) {
    ui->setupUi(this);
    setFixedSize(370, 580);
    m_clientDataDir = KtVoSupportToolPaths::clientDataDir(dataLocation);
    m_userInfoPath = KtVoSupportToolPaths::userInfoFilePath(dataLocation);
    m_recordConfigPath = KtVoSupportToolPaths::recordConfigFilePath(dataLocation);
    buildAdvancedPage();
    buildBasicPage();
}

KtVoSupportTool::~KtVoSupportTool() = default;

void KtVoSupportTool::buildAdvancedPage() {
    const QSettings program(programSettingsPath(), QSettings::IniFormat);
    const QSettings user(m_userInfoPath, QSettings::IniFormat);
    warnIfUnreadable(program);
    warnIfUnreadable(user);

    createLabel(kLabelX, 20, QStringLiteral("切换登录身份:"), nullptr);
    QComboBox* role =
        createComboBox(kControlX, 20, {QStringLiteral("老师"), QStringLiteral("学生")}, nullptr);
    const QString storedRole = program.value(kRoleKey).toString();
    if (storedRole == QLatin1String("TEACHER")) role->setCurrentIndex(0);
    if (storedRole == QLatin1String("STUDENT")) role->setCurrentIndex(1);
    connect(role, &QComboBox::currentTextChanged, this, &KtVoSupportTool::onRoleTextChanged);

    createLabel(kLabelX, 60, QStringLiteral("切换软件环境:"), nullptr);
    const QStringList envs = {QStringLiteral("FAT"), QStringLiteral("UAT"), QStringLiteral("GRAY"),
                              QStringLiteral("PRO")};
    QComboBox* env = createComboBox(kControlX, 60, envs, nullptr);
    const QString storedEnv = program.value(kEnvironmentKey).toString();
    for (int i = 0; i < envs.size(); ++i)
        if (storedEnv == envs[i].toLower()) env->setCurrentIndex(i);
    connect(env, &QComboBox::currentTextChanged, this, &KtVoSupportTool::onEnvironmentTextChanged);

    createLabel(kLabelX, 100, QStringLiteral("使用Qt自缩放:"), nullptr);
    QComboBox* qtScale =
        createComboBox(kControlX, 100, {QStringLiteral("打开"), QStringLiteral("关闭")}, nullptr);
    qtScale->setCurrentIndex(
        user.value(QStringLiteral("app_config/use_qt_scale"), true).toBool() ? 0 : 1);
    connect(qtScale, &QComboBox::currentTextChanged, this,
            &KtVoSupportTool::onUseQtScaleTextChanged);

    createLabel(kLabelX, 140, QStringLiteral("渲染模式:"), nullptr);
    QComboBox* render = createComboBox(
        kControlX, 140,
        {QStringLiteral("QT默认"), QStringLiteral("OpenGLES"), QStringLiteral("SoftwareOpenGL")},
        nullptr);
    const QString mode = user.value(QStringLiteral("app_config/render_mode")).toString();
    if (mode.isEmpty() || mode == QLatin1String("1")) render->setCurrentIndex(1);
    if (mode == QLatin1String("2")) render->setCurrentIndex(2);
    connect(render, &QComboBox::currentTextChanged, this,
            &KtVoSupportTool::onRenderModeTextChanged);

    createLabel(kLabelX, 180, QStringLiteral("使用系统代理:"), nullptr);
    QComboBox* proxy = createComboBox(kControlX, 180, {kDefault, kUse, kNotUse}, nullptr);
    const QString useProxy =
        user.value(QStringLiteral("app_config/use_system_proxy_local")).toString();
    proxy->setCurrentIndex(useProxy.isEmpty() ? 0 : useProxy == QLatin1String("1") ? 1 : 2);
    connect(proxy, &QComboBox::currentTextChanged, this,
            &KtVoSupportTool::onUseSystemProxyTextChanged);

    createLabel(kLabelX, 220, QStringLiteral("板书优化(仅webengine):"), nullptr);
    QComboBox* chromeFlags = createComboBox(kControlX, 220, {kUse, kNotUse}, nullptr);
    chromeFlags->setCurrentIndex(
        user.value(QStringLiteral("app_config/use_chrome_flags")).toString() == QLatin1String("1")
            ? 0
            : 1);
    connect(chromeFlags, &QComboBox::currentTextChanged, this,
            &KtVoSupportTool::onUseChromeFlagsChanged);

    createLabel(kLabelX, 260, QStringLiteral("Cef渲染帧率(默认30):"), nullptr);
    auto* cefFps = new QSpinBox(this);
    setUpSpinBox(cefFps, kControlX, 260, 10, 60);
    cefFps->setValue(readInt(user, QStringLiteral("app_config/cef_render_fps"), 30));
    connect(cefFps, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &KtVoSupportTool::onCefRenderFpsChange);
}

void KtVoSupportTool::buildBasicPage() {
    const QSettings user(m_userInfoPath, QSettings::IniFormat);
    const QSettings recorder(m_recordConfigPath, QSettings::IniFormat);
    warnIfUnreadable(recorder);

    m_coverWidget = new QWidget(this);
    m_coverWidget->setGeometry(0, 0, width(), height());
    m_coverWidget->setStyleSheet(QString::fromLatin1(kCoverStyle));
    QWidget* cover = m_coverWidget;

    createLabel(kLabelX, 20, QStringLiteral("打开配置文件目录:"), cover);
    connect(createButton(kControlX, 20, QStringLiteral("打开"), cover), &QPushButton::clicked, this,
            &KtVoSupportTool::onOpenConfigDirClicked);

    createLabel(kLabelX, 60, QStringLiteral("打开录制文件目录:"), cover);
    connect(createButton(kControlX, 60, QStringLiteral("打开"), cover), &QPushButton::clicked, this,
            &KtVoSupportTool::onOpenRecordFileDirClicked);

    createLabel(kLabelX, 100, QStringLiteral("清除浏览器缓存:"), cover);
    connect(createButton(kControlX, 100, QStringLiteral("清除"), cover), &QPushButton::clicked,
            this, &KtVoSupportTool::onClearCacheClicked);

    createLabel(kLabelX, 140, QStringLiteral("自定义缩放系数:"), cover);
    QComboBox* scale =
        createComboBox(kControlX, 140,
                       {kDefault, QStringLiteral("1.0"), QStringLiteral("1.2"),
                        QStringLiteral("1.5"), QStringLiteral("1.7"), QStringLiteral("2.0"),
                        QStringLiteral("2.2"), QStringLiteral("2.5")},
                       cover);
    const QString dpi = user.value(QStringLiteral("app_config/device_dpi")).toString();
    if (!dpi.isEmpty()) scale->setCurrentIndex(qMax(0, scale->findText(dpi)));
    connect(scale, &QComboBox::currentTextChanged, this,
            &KtVoSupportTool::onScaleFactorTextChanged);

    createLabel(kLabelX, 180, QStringLiteral("录制使用兼容模式:"), cover);
    QComboBox* compat = createComboBox(kControlX, 180, {kUse, kNotUse}, cover);
    compat->setCurrentIndex(
        readInt(recorder, QStringLiteral("AppConfig/compatibility"), 0) == 1 ? 0 : 1);
    connect(compat, &QComboBox::currentTextChanged, this,
            &KtVoSupportTool::onUseRecordCompatibility);

    createLabel(kLabelX, 220, QStringLiteral("录制麦克风降噪:"), cover);
    QComboBox* denoise = createComboBox(kControlX, 220, {kUse, kNotUse}, cover);
    denoise->setCurrentIndex(
        readInt(recorder, QStringLiteral("AppConfig/mic_denoise"), 0) == 1 ? 0 : 1);
    connect(denoise, &QComboBox::currentTextChanged, this, &KtVoSupportTool::onUseMicDenoise);

    createLabel(kLabelX, 260, QStringLiteral("录制FPS(0:使用默认值):"), cover);
    auto* videoFps = new QSpinBox(cover);
    setUpSpinBox(videoFps, kControlX, 260, 0, 60);
    videoFps->setValue(readInt(recorder, QStringLiteral("AppConfig/fps"), 0));
    connect(videoFps, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &KtVoSupportTool::onVideoFPSChange);

    createLabel(kLabelX, 300, QStringLiteral("板书消息优化(建议开启):"), cover);
    QComboBox* boardMsg = createComboBox(kControlX, 300, {kUse, kNotUse}, cover);
    boardMsg->setCurrentIndex(
        user.value(QStringLiteral("server_config/whiteboardMsgOptimize"), false).toBool() ? 0 : 1);
    connect(boardMsg, &QComboBox::currentTextChanged, this,
            &KtVoSupportTool::onWhiteboardMsgOptimize);

    createLabel(kLabelX, 340, QStringLiteral("罗博笔迹优化:"), cover);
    QComboBox* handWrite = createComboBox(kControlX, 340, {kUse, kNotUse}, cover);
    handWrite->setCurrentIndex(
        readInt(user, QStringLiteral("app_config/rebotHandWriteOptimize"), 0) == 1 ? 0 : 1);
    connect(handWrite, &QComboBox::currentTextChanged, this,
            &KtVoSupportTool::onRebotHandWriteOptimize);

    m_accessCodeEdit = new QLineEdit(cover);
    m_accessCodeEdit->setGeometry(kLabelX, 380, 120, 30);
    m_accessCodeEdit->setEchoMode(QLineEdit::Password);
    m_accessCodeEdit->setStyleSheet(QString::fromLatin1(kEditStyle));
    m_accessCodeEdit->setFocus();
    connect(m_accessCodeEdit, &QLineEdit::returnPressed, this, &KtVoSupportTool::onBtEnterClicked);
    connect(createButton(kControlX, 380, QStringLiteral("进入"), cover), &QPushButton::clicked,
            this, &KtVoSupportTool::onBtEnterClicked);
}

QLabel* KtVoSupportTool::createLabel(int x, int y, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent ? parent : this);
    label->setGeometry(x, y, 170, 30);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QString::fromLatin1(kLabelStyle));
    return label;
}

QPushButton* KtVoSupportTool::createButton(int x, int y, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent ? parent : this);
    button->setGeometry(x, y, 150, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    return button;
}

QComboBox* KtVoSupportTool::createComboBox(int x, int y, const QStringList& items,
                                           QWidget* parent) {
    auto* box = new QComboBox(parent ? parent : this);
    box->setGeometry(x, y, 150, 30);
    // A list view as the pop-up, so the style's row height applies.
    box->setView(new QListView(box));
    box->addItems(items);
    box->setStyleSheet(QString::fromLatin1(kComboStyle));
    return box;
}

void KtVoSupportTool::showMessage(const QString& text) {
    QMessageBox::information(this, kTitle, text, QMessageBox::Ok);
}

bool KtVoSupportTool::commit(QSettings& settings, const QString& what) {
    settings.sync();
    if (settings.status() == QSettings::FormatError) {
        // The file had lines QSettings could not parse; it is now in QSettings' own form.
        qWarning("KtVoSupportTool: %s had format errors and was rewritten with %s",
                 qPrintable(settings.fileName()), qPrintable(what));
        return true;
    }
    if (settings.status() == QSettings::NoError) return true;
    qWarning("KtVoSupportTool: could not write %s to %s (status %d)", qPrintable(what),
             qPrintable(settings.fileName()), int(settings.status()));
    showMessage(QStringLiteral("修改失败"));
    return false;
}

void KtVoSupportTool::writeSetting(const QString& file, const QString& key, const QVariant& value) {
    QSettings settings(file, QSettings::IniFormat);
    const QString what = key + QLatin1Char('=') + value.toString();
    settings.setValue(key, value);
    commit(settings, what);
}

QStringList KtVoSupportTool::accessCodes() const {
    const QSettings settings(
        KtVoSupportToolPaths::toolSettingsFilePath(KtVoSupportToolPaths::programDir()),
        QSettings::IniFormat);
    QStringList codes;
    for (const QString& code : settings.value(QStringLiteral("access/codes")).toStringList())
        if (!code.isEmpty()) codes << code;
    if (codes.isEmpty()) codes = QStringList{QStringLiteral("pelv"), QStringLiteral("hujo")};
    return codes;
}

void KtVoSupportTool::onRoleTextChanged(const QString& text) {
    QSettings settings(programSettingsPath(), QSettings::IniFormat);
    if (!settings.contains(kRoleKey)) {
        qWarning("KtVoSupportTool: %s has no %s, role left unchanged",
                 qPrintable(settings.fileName()), qPrintable(kRoleKey));
        showMessage(QStringLiteral("修改失败"));
        return;
    }
    QString role;
    if (text == QStringLiteral("老师"))
        role = QStringLiteral("TEACHER");
    else if (text == QStringLiteral("学生"))
        role = QStringLiteral("STUDENT");
    else
        return;
    settings.setValue(kRoleKey, role);
    commit(settings, kRoleKey + QLatin1Char('=') + role);
}

void KtVoSupportTool::onEnvironmentTextChanged(const QString& text) {
    const QString path = programSettingsPath();
    if (!QFileInfo::exists(path)) {
        qWarning("KtVoSupportTool: %s does not exist, environment left unchanged",
                 qPrintable(path));
        showMessage(QStringLiteral("修改失败"));
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    const QString what = kEnvironmentKey + QLatin1Char('=') + text;
    const QString group = QStringLiteral("network_url/");
    const auto* env = KtVoSupportToolEnvironments::find(text);
    if (!env && text != QLatin1String("PRO")) return;
    if (env) {
        settings.setValue(kEnvironmentKey, env->settingValue);
        for (const auto& endpoint : env->endpoints)
            settings.setValue(group + endpoint.first, endpoint.second);
    } else {
        // Without these keys the client falls back to its built-in production endpoints.
        settings.setValue(kEnvironmentKey, QStringLiteral("pro"));
        for (const QString& key : KtVoSupportToolEnvironments::networkUrlKeys())
            settings.remove(group + key);
    }
    commit(settings, what);
}

void KtVoSupportTool::onOpenConfigDirClicked() {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_clientDataDir)))
        qWarning("KtVoSupportTool: could not open %s", qPrintable(m_clientDataDir));
}

void KtVoSupportTool::onClearCacheClicked() {
    const QString program = KtVoSupportToolPaths::programDir();
    const QStringList folders = {
        m_clientDataDir + QStringLiteral("/cache"),
        m_clientDataDir + QStringLiteral("/QtWebEngine"),
        program + QStringLiteral("/CefData/Cache"),
        program + QStringLiteral("/CefData/User Data"),
    };
    bool cleared = true;
    for (const QString& folder : folders) {
        if (!clearDirectory(folder)) {
            qWarning("KtVoSupportTool: could not empty %s", qPrintable(folder));
            cleared = false;
        }
    }
    showMessage(cleared ? QStringLiteral("清除成功") : QStringLiteral("清除失败"));
}

bool KtVoSupportTool::clearDirectory(const QString& path) {
    const QFileInfo info(path);
    // Never follow a link: whatever it points at is not ours to empty.
    if (info.isSymLink()) {
        qWarning("KtVoSupportTool: %s is a link, left as it is", qPrintable(path));
        return false;
    }
    if (!info.isDir()) return true;
    QDir dir(path);
    if (!info.isReadable() || !info.isExecutable()) {
        qWarning("KtVoSupportTool: cannot list %s", qPrintable(path));
        return false;
    }
    bool ok = true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const QString entryPath = path + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink() || !entry.isDir()) {
            // A link goes as a link; its target stays.
            if (!QFile::remove(entryPath)) {
                qWarning("KtVoSupportTool: cannot remove %s", qPrintable(entryPath));
                ok = false;
            }
            continue;
        }
        if (!clearDirectory(entryPath)) {
            ok = false;
            continue;
        }
        if (!dir.rmdir(entry.fileName())) {
            // Hidden and system entries stay, and may keep their folder.
            const bool keptByHidden = !QDir(entryPath)
                                           .entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot)
                                           .isEmpty();
            if (!keptByHidden) {
                qWarning("KtVoSupportTool: cannot remove %s", qPrintable(entryPath));
                ok = false;
            }
        }
    }
    return ok;
}

void KtVoSupportTool::onUseQtScaleTextChanged(const QString& text) {
    const QString key = QStringLiteral("app_config/use_qt_scale");
    if (text == QStringLiteral("打开"))
        writeSetting(m_userInfoPath, key, true);
    else if (text == QStringLiteral("关闭"))
        writeSetting(m_userInfoPath, key, false);
}

void KtVoSupportTool::onScaleFactorTextChanged(const QString& text) {
    writeSetting(m_userInfoPath, QStringLiteral("app_config/device_dpi"),
                 text == kDefault ? QString() : text);
}

void KtVoSupportTool::onRenderModeTextChanged(const QString& text) {
    QString mode;
    if (text == QStringLiteral("QT默认"))
        mode = QStringLiteral("0");
    else if (text == QLatin1String("OpenGLES"))
        mode = QStringLiteral("1");
    else if (text == QLatin1String("SoftwareOpenGL"))
        mode = QStringLiteral("2");
    else
        return;
    writeSetting(m_userInfoPath, QStringLiteral("app_config/render_mode"), mode);
}

void KtVoSupportTool::onRebotPointRateChanged(const QString& text) {
    writeSetting(m_userInfoPath, QStringLiteral("app_config/rebotPointRate"),
                 text == QStringLiteral("默认200") ? QStringLiteral("200") : text);
}

void KtVoSupportTool::onRebotPointGapTime(const QString& text) {
    writeSetting(m_userInfoPath, QStringLiteral("app_config/rebotPointGapTime"),
                 text == QStringLiteral("默认0") ? QStringLiteral("0") : text);
}

void KtVoSupportTool::onUseSystemProxyTextChanged(const QString& text) {
    QString value;
    if (text == kDefault)
        value = QString();
    else if (text == kUse)
        value = QStringLiteral("1");
    else if (text == kNotUse)
        value = QStringLiteral("0");
    else
        return;
    writeSetting(m_userInfoPath, QStringLiteral("app_config/use_system_proxy_local"), value);
}

void KtVoSupportTool::onUseChromeFlagsChanged(const QString& text) {
    writeSetting(m_userInfoPath, QStringLiteral("app_config/use_chrome_flags"),
                 text == kUse ? QStringLiteral("1") : QStringLiteral("0"));
}

void KtVoSupportTool::onBtEnterClicked() {
    const QString code = m_accessCodeEdit->text();
    if (accessCodes().contains(code)) m_coverWidget->hide();
    m_accessCodeEdit->clear();
}

void KtVoSupportTool::onOpenRecordFileDirClicked() {
    const QSettings settings(m_userInfoPath, QSettings::IniFormat);
    const QString name = settings.value(QStringLiteral("config/record_dir")).toString();
    const QString path =
        name.isEmpty()
            ? QString()
            : QDir::cleanPath(QDir(KtVoSupportToolPaths::programDir()).absoluteFilePath(name));
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        showMessage(QStringLiteral("暂未生成录制文件"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qWarning("KtVoSupportTool: could not open %s", qPrintable(path));
}

void KtVoSupportTool::onUseRecordCompatibility(const QString& text) {
    writeSetting(m_recordConfigPath, QStringLiteral("AppConfig/compatibility"),
                 text == kUse ? 1 : 0);
}

void KtVoSupportTool::onWhiteboardMsgOptimize(const QString& text) {
    writeSetting(m_userInfoPath, QStringLiteral("server_config/whiteboardMsgOptimize"),
                 text == kUse);
}

void KtVoSupportTool::onRebotHandWriteOptimize(const QString& text) {
    writeSetting(m_userInfoPath, QStringLiteral("app_config/rebotHandWriteOptimize"),
                 text == kUse ? 1 : 0);
}

void KtVoSupportTool::onUseMicDenoise(const QString& text) {
    writeSetting(m_recordConfigPath, QStringLiteral("AppConfig/mic_denoise"), text == kUse ? 1 : 0);
}

void KtVoSupportTool::onVideoFPSChange(int value) {
    writeSetting(m_recordConfigPath, QStringLiteral("AppConfig/fps"), value);
}

void KtVoSupportTool::onCefRenderFpsChange(int value) {
    writeSetting(m_userInfoPath, QStringLiteral("app_config/cef_render_fps"), value);
}
