/*
 * Edits the options used when media is opened and probed. The constructor lays out the widgets in
 * a two-column grid, and the two apply methods copy values between them and the shared Config.
 * Nothing reaches Config while the user is typing, only when applyFromUi runs.
 */
#include "avformatconfigpage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <limits>

#include "config.h"

AVFormatConfigPage::AVFormatConfigPage(QWidget* parent) : ConfigPageBase(parent) {
    setObjectName("avformat");
    auto* grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Installed before any widget is added, so the grid makes each one a child of this page.
    setLayout(grid);
    mpOn = new QCheckBox(QString("%1 avformat %2").arg(tr("Enable"), tr("options")));
    mpOn->setObjectName("avformatOptionsEnabled");
    grid->addWidget(mpOn, 0, 0);
    mpDirect = new QCheckBox(tr("Reduce buffering"));
    mpDirect->setObjectName("avioDirect");
    grid->addWidget(mpDirect, 1, 0);

    // QSpinBox works with int, so this is the largest top it can have.
    constexpr int kMax = std::numeric_limits<int>::max();
    grid->addWidget(new QLabel(tr("Probe size")), 2, 0, Qt::AlignRight);
    mpProbeSize = new QSpinBox;
    mpProbeSize->setObjectName("probeSize");
    // Zero must stay in the range, as it stands for the automatic choice. Without setRange the box
    // would stop at 99.
    mpProbeSize->setRange(0, kMax);
    mpProbeSize->setToolTip(tr("0: auto"));
    grid->addWidget(mpProbeSize, 2, 1, Qt::AlignLeft);

    grid->addWidget(new QLabel(tr("Max analyze duration")), 3, 0, Qt::AlignRight);
    mpAnalyzeDuration = new QSpinBox;
    mpAnalyzeDuration->setObjectName("analyzeDuration");
    mpAnalyzeDuration->setRange(0, kMax);
    mpAnalyzeDuration->setToolTip(
        tr("0: auto. how many microseconds are analyzed to probe the input"));
    grid->addWidget(mpAnalyzeDuration, 3, 1, Qt::AlignLeft);

    grid->addWidget(new QLabel(tr("Extra")), 4, 0, Qt::AlignRight);
    mpExtra = new QLineEdit;
    mpExtra->setObjectName("avformatExtra");
    mpExtra->setToolTip("key1=value1 key2=value2 ...");
    grid->addWidget(mpExtra, 4, 1, Qt::AlignLeft);
}

QString AVFormatConfigPage::name() const {
    return tr("AVFormat");
}

void AVFormatConfigPage::applyToUi() {
    // Config is only read here; the widgets take over its values.
    const Config& c = Config::instance();
    mpOn->setChecked(c.avformatOptionsEnabled());
    mpDirect->setChecked(c.avioDirect());
    // A stored size beyond the box's range shows as its top.
    mpProbeSize->setValue(int(qMin<uint>(c.probeSize(), uint(mpProbeSize->maximum()))));
    mpAnalyzeDuration->setValue(c.analyzeDuration());
    mpExtra->setText(c.avformatExtra());
}

void AVFormatConfigPage::applyFromUi() {
    Config& c = Config::instance();
    // The other values are stored even when this switch is off, so they are still there when it is
    // turned on again.
    c.setAvformatOptionsEnabled(mpOn->isChecked());
    // The range starts at 0, so the cast to unsigned can't change the value.
    c.setProbeSize(uint(mpProbeSize->value()));
    c.setAnalyzeDuration(mpAnalyzeDuration->value());
    c.setAvioDirect(mpDirect->isChecked());
    c.setAvformatExtra(mpExtra->text());
}
