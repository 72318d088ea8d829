#pragma once

#include "smoothimagelabel.h"

#include <QPixmap>

// One kept picture stretched over the label and clipped to rounded corners.
class CPixmapLabel : public CSmoothImageLabel {
public:
    explicit CPixmapLabel(QWidget* parent = nullptr);
    ~CPixmapLabel() override;

    // A null picture keeps the previous one.
    void setPixmap(const QPixmap& pixmap);
    // Stored only; shows at the next repaint.
    void setRadius(int radius);
    int radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    int m_radius = 4;
};
