/*
 * Lets a teacher pick students for a group room: candidates on the left, the chosen on the right.
 * m_allStudents owns the records; the shown list, the chosen list and the rows hold weak
 * references to them. A tick or a removal changes the record first and then signals the window,
 * which updates m_chosenStudents, the maximum and both lists. User updates and setStudentList
 * recompute the status texts, and these decide which rows are enabled and which students are
 * finally sent. The open button closes the window and then emits the choice.
 */
#include "cgrouproomcreatorwidget.h"

#include "autoelidedlabel.h"
#include "cgrouproommanager.h"
#include "cgrouproomstudentiteminfo.h"
#include "commonsearchedit.h"
#include "records/ktuserinfo.h"
#include "session/ktvocore.h"
#include "uifeatures.h"
#include "voclientglobal.h"

#include <QCheckBox>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Shared by both kinds of row. The selectors use object names, so they work only with the names
// set by the helpers below and by the row constructors.
const QString kRowStyle = QStringLiteral(
    "QWidget#studentRow:hover{background:rgba(255,255,255,0.1);}"
    "QLabel#nameLabel{color:rgba(255,255,255,0.8);font-size:12px;}"
    "QLabel#nameLabel:disabled{color:rgba(255,255,255,0.3);}"
    "QLabel#statusLabel{color:rgba(255,255,255,0.3);font-size:12px;}"
    "QCheckBox::indicator{width:12px;height:12px;}"
    "QCheckBox::indicator:unchecked{image:url(:res/images/grouproom/checkbox_uncheck.png);}"
    "QCheckBox::indicator:unchecked:disabled{"
    "image:url(:res/images/grouproom/checkbox_disabled.png);}"
    "QCheckBox::indicator:checked{image:url(:res/images/grouproom/checkbox_check.png);}"
    "QPushButton#removeButton{background:transparent;border:none;"
    "color:rgba(255,255,255,0.8);}");

// The height of 26 must match the item height given to both lists in makePanel.
QHBoxLayout* rowLayout(QWidget* row) {
    row->setObjectName(QStringLiteral("studentRow"));
    row->setFixedHeight(26);
    // Makes the row repaint when the pointer enters or leaves it, which the hover background
    // needs.
    row->setAttribute(Qt::WA_Hover);
    row->setStyleSheet(kRowStyle);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 12, 0);
    layout->setSpacing(10);
    return layout;
}

QLabel* makeStatusLabel(QWidget* row) {
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("statusLabel"));
    // The fixed width keeps the status texts in one column and leaves the rest of the row to the
    // name.
    label->setFixedWidth(60);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

CAutoElidedLabel* makeNameLabel(QWidget* row) {
    auto* label = new CAutoElidedLabel(row);
    label->setObjectName(QStringLiteral("nameLabel"));
    return label;
}

// The name is there for the style sheets, and setMaxStudentCount also finds the title label by it.
QLabel* styledLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QWidget* lineWidget(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("lineWidget"));
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    return line;
}

}  // namespace

// --- Candidate row ---

CCheckStudentItem::CCheckStudentItem(QWidget* parent) : QWidget(parent) {
    QHBoxLayout* layout = rowLayout(this);
    m_checkBox = new QCheckBox(this);
    m_checkBox->setFixedSize(12, 12);
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_checkBox, 0, Qt::AlignVCenter);
    m_nameLabel = makeNameLabel(this);
    layout->addWidget(m_nameLabel, 1);
    m_statusLabel = makeStatusLabel(this);
    layout->addWidget(m_statusLabel);
    connect(m_checkBox, &QCheckBox::stateChanged, this, [this](int) {
        // The row may outlive its record when a new student list replaces the old one; a click is
        // then ignored.
        QSharedPointer<GRCStuInfo> info = m_info.toStrongRef();
        if (!info) return;
        // The record has to be written before the signal, since onItemStateChanged reads the new
        // state from it and not from the check box.
        info->checked = m_checkBox->isChecked();
        emit stateChanged(m_info);
    });
}

// Also used to refresh a row whose record has changed. When the record is already gone, the row
// keeps what it showed before.
void CCheckStudentItem::setItemInfo(const GRCStuRef& info) {
    m_info = info;
    QSharedPointer<GRCStuInfo> record = info.toStrongRef();
    if (!record) return;
    setName(record->name);
    setStatus(record->statusText, record->selectable);
    setChecked(record->checked);
}

