#pragma once

#include "ktvocore_global.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class CKtNetworkRequest;
class CPictureObserver;

// One cached head picture: the size it was asked for, the picture once it
// arrived, and the observers still waiting for it.
struct KTVOCORE_EXPORT HeadPictureEntry {
    HeadPictureEntry();
    ~HeadPictureEntry();
    HeadPictureEntry(const HeadPictureEntry& other);
    HeadPictureEntry& operator=(const HeadPictureEntry& other);

    QSize size = QSize(36, 36);
    QSharedPointer<QPixmap> picture;
    QList<QPointer<CPictureObserver>> observers;
};

// Downloads each head picture once per wanted size, keeps it for the run and
// hands it to every observer that still wants it. Main thread only.
class KTVOCORE_EXPORT CHeadPictureDownload : public QObject {
    Q_OBJECT

public:
    // Downloads go through the service API's file GET.
    explicit CHeadPictureDownload(CKtNetworkRequest* api);
    ~CHeadPictureDownload() override;

    // Answers the observer at once when the picture is loaded, else queues it
    // behind the one download of that URL and size.
    void requestPicture(const QString& url, CPictureObserver* observer);

    // "<url>?size=<w>_<h>"; empty for an empty URL.
    static QString cacheKey(const QString& url, const QSize& size);
    // The URL that is downloaded: the picture asked for as PNG.
    static QString downloadUrl(const QString& url);

    // Read-only view of the cache, for diagnostics.
    const QHash<QString, HeadPictureEntry>& entries() const { return m_entries; }

public slots:
    void onGetHeadPngFinished();

private:
    void drop(const QString& key, const QString& why);

    CKtNetworkRequest* m_api;
    QHash<QString, HeadPictureEntry> m_entries;

    Q_DISABLE_COPY(CHeadPictureDownload)
};
