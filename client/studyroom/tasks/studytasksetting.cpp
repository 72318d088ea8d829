// The study-task setting of a self-study room and its task rows.
#include "studytasksetting.h"

#include "api/ktnetworkrequest.h"
#include "cclassroomexammanager.h"
#include "climitdclickpushbutton.h"
#include "core/csocketcontrol.h"
#include "cstudyroommanager.h"
#include "examwidgets.h"
#include "iclassroomwindow.h"
#include "iconbutton.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "net/request.h"
#include "net/response.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "toastmessage.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>

namespace {

// Shows the three task rows of a self-study room and carries out the preparation steps that the
// room manager signals. Ticks on the optional rows go straight into the manager's m_checkInfo,
// while refreshChoices turns the stored lectures, paper and ticks back into what the rows show.
// The start button only calls the manager; its prepare signals then lead to a snapshot request,
// and the successful reply leads to a socket call that announces the lectures or issues the paper.
// Failed requests and incomplete data end in a toast, and in a self-study room also in
// clearPrepareInfo(false).
constexpr const char* kMicroSnapshotWhere = "CStudyTaskSetting::onSaveMicroLectureSnapshotRequestFinished";
constexpr const char* kPaperSnapshotWhere = "CStudyTaskSetting::onSaveExamPaperSnapshotRequestFinished";

// The type and selected selectors match dynamic properties written by setType and setTipSelected,
// and the type numbers are the TaskType values. A change to the enum's numbers or to a property or
// object name has to be made here too, or the rule silently stops matching. Type 0 has no disabled
// picture, because refreshChoices never disables the self-study row's cover.
const char kChoiceStyle[] = R"(
CStudyTaskChoice { background: rgba(0, 0, 0, 0.1); border: none; border-radius: 4px; }
QLabel#taskNameLabel { color: #FFFFFF; font-size: 14px; font-weight: 500; }
QLabel#taskNameLabel:disabled { color: rgba(255, 255, 255, 0.5); }
QLabel#taskTipLabel { color: rgba(153, 153, 153, 1); font-size: 12px; }
QLabel#taskTipLabel:disabled { color: rgba(153, 153, 153, 0.3); }
QLabel#taskTipLabel[selected="true"] { color: rgba(255, 155, 26, 1); }
QLabel#taskCoverImageLabel[type="0"] { border-image: url(:/res/images/studyroom/self_studying.png); }
QLabel#taskCoverImageLabel[type="1"] { border-image: url(:/res/images/studyroom/micro_lecture.png); }
QLabel#taskCoverImageLabel[type="1"]:disabled { border-image: url(:/res/images/studyroom/micro_lecture_disable.png); }
QLabel#taskCoverImageLabel[type="2"] { border-image: url(:/res/images/studyroom/more_exercise.png); }
QLabel#taskCoverImageLabel[type="2"]:disabled { border-image: url(:/res/images/studyroom/more_exercise_disable.png); }
QCheckBox#taskCheckBox::indicator { width: 14px; height: 14px; }
QCheckBox#taskCheckBox::indicator:unchecked { image: url(:/res/images/grouproom/checkbox_uncheck.png); }
QCheckBox#taskCheckBox::indicator:checked { image: url(:/res/images/grouproom/checkbox_check.png); }
QCheckBox#taskCheckBox::indicator:disabled { image: url(:/res/images/grouproom/checkbox_disabled.png); }
CIconButton#selectButton { border: 1px solid rgba(255, 255, 255, 0.2); border-radius: 13px; background: transparent; }
CIconButton#selectButton QLabel { color: #FFFFFF; font-size: 12px; }
)";

const char kTaskSettingStyle[] = R"(
QWidget#mainWidget { background: rgba(69, 69, 69, 1); border-radius: 6px; }
QLabel#headLabel { color: #FFFFFF; font-size: 16px; font-weight: 500; }
QLabel#tipLabel { color: rgba(255, 255, 255, 0.5); font-size: 12px; }
QPushButton#closeButton { color: rgba(255, 255, 255, 0.6); border: none; background: transparent; }
QWidget#headSeparator { background: rgba(255, 255, 255, 0.1); }
QPushButton#selfStudyButton { color: #FFFFFF; font-size: 14px; border: none; border-radius: 20px; background: rgba(239, 76, 79, 1); }
QPushButton#selfStudyButton:hover { background: rgba(239, 76, 79, 0.8); }
QPushButton#selfStudyButton:pressed { background: rgba(229, 47, 51, 1); }
QPushButton#selfStudyButton:disabled { background: rgba(239, 76, 79, 0.3); }
)";

