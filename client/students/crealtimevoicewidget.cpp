/*
 * Keeps one record per voice user, either behind a head in m_items or, when the board has no room,
 * in m_waiting. Additions and removals end in updateLayout, which turns waiting records into
 * heads, places them and derives the full width and the home position. m_homePos is relative to
 * the classroom window; window moves return the strip to it, and a drag rewrites only its y.
 * Folding animates the width of m_content while the strip itself moves sideways to keep the
 * content's right edge in place. Whoever drops a head or a waiting record must free the record
 * too.
 */
#include "crealtimevoicewidget.h"

#include "core/csocketcontrol.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "records/ktglobal.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "tracking/trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSet>

namespace {

constexpr int kPanelWidth = 392;
constexpr int kPanelHeight = 70;
constexpr int kButtonWidth = 32;
// The first head starts just past the 32 px button and the 1 px separator at x 33.
constexpr int kItemsLeft = 34;
constexpr int kItemStep = 60;
constexpr int kOneItemX = 69;
constexpr int kOneItemWidth = 154;
// Pixels the pointer must move up or down from the press before a drag hides the list's hover
// tools.
constexpr int kDragHideTools = 3;
const QLatin1String kTrackKind("0090");

// The list is held as a guarded QObject and cast on each use; the result is null once the list is
// gone or if it has another type, so callers test it.
CStudentListWidget* listOf(const QPointer<QObject>& list) {
    return qobject_cast<CStudentListWidget*>(list.data());
}

}  // namespace

// initUI must come before the theme, operation control and position calls, because they use the
// widgets it creates. The strip starts hidden since it has no heads yet.
CRealTimeVoiceWidget::CRealTimeVoiceWidget(QObject* studentList, QWidget* parent)
    : QWidget(parent), m_parent(parent), m_studentList(studentList) {
    CKtVoCore* core = CKtVoCore::instance();
    m_topLevel = core->isUseCefSelfRendering();
    if (m_topLevel) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    m_bottomOffset = core->isSelfStudent() ? 0 : 70;
    setFixedSize(kPanelWidth, kPanelHeight);
    initUI();
    const UIMessage& ui = core->m_uiMessage;
    // Above the tool bar at the classroom window's real bottom: a window made
    // shorter than the design height to fit the screen would otherwise have
    // the strip over its tool bar or below its edge.
    const int windowHeight = m_parent ? m_parent->height() : ui.windowHeight;
    // The right edge meets the board's right edge. With a window 900 high and a tool bar of 50, y
    // is 900 - 50 - 70 - 70 = 710 on a staff client and 780 on a student's, whose offset is 0.
    m_homePos = QPoint(ui.boardRight - width(),
                       windowHeight - ui.toolBarHeight - height() - m_bottomOffset);
    updateTheme();
    updateOperationControl();
    hide();
    onMainWindowPosChange(0, 0);
}

CRealTimeVoiceWidget::~CRealTimeVoiceWidget() {
    // The heads go with the content; their records are ours.
    for (CStudentHeadItem* item : m_items) item->deleteUserInfo();
    qDeleteAll(m_waiting);
}

