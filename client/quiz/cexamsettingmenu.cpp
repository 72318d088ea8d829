/*
 * Fills the panel supplied by CDarkSettingMenu with the last exam's type and two actions, and
 * carries those actions out. The menu keeps no exam data of its own: the type name and the id are
 * read from CKtVoCore's m_classroomExam when they are needed. The label is therefore only as fresh
 * as the last updateExamInfo call, while a click on the view button uses the id current at that
 * moment.
 */
#include "cexamsettingmenu.h"

#include "cclassroomexammanager.h"
#include "core/csocketcontrol.h"
#include "examwidgets.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "uifeatures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The #names must match those the constructor hands to the ExamWidgets helpers. type_name_label
// has a minimum width but no maximum, so a long type name can widen it.
const char kExamMenuStyle[] =
    "QWidget#main_widget{background:rgba(69, 69, 69, 1);border-radius:4px;}"
    "QLabel{background:transparent;font-family:\"Microsoft YaHei\";}"
    "QLabel#title_label{min-width:56px;max-width:56px;min-height:22px;max-height:22px;"
    "font-size:14px;color:#FFFFFF;}"
    "QLabel#type_name_label{min-width:40px;min-height:22px;max-height:22px;font-size:12px;"
    "color:rgba(255, 255, 255, 0.5);}"
    "QPushButton#view_data_button{min-width:48px;max-width:48px;min-height:22px;"
    "max-height:22px;padding:0px;border:none;background:transparent;"
    "font-family:\"Microsoft YaHei\";font-size:12px;color:#3392FF;}"
    "QWidget#separator_line{background:rgba(255, 255, 255, 0.1);}"
    "QPushButton#reset_button{min-width:88px;max-width:88px;min-height:28px;max-height:28px;"
    "padding:0px;border:1px solid rgba(255, 255, 255, 0.5);border-radius:14px;"
    "background:transparent;font-family:\"Microsoft YaHei\";font-size:14px;color:#FFFFFF;}"
    "QLabel#tip_label{min-width:200px;max-width:200px;min-height:15px;max-height:15px;"
    "font-size:12px;color:rgba(255, 255, 255, 0.5);}";

}  // namespace

CExamSettingMenu::CExamSettingMenu(QWidget* parent)
    : CDarkSettingMenu(QLatin1String(kExamMenuStyle), parent) {
    QWidget* main = mainPanel();

    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 18);
    column->setSpacing(19);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(15, 10, 15, 13);
    row->setSpacing(5);
    row->addWidget(ExamWidgets::label(QStringLiteral("title_label"), tr("Recent Time"), main));
    m_typeNameLabel = ExamWidgets::label(QStringLiteral("type_name_label"), QString(), main);
    // A type name from the server is shown as it is, never as markup.
    m_typeNameLabel->setTextFormat(Qt::PlainText);
    row->addWidget(m_typeNameLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // The stretch keeps the type name beside the title and pushes the view button to the right
    // edge.
    row->addStretch();
    m_viewDataButton =
        ExamWidgets::flatButton(QStringLiteral("view_data_button"), tr("View Data"), main);
    row->addWidget(m_viewDataButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(row);
    column->addWidget(ExamWidgets::line(QStringLiteral("separator_line"), main));
    m_retakeButton =
        ExamWidgets::flatButton(QStringLiteral("reset_button"), tr("Retake Exam"), main);
    column->addWidget(m_retakeButton, 0, Qt::AlignHCenter);
    QLabel* tip = ExamWidgets::label(QStringLiteral("tip_label"),
                                     tr("*Click to open the latest test data*"), main);
    tip->setAlignment(Qt::AlignCenter);
    column->addWidget(tip, 0, Qt::AlignHCenter);

    connect(m_viewDataButton, &QPushButton::clicked, this, &CExamSettingMenu::onViewDataClicked);
    connect(m_retakeButton, &QPushButton::clicked, this, &CExamSettingMenu::onRetakeExamClicked);
}

CExamSettingMenu::~CExamSettingMenu() = default;

// A name "Midterm" is shown as "(Midterm)"; an empty one clears the label, so no bare "()" appears
// and no name from an earlier exam stays behind.
void CExamSettingMenu::updateExamInfo() {
    if (!m_typeNameLabel) return;
    const QString& name = CKtVoCore::instance()->m_classroomExam.examTypeName;
    m_typeNameLabel->setText(name.isEmpty() ? QString() : QStringLiteral("(%1)").arg(name));
}

void CExamSettingMenu::onViewDataClicked() {
    // A reference, not a copy: the flag set below has to reach the shared exam record.
    ClassroomExamInfo& exam = CKtVoCore::instance()->m_classroomExam;
    // An id of -1 means there is no exam to open, so the user gets a failure toast and the record
    // stays untouched.
    if (exam.examId == -1) {
        ExamWidgets::toast(tr("Failed to view exam data"), CToastMessage::FAILURE);
    } else {
        emit Uifeatures::instance()->sigViewExamInfo(QString::number(exam.examId));
        // Until the exam's state changes again the exam button refuses a new exam.
        exam.onReOpen = true;
        // Sent after the flag is set, so that a slot called directly by this signal already reads
        // the new value.
        emit CSocketControl::instance()->sigClassroomExamStatusChanged();
    }
    // Reached on both paths: the menu also goes away after a failed view.
    hide();
}

void CExamSettingMenu::onRetakeExamClicked() {
    // The old exam is closed before the settings for the next one are requested; keep this order.
    CClassroomExamManager::instance()->closeClassroomExam();
    CSocketControl::instance()->getExamSettingInfo();
    hide();
}