void CCheckStudentItem::setName(const QString& name) {
    if (m_nameLabel->fullText() != name) m_nameLabel->setText(name);
}

void CCheckStudentItem::setStatus(const QString& statusText, bool selectable) {
    // Both conditions are needed: a status text blocks the student whatever the maximum allows,
    // and a full room blocks those without a status. An offline student stays disabled even when
    // places are free.
    const bool enabled = statusText.isEmpty() && selectable;
    if (isEnabled() != enabled) setEnabled(enabled);
    m_statusLabel->setText(statusText);
}

void CCheckStudentItem::setChecked(bool checked) {
    // Filling a row is not a choice by the user. Without the blocker, showing an already chosen
    // student would emit stateChanged and append that student to the chosen list again.
    const QSignalBlocker block(m_checkBox);
    m_checkBox->setChecked(checked);
}

void CCheckStudentItem::mouseReleaseEvent(QMouseEvent* event) {
    // A click on any part of the row counts, but only if the button is released inside it. The
    // toggle then takes the same path as a click on the box itself.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && isEnabled())
        m_checkBox->toggle();
    QWidget::mouseReleaseEvent(event);
}

void CCheckStudentItem::paintEvent(QPaintEvent*) {
    GroupRoom::paintStyleSheet(this);
}

// --- Chosen row ---

CDeleteStudentItem::CDeleteStudentItem(QWidget* parent) : QWidget(parent) {
    QHBoxLayout* layout = rowLayout(this);
    m_nameLabel = makeNameLabel(this);
    layout->addWidget(m_nameLabel, 1);
    m_statusLabel = makeStatusLabel(this);
    m_statusLabel->hide();
    layout->addWidget(m_statusLabel);
    m_removeButton = new QPushButton(QString(QChar(0xE70C)), this);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_removeButton->setFlat(true);
    m_removeButton->setFocusPolicy(Qt::NoFocus);
    m_removeButton->setFont(VoClientGlobal::iconFont(12));
    m_removeButton->setFixedWidth(16);
    layout->addWidget(m_removeButton);
    connect(m_removeButton, &QPushButton::clicked, this, [this] {
        QSharedPointer<GRCStuInfo> info = m_info.toStrongRef();
        if (!info) return;
        // Cleared before the signal, because the window refreshes the candidate rows in answer to
        // it and they take their tick from this flag.
        info->checked = false;
        emit removed(info->uid);
    });
}

void CDeleteStudentItem::setItemInfo(const GRCStuRef& info) {
    m_info = info;
    QSharedPointer<GRCStuInfo> record = info.toStrongRef();
    if (!record) return;
    if (m_nameLabel->fullText() != record->name) m_nameLabel->setText(record->name);
    // Only the name is greyed out, not the row, so that a student who has gone offline or become
    // busy can still be removed.
    m_nameLabel->setEnabled(record->statusText.isEmpty());
    m_statusLabel->setVisible(!record->statusText.isEmpty());
    m_statusLabel->setText(record->statusText);
}

void CDeleteStudentItem::paintEvent(QPaintEvent*) {
    GroupRoom::paintStyleSheet(this);
}

// --- The window ---

CGroupRoomCreatorWidget::CGroupRoomCreatorWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(530, 504);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    // The window lives for one use; onBtRightClicked relies on the deletion coming later than
    // close() itself.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    // The widgets have to exist before the connection below, because onUpdateUserInfo writes to
    // the labels and lists made here.
    initUI();
    connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this,
            &CGroupRoomCreatorWidget::onUpdateUserInfo);
}

CGroupRoomCreatorWidget::~CGroupRoomCreatorWidget() = default;

