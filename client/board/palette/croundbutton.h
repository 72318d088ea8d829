#pragma once

#include <QPushButton>
#include <QString>

#include <memory>

class QPixmap;

// A disc of a colour or a picture, centred in the button, optionally inside a
// 3 px black ring: the width dots of the option panels and the answer-form
// indicator.
class CRoundButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool m_bActive READ isActive WRITE setActive)
    Q_PROPERTY(int m_bRenderType READ renderType WRITE setRenderType)

public:
    explicit CRoundButton(QWidget* parent = nullptr);
    ~CRoundButton() override;

    // The content: a picture of the button's size in the colour. No repaint;
    // an invalid colour keeps the content there was.
    void setColor(const QString& colour);
    // The content: the picture at `path` over a transparent one.
    void setImage(const QString& path);
    // Repaints only when the radius changes. Until set, half the smaller side.
    void setRadius(int radius);
    int radius() const;
    // The ring is drawn while active; setting it always rebuilds the ring.
    void setActive(bool active);
    bool isActive() const { return m_bActive; }
    // 1 after setImage, 2 after setColor; painting does not read it.
    int renderType() const { return m_bRenderType; }
    void setRenderType(int type) { m_bRenderType = type; }
    QString imagePath() const { return m_imagePath; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QPixmap> picture(const QColor& fill) const;

    bool m_bActive = false;
    int m_bRenderType = 0;
    QString m_imagePath;
    std::unique_ptr<QPixmap> m_content;
    std::unique_ptr<QPixmap> m_ring;
    int m_radius = -1;  // unset
};
