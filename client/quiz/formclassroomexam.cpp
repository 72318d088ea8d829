/*
 * Builds the classroom exam window and passes data between its callers, the server requests and
 * two pages held in a stacked layout. The constructor reads the self-study state and lets it
 * decide the size, the margins and which header and tab widgets are visible. Later calls bring the
 * setting info and the records, which go on to the pages. A click on the record tab turns the page
 * and asks for the records anew. The close button and the record page ask for closing through a
 * Uifeatures signal, while the back button closes the window directly.
 */
#include "formclassroomexam.h"

#include "core/csocketcontrol.h"
#include "cstudyroommanager.h"
#include "examwidgets.h"
#include "formexamrecord.h"
#include "formexamsetting.h"
#include "iconbutton.h"
#include "quizbuttons.h"
#include "session/ktvocore.h"
#include "uifeatures.h"
#include "voclientglobal.h"

#include <QButtonGroup>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr const char* kClassroomExamWhere = "FormClassroomExam";
// These are both the button ids in the tab group and the page indexes, so onTabClicked passes the
// id straight to the stack. The constructor must add the pages in this order.
constexpr int kSettingTab = 0;
constexpr int kRecordTab = 1;

// The exam's status as the window reads it: one outside the known values
// (-1 none to 4 closed) is logged and read as no exam.
int shownExamStatus() {
    // Read afresh on each call. A status of 7, say, is logged and becomes -1, so
    // setExamSettingInfo takes the exam as not started and leaves the setting page enabled.
    const int status = CKtVoCore::instance()->m_classroomExam.status;
    if (status >= -1 && status <= 4) return status;
    ExamWidgets::warn(kClassroomExamWhere,
                      QStringLiteral("exam \"status\" is %1, taken as no exam").arg(status));
    return -1;
}

}  // namespace

// m_selfStudy is set before the body runs because the size, the spacings and the build methods
// depend on it. Widgets a mode does without are still created and then hidden, so the connects and
// the accessors have an object in both modes.
FormClassroomExam::FormClassroomExam(QWidget* parent)
    : QWidget(parent), m_selfStudy(CStudyRoomManager::instance()->isInSelfStudyRoomExam()) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // close() also destroys the window, so a plain pointer kept elsewhere must not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(600, m_selfStudy ? 440 : 536);

    QWidget* main = ExamWidgets::shadowedMain(this, 10, 10, QColor(0x32, 0x32, 0x32));

    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    column->addLayout(buildHeader(main));
    column->addWidget(ExamWidgets::line(QStringLiteral("head_separator"), main));
    // With the tabs hidden their row has no height, so the gaps around it go too: 16 + 10 pixels
    // normally, none in self-study.
    column->addSpacing(m_selfStudy ? 0 : 16);
    column->addLayout(buildTabs(main));
    column->addSpacing(m_selfStudy ? 0 : 10);

    m_pages = new QStackedLayout;
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->setSpacing(0);
    m_examSetting = new FormExamSetting(main);
    m_examSetting->setObjectName(QStringLiteral("exam_setting"));
    m_examRecord = new FormExamRecord(main);
    m_examRecord->setObjectName(QStringLiteral("exam record"));
    m_pages->addWidget(m_examSetting);
    m_pages->addWidget(m_examRecord);
    m_pages->setCurrentIndex(kSettingTab);
    column->addLayout(m_pages, 1);

    // The connects need the header buttons, the tab group and the record page, so they follow the
    // build calls and the creation of the pages.
    connect(m_backButton, &QPushButton::clicked, this, &FormClassroomExam::onBackClicked);
    // Emits a request and leaves the closing to the signal's receivers. The connects below pass
    // this as context, which ends them together with the window.
    const auto askClose = [] {
        emit Uifeatures::instance()->sigShowClassroomExamSetting(false, nullptr);
    };
    connect(m_closeButton, &QPushButton::clicked, this, askClose);
    connect(m_examRecord, &FormExamRecord::sigCloseClassroomExam, this, askClose);
    connect(m_tabGroup, &QButtonGroup::idClicked, this, &FormClassroomExam::onTabClicked);
    // Set once the pages exist: set before, it kept the pages' own sheets
    // from their lists and bars.
    setStyleSheet(QStringLiteral(
        "QWidget#main_widget{background:rgba(69, 69, 69, 1);border-radius:8px;}"
        "CIconButton#back_button{min-width:120px;max-width:120px;min-height:26px;"
        "max-height:26px;border:none;background:transparent;padding:0px;}"
        "CIconButton#back_button QLabel{background:transparent;}"
        "CIconButton#back_button QLabel#icon{color:rgba(255, 255, 255, 0.5);}"
        "CIconButton#back_button QLabel#text{font-family:\"Microsoft YaHei\";font-size:16px;"
        "font-weight:500;color:#FFFFFF;}"
        "QLabel#head_label{background:transparent;font-family:\"Microsoft YaHei\";"
        "font-size:16px;font-weight:500;color:#FFFFFF;min-height:25px;max-height:25px;}"
        "QPushButton#close_button{min-width:24px;max-width:24px;min-height:24px;max-height:24px;"
        "padding:0px;border:none;background:transparent;color:rgba(255, 255, 255, 0.5);}"
        "QPushButton#close_button:hover{color:#FFFFFF;}"
        "QWidget#head_separator{background:rgba(255, 255, 255, 0.1);}"
        "QPushButton#exam_setting_button,QPushButton#exam_record_button{min-width:90px;"
        "max-width:90px;min-height:32px;max-height:32px;padding:0px;"
        "border:2px solid rgba(106, 106, 106, 1);background:rgba(69, 69, 69, 1);"
        "font-family:\"Microsoft YaHei\";font-size:14px;color:rgba(255, 255, 255, 0.3);}"
        "QPushButton#exam_setting_button{border-top-left-radius:4px;"
        "border-bottom-left-radius:4px;}"
        "QPushButton#exam_record_button{border-top-right-radius:4px;"
        "border-bottom-right-radius:4px;}"
        "QPushButton#exam_setting_button:checked,QPushButton#exam_record_button:checked{"
        "background:rgba(106, 106, 106, 1);color:#FFFFFF;}"));
}

