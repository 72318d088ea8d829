#include "cstudentlistwidget.h"

#include "cgrouproommanager.h"

#include "cstudentpersonalinfopanel.h"
#include "cstudentsearchlistwidget.h"
#include "cstudentsearchwidget.h"
#include "studentlistrules.h"

#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QEvent>
#include <QButtonGroup>
#include <QHash>
#include <QPair>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString onOff(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The count changes with every join and leave. Its label is held at its
// text's size (Qt's own hint, kept per text), so a new count of the same width
// only repaints it: laying the whole panel out again cost more than the merge.
class CountLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return hints().first; }
    QSize minimumSizeHint() const override { return hints().second; }

    void setCount(const QString& text) {
        if (text == this->text()) return;
        // Held at a fixed size, the new text asks for no layout; only a new
        // size lays the row out again.
        setText(text);
        const QSize size = hints().first;
        if (!m_held || size != minimumSize() || size != maximumSize()) setFixedSize(size);
        m_held = true;
    }

protected:
    void changeEvent(QEvent* event) override {
        const bool restyled =
            event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
        if (restyled) m_hints.clear();
        QLabel::changeEvent(event);
        if (restyled && m_held) setFixedSize(hints().first);
    }

private:
    using Hints = QPair<QSize, QSize>;
    Hints hints() const {
        auto it = m_hints.constFind(text());
        if (it != m_hints.constEnd()) return *it;
        if (m_hints.size() >= 64) m_hints.clear();
        const Hints hint(QLabel::sizeHint(), QLabel::minimumSizeHint());
        m_hints.insert(text(), hint);
        return hint;
    }
    mutable QHash<QString, Hints> m_hints;
    bool m_held = false;
};

}  // namespace

CStudentListWidget::CStudentListWidget(QWidget* parent) : QWidget(parent) {
    initUI();
}

CStudentListWidget::CStudentListWidget(int width, int height, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(width, height);
    initUI();
}

