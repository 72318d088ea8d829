/*
 * Builds the page on which an exam type, a paper and a duration are chosen, and carries that
 * choice to the server or into the study-room manager. Each change of type, row or duration runs
 * through refreshLssueButton, which enables the issue button only while canLssueExamPaper holds.
 * In a classroom a click writes the choice to the shared m_classroomExam and requests a snapshot,
 * and the paper is issued from that record once a good reply arrives. In self-study the click
 * stores the choice and leaves the page. The mode is read once in the constructor and decides
 * texts, defaults and buttons. Exam info has to be set before the type buttons are rebuilt from
 * it.
 */
#include "formexamsetting.h"

#include "api/ktnetworkrequest.h"
#include "cemptyexaminfotip.h"
#include "cexampaperlistitem.h"
#include "cexamprogresstip.h"
#include "climitdclickpushbutton.h"
#include "core/csocketcontrol.h"
#include "cstudyroommanager.h"
#include "examwidgets.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"
#include "toastlabel.h"
#include "toastmessage.h"
#include "trackreporter.h"
#include "uifeatures.h"
#include "watchupdateobject.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr const char* kExamSettingWhere = "FormExamSetting";
constexpr const char* kSnapshotWhere = "FormExamSetting::onSaveExamPaperSnapshotRequestFinished";
// Also the index of the empty stretch column after the buttons. With kMaxExamTypes at 12 the grid
// gets at most two rows.
constexpr int kTypesPerRow = 6;
// Item data under this role holds the paper's examTemplateId, written by addPaperItem and read
// back when the paper is issued.
constexpr int kPaperIdRole = Qt::UserRole + 1;
// Both limits are whole minutes and both count as valid. The pattern on the duration field and the
// range text on the page state the same numbers, so all of them have to change together.
constexpr int kShortestExam = 5;
constexpr int kLongestExam = 120;
// Above this a paper's total is no score any paper has.
constexpr double kMaxSumScore = 10000.0;
// What a self-study room's paper is issued as.
const char kStudyExamTypeName[] = "自习测试";
const char kStudyExamTypeId[] = "ZI_XI_CE";

// The transport reads a reply that is no JSON object, or has no "code", or a
// "code" that is not a text holding a number, as success: here that would
// issue a paper whose snapshot may not exist. Empty when the reply has a code.
QString snapshotReplyFault(const QByteArray& raw) {
    const QJsonDocument doc = QJsonDocument::fromJson(raw);
    if (!doc.isObject())
        return QStringLiteral("the reply is no JSON object, so it has no \"code\"");
    const QJsonObject reply = doc.object();
    if (!reply.contains(QLatin1String("code"))) return QStringLiteral("no \"code\" in the reply");
    const QJsonValue code = reply.value(QLatin1String("code"));
    if (!code.isString())
        return QStringLiteral("\"code\" is no text (JSON type %1)").arg(int(code.type()));
    // Only whether the text parses counts here, not its value: the caller has already turned away
    // replies whose response code is not Success. "0" passes, while "" and "ok" are faults.
    bool number = false;
    code.toString().toInt(&number, 10);
    if (!number) return QStringLiteral("\"code\" \"%1\" is no number").arg(code.toString());
    return QString();
}

// The server's paper with what a row can show, each mend logged.
ExamContent shownPaper(ExamContent paper) {
    const QString who = QStringLiteral("paper \"%1\" (id %2)")
                            .arg(paper.title, QString::number(paper.examTemplateId));
    // The finite test is needed because a NaN is neither below 0 nor above the limit and would
    // slip through the comparisons. A sum of -3 is shown as 0 and 25000 as 10000, while NaN and
    // infinity become 0.
    if (!std::isfinite(paper.sumScore) || paper.sumScore < 0 || paper.sumScore > kMaxSumScore) {
        const double shown =
            std::isfinite(paper.sumScore) ? qBound(0.0, paper.sumScore, kMaxSumScore) : 0.0;
        ExamWidgets::warn(kExamSettingWhere,
                          QStringLiteral("%1: \"sumScore\" is %2, shown as %3")
                              .arg(who, QString::number(paper.sumScore), QString::number(shown)));
        paper.sumScore = shown;
    }
    // Still listed: the paper is chosen by its id, not its title.
    if (paper.title.isEmpty())
        ExamWidgets::warn(kExamSettingWhere,
                          QStringLiteral("%1: \"title\" is missing, shown untitled").arg(who));
    if (paper.questionCount < 0) {
        ExamWidgets::warn(kExamSettingWhere,
                          QStringLiteral("%1: \"questionCount\" is %2, shown as 0")
                              .arg(who, QString::number(paper.questionCount)));
        paper.questionCount = 0;
    }
    return paper;
}

}  // namespace