void CRealTimeVoiceWidget::initUI() {
    m_content = new QWidget(this);
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setGeometry(0, 0, width(), height());

    m_btCloseAll = new QPushButton(QStringLiteral("下\r\n麦"), m_content);
    m_btCloseAll->setGeometry(0, 0, kButtonWidth, m_content->height());
    m_btCloseAll->setStyleSheet(QStringLiteral("QPushButton{font-size:12px;color:#D8D8D8;}"));
    m_btCloseAll->hide();
    connect(m_btCloseAll, &QPushButton::clicked, this,
            &CRealTimeVoiceWidget::onCloseAllVoiceClicked);

    m_btStretch = new QPushButton(m_content);
    m_btStretch->setGeometry(0, 0, kButtonWidth, m_content->height());
    m_btStretch->setCheckable(true);
    m_btStretch->hide();
    connect(m_btStretch, &QPushButton::clicked, this, &CRealTimeVoiceWidget::onBtStretchClicked);
    for (QPushButton* button : {m_btCloseAll, m_btStretch}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }

    const int w = m_btStretch->width();
    const int h = m_btStretch->height();
    m_expandedIcon = new QLabel(m_btStretch);
    m_expandedIcon->setGeometry(w / 2 - 8, h / 2 - 8, 16, 16);
    m_expandedIcon->setFont(VoClientGlobal::iconFont(16));
    m_expandedIcon->setText(QString(QChar(0xE745)));
    m_collapsedIcon = new QLabel(m_btStretch);
    m_collapsedIcon->setGeometry(w / 2 - 11, h / 2 - 13, 16, 16);
    m_collapsedIcon->setFont(VoClientGlobal::iconFont(16));
    m_collapsedIcon->setText(QString(QChar(0xE744)));
    m_greenDot = new QLabel(m_btStretch);
    m_greenDot->setGeometry(w / 2 + 9, h / 2 - 6, 4, 4);
    m_greenDot->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-style:solid;border-radius:2px;"
                       "background-color:rgb(0,200,0);}"));
    m_voiceText = new QLabel(QStringLiteral("连麦"), m_btStretch);
    m_voiceText->setGeometry(0, h / 2 + 3, w, 14);
    m_voiceText->setAlignment(Qt::AlignCenter);
    // The labels lie on top of the button; without this they would take the clicks meant for it.
    for (QLabel* label : {m_expandedIcon, m_collapsedIcon, m_greenDot, m_voiceText})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    updateStretchState();

    m_separator = new QLabel(m_content);
    m_separator->setGeometry(33, 5, 1, height() - 10);

    // The animation resizes only the content. Qt applies the new size before it emits
    // valueChanged, so onStretchWindow already reads the new width.
    m_animation = new QPropertyAnimation(m_content, "size", this);
    m_animation->setDuration(200);
    connect(m_animation, &QPropertyAnimation::valueChanged, this,
            &CRealTimeVoiceWidget::onStretchWindow);
}

void CRealTimeVoiceWidget::switchMics(bool off, const QList<QString>& userIds) {
    // Every client hears the voice events; only the staff may switch
    // students' microphones, so a student's client sends nothing.
    CKtVoCore* core = CKtVoCore::instance();
    if (userIds.isEmpty() || !(core->isSelfTeacher() || core->isSelfTutor())) return;
    CSocketControl::instance()->mediaControlStudent(KtGlobal::MediaType::MIC, off, userIds, -1);
}

// A board 400 wide gives (400 - 34) / 60 = 6 heads. One 80 wide gives 0, raised to 1 so that a
// voice user can always be seen.
int CRealTimeVoiceWidget::fittingHeads() {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    return qMax(1, (ui.boardWidth - kItemsLeft) / kItemStep);
}

// The head shows the record but this panel stays responsible for freeing it: each removal calls
// deleteUserInfo before the head goes.
void CRealTimeVoiceWidget::addHead(KtUserInfo* record) {
    auto* item = new CStudentHeadItem(record, m_studentList.data(), m_content, 1);
    // The praise flight finds the head by the user id.
    item->setObjectName(record->userId);
    // The theme rule on m_content selects every QWidget below it; this keeps its background and
    // rounded corners off the head.
    item->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    m_items.append(item);
}

// Takes the record out of the queue, so the caller owns it and must delete it or hand it on.
KtUserInfo* CRealTimeVoiceWidget::takeWaiting(const QString& userId) {
    for (int i = 0; i < m_waiting.size(); ++i)
        if (m_waiting.at(i)->userId == userId) return m_waiting.takeAt(i);
    return nullptr;
}

void CRealTimeVoiceWidget::updateVoiceUsers(const QList<KtSimpleUserInfo>& users) {
    CStudentListWidget* list = listOf(m_studentList);
    QList<QString> ids;
    QSet<QString> listed;
    for (const KtUserInfo* record : qAsConst(m_waiting)) listed.insert(record->userId);
    int unknown = 0;
    QString firstUnknown;
    for (const KtSimpleUserInfo& user : users) {
        if (user.userId.isEmpty()) {
            qWarning() << "voice panel: a voice user without userId, skipped";
            continue;
        }
        if (listed.contains(user.userId)) {
            qWarning().noquote() << "voice panel: userId" << user.userId << "listed twice";
            continue;
        }
        listed.insert(user.userId);
        ids.append(user.userId);
        // The id is already in ids, so a user with a head gets the microphone request again but no
        // second head.
        if (findVoiceItem(user.userId)) continue;
        // The counter rises only for users absent from an existing list, and the first of them
        // gives its id to the single warning after the loop.
        if (list && !list->findUser(user.userId) && unknown++ == 0) firstUnknown = user.userId;
        auto* record = new KtUserInfo;
        *record = user;
        record->online = true;
        // A head only where the board shows one.
        if (m_items.size() < fittingHeads())
            addHead(record);
        else
            m_waiting.append(record);
    }
    if (unknown > 0)
        qWarning().noquote() << "voice panel:" << unknown
                             << "voice users are not in the student list, the first with userId"
                             << firstUnknown;
    // One request covers all collected ids; an empty list is dropped by switchMics.
    switchMics(false, ids);
    updateLayout();
}

