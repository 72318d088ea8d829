/*
 * Builds one student's head cell and keeps it matching the record in m_user. Item type 0 carries a
 * state glyph and a praise count; other types carry level bars for setVolume, or none if built for
 * a robot. setUserInfo runs a whole set of update methods, and each can also be called alone after
 * a change in the record; with no record they return and leave the cell as drawn. Mouse releases
 * open the list's hover tools and moves start a drag, both through the guarded list panel pointer,
 * which may have become null.
 */
#include "cstudentheaditem.h"

#include "cachedpictureeffect.h"
#include "cgrouproommanager.h"
#include "cstudentlistwidget.h"
#include "cvideopkmanager.h"
#include "elidedlabel.h"
#include "iclassroomwindow.h"
#include "records/ktglobal.h"
#include "ktmimedata.h"
#include "labelhead.h"
#include "session/ktvocore.h"
#include "studentheadwidget.h"
#include "tipswidget.h"
#include "voclientglobal.h"

#include "cstudyroommanager.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPalette>
#include <QPropertyAnimation>

namespace {

constexpr int kHeadItemWidth = 50;
constexpr int kHeadItemHeight = 70;
const QString kHeadBarDim = QStringLiteral("QLabel{background-color:rgba(255,255,255,0.2);}");
const QString kHeadBarLit = QStringLiteral("QLabel{background-color:#44D27D;}");

// Whether the classroom window says the user is muted on his own; false
// outside a classroom.
bool isChatMuted(const QString& userId) {
    IClassroomWindow* window = IClassroomWindow::current();
    return window && window->isUserChatMuted(userId);
}

// Null once the panel is destroyed or if it is of another class, so callers test the result.
CStudentListWidget* listPanelOf(const QPointer<QObject>& panel) {
    return qobject_cast<CStudentListWidget*>(panel.data());
}

}  // namespace

CStudentHeadItem::CStudentHeadItem(KtUserInfo* user, QObject* listPanel, QWidget* parent,
                                   int itemType)
    : QWidget(parent), m_user(user), m_itemType(itemType), m_listPanel(listPanel) {
    setFixedSize(kHeadItemWidth, kHeadItemHeight);
    m_head = new CStudentHeadWidget(this);
    m_head->setGeometry(0, 0, 50, 50);
    m_overlay = new QWidget(this);
    m_overlay->setGeometry(7, 7, 36, 36);
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->setStyleSheet(
        QStringLiteral("QWidget{border-style:solid;border-width:0px;border-radius:18px;"
                       "background-color:rgba(0,0,0,0.6);}"));
    if (m_itemType == 0) {
        m_stateLabel = new QLabel(m_overlay);
        m_stateLabel->setGeometry(8, 8, 20, 20);
        // The overlay's sheet selects QWidget and so applies to its children too; without a
        // transparent background of its own the label would paint a second dark disc.
        m_stateLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:#FFFFFF;}"));
        m_stateLabel->setAlignment(Qt::AlignCenter);
        VoClientGlobal::setWidgetOpacity(m_stateLabel, 0.7f);
        m_stateLabel->setFont(VoClientGlobal::iconFont(16));
        m_stateLabel->setText(QString(QChar(0xE659)));
        m_overlay->hide();
        m_stateLabel->hide();

        m_praiseBox = new QLabel(this);
        m_praiseBox->setGeometry(7, 35, 36, 16);
        m_praiseIcon = new QLabel(m_praiseBox);
        m_praiseIcon->setGeometry(2, 2, 12, 12);
        m_praiseIcon->setStyleSheet(QStringLiteral(
            "QLabel{background:transparent;background-repeat:no-repeat;border-style:solid;"
            "border-width:0px;image:url(:res/images/praise.png);}"
            "QLabel:disabled{image:url(:res/images/praise_disabled.png);}"));
        m_praiseLabel = new QLabel(QStringLiteral("0"), m_praiseBox);
        m_praiseLabel->setGeometry(14, 0, 22, 16);
        m_praiseLabel->setAlignment(Qt::AlignCenter);
        m_praiseLabel->setStyleSheet(
            QStringLiteral("QLabel{font-size:11px;font-weight:500;color:#FFFFFF;}"
                           "QLabel:disabled{color:rgba(255,255,255,0.3);}"));
        // Most boxes read "0", enabled or not: one picture of each look.
        new CCachedPictureEffect(m_praiseBox, true);
    } else if (!(user && user->robot)) {
        // The list runs from the top bar to the bottom one (y 10 to 26), which setVolume relies on
        // to fill from below. The user given at construction decides whether there are bars; a
        // later setUserInfo adds none.
        for (int i = 0; i < 5; ++i) {
            auto* bar = new QLabel(m_overlay);
            bar->setGeometry(15, 10 + 4 * i, 6, 2);
            bar->setStyleSheet(kHeadBarDim);
            m_levelBars.append(bar);
        }
    } else {
        m_overlay->hide();
    }
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setGeometry(0, m_itemType == 0 ? 51 : 46, 50, 16);
    m_nameLabel->setElideMargin(3);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    CKtVoCore* core = CKtVoCore::instance();
    // Made for staff only; elsewhere m_deviceLabel stays null and the device code tests for that.
    // The event filter catches the pointer over the label for the tip bubble.
    if (core->isSelfTeacher() || core->isSelfTutor()) {
        m_deviceLabel = new QLabel(this);
        m_deviceLabel->setGeometry(31, 5, 12, 12);
        m_deviceLabel->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;}"));
        m_deviceLabel->setFont(VoClientGlobal::iconFont(10));
        m_deviceLabel->setAlignment(Qt::AlignCenter);
        m_deviceLabel->setText(QString(QChar(0xE730)));
        m_deviceLabel->hide();
        m_deviceLabel->installEventFilter(this);
    }
    updateTheme();
    setUserInfo(user);
}

