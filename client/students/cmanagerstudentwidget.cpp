/*
 * Builds and drives the panel from which the group room's seated students and applicants are
 * managed. Data comes in through the setters: seat lists pass GroupRoom::checkedSeats before they
 * reach the list and the remove buttons, and each change of the applicants also picks the page
 * shown for them. User actions go out the other way, removal and ending through a confirmation box
 * to the socket, automatic joining to the group room manager. The handlers here do not edit the
 * lists themselves; these change when a setter is called. Closing the panel deletes it, so code
 * that may run later holds guarded pointers.
 */
#include "cmanagerstudentwidget.h"

#include "cgrouproommanager.h"
#include "core/csocketcontrol.h"
#include "cstudentitemlistwidget.h"
#include "cstudentnamelistwidget.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "voclientglobal.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The object name is what the selectors in kStyle match, so a name changed here or at a call must
// change there too; size and colours come from the sheet alone.
QPushButton* flatButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Also used with an empty text for the separator and the red bars, which then consist of nothing
// but their style sheet size and background.
QLabel* label(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The red bar and the title of a section, then a stretch.
QHBoxLayout* sectionRow(const char* flag, const char* title, const QString& text, QWidget* parent) {
    // The row has no parent yet: the caller must put it into another layout, which takes
    // ownership. `flag` and `title` are object names for the style sheet, only `text` is shown.
    // What the caller adds afterwards lands behind the stretch, at the right end.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(label(QString(), flag, parent));
    row->addSpacing(6);
    row->addWidget(label(text, title, parent));
    row->addStretch();
    return row;
}

CKtMessageBox* confirmBox(const QString& title) {
    // Parented to the main window and not to the panel, so a box still open is not destroyed when
    // the panel closes. If the main window is not a widget the cast gives null and the box has no
    // parent.
    auto* box = new CKtMessageBox(qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow()), true, 0);
    box->setTitle(title);
    return box;
}

// Sizes here and in initUI have to agree: the main widget's 580 plus two outer margins of 4 make
// 588, and the lists' 540 plus two body margins of 20 make 580. The selectors match object names
// letter by letter.
const char kStyle[] =
    "CManagerStudentWidget{background:transparent;border-radius:8px;min-width:588px;max-width:588px;"
    "min-height:528px;max-height:528px;}"
    "QWidget#mainWidget{min-width:580px;max-width:580px;min-height:520px;max-height:520px;"
    "background:rgba(69, 69, 69, 1);border-radius:8px;border:none;}"
    "QLabel#nameLabel{min-width:75px;max-width:75px;min-height:22px;max-height:22px;font-size:16px;"
    "font-weight:500;color:white;font-family:\"Microsoft YaHei\";}"
    "QLabel#timeLabel{min-width:100px;max-width:100px;min-height:25px;max-height:25px;font-size:18px;"
    "font-weight:500;color:rgba(68, 210, 125, 1);font-family:\"Microsoft YaHei\";}"
    "QPushButton#closeButton{min-width:20px;max-width:20px;min-height:20px;max-height:20px;"
    "background:transparent;border:none;color:rgba(255, 255, 255, 0.5);}"
    "QLabel#separatorLabel{min-height:1px;max-height:1px;background:rgba(255, 255, 255, 0.1);}"
    "QLabel#selectedFlagLabel,QLabel#applyFlagLabel{min-width:2px;max-width:2px;min-height:10px;"
    "max-height:10px;background:rgba(239, 76, 79, 1);}"
    "QLabel#selectedTitleLabel{min-width:60px;max-width:60px;min-height:17px;max-height:17px;"
    "font-size:12px;font-weight:400;color:white;font-family:\"Microsoft YaHei\";}"
    "QLabel#applyTitleLabel{min-width:72px;max-width:72px;min-height:17px;max-height:17px;"
    "font-size:12px;font-weight:400;color:white;font-family:\"Microsoft YaHei\";}"
    "QWidget#stdentItemListWidget{min-width:540px;max-width:540px;min-height:200px;max-height:200px;"
    "background:rgba(0, 0, 0, 0.2);border-radius:4px;}"
    "QPushButton#removeOutClassButton{min-width:50px;max-width:50px;min-height:17px;max-height:17px;"
    "font-size:12px;font-weight:500;color:rgba(255, 255, 255, 0.8);background:transparent;border:none;}"
    "QPushButton#removeOutClassButton:disabled{color:rgba(255, 255, 255, 0.2);}"
    "QPushButton#removeOutClassIconButton{min-width:20px;max-width:20px;min-height:20px;max-height:20px;"
    "color:rgba(255, 255, 255, 0.8);background:transparent;border:none;}"
    "QPushButton#removeOutClassIconButton:disabled{color:rgba(255, 255, 255, 0.2);}"
    "QCheckBox#autoJoin{min-width:170px;max-width:170px;min-height:17px;max-height:17px;font-size:12px;"
    "color:rgba(255, 255, 255, 0.8);font-family:\"Microsoft YaHei\";}"
    "QCheckBox#autoJoin::indicator{width:13px;height:13px;image:url(:/res/images/exam/radio_normal.png);}"
    "QCheckBox#autoJoin::indicator:checked{image:url(:/res/images/exam/radio_checked.png);}"
    "QWidget#nameItemListWidget,QWidget#noNameItemWidget{min-width:540px;max-width:540px;"
    "min-height:74px;max-height:74px;background:rgba(0, 0, 0, 0.2);border-radius:4px;}"
    "QLabel#noItemApplyLabel{min-width:540px;max-width:540px;min-height:17px;max-height:17px;"
    "font-size:12px;color:rgba(255, 255, 255, 0.5);background:transparent;font-family:\"Microsoft YaHei\";}"
    "QLabel#toastLabel{min-height:20px;max-height:20px;font-size:12px;color:white;line-height:16px;"
    "font-family:\"Microsoft YaHei\";}"
    "QPushButton#endGroupRoomButton{min-width:128px;max-width:128px;min-height:40px;max-height:40px;"
    "background:rgba(239, 76, 79, 1);border-radius:20px;font-size:16px;font-weight:500;color:white;"
    "font-family:\"Microsoft YaHei\";}";

}  // namespace

