#pragma once

#include <QRect>
#include <QWidget>

// A plain widget whose "fakeGeometry" sets its maximum size and geometry
// together, so an animation can grow it while it sits in a layout.
class CGrabWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QRect fakeGeometry READ fakeGeometry WRITE setFakeGeometry)

public:
    explicit CGrabWidget(QWidget* parent = nullptr);
    ~CGrabWidget() override;

    QRect fakeGeometry() const { return m_fakeGeometry; }
    void setFakeGeometry(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_fakeGeometry;
};
