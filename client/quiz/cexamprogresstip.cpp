/*
 * Shows a fixed, translated notice in a half-transparent rounded box, which the style sheet
 * describes and paintEvent draws.
 */
#include "cexamprogresstip.h"

#include "examwidgets.h"

#include <QLabel>
#include <QVBoxLayout>

CExamProgressTip::CExamProgressTip(QWidget* parent) : QWidget(parent) {
    // Keeps the area outside the rounded corners see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // The style sheet's radius of 25 is half of this height, which makes both ends full half
    // circles; change the two together.
    setFixedSize(340, 50);
    setStyleSheet(
        QStringLiteral("CExamProgressTip{border-radius:25px;background:rgba(51, 51, 51, 0.7);}"
                       "QLabel#progress_tip{background:transparent;font-family:\"Microsoft YaHei\";"
                       "font-size:14px;color:rgba(254, 180, 63, 1);}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tipLabel = ExamWidgets::label(
        QStringLiteral("progress_tip"),
        tr("An exam in progress, and new exam papers cannot be set temporarily"), this);
    m_tipLabel->setAlignment(Qt::AlignCenter);
    // A translation too long for one line wraps within the fixed width.
    m_tipLabel->setWordWrap(true);
    layout->addWidget(m_tipLabel);
}

CExamProgressTip::~CExamProgressTip() = default;

void CExamProgressTip::paintEvent(QPaintEvent*) {
    ExamWidgets::paintStyledBackground(this);
}
