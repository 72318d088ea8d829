/*
 * Draws one student of the search list in two modes, told apart by m_finished. Before the search
 * is finished the whole row lights up under the pointer and a click emits the student's name;
 * afterwards the row ignores both and shows its tool buttons to online students. Rows are reused,
 * so setUserInfo binds a student and each update function derives its part again from that shared
 * record. Buttons call CTableMicController or emit signals, and do not change the record
 * themselves. Head pictures come back through the nested observer.
 */
#include "cstudentsearchitem.h"

#include "iclassroomwindow.h"
#include "kittext.h"
#include "api/ktnetworkrequest.h"
#include "cgrouproommanager.h"
#include "cgrouproomstudentitem.h"
#include "elidedlabel.h"
#include "records/grouprecords.h"
#include "records/ktglobal.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "trackreporter.h"
#include "uifeatures.h"
#include "voclientglobal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char kSearchOfflineHead[] = ":res/images/headoffline.png";
const QString kSearchListKind = QStringLiteral("0090");
// The chat actions are tracked with the classroom's chat events.
const QString kSearchChatKind = QStringLiteral("0000");

// The disabled rule only lowers the glyph's opacity from 0.5 to 0.1, so callers switch the look
// with setEnabled alone.
QPushButton* searchToolButton(QChar glyph, QWidget* parent) {
    auto* button = new QPushButton(QString(glyph), parent);
    button->setFixedSize(25, 25);
    button->setFont(VoClientGlobal::iconFont(18));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border-style:solid;border-width:0px;"
        "color:rgba(255, 255, 255, 0.5);}QPushButton:disabled{color:rgba(255, 255, 255, 0.1);}"));
    return button;
}

// Loaded once: every rebinding of a pooled row may show it.
const QPixmap& searchOfflineHead() {
    // Local to the function because a QPixmap needs the running application, which does not exist
    // yet when namespace constants are built. Returning the same object also keeps its cacheKey
    // constant for the comparison in updateHead.
    static const QPixmap head(QString::fromLatin1(kSearchOfflineHead));
    return head;
}

void setSearchGlyph(QPushButton* button, QChar glyph) {
    // Rebinding a row often asks for the glyph already shown; setText would then cause a needless
    // new layout of the button.
    if (button->text() != QString(glyph)) button->setText(QString(glyph));
}

}  // namespace

CStudentSearchItem::CHeadPictureManager::CHeadPictureManager(CStudentSearchItem* item)
    : m_item(item) {}

QSize CStudentSearchItem::CHeadPictureManager::pictureSize() {
    // The same size as the head label, so a picture of this size is shown without scaling.
    return QSize(36, 36);
}

void CStudentSearchItem::CHeadPictureManager::onPictureLoaded(QSharedPointer<QPixmap> picture) {
    if (m_item) m_item->setHeadPicture(picture);
}

