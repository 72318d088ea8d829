// The list's class view with its tutor strip, the group step-up bar with its
// automatic rotation, and a student's own panel at the bottom.
#include "cstudentlistwidget.h"

#include "autoontablepopupwidget.h"
#include "core/csocketcontrol.h"
#include "cstudentpersonalinfopanel.h"
#include "cstudyroommanager.h"
#include "ctipsbutton.h"
#include "ctutorlistitem.h"
#include "cvideopkmanager.h"
#include "messagetip.h"
#include "records/grouprecords.h"
#include "records/ktglobal.h"
#include "session/ktvocore.h"
#include "smoothimagelabel.h"
#include "tablemiccontroller.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Runs the switch between the full and the class view, the strip of tutor items, and the button
// that calls groups on stage by hand or by timer. Lecturer records pass through settleLecturers,
// layoutTutorItems and createTutorItem into the items, and selectTutorItem then has the groups
// laid out again. m_currentTutorId outlives the items, so a rebuilt strip can find its tutor,
// while m_classView decides whether a lecturer list is accepted. Manual and timed step-ups share
// onBtGoUpClicked, which searches from m_stepUpTarget for a group with somebody online;
// updateGroupStepUp moves that target past the group on stage. Several methods return early while
// the widget they need is missing.
const QString kListTrackKind = QStringLiteral("0090");
// More tutors than any lesson has: the rest of such an answer is dropped.
constexpr int kMaxTutorItems = 100;
// The pop-up's own lower bound, for an interval that makes no sense.
constexpr int kMinRotationInterval = 15;
// How long the step-up button stays disabled after a manual click, so that a double click calls
// only one group.
constexpr int kStepUpReenableMsec = 2000;

void trackList(const char* id) {
    CTrackReporter::instance()->track(QLatin1String(id), kListTrackKind);
}

// The server's lecturers as the strip's own records: at most
// kMaxTutorItems, one record per id, counts within 0 and the class size.
QList<LecturerInfo*> settleLecturers(const QList<LecturerInfo*>& lecturers) {
    // The copies in this list are new objects owned by the caller, which must hand each one on or
    // delete it.
    QList<LecturerInfo*> out;
    QSet<QString> seen;
    bool cut = false, twice = false, counts = false;
    for (const LecturerInfo* lecturer : lecturers) {
        if (!lecturer) continue;
        // The limit counts kept records, not entries read: null and repeated ones before this
        // point use up no place. The test comes before the one for repeats, so once 100 are kept
        // the next non-null entry ends the loop, whatever its id.
        if (out.size() >= kMaxTutorItems) {
            cut = true;
            break;
        }
        if (seen.contains(lecturer->userId)) {
            twice = true;
            continue;
        }
        seen.insert(lecturer->userId);
        auto* copy = new LecturerInfo(*lecturer);
        // The total is settled first because it is the upper bound for the online count, and
        // qBound needs a lower bound no greater than the upper one. A pair of 35 online out of 30
        // becomes 30 of 30; 5 online out of -3 becomes 0 of 0.
        const int total = qMax(0, copy->stuCount);
        const int online = qBound(0, copy->onlineStuCount, total);
        if (total != copy->stuCount || online != copy->onlineStuCount) counts = true;
        copy->stuCount = total;
        copy->onlineStuCount = online;
        out.append(copy);
    }
    if (cut)
        qWarning().noquote() << QStringLiteral(
                                    "student list: lecturerInfos holds %1 tutors, the first %2 "
                                    "are shown")
                                    .arg(lecturers.size())
                                    .arg(kMaxTutorItems);
    if (twice) qWarning() << "student list: a lecturer userId came twice, the first is kept";
    if (counts)
        qWarning() << "student list: a lecturer's onlineStuCount or stuCount is out of range,"
                      " taken within 0 and stuCount";
    return out;
}

}  // namespace

// --- View switch and tutor strip -------------------------------------------

void CStudentListWidget::initViewSwitch() {
    m_switchFrame->setFixedSize(116, 24);
    m_switchFrame->setAttribute(Qt::WA_StyledBackground);
    m_switchFrame->setStyleSheet(
        QStringLiteral("QWidget{background-color:rgba(0,0,0,0.3);border-radius:4px;}"));
    const QString style = QStringLiteral(
        "QPushButton{font-size:12px;font-weight:500;color:rgba(255,255,255,0.5);"
        "background-color:transparent;border-radius:4px;}"
        "QPushButton:checked{color:rgba(255,255,255,1);background-color:rgba(255,255,255,0.2);}");
    m_allViewButton = new QPushButton(QStringLiteral("全部"), m_switchFrame);
    m_allViewButton->setGeometry(0, 0, 58, 24);
    m_classViewButton = new QPushButton(QStringLiteral("班级"), m_switchFrame);
    m_classViewButton->setGeometry(58, 0, 58, 24);
    // The exclusive group keeps one of the two buttons checked. Its click signal also comes when
    // the checked button is pressed again, so the handler compares the wanted view with the
    // current one.
    m_viewGroup = new QButtonGroup(this);
    m_viewGroup->setExclusive(true);
    for (QPushButton* button : {m_allViewButton, m_classViewButton}) {
        button->setCheckable(true);
        button->setStyleSheet(style);
        m_viewGroup->addButton(button);
    }
    m_allViewButton->setChecked(true);
    connect(m_viewGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CStudentListWidget::onBtGroupViewSwitchClicked);
}