FormExamSetting::FormExamSetting(QWidget* parent)
    : QWidget(parent), m_selfStudy(CStudyRoomManager::instance()->isInSelfStudyRoomExam()) {
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    m_typeGroup = new QButtonGroup(this);
    m_typeGroup->setExclusive(true);
    // Has to run before the connects below, which use the buttons and the field it creates. It
    // also sets the object names and the "tip" property before the style sheet is applied, so the
    // selectors match from the start.
    buildPage();
    setStyleSheet(QStringLiteral(
        "FormExamSetting{background:rgba(69, 69, 69, 1);min-width:400px;min-height:300px;}"
        "QLabel#select_paper_label,QLabel#exam_time_label{min-width:3px;max-width:3px;"
        "min-height:14px;max-height:14px;margin-top:4px;background:#FFFFFF;}"
        "QLabel#select_paper_title,QLabel#exam_time_title{background:transparent;"
        "font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;color:#FFFFFF;"
        "min-height:25px;max-height:25px;}"
        "QLabel#select_paper_title[tip=\"true\"]{font-size:13px;font-weight:normal;"
        "color:rgba(255, 255, 255, 0.5);min-height:20px;max-height:20px;}"
        "QLabel#exam_time_limit{background:transparent;font-family:\"Microsoft YaHei\";"
        "font-size:12px;font-weight:500;color:#FFFFFF;}"
        "QRadioButton#exam_type_button{min-width:78px;max-width:78px;min-height:18px;"
        "max-height:18px;background:transparent;font-family:\"Microsoft YaHei\";font-size:14px;"
        "color:rgba(255, 255, 255, 0.8);}"
        "QRadioButton#exam_type_button:disabled{color:rgba(255, 255, 255, 0.5);}"
        "QRadioButton#exam_type_button::indicator{width:14px;height:14px;"
        "image:url(:/res/images/exam/radio_normal.png);}"
        "QRadioButton#exam_type_button::indicator:checked{"
        "image:url(:/res/images/exam/radio_checked.png);}"
        "QListWidget#paper_list{background:rgba(255, 255, 255, 0.04);border:none;outline:none;}"
        "QListWidget#paper_list::item,QListWidget#paper_list::item:selected,"
        "QListWidget#paper_list::item:hover{background:transparent;border:none;}"
        "QLineEdit#exam_time_edit{min-width:90px;max-width:90px;min-height:24px;max-height:"
        "24px;"
        "padding:0px;border:1px solid rgba(255, 255, 255, 0.2);border-radius:4px;"
        "background:transparent;selection-background-color:#cee6ff;selection-color:#333333;"
        "font-family:\"Microsoft YaHei\";font-size:12px;color:#FFFFFF;}"
        "QLineEdit#exam_time_edit:hover,QLineEdit#exam_time_edit:focus{"
        "border:1px solid rgba(255, 255, 255, 0.5);}"
        "QLabel#time_label{background:transparent;font-family:\"Microsoft YaHei\";"
        "font-size:12px;color:#FFFFFF;}"
        "QPushButton#lssue_exam_paper,QPushButton#back_button{min-width:130px;max-width:130px;"
        "min-height:44px;max-height:44px;border:none;border-radius:22px;"
        "background:rgba(239, 76, 79, 1);font-family:\"Microsoft YaHei\";font-size:16px;"
        "font-weight:500;color:#FFFFFF;}"
        "QPushButton#lssue_exam_paper:hover,QPushButton#back_button:hover{"
        "background:rgba(239, 76, 79, 0.7);color:rgba(255, 255, 255, 0.7);}"
        "QPushButton#lssue_exam_paper:disabled,QPushButton#back_button:disabled{"
        "background:rgba(239, 76, 79, 0.3);color:rgba(255, 255, 255, 0.3);}"));

    m_watchUpdate = new CWatchUpdateObject(parentWidget(), this);
    m_watchUpdate->watch(this);
    // The page filters its own events: eventFilter sees a press on the page before the normal
    // handlers do. Presses that a child widget accepts do not come through here.
    installEventFilter(this);

    connect(m_lssueButton, &QPushButton::clicked, this, &FormExamSetting::onLssueExamPaperClicked);
    connect(m_backButton, &QPushButton::clicked, this, &FormExamSetting::backToStudyTaskSetting);
    // Switching types emits this for the button that goes off and for the one that goes on, so the
    // refresh may run twice. It only recomputes the state, so repeating it does no harm.
    connect(m_typeGroup, &QButtonGroup::idToggled, this, [this] { refreshLssueButton(); });
    connect(m_durationEdit, &QLineEdit::textChanged, this, [this] { refreshLssueButton(); });
}