void CStudentListWidget::initUI() {
    CKtVoCore* core = CKtVoCore::instance();
    const bool staff = core->isSelfTeacher() || core->isSelfTutor();
    const bool bigTeacher = core->isSelfTeacher() && core->isBigLesson();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_mainWidget = new QWidget(this);
    m_mainWidget->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_mainWidget);

    m_backgroundLabel = new QLabel(m_mainWidget);
    m_backgroundLabel->move(0, 0);
    m_backgroundLabel->lower();

    if (staff) initSearchWidget();

    m_titleBar = new QWidget(m_mainWidget);
    m_titleBar->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    m_titleBar->setFixedHeight(25);
    auto* titleColumn = new QVBoxLayout(m_titleBar);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    // The texts take the bar's whole height above its line: 4 and 7 px
    // margins left 13 px, and the 14 px title lost its lowest strokes.
    titleRow->setContentsMargins(10, 0, 10, 0);
    titleRow->setSpacing(0);
    m_titleLabel = new QLabel(QStringLiteral("学生列表"), m_titleBar);
    m_switchFrame = new QWidget(m_titleBar);
    initViewSwitch();
    m_captionLabel = new QLabel(QStringLiteral("课堂人数："), m_titleBar);
    m_countLabel = new CountLabel(QStringLiteral("0/0"), m_titleBar);
    m_countLabel->setTextFormat(Qt::PlainText);
    titleRow->addWidget(m_titleLabel);
    titleRow->addWidget(m_switchFrame);
    titleRow->addStretch();
    titleRow->addWidget(m_captionLabel);
    titleRow->addWidget(m_countLabel, 0, Qt::AlignVCenter);
    titleColumn->addLayout(titleRow);
    m_lineLabel = new QLabel(m_titleBar);
    m_lineLabel->setFixedHeight(1);
    titleColumn->addWidget(m_lineLabel);

    if (core->isSelfTeacher()) {
        initTutorSwitch();
        showSmallLessonTutors();
    }

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea{border-style:solid;border-top-left-radius:4px;"
        "border-top-right-radius:4px;background:transparent;}"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // The rows are placed by hand; the content keeps the height it is given.
    m_scrollArea->setWidgetResizable(false);
    m_content = new QWidget;
    // The rule is for the rows and their parts; the content's own background
    // is its palette's (placeContentBackground).
    m_content->setObjectName(QStringLiteral("studentListContent"));
    m_content->setStyleSheet(QStringLiteral("#studentListContent QWidget{background:none;}"));
    m_content->resize(width(), 0);
    m_scrollArea->setWidget(m_content);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CStudentListWidget::onVerticalScrollBarValueChanged);

    m_bottomBar = new QWidget(this);
    m_bottomBar->setFixedHeight(core->m_uiMessage.toolBarHeight);

    if (staff) {
        m_emptyCover = new QWidget(this);
        m_emptyCover->resize(250, 160);
        auto* picture = new QLabel(m_emptyCover);
        picture->setGeometry(m_emptyCover->width() / 2 - 65, 0, 130, 108);
        picture->setStyleSheet(
            QStringLiteral("QLabel{border-image:url(:res/images/message/no-data-img.png);}"));
        auto* text = new QLabel(QStringLiteral("还没有学生进入课堂哦～"), m_emptyCover);
        text->setGeometry(0, 108, m_emptyCover->width(), 20);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral(
            "QLabel{font-size:14px;font-weight:500;color:rgba(255,255,255,0.5)}"));
        initBottomBar();
    } else {
        initPersonalInfoPanel();
    }

    auto* column = new QVBoxLayout(m_mainWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_searchWidget) column->addWidget(m_searchWidget);
    column->addWidget(m_titleBar);
    if (m_tutorStrip) column->addWidget(m_tutorStrip);
    column->addWidget(m_scrollArea);
    column->addWidget(m_bottomBar);

    updateTheme();
    m_switchFrame->setEnabled(false);
    if (core->isSelfStudent()) {
        m_titleLabel->show();
        m_switchFrame->hide();
        m_captionLabel->hide();
        m_countLabel->hide();
    } else {
        m_titleLabel->show();
        m_switchFrame->hide();
        m_captionLabel->show();
        m_countLabel->show();
        if (bigTeacher) {
            m_titleLabel->hide();
            m_switchFrame->show();
            m_titleBar->setFixedHeight(40);
        }
        if (core->isSelfTutor() && core->isBigLesson())
            m_captionLabel->setText(QStringLiteral("本班人数："));
    }
    // Not on the main widget: a key the scroll area leaves goes on to it, and
    // one press must be reported once.
    m_scrollArea->installEventFilter(this);
    m_content->installEventFilter(this);
    placeEmptyCover();
    onBtGroupViewSwitchClicked(m_allViewButton);
    initHoverTools();
}

void CStudentListWidget::updateTheme() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    m_mainWidget->setStyleSheet(
        QStringLiteral("QWidget{background-color:%1;}").arg(theme.color2));
    m_titleBar->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    m_backgroundLabel->setStyleSheet(
        QStringLiteral("QWidget{border-image:url(%1);}").arg(theme.chatBackgroundImg));
    updateBackgroundImage();
    m_titleLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:14px;font-weight:500;color:%1;}")
            .arg(theme.textColorMedium));
    const QString small = QStringLiteral("QLabel{font-size:12px;font-weight:500;color:%1;}")
                              .arg(theme.textColorMedium);
    m_captionLabel->setStyleSheet(small);
    m_countLabel->setStyleSheet(small);
    m_lineLabel->setStyleSheet(
        QStringLiteral("QLabel{background-color:%1;}").arg(theme.lineColor));
    m_scrollArea->verticalScrollBar()->setStyleSheet(thinScrollBarStyle(theme.borderColor));
    for (CStudentGroupWidget* row : m_rows) row->updateTheme();
    if (m_tutorLine)
        m_tutorLine->setStyleSheet(
            QStringLiteral("QLabel{background-color:%1;}").arg(theme.lineColor));
    if (m_personalPanel) m_personalPanel->updateTheme();
    if (m_searchList) m_searchList->updateTheme();
    CKtVoCore* core = CKtVoCore::instance();
    m_bottomBar->setStyleSheet(
        core->isSelfStudent()
            ? QStringLiteral("QWidget{background-color:%1;}").arg(theme.color2)
            : QStringLiteral("QWidget{background:transparent;}"));
}