// Null when the core's main window is missing or is not a QWidget, since qobject_cast gives null
// for both.
QWidget* taskMainWindow() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

void taskToast(const QString& text, int type) {
    CToastMessage::showToast(text, type, taskMainWindow(), 3000);
}

// A paper the room can issue: its type text, template and duration.
bool isCompletePaper(const QString& typeText, int templateId, int durationSeconds) {
    // All three parts must hold: a type text with template 7 and duration 0 is incomplete. Two
    // kinds of record pass through here. For the self-study paper the text is paperName and the
    // seconds are paperValue; for the classroom exam they are examTypeId and durationSeconds.
    return !typeText.isEmpty() && templateId > 0 && durationSeconds > 0;
}

}  // namespace

// ---- CCheckedLabel

CCheckedLabel::CCheckedLabel(QWidget* parent) : QLabel(parent) {
    setFixedSize(14, 14);
    setStyleSheet(QStringLiteral("CCheckedLabel { background: rgba(255, 255, 255, 0.2); border-radius: 3px; }"
                                 "QLabel#iconLabel { color: rgba(255, 255, 255, 0.6); background: transparent; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ExamWidgets::glyphLabel(QStringLiteral("iconLabel"), QChar(0xE60E), 8, this), 0,
                   Qt::AlignCenter);
}

// ---- CStudyTaskChoice

CStudyTaskChoice::CStudyTaskChoice(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    // Being checkable, the button flips its own state before it emits clicked, so onClicked
    // receives the new state and not the old one.
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(541, 84);
    setStyleSheet(QLatin1String(kChoiceStyle));
    initUI();
    connect(this, &QPushButton::clicked, this, &CStudyTaskChoice::onClicked);
}

void CStudyTaskChoice::initUI() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 14, 15, 14);
    row->setSpacing(15);

    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("taskCheckBox"));
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    m_checkBox->setCursor(Qt::PointingHandCursor);
    // The box starts disabled and not checkable, and onClicked ignores clicks in that state until
    // setChoosable(true) opens it.
    m_checkBox->setEnabled(false);
    m_checkBox->setCheckable(false);
    // A press on the box is the choice's press with the box's state.
    connect(m_checkBox, &QCheckBox::clicked, this, &QPushButton::clicked);
    row->addWidget(m_checkBox, 0, Qt::AlignVCenter);

    m_fixedMark = new CCheckedLabel(this);
    m_fixedMark->hide();
    row->addWidget(m_fixedMark, 0, Qt::AlignVCenter);

    m_coverLabel = ExamWidgets::label(QStringLiteral("taskCoverImageLabel"), QString(), this);
    m_coverLabel->setFixedSize(86, 56);
    row->addWidget(m_coverLabel, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    m_nameLabel = ExamWidgets::label(QStringLiteral("taskNameLabel"), QString(), this);
    m_tipLabel = ExamWidgets::label(QStringLiteral("taskTipLabel"), QString(), this);
    for (QLabel* l : {m_nameLabel, m_tipLabel}) {
        l->setWordWrap(false);
        // Plain text keeps a name or tip that contains markup from being rendered as rich text.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(l);
    }
    m_tipLabel->setProperty("selected", false);
    row->addLayout(column);
    row->addStretch();

    m_selectButton = new CIconButton(this, 0);
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_selectButton->setFixedSize(88, 26);
    m_selectButton->setCursor(Qt::PointingHandCursor);
    m_selectButton->setFlat(true);
    m_selectButton->setFocusPolicy(Qt::NoFocus);
    // The glyph is a private-use character that ordinary fonts lack, so the icon font has to be
    // loaded and set on the label for it to show.
    VoClientGlobal::loadIconFont();
    m_selectButton->iconLabel()->setFont(VoClientGlobal::iconFont(10));
    m_selectButton->setIconAndText(QChar(0xE64C), tr("Selecting"));
    // The type is read at the click and not when connecting, because setType is called only after
    // the constructor; until then m_type is -1.
    connect(m_selectButton, &QPushButton::clicked, this,
            [this] { emit sigSelectBtnClicked(TaskType(m_type)); });
    row->addWidget(m_selectButton, 0, Qt::AlignVCenter);
}