CStudentSearchItem::CStudentSearchItem(QWidget* parent) : QWidget(parent) {
    // Makes Qt send the hover events that event() relies on for the highlight and the cursor.
    setAttribute(Qt::WA_Hover);
    VoClientGlobal::loadIconFont();
    m_headObserver = new CHeadPictureManager(this);

    // Everything visible sits in this child. updateStatus disables it for an offline student,
    // which turns on the :disabled style rules of the labels inside, while the row widget itself
    // stays enabled.
    m_container = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_container);

    m_headBox = new QWidget(m_container);
    m_headBox->setFixedSize(46, 46);
    m_headBg = new QLabel(m_headBox);
    m_headBg->setObjectName(QStringLiteral("headImgBg"));
    m_headBg->setGeometry(4, 2, 38, 38);
    m_headBackdrop = new QLabel(m_headBg);
    // The 36 pixel circle inside the 38 pixel one leaves a ring of one pixel. The state label
    // further down covers the full 38, ring included.
    m_headBackdrop->setGeometry(1, 1, 36, 36);
    m_headBackdrop->setStyleSheet(QStringLiteral(
        "QLabel{border:none; border-radius:18px; background-color:rgba(0,0,0,0.5);}"));
    m_headLabel = new QLabel(m_headBg);
    m_headLabel->setGeometry(1, 1, 36, 36);
    m_headLabel->setScaledContents(true);
    m_headLabel->setPixmap(searchOfflineHead());
    m_stateLabel = new QLabel(m_headBg);
    m_stateLabel->setGeometry(0, 0, 38, 38);
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setFont(VoClientGlobal::iconFont(16));
    m_stateLabel->setStyleSheet(QStringLiteral(
        "QLabel{background-color:rgba(0,0,0,0.6);color:rgba(255,255,255,0.6);"
        "border-radius:19px;}"));
    m_stateLabel->hide();
    m_statusLabel = new QLabel(m_headBox);
    m_statusLabel->setGeometry(30, 2, 12, 12);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setFont(VoClientGlobal::iconFont(10));
    m_statusLabel->setProperty("status", 0);
    m_praiseBox = new QWidget(m_headBox);
    m_praiseBox->setObjectName(QStringLiteral("headPraiseBgWidget"));
    m_praiseBox->setAttribute(Qt::WA_StyledBackground);
    m_praiseBox->setGeometry(5, 30, 36, 16);
    m_praiseBox->setStyleSheet(QStringLiteral(
        "QWidget#headPraiseBgWidget{border-radius:8px;background:rgb(75,77,90);}"
        "QWidget#headPraiseBgWidget:disabled{background:rgb(54,55,60);}"));
    m_praiseIcon = new QLabel(m_praiseBox);
    m_praiseIcon->setObjectName(QStringLiteral("headPraiseIcon"));
    m_praiseIcon->setGeometry(3, 2, 12, 12);
    m_praiseIcon->setStyleSheet(QStringLiteral(
        "QLabel{image:url(:res/images/praise.png);}"
        "QLabel:disabled{image:url(:res/images/praise_disabled.png);}"));
    m_praiseCount = new QLabel(QStringLiteral("0"), m_praiseBox);
    m_praiseCount->setGeometry(14, 0, 22, 16);
    m_praiseCount->setAlignment(Qt::AlignCenter);
    m_praiseCount->setStyleSheet(QStringLiteral(
        "QLabel { font-size:11px; font-weight:500; color:#FFFFFF; }"
        "QLabel:disabled { color:rgba(255,255,255,0.3); }"));

    // The name column places its two labels itself (3 to 2 of its height):
    // in a layout every new name of a reused row would lay out the whole row
    // again, and a long name would widen the column instead of eliding.
    auto* names = new QWidget(m_container);
    m_names = names;
    // The filter brings the column's Resize events to eventFilter, the only place where the two
    // labels get their geometry.
    names->installEventFilter(this);
    m_nameLabel = new CElidedLabel(names);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // With this policy a request for a context menu goes to the parent and the label opens none of
    // its own.
    m_nameLabel->setContextMenuPolicy(Qt::NoContextMenu);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_groupLabel = new QLabel(names);
    m_groupLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_groupLabel->setContextMenuPolicy(Qt::NoContextMenu);
    m_groupLabel->setTextFormat(Qt::PlainText);

    auto* buttons = new QWidget(m_container);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    m_btStepUp = searchToolButton(QChar(0xE659), buttons);
    m_btVoice = searchToolButton(QChar(0xE681), buttons);
    m_btPraise = searchToolButton(QChar(0xE678), buttons);
    m_btRedPacket = searchToolButton(QChar(0xE67A), buttons);
    m_btRedPacket->hide();
    m_btChat = searchToolButton(QChar(0xE739), buttons);
    m_btChat->setFocusPolicy(Qt::NoFocus);
    // This order, not the order of creation, is the one on screen. A stretch stands before each
    // button, so free space is spread between them and the last one ends at the right edge.
    for (QPushButton* b : {m_btPraise, m_btVoice, m_btStepUp, m_btRedPacket, m_btChat}) {
        buttonRow->addStretch();
        buttonRow->addWidget(b);
        b->installEventFilter(this);
    }
    m_statusLabel->installEventFilter(this);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(5);
    row->addWidget(m_headBox);
    // Names and buttons share the free width 3 to 2. A row of 396 leaves 320 after margins, gaps
    // and head: 192 for the names and 128 for the buttons, just above the 125 that five of them
    // need.
    row->addWidget(names, 3);
    row->addWidget(buttons, 2);
    auto* column = new QVBoxLayout(m_container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row);
    m_bottomLine = new QLabel(m_container);
    m_bottomLine->setFixedHeight(1);
    column->addWidget(m_bottomLine);

    connect(m_btStepUp, &QPushButton::clicked, this, &CStudentSearchItem::onBtClickedStepUp);
    connect(m_btVoice, &QPushButton::clicked, this, &CStudentSearchItem::onBtClickedLianMai);
    connect(m_btPraise, &QPushButton::clicked, this, &CStudentSearchItem::onBtClickedPraise);
    connect(m_btRedPacket, &QPushButton::clicked, this,
            &CStudentSearchItem::onBtClickedRedPacket);
    connect(m_btChat, &QPushButton::clicked, this, &CStudentSearchItem::onBtOnChatClicked);
    // Each row listens to this shared signal, also one with no student bound, so the functions
    // behind the slot have to cope with a null m_user.
    connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this,
            &CStudentSearchItem::onUpdateUserInfo);
    updateTheme();
    // No student is bound yet, so this hides all the tool buttons.
    updateTools();
}

