/*
 * Edits the libavfilter settings for video and audio with two identical groups of widgets. The
 * constructor builds the groups, then connects and fills the filter lists, so that choosing a
 * filter shows its description. applyToUi and applyFromUi copy the switch and the options text of
 * each group between the widgets and the shared Config; the filter chosen in a list isn't saved.
 */
#include "avfilterconfigpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>

#include "config.h"
#include "qtav_libavfilter.h"

AVFilterConfigPage::AVFilterConfigPage(QWidget* parent) : ConfigPageBase(parent) {
    setObjectName("avfilter");
    auto* grid = new QGridLayout;
    // The page takes the layout's size hint and can't be resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // The layout is installed first, so the widgets added below get this page as parent and are
    // deleted with it.
    setLayout(grid);
    int row = 0;
    const QString names[] = {tr("Video"), tr("Audio")};
    // Untranslated keys for the object names, which come out as "videoEnable" or "audioOptions" in
    // every language.
    const char* keys[] = {"video", "audio"};
    Group* groups[] = {&mVideo, &mAudio};
    // Each pass uses five rows, so video fills rows 0 to 4 and audio rows 5 to 9. The arrays above
    // must keep the same order.
    for (int i = 0; i < 2; ++i) {
        Group& g = *groups[i];
        g.name = names[i];
        g.enable = new QCheckBox(tr("Enable") + " " + g.name);
        g.enable->setObjectName(QString("%1Enable").arg(keys[i]));
        grid->addWidget(g.enable, row++, 0);
        g.filters = new QComboBox;
        g.filters->setObjectName(QString("%1Filters").arg(keys[i]));
        g.filters->setToolTip(QString("%1 %2 %3").arg(tr("Registered"), g.name, tr("filters")));
        grid->addWidget(g.filters, row++, 0);
        g.description = new QLabel;
        g.description->setObjectName(QString("%1Description").arg(keys[i]));
        // Limits how wide a long filter description can make the page.
        g.description->setMaximumWidth(300);
        grid->addWidget(g.description, row++, 0);
        grid->addWidget(new QLabel(tr("Parameters")), row++, 0);
        g.options = new QTextEdit;
        g.options->setObjectName(QString("%1Options").arg(keys[i]));
        g.options->setMaximumSize(300, 50);
        grid->addWidget(g.options, row++, 0);
    }
    mVideo.options->setToolTip("example: negate");
    mAudio.options->setToolTip("example: volume=volume=2.0");
    // Filled after connecting, so the first filter's description shows at once.
    connect(mVideo.filters, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { videoFilterChanged(mVideo.filters->itemText(i)); });
    mVideo.filters->addItems(QtAV::LibAVFilter::videoFilters());
    connect(mAudio.filters, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { audioFilterChanged(mAudio.filters->itemText(i)); });
    mAudio.filters->addItems(QtAV::LibAVFilter::audioFilters());
}

QString AVFilterConfigPage::name() const {
    return QStringLiteral("AVFilter");
}

// Overwrites edits in the widgets that haven't been applied yet.
void AVFilterConfigPage::applyToUi() {
    const Config& c = Config::instance();
    mVideo.enable->setChecked(c.avfilterVideoEnable());
    mVideo.options->setPlainText(c.avfilterVideoOptions());
    mAudio.enable->setChecked(c.avfilterAudioEnable());
    mAudio.options->setPlainText(c.avfilterAudioOptions());
}

void AVFilterConfigPage::applyFromUi() {
    Config& c = Config::instance();
    // The text is stored before the switch, so the new options are already in place when the
    // enable setter runs.
    c.setAvfilterVideoOptions(mVideo.options->toPlainText());
    c.setAvfilterVideoEnable(mVideo.enable->isChecked());
    c.setAvfilterAudioOptions(mAudio.options->toPlainText());
    c.setAvfilterAudioEnable(mAudio.enable->isChecked());
}

// Changes the label only; the options text stays as the user typed it.
void AVFilterConfigPage::videoFilterChanged(const QString& name) {
    mVideo.description->setText(QtAV::LibAVFilter::filterDescription(name));
}

void AVFilterConfigPage::audioFilterChanged(const QString& name) {
    mAudio.description->setText(QtAV::LibAVFilter::filterDescription(name));
}
