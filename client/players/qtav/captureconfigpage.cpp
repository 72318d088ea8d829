/*
 * Builds a settings form for saved pictures and carries its values to and from the shared Config.
 * applyToUi fills the widgets from Config and applyFromUi writes them back, so a folder picked
 * with the button stays in the line edit until applyFromUi runs. Config's change signals also
 * refresh the folder and the quality, but the format box follows only applyToUi.
 */
#include "captureconfigpage.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>

#include "config.h"
#include "slider.h"

namespace {
// Starts as an empty std::function, which selectSaveDir takes to mean the real dialog. Being
// static, it is shared by every page.
CaptureConfigPage::FolderChooser& folderChooser() {
    static CaptureConfigPage::FolderChooser chooser;
    return chooser;
}
}  // namespace

void CaptureConfigPage::setFolderChooserForTesting(FolderChooser chooser) {
    folderChooser() = std::move(chooser);
}

CaptureConfigPage::CaptureConfigPage(QWidget* parent) : ConfigPageBase(parent) {
    auto* form = new QFormLayout;
    setLayout(form);

    auto* dirRow = new QHBoxLayout;
    mpDir = new QLineEdit;
    mpDir->setObjectName("captureDir");
    mpDir->setEnabled(false);  // shows only; the buttons choose
    auto* select = new QToolButton;
    select->setObjectName("selectSaveDir");
    select->setText("...");
    auto* browse = new QToolButton;
    browse->setObjectName("browseCaptureDir");
    browse->setText(tr("Browse"));
    dirRow->addWidget(mpDir);
    dirRow->addWidget(select);
    dirRow->addWidget(browse);
    form->addRow(tr("Save dir"), dirRow);
    connect(select, &QToolButton::clicked, this, &CaptureConfigPage::selectSaveDir);
    connect(browse, &QToolButton::clicked, this, &CaptureConfigPage::browseCaptureDir);

    mpFormat = new QComboBox;
    mpFormat->setObjectName("captureFormat");
    mpFormat->addItem("Original");
    // The list depends on the image plugins Qt finds at run time, so a stored format may be absent
    // from it.
    for (const QByteArray& fmt : QImageWriter::supportedImageFormats())
        mpFormat->addItem(QString::fromLatin1(fmt));
    form->addRow(tr("Save format"), mpFormat);

    mpQuality = new Slider;
    mpQuality->setObjectName("captureQuality");
    mpQuality->setRange(0, 100);
    mpQuality->setSingleStep(1);
    mpQuality->setTickInterval(10);
    mpQuality->setTickPosition(QSlider::TicksBelow);
    form->addRow(tr("Quality"), mpQuality);

    // One-way links: the widgets are not connected back to Config, so the signal raised by
    // applyFromUi cannot loop.
    connect(&Config::instance(), &Config::captureDirChanged, mpDir, &QLineEdit::setText);
    connect(&Config::instance(), &Config::captureQualityChanged, mpQuality, &QSlider::setValue);
}

QString CaptureConfigPage::name() const {
    return tr("Capture");
}

void CaptureConfigPage::applyToUi() {
    const Config& c = Config::instance();
    mpDir->setText(c.captureDir());
    // The match is exact, so "PNG" does not find "png". With no match findText gives -1 and the
    // box keeps its present choice.
    const int i = mpFormat->findText(c.captureFormat(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) mpFormat->setCurrentIndex(i);
    mpQuality->setValue(c.captureQuality());
}

void CaptureConfigPage::applyFromUi() {
    Config& c = Config::instance();
    c.setCaptureDir(mpDir->text());
    c.setCaptureFormat(mpFormat->currentText());
    c.setCaptureQuality(mpQuality->value());
}

void CaptureConfigPage::selectSaveDir() {
    const QString title = tr("Save dir");
    const QString dir = folderChooser()
                            ? folderChooser()(title, mpDir->text())
                            : QFileDialog::getExistingDirectory(nullptr, title, mpDir->text(),
                                                                QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string, and the old folder then stays.
    if (!dir.isEmpty()) mpDir->setText(dir);
}

void CaptureConfigPage::browseCaptureDir() {
    qDebug("browse capture dir");
    // A local-file URL, so an absolute Unix path does not turn into "file:////...".
    QDesktopServices::openUrl(QUrl::fromLocalFile(mpDir->text()));
}