CStudentSearchItem::~CStudentSearchItem() {
    // The observer was created without a parent and points back to this row, so it ends together
    // with the row.
    delete m_headObserver;
}

void CStudentSearchItem::updateTheme() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // The disabled colour is fixed and does not follow the theme; it applies when updateStatus
    // disables the container.
    m_nameLabel->setStyleSheet(
        QStringLiteral("QLabel{color:%1;font-weight:500;font-size:14px;} "
                       "QLabel:disabled{color:rgba(255,255,255,0.2);}")
            .arg(theme.textColor));
    m_groupLabel->setStyleSheet(
        QStringLiteral("QLabel{color:%1;font-weight:500;font-size:12px;} "
                       "QLabel:disabled{color:rgba(255,255,255,0.2);}")
            .arg(theme.textColorMedium));
    m_bottomLine->setStyleSheet(
        QStringLiteral("QLabel{background-color:%1;}").arg(theme.lineColor));
    m_headBg->setStyleSheet(
        QStringLiteral("QLabel#headImgBg{border-radius:19px;background:rgba(255,255,255,0.2);}"));
}

void CStudentSearchItem::setUserInfo(const QPointer<KtUserInfo>& user) {
    // A null user leaves the old texts on screen, but from then on userId() is empty and the
    // button handlers return at once.
    m_user = user;
    if (!m_user) return;
    // A reused row must not show the last student's face for a new one.
    if (m_headObserver->requestUrl() != m_user->avatar) m_headPicture.reset();
    // Must come after the comparison above, which needs the former url. With an empty avatar or no
    // request object nothing is loaded, yet the url is still recorded, so the next binding
    // compares against this student.
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance(); api && !m_user->avatar.isEmpty())
        api->getHeadPicture(m_user->avatar, m_headObserver);
    else
        m_headObserver->setRequestUrl(m_user->avatar);
    m_nameLabel->setText(m_user->name);
    // groupSeq counts from zero: 0 is shown as group 1.
    m_groupLabel->setText(tr("[group %1]").arg(m_user->groupSeq + 1));
    onUpdateUserInfo();
}

void CStudentSearchItem::setHeadPicture(QSharedPointer<QPixmap> picture) {
    // A failed or empty picture changes nothing, so the head shown so far stays.
    if (!picture || picture->isNull()) return;
    m_headPicture = picture;
    // For an offline student the picture is only stored. updateHead shows it once the student is
    // online.
    if (m_user && m_user->online) m_headLabel->setPixmap(*m_headPicture);
}

QString CStudentSearchItem::userId() const {
    return m_user ? m_user->userId : QString();
}

QRect CStudentSearchItem::headRect() const {
    // In screen coordinates; the red packet signal sends the centre of this rectangle.
    return QRect(m_headLabel->mapToGlobal(QPoint(0, 0)), m_headLabel->size());
}

void CStudentSearchItem::onUpdateUserInfo() {
    updateStatus();
    updateTools();
    updatePraise();
    // Ends with the head, which the chat state's glyph feeds.
    updateChatState();
}

