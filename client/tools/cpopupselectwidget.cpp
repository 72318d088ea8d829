/*
 * Rebuilds a column of subject rows from each new list and reports the chosen subject through one
 * signal, sent both for the first row of a new list and for a clicked row.
 */
#include "cpopupselectwidget.h"

#include "cselectbutton.h"
#include "redpacketrules.h"

#include <QVBoxLayout>

CPopupSelectWidget::CPopupSelectWidget(QWidget* parent) : CBasePopupWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedWidth(270);
    m_mainWidget->setStyleSheet(
        QStringLiteral("QWidget#MainWidget{border-radius:4px;background-color:#313131;}"));
    m_layout = new QVBoxLayout(m_mainWidget);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(60);
}

CPopupSelectWidget::~CPopupSelectWidget() = default;

void CPopupSelectWidget::setSubjects(const QList<RedPacketsSubject>& subjects) {
    // Deleting a row also takes it out of the layout and its parent, so clearing the pointers is
    // enough.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (RedPacketsSubject subject : subjects) {
        // The text is filled into the loop's copy, so the signal later carries it along with the
        // subject.
        subject.reservedText = RedPacketRules::subjectText(subject.subjectType);
        auto* row = new CSelectButton(subject, m_mainWidget);
        row->setFixedSize(270, 30);
        connect(row, &QPushButton::clicked, this, &CPopupSelectWidget::onSelectButtonClicked);
        // A place past the end appends: the list fills up in any arrival order.
        const int at = RedPacketRules::subjectRow(subject.subjectType, subjects.size());
        m_rows.insert(qMin(at, m_rows.size()), row);
    }
    if (!m_rows.isEmpty()) m_rows.first()->setSelected(true);
    for (CSelectButton* row : m_rows) m_layout->addWidget(row);
    // Three rows make 90 px. An empty list keeps the constructor's 60 px and reports no subject.
    setFixedHeight(m_rows.isEmpty() ? 60 : 30 * m_rows.size());
    if (!m_rows.isEmpty()) emit sigRedPacketsSubjectChanged(m_rows.first()->subject());
}

void CPopupSelectWidget::onSelectButtonClicked() {
    auto* clicked = qobject_cast<CSelectButton*>(sender());
    if (!clicked) return;
    for (CSelectButton* row : m_rows) row->setSelected(row == clicked);
    emit sigRedPacketsSubjectChanged(clicked->subject());
    hide();
}
