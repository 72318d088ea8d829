/*
 * Shows one entry of a fixed gift table as a picture button with a caption. The constructor builds
 * the widgets, then setPraiseType() fills them and the key that a click sends.
 */
#include "cpraiseitem.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Gift {
    const char* picture;
    const char* caption;
    const char* key;
};

// The index is the kind, so the order of the rows matters: kind 1 is the flower.
const Gift kGifts[] = {
    {":res1/images1/praise/imageThumb.png", "大拇指", "THUMB_UP"},
    {":res1/images1/praise/imageFlower.png", "小红花", "FLOWER"},
    {":res1/images1/praise/imageCrown.png", "小皇冠", "CROWN"},
    {":res1/images1/praise/imageCandy.png", "棒棒糖", "CANDY"},
};

}  // namespace

CPraiseItem::CPraiseItem(QWidget* parent, int kind) : QWidget(parent), m_type(kind) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 3);
    layout->setSpacing(0);
    m_btGift = new QPushButton(this);
    m_btGift->setFixedSize(36, 36);
    m_btGift->setCursor(Qt::PointingHandCursor);
    m_btGift->setFocusPolicy(Qt::NoFocus);
    // The key is read at the click, so the connection may be made before setPraiseType() sets it.
    connect(m_btGift, &QPushButton::clicked, this, [this] { emit sigPraise(QString(m_giftKey)); });
    layout->addWidget(m_btGift);
    layout->addSpacing(2);
    m_caption = new QLabel(this);
    m_caption->setFixedSize(36, 17);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;font-size:12px;font-family:Microsoft YaHei;"
        "font-weight:400;color:#FFFFFF;line-height:17px;}"));
    layout->addWidget(m_caption);
    setPraiseType();
    // A child added to a parent that is already visible stays hidden until it is shown.
    show();
}

void CPraiseItem::setPraiseType() {
    // A kind such as -1 or 4 leaves picture, caption and key empty instead of reading outside the
    // table.
    if (m_type < 0 || m_type >= static_cast<int>(sizeof kGifts / sizeof kGifts[0])) {
        m_btGift->setStyleSheet(QString());
        m_caption->clear();
        m_giftKey.clear();
        return;
    }
    const Gift& gift = kGifts[m_type];
    m_btGift->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;image:url(%1);}").arg(QLatin1String(gift.picture)));
    m_caption->setText(QString::fromUtf8(gift.caption));
    m_giftKey = QLatin1String(gift.key);
}