void CStudentSearchItem::updateUserState(const QString& userId) {
    // Ids are compared without regard to case, and news about other students is ignored.
    if (!m_user || m_user->userId.compare(userId, Qt::CaseInsensitive) != 0) return;
    updateHead();
    updatePraise();
}

void CStudentSearchItem::updateOperationControl() {
    updateTools();
}

void CStudentSearchItem::onSearchFinished(bool bFinished) {
    // A repeated value does nothing. A real change refreshes status, tools and head, as all three
    // read m_finished.
    if (bFinished == m_finished) return;
    m_finished = bFinished;
    updateStatus();
    updateTools();
    updateHead();
    if (m_finished) {
        // event() handles hover only while the search is unfinished, so no later leave event would
        // clear the highlight or the hand cursor. They are reset here.
        setCursor(Qt::ArrowCursor);
        setBackground(Qt::transparent);
    }
}

void CStudentSearchItem::updateStatus() {
    if (!m_user) return;
    // 0 shows no mark, 1 means offline and 2 a device problem. With video false and the rest true,
    // an online student gets 2 after the search is finished but 0 before it; offline wins in both
    // modes.
    int status = 0;
    QString glyph;
    if (!m_user->online) {
        m_container->setEnabled(false);
        status = 1;
        glyph = QString(QChar(0xE72F));
    } else {
        m_container->setEnabled(true);
        const DeviceState& d = m_user->deviceState;
        if (m_finished && !(d.audio && d.video && d.network)) {
            status = 2;
            glyph = QString(QChar(0xE730));
        }
    }
    // Compared on its own and not together with the status, so the text is right even when
    // m_status has not changed.
    if (m_statusLabel->text() != glyph) m_statusLabel->setText(glyph);
    if (m_status != status) {
        m_status = status;
        m_statusLabel->setProperty("status", status);
        // The colour goes through the palette: a style sheet's re-polish on
        // every rebinding of a pooled row cost more than the search itself.
        QPalette palette = m_statusLabel->palette();
        palette.setColor(QPalette::WindowText,
                         status == 2 ? QColor(218, 88, 85) : QColor(172, 172, 172));
        m_statusLabel->setPalette(palette);
    }
}

void CStudentSearchItem::updateHead() {
    if (!m_user) return;
    // Online without a downloaded picture keeps the one shown; the same
    // picture again asks Qt for nothing.
    if (!m_user->online || m_headPicture) {
        // When the student is online, the condition above guarantees that m_headPicture is set.
        const QPixmap& shown = m_user->online ? *m_headPicture : searchOfflineHead();
        // Equal cache keys mean the same pixmap data, so the label is left alone.
        if (!m_headLabel->pixmap() || m_headLabel->pixmap()->cacheKey() != shown.cacheKey())
            m_headLabel->setPixmap(shown);
    }
    // The overlay with the student's state belongs to the finished list and to online students
    // only. Returning here also leaves the button glyphs untouched, since those buttons are hidden
    // then.
    if (!m_finished || !m_user->online) {
        m_stateLabel->hide();
        return;
    }
    CKtVoCore* core = CKtVoCore::instance();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    studentStatusInfo status;
    IClassroomWindow* window = IClassroomWindow::current();
    status.chatForbidden = window && window->isUserChatMuted(m_user->userId);
    // All three must hold: the user of this client is a tutor, the drill room is open and the
    // student has a seat in it.
    status.stateB =
        core->isSelfTutor() && rooms->isDrillRoomOpened() && rooms->isUserSeated(m_user->userId);
    status.handsUp = m_user->handsUp;
    status.onTable = m_user->onTable;
    status.onRtVoice = m_user->onRtVoice;
    // The call both sets the icon and reports whether there is one to show.
    m_stateLabel->setVisible(VoClientGlobal::setUserStateIcon(status, m_stateLabel));
    // Both buttons go back to their plain glyphs first, because a reused row may still carry those
    // of the former student. The table is tested first: with onTable and onRtVoice both set, only
    // the step button changes.
    setSearchGlyph(m_btVoice, QChar(0xE681));
    setSearchGlyph(m_btStepUp, QChar(0xE682));
    if (m_user->onTable)
        setSearchGlyph(m_btStepUp, QChar(0xE67D));
    else if (m_user->onRtVoice)
        setSearchGlyph(m_btVoice, QChar(0xE67F));
}

