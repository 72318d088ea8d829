/*
 * Builds one receiver's row and fills it through setUserInfo, both at construction and on reuse.
 * The name and coins appear at once, while the head picture is asked for over the network and
 * arrives later through CPictureManage. Until then, or if no picture comes, the row keeps the
 * default head.
 */
#include "credpacketsuserwidget.h"

#include "api/ktnetworkrequest.h"
#include "records/ktuserinfo.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kNameChars = 10;
}  // namespace

CRedPacketsUserWidget::CPictureManage::CPictureManage(CRedPacketsUserWidget* row)
    : CPictureObserver(row), m_row(row) {}

// The row is held by a QPointer and may be gone by now; a null picture is dropped too, which
// leaves the default head in place.
void CRedPacketsUserWidget::CPictureManage::onPictureLoaded(QSharedPointer<QPixmap> picture) {
    if (m_row && picture) m_row->setHeadPicture(*picture);
}

CRedPacketsUserWidget::CRedPacketsUserWidget(const KtUserInfo& user, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(242, 28);
    setStyleSheet(QStringLiteral("QWidget{background-color:transparent;}"));
    // The pill is placed by geometry, outside the layout, and lowered so that the labels are drawn
    // over it.
    auto* pill = new QLabel(this);
    pill->setObjectName(QStringLiteral("user_row_background"));
    pill->setGeometry(0, 0, 242, 28);
    pill->setStyleSheet(
        QStringLiteral("QLabel{border-radius:14px;background-color:rgb(232,232,232);}"));
    pill->lower();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_head = new QLabel(this);
    m_head->setObjectName(QStringLiteral("user_head"));
    m_head->setFixedSize(24, 24);
    m_head->setScaledContents(true);
    m_head->setPixmap(QPixmap(QStringLiteral(":res/images/headoffline.png")));
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("user_name"));
    m_name->setStyleSheet(QStringLiteral("QLabel{font-weight:400;font-size:14px;color:#333333;}"));
    auto* coin = new QLabel(this);
    coin->setObjectName(QStringLiteral("user_coin_icon"));
    coin->setFixedSize(20, 20);
    coin->setStyleSheet(QStringLiteral("QLabel{border-image:url(:res/images/uibase/gold.png);}"));
    m_coins = new QLabel(this);
    m_coins->setObjectName(QStringLiteral("user_coins"));
    m_coins->setStyleSheet(QStringLiteral("QLabel{font-weight:400;font-size:14px;color:#F5A623;}"));
    layout->addWidget(m_head);
    layout->addWidget(m_name);
    layout->addWidget(coin);
    layout->addWidget(m_coins);
    layout->addStretch();

    // Must exist before setUserInfo, which uses it without a check; the labels above are needed
    // there as well.
    m_pictureManage = new CPictureManage(this);
    setUserInfo(user);
}

CRedPacketsUserWidget::~CRedPacketsUserWidget() = default;

// Exactly 10 characters are shown whole; 11 become the first 10 plus "...", 13 in all. The count
// is in QString units, so a character outside the basic plane takes two.
QString CRedPacketsUserWidget::shownName(const QString& name) {
    return name.size() > kNameChars ? name.left(kNameChars) + QStringLiteral("...") : name;
}

void CRedPacketsUserWidget::setUserInfo(const KtUserInfo& user) {
    m_userId = user.userId;
    // A reused row starts from the default head until its own picture comes.
    m_head->setPixmap(QPixmap(QStringLiteral(":res/images/headoffline.png")));
    // Without an avatar there is nothing to ask for; the downloader would
    // drop it anyway. The row's last ask is forgotten either way.
    m_pictureManage->setRequestUrl(user.avatar);
    // The observer has been given the new address by now, before the request goes out. With no
    // network object the row simply stays on the default head.
    if (!user.avatar.isEmpty() && CKtNetworkRequest::instance())
        CKtNetworkRequest::instance()->getHeadPicture(user.avatar, m_pictureManage);
    m_name->setText(shownName(user.name));
    m_coins->setText(QStringLiteral("+%1").arg(user.coinCount));
}

// Pictures are asked for at 36 x 36 and squeezed to 24 x 24 whatever their shape: a 48 x 24 one
// would lose half its width.
void CRedPacketsUserWidget::setHeadPicture(const QPixmap& picture) {
    m_head->setPixmap(picture.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