// Builds the strip hidden and empty; the view switch or showSmallLessonTutors shows it, and
// layoutTutorItems fills it.
void CStudentListWidget::initTutorSwitch() {
    m_tutorStrip = new QScrollArea(this);
    m_tutorStrip->setStyleSheet(
        QStringLiteral("QScrollArea{border-style:solid;background:transparent;}"));
    m_tutorStrip->setFrameShape(QFrame::NoFrame);
    m_tutorStrip->setFixedHeight(40);
    m_tutorStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tutorStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tutorStrip->setContextMenuPolicy(Qt::NoContextMenu);
    m_tutorStrip->setWidgetResizable(true);
    m_tutorStrip->hide();
    m_tutorContainer = new QWidget;
    m_tutorContainer->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    // The strip resizes its widget, but a fixed size still wins, so the container's width is set
    // by hand: 0 while empty, the sum of the items once they are laid out.
    m_tutorContainer->setFixedSize(0, 40);
    m_tutorStrip->setWidget(m_tutorContainer);
    m_tutorLine = new QLabel(m_tutorStrip);
    m_tutorLine->setFixedHeight(1);
    // This layout lies on the scroll area itself, not on the scrolled container, so the line stays
    // at the bottom edge while the items move beneath it. selectTutorItem activates this same
    // layout.
    auto* column = new QVBoxLayout(m_tutorStrip);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(m_tutorLine);
    m_tutorGroup = new QButtonGroup(m_tutorContainer);
    m_tutorGroup->setExclusive(true);
    // Only a big lesson reacts to a click on a tutor by changing the current tutor. Elsewhere a
    // click changes no more than the item's own checked state.
    if (CKtVoCore::instance()->isBigLesson())
        connect(m_tutorGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
                &CStudentListWidget::onBtGroupTutorSwitchClicked);
}

// The button group is the only register of the items, so an item taken out of it by
// clearTutorItems no longer appears here, even if it is still waiting to be deleted.
QList<CTutorListItem*> CStudentListWidget::tutorItems() const {
    QList<CTutorListItem*> items;
    if (!m_tutorGroup) return items;
    for (QAbstractButton* button : m_tutorGroup->buttons())
        if (auto* item = qobject_cast<CTutorListItem*>(button)) items.append(item);
    return items;
}

// Starts from the current view, so a button that is neither of the two changes nothing. A click on
// the view already on is tracked but goes no further.
void CStudentListWidget::onBtGroupViewSwitchClicked(QAbstractButton* btn) {
    if (!m_tutorStrip) return;
    bool wanted = m_classView;
    if (btn && btn == m_allViewButton) {
        wanted = false;
        trackList("zbj_bjxx_zj_qb");
    } else if (btn && btn == m_classViewButton) {
        wanted = true;
        trackList("zbj_bjxx_zj_bj");
    }
    if (wanted == m_classView) return;
    m_tutorStrip->setVisible(wanted);
    m_bottomBar->setVisible(!wanted);
    // Must be set before updateGroupView is called below, which refuses a list while the class
    // view is off.
    m_classView = wanted;
    for (CStudentGroupWidget* row : m_rows) row->setActionsHidden(wanted);
    if (wanted) {
        CSocketControl::instance()->switchUserGroupView(true);
        if (CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest) {
            QList<LecturerInfo*> samples;
            for (int i = 0; i < 20; ++i) {
                auto* lecturer = new LecturerInfo;
                // Each sample gets its own one-character id. With equal ids settleLecturers would
                // keep just the first of the twenty.
                lecturer->userId = QString(QChar(ushort(i)));
                lecturer->username = QStringLiteral("班主任%1").arg(i + 1);
                lecturer->role = QStringLiteral("TUTOR");
                lecturer->onlineStuCount = i;
                lecturer->stuCount = i + 10;
                samples.append(lecturer);
            }
            updateGroupView(samples);
            // The samples can go at once because updateGroupView works on copies of them.
            qDeleteAll(samples);
        }
    } else {
        // The items go, but m_currentTutorId stays, so coming back to the class view selects the
        // same tutor if he is still listed.
        clearTutorItems();
        layoutGroups(0);
    }
}