// Runs while the members are still valid. Type buttons that are only marked for later deletion are
// still children of the page, so the base destructor deletes them.
FormExamSetting::~FormExamSetting() {
    clearExamTypeButtons();
    clearPaperList();
}

// Fills the column from top to bottom: type grid, paper header, paper stack, time header, duration
// and buttons. The type grid stays empty until updateExamTypes runs.
void FormExamSetting::buildPage() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 0);
    column->setSpacing(10);

    m_typeLayout = new QGridLayout();
    m_typeLayout->setContentsMargins(0, 0, 0, 0);
    m_typeLayout->setHorizontalSpacing(10);
    m_typeLayout->setVerticalSpacing(16);
    // Keeps the buttons packed to the left.
    m_typeLayout->setColumnStretch(kTypesPerRow, 1);
    column->addLayout(m_typeLayout);
    column->addSpacing(10);
    column->addLayout(buildPaperHeader());

    m_paperStack = new QStackedLayout();
    m_paperStack->setContentsMargins(0, 0, 0, 0);
    m_paperStack->setSpacing(0);
    m_paperList = new QListWidget(this);
    m_paperList->setObjectName(QStringLiteral("paper_list"));
    // The height is four times the 39 pixels addPaperItem gives a row.
    m_paperList->setFixedSize(540, 156);
    ExamWidgets::setUpList(m_paperList);
    // canLssueExamPaper and the click handler both expect exactly one selected item, so a multiple
    // selection would leave nothing to issue.
    m_paperList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_emptyTip = new CEmptyExamInfoTip(this);
    m_emptyTip->setObjectName(QStringLiteral("empty_paper_tip"));
    m_emptyTip->setTipText(
        tr("No test papers have been added, please add them to the \"Paper "
           "Library\" outside the class"));
    ExamWidgets::setSelector(m_emptyTip, "isTrans", false);
    m_paperStack->addWidget(m_paperList);
    m_paperStack->addWidget(m_emptyTip);
    // The list was added first and would be shown by default. The tip stands in front until
    // setPaperList brings rows.
    m_paperStack->setCurrentWidget(m_emptyTip);
    column->addLayout(m_paperStack);

    column->addLayout(buildTimeHeader());
    column->addSpacing(10);
    column->addLayout(buildDurationRow());
    column->addStretch(1);
    column->addLayout(buildButtonRow());
}

QLayout* FormExamSetting::buildPaperHeader() {
    QLabel* title = ExamWidgets::label(
        QStringLiteral("select_paper_title"),
        m_selfStudy ? tr("Choose a test paper and send it to students for self-test")
                    : tr("Select Paper"),
        this);
    // The style sheet picks the smaller, paler font for the long self-study text by this property.
    // A change after the sheet is applied would need the label to be polished again.
    title->setProperty("tip", m_selfStudy);
    QHBoxLayout* row = headerRow(QStringLiteral("select_paper_label"), title);
    row->addStretch();
    return row;
}