FormClassroomExam::~FormClassroomExam() = default;

// The returned layout has no parent until the constructor adds it to the column; the widgets
// belong to main from the start.
QLayout* FormClassroomExam::buildHeader(QWidget* main) {
    auto* head = new QHBoxLayout;
    head->setContentsMargins(m_selfStudy ? 12 : 20, 12, 20, 13);
    head->setSpacing(0);
    // Loaded before iconFont() is asked for below: the glyphs are private-use characters, which
    // ordinary text fonts do not draw.
    VoClientGlobal::loadIconFont();
    m_backButton = new CIconButton(main, 1);
    m_backButton->setObjectName(QStringLiteral("back_button"));
    m_backButton->setIconAndText(QChar(0xE650), tr("Break through the question"));
    m_backButton->setFont(VoClientGlobal::iconFont(15));
    // The style sheet names a font for the button's text label but only a colour for its icon
    // label, so the glyph's font is set on that label here.
    m_backButton->iconLabel()->setFont(VoClientGlobal::iconFont(15));
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setFlat(true);
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->setVisible(m_selfStudy);
    m_headLabel = ExamWidgets::label(QStringLiteral("head_label"), tr("Classroom Exam"), main);
    m_headLabel->setVisible(!m_selfStudy);
    m_closeButton = QuizButtons::glyph(QStringLiteral("close_button"), QChar(0xE70C), 16, main);
    m_closeButton->setVisible(!m_selfStudy);
    head->addWidget(m_backButton);
    head->addWidget(m_headLabel);
    head->addStretch();
    head->addWidget(m_closeButton);
    return head;
}

QLayout* FormClassroomExam::buildTabs(QWidget* main) {
    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(0);
    m_examSettingButton =
        ExamWidgets::flatButton(QStringLiteral("exam_setting_button"), tr("Exam Setting"), main);
    m_examRecordButton =
        ExamWidgets::flatButton(QStringLiteral("exam_record_button"), tr("Exam Record"), main);
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    for (QPushButton* tab : {m_examSettingButton, m_examRecordButton}) {
        // Must precede the setChecked() below, which Qt ignores on a button that is not checkable.
        tab->setCheckable(true);
        tab->setVisible(!m_selfStudy);
    }
    m_tabGroup->addButton(m_examSettingButton, kSettingTab);
    m_tabGroup->addButton(m_examRecordButton, kRecordTab);
    // Agrees with the page the constructor makes current. idClicked comes from clicks and not from
    // setChecked(), so this sends no request.
    m_examSettingButton->setChecked(true);
    tabs->addStretch();
    tabs->addWidget(m_examSettingButton);
    tabs->addWidget(m_examRecordButton);
    tabs->addStretch();
    return tabs;
}

void FormClassroomExam::setExamSettingInfo(const ExamSettingInfo& info) {
    m_examSettingInfo = info;
    if (!m_examSetting) return;
    m_examSetting->setExamSettingInfo(m_examSettingInfo);
    // Asks the manager again instead of using m_selfStudy: this choice follows the room's state
    // now, while the layout keeps the state from construction.
    if (CStudyRoomManager::instance()->isInSelfStudyRoomExam()) {
        // Only 1 counts as started. With -1, 0, 2, 3 or 4 the page is enabled and the tip is off,
        // which also undoes an earlier lock.
        const bool started = shownExamStatus() == 1;
        m_examSetting->setEnabled(!started);
        m_examSetting->showProgressTip(started);
    } else {
        m_examSetting->updateExamTypes();
    }
    m_examSetting->setPaperList(m_examSettingInfo.examContents);
}

// Passed straight on without a copy here, unlike the setting info.
void FormClassroomExam::updateExamRecords(const ExamRecordInfo& records) {
    if (m_examRecord) m_examRecord->setExamRecords(records.records);
}

void FormClassroomExam::onTabClicked(int id) {
    // The page turns before the request goes out, so it shows the records it already holds until
    // updateExamRecords brings others.
    m_pages->setCurrentIndex(id);
    // Asked on every click, the checked tab too: the list may have changed.
    if (id == kRecordTab) CSocketControl::instance()->getExamRecordInfo();
}

void FormClassroomExam::onBackClicked() {
    // Closes only when the call returns true; otherwise the exam window stays open.
    if (ExamWidgets::showStudyTaskSetting()) close();
}