void CStudentListWidget::updateGroupView(const QList<LecturerInfo*>& lecturers) {
    // The caller's records stay its own; the items keep settled copies.
    if (!m_tutorStrip || !m_classView || lecturers.isEmpty()) return;
    // From here on the copies must reach createTutorItem, which gives each to an item or deletes
    // it. The return below leaks nothing, as an empty result holds no copies.
    const QList<LecturerInfo*> settled = settleLecturers(lecturers);
    if (settled.isEmpty()) return;
    // A repeated answer replaces the strip: one item per tutor, the current
    // tutor selected again.
    if (!tutorItems().isEmpty()) clearTutorItems();
    // Null when a current tutor is set but is not in this list. The strip then shows the new items
    // with none selected, and the groups are not laid out again.
    CTutorListItem* item = layoutTutorItems(settled, true);
    if (!item) return;
    // The first list of a session has no current tutor; layoutTutorItems has then chosen the first
    // item, and its id becomes the current one.
    if (m_currentTutorId.isEmpty()) {
        m_currentTutorId = item->tutorInfo()->userId;
        trackList("zbj_bjxx_zj_bjone");
    }
    selectTutorItem(item);
}

// Places the items from left to right and returns the one to select, or null. Takes over the
// records in the list by passing each to createTutorItem. Up to two tutors share the width: a
// panel of 250 gives (250 - 30) / 2 = 110 each, the 30 being two margins and one gap of 10. From
// three on, each item is 89 wide and the strip scrolls if they don't fit.
CTutorListItem* CStudentListWidget::layoutTutorItems(const QList<LecturerInfo*>& lecturers,
                                                     bool select) {
    // The strip spans the panel.
    const QSize size = lecturers.size() > 2 ? QSize(89, 42) : QSize((width() - 30) / 2, 24);
    // Leaves 8 px above and below the items, matching the y of the first point: 42 + 16 = 58 for
    // the tall items, 24 + 16 = 40 for the low ones.
    const int stripHeight = size.height() + 16;
    m_tutorStrip->setFixedHeight(stripHeight);
    QPoint point(10, 8);
    CTutorListItem* chosen = nullptr;
    for (LecturerInfo* lecturer : lecturers) {
        // The online state comes from the map filled by setTutorList, not from the lecturer
        // record. A tutor missing from the map counts as offline.
        const auto entry = m_tutorMap.constFind(lecturer->userId);
        const bool online = entry != m_tutorMap.constEnd() && entry->second;
        // Copied before the call below, because createTutorItem may delete the record.
        const QString id = lecturer->userId;
        createTutorItem(point, size, lecturer, online);
        point.rx() += size.width() + 10;
        if (select && !chosen && (m_currentTutorId.isEmpty() || m_currentTutorId == id)) {
            // The group appends new buttons, so the last one is the item just created. Testing
            // chosen first keeps the first match, also when no current tutor is set.
            const QList<QAbstractButton*> buttons = m_tutorGroup->buttons();
            chosen = buttons.isEmpty() ? nullptr : qobject_cast<CTutorListItem*>(buttons.last());
        }
    }
    // After the last item x already includes a gap of 10, which serves as the right margin. Three
    // items of 89 end at 10 + 3 * 99 = 307.
    m_tutorContainer->setFixedSize(point.x(), stripHeight);
    return chosen;
}

// Takes over the record: it goes to the new item, or is deleted here when there is no container to
// put an item in.
void CStudentListWidget::createTutorItem(const QPoint& point, const QSize& size,
                                         LecturerInfo* lecturer, bool online) {
    if (!m_tutorContainer) {
        delete lecturer;
        return;
    }
    auto* item = new CTutorListItem(size.width(), size.height(), m_tutorContainer);
    item->setTutorInfo(lecturer);
    item->setOnline(online);
    item->move(point);
    item->setStyleSheet(QStringLiteral(
        "CTutorListItem{border-radius:4px;background-color:rgba(0,0,0,0.3);}"
        "CTutorListItem:checked{border-radius:4px;background-color:rgba(255,255,255,0.2);}"));
    item->show();
    m_tutorGroup->addButton(item);
}

// Empties the strip but leaves m_currentTutorId and m_classView alone. The loop runs over the list
// returned by buttons(), so removing from the group meanwhile does not disturb it.
void CStudentListWidget::clearTutorItems() {
    if (!m_tutorGroup) return;
    for (QAbstractButton* button : m_tutorGroup->buttons()) {
        m_tutorGroup->removeButton(button);
        button->hide();
        // Deletion waits for the event loop. When updateGroupView replaces the strip, the
        // previously selected item therefore still exists while selectTutorItem unchecks it.
        button->deleteLater();
    }
    m_tutorContainer->setFixedWidth(0);
}

