#pragma once

// Where and how the engine's capture saves pictures.
#include <functional>

#include "configpagebase.h"

class QComboBox;
class QLineEdit;
class Slider;

class CaptureConfigPage : public ConfigPageBase {
    Q_OBJECT
public:
    explicit CaptureConfigPage(QWidget* parent = nullptr);
    QString name() const override;
    void applyToUi() override;

    // Test seam for the folder dialog: (title, start folder) -> folder, empty when cancelled.
    using FolderChooser = std::function<QString(const QString& title, const QString& start)>;
    static void setFolderChooserForTesting(FolderChooser chooser);

protected:
    void applyFromUi() override;

private slots:
    void selectSaveDir();
    void browseCaptureDir();

private:
    QLineEdit* mpDir;
    QComboBox* mpFormat;
    Slider* mpQuality;
};