void CStudentListWidget::updateBackgroundImage() {
    const QSize picture = CKtVoCore::instance()->m_appConfig.appTheme.backgroundSize;
    if (!picture.isEmpty())
        m_backgroundLabel->setGeometry(0, 0, width(),
                                       int(qint64(width()) * picture.height() / picture.width()));
    placeContentBackground();
}

void CStudentListWidget::placeContentBackground() {
    if (!m_content || !m_scrollArea) return;
    // Over the panel's plain colour the content paints that colour itself:
    // an opaque content is scrolled by moving its pixels, and only the rows
    // that come into view are painted. Over the theme's picture it stays
    // transparent, and the picture shows through, fixed, as the rows move.
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    const QColor colour(theme.color2);
    const bool pictureBehind = !theme.backgroundSize.isEmpty() && !m_backgroundLabel->isHidden() &&
                               m_backgroundLabel->geometry().intersects(m_scrollArea->geometry());
    const bool opaque = colour.isValid() && colour.alpha() == 255 && !pictureBehind;
    if (opaque) {
        QPalette palette = m_content->palette();
        palette.setColor(QPalette::Window, colour);
        m_content->setPalette(palette);
    }
    if (m_content->autoFillBackground() != opaque) m_content->setAutoFillBackground(opaque);
}

void CStudentListWidget::placeEmptyCover() {
    if (!m_emptyCover || !m_scrollArea) return;
    const QRect area = m_scrollArea->geometry();
    m_emptyCover->move(area.center() - QPoint(m_emptyCover->width() / 2,
                                              m_emptyCover->height() / 2));
    m_emptyCover->raise();
}

void CStudentListWidget::dropEmptyCover() {
    // Once students came the cover never returns, even for an empty list.
    if (m_groups.isEmpty() || !m_emptyCover) return;
    delete m_emptyCover;
    m_emptyCover = nullptr;
}

void CStudentListWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    qInfo().noquote() << "student list shown," << m_countText;
    logRotationPlace();
    scheduleHeadPlaces();
    if (!CKtVoCore::instance()->isSelfStudent()) return;
    if (m_personalPanel)
        m_personalPanel->updateMedal(CKtVoCore::instance()->m_loginInfo.selfUser.userId);
    if (m_scrollArea) layoutGroups(currentScroll());
}

int CStudentListWidget::currentScroll() const {
    return m_scrollArea ? m_scrollArea->verticalScrollBar()->value() : 0;
}

void CStudentListWidget::onVerticalScrollBarValueChanged(int value) {
    hideHoverTools(false, QPoint());
    // A scroll changes no record: a row that keeps its group keeps its heads.
    m_keepShownRows = true;
    layoutGroups(value);
    m_keepShownRows = false;
}

bool CStudentListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left) emit sigkeyPress(0);
        else if (key == Qt::Key_Right) emit sigkeyPress(1);
        else if (key == Qt::Key_F5) emit sigkeyPress(2);
    }
    if (watched == m_scrollArea && (event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
        m_content) {
        placeContentBackground();
        if (event->type() == QEvent::Resize) {
            placeEmptyCover();
            layoutGroups(currentScroll());
        }
    }
    return QWidget::eventFilter(watched, event);
}

QList<StudentGroup> CStudentListWidget::shownGroups() const {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isBigLesson() || core->isAiLesson()) return m_groups;
    // The teacher sees one tutor's class in the class view, else every group.
    if (core->isSelfTeacher())
        return m_classView ? StudentListRules::tutorGroups(m_groups, m_currentTutorId) : m_groups;
    const KtUserInfo& self = core->m_loginInfo.selfUser;
    return StudentListRules::tutorGroups(m_groups,
                                         core->isSelfTutor() ? self.userId : self.tutorId);
}

