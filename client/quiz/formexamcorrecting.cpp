/*
 * Shows how far the correcting of one question has come: its title with a tip on publishing, three
 * head counts, and below them either the data page or an empty tip. The constructor builds all of
 * it with zero counts. setBasicInfo then fills the head and the counts and returns the data page
 * to page 1, while updateCorrectInfo supplies the rows and decides which page of the stack is
 * seen. Neither call does the other's work, so new basic info leaves the visible stack page as it
 * is.
 */
#include "formexamcorrecting.h"

#include "cemptyexaminfotip.h"
#include "cexamdatainfo.h"
#include "examwidgets.h"
#include "quizbuttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr const char* kExamCorrectingWhere = "FormExamCorrecting";

// A count of the basic info as shown: below 0 is logged and shown as 0.
int shownBasicCount(const BlankAnswerInfo& info, const char* field, int value) {
    if (value >= 0) return value;
    // All three values go in with one arg call, so a percent sign within the question id is not
    // taken for a placeholder.
    ExamWidgets::warn(kExamCorrectingWhere,
                      QStringLiteral("question \"%1\": \"%2\" is %3, shown as 0")
                          .arg(info.questionId, QLatin1String(field), QString::number(value)));
    return 0;
}

}  // namespace

FormExamCorrecting::FormExamCorrecting(QWidget* parent) : QWidget(parent) {
    QWidget* main = ExamWidgets::correctingFrame(this);
    setStyleSheet(QStringLiteral(
        "QWidget#main_widget{background:rgba(69, 69, 69, 1);border-radius:8px;}"
        "QLabel{background:transparent;}"
        "QLabel#title_label{font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;"
        "color:#FFFFFF;}"
        "QLabel#sub_title_label{padding-top:5px;font-family:\"Microsoft YaHei\";font-size:12px;"
        "color:rgba(255, 255, 255, 0.5);}"
        "QLabel#sub_title_label[isPublished=\"true\"]{color:#EF4F4C;}"
        "QPushButton#close_button{min-width:24px;max-width:24px;min-height:24px;max-height:24px;"
        "padding:0px;border:none;background:transparent;color:rgba(255, 255, 255, 0.5);}"
        "QPushButton#close_button:hover{color:#FFFFFF;}"
        "QWidget#head_separator{background:rgba(255, 255, 255, 0.1);}"
        "QWidget#count_row QLabel{min-height:22px;max-height:22px;font-family:\"Microsoft YaHei\";"
        "font-size:14px;color:rgba(255, 255, 255, 0.8);}"
        "QWidget#count_row QLabel#right_num_label,QWidget#count_row QLabel#corrected_num_label{"
        "color:#44D27D;}"));

    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 40);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(20, 12, 20, 13);
    head->setSpacing(0);
    m_titleLabel = ExamWidgets::label(QStringLiteral("title_label"), QString(), main);
    // A question's title is shown as it is, never as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    // The title has to stay on one line, since fitCorrectingTitle shortens it to a single line's
    // width.
    m_titleLabel->setWordWrap(false);
    m_subTitleLabel = ExamWidgets::label(QStringLiteral("sub_title_label"), QString(), main);
    m_subTitleLabel->setWordWrap(false);
    // The sheet's rule for isPublished "true" turns the tip red. The property starts as false and
    // is switched by setPublished together with the text.
    ExamWidgets::setSelector(m_subTitleLabel, "isPublished", false);
    m_closeButton = QuizButtons::glyph(QStringLiteral("close_button"), QChar(0xE70C), 16, main);
    head->addWidget(m_titleLabel);
    head->addWidget(m_subTitleLabel);
    head->addStretch();
    head->addWidget(m_closeButton);
    column->addLayout(head);
    column->addWidget(ExamWidgets::line(QStringLiteral("head_separator"), main));
    column->addSpacing(20);

    auto* countRow = new QWidget(main);
    countRow->setObjectName(QStringLiteral("count_row"));
    auto* counts = new QHBoxLayout(countRow);
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(0);
    counts->addStretch();
    // Adds a caption, a number and a unit, and returns the number's label only, as the other two
    // never change. The number reads 0 until setCounts runs.
    const auto group = [&](const char* caption, const QString& captionText, const char* number,
                           const char* unit) {
        counts->addWidget(ExamWidgets::label(QLatin1String(caption), captionText, countRow));
        QLabel* value = ExamWidgets::label(QLatin1String(number), QStringLiteral("0"), countRow);
        counts->addWidget(value);
        counts->addWidget(ExamWidgets::label(QLatin1String(unit), tr("Ren"), countRow));
        return value;
    };
    // This member holds the number of submissions, not of right answers: setCounts writes
    // submitCount into it.
    m_rightNumLabel =
        group("submitted_label", tr("Submitted:"), "right_num_label", "right_unit_label");
    counts->addSpacing(30);
    m_correctedNumLabel =
        group("corrected_label", tr("Corrected:"), "corrected_num_label", "corrected_unit_label");
    counts->addSpacing(30);
    // In this group total_num_label names the caption and total_label the number, so a style rule
    // for the number has to use the latter.
    m_totalLabel = group("total_num_label", tr("Class Total:"), "total_label", "total_unit_label");
    counts->addStretch();
    column->addWidget(countRow);
    column->addSpacing(20);

    m_stack = new QStackedLayout;
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_emptyTip = new CEmptyExamInfoTip(main);
    m_emptyTip->setObjectName(QStringLiteral("empty_record_tip"));
    m_emptyTip->setTipText(tr("No exam data"));
    ExamWidgets::setSelector(m_emptyTip, "isTrans", true);
    m_dataInfo = new CExamDataInfo(main);
    m_dataInfo->setObjectName(QStringLiteral("exam_data_info"));
    m_stack->addWidget(m_emptyTip);
    m_stack->addWidget(m_dataInfo);
    // The data page is shown from the start; the empty tip appears only after updateCorrectInfo
    // has received a result without rows.
    m_stack->setCurrentWidget(m_dataInfo);
    auto* stackRow = new QHBoxLayout;
    stackRow->setContentsMargins(0, 0, 0, 0);
    stackRow->addStretch();
    stackRow->addLayout(m_stack);
    stackRow->addStretch();
    column->addLayout(stackRow, 1);

    // close, unlike hide, also passes through closeEvent and respects a delete-on-close attribute
    // if the owner sets one.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

