// What the teacher or tutor does to a student from the tile: the hover tool
// (step down, praise, red packet), the praise menu of the counter, and the
// counter's thumb pulse when a praise arrives.
#include "ccameradisplaywidget.h"
#include "ccameradisplaywidget_p.h"

#include "ccamerahoverpraisearrowwidget.h"
#include "ccamerahovertoolarrowwidget.h"
#include "cprisebtn.h"
#include "cspecificredpackets.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "trackreporter.h"

#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>

#include <utility>

namespace {

using CameraTile::core;
using CameraTile::track;

const char* const kMoveType = "2";

// Tracking id of a gift by the user's position text; empty for any other.
QString giftEvent(const QString& gift, const QString& position) {
    struct Row {
        const char* gift;
        const char* table;
        const char* wall;
    };
    static const Row rows[] = {
        {"FLOWER", "tea_zbj_stkjdz_xh", "tea_zbj_sqkjdz_xh"},
        {"THUMB_UP", "tea_zbj_stkjdz_dmz", "tea_zbj_sqkjdz_dmz"},
        {"CROWN", "tea_zbj_stkjdz_hg", "tea_zbj_sqkjdz_hg"},
        {"CANDY", "tea_zbj_stkjdz_bbt", "tea_zbj_sqkjdz_bbt"},
    };
    for (const Row& row : rows) {
        if (gift != QLatin1String(row.gift)) continue;
        if (position == QLatin1String("table")) return QLatin1String(row.table);
        if (position == QLatin1String("wall")) return QLatin1String(row.wall);
    }
    return QString();
}

}  // namespace

void CCameraDisplayWidget::showHoverTool() {
    if (!m_hoverTool) return;
    bool allowed = false;
    bool disabled = false;
    core()->getOperationControl(KtGlobal::OperationControlType::USER_ITEM, allowed, disabled);
    if (!allowed || !m_userInfo.online) return;
    m_hoverTool->show();
    m_hoverTool->move(mapToGlobal(QPoint(width() / 2 - m_hoverTool->width() / 2, height())));
    m_hoverTool->activateWindow();
}

void CCameraDisplayWidget::onBtStepDownClicked() {
    if (m_hoverTool) m_hoverTool->hide();
    CTableMicController::instance()->userStepDown(m_userInfo.userId);
    track(QStringLiteral("roto"));
}

void CCameraDisplayWidget::onHoverToolPraiseClicked() {
    if (m_hoverTool) m_hoverTool->hide();
    emit sigUserPraise(m_userInfo.userId, -1, QLatin1String(kMoveType), QPoint(0, 0),
                       QStringLiteral("THUMB_UP"));
    track(QStringLiteral("tabinediza"));
}

void CCameraDisplayWidget::onHoverToolRedPacketClicked() {
    if (m_hoverTool) m_hoverTool->hide();
    const QString title = QStringLiteral("奖励%1").arg(m_userInfo.name);
    QRect bounds;
    if (auto* window = qobject_cast<QWidget*>(core()->mainWindow())) bounds = window->geometry();
    CSpecificRedPackets::showPopup(this, m_userInfo.userId, title,
                                   mapToGlobal(QPoint(0, height())), bounds);
    track(m_positionKind == 1 ? QStringLiteral("zbj_sqxs_fhb") : QStringLiteral("zbj_stxs_fhb"));
}

void CCameraDisplayWidget::onBtPraiseClicked() {
    if (m_hoverTool) m_hoverTool->hide();
    if (!m_praisePopup || !m_btPraise || core()->isSelfStudent() || !core()->isSelfClassHolder())
        return;
    m_praisePopup->move(m_btPraise->mapToGlobal(QPoint(39 - m_praisePopup->width() / 2, 24)));
    m_praisePopup->show();
    m_praisePopup->activateWindow();
}

void CCameraDisplayWidget::onPraiseChosen(const QString& gift) {
    if (m_praisePopup) m_praisePopup->hide();
    emit sigUserPraise(m_userInfo.userId, -1, QLatin1String(kMoveType), QPoint(0, 0), gift);
    const QString eventId = giftEvent(gift, m_userInfo.position);
    if (!eventId.isEmpty()) track(eventId);
}

void CCameraDisplayWidget::onPraiseIconAnimation() {
    if (!m_btPraise) return;
    QPushButton* icon = m_btPraise->icon();
    if (!icon) return;
    const QPoint c = icon->geometry().center();
    const QRect r(c.x() - 6, c.y() - 6, 14, 14);
    const QRect grown = r.adjusted(-2, -2, 2, 2);
    // One group owns both halves, so nothing of a pulse points at another
    // object: the icon takes it along when the tile goes mid-pulse, and a
    // newer pulse on the same icon stops it halfway (one animation per
    // property stops the old one's whole group), which deletes it.
    auto* pulse = new QSequentialAnimationGroup(icon);
    for (const auto& half : {std::make_pair(r, grown), std::make_pair(grown, r)}) {
        auto* step = new QPropertyAnimation(icon, "geometry");
        step->setDuration(300);
        step->setStartValue(half.first);
        step->setEndValue(half.second);
        pulse->addAnimation(step);
    }
    pulse->start(QAbstractAnimation::DeleteWhenStopped);
}