CStudentHeadItem::~CStudentHeadItem() = default;

// The order matters. updateOnline puts the grey glyph on the device label of an online human, then
// updateDeviceTip hides it if the devices are fine or turns it into the red warning; the other way
// round the grey glyph would replace the warning. updateOnline also hides the former student's
// overlay when the new one is offline, as updateStateIcon returns early then.
void CStudentHeadItem::setUserInfo(KtUserInfo* user) {
    m_user = user;
    updateHead();
    updateHeadFrame();
    updatePraise();
    updateName();
    updateOnline();
    updateStateIcon();
    updateDeviceTip();
}

void CStudentHeadItem::updateHead() {
    if (!m_user) return;
    m_head->setSelf(CKtVoCore::instance()->isSelf(m_user->userId));
    showHead(m_user->online);
}

// Skips setHead when avatar, online look and robot flag are those of the last call; m_headShown
// makes sure the first call goes through. Reads m_user untested, so callers check it first.
void CStudentHeadItem::showHead(bool online) {
    if (m_headShown && m_shownAvatar == m_user->avatar && m_shownOnline == online &&
        m_shownRobot == m_user->robot)
        return;
    m_headShown = true;
    m_shownAvatar = m_user->avatar;
    m_shownOnline = online;
    m_shownRobot = m_user->robot;
    m_head->setHead(m_user->avatar, online, m_user->robot);
}

void CStudentHeadItem::updateHeadFrame() {
    CKtVoCore* core = CKtVoCore::instance();
    if (!m_user || !core->isSelfStudent()) return;
    QString frame;
    for (const VirtualCommodity& goods : core->m_virtualCommodities)
        if (goods.userId == m_user->userId) {
            frame = goods.portraitWidgetImg;
            break;
        }
    // Called without a match as well, since a reused head may still carry the former student's
    // frame.
    m_head->setFrameUrl(frame);
}

void CStudentHeadItem::updatePraise() {
    if (!m_user || !m_praiseLabel) return;
    m_praiseLabel->setText(m_user->thumbUp > 99 ? QStringLiteral("99+")
                                                : QString::number(m_user->thumbUp));
}

void CStudentHeadItem::updateName() {
    if (!m_user) return;
    CKtVoCore* core = CKtVoCore::instance();
    QString name = m_user->name;
    // A tutor sees only his own class by name.
    if (core->isSelfTutor() && !m_user->tutorId.isEmpty() &&
        m_user->tutorId != core->m_loginInfo.selfUser.userId)
        name = QStringLiteral("匿名学生");
    m_nameLabel->setText(name);
}

