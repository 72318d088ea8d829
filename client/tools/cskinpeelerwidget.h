#pragma once

#include "arrowshadowwidget.h"
#include "cskinitem.h"
#include "iconstylelistwidget.h"
#include "records/ktglobal.h"
#include "records/rankrecords.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QSharedPointer>

class QTimer;

namespace KtVoCore {
class Request;
class Response;
}  // namespace KtVoCore

using SkinListWidget = CIconStyleListWidgetEx<CSkinItem, QSharedPointer<userSkinInfo>>;

// The skin chooser: the white bubble above the student tool bar's skin
// button with the four built-in themes and the skins the user owns on the
// server. A server skin is downloaded as a zip package when first chosen or
// when the server has a newer one, checked by MD5, unpacked into its folder
// under the skin folder and stamped; choosing an installed entry switches the
// application theme. Kept and reused once made. Main thread only.
class CSkinPeelerWidget : public CArrowShadowWidget {
    Q_OBJECT

public:
    explicit CSkinPeelerWidget(QWidget* parent = nullptr);
    ~CSkinPeelerWidget() override;

    // The skins of the reply's data array, in array order; no array gives an
    // empty list, a missing goodsId reads 0, a missing text reads empty.
    static QList<userSkinInfo> parseSkinInfoList(const QJsonValue& data);

    SkinListWidget* listWidget() const { return m_listWidget; }
    const QList<QSharedPointer<userSkinInfo>>& skinList() const { return m_skinList; }
    QSharedPointer<userSkinInfo> currentSkin() const { return m_currentSkin; }
    int downloadCount() const { return m_downloads.size(); }
    QList<QNetworkReply*> downloads() const { return m_downloads.keys(); }
    QTimer* progressTimer() const { return m_progressTimer; }

signals:
    void sigDeactive();
    void sigDownloadFinished(bool success);
    void sigRefreshSkin();

public slots:
    void onSkinInfoCallBack(const KtVoCore::Request& request, const KtVoCore::Response& response);
    void onDownloadError(QNetworkReply::NetworkError code);
    void onDownloadingSkinZip(qint64 bytesReceived, qint64 bytesTotal);
    void onDownloadSkinZip();

protected:
    bool event(QEvent* event) override;

private:
    void setSkinList(const QList<userSkinInfo>& skins);
    void refreshSelection();
    void initItem(CSkinItem* item);
    void onSkinChosen(int goodsId, KtGlobal::ThemeColor theme);
    void applyTheme(KtGlobal::ThemeColor theme, int goodsId, const QString& trackId);
    QSharedPointer<userSkinInfo> findSkin(int goodsId, KtGlobal::ThemeColor theme) const;
    QMap<QNetworkReply*, int>::iterator findDownload(int goodsId);
    // False when no download could be started (logged).
    bool startDownload(const QSharedPointer<userSkinInfo>& skin);
    // The folder's stamp: its md5 and goods id (-1 without one).
    bool readSkinMd5(const QString& folder, QString& md5, int* id);
    void startProgressTimer();
    void stopProgressTimer();
    void cancelDownloads();
    // The list again at its present scroll position.
    void refreshList();
    QString skinFolder(int goodsId) const;

    SkinListWidget* m_listWidget = nullptr;
    QList<QSharedPointer<userSkinInfo>> m_skinList;
    QSharedPointer<userSkinInfo> m_currentSkin;
    QMap<QNetworkReply*, int> m_downloads;
    QTimer* m_progressTimer = nullptr;
};
