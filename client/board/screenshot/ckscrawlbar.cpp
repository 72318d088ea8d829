#include "ckscrawlbar.h"

#include "voclientglobal.h"

#include <QPushButton>

namespace {
constexpr int kBarWidth = 104;
constexpr int kBarHeight = 40;
constexpr int kButtonSide = 22;
}  // namespace

CKTScrawlBar::CKTScrawlBar(QWidget* parent) : QWidget(parent) {
    setFixedSize(kBarWidth, kBarHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* inner = new QWidget(this);
    inner->setGeometry(0, 0, kBarWidth, kBarHeight);
    inner->setStyleSheet(QStringLiteral("QWidget{border-radius: 4px;background-color:#454545;}"));
    const int spacing = (kBarWidth - 2 * kButtonSide) / 3;
    const struct {
        ushort glyph;
        const char* tip;
        int id;
    } buttons[] = {{0xE6EB, "取消", Cancel}, {0xE6EA, "确定", Confirm}};
    int x = spacing;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(inner);
        button->setGeometry(x, kBarHeight / 2 - kButtonSide / 2, kButtonSide, kButtonSide);
        button->setStyleSheet(QStringLiteral(
            "QPushButton{border-style:solid;outline:none;background:transparent;color:#FFFFFF;}"));
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(VoClientGlobal::iconFont(20));
        button->setText(QString(QChar(b.glyph)));
        button->setToolTip(QString::fromUtf8(b.tip));
        m_group.addButton(button, b.id);
        x += kButtonSide + spacing;
    }
    connect(&m_group, &QButtonGroup::idClicked, this,
            &CKTScrawlBar::onDealScrawlClicked);
}

QPushButton* CKTScrawlBar::button(int id) const {
    return qobject_cast<QPushButton*>(m_group.button(id));
}

void CKTScrawlBar::onDealScrawlClicked(int id) { emit scrawlType(id); }