void CGroupRoomCreatorWidget::initUI() {
    auto* outer = new QVBoxLayout(this);
    // The margin leaves room for the shadow, whose blur radius is also 10, and makes the visible
    // part 510 by 484.
    outer->setContentsMargins(10, 10, 10, 10);
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("mainWidget"));
    main->setAttribute(Qt::WA_StyledBackground);
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    main->setGraphicsEffect(shadow);
    outer->addWidget(main);

    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QWidget(main);
    title->setFixedHeight(49);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(20, 14, 15, 14);
    titleRow->setSpacing(0);
    titleRow->addWidget(styledLabel(QStringLiteral("小组教室"), "titleLabel", title));
    titleRow->addSpacing(3);
    // Starts from the default maximum; setMaxStudentCount rewrites this label by its object name.
    titleRow->addWidget(styledLabel(QStringLiteral("最多支持添加%1位学生").arg(m_maxStudentCount),
                                    "titleInfoLabel", title),
                        0, Qt::AlignBottom);
    titleRow->addStretch();
    auto* close = new QPushButton(QString(QChar(0xE70C)), title);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFixedSize(20, 20);
    close->setFont(VoClientGlobal::iconFont(12));
    close->setFocusPolicy(Qt::NoFocus);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    titleRow->addWidget(close);
    layout->addWidget(title);
    layout->addWidget(lineWidget(main));
    layout->addSpacing(20);

    auto* panels = new QHBoxLayout();
    // The widths fill the inner 510 exactly: 25 + 220 + 20 + 220 + 25. A wider panel needs a wider
    // window.
    panels->setContentsMargins(25, 0, 25, 0);
    panels->setSpacing(20);
    panels->addWidget(makePanel(true));
    panels->addWidget(makePanel(false));
    layout->addLayout(panels);
    layout->addSpacing(10);
    auto* info = styledLabel(QStringLiteral("开始连线后，老师和对应的学生进入小组教室单独授课，小组教"
                                            "室未满员情况下，原教室内学生可申请加入小组教室"),
                             "infoLabel", main);
    info->setWordWrap(true);
    info->setFixedHeight(34);
    info->setContentsMargins(25, 0, 25, 0);
    layout->addWidget(info);
    layout->addSpacing(20);
    m_openButton = new QPushButton(QStringLiteral("开始连线"), main);
    m_openButton->setObjectName(QStringLiteral("openButton"));
    m_openButton->setFixedSize(128, 40);
    // Nobody is chosen yet; refreshSelectedList enables it as soon as someone is.
    m_openButton->setEnabled(false);
    m_openButton->setFocusPolicy(Qt::NoFocus);
    m_openButton->setCursor(Qt::PointingHandCursor);
    connect(m_openButton, &QPushButton::clicked, this, &CGroupRoomCreatorWidget::onBtRightClicked);
    layout->addWidget(m_openButton, 0, Qt::AlignHCenter);
    layout->addStretch();

    setStyleSheet(QStringLiteral(
        "CGroupRoomCreatorWidget{background:transparent;}"
        "#mainWidget{border-radius:10px;background:#454545;}"
        "#titleLabel{color:white;font-size:16px;font-weight:500;}"
        "#titleInfoLabel,#nostudentLabel,#infoLabel{color:rgba(255,255,255,0.5);font-size:12px;}"
        "#closeButton{background:transparent;border:none;color:rgba(255,255,255,0.5);}"
        "#lineWidget{background:rgba(255,255,255,0.1);}"
        "#listWidgetPanel{background:rgba(0,0,0,0.2);border:none;border-radius:8px;}"
        "#listWidgetTitleLabel{color:white;font-size:12px;font-weight:500;}"
        "#onlineLabel,#countLabel{color:rgba(255,255,255,0.8);font-size:12px;}"
        "#nostudentWidget{border-image:url(:res/images/grouproom/creator_no_student.png);}"
        "#noSelectedWidget{border-image:url(:res/images/grouproom/creator_no_select.png);}"
        "#openButton{border-radius:20px;background:#EF4C4F;font-size:16px;font-weight:500;"
        "color:white;}"
        "#openButton:disabled{background:rgba(239,76,79,0.3);color:rgba(255,255,255,0.3);}"));

    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    // This is only the starting value. From here on onUpdateUserInfo moves the count by one for
    // each change of a listed student. The label it is written to was made in makePanel, so this
    // must stay after the panels.
    m_onlineCount = course.userListState;
    setOnlineCount(m_onlineCount, course.stuCount);
}