// Copies the clicked state into the box and reports it through sigChoiceChecked, the only place
// that emits this signal. A row that is not choosable stops at the first line, so its clicks never
// reach the manager's check info.
void CStudyTaskChoice::onClicked(bool checked) {
    if (!m_checkBox->isCheckable()) return;
    const QSignalBlocker block(m_checkBox);
    m_checkBox->setChecked(checked);
    emit sigChoiceChecked(TaskType(m_type), checked);
}

// Self-study shows the fixed mark and has neither a box nor a select button; the other types show
// the box and the button instead. The type property also picks the cover picture in the style
// sheet.
void CStudyTaskChoice::setType(int type) {
    m_type = type;
    m_selectButton->setVisible(type != TASK_SELF_STUDY);
    ExamWidgets::setSelector(m_coverLabel, "type", type);
    m_fixedMark->setVisible(type == TASK_SELF_STUDY);
    m_checkBox->setVisible(type != TASK_SELF_STUDY);
}

// Call this before setting the box's state: Qt ignores setChecked on a button that is not
// checkable, so a tick set earlier would be lost.
void CStudyTaskChoice::setChoosable(bool choosable) {
    m_checkBox->setEnabled(choosable);
    m_checkBox->setCheckable(choosable);
}

// Changes the box alone. The row's own checked state stays as it was, and the blocker keeps the
// box's toggled signal from going out for a change made in code.
void CStudyTaskChoice::setCheckBoxChecked(bool checked) {
    const QSignalBlocker block(m_checkBox);
    m_checkBox->setChecked(checked);
}

// Hides QPushButton::setChecked, which is not virtual: a call through a base class pointer changes
// the button alone and leaves the box behind. It emits no clicked, so restoring a state from code
// does not come back as sigChoiceChecked.
void CStudyTaskChoice::setChecked(bool checked) {
    QPushButton::setChecked(checked);
    if (m_checkBox->isCheckable()) setCheckBoxChecked(checked);
}

void CStudyTaskChoice::setName(const QString& name) {
    m_nameLabel->setText(name);
}

void CStudyTaskChoice::setTip(const QString& tip) {
    m_tipLabel->setText(tip);
}

void CStudyTaskChoice::setSelectText(const QString& text) {
    m_selectButton->setText(text);
}

void CStudyTaskChoice::setTipSelected(bool selected) {
    ExamWidgets::setSelector(m_tipLabel, "selected", selected);
}

void CStudyTaskChoice::setCoverEnabled(bool enabled) {
    m_coverLabel->setEnabled(enabled);
}

void CStudyTaskChoice::setNameEnabled(bool enabled) {
    m_nameLabel->setEnabled(enabled);
}

void CStudyTaskChoice::setTipEnabled(bool enabled) {
    m_tipLabel->setEnabled(enabled);
}

// ---- CStudyTaskSetting

CStudyTaskSetting::CStudyTaskSetting(QWidget* parent) : QWidget(parent) {
    setFixedSize(588, 428);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // Closing destroys the window, so pointers to it must not be kept past a close. A new window
    // starts from the stored state and not from this one's rows.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QLatin1String(kTaskSettingStyle));
    initUI();
    // Must follow initUI, which creates the rows that refreshChoices writes to without a null
    // check.
    refreshChoices();
    CStudyRoomManager* manager = CStudyRoomManager::instance();
    // These connections end with the window, so this class answers the manager's prepare signals
    // only while the window exists.
    connect(manager, &CStudyRoomManager::sigPrepareMicroLecture, this,
            &CStudyTaskSetting::onPrepareMicroLecture);
    connect(manager, &CStudyRoomManager::sigPrepareSelfStudyExam, this,
            &CStudyTaskSetting::onPrepareSelfStudyExam);
}

CStudyTaskSetting::~CStudyTaskSetting() = default;