// Despite its name this removes users. A head is looked for first, then the waiting queue, so a
// user who never had a head is released as well.
void CRealTimeVoiceWidget::updateVoiceUsersInfo(const QList<KtSimpleUserInfo>& users) {
    int missing = 0;
    for (const KtSimpleUserInfo& user : users) {
        CStudentHeadItem* item = findVoiceItem(user.userId);
        if (item) {
            if (!user.onTable) switchMics(true, {user.userId});
            // The record is freed while the head can still reach it, and the entry leaves m_items
            // so that no later loop meets a deleted head.
            item->deleteUserInfo();
            m_items.removeOne(item);
            delete item;
        } else if (KtUserInfo* record = takeWaiting(user.userId)) {
            if (!user.onTable) switchMics(true, {user.userId});
            delete record;
        } else if (missing++ == 0) {
            // Only the first user not found is named; from the second on, the count after the loop
            // tells the rest.
            qWarning().noquote() << "voice panel: userId" << user.userId << "has no voice head";
        }
    }
    if (missing > 1) qWarning() << "voice panel:" << missing << "users had no voice head";
    updateLayout();
}

void CRealTimeVoiceWidget::clearVoiceUsers() {
    for (CStudentHeadItem* item : m_items) {
        item->deleteUserInfo();
        // deleteLater leaves the head alive until the event loop runs, so it is hidden now to
        // vanish at once.
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    qDeleteAll(m_waiting);
    m_waiting.clear();
    updateLayout();
}

void CRealTimeVoiceWidget::updateUserVolume(const QString& userId, int volume) {
    if (volume < 0 || volume > 255) {
        qWarning() << "voice panel: volume" << volume << "of" << userId << "out of 0..255";
        volume = qBound(0, volume, 255);
    }
    // Users still waiting have no head, so their volume is not shown or kept.
    for (CStudentHeadItem* item : m_items) {
        KtUserInfo* user = item->userInfo();
        if (user && user->userId == userId) item->setVolume(volume);
    }
}

// Three heads stand at x 34, 94 and 154 and make the strip 34 + 3 * 60 = 214 wide. A single head
// is the exception: it moves to x 69 in a strip 154 wide.
void CRealTimeVoiceWidget::updateLayout() {
    // The strip never grows wider than the board; the heads beyond it wait
    // hidden until others leave.
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // Free places are filled from the front of the queue, so whoever has waited longest gets a
    // head first.
    const int fits = fittingHeads();
    while (m_items.size() < fits && !m_waiting.isEmpty()) addHead(m_waiting.takeFirst());
    int shown = 0;
    // There can be more heads than places if the board has become narrower since they were made;
    // the surplus heads are hidden, not returned to the queue.
    for (CStudentHeadItem* item : m_items) {
        if (shown < fits) {
            item->move(kItemsLeft + kItemStep * shown, 0);
            item->show();
            ++shown;
        } else {
            item->hide();
        }
    }
    if (shown < m_items.size() + m_waiting.size()) {
        if (!m_overflowWarned)
            qWarning() << "voice panel: users" << m_items.size() + m_waiting.size()
                       << "do not fit the board, showing" << shown;
        m_overflowWarned = true;
    } else {
        m_overflowWarned = false;
    }
    int width = kItemsLeft + kItemStep * shown;
    if (shown == 1) {
        m_items.first()->move(kOneItemX, 0);
        width = kOneItemWidth;
    }
    m_fullWidth = width;
    m_homePos.setX(ui.boardRight - m_fullWidth);
    // A folded strip keeps its present size; m_fullWidth is stored and applied by the next click
    // on the tab.
    if (isExpanded()) {
        m_content->resize(m_fullWidth, m_content->height());
        setFixedWidth(m_fullWidth);
        onMainWindowPosChange(0, 0);
    }
    if (m_items.isEmpty()) hide();
}

// The two buttons share the same place, so exactly one is made visible. Close-all needs a client
// that is not a student's and a control both visible and enabled; a visible but disabled control
// gives the fold button.
void CRealTimeVoiceWidget::updateOperationControl() {
    CKtVoCore* core = CKtVoCore::instance();
    bool closeAll = false;
    if (!core->isSelfStudent()) {
        bool visible = false;
        bool disabled = true;
        core->getOperationControl(KtGlobal::OperationControlType::RT_VOICE, visible, disabled);
        closeAll = visible && !disabled;
    }
    m_btCloseAll->setVisible(closeAll);
    m_btStretch->setVisible(!closeAll);
}

void CRealTimeVoiceWidget::updateTheme() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    m_content->setStyleSheet(
        QStringLiteral("QWidget{border-top-left-radius:4px;border-bottom-left-radius:4px;"
                       "background-color:%1;}")
            .arg(theme.color2));
    m_separator->setStyleSheet(QStringLiteral("QLabel{background-color:%1;}").arg(theme.lineColor));
    const QString icon = QStringLiteral("QLabel{color:%1;}").arg(theme.textColor);
    m_expandedIcon->setStyleSheet(icon);
    m_collapsedIcon->setStyleSheet(icon);
    m_voiceText->setStyleSheet(
        QStringLiteral("QLabel{font-size:10px;color:%1;}").arg(theme.textColorMedium));
    for (CStudentHeadItem* item : m_items) item->updateTheme();
}

