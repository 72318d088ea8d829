/*
 * Fills a popup bubble with the four built-in themes followed by the skins the server lists, and
 * applies, downloads or updates the one that is clicked. Each show asks for the list; setSkinList
 * compares it with the packages on disk, and refreshSelection marks the applied skin and resizes
 * the bubble. The entries are shared: spareNumber1 holds the theme, spareFlag1 the applied mark,
 * spareFlag2 a package to download, spareFlag3 one to update and spareNumber2 the progress, -1
 * when idle. m_downloads maps each running reply to its goods id, and the reply slots ignore a
 * reply that is not in it. Progress only changes the entry; a timer repaints the list while
 * downloads run.
 */
#include "cskinpeelerwidget.h"

#include "api/ktnetworkrequest.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "net/request.h"
#include "net/response.h"
#include "session/ktvocore.h"
#include "session/makefolder.h"
#include "skinpackage.h"
#include "trackreporter.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

using KtGlobal::ThemeColor;

namespace {

constexpr int kPeelerColumns = 4;
constexpr int kPeelerCell = 70;
constexpr int kPeelerWidth = 300;
constexpr int kPeelerRepaintMsec = 500;

// A theme that needs no package. The name is read as UTF-8, the colour and the track id as
// Latin-1, so only the name may hold other characters.
struct PeelerBuiltIn {
    ThemeColor theme;
    const char* name;
    const char* color;
    const char* trackId;
};
const PeelerBuiltIn kPeelerBuiltIns[] = {
    {ThemeColor::BLACK, "基础黑", "rgb(51,51,51)", "smkthfb"},
    {ThemeColor::PINK, "彩虹乐园", "rgb(255,196,223)", "smkthp"},
    {ThemeColor::BLUE, "太空探秘", "rgb(183,220,255)", "smkthb"},
    {ThemeColor::PURPLE, "呆呆熊", "rgb(181,189,255)", "smkthz"},
};

const char kPeelerScrollBarStyle[] =
    "QScrollBar:vertical{border-style:solid;border-width: 0px;width:5px;background:transparent;}"
    "QScrollBar::handle:vertical{padding:0px 0px 0px 0px;margin:0px 0px 0px 0px;"
    "border-style:solid;border-width: 0px;border-radius:2px;width:5px;height:50px;"
    "background:rgba(0, 0, 0, 0.2);}"
    "QScrollBar::handle:vertical:hover{background:rgba(0, 0, 0, 0.2);}"
    "QScrollBar::add-page:vertical{background:transparent;}"
    "QScrollBar::sub-page:vertical{background:transparent;}"
    "QScrollBar::add-line:vertical {height: 0px;}QScrollBar::sub-line:vertical {height: 0px;}";

bool isPackageAddress(const QString& url) {
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

CSkinPeelerWidget::CSkinPeelerWidget(QWidget* parent)
    : CArrowShadowWidget(10, CArrowWidget::BOTTOM_LEFT, parent, true, false) {
    setAttribute(Qt::WA_DeleteOnClose, false);  // the bubble is reused
    m_radius = 4;
    m_fillColor = Qt::white;
    mainWidget()->setStyleSheet(QStringLiteral("QWidget{border-radius:4px;background-color:#FFFFFF;}"));

    m_listWidget = new SkinListWidget(mainWidget());
    m_listWidget->setItemSize(QSize(kPeelerCell, kPeelerCell));
    m_listWidget->setColumnCount(kPeelerColumns);
    m_listWidget->setItemInitCallback([this](CSkinItem* item) { initItem(item); });
    if (QScrollBar* bar = m_listWidget->verticalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this,
                [this](int value) { m_listWidget->refreshList(value); });
        bar->setStyleSheet(QString::fromLatin1(kPeelerScrollBarStyle));
    }
    auto* layout = new QHBoxLayout(mainWidget());
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);
    layout->addWidget(m_listWidget);

    // These entries come first and stay for the widget's life: setSkinList removes only those
    // whose theme is SKIN.
    for (const PeelerBuiltIn& b : kPeelerBuiltIns) {
        auto skin = QSharedPointer<userSkinInfo>::create();
        skin->spareNumber1 = int(b.theme);
        skin->goodsName = QString::fromUtf8(b.name);
        skin->color1 = QString::fromLatin1(b.color);
        skin->reservedText = QString::fromLatin1(b.trackId);
        m_skinList.append(skin);
    }
    refreshSelection();

