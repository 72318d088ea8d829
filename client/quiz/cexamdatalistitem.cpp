/*
 * Lays out one student's row from a copy of the record and handles the click on its button. The
 * click asks the server for that student's answers and stores the student in the shared
 * m_blankCorrect record, where the code that shows the answers finds them. The counts handed over
 * are read back from the row's own labels, so they match what the row displays.
 */
#include "cexamdatalistitem.h"

#include "core/csocketcontrol.h"
#include "elidedlabel.h"
#include "examwidgets.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "trackreporter.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CExamDataListItem::CExamDataListItem(const ExamCorrectingData& data, QWidget* parent)
    : QWidget(parent), m_data(data) {
    // Lets the style sheet background be drawn for this QWidget subclass without a paintEvent
    // override.
    setAttribute(Qt::WA_StyledBackground);
    // Equal to the size hint that CExamDataInfo::addDataItem gives the list item; change the two
    // together.
    setFixedHeight(25);
    setStyleSheet(QStringLiteral(
        "CExamDataListItem{background:transparent;}"
        "QLabel{background:transparent;color:#FFFFFF;}"
        "QLabel#stu_name,QLabel#exam_duration,QLabel#right_num,QLabel#wrong_num,"
        "QLabel#part_right_num{font-family:\"Microsoft YaHei\";font-size:12px;}"
        "QLabel#stu_name{min-width:100px;max-width:100px;min-height:20px;max-height:20px;}"
        "QLabel#exam_duration{min-width:50px;}"
        "QWidget#correcting_widget{min-width:120px;max-width:140px;min-height:24px;"
        "max-height:24px;background:transparent;}"
        "QLabel#right_icon,QLabel#wrong_icon,QLabel#part_right_icon{"
        "color:rgba(255, 255, 255, 0.5);}"
        "QPushButton#operate_button{min-width:40px;max-width:50px;min-height:20px;"
        "max-height:20px;padding:0px;border:none;background:transparent;"
        "font-family:\"Microsoft YaHei\";font-size:14px;color:#1D91FC;}"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 20, 0);
    row->setSpacing(10);

    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("stu_name"));
    m_nameLabel->setFont(QFont(QStringLiteral("Microsoft YaHei"), 12));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setText(data.userName);
    row->addWidget(m_nameLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addSpacing(10);

    // CExamDataInfo has already bounded timeCost to 0 to 359999 seconds before it builds the row.
    m_timeLabel =
        ExamWidgets::label(QStringLiteral("exam_duration"), formatSeconds(data.timeCost), this);
    m_timeLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_timeLabel);

    auto* counts = new QWidget(this);
    counts->setObjectName(QStringLiteral("correcting_widget"));
    auto* pairs = new QHBoxLayout(counts);
    pairs->setContentsMargins(0, 0, 0, 0);
    pairs->setSpacing(0);
    pairs->addStretch();
    const ExamWidgets::CorrectCounts numbers = ExamWidgets::addCorrectCounts(
        pairs, counts, data.rightCount, data.wrongCount, data.partRightCount, 3);
    // Kept as members because onOperateClicked turns their text back into numbers. The labels must
    // therefore hold plain digits: toInt gives 0 for text it cannot read, so a decorated count
    // would be passed on as 0.
    m_rightNum = numbers.right;
    m_wrongNum = numbers.wrong;
    m_partRightNum = numbers.partRight;
    pairs->addStretch();
    row->addWidget(counts);
    row->addStretch();

    // Decided once, while the row is built. If questionEnd changes later, the caption stays as it
    // is until the list is filled again.
    const bool view = data.reviewed || CKtVoCore::instance()->m_blankCorrect.questionEnd;
    m_operateButton = ExamWidgets::flatButton(QStringLiteral("operate_button"),
                                              view ? tr("View") : tr("Go to Correct"), this);
    row->addWidget(m_operateButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_operateButton, &QPushButton::clicked, this, &CExamDataListItem::onOperateClicked);
}

CExamDataListItem::~CExamDataListItem() = default;

void CExamDataListItem::onOperateClicked() {
    // A reference on purpose: setCurrentUser below has to change the shared record, and on a copy
    // the chosen student would be lost when this function returns.
    CurrentBlankCorrectInfo& correct = CKtVoCore::instance()->m_blankCorrect;
    CSocketControl::instance()->getUserCorrectInfo(correct.questionId, m_data.userId);
    // The panel reads the student from here when the answers arrive.
    correct.setCurrentUser(m_data.userId, m_data.userName, m_data.reviewed,
                           m_rightNum->text().toInt(), m_wrongNum->text().toInt(),
                           m_partRightNum->text().toInt());
    CTrackReporter::instance()->track(
        m_data.reviewed ? QStringLiteral("completion_see") : QStringLiteral("completion_review"),
        QStringLiteral("0090"));
}