// Scrolls the item to the middle of the strip, moves the check mark to it and has the groups laid
// out. The layout runs even if the item was selected already.
void CStudentListWidget::selectTutorItem(CTutorListItem* item) {
    if (!item) return;
    QScrollBar* bar = m_tutorStrip->horizontalScrollBar();
    // The container may have grown just now: let the strip learn its range.
    if (m_tutorStrip->layout()) m_tutorStrip->layout()->activate();
    m_tutorStrip->widget()->adjustSize();
    // The centre is measured in the strip's visible area, so the current scroll value has to be
    // added back. In a strip 300 wide, scrolled by 50, a centre seen at 400 gives 50 + 400 - 150 =
    // 300. The scroll bar clamps the value to its range, so items near either end stay off centre.
    const int centre = item->mapTo(m_tutorStrip, item->rect().center()).x();
    bar->setValue(bar->value() + centre - m_tutorStrip->width() / 2);
    if (item != m_selectedTutorItem) {
        if (m_selectedTutorItem) m_selectedTutorItem->setItemChecked(false);
        item->setItemChecked(true);
        m_selectedTutorItem = item;
    }
    layoutGroups(0);
}

void CStudentListWidget::onBtGroupTutorSwitchClicked(QAbstractButton* btn) {
    auto* item = qobject_cast<CTutorListItem*>(btn);
    // A click on the current tutor changes nothing, so neither the scrolling nor the group layout
    // is repeated; it is still tracked below.
    if (item && item->tutorInfo() && item->tutorInfo()->userId != m_currentTutorId) {
        m_currentTutorId = item->tutorInfo()->userId;
        selectTutorItem(item);
    }
    trackList("zbj_bjxx_zj_bjone");
}

// Rebuilds the strip from m_tutorMap for a teacher outside a big lesson. There is no switch of
// view here: the strip appears as soon as there are tutors. The map holds one entry per id, so the
// records need no pass through settleLecturers.
void CStudentListWidget::showSmallLessonTutors() {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isBigLesson() || !core->isSelfTeacher() || m_tutorMap.isEmpty() || !m_tutorStrip)
        return;
    clearTutorItems();
    QList<LecturerInfo*> lecturers;
    for (auto it = m_tutorMap.constBegin(); it != m_tutorMap.constEnd(); ++it) {
        auto* lecturer = new LecturerInfo;
        lecturer->userId = it.key();
        lecturer->username = it.value().first;
        lecturer->role = QStringLiteral("TUTOR");
        lecturers.append(lecturer);
    }
    // isHidden() tells whether the strip itself was hidden. isVisible() would also be false while
    // a parent is not shown yet, though the strip is already switched on.
    if (m_tutorStrip->isHidden()) {
        m_tutorStrip->show();
        m_classView = true;
    }
    if (CTutorListItem* chosen = layoutTutorItems(lecturers, true)) chosen->setItemChecked(true);
}

// Replaces the whole map. In a big lesson nothing else happens here, and the new online states
// reach the items when layoutTutorItems next builds them.
void CStudentListWidget::setTutorList(const QList<KtUserInfo>& tutors) {
    m_tutorMap.clear();
    if (tutors.isEmpty()) return;
    for (const KtUserInfo& tutor : tutors)
        m_tutorMap.insert(tutor.userId, qMakePair(tutor.name, tutor.online));
    showSmallLessonTutors();
}

// Updates the map first, so that the state survives without an item, then the matching item while
// the class view is on. A tutor not in the map is ignored, not added.
void CStudentListWidget::setTutorOnline(const KtUserInfo* tutor, bool online) {
    if (!tutor) return;
    auto entry = m_tutorMap.find(tutor->userId);
    if (entry == m_tutorMap.end()) return;
    entry->second = online;
    if (!m_classView || !m_tutorGroup) return;
    for (CTutorListItem* item : tutorItems())
        if (item->tutorInfo() && item->tutorInfo()->userId == tutor->userId) {
            item->setOnline(online);
            break;
        }
}

void CStudentListWidget::setTutorsOnline(const QList<KtUserInfo>& tutors, bool online) {
    for (const KtUserInfo& tutor : tutors) setTutorOnline(&tutor, online);
}

// Changes just the number in the item's record; refreshOnlineState makes the items show it. The
// count stops at 0: 1 with a delta of -3 gives 0.
void CStudentListWidget::addTutorOnlineCount(const QString& tutorId, int delta) {
    for (CTutorListItem* item : tutorItems()) {
        LecturerInfo* info = item->tutorInfo();
        if (!info || info->userId != tutorId) continue;
        info->onlineStuCount = qMax(0, info->onlineStuCount + delta);
    }
}

