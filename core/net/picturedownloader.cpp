#include "net/picturedownloader.h"

#include "api/ktnetworkrequest.h"
#include "net/logredaction.h"
#include "net/pictureobserver.h"
#include "net/picturereader.h"

#include <QDebug>
#include <QNetworkReply>

using KtVoCore::redactAccessToken;

namespace {
const char* const kKeyProperty = "pic_url_key";
const char* const kUrlProperty = "pic_url";
const QString kPngFormat = QStringLiteral("x-oss-process=image/format,png");
}  // namespace

HeadPictureEntry::HeadPictureEntry() = default;
HeadPictureEntry::~HeadPictureEntry() = default;
HeadPictureEntry::HeadPictureEntry(const HeadPictureEntry& other) = default;
HeadPictureEntry& HeadPictureEntry::operator=(const HeadPictureEntry& other) = default;

CHeadPictureDownload::CHeadPictureDownload(CKtNetworkRequest* api) : QObject(nullptr), m_api(api) {}

CHeadPictureDownload::~CHeadPictureDownload() = default;

QString CHeadPictureDownload::cacheKey(const QString& url, const QSize& size) {
    if (url.isEmpty()) return QString();
    // One pass: a URL holding "%2" or "%3" stays as it is.
    return QStringLiteral("%1?size=%2_%3")
        .arg(url, QString::number(size.width()), QString::number(size.height()));
}

QString CHeadPictureDownload::downloadUrl(const QString& url) {
    if (!url.contains(QLatin1Char('?'))) return url + QLatin1Char('?') + kPngFormat;
    if (url.endsWith(QLatin1Char('?')) || url.endsWith(QLatin1Char('&'))) return url + kPngFormat;
    return url + QLatin1Char('&') + kPngFormat;
}

void CHeadPictureDownload::requestPicture(const QString& url, CPictureObserver* observer) {
    if (url.isEmpty() || !observer) return;
    const QSize size = observer->pictureSize();
    const QString key = cacheKey(url, size);

    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        if (!it->picture.isNull()) {
            if (observer->requestUrl() == url) {
                const QSharedPointer<QPixmap> picture = it->picture;
                observer->onPictureLoaded(picture);
            }
            return;
        }
        // Pending: join the download already running.
        const QPointer<CPictureObserver> guarded(observer);
        if (!it->observers.contains(guarded)) it->observers.append(guarded);
        return;
    }

    HeadPictureEntry entry;
    entry.size = size;
    entry.observers.append(QPointer<CPictureObserver>(observer));
    m_entries.insert(key, entry);

    QNetworkReply* reply = m_api ? m_api->requestNetworkGetFile(downloadUrl(url)) : nullptr;
    if (!reply) {
        drop(key, QStringLiteral("no network access"));
        return;
    }
    reply->setProperty(kKeyProperty, key);
    reply->setProperty(kUrlProperty, url);
    connect(reply, &QNetworkReply::finished, this, &CHeadPictureDownload::onGetHeadPngFinished);
}

void CHeadPictureDownload::onGetHeadPngFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) return;
    reply->deleteLater();

    const QString key = reply->property(kKeyProperty).toString();
    const QString url = reply->property(kUrlProperty).toString();
    if (reply->error() != QNetworkReply::NoError) {
        drop(key, redactAccessToken(reply->errorString()));
        return;
    }
    const QByteArray body = reply->readAll();
    if (key.isEmpty()) return;
    if (body.isEmpty()) {
        drop(key, QStringLiteral("empty body"));
        return;
    }
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return;
    QString why;
    // Never decoded larger than the first asker shows it.
    const QImage image = KtVoCore::readPicture(body, it->size, &why);
    if (image.isNull()) {
        drop(key, QStringLiteral("not a usable picture (%1 bytes): %2").arg(body.size()).arg(why));
        return;
    }
    QSharedPointer<QPixmap> picture(new QPixmap(QPixmap::fromImage(image)));
    it->picture = picture;
    // Taken out first: an observer may ask for pictures while it is called.
    const QList<QPointer<CPictureObserver>> waiting = it->observers;
    it->observers.clear();
    for (const QPointer<CPictureObserver>& observer : waiting) {
        if (observer && observer->requestUrl() == url) observer->onPictureLoaded(picture);
    }
}

void CHeadPictureDownload::drop(const QString& key, const QString& why) {
    // A failed download leaves no entry, so the next request tries again.
    auto it = m_entries.find(key);
    if (it != m_entries.end() && it->picture.isNull()) m_entries.erase(it);
    qWarning().noquote() << "CHeadPictureDownload: download of" << redactAccessToken(key)
                         << "failed:" << why;
}
