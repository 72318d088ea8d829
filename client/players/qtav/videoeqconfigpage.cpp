/*
 * Lets the user pick a picture engine and four slider levels, and reports changes as signals. The
 * combo box lists the engines in the sorted order of mEngines, so a combo row is an index into
 * that list; filling the combo and reading a user's choice both depend on it. Slider moves are
 * forwarded as raw integers from -100 to 100, while the getters divide the same values by 100.
 */
#include "videoeqconfigpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "slider.h"

// The layout is installed on this widget first, so widgets added to the grid become its children
// and are deleted with it.
VideoEQConfigPage::VideoEQConfigPage(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout;
    setLayout(grid);
    mpEngine = new QComboBox;
    mpEngine->setObjectName("engine");
    grid->addWidget(new QLabel(tr("Engine")), 0, 0);
    grid->addWidget(mpEngine, 0, 1);
    connect(mpEngine, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VideoEQConfigPage::onEngineChangedByUI);

    struct Row {
        QString label;
        const char* name;
        Slider** slider;
        void (VideoEQConfigPage::*signal)(int);
    };
    // Each row ties a label and object name to the member that will hold the slider and to the
    // signal that forwards its value. The loop fills the members, so they must not be used before
    // it has run.
    const Row rows[] = {
        {tr("Brightness"), "brightness", &mpBSlider, &VideoEQConfigPage::brightnessChanged},
        {tr("Constrast"), "contrast", &mpCSlider, &VideoEQConfigPage::contrastChanged},
        {tr("Hue"), "hue", &mpHSlider, &VideoEQConfigPage::hueChanegd},
        {tr("Saturation"), "saturation", &mpSSlider, &VideoEQConfigPage::saturationChanged},
    };
    int row = 1;
    for (const Row& r : rows) {
        auto* slider = new Slider;
        slider->setObjectName(r.name);
        slider->setOrientation(Qt::Horizontal);
        slider->setRange(-100, 100);
        slider->setValue(0);
        slider->setTickInterval(2);
        *r.slider = slider;
        grid->addWidget(new QLabel(r.label), row, 0);
        grid->addWidget(slider, row, 1);
        connect(slider, &QSlider::valueChanged, this, r.signal);
        ++row;
    }

    // The four sliders took rows 1 to 4, so row is 5 here.
    mpGlobal = new QCheckBox(tr("Global"));
    mpGlobal->setObjectName("global");
    mpGlobal->setEnabled(false);
    mpGlobal->setChecked(false);
    mpResetButton = new QPushButton(tr("Reset"));
    mpResetButton->setObjectName("reset");
    grid->addWidget(mpGlobal, row, 0, Qt::AlignLeft);
    grid->addWidget(mpResetButton, row, 1, Qt::AlignRight);
    connect(mpGlobal, &QCheckBox::toggled, this, &VideoEQConfigPage::onGlobalSet);
    connect(mpResetButton, &QPushButton::clicked, this, &VideoEQConfigPage::onReset);

    // Runs last because filling the combo already fires onEngineChangedByUI through the connection
    // made above.
    setSupportedEngines({EngineSoftware});
}

void VideoEQConfigPage::setSupportedEngines(const QList<Engine>& engines) {
    // clear() moves the index to -1, which onEngineChangedByUI ignores. mEngines has to be
    // replaced and sorted before the first addItem, since that selects row 0 and the slot then
    // reads mEngines.at(0). For example, {EngineXV, EngineSoftware} becomes rows 0 = libswscale
    // and 1 = XV.
    mpEngine->clear();
    mEngines = engines;
    std::sort(mEngines.begin(), mEngines.end());
    for (Engine e : mEngines) {
        switch (e) {
            case EngineSoftware:
                mpEngine->addItem("libswscale");
                break;
            case EngineGLSL:
                mpEngine->addItem("GLSL");
                break;
            case EngineXV:
                mpEngine->addItem("XV");
                break;
        }
    }
}

void VideoEQConfigPage::setEngine(Engine engine) {
    if (engine == mEngine) return;
    mEngine = engine;
    // An engine that is not listed gives index -1: the combo shows no selection and mEngine keeps
    // the requested value.
    if (!mEngines.isEmpty()) mpEngine->setCurrentIndex(mEngines.indexOf(engine));
    emit engineChanged();
}

qreal VideoEQConfigPage::brightness() const {
    // A slider at 37 gives 0.37; the other getters scale alike.
    return qreal(mpBSlider->value()) / 100.0;
}
qreal VideoEQConfigPage::contrast() const {
    return qreal(mpCSlider->value()) / 100.0;
}
qreal VideoEQConfigPage::hue() const {
    return qreal(mpHSlider->value()) / 100.0;
}
qreal VideoEQConfigPage::saturation() const {
    return qreal(mpSSlider->value()) / 100.0;
}

void VideoEQConfigPage::onGlobalSet(bool) {}

// A slider already at 0 emits nothing. The engine choice stays.
void VideoEQConfigPage::onReset() {
    mpBSlider->setValue(0);
    mpCSlider->setValue(0);
    mpHSlider->setValue(0);
    mpSSlider->setValue(0);
}

void VideoEQConfigPage::onEngineChangedByUI() {
    const int i = mpEngine->currentIndex();
    if (i < 0 || i >= mEngines.size()) return;
    mEngine = mEngines.at(i);
    emit engineChanged();
}
