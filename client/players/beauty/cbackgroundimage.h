#pragma once

#include <QImage>
#include <QLabel>

// The picture of one background entry: scaled to the widget once, drawn with
// rounded corners; a left click is reported.
class CBackGroundImage : public QLabel {
    Q_OBJECT

public:
    explicit CBackGroundImage(QWidget* parent = nullptr);
    ~CBackGroundImage() override;

    // Scales to the widget's current size; an unreadable file leaves no picture.
    void setImagePath(const QString& path);
    const QImage& image() const { return m_image; }

signals:
    void sigClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
};