// Builds either side from the same frame. The flag picks the texts, adds the search field for the
// candidates only, and decides which members receive the counter, the list and the empty picture.
QWidget* CGroupRoomCreatorWidget::makePanel(bool candidates) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("listWidgetPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setFixedSize(220, 290);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(panel);
    header->setFixedHeight(33);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(15, 0, 15, 0);
    headerRow->addWidget(styledLabel(candidates ? QStringLiteral("选择学生")
                                                : QStringLiteral("已选学生"),
                                     "listWidgetTitleLabel", header));
    headerRow->addStretch();
    // The candidate counter starts blank because setOnlineCount fills it at the end of initUI.
    QLabel* counter = styledLabel(candidates ? QString() : QStringLiteral("0人"),
                                  candidates ? "onlineLabel" : "countLabel", header);
    headerRow->addWidget(counter);
    layout->addWidget(header);
    layout->addWidget(lineWidget(panel));
    if (candidates) {
        layout->addSpacing(9);
        auto* searchRow = new QHBoxLayout();
        searchRow->setContentsMargins(15, 0, 15, 0);
        m_searchEdit = new CCommonSearchEdit(12, panel);
        m_searchEdit->setFixedHeight(24);
        searchRow->addWidget(m_searchEdit);
        layout->addLayout(searchRow);
        layout->addSpacing(4);
        connect(m_searchEdit, &CCommonSearchEdit::searchTextChanged, this,
                &CGroupRoomCreatorWidget::onSearchTextChanged);
    } else {
        layout->addSpacing(4);
    }

    auto* area = new QVBoxLayout();
    area->setContentsMargins(0, 0, 4, 0);
    auto* empty = new QWidget(panel);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(0, 0, 0, candidates ? 24 : 0);
    emptyLayout->setSpacing(0);
    emptyLayout->addStretch();
    auto* picture = new QWidget(empty);
    picture->setObjectName(candidates ? QStringLiteral("nostudentWidget")
                                      : QStringLiteral("noSelectedWidget"));
    picture->setAttribute(Qt::WA_StyledBackground);
    picture->setFixedSize(candidates ? QSize(113, 91) : QSize(140, 110));
    emptyLayout->addWidget(picture, 0, Qt::AlignHCenter);
    if (candidates) emptyLayout->addSpacing(9);
    QLabel* emptyLabel = styledLabel(candidates ? QStringLiteral("暂无学生")
                                                : QStringLiteral("请从左侧选择学生"),
                                     "nostudentLabel", empty);
    emptyLabel->setFixedWidth(candidates ? 113 : 140);
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyLabel, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();

    if (candidates) {
        m_onlineLabel = counter;
        m_candidateEmpty = empty;
        m_candidateEmptyLabel = emptyLabel;
        m_candidateList = new CCheckStudentList(panel);
        // A width of 0 goes with the row height of 26 set in rowLayout.
        m_candidateList->setItemSize(QSize(0, 26));
        // Connects a row's signal to this window; without it a tick would change the record but
        // not the chosen list.
        m_candidateList->setItemInitCallback([this](CCheckStudentItem* item) { initCheckItem(item); });
        GroupRoom::styleListBar(m_candidateList->verticalScrollBar());
        // Scrolling alone brings no new data, so the list is told the new position to fill its
        // rows for it.
        connect(m_candidateList->verticalScrollBar(), &QScrollBar::valueChanged, m_candidateList,
                [this](int value) { m_candidateList->refreshList(value); });
        // The empty picture is shown first; refreshStudentList swaps the two once there are
        // students.
        m_candidateList->hide();
        area->addWidget(m_candidateList);
    } else {
        m_countLabel = counter;
        m_chosenEmpty = empty;
        m_chosenList = new CDeleteStudentList(panel);
        m_chosenList->setItemSize(QSize(0, 26));
        m_chosenList->setItemInitCallback([this](CDeleteStudentItem* item) { initDeleteItem(item); });
        GroupRoom::styleListBar(m_chosenList->verticalScrollBar());
        connect(m_chosenList->verticalScrollBar(), &QScrollBar::valueChanged, m_chosenList,
                [this](int value) { m_chosenList->refreshList(value); });
        m_chosenList->hide();
        area->addWidget(m_chosenList);
    }
    // The list and the empty picture share this area, and the refresh methods show just one of
    // them at a time.
    area->addWidget(empty);
    layout->addLayout(area, 1);
    return panel;
}