void CStudentHeadItem::updateOnline() {
    if (!m_user) return;
    // To a student everyone looks online. Only the look is affected: the state overlay further
    // down goes by the record's own flag.
    const bool online = m_user->online || CKtVoCore::instance()->isSelfStudent();
    if (!online)
        if (CStudentListWidget* list = listPanelOf(m_listPanel)) list->hideHoverTools(anchor());
    // Enabling switches between the normal and the :disabled rules of the sheets, so no sheet has
    // to be set again.
    if (m_praiseBox) {
        m_praiseBox->setEnabled(online);
        m_praiseIcon->setEnabled(online);
        m_praiseLabel->setEnabled(online);
    }
    m_nameLabel->setEnabled(online);
    showHead(online);
    if (m_deviceLabel) {
        if (!online || m_user->robot) {
            m_deviceLabel->hide();
        } else {
            showDeviceGlyph(0xE72F, QColor(172, 172, 172));
        }
    }
    if (!m_user->online && m_itemType == 0) {
        m_overlay->hide();
        m_stateLabel->hide();
    }
}

void CStudentHeadItem::updateStateIcon() {
    CKtVoCore* core = CKtVoCore::instance();
    if (m_itemType != 0 || core->isTutorOnClass() || !m_user || !m_user->online) return;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    const bool roomOpen = rooms->isDrillRoomOpened();
    studentStatusInfo status;
    status.chatForbidden = isChatMuted(m_user->userId);
    status.stateB = core->isSelfTutor() && roomOpen && rooms->isUserSeated(m_user->userId);
    // Outside the room its own flags mean nothing to those left behind.
    if (!roomOpen || rooms->isInDrillRoom()) {
        status.handsUp = m_user->handsUp;
        status.onTable = m_user->onTable;
        status.onRtVoice = m_user->onRtVoice;
    }
    // isHidden reads the label's own flag, not whether it can be seen, so it stays false while
    // only the overlay is hidden. After updateOnline has hidden both, the next state to show
    // brings the label back.
    const bool shown = VoClientGlobal::setUserStateIcon(status, m_stateLabel);
    // The glyph lies inside the overlay: once shown it stays so, and the
    // overlay shows and hides both. Showing or hiding a widget costs more
    // than the rest of a stage change; one of them is enough.
    if (shown && m_stateLabel->isHidden()) m_stateLabel->show();
    m_overlay->setVisible(shown);
}

void CStudentHeadItem::updateDeviceTip() {
    if (!m_deviceLabel || !m_user) return;
    if (m_user->robot) {
        m_deviceLabel->hide();
        return;
    }
    if (!m_user->online) return;
    const DeviceState& device = m_user->deviceState;
    if (device.audio && device.video && device.network) {
        m_deviceLabel->hide();
        return;
    }
    showDeviceGlyph(0xE730, QColor(218, 88, 85));
}

void CStudentHeadItem::showDeviceGlyph(ushort glyph, const QColor& color) {
    // A list refill shows every head again: what is already so is left (a
    // new palette is a copy and an event, a shown label a posted one).
    if (m_deviceLabel->palette().color(QPalette::WindowText) != color) {
        QPalette palette = m_deviceLabel->palette();
        palette.setColor(QPalette::WindowText, color);
        m_deviceLabel->setPalette(palette);
    }
    const QString text = QString(QChar(glyph));
    if (m_deviceLabel->text() != text) m_deviceLabel->setText(text);
    if (m_deviceLabel->isHidden()) m_deviceLabel->show();
}

QString CStudentHeadItem::deviceTipText() const {
    if (!m_user || m_user->robot) return QString();
    if (!m_user->online) return QStringLiteral("学生已离线");
    const DeviceState& device = m_user->deviceState;
    QString text;
    if (!device.network) text = QStringLiteral("学生网络不佳");
    QString line;
    if (!device.audio && !device.video)
        line = QStringLiteral("学生音视频异常");
    else if (!device.audio)
        line = QStringLiteral("学生音频异常");
    else if (!device.video)
        line = QStringLiteral("学生视频异常");
    // At most two lines: the network first, then a single one for sound and picture. With all
    // devices fine the text is empty, which eventFilter takes as no bubble.
    if (!line.isEmpty()) text = text.isEmpty() ? line : text + QStringLiteral("\r\n") + line;
    return text;
}

