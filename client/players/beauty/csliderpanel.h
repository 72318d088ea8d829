#pragma once

#include <QWidget>

// The parameter page of the beauty panel: one row per known beauty parameter
// that the library's record holds.
class CSliderPanel : public QWidget {
    Q_OBJECT

public:
    explicit CSliderPanel(QWidget* parent = nullptr);
    ~CSliderPanel() override;

public slots:
    void onFaceItemValueChanged(QString key, double dValue);
};