void CStudentListWidget::refreshOnlineState() {
    updateOnlineCount();
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isSelfTeacher() || !core->isBigLesson() || !m_classView) return;
    for (CTutorListItem* item : tutorItems()) item->refreshCount();
}

// --- A student's own panel --------------------------------------------------

void CStudentListWidget::initPersonalInfoPanel() {
    m_personalPanel = new CStudentPersonalInfoPanel(m_bottomBar);
    // This layout manages the personal panel alone. The widgets initBottomBar puts into the same
    // bar are placed by fixed geometry and must not rely on it.
    auto* row = new QHBoxLayout(m_bottomBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_personalPanel);
}

// --- Group step-up and rotation ---------------------------------------------

void CStudentListWidget::initBottomBar() {
    // A bar without a height yet lends its minimum height, so the area below is not sized from 0.
    const int barHeight = m_bottomBar->height() > 0 ? m_bottomBar->height()
                                                    : m_bottomBar->minimumHeight();
    m_stepUpArea = new QWidget(m_bottomBar);
    // The width of 175 fits the row at its widest: a button of 130 during rotation, a gap of 5 and
    // the rotation container of 40.
    m_stepUpArea->setGeometry(10, 2, 175, barHeight - 2);
    auto* row = new QHBoxLayout(m_stepUpArea);
    row->setContentsMargins(0, 0, 0, 0);

    m_stepUpButton = new CTipsButton(m_stepUpArea);
    m_stepUpButton->setFixedSize(100, 26);
    m_stepUpButton->setCursor(Qt::PointingHandCursor);
    m_stepUpButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-style:solid;border-right-width:5px;border-radius:4px;"
        "border-color:rgb(82,82,82);background-color:rgb(82,82,82);text-align:right center;"
        "font-size:12px;font-weight:500;color:rgb(230,230,230);}"));
    connect(m_stepUpButton, &QPushButton::clicked, this, &CStudentListWidget::onBtGoUpClicked);

    m_stepUpIcon = new QLabel(m_stepUpButton);
    m_stepUpIcon->setGeometry(8, 3, 20, 20);
    m_stepUpIcon->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;color:rgba(255,255,255,0.6);font-weight:bold;}"));
    m_stepUpIcon->setFont(VoClientGlobal::iconFont(14));
    m_stepUpIcon->setText(QChar(0xE65C));
    m_stepUpGroupLabel = new QLabel(m_stepUpButton);
    m_stepUpGroupLabel->setGeometry(27, 3, 73, 20);
    m_stepUpGroupLabel->setTextFormat(Qt::PlainText);
    m_stepUpGroupLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border:none;font-family:Microsoft YaHei;font-size:12px;"
        "font-weight:400;color:rgba(255,255,255,0.6);}"
        "QLabel:disabled{color:rgba(255,255,255,0.4);}"));
    // m_stepUpTarget counts from 0 here, so 0 reads as group 1. The sum is done in 64 bits, since
    // adding 1 to the largest int would overflow.
    m_stepUpGroupLabel->setText(
        QStringLiteral("第%1组上台").arg(qint64(m_stepUpTarget) + 1));
    m_countdownLabel = new QLabel(m_stepUpButton);
    // Begins at x = 100, just past the button's normal width, so it has room only after
    // onSetAutoOnTableOpen widens the button to 130.
    m_countdownLabel->setGeometry(100, 3, 30, 20);
    m_countdownLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border:none;font-family:Microsoft YaHei;font-size:14px;"
        "font-weight:400;color:rgb(255,255,255);}"));
    m_countdownLabel->hide();

    m_rotationContainer = new QWidget(m_stepUpArea);
    m_rotationContainer->setFixedSize(40, m_stepUpArea->height());
    // Stays hidden until initStepUpTarget finds at least two groups, as rotating a single group is
    // pointless.
    m_rotationContainer->hide();
    row->addWidget(m_stepUpButton);
    row->addSpacing(5);
    row->addWidget(m_rotationContainer);
    row->addStretch();

    const int buttonY = m_rotationContainer->height() / 2 - 10;
    m_autoButton = new QPushButton(QStringLiteral("自动"), m_rotationContainer);
    m_autoButton->setGeometry(0, buttonY, 30, 20);
    m_autoButton->setStyleSheet(QStringLiteral(
        "QPushButton{border: 0px solid #000000;font-size:13px;font-weight:500;"
        "color:rgb(255,255,255);}"));
    m_autoButton->setFocusPolicy(Qt::NoFocus);
    m_autoButton->setCursor(Qt::PointingHandCursor);
    connect(m_autoButton, &QPushButton::clicked, this,
            &CStudentListWidget::onBtAutoOnTableClicked);
    m_stopButton = new QPushButton(QStringLiteral("停止"), m_rotationContainer);
    // Lies at the same place as the automatic button; onSetAutoOnTableOpen shows one of the two
    // and hides the other.
    m_stopButton->setGeometry(0, buttonY, 35, 20);
    m_stopButton->setStyleSheet(QStringLiteral(
        "QPushButton{border: 0px solid #000000;text-align: right;font-size:13px;"
        "font-weight:500;color:rgba(255,255,255,0.5);}"));
    m_stopButton->setFocusPolicy(Qt::NoFocus);
    m_stopButton->setCursor(Qt::PointingHandCursor);
    m_redDot = new CSmoothImageLabel(m_stopButton);
    m_redDot->setGeometry(0, m_stopButton->height() / 2 - 3, 6, 6);
    m_redDot->setStyleSheet(
        QStringLiteral("QLabel{border-radius:3px;background-color:#FA645C;}"));
    connect(m_stopButton, &QPushButton::clicked, this,
            &CStudentListWidget::onBtStopAutoOnTableClicked);
    m_stopButton->hide();
    m_redDotMovie = new QMovie(QStringLiteral(":res/gif/redpoint.gif"), QByteArray(),
                               m_rotationContainer);
    m_redDotMovie->setScaledSize(QSize(6, 6));
    m_redDot->setMovie(m_redDotMovie);

    // In an AI lesson the check box takes the place of the step-up area. m_aiCheckBox is created
    // nowhere else in this method, and the methods using it test it first.
    if (CKtVoCore::instance()->isAiLesson()) {
        m_stepUpArea->hide();
        m_aiCheckBox = new QCheckBox(QStringLiteral("只看当前课学生"), m_bottomBar);
        m_aiCheckBox->setGeometry(10, 13, 120, 25);
        m_aiCheckBox->setStyleSheet(QStringLiteral(
            "QCheckBox{font-size:12px;font-weight:500;color:rgba(255,255,255,0.6);}"
            "QCheckBox::indicator{width:12px;height:12px;border-style:solid;border-width:1px;"
            "border-color:rgba(255,255,255,0.6);border-radius:2px;background:transparent;}"
            "QCheckBox::indicator:checked{width:12px;height:12px;"
            "image:url(:res/images/checkbox.png);}"));
        m_aiCheckBox->setFocusPolicy(Qt::NoFocus);
        m_aiCheckBox->setCursor(Qt::PointingHandCursor);
        connect(m_aiCheckBox, &QCheckBox::stateChanged, this,
                &CStudentListWidget::onCheckBoxCurStudentClicked);
    }
}