void CStudentHeadItem::updateTheme() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    if (m_praiseBox)
        m_praiseBox->setStyleSheet(
            QStringLiteral("QLabel{border-radius:8px;background:%1;}"
                           "QLabel:disabled{background:rgb(54,55,60);}")
                .arg(theme.color3));
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{font-size:11px;font-weight:500;color:%1;}"
                                              "QLabel:disabled{color:#636574;}")
                                   .arg(theme.textColor));
}

void CStudentHeadItem::setVolume(int level) {
    // The factor is 10 for five bars, so they are all lit from about half scale: 25 lights none,
    // 26 one, 51 two, and 128 or more all five. With two lit, i < 3 stays dim and the lower bars 3
    // and 4 light up.
    const int lit = qBound(0, level, 255) * 10 / 255;
    // Levels come many times a second and mostly light the same bars: a
    // style sheet set again is polished again.
    for (int i = 0; i < m_levelBars.size(); ++i) {
        const QString& sheet = i < 5 - lit ? kHeadBarDim : kHeadBarLit;
        if (m_levelBars.at(i)->styleSheet() != sheet) m_levelBars.at(i)->setStyleSheet(sheet);
    }
}

// Frees the record itself, not just this cell's hold on it. Guarded pointers such as a group row's
// members turn null; a raw pointer kept elsewhere would dangle.
void CStudentHeadItem::deleteUserInfo() {
    if (!m_user) return;
    delete m_user.data();
    m_user = nullptr;
}

CTipsWidget* CStudentHeadItem::tipWidget() const {
    return m_tip.data();
}

QPoint CStudentHeadItem::anchor() const {
    return mapToGlobal(QPoint(width() / 2, 0));
}

void CStudentHeadItem::pulse(QWidget* target, int half, int grow) {
    if (!target) return;
    const QPoint centre = target->geometry().center();
    // Built from the centre and half, not from the current size, so a pulse started during another
    // still returns to the resting size. The praise icon at (2, 2) sized 12 has its centre at (7,
    // 7): half 5 gives back (2, 2) sized 12, and grow 2 makes (0, 0) sized 16.
    const QRect rest(centre - QPoint(half, half), QSize(2 * half + 2, 2 * half + 2));
    const QRect big = rest.adjusted(-grow, -grow, grow, grow);
    auto* out = new QPropertyAnimation(target, "geometry", this);
    out->setDuration(300);
    out->setStartValue(rest);
    out->setEndValue(big);
    auto* back = new QPropertyAnimation(target, "geometry", this);
    back->setDuration(300);
    back->setStartValue(big);
    back->setEndValue(rest);
    connect(out, &QPropertyAnimation::finished, back, [back] { back->start(); });
    // Both animations are children of the cell and would pile up until it dies, so they go once
    // the way back is done. deleteLater is used because back is still emitting its signal here.
    connect(back, &QPropertyAnimation::finished, this, [out, back] {
        out->deleteLater();
        back->deleteLater();
    });
    out->start();
}

void CStudentHeadItem::onHeadIconAnimation() {
    pulse(m_head->headLabel(), 17, 10);
}

void CStudentHeadItem::onPraiseIconAnimation() {
    pulse(m_praiseIcon, 5, 2);
}

// Tools open only for an online human, and only when the viewer is a teacher or tutor for whom
// isTutorOnClass() is false. The event goes on to the base class in either case.
bool CStudentHeadItem::event(QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && m_user && !m_user->robot) {
        CKtVoCore* core = CKtVoCore::instance();
        bool visible = false;
        bool disabled = false;
        core->getOperationControl(KtGlobal::OperationControlType::USER_ITEM, visible, disabled);
        CStudentListWidget* list = listPanelOf(m_listPanel);
        if (!core->isTutorOnClass() && (core->isSelfTeacher() || core->isSelfTutor()) &&
            visible && m_user->online && list) {
            if (m_itemType == 0)
                list->showHoverToolEx(m_user.data(), anchor(), m_itemType);
            else
                list->showHoverTool(m_user.data(), anchor(), m_itemType);
        }
    }
    return QWidget::event(event);
}