    // A new package of the applied skin is loaded again at once.
    connect(this, &CSkinPeelerWidget::sigRefreshSkin, this, [] {
        // Calls the core directly, because applyTheme returns early when theme and id are already
        // the current ones, which is just the case here.
        CKtVoCore* core = CKtVoCore::instance();
        const AppTheme& theme = core->m_appConfig.appTheme;
        core->changeAppTheme(ThemeColor(theme.themeColor), theme.themeId, true);
    });
}

CSkinPeelerWidget::~CSkinPeelerWidget() {
    // The replies are disconnected before the members go, so none of them can call a slot of a
    // widget that is being destroyed.
    cancelDownloads();
    delete m_progressTimer;
    m_progressTimer = nullptr;
}

QList<userSkinInfo> CSkinPeelerWidget::parseSkinInfoList(const QJsonValue& data) {
    QList<userSkinInfo> skins;
    // Data that is no array gives an empty list. A missing or non-numeric goodsId becomes 0, which
    // setSkinList marks as not installed and startDownload refuses.
    if (!data.isArray()) return skins;
    for (const QJsonValue& value : data.toArray()) {
        const QJsonObject item = value.toObject();
        userSkinInfo skin;
        skin.goodsId = item.value("goodsId").toInt(0);
        skin.goodsKey = item.value("goodsKey").toString();
        skin.color1 = item.value("color1").toString();
        skin.goodsName = item.value("goodsName").toString();
        skin.skinUrl = item.value("skinUrl").toString();
        skin.skinMd5 = item.value("skinMd5").toString();
        skins.append(skin);
    }
    return skins;
}

bool CSkinPeelerWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        emit sigDeactive();
    } else if (event->type() == QEvent::Show) {
        // The slot is given as text and looked up at run time, so renaming it or changing its
        // parameters breaks the answer without a compile error.
        if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
            api->getSkinInfo(this,
                             SLOT(onSkinInfoCallBack(KtVoCore::Request, KtVoCore::Response)));
    }
    return CArrowShadowWidget::event(event);
}

void CSkinPeelerWidget::onSkinInfoCallBack(const KtVoCore::Request& request,
                                           const KtVoCore::Response& response) {
    if (response.code() != 0) {
        qWarning().noquote() << "CSkinPeelerWidget::onSkinInfoCallBack"
                             << KtVoCore::redactAccessToken(request.url()) << "error : "
                             << KtVoCore::logExcerpt(response.message());
        // A failed request leaves the list as it was, with the skins of the last good answer.
        return;
    }
    // The order matters: setSkinList drops the old entries and, with them, perhaps m_currentSkin;
    // refreshSelection then finds the applied skin among the new ones and hands the list to the
    // view.
    setSkinList(parseSkinInfoList(response.data()));
    refreshSelection();
    // Where each server skin shows, for whoever clicks it by its place.
    if (!isVisible()) return;
    for (CSkinItem* item : m_listWidget->itemWidgets()) {
        if (item->isHidden() || !item->info() || item->info()->spareNumber1 != int(ThemeColor::SKIN))
            continue;
        const QPoint at = item->colorButton()->mapToGlobal(QPoint(0, 0));
        qInfo().noquote() << QStringLiteral("skin chooser swatch %1 at %2,%3 %4x%5")
                                 .arg(item->info()->goodsId)
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(item->colorButton()->width())
                                 .arg(item->colorButton()->height());
    }
}

QString CSkinPeelerWidget::skinFolder(int goodsId) const {
    // Goods id 12 gets the folder "12" under the skin path; its download is written beside it as
    // "12.zip".
    return CKtVoCore::instance()->getSkinPath() + QDir::separator() + QString::number(goodsId);
}

bool CSkinPeelerWidget::readSkinMd5(const QString& folder, QString& md5, int* id) {
    return SkinPackage::readStamp(folder, &md5, id);
}

