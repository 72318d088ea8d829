#pragma once

// A picture-adjustment panel: the engine that applies it and brightness,
// contrast, hue and saturation. It stores nothing; a player reads it.
#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class Slider;

class VideoEQConfigPage : public QWidget {
    Q_OBJECT
public:
    enum Engine { EngineSoftware = 0, EngineGLSL = 1, EngineXV = 2 };

    explicit VideoEQConfigPage(QWidget* parent = nullptr);
    void setSupportedEngines(const QList<Engine>& engines);
    void setEngine(Engine engine);
    Engine engine() const { return mEngine; }
    // -1 to 1.
    qreal brightness() const;
    qreal contrast() const;
    qreal hue() const;
    qreal saturation() const;

signals:
    void engineChanged();
    void brightnessChanged(int);
    void contrastChanged(int);
    void hueChanegd(int);
    void saturationChanged(int);

private slots:
    void onGlobalSet(bool);
    void onReset();
    void onEngineChangedByUI();

private:
    QCheckBox* mpGlobal;
    QComboBox* mpEngine;
    Slider* mpBSlider;
    Slider* mpCSlider;
    Slider* mpSSlider;
    Slider* mpHSlider;
    QPushButton* mpResetButton;
    Engine mEngine = EngineSoftware;
    QList<Engine> mEngines{EngineSoftware};
};