CManagerStudentWidget::CManagerStudentWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(588, 528);
    // The Tool flag makes this a window of its own even with a parent.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // Close means delete here: a pointer kept elsewhere dangles after it unless it is guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    // Lets the desktop show through the outer margin and around the rounded corners, where only
    // the shadow is painted.
    setAttribute(Qt::WA_TranslucentBackground);
    initUI();
    setStyleSheet(QLatin1String(kStyle));
}

CManagerStudentWidget::~CManagerStudentWidget() = default;

void CManagerStudentWidget::initUI() {
    // Has to come before the glyph buttons below, which ask for the icon font.
    VoClientGlobal::loadIconFont();
    auto* outer = new QVBoxLayout(this);
    // This margin is the room the shadow is drawn in; without it the effect would be cut off at
    // the window's edge.
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(0);
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("mainWidget"));
    outer->addWidget(main);
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setBlurRadius(8);
    main->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new QHBoxLayout;
    title->setContentsMargins(20, 13, 20, 13);
    title->setSpacing(0);
    m_nameLabel = label(QStringLiteral("小组教室"), "nameLabel", main);
    m_timeLabel = label(QStringLiteral("00:00:00"), "timeLabel", main);
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_closeButton = flatButton(QString(QChar(0xE673)), "closeButton", main);
    m_closeButton->setFont(VoClientGlobal::iconFont(16));
    title->addWidget(m_nameLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    title->addWidget(m_timeLabel, 0, Qt::AlignCenter);
    title->addWidget(m_closeButton, 0, Qt::AlignRight);
    // Only the panel goes away: no request is sent, so the drill room is not ended by this button.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    column->addLayout(title);
    column->addWidget(label(QString(), "separatorLabel", main));
    column->addSpacing(10);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(0);
    QHBoxLayout* seated = sectionRow("selectedFlagLabel", "selectedTitleLabel",
                                     QStringLiteral("已入座学生"), main);
    m_removeButton = flatButton(QStringLiteral("移出教室"), "removeOutClassButton", main);
    m_removeIconButton = flatButton(QString(QChar(0xE73D)), "removeOutClassIconButton", main);
    m_removeIconButton->setFont(VoClientGlobal::iconFont(14));
    seated->addWidget(m_removeButton, 0, Qt::AlignRight);
    seated->addWidget(m_removeIconButton, 0, Qt::AlignRight);
    // Caption and icon are two buttons acting as one: both lead to the same slot and are enabled
    // together in updateRemoveButtons.
    connect(m_removeButton, &QPushButton::clicked, this,
            &CManagerStudentWidget::onBtRemoveOutClassClicked);
    connect(m_removeIconButton, &QPushButton::clicked, this,
            &CManagerStudentWidget::onBtRemoveOutClassClicked);
    body->addLayout(seated);
    body->addSpacing(6);
    m_seatList = new CStudentItemListWidget(main);
    // Spelled exactly as in kStyle; correcting it on one side only would lose the list's size and
    // background.
    m_seatList->setObjectName(QStringLiteral("stdentItemListWidget"));
    m_seatList->setContentMargins(10, 10, 5, 10);
    // Six items of 80 and the side margins of 10 and 5 take 495 of the 540 px. In height two rows
    // take 10 + 80 + 10 + 80 + 10 = 190 of the 200 px.
    m_seatList->setColumnCount(6);
    m_seatList->setItemSize(QSize(80, 80));
    m_seatList->setRowSpacing(10);
    body->addWidget(m_seatList);
    body->addSpacing(10);

    QHBoxLayout* applying = sectionRow("applyFlagLabel", "applyTitleLabel",
                                       QStringLiteral("申请中的学生"), main);
    m_autoJoin = new QCheckBox(QStringLiteral("申请中如有空位则自动加入"), main);
    m_autoJoin->setObjectName(QStringLiteral("autoJoin"));
    m_autoJoin->setFocusPolicy(Qt::NoFocus);
    m_autoJoin->setCursor(Qt::PointingHandCursor);
    applying->addWidget(m_autoJoin, 0, Qt::AlignRight);
    // clicked() answers the user only: setChecked from the manager is silent.
    connect(m_autoJoin, &QCheckBox::clicked, this, &CManagerStudentWidget::onBtAutoJoinClicked);
    body->addLayout(applying);
    body->addSpacing(6);
    // Created without a parent, since it is nested: adding it to the body below hands over the
    // layout and its pages.
    m_applicantPages = new QStackedLayout;
    m_applicantPages->setContentsMargins(0, 0, 0, 0);
    m_applicantPages->setSpacing(0);
    auto* empty = new QWidget(main);
    empty->setObjectName(QStringLiteral("noNameItemWidget"));
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* none = label(QStringLiteral("暂无学生申请"), "noItemApplyLabel", empty);
    none->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(none, 0, Qt::AlignCenter);
    m_nameList = new CStudentNameListWidget(main);
    m_nameList->setObjectName(QStringLiteral("nameItemListWidget"));
    m_nameList->setContentMargins(10, 10, 5, 10);
    // Five names of 100 and the side margins take 515 of the 540 px.
    m_nameList->setColumnCount(5);
    m_nameList->setItemSize(QSize(100, 30));
    m_nameList->setRowSpacing(10);
    // The order fixes the indexes switchApplicantPages relies on: 0 is the note that nobody
    // applies, 1 the list.
    m_applicantPages->addWidget(empty);
    m_applicantPages->addWidget(m_nameList);
    m_applicantPages->setCurrentIndex(0);
    body->addLayout(m_applicantPages);
    column->addLayout(body);

    column->addSpacing(13);
    QLabel* toast = label(QStringLiteral("如小组授课结束，请点击「结束连线」回到主教室上课"), "toastLabel", main);
    toast->setAlignment(Qt::AlignCenter);
    column->addWidget(toast);
    column->addSpacing(20);
    m_endButton = flatButton(QStringLiteral("结束连线"), "endGroupRoomButton", main);
    column->addWidget(m_endButton, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(m_endButton, &QPushButton::clicked, this, &CManagerStudentWidget::onBtEndGroupRoomClicked);
    column->addStretch();
    // No seats are known yet, so both remove buttons start disabled until a list with an occupied
    // seat arrives.
    updateRemoveButtons({});
}

// The panel runs no clock of its own; the time stands still unless the caller keeps passing the
// seconds.
void CManagerStudentWidget::setElapsedSeconds(int seconds) {
    if (m_timeLabel) m_timeLabel->setText(formatSeconds(seconds));
}

void CManagerStudentWidget::setSeatList(const QList<CGroupRoomStudentItemInfo>& seats) {
    if (!m_seatList) return;
    // List and buttons must both see the checked seats. If the only occupied seat has no user
    // record it is shown free, and the buttons stay disabled instead of offering to remove nobody.
    const QList<CGroupRoomStudentItemInfo> fit = GroupRoom::checkedSeats(seats);
    m_seatList->setInfoList(fit);
    updateRemoveButtons(fit);
}

// Differs from setSeatList only in the list's own update call. It still needs the whole room:
// given just the changed seats, the buttons would be judged from those alone and could go dead
// while others sit.
void CManagerStudentWidget::updateSeatList(const QList<CGroupRoomStudentItemInfo>& seats) {
    if (!m_seatList) return;
    const QList<CGroupRoomStudentItemInfo> fit = GroupRoom::checkedSeats(seats);
    m_seatList->updateInfoList(fit);
    updateRemoveButtons(fit);
}

void CManagerStudentWidget::setApplicantList(const QList<StudentNameItemInfo>& applicants) {
    if (!m_nameList) return;
    m_nameList->setInfoList(applicants);
    // Needed after each change of the names, here and in the two methods below, because the page
    // depends on whether the list is empty.
    switchApplicantPages();
}

void CManagerStudentWidget::appendApplicant(const StudentNameItemInfo& applicant) {
    if (!m_nameList) return;
    m_nameList->appendInfo(applicant);
    switchApplicantPages();
}

void CManagerStudentWidget::removeApplicants(const QStringList& userIds) {
    if (!m_nameList) return;
    m_nameList->removeInfos(userIds);
    // Taking out the last applicant brings back the empty note.
    switchApplicantPages();
}

// Shows a setting without applying it: the clicked slot does not run, so nothing is written back
// to the manager and no applicant is agreed to.
void CManagerStudentWidget::setAutoJoinChecked(bool checked) {
    if (m_autoJoin) m_autoJoin->setChecked(checked);
}

void CManagerStudentWidget::switchApplicantPages() {
    if (m_applicantPages && m_nameList) m_applicantPages->setCurrentIndex(m_nameList->isEmpty() ? 0 : 1);
}

void CManagerStudentWidget::updateRemoveButtons(const QList<CGroupRoomStudentItemInfo>& seats) {
    if (!m_removeButton || !m_removeIconButton) return;
    bool any = false;
    // One occupied seat is enough; an empty list leaves `any` false and disables both buttons.
    for (const CGroupRoomStudentItemInfo& seat : seats) any = any || seat.occupied;
    m_removeButton->setEnabled(any);
    m_removeIconButton->setEnabled(any);
}

// Nothing is removed at the click itself. The request waits for the box's right button, and the
// box is the connection's context, so the handler goes when the box does.
void CManagerStudentWidget::onBtRemoveOutClassClicked() {
    CKtMessageBox* box = confirmBox(QStringLiteral("确定要全部移出教室吗？"));
    box->setObjectName(QStringLiteral("removeAllBox"));
    // Guarded because the list dies with the panel, which may close while the box is open.
    QPointer<CStudentItemListWidget> seats = m_seatList;
    connect(box, &KtBaseMsgBox::sigBtRightClicked, box, [seats] {
        // The seats as they are at the confirmation, which may be none.
        const QStringList ids = seats ? seats->getSeatedUserIds() : QStringList();
        // The room id is read at the confirmation as well. Without a socket the confirmation sends
        // nothing.
        if (CSocketControl* socket = CSocketControl::instance())
            socket->detachDrillRoomUser(CGroupRoomManager::instance()->getDrillRoomId(), ids);
    });
    box->showMsgBox();
    // Counts the click on the button, whatever is then answered in the box.
    GroupRoom::track("zbj_xzjs_ycjs");
}

// Confirmed like the removal, but the handler also closes the panel.
void CManagerStudentWidget::onBtEndGroupRoomClicked() {
    CKtMessageBox* box = confirmBox(QStringLiteral("确定要结束连线吗？"));
    box->setObjectName(QStringLiteral("endGroupRoomBox"));
    box->setTip(QStringLiteral("结束后全部同学回到大教室继续上课"));
    // The box can outlive the panel; a plain `this` in the handler could then point to a deleted
    // widget.
    QPointer<CManagerStudentWidget> self = this;
    connect(box, &KtBaseMsgBox::sigBtRightClicked, box, [self] {
        if (CSocketControl* socket = CSocketControl::instance())
            socket->closeDrillRoom(CGroupRoomManager::instance()->getDrillRoomId());
        // Stands outside the socket test, so the panel closes on confirmation even when no request
        // could be sent.
        if (self) self->close();
    });
    box->showMsgBox();
    GroupRoom::track("zbj_xzjs_jslx");
}

void CManagerStudentWidget::onBtAutoJoinClicked(bool checked) {
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // Stored before the applicants are gone through, so that autoAgreeApplicants runs under the
    // new setting. Both calls are made for unticking too.
    rooms->setAutoJoin(checked);
    rooms->autoAgreeApplicants();
    GroupRoom::track(checked ? "zbj_xzjs_kqzdjr" : "zbj_xzjs_gbzdjr");
}

void CManagerStudentWidget::paintEvent(QPaintEvent* event) {
    // A QWidget subclass does not paint its style sheet background by itself, so it is drawn here,
    // ahead of the base class.
    GroupRoom::paintStyleSheet(this);
    QWidget::paintEvent(event);
}