void CStudentListWidget::layoutGroups(int scrollY) {
    if (!m_scrollArea || !m_content) return;
    // A hidden panel still places its rows (the praise flights look for
    // heads in it): its layouts must have sized the scroll area first.
    if (layout()) layout()->activate();
    if (m_mainWidget->layout()) m_mainWidget->layout()->activate();
    const QList<StudentGroup> groups = shownGroups();
    // The area's own size: a hidden viewport learns its size only when shown.
    const int width = m_scrollArea->width();
    const QList<StudentListRules::RowPlace> places = StudentListRules::visibleRows(
        groups.size(), width, QRect(0, scrollY, width, m_scrollArea->height()));
    // On a scroll the shown rows that still meet the view stay with their
    // groups; the rest are refilled in order. m_rows stays in place order
    // either way, so row i shows the i-th group on screen.
    QVarLengthArray<CStudentGroupWidget*, 16> placed(places.size());
    std::fill(placed.begin(), placed.end(), nullptr);
    QVarLengthArray<CStudentGroupWidget*, 16> kept;
    if (m_keepShownRows)
        for (CStudentGroupWidget* row : m_rows) {
            if (row->isHidden()) continue;
            for (int p = 0; p < places.size(); ++p)
                if (!placed[p] && row->seq() == groups.at(places.at(p).group).seq &&
                    row->showsGroup(groups.at(places.at(p).group))) {
                    placed[p] = row;
                    kept.append(row);
                    break;
                }
        }
    int spare = 0;  // the next row of m_rows that no place kept
    QList<CStudentGroupWidget*> order;
    order.reserve(std::max(m_rows.size(), int(places.size())));
    for (int p = 0; p < places.size(); ++p) {
        const StudentListRules::RowPlace& place = places.at(p);
        const StudentGroup& group = groups.at(place.group);
        CStudentGroupWidget* row = placed[p];
        if (!row) {
            while (spare < m_rows.size() && std::find(kept.begin(), kept.end(), m_rows.at(spare)) != kept.end())
                ++spare;
            if (spare < m_rows.size()) {
                row = m_rows.at(spare++);
                if (!m_mergedSeqs || isMergedSeq(*m_mergedSeqs, group.seq) || !row->showsGroup(group)) {
                    row->setGroupInfo(group);
                    m_headIndexStale = true;
                }
            } else {
                row = new CStudentGroupWidget(this->width(), CStudentGroupWidget::groupHeight(), group,
                                              this, m_content);
                if (CKtVoCore::instance()->isBigLesson()) row->setActionsHidden(m_classView);
                m_headIndexStale = true;
            }
        }
        // Most rows stay where they are; an unchanged place asks Qt for nothing.
        if (row->pos() != QPoint(0, place.y)) row->move(0, place.y);
        if (row->isHidden()) row->show();
        order.append(row);
    }
    for (CStudentGroupWidget* row : m_rows)
        if (!order.contains(row)) {
            if (!row->isHidden()) row->hide();
            order.append(row);
        }
    // The head index lists a user's heads in row order.
    if (order != m_rows) {
        m_rows = order;
        m_headIndexStale = true;
    }
    const QSize content(width, int(groups.size()) * CStudentGroupWidget::groupHeight());
    if (m_content->size() != content) m_content->resize(content);
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    if (bar->value() != scrollY) {
        const QSignalBlocker block(bar);
        bar->setValue(scrollY);
    }
}

CStudentListWidget::~CStudentListWidget() {
    stopSearchThread();
    clearGroups();
}

void CStudentListWidget::clearGroups() {
    StudentListRules::freeGroups(m_groups);
    usersChanged();
    m_onlineCount = 0;
}

void CStudentListWidget::setUserGroups(const QList<StudentGroup>& groups) {
    clearGroups();
    QList<StudentGroup> incoming = groups;
    StudentListRules::settleIncoming(incoming);
    CKtVoCore* core = CKtVoCore::instance();
    bool selfSeen = false;
    for (const StudentGroup& group : incoming)
        for (KtUserInfo* user : group.students)
            if (!selfSeen && core->isSelf(user->userId)) {
                selfSeen = true;
                setSelfInfo(user);
            }
    m_groups = incoming;
    usersChanged();
    m_onlineCount = StudentListRules::countOnline(m_groups);
    dropEmptyCover();
    updateOnlineCount();
    layoutGroups(0);
    rerunSearch();
    initStepUpTarget();
    scheduleHeadPlaces();
}