void CStudentListWidget::setStepUpLabel(bool preparing) {
    if (!m_stepUpGroupLabel) return;
    m_stepUpGroupLabel->setText(
        (preparing ? QStringLiteral("%1准备") : QStringLiteral("%1上台")).arg(m_nextGroupName));
}

// Until a manual or timed step-up has found a group, the target is set back to the first group on
// each call. Afterwards it is left alone, so a refreshed group list does not restart the order.
void CStudentListWidget::initStepUpTarget() {
    if (!m_rotationContainer || m_groups.size() < 2) return;
    if (m_noStepUpYet) {
        m_stepUpTarget = m_groups.first().seq;
        m_nextGroupName = m_groups.first().aliasName;
    }
    if (m_rotationContainer->isHidden()) {
        m_rotationContainer->show();
        logRotationPlace();
    }
}

void CStudentListWidget::logRotationPlace() {
    // Waits for the event loop so that pending layout work can settle the button's place first.
    // With this as context the call is dropped if the widget is destroyed.
    QTimer::singleShot(0, this, [this] {
        if (m_autoButton && m_autoButton->isVisible())
            qInfo().noquote() << QStringLiteral("student list: rotation button at %1")
                                     .arg(VoClientGlobal::globalPlaceText(m_autoButton));
    });
}