void CGroupRoomCreatorWidget::paintEvent(QPaintEvent*) {
    GroupRoom::paintStyleSheet(this);
}

// Only the title text follows the new maximum here. The selectable flags are worked out in
// setStudentList and when a choice reaches or leaves the maximum, so set it before handing in the
// students.
void CGroupRoomCreatorWidget::setMaxStudentCount(int count) {
    if (count == m_maxStudentCount) return;
    m_maxStudentCount = count;
    if (auto* label = findChild<QLabel*>(QStringLiteral("titleInfoLabel")))
        label->setText(QStringLiteral("最多支持添加%1位学生").arg(count));
}

// Replaces all records. It drops null and repeated entries, carries the choice over by uid, works
// out whether the room is full, and then refreshes both lists.
void CGroupRoomCreatorWidget::setStudentList(const QList<QSharedPointer<GRCStuInfo>>& students) {
    // One row per uid: a record given twice keeps its first.
    QList<QSharedPointer<GRCStuInfo>> records;
    QSet<QString> seen;
    bool twice = false;
    for (const QSharedPointer<GRCStuInfo>& s : students) {
        if (!s) continue;
        if (seen.contains(s->uid)) {
            twice = true;
            continue;
        }
        seen.insert(s->uid);
        records.append(s);
    }
    if (twice) qWarning() << "group room creator: a candidate given twice (uid), first kept";
    // Read before the old records go with the old list.
    QStringList chosenUids;
    // The choice is remembered as uids because the weak references lead to the old records, which
    // may be gone after the assignment below.
    for (const GRCStuRef& ref : qAsConst(m_chosenStudents))
        if (QSharedPointer<GRCStuInfo> old = ref.toStrongRef()) chosenUids << old->uid;
    m_allStudents = records;

    // The chosen stay chosen on the new records; those the list no longer
    // holds leave, so the count and the maximum see live records only.
    QList<GRCStuRef> chosen;
    for (const QString& uid : qAsConst(chosenUids)) {
        for (const QSharedPointer<GRCStuInfo>& s : qAsConst(m_allStudents))
            if (s->uid == uid && !s->checked) {
                s->checked = true;
                chosen.append(s.toWeakRef());
                break;
            }
    }
    // A record may arrive already marked as checked. The mark goes unless the student is in the
    // chosen list, so that flag and list agree.
    for (const QSharedPointer<GRCStuInfo>& s : qAsConst(m_allStudents))
        if (s->checked && !chosen.contains(s.toWeakRef())) s->checked = false;
    m_chosenStudents = chosen;
    // A maximum of 0 or less means no limit. With a maximum of 6, six chosen students make the
    // room full and five do not.
    const bool full = m_maxStudentCount > 0 && m_chosenStudents.size() >= m_maxStudentCount;
    // Checked records are left out, so that a chosen student can still be unticked in a full room.
    for (const QSharedPointer<GRCStuInfo>& s : qAsConst(m_allStudents))
        if (!s->checked) s->selectable = !full;

    // Filtering comes first, since the shown list still refers to the old records; the call after
    // it adds the status texts and passes the list on again.
    refreshStudentList(true);
    onStudentStatusChanged();
}

// Works out each student's status text from the record, the exam and the busy set, then redraws
// both sides. An empty text means the student is free to take part.
void CGroupRoomCreatorWidget::onStudentStatusChanged() {
    const ClassroomExamInfo& exam = CKtVoCore::instance()->m_classroomExam;
    // An examId of -1 stands for no exam; with another id the status must also be 1.
    const bool examRunning = exam.examId != -1 && exam.status == 1;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // Both sets are fetched once before the loop instead of for each student.
    const QSet<QString> committed = rooms->getExamCommittedSet();
    const QSet<QString> busy = rooms->getBusyStudentSet();
    for (const QSharedPointer<GRCStuInfo>& s : qAsConst(m_allStudents)) {
        // The first match wins, so the order is the priority: a student who is offline during an
        // exam is shown as offline. Someone who has committed the exam passes that test and may
        // still be marked as busy.
        if (!s->online)
            s->statusText = QStringLiteral("已离线");
        else if (s->versionTooLow)
            s->statusText = QStringLiteral("版本过低");
        else if (s->applet)
            s->statusText = QStringLiteral("小程序上课");
        else if (examRunning && !committed.contains(s->uid))
            s->statusText = QStringLiteral("考试中");
        else if (busy.contains(s->uid))
            s->statusText = QStringLiteral("任务进行中");
        else
            s->statusText.clear();
    }
    // A chosen student who gets a status stays in the chosen list and is only shown with it;
    // onBtRightClicked leaves such a student out of the ids.
    refreshSelectedList();
    // A status does not change who matches the search, so the filter need not run again.
    refreshStudentList(false);
}