void CSkinPeelerWidget::setSkinList(const QList<userSkinInfo>& skins) {
    // Replaces the server skins. Running downloads survive this because m_downloads holds goods
    // ids, not entries: the new entry of such a skin starts at 0 % and gets its real value with
    // the next progress signal. Going backwards keeps the indices still to be visited valid after
    // a removal.
    for (int i = m_skinList.size() - 1; i >= 0; --i)
        if (m_skinList.at(i)->spareNumber1 == int(ThemeColor::SKIN)) {
            if (m_currentSkin == m_skinList.at(i)) m_currentSkin.reset();
            m_skinList.removeAt(i);
        }
    for (const userSkinInfo& record : skins) {
        auto skin = QSharedPointer<userSkinInfo>::create();
        skin->goodsId = record.goodsId;
        skin->goodsKey = record.goodsKey;
        skin->color1 = record.color1;
        skin->goodsName = record.goodsName;
        skin->skinUrl = record.skinUrl;
        skin->skinMd5 = record.skinMd5;
        skin->spareNumber1 = int(ThemeColor::SKIN);
        skin->reservedText = QStringLiteral("zbj_jj_pf_%1").arg(record.goodsKey);
        const QString folder = skinFolder(record.goodsId);
        QString md5;
        int id = -1;
        // The first test that fits decides. For id 7, a missing folder, an unreadable stamp or a
        // stamp with another id means download; a stamp with id 7 but another md5 means update.
        // When both agree no flag is set, and a click applies the skin.
        if (record.goodsId <= 0) {
            qWarning().noquote() << "skin list: skin" << record.goodsId << "has no goods id";
            skin->spareFlag2 = true;
        } else if (!QFileInfo(folder).isDir()) {
            skin->spareFlag2 = true;
        } else if (!readSkinMd5(folder, md5, &id)) {
            skin->spareFlag2 = true;
        } else if (id != record.goodsId) {
            // The core would refuse to apply it.
            qWarning().noquote() << "skin list: skin" << record.goodsId << "has the id" << id
                                 << "in its config.json";
            skin->spareFlag2 = true;
        } else if (md5 != record.skinMd5) {
            skin->spareFlag3 = true;
        }
        // A download that runs on goes on showing its progress.
        for (auto it = m_downloads.cbegin(); it != m_downloads.cend(); ++it)
            if (it.value() == record.goodsId) skin->spareNumber2 = 0;
        m_skinList.append(skin);
    }
}

void CSkinPeelerWidget::refreshSelection() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    for (const QSharedPointer<userSkinInfo>& skin : qAsConst(m_skinList)) {
        // Built-in and server skins share one list, so theme and id must both match. If no entry
        // matches, the earlier mark stays.
        if (skin->spareNumber1 != theme.themeColor || skin->goodsId != theme.themeId) continue;
        // The old mark is cleared before the new one is set, since both may be the same entry,
        // which would otherwise end up unmarked.
        if (m_currentSkin) m_currentSkin->spareFlag1 = false;
        skin->spareFlag1 = true;
        m_currentSkin = skin;
        break;
    }
    m_listWidget->setInfoList(m_skinList);
    // Rounds up to whole rows: 4 built-in and 3 server skins give (7 + 3) / 4 = 2 rows and a
    // height of 2 * 70 + 27 = 167. From 9 entries on it stays at three rows, 237, and the rest is
    // reached by scrolling.
    const int rows = (m_skinList.size() + kPeelerColumns - 1) / kPeelerColumns;
    const int h = std::min(rows, 3) * kPeelerCell + 27;
    if (h != height()) {
        // The bottom edge stays where it is.
        move(x(), y() - (h - height()));
        // Resized only after the move, which needs the old height().
        setFixedSize(kPeelerWidth, h);
    }
}

void CSkinPeelerWidget::initItem(CSkinItem* item) {
    if (!item) return;
    // Must run once per item. A second connection would handle each click twice, starting a
    // download and cancelling it at once.
    connect(item, &CSkinItem::sigSkinChanged, this, &CSkinPeelerWidget::onSkinChosen);
}

void CSkinPeelerWidget::onSkinChosen(int goodsId, ThemeColor theme) {
    const QSharedPointer<userSkinInfo> skin = findSkin(goodsId, theme);
    if (!skin) return;
    // A skin that lacks its current package is not applied by a click: the first click starts the
    // download, another one while it runs cancels it. Once installed, the skin takes a further
    // click to apply, unless it is the applied one, which is reloaded through sigRefreshSkin.
    if (skin->spareFlag2 || skin->spareFlag3) {
        auto running = findDownload(goodsId);
        if (running == m_downloads.end()) {
            if (startDownload(skin)) startProgressTimer();
        } else {
            // The reply is taken out of the iterator before erase invalidates it. Disconnecting
            // comes before close(), so that no signal of the cancelled reply reaches the slots,
            // and the map entry must be gone before stopProgressTimer looks whether others still
            // run.
            QNetworkReply* reply = running.key();
            m_downloads.erase(running);
            reply->disconnect(this);
            reply->close();
            reply->deleteLater();
            skin->spareNumber2 = -1;
            stopProgressTimer();
        }
    } else if (skin->spareFlag1) {
        return;
    } else {
        if (m_currentSkin) m_currentSkin->spareFlag1 = false;
        applyTheme(theme, goodsId, skin->reservedText);
        skin->spareFlag1 = true;
        m_currentSkin = skin;
    }
    refreshList();
}

