#pragma once

#include <QImage>
#include <QPushButton>
#include <QString>

// The red packet a student clicks to grab: its picture with the sender and
// the message painted into it, drawn over the whole button.
class CRedPacketAnimationButton : public QPushButton {
    Q_OBJECT

public:
    explicit CRedPacketAnimationButton(QWidget* parent = nullptr);
    ~CRedPacketAnimationButton() override;

    void setPacketImage(const QString& imagePath, const QString& sender, const QString& message);

    QImage packetImage() const { return m_image; }
    // What was painted into the picture last: the elided sender and the message.
    QString paintedText() const { return m_paintedText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QString m_paintedText;
};