void CStudentListWidget::updateUserGroups(StudentPage* page) {
    if (page) setUserGroups(page->studentGroups);
}

void CStudentListWidget::updateGroups(QList<StudentGroup>& groups) {
    if (groups.isEmpty()) return;
    MergedSeqs merged;
    for (const StudentGroup& group : groups) merged.append(group.seq);
    std::sort(merged.begin(), merged.end());
    // Without tutor items no tutor's count is kept.
    StudentListRules::TutorCountSink tutors;
    if (m_tutorGroup && !m_tutorGroup->buttons().isEmpty())
        tutors = [this](const QString& tutorId, int delta) { addTutorOnlineCount(tutorId, delta); };
    m_onlineCount += StudentListRules::mergeGroups(m_groups, groups, tutors);
    indexMergedUsers(merged);
    dropEmptyCover();
    // Rows of untouched groups show the same records as before.
    m_mergedSeqs = &merged;
    layoutGroups(currentScroll());
    m_mergedSeqs = nullptr;
    initStepUpTarget();
    scheduleHeadPlaces();
    updateOnlineCount();
}


void CStudentListWidget::updateOnlineCount() {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    const StudentListRules::Figures figures =
        StudentListRules::settleFigures(m_onlineCount, course.stuCount);
    m_onlineCount = figures.online;
    course.userListState = figures.online;
    course.stuCount = figures.total;
    m_countText = StudentListRules::countText(figures);
    if (m_countLabel) static_cast<CountLabel*>(m_countLabel)->setCount(m_countText);
    // One line per recount, without a debug stream: it cost as much as the merge.
    qInfo("student list: online %s", m_countText.toLatin1().constData());
}

bool CStudentListWidget::moveUserAfter(QList<KtUserInfo*>& students, const QString& userId,
                                       const QString& aheadUserId) {
    return StudentListRules::moveUserAfter(students, userId, aheadUserId);
}

KtUserInfo* CStudentListWidget::findUser(const QString& userId) const {
    return indexedUser(userId);
}

void CStudentListWidget::usersChanged() {
    m_userIndexStale = true;
    m_headIndexStale = true;
}

KtUserInfo* CStudentListWidget::indexedUser(const QString& userId) const {
    for (int pass = 0; pass < 2; ++pass) {
        if (m_userIndexStale) {
            m_userIndex.clear();
            // The first record of an id in group order is the one found.
            for (const StudentGroup& group : m_groups)
                for (KtUserInfo* user : group.students)
                    if (user && !m_userIndex.contains(user->userId))
                        m_userIndex.insert(user->userId, user);
            m_userIndexStale = false;
        }
        const auto it = m_userIndex.constFind(userId);
        if (it == m_userIndex.constEnd()) return nullptr;
        KtUserInfo* user = it->data();
        if (user && user->userId == userId) return user;
        // Freed or renamed behind the list's back: look again from the groups.
        if (pass == 0) m_userIndexStale = true;
    }
    return nullptr;
}

bool CStudentListWidget::isMergedSeq(const MergedSeqs& seqs, int seq) {
    return std::binary_search(seqs.begin(), seqs.end(), seq);
}

void CStudentListWidget::indexMergedUsers(const MergedSeqs& seqs) {
    if (m_userIndexStale) return;
    for (const StudentGroup& group : m_groups) {
        if (!isMergedSeq(seqs, group.seq)) continue;
        for (KtUserInfo* user : group.students) {
            if (!user) continue;
            const auto it = m_userIndex.constFind(user->userId);
            if (it == m_userIndex.constEnd()) {
                m_userIndex.insert(user->userId, user);
            } else if (it->data() != user) {
                // A second record of the id (a realm move): which one comes
                // first depends on the group order.
                m_userIndexStale = true;
                return;
            }
        }
    }
}

