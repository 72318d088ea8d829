#pragma once

#include <QLabel>

// A label whose animation frames are painted with smooth scaling.
class CSmoothImageLabel : public QLabel {
    Q_OBJECT

public:
    explicit CSmoothImageLabel(QWidget* parent = nullptr);
    ~CSmoothImageLabel() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