QLayout* FormExamSetting::buildTimeHeader() {
    QHBoxLayout* row =
        headerRow(QStringLiteral("exam_time_label"),
                  ExamWidgets::label(QStringLiteral("exam_time_title"), tr("Exam Time"), this));
    QLabel* limit = ExamWidgets::label(QStringLiteral("exam_time_limit"),
                                       tr("(Range from 5 to 120 minutes)"), this);
    limit->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    row->addWidget(limit, 0, Qt::AlignBottom);
    row->addStretch();
    return row;
}

QHBoxLayout* FormExamSetting::headerRow(const QString& barName, QLabel* title) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    // The white bar before a title marks the classroom's page only.
    QLabel* bar = ExamWidgets::label(barName, QString(), this);
    bar->setVisible(!m_selfStudy);
    row->addWidget(bar, 0, Qt::AlignTop);
    row->addWidget(title);
    return row;
}

QLayout* FormExamSetting::buildDurationRow() {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(6, 0, 0, 0);
    row->setSpacing(0);
    // In self-study this default lasts only until setPaperList, which writes the stored duration
    // or 30 again.
    m_durationEdit = new QLineEdit(m_selfStudy ? QStringLiteral("30") : QStringLiteral("10"), this);
    m_durationEdit->setObjectName(QStringLiteral("exam_time_edit"));
    m_durationEdit->setAlignment(Qt::AlignCenter);
    m_durationEdit->setMaxLength(3);
    m_durationEdit->setReadOnly(false);
    m_durationEdit->setContextMenuPolicy(Qt::NoContextMenu);
    // Exactly 5 to 120 as a whole value; 0 or 121 cannot even be typed.
    m_durationEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(1[0-1]\\d|[1-9]\\d|[5-9]|120)$")), m_durationEdit));
    row->addWidget(m_durationEdit);
    row->addSpacing(6);
    row->addWidget(ExamWidgets::label(QStringLiteral("time_label"), QStringLiteral("min"), this));
    row->addStretch();
    return row;
}

QLayout* FormExamSetting::buildButtonRow() {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_lssueButton = ExamWidgets::flatButton(QStringLiteral("lssue_exam_paper"),
                                            m_selfStudy ? tr("Confirm") : tr("Lssue Paper"), this);
    m_backButton = ExamWidgets::flatButton(QStringLiteral("back_button"), tr("Back"), this);
    CLimitDClickPushButton::install(m_lssueButton, 1000);
    CLimitDClickPushButton::install(m_backButton, 1000);
    // Nothing is selected yet, so there is nothing to issue. setPaperList later decides which of
    // the two buttons is visible.
    m_lssueButton->setEnabled(false);
    m_backButton->hide();
    row->addStretch();
    row->addWidget(m_lssueButton);
    row->addWidget(m_backButton);
    row->addStretch();
    return row;
}

// Only keeps the info; the old buttons stay until updateExamTypes is called. Since examTypeName
// and examTypeId look ids up in the new info at once, the two calls belong together.
void FormExamSetting::setExamSettingInfo(const ExamSettingInfo& info) {
    m_examSettingInfo = info;
}

void FormExamSetting::showProgressTip(bool show) {
    if (!show) {
        if (m_progressTip) m_progressTip->hide();
        return;
    }
    // Made on first use as a child of the list, so its position is relative to the list. The
    // QPointer turns null if the tip is deleted elsewhere, and the next call then makes a new one.
    if (!m_progressTip) m_progressTip = new CExamProgressTip(m_paperList);
    m_progressTip->show();
    // Centred after show(), because an unsized widget may get its size only when it is shown. A
    // tip 200 wide in the 540 wide list starts at 270 - 100 = 170.
    m_progressTip->move(m_paperList->width() / 2 - m_progressTip->width() / 2,
                        m_paperList->height() / 2 - m_progressTip->height() / 2);
}

void FormExamSetting::updateExamTypes() {
    clearExamTypeButtons();
    createExamTypeButtons();
    // A checked type that went with the old buttons leaves no choice behind.
    refreshLssueButton();
}