// An empty filter keeps everyone. Otherwise the text may stand anywhere in the name and case does
// not matter: "li" finds both "Li Na" and "Alice".
void CGroupRoomCreatorWidget::filterStudents() {
    m_shownStudents.clear();
    for (const QSharedPointer<GRCStuInfo>& s : qAsConst(m_allStudents))
        if (m_filterText.isEmpty() || (s && s->name.contains(m_filterText, Qt::CaseInsensitive)))
            m_shownStudents.append(s.toWeakRef());
}

// Pass true when the records or the search text have changed. With false the shown list keeps its
// members and only the rows are filled again.
void CGroupRoomCreatorWidget::refreshStudentList(bool refilter) {
    if (refilter) {
        filterStudents();
        m_candidateList->setVisible(!m_shownStudents.isEmpty());
        m_candidateEmpty->setVisible(m_shownStudents.isEmpty());
    }
    m_candidateList->setInfoList(m_shownStudents);
}

void CGroupRoomCreatorWidget::refreshSelectedList() {
    // This also runs on every status change, so the count is logged only when it differs from the
    // last one logged.
    if (m_loggedChosen != m_chosenStudents.size()) {
        m_loggedChosen = m_chosenStudents.size();
        qInfo() << "group room creator:" << m_loggedChosen << "chosen";
    }
    // The scroll position is handed back in, so that a status change does not throw the teacher
    // back to the top.
    m_chosenList->setInfoListAt(m_chosenStudents, m_chosenList->scrollPosition());
    const bool empty = m_chosenStudents.isEmpty();
    m_chosenList->setVisible(!empty);
    m_chosenEmpty->setVisible(empty);
    // One chosen student is enough, even one whose status will keep them out of the ids.
    m_openButton->setEnabled(!empty);
    m_countLabel->setText(QStringLiteral("%1人").arg(m_chosenStudents.size()));
}

// Opens or closes the unticked students when the maximum is left or reached. Pass false for
// `refresh` when the caller redraws the candidates itself, as onItemRemoved does.
void CGroupRoomCreatorWidget::setStudentsSelectable(bool selectable, bool refresh) {
    for (const QSharedPointer<GRCStuInfo>& s : qAsConst(m_allStudents))
        if (!s->checked) s->selectable = selectable;
    if (refresh) m_candidateList->refreshList(m_candidateList->scrollPosition());
}

void CGroupRoomCreatorWidget::setOnlineCount(int online, int total) {
    // A total of 0 drops the online part and shows a plain zero, even if the online count is not
    // 0.
    m_onlineLabel->setText(total != 0 ? QStringLiteral("在线 %1/%2人").arg(online).arg(total)
                                      : QStringLiteral("0人"));
}

void CGroupRoomCreatorWidget::initCheckItem(CCheckStudentItem* item) {
    connect(item, &CCheckStudentItem::stateChanged, this,
            &CGroupRoomCreatorWidget::onItemStateChanged);
}

void CGroupRoomCreatorWidget::initDeleteItem(CDeleteStudentItem* item) {
    connect(item, &CDeleteStudentItem::removed, this, &CGroupRoomCreatorWidget::onItemRemoved);
}

void CGroupRoomCreatorWidget::onSearchTextChanged(const QString& text) {
    // The same text again would give the same list, so the filter and the redraw are spared.
    if (text == m_filterText) return;
    // An empty result is worded differently depending on whether there are no students or none
    // that match.
    m_candidateEmptyLabel->setText(text.isEmpty() ? QStringLiteral("暂无学生")
                                                  : QStringLiteral("暂无搜索结果"));
    m_filterText = text;
    refreshStudentList(true);
}