void CStudentHeadItem::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_pressPos = event->pos();
    QWidget::mousePressEvent(event);
}

void CStudentHeadItem::mouseMoveEvent(QMouseEvent* event) {
    CKtVoCore* core = CKtVoCore::instance();
    bool visible = false;
    bool disabled = true;
    core->getOperationControl(KtGlobal::OperationControlType::USER_ITEM, visible, disabled);
    // The distance is measured from the left press kept in m_pressPos, as the sum of both axes:
    // with a start distance of 10, a move by 6 and 4 pixels is enough. Below that a slightly shaky
    // click stays a click. A student already on stage can't be dragged again.
    const bool canDrag = m_itemType == 0 && (event->buttons() & Qt::LeftButton) &&
                         (event->pos() - m_pressPos).manhattanLength() >=
                             QApplication::startDragDistance() &&
                         m_user && !m_user->robot && !m_user->onTable && m_user->online &&
                         !CVideoPKManager::instance()->isPKBeginOrResult() &&
                         !core->isSelfStudent() && visible && !disabled;
    if (!canDrag) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // An exam or a self-study room keeps the stage as it is: the move is
    // swallowed.
    if (core->isClassroomExamStarted() || CStudyRoomManager::instance()->isStudyRoomStarted())
        return;
    if (CStudentListWidget* list = listPanelOf(m_listPanel)) {
        list->hideHoverTools();
        emit list->sigDragBegin();
    }
    auto* drag = new QDrag(this);
    auto* data = new KtMimeData;
    // Taken by value, so the mime data doesn't depend on the record staying alive while the drag
    // runs.
    data->m_userInfo = *m_user;
    data->setData(QString::fromLatin1(KtMimeData::kFormat), m_user->userId.toLocal8Bit());
    drag->setMimeData(data);
    const QSharedPointer<QPixmap> picture = m_head->headPixmap();
    if (picture && !picture->isNull()) {
        drag->setPixmap(*picture);
        drag->setHotSpot(QPoint(picture->width() / 2, picture->height() / 2));
    }
    // exec runs its own event loop until the drag ends, so the list is looked up again afterwards;
    // it may be gone by then.
    drag->exec(Qt::CopyAction | Qt::MoveAction);
    if (CStudentListWidget* list = listPanelOf(m_listPanel)) emit list->sigDragEnd();
}

// eventFilter may call this while one of the bubble's own events is being delivered, so the bubble
// is deleted later and not at once.
void CStudentHeadItem::closeTip() {
    if (!m_tip) return;
    m_tip->removeEventFilter(this);
    m_tip->close();
    // Each hover makes a new bubble; the old one must not pile up.
    m_tip->deleteLater();
    // Cleared by hand, as the bubble lives on until the event loop deletes it; a hover before that
    // would reuse it.
    m_tip = nullptr;
}

bool CStudentHeadItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_deviceLabel && m_deviceLabel) {
        if (event->type() == QEvent::Enter) {
            const QString text = deviceTipText();
            if (!text.isEmpty()) {
                if (!m_tip) {
                    m_tip = new CTipsWidget(this, false, QStringLiteral("#000000"),
                                            QStringLiteral("#FFFFFF"), 4, false);
                    m_tip->installEventFilter(this);
                }
                m_tip->setText(text);
                m_tip->show();
                // Done after setText and show, since the place is worked out from the bubble's
                // size: one of 80 by 30 over the 12 wide label goes 34 to the left, which centres
                // it, and its lower edge meets the label's top.
                m_tip->move(m_deviceLabel->mapToGlobal(QPoint(0, 0)) -
                            QPoint(m_tip->width() / 2 - m_deviceLabel->width() / 2,
                                   m_tip->height()));
            }
        } else if (event->type() == QEvent::Leave) {
            closeTip();
        }
    } else if (m_tip && watched == m_tip.data() && event->type() == QEvent::Enter) {
        // A pointer that reaches the bubble closes it, so it doesn't stay in the way of the heads
        // it covers.
        closeTip();
    }
    return QWidget::eventFilter(watched, event);
}