// Searches the heads only, so null can also mean that the user is waiting without one.
CStudentHeadItem* CRealTimeVoiceWidget::findVoiceItem(const QString& userId) const {
    for (CStudentHeadItem* item : m_items) {
        KtUserInfo* user = item->userInfo();
        if (user && user->userId == userId) return item;
    }
    return nullptr;
}

// Appends to the caller's list without clearing it, heads first and then the queue. Although the
// method is const, it changes the records through their pointers.
void CRealTimeVoiceWidget::getVoiceUsers(QList<KtUserInfo>& users) const {
    for (CStudentHeadItem* item : m_items) {
        KtUserInfo* user = item->userInfo();
        if (!user) continue;
        user->onVideo = false;
        users.append(*user);
    }
    for (KtUserInfo* user : m_waiting) {
        user->onVideo = false;
        users.append(*user);
    }
}

// The button's checked state is the only record of folding; checked means folded.
bool CRealTimeVoiceWidget::isExpanded() const {
    return !m_btStretch->isChecked();
}

QRect CRealTimeVoiceWidget::getStretchButtonRect() const {
    return QRect(m_btStretch->mapToGlobal(QPoint(0, 0)), m_btStretch->size());
}

// A top-level window's pos() is already global, a child's is relative to its parent and has to be
// mapped.
QPoint CRealTimeVoiceWidget::globalTopLeft() const {
    return m_topLevel ? pos() : mapToGlobal(QPoint(0, 0));
}

// Puts the strip back at m_homePos; a height chosen by dragging survives because the drag stores
// its y there.
void CRealTimeVoiceWidget::onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY) {
    // The place comes from our own record, not the move's arguments.
    Q_UNUSED(mainGlobalPosX)
    Q_UNUSED(mainGlobalPosY)
    if (!m_parent) return;
    if (m_topLevel)
        move(m_parent->mapToGlobal(QPoint(0, 0)) + m_homePos);
    else
        move(m_homePos);
}

void CRealTimeVoiceWidget::onCloseAllVoiceClicked() {
    for (CStudentHeadItem* item : m_items)
        if (KtUserInfo* user = item->userInfo())
            CTableMicController::instance()->closeRTVoice(user->userId);
    for (const KtUserInfo* user : qAsConst(m_waiting))
        CTableMicController::instance()->closeRTVoice(user->userId);
    // The heads go when the server's close events come back.
    CTrackReporter::instance()->track(QStringLiteral("groxiama"), kTrackKind);
}

void CRealTimeVoiceWidget::updateStretchState() {
    const bool collapsed = m_btStretch->isChecked();
    m_collapsedIcon->setVisible(collapsed);
    m_greenDot->setVisible(collapsed);
    m_voiceText->setVisible(collapsed);
    m_expandedIcon->setVisible(!collapsed);
}

