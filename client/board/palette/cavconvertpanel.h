#pragma once

#include <QLabel>

// The blue "转码中" tag of a course list entry whose media is still being
// transcoded. Its owner adopts it as a child and places it 50 x 20.
class CAvConvertPanel : public QLabel {
    Q_OBJECT

public:
    explicit CAvConvertPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