void CSkinPeelerWidget::applyTheme(ThemeColor theme, int goodsId, const QString& trackId) {
    CKtVoCore* core = CKtVoCore::instance();
    const AppTheme& current = core->m_appConfig.appTheme;
    // Choosing the theme in use neither reloads it nor counts as a tracked click.
    if (current.themeColor == int(theme) && current.themeId == goodsId) return;
    qInfo().noquote() << "skin chooser: applying theme" << int(theme) << "skin" << goodsId;
    core->changeAppTheme(theme, goodsId, false);
    if (!trackId.isEmpty()) CTrackReporter::instance()->track(trackId, QStringLiteral("0090"));
}

QSharedPointer<userSkinInfo> CSkinPeelerWidget::findSkin(int goodsId, ThemeColor theme) const {
    for (const QSharedPointer<userSkinInfo>& skin : m_skinList)
        if (skin->goodsId == goodsId && skin->spareNumber1 == int(theme)) return skin;
    return {};
}

QMap<QNetworkReply*, int>::iterator CSkinPeelerWidget::findDownload(int goodsId) {
    // The map is keyed by reply, as the slots look it up by sender, so finding an id takes a walk.
    // onSkinChosen starts a download only when this finds none, which keeps it to one per id.
    for (auto it = m_downloads.begin(); it != m_downloads.end(); ++it)
        if (it.value() == goodsId) return it;
    return m_downloads.end();
}

bool CSkinPeelerWidget::startDownload(const QSharedPointer<userSkinInfo>& skin) {
    // The md5 is required as well as the address, because onDownloadSkinZip installs only a file
    // that matches it.
    if (skin->skinUrl.isEmpty() || skin->skinMd5.isEmpty()) {
        qWarning().noquote() << "download skin: skin" << skin->goodsId << "has no package address or md5";
        return false;
    }
    if (skin->goodsId <= 0) {
        qWarning().noquote() << "download skin: skin" << skin->goodsId << "has no goods id";
        return false;
    }
    // A server-given address must not read local files ("file:", "qrc:").
    if (!isPackageAddress(skin->skinUrl)) {
        qWarning().noquote() << "download skin: skin" << skin->goodsId
                             << "refused the package address of scheme"
                             << QUrl(skin->skinUrl).scheme();
        return false;
    }
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    QNetworkReply* reply = api ? api->requestNetworkGetFile(skin->skinUrl) : nullptr;
    if (!reply) return false;
    connect(reply, &QNetworkReply::finished, this, &CSkinPeelerWidget::onDownloadSkinZip);
    connect(reply, &QNetworkReply::errorOccurred, this, &CSkinPeelerWidget::onDownloadError);
    connect(reply, &QNetworkReply::downloadProgress, this, &CSkinPeelerWidget::onDownloadingSkinZip);
    // 0 instead of -1 turns the glyph into an empty ring at the next refresh. With the reply in
    // m_downloads its slots start to take it into account.
    skin->spareNumber2 = 0;
    m_downloads.insert(reply, skin->goodsId);
    return true;
}

void CSkinPeelerWidget::onDownloadingSkinZip(qint64 bytesReceived, qint64 bytesTotal) {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    auto it = m_downloads.find(reply);
    if (it == m_downloads.end()) return;
    const int goodsId = it.value();
    // Counts the bytes that have arrived, so the limit also holds when the server names no size or
    // a wrong one. abort() emits the error signal at once, and onDownloadError erases the map
    // entry; the iterator must not be used after it.
    if (bytesReceived > SkinPackage::limits().maxBytes) {
        qWarning().noquote() << "download skin: skin" << goodsId << "is larger than"
                             << SkinPackage::limits().maxBytes << "bytes";
        reply->abort();
        return;
    }
    const QSharedPointer<userSkinInfo> skin = findSkin(goodsId, ThemeColor::SKIN);
    // Only the number is stored here, for example 25 for 512000 of 2048000 bytes; the timer brings
    // it to the screen. A skin that has left the list goes on loading without an entry to update.
    if (!skin) return;
    // While the size is unknown the ring stays at 0 %.
    if (bytesReceived == bytesTotal)
        skin->spareNumber2 = 100;
    else
        skin->spareNumber2 = bytesTotal > 0 ? int(bytesReceived * 1.0 / bytesTotal * 100) : 0;
}

