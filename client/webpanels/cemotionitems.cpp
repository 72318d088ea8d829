/*
 * Builds the two emotion buttons of the chat panel, loads their pictures and sends the one that is
 * clicked. A CEmotionItem requests its own picture and decodes the reply in onLoadEmotionImage,
 * while a CChatEmotionItem hands its picture label to the service's request object, which is given
 * the address and the label together. Both check the address with isFetchable first and end a
 * click in EmotionItems::send, which differs between them only in the operation flag.
 */
#include "cemotionitems.h"

#include "api/ktnetworkrequest.h"
#include "api/requestconventions.h"
#include "core/csocketcontrol.h"
#include "elidedlabel.h"
#include "iclassroomwindow.h"
#include "labelhead.h"
#include "net/logredaction.h"
#include "net/picturereader.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QImage>
#include <QLabel>
#include <QNetworkReply>
#include <QPixmap>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

namespace EmotionItems {

// An empty address is refused silently, since an emotion may have no picture; any other refusal is
// logged under the owner's name. An address without a scheme, such as "a.png", is refused too,
// because its scheme is empty.
bool isFetchable(const QString& url, const char* owner) {
    if (url.isEmpty()) return false;
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return true;
    qWarning().noquote() << owner << "picture not fetched, not an http(s) address:"
                         << KtVoCore::redactAccessToken(url.left(200));
    return false;
}

// Without a socket object nothing is sent, yet the panel is still hidden.
void send(const ChatEmotion& emotion, bool operation) {
    if (CSocketControl* socket = CSocketControl::instance())
        socket->sendEmotion(emotion, operation);
    // The panel belongs to the classroom window.
    if (IClassroomWindow* window = IClassroomWindow::live()) window->showChatEmotionPanel(false);
}

}  // namespace EmotionItems

// ---- Default item -------------------------------------------------------------

CEmotionItem::CEmotionItem(QWidget* parent) : QPushButton(parent) {
    // The side margins of 10 leave exactly the 50 pixels the picture needs (70 - 20). In height,
    // 50 for the picture, 2 of spacing and 10 of bottom margin leave 17 for the text, so these
    // sizes have to change together.
    setFixedSize(70, 79);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("emotionImage"));
    m_image->setFixedSize(50, 50);
    m_image->setScaledContents(true);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("emotionLabel"));
    m_text->setTextFormat(Qt::PlainText);  // the alt text is the server's
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 10);
    layout->setSpacing(2);
    layout->addWidget(m_image, 0, Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
    layout->addStretch();
    // The emotion is read at the click, not when the connection is made, so a later setEmotion
    // also changes what is sent.
    connect(this, &QPushButton::clicked, this, [this] { EmotionItems::send(m_emotion, false); });
}

CEmotionItem::~CEmotionItem() = default;

void CEmotionItem::setEmotion(const ChatEmotion& emotion) {
    m_emotion = emotion;
    if (EmotionItems::isFetchable(emotion.content, "CEmotionItem")) {
        // Through the service API's requests: bounded and timed.
        CKtNetworkRequest* api = CKtNetworkRequest::instance();
        QNetworkReply* reply = api ? api->requestNetworkGetFile(emotion.content) : nullptr;
        if (reply)
            KtVoCore::Api::whenFinished(reply, this,
                                        [this](QNetworkReply* r) { onLoadEmotionImage(r); });
        else
            qWarning() << "CEmotionItem picture not fetched: no service requests yet";
    }
    // Set whatever became of the picture, so an item whose address was refused still shows its
    // text.
    m_text->setText(emotion.alt);
}

// Only reads the reply; it neither deletes nor keeps it. On a network or decoding error the label
// is left as it was and the reason is logged.
void CEmotionItem::onLoadEmotionImage(QNetworkReply* pNetworkReply) {
    if (!pNetworkReply) return;
    if (pNetworkReply->error() == QNetworkReply::NoError) {
        QString why;
        const QImage image =
            KtVoCore::readPicture(pNetworkReply->readAll(), m_image->size(), &why);
        // The width check also protects the division below. A picture of 200 x 100 in the 50 pixel
        // wide label gets the height 100 * 50 / 200 = 25.
        if (!image.isNull() && image.width() > 0) {
            const int width = m_image->width();
            const QPixmap picture =
                QPixmap::fromImage(image.scaled(width, image.height() * width / image.width(),
                                                Qt::KeepAspectRatio, Qt::SmoothTransformation));
            const QSignalBlocker blocker(m_image);
            m_image->setPixmap(picture);
        } else {
            qWarning().noquote() << "CEmotionItem picture does not decode:"
                                 << KtVoCore::redactAccessToken(pNetworkReply->url()) << why;
        }
    } else {
        qWarning().noquote() << "CEmotionItem picture failed:"
                             << KtVoCore::redactAccessToken(pNetworkReply->url())
                             << pNetworkReply->errorString();
    }
}

// ---- Mine item ------------------------------------------------------------------

CChatEmotionItem::CChatEmotionItem(QWidget* parent) : QPushButton(parent) {
    // The 80 pixel picture is centred with 4 pixels on either side, and the 27 pixels beneath it
    // are left for the text.
    setFixedSize(88, 107);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    m_image = new CLabelHead(this);
    m_image->setFixedSize(80, 80);
    m_image->setScaledContents(true);
    m_text = new CElidedLabel(this);
    m_text->setFixedWidth(88);
    m_text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_image, 0, Qt::AlignHCenter);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
    // The selectors match the class name, so renaming the class without changing them would drop
    // the hover and pressed looks.
    setStyleSheet(QStringLiteral(
        "CChatEmotionItem{background:transparent;border:none;}"
        "CChatEmotionItem:hover{background:rgba(0,0,0,0.1);border-radius:4px;border:none;}"
        "CChatEmotionItem:pressed{background:rgba(0,0,0,0.2);border-radius:4px;border:none;}"));
    m_text->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border:none;color:rgba(0,0,0,0.5);font-size:12px;"
        "font-weight:400;}"));
    connect(this, &QPushButton::clicked, this, [this] { EmotionItems::send(m_emotion, true); });
}

CChatEmotionItem::~CChatEmotionItem() = default;

// The emotion and text are stored before the early return, so a record with the same picture but a
// new text still updates both the label and what a click sends. The preview picture is preferred,
// with the full content as the fallback.
void CChatEmotionItem::setItemInfo(const ChatEmotion& emotion) {
    m_emotion = emotion;
    m_text->setText(emotion.alt);
    const QString url = emotion.previewContent.isEmpty() ? emotion.content : emotion.previewContent;
    // The list hands a row that stays in view its record again on every
    // refresh: its picture is asked for once.
    if (m_askedUrl == url && !url.isEmpty()) return;
    // Remembered before the address is checked, so a refused address is logged once and not on
    // every refresh.
    m_askedUrl = url;
    // The label is given a null picture and an empty address ahead of the check, so this also
    // happens when the new record has no picture to fetch.
    m_image->onPictureLoaded(QSharedPointer<QPixmap>());
    m_image->setRequestUrl(QString());
    if (!EmotionItems::isFetchable(url, "CChatEmotionItem")) return;
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance()) api->getHeadPicture(url, m_image);
}