void CStudyTaskSetting::initUI() {
    QWidget* main = ExamWidgets::shadowedMain(this, 4, 8, QColor(0, 0, 0, 50));
    main->setObjectName(QStringLiteral("mainWidget"));
    // The window is 588 by 428, which leaves 8 pixels around this panel in each direction for the
    // shadow. Change the two sizes together.
    main->setFixedSize(580, 420);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 14, 0, 20);
    // With no spacing of its own, the column's gaps come from the margins and the addSpacing
    // calls, which keeps the separator tight under the head.
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 0, 20, 14);
    head->setSpacing(4);
    head->addWidget(ExamWidgets::label(QStringLiteral("headLabel"), tr("Study Room"), main), 0,
                    Qt::AlignBottom);
    head->addWidget(ExamWidgets::label(QStringLiteral("tipLabel"), tr("Multiple tasks can be selected"), main), 0,
                    Qt::AlignBottom);
    head->addStretch();
    QPushButton* close = ExamWidgets::flatButton(QStringLiteral("closeButton"), QString(QChar(0xE70C)), main);
    close->setFixedSize(20, 20);
    VoClientGlobal::loadIconFont();
    close->setFont(VoClientGlobal::iconFont(16));
    head->addWidget(close);
    column->addLayout(head);
    column->addWidget(ExamWidgets::line(QStringLiteral("headSeparator"), main));
    column->addSpacing(20);

    auto* choices = new QVBoxLayout;
    choices->setContentsMargins(20, 0, 20, 10);
    choices->setSpacing(10);
    // Builds a row in an order that matters: setChoosable(true) comes before setCheckBoxChecked
    // because a box that is not checkable refuses the tick. Only self-study starts ticked, and
    // setType then hides its box behind the fixed mark. The optional rows get their real state
    // from refreshChoices.
    const auto makeChoice = [&](const char* name, TaskType type, const QString& title, const QString& tip) {
        auto* c = new CStudyTaskChoice(main);
        c->setObjectName(QLatin1String(name));
        c->setChoosable(true);
        c->setCheckBoxChecked(type == TASK_SELF_STUDY);
        c->setType(type);
        c->setName(title);
        c->setTip(tip);
        choices->addWidget(c);
        return c;
    };
    m_selfStudyChoice = makeChoice("self_study_choice", TASK_SELF_STUDY, tr("Free self-study(required)"),
                                   tr("Students arrange learning tasks on their own"));
    m_microLectureChoice =
        makeChoice("micro_lecture_choice", TASK_MICRO_LECTURE, tr("Fine micro-class learning (optional)"),
                   tr("Multiple course content can be selected for students to study"));
    m_moreExerciseChoice =
        makeChoice("more_exercise_choice", TASK_MORE_EXERCISE, tr("Break through the question (optional)"), QString());
    column->addLayout(choices);
    column->addSpacing(20);

    m_startButton = ExamWidgets::flatButton(QStringLiteral("selfStudyButton"), tr("Self-Study"), main);
    m_startButton->setFixedSize(128, 40);
    CLimitDClickPushButton::install(m_startButton, 1000);
    column->addWidget(m_startButton, 0, Qt::AlignHCenter);
    column->addStretch();

    // Closing with this button gives up the picked tasks, so they are cleared as well. Leaving
    // through a select button does not clear them.
    connect(close, &QPushButton::clicked, this, [] {
        CStudyRoomManager::instance()->clearStudyTasks();
        CStudyRoomManager::instance()->closeStudyTaskSetting();
    });
    // Only the optional rows are connected. The self-study row is required, so clicks on it change
    // nothing in the manager.
    for (CStudyTaskChoice* c : {m_microLectureChoice, m_moreExerciseChoice}) {
        connect(c, &CStudyTaskChoice::sigSelectBtnClicked, this, &CStudyTaskSetting::onSelectButtonClicked);
        connect(c, &CStudyTaskChoice::sigChoiceChecked, this, &CStudyTaskSetting::onChoiceChecked);
    }
    // The click is tracked whatever comes of the start, since the result of tryStartStudyRoom is
    // not looked at. The lambda captures nothing and so does not touch the window's members after
    // that call.
    connect(m_startButton, &QPushButton::clicked, this, [] {
        CStudyRoomManager::instance()->tryStartStudyRoom();
        CTrackReporter::instance()->track(QStringLiteral("zbj_zxms_zxks"), QStringLiteral("0090"));
    });
}