// Qt toggles a checkable button before it emits clicked, so isChecked() already gives the new
// state here.
void CRealTimeVoiceWidget::onBtStretchClicked() {
    updateStretchState();
    // The strip takes its full width in both directions, as the growing or shrinking content is
    // clipped to it.
    setFixedWidth(m_fullWidth);
    // onStretchWindow measures its first step from this width, so it must be set before the
    // animation starts. Taking the current width also lets a click during a running animation turn
    // it round from where it stands.
    m_lastContentWidth = m_content->width();
    m_animation->stop();
    m_animation->setStartValue(QSize(m_lastContentWidth, height()));
    if (m_btStretch->isChecked()) {
        m_animation->setEndValue(QSize(m_btStretch->width(), height()));
        CTrackReporter::instance()->track(QStringLiteral("onlimare"), kTrackKind);
    } else {
        m_animation->setEndValue(QSize(m_fullWidth, height()));
        CTrackReporter::instance()->track(QStringLiteral("oflimare"), kTrackKind);
    }
    m_animation->start();
}

void CRealTimeVoiceWidget::onStretchWindow() {
    // The panel slides by what the content lost or gained, so the content's
    // right edge stays put.
    const int now = m_content->width();
    // When the content shrinks from 214 to 200, the strip moves 14 px to the right; when it grows
    // back, the difference is negative and the strip moves left.
    move(pos() + QPoint(m_lastContentWidth - now, 0));
    m_lastContentWidth = now;
}

void CRealTimeVoiceWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressGlobalY = event->globalPos().y();
        // The distance from the strip's corner to the pointer stays fixed during the drag, so the
        // strip does not jump to the pointer on the first move.
        m_pressOffset = event->globalPos() - globalTopLeft();
        m_dragging = m_pressOffset.y() >= 0;
        m_dragHidTools = false;
    }
    event->accept();
    QWidget::mousePressEvent(event);
}

void CRealTimeVoiceWidget::mouseMoveEvent(QMouseEvent* event) {
    // Taken before the move below, in the parent's coordinates, so that moveEvent can repaint the
    // place the strip is leaving.
    m_posInParent = parentWidget() && m_topLevel ? parentWidget()->mapFromGlobal(pos()) : pos();
    if (m_dragging && (event->buttons() & Qt::LeftButton) && m_pressOffset.y() != -1 && m_parent) {
        const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
        const int top = ui.contentTop3 + ui.rightPanelTileHeight + ui.margin;
        const int allowedHeight = m_parent->height() - top - ui.toolBarHeight - m_bottomOffset;
        const QPoint parentGlobal = m_parent->mapToGlobal(QPoint(0, 0));
        // The band is exactly as wide as the strip and starts at its present x, which leaves room
        // for vertical movement only. With a window 900 high, top 300, tool bar 50 and offset 70
        // it is 480 high.
        const QRect allowed(globalTopLeft().x(), parentGlobal.y() + top, width(), allowedHeight);
        const QRect wanted(event->globalPos() - m_pressOffset, size());
        const QPoint to = VoClientGlobal::clampPosToRect(wanted, allowed);
        CStudentListWidget* list = listOf(m_studentList);
        if (qAbs(event->globalPos().y() - m_pressGlobalY) > kDragHideTools && list) {
            // The flag limits the log to one line per drag, while the tools are hidden on each
            // further move.
            if (!m_dragHidTools) qInfo() << "voice panel: the drag hides the hover tools";
            m_dragHidTools = true;
            list->hideHoverTools();
        }
        // Stored relative to the classroom window, so the dragged height still holds after that
        // window moves.
        m_homePos.setY(to.y() - parentGlobal.y());
        move(m_topLevel ? to : m_parent->mapFromGlobal(to));
    }
    QWidget::mouseMoveEvent(event);
}

void CRealTimeVoiceWidget::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CRealTimeVoiceWidget::moveEvent(QMoveEvent* event) {
    // A tool window leaves its trace on the classroom below it.
    if (m_topLevel && parentWidget())
        parentWidget()->update(
            QRect(m_posInParent.x(), m_posInParent.y() + height() - 2, width(), 2));
    QWidget::moveEvent(event);
}