void CStudentSearchItem::updateTools() {
    // The chat button is left out because the operation control below governs only these four.
    const QList<QPushButton*> four = {m_btStepUp, m_btPraise, m_btVoice, m_btRedPacket};
    if (!m_finished || !m_user || !m_user->online) {
        for (QPushButton* b : four) b->hide();
        m_btChat->hide();
        return;
    }
    CKtVoCore* core = CKtVoCore::instance();
    // Start values in case the call leaves them alone: the buttons would be shown but disabled.
    bool visible = true;
    bool disabled = true;
    core->getOperationControl(KtGlobal::OperationControlType::USER_ITEM, visible, disabled);
    if (visible) {
        m_btStepUp->show();
        m_btPraise->show();
        m_btVoice->show();
        m_btRedPacket->setVisible(core->isSelfTeacher());
        m_btPraise->setEnabled(!disabled);
        m_btStepUp->setEnabled(!disabled);
        m_btRedPacket->setEnabled(!disabled);
        // A student on the table cannot be given the voice button as well: with disabled false and
        // onTable true, the other buttons work and this one stays grey.
        m_btVoice->setEnabled(!disabled && !m_user->onTable);
    } else {
        for (QPushButton* b : four) b->hide();
    }
    // Shown even when the operation control hides the other four.
    m_btChat->show();
}

void CStudentSearchItem::updatePraise() {
    if (m_user) m_praiseCount->setText(CGroupRoomStudentItem::praiseText(m_user->thumbUp));
}

void CStudentSearchItem::updateChatState() {
    if (!m_user) return;
    IClassroomWindow* window = IClassroomWindow::current();
    // Without a classroom window the state is -1. That, like any value other than 0 and 1, keeps
    // the last glyph, tip and m_chatMute.
    const int state = window ? window->userChatState(m_user->userId, m_user->tutorId) : -1;
    if (state == 1) {
        m_chatAction = QStringLiteral("取消禁言");
        setSearchGlyph(m_btChat, QChar(0xE738));
        // m_chatMute holds what the next click will ask for, not the present state: a muted
        // student (1) gets false, an unmuted one (0) gets true.
        m_chatMute = false;
    } else if (state == 0) {
        m_chatAction = QStringLiteral("禁言");
        setSearchGlyph(m_btChat, QChar(0xE739));
        m_chatMute = true;
    }
    // Must run even if the chat state is unknown, since onUpdateUserInfo relies on this call to
    // refresh the head.
    updateHead();
}

void CStudentSearchItem::onBtClickedStepUp() {
    if (!m_user) return;
    CTableMicController* control = CTableMicController::instance();
    // The student's flag at the moment of the click picks the direction. The glyph is not switched
    // here; it follows when updateHead next reads the flag.
    if (m_user->onTable) {
        control->userStepDown(m_user->userId);
        CTrackReporter::instance()->track(QStringLiteral("zbj_bjxx_ss_xt"), kSearchListKind);
    } else {
        control->userStepUp(VoClientGlobal::TABLE, m_user->userId, -1, QRect());
        CTrackReporter::instance()->track(QStringLiteral("zbj_bjxx_ss_st"), kSearchListKind);
    }
}

void CStudentSearchItem::onBtClickedLianMai() {
    if (!m_user) return;
    CTableMicController* control = CTableMicController::instance();
    // Works like the step button, with onRtVoice as the flag.
    if (m_user->onRtVoice) {
        control->closeRTVoice(m_user->userId);
        CTrackReporter::instance()->track(QStringLiteral("zbj_bjxx_ss_xm"), kSearchListKind);
    } else {
        control->openRTVoice(m_user->userId, -1);
        CTrackReporter::instance()->track(QStringLiteral("zbj_bjxx_ss_lm"), kSearchListKind);
    }
}