// Null for a value outside the enum, such as TaskType(-1) taken from a row whose type was never
// set.
CStudyTaskChoice* CStudyTaskSetting::choice(TaskType type) const {
    switch (type) {
    case TASK_SELF_STUDY:
        return m_selfStudyChoice;
    case TASK_MICRO_LECTURE:
        return m_microLectureChoice;
    case TASK_MORE_EXERCISE:
        return m_moreExerciseChoice;
    }
    return nullptr;
}

// Counts only entries whose isUseful holds, so a list that is not empty can still give 0;
// refreshChoices treats that case apart.
int CStudyTaskSetting::usefulMicroLectureCount(const QVector<MicroLecture>& lectures) {
    return int(std::count_if(lectures.begin(), lectures.end(),
                             [](const MicroLecture& m) { return m.isUseful(); }));
}

int CStudyTaskSetting::usefulMicroLectureDuration(const QVector<MicroLecture>& lectures) {
    // Summed in 64 bits because the total can pass the int range: two useful lectures of
    // 1500000000 seconds make 3000000000, which the bound below turns into 2147483647 instead of a
    // wrapped negative number.
    qint64 total = 0;
    for (const MicroLecture& m : lectures)
        if (m.isUseful()) total += m.videoDuration;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), total, std::numeric_limits<int>::max()));
}

// Brings both optional rows in line with the stored state. It only reads m_checkInfo: a row with
// nothing picked shows no tick even if its flag is set, and the flag itself stays. Call it again
// after the lectures, the paper or the flags change, as nothing here watches them.
void CStudyTaskSetting::refreshChoices() {
    CStudyRoomManager* manager = CStudyRoomManager::instance();
    // Applies one state to a whole row. setChoosable comes before setChecked, which passes the
    // tick to the box only where the box is checkable. The labels are disabled one by one and not
    // through the row, because a disabled row would also disable the select button, the way to
    // pick something.
    const auto settle = [](CStudyTaskChoice* c, bool has, bool chosen, const QString& tip) {
        c->setTip(tip);
        c->setSelectText(has ? tr("Modifying") : tr("Selecting"));
        c->setChoosable(has);
        c->setChecked(has && chosen);
        c->setCoverEnabled(has);
        c->setTipSelected(has);
        c->setNameEnabled(has);
        c->setTipEnabled(has);
    };

    const QVector<MicroLecture>& lectures = CKtVoCore::instance()->m_studyRoomData;
    // Whether the row can be ticked depends on the list having entries, while the count and the
    // total cover the useful ones only. With three lectures, two of them useful at 600 and 300
    // seconds, the tip names 2 courses and the formatted time of 900 seconds. If none is useful,
    // the general tip stays.
    const bool hasMicro = !lectures.isEmpty();
    const int count = usefulMicroLectureCount(lectures);
    const int total = usefulMicroLectureDuration(lectures);
    QString microTip = tr("Multiple course content can be selected for students to study");
    if (hasMicro && count > 0 && total > 0)
        microTip = tr("You have choose %1 courses, and total duration %2").arg(count).arg(formatSeconds(total));
    else if (hasMicro && count > 0)
        microTip = tr("You have choose %1 courses").arg(count);
    settle(m_microLectureChoice, hasMicro, manager->m_checkInfo.needMicroLesson, microTip);

    const StudyRoomExamInfo paper = manager->studyExamInfo();
    // A paper counts as picked only when it is complete; one that lacks its name, id or duration
    // leaves the row looking as if nothing were picked.
    const bool hasPaper = isCompletePaper(paper.paperName, paper.paperId, paper.paperValue);
    // Dividing by 60.0 keeps part minutes, and six significant digits drop trailing zeros: 2700
    // seconds show as 45, 5430 as 90.5 and 100 as 1.66667.
    const QString paperTip =
        hasPaper ? tr("An exam paper has been selected, the total time is %1 minutes")
                       .arg(QString::number(paper.paperValue / 60.0, 'g', 6))
                 : tr("You can choose a test paper and send it to students for self-test");
    settle(m_moreExerciseChoice, hasPaper, manager->m_checkInfo.needExam, paperTip);
}

