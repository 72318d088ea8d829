#pragma once

#include "ktvocore_global.h"

#include <QObject>
#include <QPixmap>
#include <QSharedPointer>
#include <QSize>
#include <QString>

// Base of everything that shows a downloaded head picture. The downloader
// answers an observer only while its request URL is the one it asked for.
class KTVOCORE_EXPORT CPictureObserver : public QObject {
    Q_OBJECT

public:
    explicit CPictureObserver(QObject* parent = nullptr);
    ~CPictureObserver() override;

    // The size the observer wants; pictures of other sizes are cached apart.
    virtual QSize pictureSize() = 0;
    // The picture as downloaded, or, when it is larger than the size the
    // observer wants, scaled down to the least size that still covers it;
    // fitting it is the observer's business.
    virtual void onPictureLoaded(QSharedPointer<QPixmap> picture) = 0;

    QString requestUrl() const;
    void setRequestUrl(const QString& url);

private:
    QString m_requestUrl;
};
