/*
 * Shows a page number with two page buttons and keeps the counter behind them. setPageInfo stores
 * a new state and brings the label and buttons in line with it. stepBack and stepOn move the
 * counter alone, so the text and the buttons stay as they were until the next setPageInfo. The
 * buttons' clicks are not connected here.
 */
#include "cstudentpagebar.h"

#include "quizbuttons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The last two rules round the outer corners of the button pair and rely on the object names the
// constructor gives the buttons.
const char* const kStudentPageBarStyle =
    "QLabel{min-width:50px;max-width:100px;min-height:14px;max-height:14px;"
    "background:transparent;font-family:\"Microsoft YaHei\";font-size:11px;"
    "color:rgba(255, 255, 255, 0.5);}"
    "QPushButton{min-width:18px;max-width:18px;min-height:16px;max-height:16px;padding:0px;"
    "border:none;background:rgba(255, 255, 255, 0.2);color:rgba(255, 255, 255, 0.5);}"
    "QPushButton:hover{background:rgba(255, 255, 255, 0.4);color:rgba(255, 255, 255, 0.7);}"
    "QPushButton:pressed{background:rgba(255, 255, 255, 0.5);color:rgba(255, 255, 255, 0.7);}"
    "QPushButton:disabled{background:rgba(255, 255, 255, 0.1);color:rgba(255, 255, 255, 0.4);}"
    "QPushButton#prev_page{border-top-left-radius:4px;border-bottom-left-radius:4px;}"
    "QPushButton#next_page{border-top-right-radius:4px;border-bottom-right-radius:4px;}";

}  // namespace

// The context pointer is stored, not copied, and is used again by each setPageInfo, so the string
// must outlive the bar; a literal does.
CStudentPageBar::CStudentPageBar(const char* context, const QString& labelName, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("goto_page"));
    setStyleSheet(QLatin1String(kStudentPageBarStyle));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(2);
    m_pageLabel = new QLabel(QCoreApplication::translate(m_context, "1/1Page"), this);
    m_pageLabel->setObjectName(labelName);
    m_pageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden explicitly, so showing the bar does not show the label before setPageInfo allows it.
    m_pageLabel->hide();
    m_prevButton = QuizButtons::glyph(QStringLiteral("prev_page"), QChar(0xE615), 12, this);
    m_nextButton = QuizButtons::glyph(QStringLiteral("next_page"), QChar(0xE61E), 12, this);
    for (QPushButton* b : {m_prevButton, m_nextButton}) {
        b->setEnabled(false);
        b->hide();
    }
    row->addStretch();
    row->addWidget(m_pageLabel);
    row->addSpacing(4);
    row->addWidget(m_prevButton);
    row->addWidget(m_nextButton);
}

CStudentPageBar::~CStudentPageBar() = default;

void CStudentPageBar::setPageInfo(int current, int count) {
    {
        // The label's signals are blocked for this scope only; the blocker's destructor restores
        // the earlier state.
        const QSignalBlocker blocker(m_pageLabel);
        // The text is looked up with its markers and the numbers go in afterwards; untranslated,
        // page 2 of 5 reads "2/5Page".
        m_pageLabel->setText(
            QCoreApplication::translate(m_context, "%1/%2Page").arg(current).arg(count));
    }
    m_pageLabel->setVisible(count >= 2);
    // Both counters must be stored before hasPrevPage and hasNextPage are asked below, since those
    // read the members.
    m_currentPage = current;
    m_pageCount = count;
    m_prevButton->setVisible(count >= 2);
    m_prevButton->setEnabled(hasPrevPage());
    m_nextButton->setVisible(count >= 2);
    m_nextButton->setEnabled(hasNextPage());
}

bool CStudentPageBar::hasPrevPage() const {
    // False at the initial 0 of 0 and on page 1.
    return m_pageCount >= 2 && m_currentPage >= 2;
}

bool CStudentPageBar::hasNextPage() const {
    return m_pageCount >= 2 && m_currentPage < m_pageCount;
}

void CStudentPageBar::stepBack() {
    if (hasPrevPage()) --m_currentPage;
}

void CStudentPageBar::stepOn() {
    // From page 2 of 3 this moves to 3; a further call changes nothing.
    if (hasNextPage()) ++m_currentPage;
}