void CStudyTaskSetting::onChoiceChecked(TaskType type, bool checked) {
    // A reference into the manager, so the assignments below take effect there at once. Nothing is
    // stored in this window, which is how ticks outlast it.
    CheckStudyRoomInfo& check = CStudyRoomManager::instance()->m_checkInfo;
    switch (type) {
    case TASK_SELF_STUDY:
        // The required task stays on whatever checked says.
        check.useFreeStudy = true;
        break;
    case TASK_MICRO_LECTURE:
        check.needMicroLesson = checked;
        break;
    case TASK_MORE_EXERCISE:
        check.needExam = checked;
        break;
    }
}

// Opens the setting of an optional task and puts this window away. Without a live classroom window
// it does nothing, and the same goes for any other type.
void CStudyTaskSetting::onSelectButtonClicked(TaskType type) {
    IClassroomWindow* window = IClassroomWindow::live();
    if (!window) return;
    if (type == TASK_MICRO_LECTURE) {
        window->showMicroLectureSetting(true);
        window->showStudyTaskSetting(false);
    } else if (type == TASK_MORE_EXERCISE) {
        // Set before the two calls below, so that closing the classroom exam and asking for the
        // exam settings both happen with the self-study mark in place.
        CStudyRoomManager::instance()->setInSelfStudyRoomExam(true);
        CClassroomExamManager::instance()->closeClassroomExam();
        // The exam setting opens from the list's acknowledgement.
        CSocketControl::instance()->getExamSettingInfo();
        window->showStudyTaskSetting(false);
    }
}

// An empty list is a normal case and not a failure: the manager is told that no lectures are
// ready, with no toast and no clearing of the preparation. Otherwise the snapshot has to be saved
// before the lectures are announced.
void CStudyTaskSetting::onPrepareMicroLecture() {
    if (CKtVoCore::instance()->m_studyRoomData.isEmpty()) {
        CStudyRoomManager::instance()->setMicroLectureReady(false, -1);
        return;
    }
    requestMicroLectureSnapshot();
}

void CStudyTaskSetting::requestMicroLectureSnapshot() {
    CKtVoCore* core = CKtVoCore::instance();
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    // The request needs a lesson id other than 0 as well as the service API. Lacking either, the
    // teacher sees the same toast and the preparation is dropped; only a missing API is logged.
    if (core->m_courseInfo.lessonId != 0 && api) {
        // The slot is looked up by its text at run time. If its name or parameter types change in
        // the header but not here, the code still compiles and the reply is never delivered.
        api->saveMicroLectureSnapshot(core->m_courseInfo.lessonId, core->m_studyRoomData, this,
                                      SLOT(onSaveMicroLectureSnapshotRequestFinished(const KtVoCore::Request&,
                                                                                    const KtVoCore::Response&)));
        return;
    }
    if (!api) qWarning() << "CStudyTaskSetting: no service API for the micro-lecture snapshot";
    taskToast(tr("failed to ready micro lecture, please check again."), CToastMessage::NOTICE);
    CStudyRoomManager::instance()->clearPrepareInfo(false);
}

// Any code but Success ends the preparation with a toast, which shows the reply's own message or,
// if that is empty, a general text. On success the lectures are announced over the socket.
void CStudyTaskSetting::onSaveMicroLectureSnapshotRequestFinished(const KtVoCore::Request& request,
                                                                  const KtVoCore::Response& response) {
    // The URL carries the access token; a reply might echo it.
    const QString url = KtVoCore::redactAccessToken(request.url());
    qDebug().noquote() << kMicroSnapshotWhere << url
                       << KtVoCore::redactAccessToken(KtVoCore::logExcerpt(response.raw()));
    if (response.code() != KtVoCore::Response::Success) {
        qWarning().noquote() << kMicroSnapshotWhere << url << "error : " << KtVoCore::logExcerpt(response.message());
        taskToast(response.message().isEmpty() ? tr("failed to save micro lecture snapshot.") : response.message(),
              CToastMessage::FAILURE);
        CStudyRoomManager::instance()->clearPrepareInfo(false);
        return;
    }
    CSocketControl::instance()->microLessonReady();
    // Read again because the list can change between the request and its reply. If it is empty by
    // now, the manager gets the same not-ready report as in onPrepareMicroLecture. With lectures
    // left, this slot reports nothing to the manager itself.
    if (CKtVoCore::instance()->m_studyRoomData.isEmpty())
        CStudyRoomManager::instance()->setMicroLectureReady(false, -1);
}