// Follows a tick or an untick in the candidate list. The row has already written the new state to
// the record, so this only brings the chosen list and the limit into line with it.
void CGroupRoomCreatorWidget::onItemStateChanged(const GRCStuRef& ref) {
    QSharedPointer<GRCStuInfo> info = ref.toStrongRef();
    if (!info) return;
    if (info->checked) {
        m_chosenStudents.append(ref);
        // With a maximum of 6, the sixth tick brings the size to 6 and the remaining candidates
        // are disabled; earlier ticks change nothing for them.
        if (m_chosenStudents.size() == m_maxStudentCount) setStudentsSelectable(false, true);
    } else {
        // Has to be tested before the removal: with 6 of 6 chosen the size still equals the
        // maximum here, while afterwards it would be 5 and the others would stay disabled.
        if (m_chosenStudents.size() == m_maxStudentCount) setStudentsSelectable(true, true);
        for (int i = 0; i < m_chosenStudents.size(); ++i) {
            QSharedPointer<GRCStuInfo> c = m_chosenStudents[i].toStrongRef();
            // Matched by uid, and entries whose record is gone are passed over.
            if (c && c->uid == info->uid) {
                m_chosenStudents.removeAt(i);
                break;
            }
        }
    }
    refreshSelectedList();
}

// The counterpart for the remove button on the right. The row has already unticked the record, so
// what is left is to free a place, drop the entry and redraw both sides.
void CGroupRoomCreatorWidget::onItemRemoved(const QString& uid) {
    // Tested before the removal, as in onItemStateChanged. The check for an empty list keeps a
    // maximum of 0 from counting as just reached.
    if (!m_chosenStudents.isEmpty() && m_chosenStudents.size() == m_maxStudentCount)
        setStudentsSelectable(true, false);
    for (int i = 0; i < m_chosenStudents.size(); ++i) {
        QSharedPointer<GRCStuInfo> c = m_chosenStudents[i].toStrongRef();
        if (c && c->uid == uid) {
            m_chosenStudents.removeAt(i);
            break;
        }
    }
    refreshSelectedList();
    // This takes the tick off the candidate row. The row sets its box with signals blocked, so
    // onItemStateChanged does not run for the same student.
    m_candidateList->refreshList(m_candidateList->scrollPosition());
}

void CGroupRoomCreatorWidget::onUpdateUserInfo(const KtUserInfo& user) {
    for (const QSharedPointer<GRCStuInfo>& s : qAsConst(m_allStudents)) {
        if (s->uid != user.userId) continue;
        // The count moves only on a real change, so a repeated report of the same state does not
        // count twice. A user who is not in the list leaves it as it was.
        if (s->online != user.online) {
            s->online = user.online;
            m_onlineCount += user.online ? 1 : -1;
        }
        // Set but not cleared here: a later update with another value leaves the student marked.
        if (user.ua == QLatin1String("APPLET")) s->applet = true;
        break;
    }
    // The total is read anew from the course each time, while the online count is the one kept
    // here.
    setOnlineCount(m_onlineCount, CKtVoCore::instance()->m_courseInfo.stuCount);
    onStudentStatusChanged();
}

void CGroupRoomCreatorWidget::onBtRightClicked() {
    // Two results are gathered: `selected` holds everyone chosen, by uid, and `ids` only those who
    // can take part now. With three chosen and one of them offline, the map has three entries and
    // the list two.
    QMap<QString, QString> selected;
    QStringList ids;
    for (const GRCStuRef& ref : qAsConst(m_chosenStudents)) {
        QSharedPointer<GRCStuInfo> s = ref.toStrongRef();
        if (!s) continue;
        selected.insert(s->uid, s->name);
        // The status text is the one from the last onStudentStatusChanged; it is not worked out
        // again at the click.
        if (s->online && s->statusText.isEmpty()) ids.append(s->uid);
    }
    // Emitted after closing: the window is deleted later, not yet.
    close();
    // The names go out before the request to open, so a receiver of both has the full selection
    // first. The id list may be empty if every chosen student has a status.
    emit sigSelectedUidList(selected);
    emit sigOpenGroupRoom(ids);
}
