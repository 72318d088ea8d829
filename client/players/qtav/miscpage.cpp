#include "miscpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "config.h"

// Controls carry their setting's name as object name, for lookups.
MiscPage::MiscPage(QWidget* parent) : ConfigPageBase(parent) {
    auto* grid = new QGridLayout;
    setLayout(grid);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int row = 0;

    mpPreviewEnabled = new QCheckBox(tr("Preview"));

    mpPreviewEnabled->setObjectName("previewEnabled");
    grid->addWidget(mpPreviewEnabled, row++, 0);

    grid->addWidget(new QLabel(QString("%1 %2: ").arg(tr("Preview"), tr("size"))), row, 0);
    auto* sizeBox = new QHBoxLayout;
    mpPreviewWidth = new QSpinBox;
    mpPreviewWidth->setObjectName("previewWidth");
    mpPreviewWidth->setRange(1, 1920);
    mpPreviewHeight = new QSpinBox;
    mpPreviewHeight->setObjectName("previewHeight");
    mpPreviewHeight->setRange(1, 1080);
    sizeBox->addWidget(mpPreviewWidth);
    sizeBox->addWidget(new QLabel("x"));
    sizeBox->addWidget(mpPreviewHeight);
    grid->addLayout(sizeBox, row++, 1);

    grid->addWidget(new QLabel(tr("Force fps")), row, 0);
    mpFps = new QDoubleSpinBox;
    mpFps->setObjectName("forceFrameRate");
    mpFps->setMinimum(-mpFps->maximum());
    mpFps->setDecimals(2);
    mpFps->setSingleStep(1.0);
    mpFps->setToolTip("<= 0: " + tr("Ignore"));
    grid->addWidget(mpFps, row++, 1);

    // Bound to no setting: the engine's notify interval is the widget's own.
    grid->addWidget(new QLabel(tr("Progress update interval") + "(ms)"), row, 0);
    mpNotifyInterval = new QSpinBox;
    mpNotifyInterval->setObjectName("notifyInterval");
    mpNotifyInterval->setEnabled(false);
    grid->addWidget(mpNotifyInterval, row++, 1);

    grid->addWidget(new QLabel(tr("Buffer frames")), row, 0);
    mpBuffer = new QSpinBox;
    mpBuffer->setObjectName("bufferValue");
    mpBuffer->setRange(-1, 32767);
    mpBuffer->setSingleStep(1);
    mpBuffer->setToolTip("-1: auto");
    grid->addWidget(mpBuffer, row++, 1);

    grid->addWidget(new QLabel(QString("%1(%2)").arg(tr("Timeout"), tr("s"))), row, 0);
    auto* timeoutBox = new QHBoxLayout;
    mpTimeout = new QDoubleSpinBox;
    mpTimeout->setObjectName("timeout");
    mpTimeout->setDecimals(3);
    mpTimeout->setMinimum(-0.5);
    mpTimeout->setSingleStep(1.0);
    mpTimeout->setToolTip("<=0: never");
    mpTimeoutAbort = new QCheckBox(tr("Abort"));
    mpTimeoutAbort->setObjectName("abortOnTimeout");
    timeoutBox->addWidget(mpTimeout);
    timeoutBox->addWidget(mpTimeoutAbort);
    grid->addLayout(timeoutBox, row++, 1);

    grid->addWidget(new QLabel(tr("OpenGL type")), row, 0);
    mpOpenGLType = new QComboBox;
    mpOpenGLType->setObjectName("openGLType");
    mpOpenGLType->addItem("Auto", Config::Auto);
    mpOpenGLType->addItem("Desktop", Config::Desktop);
    mpOpenGLType->addItem("OpenGLES", Config::OpenGLES);
    mpOpenGLType->addItem("Software", Config::Software);
    mpOpenGLType->setToolTip(tr("Windows only") + " Qt>=5.4 + dynamicgl" + "\n" +
                             tr("OpenGLES is Used by DXVA Zero Copy"));
    grid->addWidget(mpOpenGLType, row, 1);
    mpANGLEPlatform = new QComboBox;
    mpANGLEPlatform->setObjectName("ANGLEPlatform");
    mpANGLEPlatform->addItems({"D3D9", "D3D11", "AUTO", "WARP"});
    mpANGLEPlatform->setToolTip(
        tr("D3D9 has performance if ZeroCopy is disabled or for software decoders") + "\n" +
        tr("RESTART REQUIRED"));
    grid->addWidget(mpANGLEPlatform, row++, 2);

    grid->addWidget(new QLabel("EGL"), row, 0);
    mpEGL = new QCheckBox;
    mpEGL->setObjectName("EGL");
    mpEGL->setEnabled(false);
    mpEGL->setToolTip(tr("Currently only works for Qt>=5.5 XCB build"));
    grid->addWidget(mpEGL, row++, 1);

    grid->addWidget(new QLabel("Log"), row, 0);
    mpLogLevel = new QComboBox;
    mpLogLevel->setObjectName("logLevel");
    mpLogLevel->addItems({"off", "warning", "debug", "all"});
    grid->addWidget(mpLogLevel, row++, 1);
}

QString MiscPage::name() const {
    return tr("Misc");
}

void MiscPage::applyToUi() {
    const Config& c = Config::instance();
    mpPreviewEnabled->setChecked(c.previewEnabled());
    mpPreviewWidth->setValue(c.previewWidth());
    mpPreviewHeight->setValue(c.previewHeight());
    mpOpenGLType->setCurrentIndex(
        mpOpenGLType->findData(int(c.openGLType()), Qt::UserRole, Qt::MatchExactly));
    mpANGLEPlatform->setCurrentIndex(mpANGLEPlatform->findText(
        c.ANGLEPlatform().toUpper(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    mpEGL->setChecked(c.EGL());
    mpFps->setValue(c.forceFrameRate());
    mpBuffer->setValue(c.bufferValue());
    mpTimeout->setValue(c.timeout());
    mpTimeoutAbort->setChecked(c.abortOnTimeout());
    mpLogLevel->setCurrentIndex(
        mpLogLevel->findText(c.logLevel().toLower(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void MiscPage::applyFromUi() {
    Config& c = Config::instance();
    c.setPreviewEnabled(mpPreviewEnabled->isChecked());
    c.setPreviewWidth(mpPreviewWidth->value());
    c.setPreviewHeight(mpPreviewHeight->value());
    c.setEGL(mpEGL->isChecked());
    c.setOpenGLType(Config::OpenGLType(mpOpenGLType->currentData().toInt()));
    c.setANGLEPlatform(mpANGLEPlatform->currentText().toLower());
    c.setForceFrameRate(mpFps->value());
    c.setBufferValue(mpBuffer->value());
    c.setTimeout(mpTimeout->value());
    c.setAbortOnTimeout(mpTimeoutAbort->isChecked());
    c.setLogLevel(mpLogLevel->currentText().toLower());
}