void FormExamSetting::clearExamTypeButtons() {
    if (!m_typeLayout) return;
    // Goes backwards because removing a widget shifts the indexes of the items after it; a forward
    // loop would skip every second button.
    for (int i = m_typeLayout->count() - 1; i >= 0; --i) {
        QLayoutItem* item = m_typeLayout->itemAt(i);
        auto* button = item ? qobject_cast<QRadioButton*>(item->widget()) : nullptr;
        if (!button || button->objectName() != QLatin1String("exam_type_button")) continue;
        // deleteLater keeps the button alive until control is back in the event loop. It therefore
        // leaves the group, the layout and the screen right away; otherwise checkedId could still
        // report an old type and the new buttons would share cells with the old ones.
        m_typeGroup->removeButton(button);
        m_typeLayout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
}

void FormExamSetting::createExamTypeButtons() {
    const QList<ExamType>& types = m_examSettingInfo.examTypes;
    if (types.isEmpty())
        ExamWidgets::warn(kExamSettingWhere,
                          QStringLiteral("no \"examTypes\" in the exam setting; no paper can be "
                                         "issued"));
    QSet<int> taken;
    // Counts the buttons made, not the types read, so a skipped duplicate leaves no gap in the
    // grid and does not use up one of the allowed buttons.
    int n = 0;
    for (const ExamType& type : types) {
        if (n == kMaxExamTypes) {
            // A third row would push the paper list out of the exam window.
            ExamWidgets::warn(kExamSettingWhere,
                              QStringLiteral("\"examTypes\" has %1 types; only the first %2 get "
                                             "a button")
                                  .arg(types.size())
                                  .arg(kMaxExamTypes));
            break;
        }
        if (taken.contains(type.seq)) {
            // One id for two buttons would issue the first type for the second.
            ExamWidgets::warn(kExamSettingWhere,
                              QStringLiteral("\"examTypes\": \"seq\" %1 of \"%2\" belongs to an "
                                             "earlier type; it gets no button")
                                  .arg(QString::number(type.seq), type.name));
            continue;
        }
        taken.insert(type.seq);
        auto* button = new QRadioButton(type.name, this);
        button->setObjectName(QStringLiteral("exam_type_button"));
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCheckable(true);
        button->setChecked(false);
        // The seq becomes the button's id, which checkedId returns and examTypeName and examTypeId
        // search for.
        m_typeGroup->addButton(button, type.seq);
        // Fills row by row: the sixth button (n = 5) goes to row 0, column 5, and the seventh (n =
        // 6) to row 1, column 0.
        m_typeLayout->addWidget(button, n / kTypesPerRow, n % kTypesPerRow);
        ++n;
    }
}

// Replaces the rows, or shows the tip when there are no papers. In self-study an empty list also
// swaps the confirm button for the back button, as there is nothing to confirm.
void FormExamSetting::setPaperList(const QList<ExamContent>& papers) {
    if (m_selfStudy) {
        const StudyRoomExamInfo chosen = CStudyRoomManager::instance()->studyExamInfo();
        m_lssueButton->setVisible(!papers.isEmpty());
        m_backButton->setVisible(papers.isEmpty());
        // Stored seconds become whole minutes: 2700 gives 45, and a value of 0 or less gives 30.
        // Changing the text refreshes the issue button against the rows still in the list, so the
        // button's final state is set again at the end of each path.
        m_durationEdit->setText(chosen.paperValue > 0 ? QString::number(chosen.paperValue / 60)
                                                      : QStringLiteral("30"));
    } else {
        m_lssueButton->show();
        m_backButton->hide();
    }
    if (papers.isEmpty()) {
        m_paperStack->setCurrentWidget(m_emptyTip);
        // The old rows stay behind the tip, but none of them is a choice.
        for (CExamPaperListItem* row : paperRows()) row->setPaperChecked(false);
        m_paperList->clearSelection();
        // With the selection gone this disables the issue button whatever the type and duration
        // are.
        refreshLssueButton();
        return;
    }
    m_paperStack->setCurrentWidget(m_paperList);
    clearPaperList();
    for (const ExamContent& paper : papers) addPaperItem(paper);
    m_paperList->update();
    // This stricter test applies only right after loading. A later change of row or duration goes
    // through refreshLssueButton, which does not ask for a stored paper name.
    if (m_selfStudy) {
        // A stored choice enables confirm, but only while its paper is still listed.
        m_lssueButton->setEnabled(
            !CStudyRoomManager::instance()->studyExamInfo().paperName.isEmpty() &&
            canLssueExamPaper());
    } else {
        refreshLssueButton();
    }
}

void FormExamSetting::clearPaperList() {
    if (m_paperList) ExamWidgets::clearRows(m_paperList);
}

void FormExamSetting::addPaperItem(const ExamContent& paper) {
    // Everything below uses the mended copy, so the row never gets a negative count or a sum
    // outside its range. The id is left as the server sent it.
    const ExamContent shown = shownPaper(paper);
    auto* item = new QListWidgetItem(m_paperList);
    item->setData(kPaperIdRole, shown.examTemplateId);
    item->setSizeHint(QSize(m_paperList->width(), 39));
    auto* row = new CExamPaperListItem(shown, m_paperList);
    m_paperList->setItemWidget(item, row);
    // The selected item and the checked row are two separate states for one choice:
    // canLssueExamPaper counts the selection, while the row holds the check. Setting just one of
    // them would make them disagree.
    const bool preselected = isPaperPreselected(shown);
    item->setSelected(preselected);
    row->setPaperChecked(preselected);
    // Connected last, so whatever the row emits while it is being set up does not reach
    // onPaperSelected.
    connect(row, &CExamPaperListItem::sigPaperSelected, this, &FormExamSetting::onPaperSelected,
            Qt::UniqueConnection);
    connect(row, &CExamPaperListItem::sigShowToast, this, &FormExamSetting::onPaperToast,
            Qt::UniqueConnection);
}

bool FormExamSetting::isPaperPreselected(const ExamContent& paper) const {
    return m_selfStudy &&
           paper.examTemplateId == CStudyRoomManager::instance()->studyExamInfo().paperId;
}

// Keeps at most one paper chosen. If row 0 is checked and row 2 reports true, item 2 is selected
// and row 0 is unchecked and deselected. If row 2 reports false, only its own item is deselected,
// which leaves no choice and disables the issue button. The row is found through sender(), so this
// works only when called by a row's signal.
void FormExamSetting::onPaperSelected(bool checked) {
    const QObject* from = sender();
    for (int i = 0; i < m_paperList->count(); ++i) {
        QListWidgetItem* item = m_paperList->item(i);
        auto* row = qobject_cast<CExamPaperListItem*>(m_paperList->itemWidget(item));
        if (!row) continue;
        if (row == from) {
            item->setSelected(checked);
        } else if (checked && row->isChecked()) {
            row->setPaperChecked(false);
            item->setSelected(false);
        }
    }
    refreshLssueButton();
}

void FormExamSetting::onPaperToast(const QString& text) {
    QRect above = geometry();
    // Moves only the top edge; the bottom stays where it is, so the height changes with it.
    above.setTop(60);
    CToastLabel::showToastAboveRect(text, this, above, 2000);
}

void FormExamSetting::refreshLssueButton() {
    if (m_lssueButton) m_lssueButton->setEnabled(canLssueExamPaper());
}

// checkedId is -1 while no type is checked. Self-study has no type buttons, so that test is
// skipped there.
bool FormExamSetting::canLssueExamPaper() const {
    if (!m_typeGroup) return false;
    if (!m_selfStudy && m_typeGroup->checkedId() == -1) return false;
    if (!m_paperList || m_paperList->selectedItems().size() != 1) return false;
    if (!m_durationEdit || m_durationEdit->text().isEmpty()) return false;
    // The field's validator still accepts the beginning of a longer number: "1" can be typed on
    // the way to 15 and "3" on the way to 30. The range therefore has to be tested here too, and
    // the button stays disabled at such values.
    const int minutes = m_durationEdit->text().toInt();
    return minutes >= kShortestExam && minutes <= kLongestExam;
}

CExamProgressTip* FormExamSetting::progressTip() const {
    return m_progressTip.data();
}

QWidget* FormExamSetting::shownPaperPage() const {
    return m_paperStack ? m_paperStack->currentWidget() : nullptr;
}

QList<CExamPaperListItem*> FormExamSetting::paperRows() const {
    QList<CExamPaperListItem*> rows;
    for (int i = 0; m_paperList && i < m_paperList->count(); ++i)
        if (auto* row =
                qobject_cast<CExamPaperListItem*>(m_paperList->itemWidget(m_paperList->item(i))))
            rows.append(row);
    return rows;
}

// Returns an empty text for an id without a type, such as -1, and requestPaperSnapshot then
// refuses to go on. The self-study name is Chinese text and has to be read as UTF-8, while its id
// is plain ASCII.
QString FormExamSetting::examTypeName(int id) const {
    if (m_selfStudy) return QString::fromUtf8(kStudyExamTypeName);
    for (const ExamType& type : m_examSettingInfo.examTypes)
        if (type.seq == id) return type.name;
    return QString();
}

// Looks the type up as examTypeName does, but returns the id that is sent to the classroom server.
// An empty result stops lssueExamPaper.
QString FormExamSetting::examTypeId(int id) const {
    if (m_selfStudy) return QString::fromLatin1(kStudyExamTypeId);
    for (const ExamType& type : m_examSettingInfo.examTypes)
        if (type.seq == id) return type.id;
    return QString();
}

// A left press on the page itself while the duration field has focus ends the editing and is
// consumed. Other events, and presses while the field has no focus, take their normal way.
bool FormExamSetting::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_durationEdit &&
        m_durationEdit->hasFocus()) {
        // Leaving the field empty puts the default back.
        m_durationEdit->clearFocus();
        if (m_durationEdit->text().isEmpty()) m_durationEdit->setText(QStringLiteral("10"));
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FormExamSetting::onLssueExamPaperClicked() {
    // Tested again although the button is disabled for such values, because this is a public slot
    // and can be called without the button.
    const int minutes = m_durationEdit ? m_durationEdit->text().toInt() : 0;
    if (minutes < kShortestExam || minutes > kLongestExam) {
        ExamWidgets::toast(tr("Please input the right duration"), CToastMessage::FAILURE);
        return;
    }
    if (!m_typeGroup || !m_paperList || !m_durationEdit) return;
    // Stays -1 unless exactly one item is selected. confirmStudyExamPaper, requestPaperSnapshot
    // and lssueExamPaper all treat -1 as no paper.
    int paperId = -1;
    const QList<QListWidgetItem*> selected = m_paperList->selectedItems();
    if (selected.size() == 1) paperId = selected.first()->data(kPaperIdRole).toInt();
    const int typeSeq = m_typeGroup->checkedId();
    const QString typeName = examTypeName(typeSeq);
    const QString typeId = examTypeId(typeSeq);
    if (m_selfStudy) {
        confirmStudyExamPaper(typeName, typeId, minutes, paperId);
        return;
    }
    // The snapshot reply arrives later, and lssueExamPaper then reads this record instead of the
    // page. Changing the page in between without another click does not alter what is issued. 45
    // minutes are stored as 2700 seconds.
    ClassroomExamInfo& exam = CKtVoCore::instance()->m_classroomExam;
    exam.selectedTypeName = typeName;
    exam.examTypeId = typeId;
    exam.durationSeconds = minutes * 60;
    exam.examTemplateId = paperId;
    requestPaperSnapshot();
}

void FormExamSetting::confirmStudyExamPaper(const QString& typeName, const QString& typeId,
                                            int minutes, int paperId) {
    if (paperId == -1) {
        // Stored, it would count as a chosen exam without a paper.
        ExamWidgets::warn(kExamSettingWhere,
                          QStringLiteral("confirm without a selected paper; nothing is stored"));
        ExamWidgets::toast(tr("failed to lssue exam paper, please check again."),
                           CToastMessage::NOTICE);
        return;
    }
    CStudyRoomManager* rooms = CStudyRoomManager::instance();
    rooms->m_checkInfo.needExam = true;
    // Stored before the page is left, in seconds, so that setPaperList can show the paper and
    // duration again the next time.
    rooms->setStudyExamPaper(typeName, typeId, minutes * 60, paperId);
    backToStudyTaskSetting();
}

// Shared by the back button and a successful confirm. The exam window is told to hide only if the
// study task setting could be shown; otherwise the user stays on this page.
void FormExamSetting::backToStudyTaskSetting() {
    if (ExamWidgets::showStudyTaskSetting())
        emit Uifeatures::instance()->sigShowClassroomExamSetting(false, nullptr);
}

void FormExamSetting::requestPaperSnapshot() {
    ClassroomExamInfo& exam = CKtVoCore::instance()->m_classroomExam;
    if (!exam.selectedTypeName.isEmpty() && exam.examTemplateId != -1 &&
        exam.durationSeconds != 0) {
        if (CKtNetworkRequest* api = CKtNetworkRequest::instance()) {
            // The slot is given as text and looked up at run time. Renaming it or changing its
            // parameter types, including their namespace, still compiles, but the reply would no
            // longer arrive.
            api->saveExamPaperSnapshot(exam.examTemplateId, exam.selectedTypeName, this,
                                       SLOT(onSaveExamPaperSnapshotRequestFinished(
                                           const KtVoCore::Request&, const KtVoCore::Response&)));
            return;
        }
        ExamWidgets::warn(kExamSettingWhere, QStringLiteral("no service API for the snapshot"));
    }
    // Reached when a part of the choice is missing or when there is no API object. Clearing the
    // name makes the first test above fail until a new click fills the record again.
    ExamWidgets::toast(tr("failed to lssue exam paper, please check again."),
                       CToastMessage::NOTICE);
    exam.selectedTypeName.clear();
}

void FormExamSetting::onSaveExamPaperSnapshotRequestFinished(const KtVoCore::Request& request,
                                                             const KtVoCore::Response& response) {
    // The URL carries the access token.
    const QString url = KtVoCore::redactAccessToken(request.url());
    // The paper is issued only if this test and the one on the raw reply both pass. A failure
    // shows the server's own message if there is one, else a general text, and the page stays open
    // for another try.
    if (response.code() != KtVoCore::Response::Success) {
        qWarning().noquote() << kSnapshotWhere << url << "error : " << KtVoCore::logExcerpt(response.message());
        ExamWidgets::toast(response.message().isEmpty() ? tr("failed to save exam paper snapshot.")
                                                        : response.message(),
                           CToastMessage::FAILURE);
        return;
    }
    const QString fault = snapshotReplyFault(response.raw());
    if (!fault.isEmpty()) {
        ExamWidgets::warn(kSnapshotWhere,
                          QStringLiteral("%1: %2; the paper is not issued").arg(url, fault));
        ExamWidgets::toast(tr("failed to save exam paper snapshot."), CToastMessage::FAILURE);
        return;
    }
    lssueExamPaper();
}

void FormExamSetting::lssueExamPaper() {
    CKtVoCore* core = CKtVoCore::instance();
    const ClassroomExamInfo& exam = core->m_classroomExam;
    // Tested again because the record is shared and may have changed while the snapshot was being
    // saved. The type id is tested here, as it is what the server is sent; requestPaperSnapshot
    // tested the name.
    if (exam.examTypeId.isEmpty() || exam.examTemplateId == -1 || exam.durationSeconds == 0) {
        ExamWidgets::toast(tr("failed to lssue exam paper, please check again."),
                           CToastMessage::FAILURE);
        return;
    }
    // A recorded-lesson room has no students to issue to, but counts the issue.
    if (!core->isRECRoom())
        CSocketControl::instance()->lssueExamPaper(exam.examTemplateId, exam.examTypeId,
                                                   exam.durationSeconds);
    CTrackReporter::instance()->track(QStringLiteral("exam_Issue"), QStringLiteral("0090"));
}