// Finds the group to call, starting with the target and wrapping round, and skips groups with
// nobody online. With seqs 1, 2, 4, target 2 and nobody online in 2, it calls 4 and stores the
// name of group 1 as next. If nobody is online anywhere, no state changes, nothing is requested
// and nothing is tracked.
void CStudentListWidget::onBtGoUpClicked() {
    const int n = m_groups.size();
    int seq = m_stepUpTarget;
    QString name;
    int start = -1;
    for (int i = 0; i < n && start < 0; ++i)
        if (m_groups.at(i).seq == seq) start = i;
    if (start < 0 && n > 0) {
        seq = m_groups.first().seq;
        name = m_groups.first().aliasName;
    }
    // A target no longer in the list starts the search at the first group.
    start = qMax(start, 0);
    bool found = false;
    for (int j = 0; j < n; ++j) {
        const StudentGroup& group = m_groups.at((start + j) % n);
        const bool online = std::any_of(group.students.cbegin(), group.students.cend(),
                                        [](const KtUserInfo* u) { return u && u->online; });
        if (online) {
            seq = group.seq;
            name = m_groups.at((start + j + 1) % n).aliasName;
            found = true;
            break;
        }
    }
    if (!found) return;
    // The target stays on the group just called; updateGroupStepUp moves it on.
    m_stepUpTarget = seq;
    m_nextGroupName = name;
    m_noStepUpYet = false;
    requestGroupStepUp(seq);
    // The rotation's own steps leave the button as the rotation set it.
    if (m_stepUpButton && !m_stepUpButton->isBtnDisabled()) {
        m_stepUpButton->setBtnDisabled(true);
        QTimer::singleShot(kStepUpReenableMsec, this, &CStudentListWidget::onStepUpReenable);
    }
    trackList("rqgoup");
}

void CStudentListWidget::onStepUpReenable() {
    // A rotation switched on meanwhile keeps the button disabled.
    if (m_stepUpButton && !m_autoOnTable) m_stepUpButton->setBtnDisabled(false);
}

// Sends nothing for a seq that is not in m_groups. The kind sent depends on m_autoOnTable, so that
// flag must be set before a rotation makes its first call.
void CStudentListWidget::requestGroupStepUp(int seq) {
    const bool known = std::any_of(m_groups.cbegin(), m_groups.cend(),
                                   [seq](const StudentGroup& g) { return g.seq == seq; });
    if (!known) return;
    CTableMicController::instance()->userStepUp(
        m_autoOnTable ? VoClientGlobal::GROUP_AUTO : VoClientGlobal::GROUP_NEXT, QString(), seq,
        QRect());
}

void CStudentListWidget::updateGroupStepUp(int groupSeq) {
    if (!m_stepUpButton) return;
    // The group after the one on stage, in stored order, wrapping round: a
    // seq + 1 would go back to the first group whenever the seqs have gaps.
    const int n = m_groups.size();
    int at = -1;
    for (int i = 0; i < n && at < 0; ++i)
        if (m_groups.at(i).seq == groupSeq) at = i;
    if (at >= 0) {
        // With seqs 1, 2, 5, group 2 on stage gives 5, and group 5 gives 1. A single group is its
        // own successor.
        const StudentGroup& next = m_groups.at((at + 1) % n);
        m_stepUpTarget = next.seq;
        m_nextGroupName = next.aliasName;
    } else if (n == 0) {
        // Without groups there is no order to follow, so the next number is taken, except for the
        // largest int, where adding 1 would overflow.
        if (groupSeq == INT_MAX) {
            qWarning() << "student list: a step-up's group seq" << groupSeq
                       << "has no next; the target becomes 0";
            m_stepUpTarget = 0;
        } else {
            m_stepUpTarget = groupSeq + 1;
        }
    } else {
        m_stepUpTarget = 0;
    }
    setStepUpLabel(m_autoOnTable);
}

// Starts or stops the rotation and sets the button, label, countdown and timer to match. The
// pop-up, the stop button and updateAutoOnTableState all come through here.
void CStudentListWidget::onSetAutoOnTableOpen(bool open) {
    qInfo().noquote() << QStringLiteral("student list: onSetAutoOnTableOpen %1")
                             .arg(open ? 1 : 0);
    if (!m_stepUpArea) return;
    CKtVoCore* core = CKtVoCore::instance();
    // Refused before any state changes, so a failed start leaves the bar as it was.
    if (open && core->m_courseInfo.userListState < 1) {
        QWidget* window = qobject_cast<QWidget*>(core->m_mainWindow.data());
        auto* tip = new CMessageTip(window, CMessageTip::WRONG);
        tip->setCloseOnTimeout(true);
        tip->setTopOffset(15);
        tip->showTip(QStringLiteral("开启失败，没有在线学生"), window, true, CMessageTip::WRONG);
        return;
    }
    if (open == m_autoOnTable && core->isClassroomExamStarted() &&
        CStudyRoomManager::instance()->isStudyRoomStarted())
        return;
    // Set before the first step-up below, which reads it to send the automatic kind, and before
    // the button changes, so that a pending onStepUpReenable leaves the button disabled.
    m_autoOnTable = open;
    if (open) {
        m_stepUpButton->setBtnDisabled(true);
        m_stepUpButton->setFixedSize(130, 26);
        m_autoButton->hide();
        m_stopButton->show();
        m_redDotMovie->start();
        m_autoCountdown = m_autoInterval;
        m_countdownLabel->setText(QString::number(m_autoCountdown) + QStringLiteral("s"));
        m_countdownLabel->show();
        // Created once and reused, so the timeout is connected once; a second connection would
        // count down two seconds per tick.
        if (!m_rotationTimer) {
            m_rotationTimer = new QTimer(this);
            m_rotationTimer->setInterval(1000);
            connect(m_rotationTimer, &QTimer::timeout, this,
                    &CStudentListWidget::onAutoOnTableTimeout);
        }
        m_rotationTimer->start();
        trackList("xw_ls_zdst");
        // The first group goes up at once, not after the first interval. The label is set
        // afterwards because this call can change m_nextGroupName.
        onBtGoUpClicked();
        setStepUpLabel(true);
    } else {
        m_stepUpButton->setBtnDisabled(false);
        m_stepUpButton->setFixedSize(100, 26);
        m_countdownLabel->hide();
        if (m_rotationTimer) m_rotationTimer->stop();
        if (m_autoButton && m_stopButton) {
            m_autoButton->show();
            m_stopButton->hide();
            m_redDotMovie->stop();
        }
        setStepUpLabel(false);
    }
}