// Sorts the paper into three cases. With no name, id or duration at all, no paper was picked and
// the manager is told so quietly. A complete paper goes on to the snapshot. A partial one, such as
// id 12 with a name but duration 0, is a failure with a toast and a cleared preparation, as is a
// missing API.
void CStudyTaskSetting::onPrepareSelfStudyExam() {
    CStudyRoomManager* manager = CStudyRoomManager::instance();
    const StudyRoomExamInfo paper = manager->studyExamInfo();
    if (paper.paperName.isEmpty() && paper.paperId <= 0 && paper.paperValue <= 0) {
        manager->setStudyExamReady(false, -1);
        return;
    }
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    if (isCompletePaper(paper.paperName, paper.paperId, paper.paperValue) && api) {
        // Only the id and name go into the snapshot. The duration is used later by issueExamPaper,
        // which fetches the paper from the manager again.
        api->saveExamPaperSnapshot(paper.paperId, paper.paperName, this,
                                   SLOT(onSaveExamPaperSnapshotRequestFinished(const KtVoCore::Request&,
                                                                               const KtVoCore::Response&)));
        return;
    }
    if (!api) qWarning() << "CStudyTaskSetting: no service API for the paper snapshot";
    taskToast(tr("failed to lssue exam paper, please check again."), CToastMessage::NOTICE);
    manager->clearPrepareInfo(false);
}

// Follows the same pattern as the lectures' reply, but success leads to issuing the paper, so a
// paper whose snapshot failed is not issued from here.
void CStudyTaskSetting::onSaveExamPaperSnapshotRequestFinished(const KtVoCore::Request& request,
                                                               const KtVoCore::Response& response) {
    const QString url = KtVoCore::redactAccessToken(request.url());
    qDebug().noquote() << kPaperSnapshotWhere << url
                       << KtVoCore::redactAccessToken(KtVoCore::logExcerpt(response.raw()));
    if (response.code() != KtVoCore::Response::Success) {
        qWarning().noquote() << kPaperSnapshotWhere << url << "error : " << KtVoCore::logExcerpt(response.message());
        taskToast(response.message().isEmpty() ? tr("failed to save exam paper snapshot.") : response.message(),
              CToastMessage::FAILURE);
        CStudyRoomManager::instance()->clearPrepareInfo(false);
        return;
    }
    issueExamPaper();
}

// Picks the paper by the kind of room: the manager's paper in a self-study room, the core's
// classroom exam otherwise. It is checked for completeness again because it is read afresh after
// the reply and may have changed since the request.
void CStudyTaskSetting::issueExamPaper() {
    CKtVoCore* core = CKtVoCore::instance();
    const bool selfStudy = core->isSelfStudyRoom();
    bool sent = false;
    if (selfStudy) {
        const StudyRoomExamInfo paper = CStudyRoomManager::instance()->studyExamInfo();
        if (isCompletePaper(paper.paperName, paper.paperId, paper.paperValue)) {
            // The id comes first here and the text second, the reverse of isCompletePaper just
            // above.
            CSocketControl::instance()->lssueExamPaper(paper.paperId, paper.paperName, paper.paperValue);
            sent = true;
        }
    } else {
        const ClassroomExamInfo& exam = core->m_classroomExam;
        if (isCompletePaper(exam.examTypeId, exam.examTemplateId, exam.durationSeconds)) {
            CSocketControl::instance()->lssueExamPaper(exam.examTemplateId, exam.examTypeId, exam.durationSeconds);
            // Tracked for a classroom exam only; a paper issued in a self-study room is not
            // reported here.
            CTrackReporter::instance()->track(QStringLiteral("exam_Issue"), QStringLiteral("0090"));
            sent = true;
        }
    }
    // Still false only when the paper was incomplete, since that is the one path that skips the
    // socket call. It says that the call was made, not that the room received the paper.
    if (sent) return;
    taskToast(tr("failed to lssue exam paper, please check again."), CToastMessage::FAILURE);
    // Outside a self-study room the failure ends with the toast and the manager's preparation
    // state is left as it is.
    if (selfStudy) CStudyRoomManager::instance()->clearPrepareInfo(false);
}