CStudentListWidget::HeadList CStudentListWidget::headsOf(const KtUserInfo* user) const {
    HeadList heads;
    if (!user) return heads;
    if (m_headIndexStale) {
        m_headIndex.clear();
        for (CStudentGroupWidget* row : m_rows)
            for (CStudentHeadItem* item : row->items())
                if (item->userInfo()) m_headIndex.insert(item->userInfo(), item);
        m_headIndexStale = false;
    }
    for (auto it = m_headIndex.constFind(user); it != m_headIndex.constEnd() && it.key() == user;
         ++it)
        if (it.value()->userInfo() == user) heads.append(it.value());
    // A multi-hash gives the last inserted first: reversed, this is row order.
    std::reverse(heads.begin(), heads.end());
    return heads;
}

QList<KtUserInfo*> CStudentListWidget::getAllUsers() const {
    QList<KtUserInfo*> users;
    getAllUsers(users);
    return users;
}

void CStudentListWidget::getAllUsers(QList<KtUserInfo*>& users) const {
    for (const StudentGroup& group : m_groups) users += group.students;
}

CStudentHeadItem* CStudentListWidget::findStudentItem(const QString& userId) const {
    for (bool shown : {true, false})
        for (CStudentGroupWidget* row : m_rows) {
            if (row->isVisibleTo(m_content) != shown) continue;
            if (CStudentHeadItem* item = row->findStudentItem(userId)) return item;
        }
    return nullptr;
}

// By place on the screen, not by parent: a head scrolled out of the scroll
// area is still the list's child, and a praise flight must not aim at it.
bool CStudentListWidget::isWidgetInListArea(QWidget* widget) const {
    if (!widget || !m_scrollArea) return false;
    return VoClientGlobal::globalRect(widget).intersects(VoClientGlobal::globalRect(m_scrollArea));
}

void CStudentListWidget::updateGroupInfo(const JoinAllocatedGroupInfo& info) {
    updateGroupInfos({info});
}

void CStudentListWidget::updateGroupInfos(const QList<JoinAllocatedGroupInfo>& infos) {
    const bool teacher = CKtVoCore::instance()->isSelfTeacher();
    // Without an ahead id a user goes back where he was, unless a record
    // without an id stands there to follow: the move is skipped then.
    QHash<int, bool> withoutIds;
    const auto hasRecordWithoutId = [&withoutIds](const StudentGroup& group) {
        auto it = withoutIds.find(group.seq);
        if (it == withoutIds.end()) {
            const bool found = std::any_of(group.students.begin(), group.students.end(),
                                           [](const KtUserInfo* u) { return u && u->userId.isEmpty(); });
            it = withoutIds.insert(group.seq, found);
        }
        return it.value();
    };
    for (const JoinAllocatedGroupInfo& info : infos) {
        const int key = teacher ? info.user.teacherRealmGroupSeq : info.user.tutorRealmGroupSeq;
        for (StudentGroup& group : m_groups) {
            if (group.seq != key) continue;
            if (!info.groupAliasName.isEmpty()) group.aliasName = info.groupAliasName;
            if (!info.confirmAllocatedGroupAheadUserId.isEmpty() || hasRecordWithoutId(group))
                moveUserAfter(group.students, info.user.userId, info.confirmAllocatedGroupAheadUserId);
            // Ids differing only in case may swap which one is found first.
            usersChanged();
            break;
        }
    }
    layoutGroups(currentScroll());
}

void CStudentListWidget::filterOwnGroupUsers(QList<KtUserInfo>& users) {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isBigLesson() || !(core->isSelfStudent() || core->isSelfTutor())) return;
    const KtUserInfo& self = core->m_loginInfo.selfUser;
    const QString key = core->isSelfStudent() ? self.tutorId : self.userId;
    if (key.isEmpty()) return;
    users.erase(std::remove_if(users.begin(), users.end(),
                               [&key](const KtUserInfo& user) { return user.tutorId != key; }),
                users.end());
}

// A tutor's group room changed its seats: the heads show who sits there.
void CStudentListWidget::onDrillRoomSeatInfoChanged(QString seatInfo) {
    CGroupRoomManager* room = CGroupRoomManager::instance();
    if (!room || seatInfo != room->getDrillRoomId()) return;
    layoutGroups(currentScroll());
}
