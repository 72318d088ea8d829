#include "expandcontractwidget.h"

#include "api/requestconventions.h"
#include "net/logredaction.h"
#include "net/picturereader.h"
#include "rotatablebutton.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "voclientglobal.h"

#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QPushButton* feedbackButton(QWidget* parent, const char* objectName) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFlat(true);
    button->setCheckable(true);
    button->setChecked(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(VoClientGlobal::iconFont(15));
    return button;
}

}  // namespace

CExpandContractWidget::CExpandContractWidget(int index, QWidget* parent, int feedbackId)
    : QFrame(parent), m_index(index), m_feedbackId(feedbackId) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setContextMenuPolicy(Qt::NoContextMenu);
    setStyleSheet(QStringLiteral(
        "CExpandContractWidget{background:rgba(0, 0, 0, 0.05);border:none;border-radius:4px;"
        "min-width:610px;max-width:610px;}"
        "CExpandContractWidget QLabel#show_label{background:transparent;border:none;"
        "font-family:\"Microsoft "
        "YaHei\";font-size:16px;font-weight:700;color:#333333;line-height:22px;}"
        "CExpandContractWidget "
        "CRotatableButton#expand_button{min-width:16px;max-width:16px;min-height:16px;"
        "max-height:16px;margin-top:2px;background:transparent;border:none;}"
        "CExpandContractWidget QLabel#content_label{background:transparent;border:none;"
        "font-family:\"Microsoft YaHei\";font-size:14px;font-weight:400;color:#666666;}"
        "CExpandContractWidget QLabel#image_label{background:transparent;border:none;}"
        "QPushButton#useless_button,QPushButton#useful_button{min-width:84px;max-width:84px;min-"
        "height:32px;"
        "max-height:32px;background:#FFFFFF;border-radius:16px;border:1px solid rgba(0, 0, 0, 0.1);"
        "font-weight:400;line-height:17px;color:rgba(0, 0, 0, 0.4);}"
        "QPushButton#useless_button:checked,QPushButton#useful_button:checked,"
        "QPushButton#useless_button:hover,QPushButton#useful_button:hover{background:rgba(243, 39, "
        "53, 0.1);"
        "color:#F32735;border:1px solid #F32735;}"
        "QPushButton#useless_button:disabled,QPushButton#useful_button:disabled{background:#FFFFFF;"
        "color:rgba(0, 0, 0, 0.1);border:1px solid rgba(0, 0, 0, 0.1);}"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_headWidget = new QWidget(this);
    m_headWidget->setObjectName(QStringLiteral("head_widget"));
    m_headWidget->installEventFilter(this);
    auto* head = new QHBoxLayout(m_headWidget);
    head->setContentsMargins(20, 14, 10, 14);
    head->setSpacing(0);
    m_showLabel = new QLabel(QStringLiteral("Question"), m_headWidget);
    m_showLabel->setObjectName(QStringLiteral("show_label"));
    m_showLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_expandButton = new CRotatableButton(m_headWidget);
    m_expandButton->setObjectName(QStringLiteral("expand_button"));
    m_expandButton->setPixmapPath(QStringLiteral(":/res/images/uibase/down_arrow.png"));
    m_expandButton->setPixmapSize(16, 16);
    m_expandButton->setAlignment(Qt::AlignCenter);
    head->addWidget(m_showLabel);
    head->addStretch();
    head->addWidget(m_expandButton);

    m_contentWidget = new QWidget(this);
    m_contentWidget->setObjectName(QStringLiteral("content_widget"));
    auto* body = new QVBoxLayout(m_contentWidget);
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(10);
    m_contentLabel = new QLabel(QStringLiteral("Deatails"), m_contentWidget);
    m_contentLabel->setObjectName(QStringLiteral("content_label"));
    m_contentLabel->setWordWrap(true);
    m_imageLabel = new QLabel(m_contentWidget);
    m_imageLabel->setObjectName(QStringLiteral("image_label"));
    m_imageLabel->setAlignment(Qt::AlignCenter);
    body->addWidget(m_contentLabel);
    body->addWidget(m_imageLabel);
    body->addSpacing(6);

    VoClientGlobal::loadIconFont();
    m_usefulButton = feedbackButton(m_contentWidget, "useful_button");
    m_uselessButton = feedbackButton(m_contentWidget, "useless_button");
    m_usefulButton->setText(tr("%1 Useful").arg(QChar(0xE705)));
    m_uselessButton->setText(tr("%1 Useless").arg(QChar(0xE704)));
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_usefulButton);
    group->addButton(m_uselessButton);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 10, 20);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(m_usefulButton);
    row->addWidget(m_uselessButton);
    body->addLayout(row);
    m_contentWidget->hide();

    outer->addWidget(m_headWidget);
    outer->addWidget(m_contentWidget);
    outer->addStretch();

    connect(m_usefulButton, &QPushButton::clicked, this,
            [this](bool checked) { onVerdict(m_usefulButton, m_uselessButton, true, checked); });
    connect(m_uselessButton, &QPushButton::clicked, this,
            [this](bool checked) { onVerdict(m_uselessButton, m_usefulButton, false, checked); });
    connect(&m_networkManager, &QNetworkAccessManager::finished, this,
            &CExpandContractWidget::onLoadImage);
}