void CSkinPeelerWidget::onDownloadError(QNetworkReply::NetworkError code) {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    auto it = m_downloads.find(reply);
    const int goodsId = it == m_downloads.end() ? -1 : it.value();
    qWarning().noquote() << "download skin error" << int(code) << "skin" << goodsId;
    if (it == m_downloads.end()) return;
    // finished follows the error signal. With the entry erased here, onDownloadSkinZip finds no
    // download and takes its early way out; the second deleteLater there does nothing more. The
    // flags stay set, so the glyph returns and a click tries again.
    m_downloads.erase(it);
    reply->deleteLater();
    if (const QSharedPointer<userSkinInfo> skin = findSkin(goodsId, ThemeColor::SKIN))
        skin->spareNumber2 = -1;
    stopProgressTimer();
}

void CSkinPeelerWidget::onDownloadSkinZip() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply) return;
    auto it = m_downloads.find(reply);
    if (it == m_downloads.end() || reply->error() != QNetworkReply::NoError) {
        reply->deleteLater();
        return;
    }
    const int goodsId = it.value();
    const QSharedPointer<userSkinInfo> skin = findSkin(goodsId, ThemeColor::SKIN);
    // When the skin has left the list its data is dropped: nothing is written, sigDownloadFinished
    // is not sent, and only the cleanup below runs.
    if (skin) {
        const QString root = CKtVoCore::instance()->getSkinPath();
        KtVoCore::makeFolder(root, KtVoCore::FolderAccess::Program);
        const QString folder = skinFolder(goodsId);
        const QString zipPath = folder + QStringLiteral(".zip");
        QFile zip(zipPath);
        if (zip.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip.write(reply->readAll());
            // Closing flushes the buffered data; the md5 is taken from the file on disk and would
            // otherwise miss the end of it.
            zip.close();
        } else {
            qWarning().noquote() << "download skin: cannot write" << zipPath << ":" << zip.errorString();
        }
        bool success = false;
        if (QFileInfo::exists(zipPath)) {
            const QString md5 = SkinPackage::fileMd5(zipPath);
            // Checked before install, so a package with another md5 is never unpacked. Case is
            // ignored, as hex digits may come in either.
            if (md5.isEmpty() || md5.compare(skin->skinMd5, Qt::CaseInsensitive) != 0) {
                qWarning().noquote() << "download skin: skin" << goodsId << "has the md5" << md5
                                     << "instead of" << skin->skinMd5;
            } else {
                success = SkinPackage::install(zipPath, folder, goodsId, skin->skinMd5);
            }
        }
        // Ends the ring on success and failure alike. After a failure the flags keep their values,
        // so the item shows its glyph again and can be clicked for another try.
        skin->spareNumber2 = -1;
        if (success) {
            QFile::remove(zipPath);
            skin->spareFlag2 = false;
            skin->spareFlag3 = false;
            if (isVisible()) refreshList();
            const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
            // Only a package of the skin in use has to be loaded again; the constructor connects
            // this signal to the core.
            if (theme.themeColor == int(ThemeColor::SKIN) && theme.themeId == goodsId)
                emit sigRefreshSkin();
        }
        emit sigDownloadFinished(success);
    }
    // Removed by key, which does not depend on the iterator from above still being valid after the
    // two signals. Until this line the download counts as running, so stopProgressTimer has to
    // come last.
    m_downloads.remove(reply);
    reply->deleteLater();
    stopProgressTimer();
}

void CSkinPeelerWidget::startProgressTimer() {
    // One timer serves all downloads. It refreshes the list twice a second, however often the
    // replies report progress.
    if (m_progressTimer) return;
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(kPeelerRepaintMsec);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        if (isVisible()) refreshList();
    });
    m_progressTimer->start();
}

void CSkinPeelerWidget::stopProgressTimer() {
    // Called whenever a download ends, but does nothing while another one runs. The pointer is
    // cleared so that startProgressTimer creates a new timer next time, and the last refresh
    // replaces the ring by the final state.
    if (!m_downloads.isEmpty() || !m_progressTimer) return;
    m_progressTimer->stop();
    m_progressTimer->deleteLater();
    m_progressTimer = nullptr;
    if (isVisible()) refreshList();
}

void CSkinPeelerWidget::cancelDownloads() {
    for (auto it = m_downloads.begin(); it != m_downloads.end(); ++it) {
        // Without this, a slot called from close() could erase from m_downloads while the loop is
        // walking it.
        it.key()->disconnect(this);
        it.key()->close();
        it.key()->deleteLater();
    }
    m_downloads.clear();
}

void CSkinPeelerWidget::refreshList() {
    // Passes the current scroll position, so the regular refresh keeps the place the user has
    // scrolled to.
    m_listWidget->refreshList(m_listWidget->scrollPosition());
}