// Only values below 1 are replaced: 0 becomes 15, while 5 is taken as it is. The countdown is
// reset too, so a running rotation counts the new interval from its next tick.
void CStudentListWidget::onSetAutoOnTableTime(int nTime) {
    if (nTime < 1) {
        qWarning() << "student list: rotation interval" << nTime << "taken as"
                   << kMinRotationInterval;
        nTime = kMinRotationInterval;
    }
    m_autoInterval = nTime;
    m_autoCountdown = nTime;
}

// Runs once a second. With an interval of 15 the label goes from 15s down to 1s, and the fifteenth
// tick resets it to 15s and calls the next group, so 0s is never shown.
void CStudentListWidget::onAutoOnTableTimeout() {
    --m_autoCountdown;
    if (m_autoCountdown <= 0) {
        m_autoCountdown = m_autoInterval;
        onBtGoUpClicked();
    }
    if (m_countdownLabel)
        m_countdownLabel->setText(QString::number(m_autoCountdown) + QStringLiteral("s"));
}

void CStudentListWidget::onBtAutoOnTableClicked() {
    auto* popup = new CAutoOnTablePopupWidget(m_autoOnTable, m_autoInterval);
    connect(popup, &CAutoOnTablePopupWidget::sigSetAutoOnTableOpen, this,
            &CStudentListWidget::onSetAutoOnTableOpen);
    connect(popup, &CAutoOnTablePopupWidget::sigSetAutoOnTableTime, this,
            &CStudentListWidget::onSetAutoOnTableTime);
    popup->adjustSize();
    const QPoint topLeft = m_autoButton->mapToGlobal(QPoint(0, 0));
    // Centres the pop-up over the button, 10 px above it. A pop-up 200 wide over the button of 30
    // moves left by 100 - 15 = 85. This needs the size adjustSize() has just set.
    popup->move(topLeft - QPoint(popup->width() / 2 - m_autoButton->width() / 2,
                                 popup->height() + 10));
    popup->show();
    QTimer::singleShot(0, popup, [popup] {
        qInfo().noquote() << QStringLiteral("student list: rotation pop-up switch at %1")
                                 .arg(VoClientGlobal::globalPlaceText(popup->switchButton()));
    });
}

void CStudentListWidget::onBtStopAutoOnTableClicked() {
    onSetAutoOnTableOpen(false);
}

// Applies the lesson's operation control to the bottom bar and the view switch. The starting
// values, not visible and disabled, are what an AI lesson keeps, since it skips the query.
void CStudentListWidget::updateAutoOnTableState() {
    if (!m_stepUpArea) return;
    CKtVoCore* core = CKtVoCore::instance();
    bool visible = false;
    bool disabled = true;
    if (core->isAiLesson()) {
        m_stepUpArea->hide();
    } else {
        core->getOperationControl(KtGlobal::OperationControlType::STUDENT_LIST, visible,
                                  disabled);
        if (visible) {
            // A big lesson's class view keeps the bottom bar hidden while on.
            if (!(m_classView && core->isBigLesson())) m_bottomBar->show();
            // PK mode disables the controls whatever the operation control says.
            if (CVideoPKManager::instance()->isPKMode()) disabled = true;
            m_stepUpArea->setEnabled(!disabled);
            VoClientGlobal::setWidgetOpacity(m_stepUpArea, disabled ? 0.3f : 1.0f);
        } else {
            m_bottomBar->hide();
        }
    }
    m_switchFrame->setEnabled(!disabled);
    VoClientGlobal::setWidgetOpacity(m_switchFrame, disabled ? 0.3f : 1.0f);
    // A rotation must not go on behind controls the teacher cannot see or use. Reopening the
    // controls does not start it again.
    if (!visible || disabled) onSetAutoOnTableOpen(false);
}