CExpandContractWidget::~CExpandContractWidget() {
    disconnect();
    m_networkManager.disconnect(this);
}

void CExpandContractWidget::setQuestion(const QString& text) {
    const QSignalBlocker blocker(m_showLabel);
    m_showLabel->setText(QString::number(m_index + 1) + QLatin1Char('.') + text);
}

void CExpandContractWidget::setContent(const QString& text) {
    const QSignalBlocker blocker(m_contentLabel);
    m_contentLabel->setText(text);
}

void CExpandContractWidget::loadImage(const QString& url) {
    if (url.isEmpty()) return;
    // The address comes from the help service: never a local file or another scheme.
    const QUrl target(url);
    if (!KtVoCore::Api::isFetchAllowed(target, "CExpandContractWidget::loadImage")) return;
    // Timed like every direct call: a server that never answers lets it go.
    m_networkManager.get(KtVoCore::Api::directRequest(target));
}

void CExpandContractWidget::setExpand(bool expand) {
    m_expandButton->setRotateForward(expand);
    m_expandButton->startRotate();
    m_contentWidget->setVisible(expand);
}

bool CExpandContractWidget::isExpanded() const {
    return m_contentWidget->isVisibleTo(this);
}

bool CExpandContractWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_headWidget && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // isVisibleTo: the entry may not be on screen yet; the body's own wish counts.
        emit sigExpandContract(!m_contentWidget->isVisibleTo(this));
        event->accept();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void CExpandContractWidget::onVerdict(QPushButton* chosen, QPushButton* other, bool useful,
                                      bool checked) {
    if (!checked) return;
    if (m_feedbackId != -1) {
        emit sigFeedback(m_feedbackId, useful);
        QObject* main = CKtVoCore::instance()->mainWindow();
        CToastMessage::showToast(useful ? tr("Thank you for your support")
                                        : tr("we will hard word to help you next time"),
                                 CToastMessage::NOTICE, qobject_cast<QWidget*>(main), 3000);
    }
    other->setEnabled(false);
    chosen->disconnect();
}

void CExpandContractWidget::onLoadImage(QNetworkReply* reply) {
    if (!reply) return;
    if (reply->error() == QNetworkReply::NoError) {
        const int w = width();
        QString why;
        // Shown as wide as the entry, as high as that makes it.
        const QImage picture = KtVoCore::readPicture(reply->readAll(), QSize(w, 1), &why);
        if (!picture.isNull() && picture.width() > 0) {
            const int h = picture.height() * w / picture.width();
            const QSignalBlocker blocker(m_imageLabel);
            m_imageLabel->setPixmap(QPixmap::fromImage(
                picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        } else {
            qWarning().noquote() << "help picture refused:"
                                 << KtVoCore::redactAccessToken(reply->url()) << why;
        }
    } else {
        qWarning() << "help picture download failed:" << reply->url().toString()
                   << reply->errorString();
    }
    reply->deleteLater();
}
