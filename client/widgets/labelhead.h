#pragma once

#include "net/pictureobserver.h"

#include <QLabel>
#include <QPixmap>
#include <QSharedPointer>

// A label that shows a downloaded head picture. It keeps the shared picture
// alive for as long as it shows it. Two QObject bases, so no meta-object of
// its own (it has no signals or slots). Main thread only.
class CLabelHead : public CPictureObserver, public QLabel {
public:
    explicit CLabelHead(QWidget* parent = nullptr);
    ~CLabelHead() override;

    QSize pictureSize() override;
    void onPictureLoaded(QSharedPointer<QPixmap> picture) override;

    QSharedPointer<QPixmap> picture() const { return m_picture; }

private:
    QSharedPointer<QPixmap> m_picture;
};
