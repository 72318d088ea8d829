#include "studentheadwidget.h"

#include "api/ktnetworkrequest.h"
#include "cachedpictureeffect.h"
#include "labelhead.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QLabel>
#include <QPixmapCache>

namespace {

const char kOfflinePicture[] = ":res/images/headoffline.png";
const char kRobotPicture[] = ":res/images/background/ai.png";
const char kSelfFrame[] = ":res/images/headmy.png";

void request(const QString& url, CLabelHead* label) {
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        api->getHeadPicture(url, label);
    else
        // Without the service object no download can reach the label anyway;
        // the request URL still marks what the label wants.
        label->setRequestUrl(url);
}

}  // namespace

CStudentHeadWidget::CStudentHeadWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(50, 50);

    m_ringLabel = new QLabel(this);
    m_ringLabel->setGeometry(6, 6, 38, 38);
    m_ringLabel->setStyleSheet(
        QStringLiteral("QLabel{border-radius:19px;background-color:rgba(255,255,255,0.2);}"));

    m_backLabel = new QLabel(this);
    m_backLabel->setGeometry(7, 7, 36, 36);
    m_backLabel->setStyleSheet(
        QStringLiteral("QLabel{background:rgba(0,0,0,0.5);border-radius:18px;}"));

    m_headLabel = new CLabelHead(this);
    m_headLabel->setGeometry(7, 7, 36, 36);
    m_headLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_headLabel->setPixmap(QPixmap(QString::fromLatin1(kOfflinePicture)));

    m_frameLabel = new CLabelHead(this);
    m_frameLabel->setGeometry(0, 0, 50, 50);
    m_frameLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_frameLabel->hide();
    // Heads look alike, and lie under their tiles' praise boxes and glyphs:
    // one picture for all that look the same, not four labels painted again
    // for every change around them.
    new CCachedPictureEffect(this, true);
}

CStudentHeadWidget::~CStudentHeadWidget() = default;

QSharedPointer<QPixmap> CStudentHeadWidget::headPixmap() const {
    return m_headLabel->picture();
}

void CStudentHeadWidget::showLocal(CLabelHead* label, const QString& path) {
    request(QString(), label);
    // The built-in pictures never change: each is read once (a read looks
    // up the file's time, a system call for every head of a list). Copies
    // share one picture, so the label sees the same one again.
    const QString key = QStringLiteral("ktvo-builtin-head:") + path;
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture.load(path);
        QPixmapCache::insert(key, picture);
    }
    label->onPictureLoaded(QSharedPointer<QPixmap>::create(picture));
}

void CStudentHeadWidget::setHead(const QString& url, bool online, bool robot) {
    if (CKtVoCore::instance()->isSelfStudent()) {
        request(url, m_headLabel);
        return;
    }
    if (robot) {
        showLocal(m_headLabel, QString::fromLatin1(kRobotPicture));
        return;
    }
    if (online) {
        request(url, m_headLabel);
        refreshFrame();
        return;
    }
    showLocal(m_headLabel, QString::fromLatin1(kOfflinePicture));
    m_frameLabel->hide();
}

void CStudentHeadWidget::setFrameUrl(const QString& url) {
    if (url == m_frameUrl) return;
    m_frameUrl = url;
    refreshFrame();
}

void CStudentHeadWidget::setSelf(bool self) {
    if (self == m_self) return;
    m_self = self;
    refreshFrame();
}

void CStudentHeadWidget::refreshFrame() {
    // Shown or hidden once: a frame shown and hidden again repaints the
    // whole head under it.
    if (m_frameUrl.isEmpty()) {
        if (m_self) {
            showLocal(m_frameLabel, QString::fromLatin1(kSelfFrame));
            m_frameLabel->setVisible(true);
        } else {
            request(QString(), m_frameLabel);
            m_frameLabel->setVisible(false);
        }
        return;
    }
    m_frameLabel->setVisible(true);
    request(m_frameUrl, m_frameLabel);
}
