/*
 * Shows three buttons for one student and sends the chosen action to the socket or the stage
 * controller. The owner writes `user`, calls updateButtons so that text and enabled states match
 * it, and then shows the bubble. Each click handler reads the same `user`, sends its request,
 * reports a tracking key and closes.
 */
#include "cdrillroomarrowwidget.h"

#include "cgrouproommanager.h"
#include "core/csocketcontrol.h"
#include "records/ktglobal.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "cgrouproomstudentiteminfo.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

}  // namespace

CDrillRoomArrowWidget::CDrillRoomArrowWidget(QWidget* parent, bool mouseTransparent,
                                             const QString& fillColour, const QString&, int radius)
    : CArrowWidget(0, BOTTOM_CENTER, parent, false, mouseTransparent) {
    // The bubble is shown again for other students, so closing must hide it and not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    // The radius and the colour go both to the base class members and to the style sheet of the
    // inner widget, so that both use the same values.
    m_radius = static_cast<qint16>(radius);
    m_fillColor = QColor(fillColour);
    m_mainWidget->setStyleSheet(
        QStringLiteral("QWidget{border-radius:%1px;background-color:%2;}").arg(radius).arg(fillColour));
    setWindowOpacity(0.8);

    const QString style = QStringLiteral(
        "QPushButton{background:transparent;border-style:solid;border-width:0px;font-size:12px;"
        "color:rgba(255,255,255,1);}QPushButton:disabled{color:#646464;}");
    auto* layout = new QHBoxLayout(m_mainWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto make = [&](const QString& text, const char* name) {
        auto* button = new QPushButton(text, m_mainWidget);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(44, 28);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(style);
        layout->addWidget(button);
        return button;
    };
    m_praiseButton = make(QStringLiteral("点赞"), "praiseButton");
    m_stepButton = make(QStringLiteral("上台"), "stepButton");
    m_removeButton = make(QStringLiteral("移出"), "removeButton");
    connect(m_praiseButton, &QPushButton::clicked, this, &CDrillRoomArrowWidget::onBtPraiseClicked);
    connect(m_stepButton, &QPushButton::clicked, this, &CDrillRoomArrowWidget::onBtStepUpClicked);
    connect(m_removeButton, &QPushButton::clicked, this, &CDrillRoomArrowWidget::onBtRemoveClicked);
}

CDrillRoomArrowWidget::~CDrillRoomArrowWidget() = default;

// Praise and step need the student online and the operation control not disabled; for an offline
// student the control is not asked at all.
void CDrillRoomArrowWidget::updateButtons() {
    m_stepButton->setText(user.onTable ? QStringLiteral("下台") : QStringLiteral("上台"));
    bool disabled = !user.online;
    if (user.online) {
        bool visible = false;
        bool controlDisabled = false;
        CKtVoCore::instance()->getOperationControl(KtGlobal::OperationControlType::USER_ITEM,
                                                   visible, controlDisabled);
        disabled = controlDisabled;
    }
    m_praiseButton->setEnabled(!disabled);
    m_stepButton->setEnabled(!disabled);
    // Stays enabled even for an offline student, who can still be taken out of the room.
    m_removeButton->setEnabled(true);
}

void CDrillRoomArrowWidget::onBtPraiseClicked() {
    // An empty user id gives an empty list, and the request still goes out with it.
    QList<QString> ids;
    if (!user.userId.isEmpty()) ids << user.userId;
    // With no socket the request is dropped, but the tracking and the closing still take place.
    if (CSocketControl* socket = CSocketControl::instance())
        socket->praise(ids, -1, user.onTable ? QStringLiteral("2") : QStringLiteral("1"), QPoint(0, 0),
                       QStringLiteral("THUMB_UP"), QString());
    GroupRoom::track("zbj_xzjs_dgdz");
    close();
}

void CDrillRoomArrowWidget::onBtStepUpClicked() {
    CTableMicController* mic = CTableMicController::instance();
    // The same flag chose the button text in updateButtons, so a `user` written without that call
    // could make the click do the opposite of what the button says.
    if (user.onTable) {
        mic->userStepDown(user.userId);
        GroupRoom::track("zbj_xzjs_dgxt");
    } else {
        mic->userStepUp(VoClientGlobal::TABLE, user.userId, -1, QRect());
        GroupRoom::track("zbj_xzjs_dgst");
    }
    close();
}

void CDrillRoomArrowWidget::onBtRemoveClicked() {
    // The room id is read at the click, not when the bubble was shown.
    if (CSocketControl* socket = CSocketControl::instance())
        socket->detachDrillRoomUser(CGroupRoomManager::instance()->getDrillRoomId(), {user.userId});
    GroupRoom::track("zbj_xzjs_dgyc");
    close();
}