void CStudentSearchItem::onBtClickedPraise() {
    if (!m_user) return;
    // The table has priority: a student with both flags set is sent as "2", one with voice only as
    // "4", and one with neither as "1".
    const QString moveType = m_user->onTable    ? QStringLiteral("2")
                             : m_user->onRtVoice ? QStringLiteral("4")
                                                 : QStringLiteral("1");
    emit sigUserPraise(m_user->userId, -1, moveType, QPoint(0, 0));
    CTrackReporter::instance()->track(QStringLiteral("zbj_bjxx_ss_dz"), kSearchListKind);
}

void CStudentSearchItem::onBtClickedRedPacket() {
    if (!m_user) return;
    emit sigRedPacket(headRect().center(), m_user->userId, m_user->name);
    CTrackReporter::instance()->track(QStringLiteral("zbj_bjxx_ss_fhb"), kSearchListKind);
}

void CStudentSearchItem::onBtOnChatClicked() {
    if (!m_user) return;
    // Sends the action prepared by updateChatState: true asks to mute, false to lift the mute.
    emit sigOnChat(m_user->userId, m_user->tutorId, m_chatMute);
    CTrackReporter::instance()->track(
        m_chatMute ? QStringLiteral("zbj_bjxx_ssjgy_jy") : QStringLiteral("zbj_bjxx_ssjgy_qxjy"),
        kSearchChatKind);
}

QString CStudentSearchItem::tipText(QObject* widget) const {
    if (!m_user) return QString();
    if (widget == m_statusLabel) {
        if (!m_user->online) return QStringLiteral("学生已离线");
        return CGroupRoomStudentItem::deviceTipText(*m_user);
    }
    if (widget == m_btPraise) return QStringLiteral("点赞");
    // The tips of the voice and step buttons name what a click will do, so they are the opposite
    // of the present state.
    if (widget == m_btVoice)
        return m_user->onRtVoice ? QStringLiteral("下麦") : QStringLiteral("上麦");
    if (widget == m_btStepUp)
        return m_user->onTable ? QStringLiteral("下台") : QStringLiteral("上台");
    if (widget == m_btRedPacket) return QStringLiteral("红包");
    if (widget == m_btChat) return m_chatAction;
    return QString();
}

bool CStudentSearchItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_names) {
        if (event->type() == QEvent::Resize) {
            // The group label takes what the integer division leaves over, so no pixel is lost: a
            // height of 46 gives 27 for the name and 19 for the group.
            const int nameHeight = m_names->height() * 3 / 5;
            m_nameLabel->setGeometry(0, 0, m_names->width(), nameHeight);
            m_groupLabel->setGeometry(0, nameHeight, m_names->width(),
                                      m_names->height() - nameHeight);
        }
        // Leaves early so that the name column never reaches the tip code.
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        KitText::followHoverTip(event, tipText(watched));
    return QWidget::eventFilter(watched, event);
}

void CStudentSearchItem::setBackground(const QColor& colour) {
    // HoverMove repeats while the pointer moves over the row; only a new colour causes a repaint.
    if (m_background == colour) return;
    m_background = colour;
    update();
}

bool CStudentSearchItem::event(QEvent* event) {
    if (!m_finished) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            setBackground(QColor(255, 255, 255, 13));
            setCursor(Qt::PointingHandCursor);
            break;
        case QEvent::HoverLeave:
            setBackground(Qt::transparent);
            setCursor(Qt::ArrowCursor);
            break;
        default:
            break;
        }
    }
    // Hover events are passed on as well, so the normal QWidget handling is kept.
    return QWidget::event(event);
}

void CStudentSearchItem::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (m_background.alpha() == 0) return;
    QPainter painter(this);
    // Qt paints child widgets after their parent, so the highlight lies under the head, names and
    // buttons.
    painter.fillRect(rect(), m_background);
}

void CStudentSearchItem::mousePressEvent(QMouseEvent* event) {
    // Remembers that the press began on this row; a release without it is no click.
    if (!m_finished) m_pressed = true;
    QWidget::mousePressEvent(event);
}

void CStudentSearchItem::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_finished && m_pressed && m_user) {
        // Cleared before the signal goes out, so one press gives at most one click, whatever the
        // receiver does with the row.
        m_pressed = false;
        emit sigClicked(m_user->name);
    }
    QWidget::mouseReleaseEvent(event);
}