FormExamCorrecting::~FormExamCorrecting() = default;

namespace {

// The head row's room for the title: the frame less the row's margins, the
// close button and the published tip.
constexpr int kCorrectingHeadRoom = 480 - 40 - 24;

// A question's title as plain text on one line, shortened to the room the
// published tip leaves; the whole title is the tool tip.
void fitCorrectingTitle(QLabel* title, QLabel* tip, const QString& text) {
    // Fonts from the style sheet apply only once a widget is polished. Before the first show, the
    // widths measured below would otherwise come from the default font.
    title->ensurePolished();
    tip->ensurePolished();
    // The fixed room is 480 - 40 - 24 = 416 px: a tip 180 px wide leaves 236 for the title, and
    // one wider than 416 leaves 0 rather than a negative width.
    const int room = qMax(0, kCorrectingHeadRoom - tip->sizeHint().width());
    const QSignalBlocker blocker(title);
    // A title that fits comes back unchanged and so gets an empty tool tip below, which also
    // clears the one of an earlier, longer title.
    title->setText(title->fontMetrics().elidedText(text, Qt::ElideRight, room));
    // The tool tip reads markup: the title goes in as escaped text.
    title->setToolTip(text.size() > title->text().size()
                          ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal)
                          : QString());
}

}  // namespace

void FormExamCorrecting::setBasicInfo(const BlankAnswerInfo& info) {
    setTitle(info.title);
    // Has to come before the title is fitted: the published and unpublished tips differ in length,
    // and the title gets the room the current one leaves.
    setPublished(info.questionEnd);
    fitCorrectingTitle(m_titleLabel, m_subTitleLabel, info.title);
    setCounts(info);
    // Returns to the first page and passes the page count back as it stands, as this call has no
    // new one to give.
    m_dataInfo->setPageInfo(1, m_dataInfo->pageCount());
}

void FormExamCorrecting::updateCorrectInfo(const ExamCorrectInfo& info) {
    // The data page is not told of an empty result: it keeps its former rows, hidden behind the
    // tip, until the next result with rows replaces them.
    if (info.rows.isEmpty()) {
        m_stack->setCurrentWidget(m_emptyTip);
        return;
    }
    // Filled before it is brought to the front, so the switch does not reveal the former rows.
    m_dataInfo->setCorrectInfo(info);
    m_stack->setCurrentWidget(m_dataInfo);
}

QWidget* FormExamCorrecting::shownPage() const {
    return m_stack->currentWidget();
}

void FormExamCorrecting::setTitle(const QString& title) {
    const QSignalBlocker blocker(m_titleLabel);
    // Puts in the whole title without shortening it or setting a tool tip; setBasicInfo does both
    // afterwards through fitCorrectingTitle.
    m_titleLabel->setText(title);
}

void FormExamCorrecting::setPublished(bool published) {
    m_subTitleLabel->setText(published
                                 ? tr("You can not correct for answer published")
                                 : tr("Students can view after pushlished with correct result"));
    ExamWidgets::setSelector(m_subTitleLabel, "isPublished", published);
}

void FormExamCorrecting::setCounts(const BlankAnswerInfo& info) {
    // Each count is checked on its own and not against the others: 12 submitted, -1 reviewed and
    // 30 in the class show as 12, 0 and 30, with one warning.
    m_rightNumLabel->setText(
        QString::number(shownBasicCount(info, "submitCount", info.submitCount)));
    m_correctedNumLabel->setText(
        QString::number(shownBasicCount(info, "reviewedCount", info.reviewedCount)));
    m_totalLabel->setText(
        QString::number(shownBasicCount(info, "allUserCount", info.allUserCount)));
}
