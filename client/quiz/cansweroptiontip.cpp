/*
 * Shows one chart column's figures in a small floating window. The constructor builds the fixed
 * layout once, and setOptionInfo() then refills the same three labels for each column, with the
 * style sheet turning the dot's property into a colour.
 */
#include "cansweroptiontip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The dot takes its bar's colour from its "isCorrect" property (the kind as
// text); the labels stay transparent over the chart's own background rule.
const char* const kTipStyle =
    "CAnswerOptionTip{min-width:35px;min-height:50px;max-height:50px;background:transparent;}"
    "QWidget#main_widget{background:rgba(50, 50, 50, 0.7);border-radius:5px;}"
    "CAnswerOptionTip QLabel{background:transparent;}"
    "QLabel#option_label,QLabel#option_count_label{font-family:\"Microsoft YaHei\";"
    "font-size:14px;font-weight:400;color:#FFFFFF;line-height:21px;}"
    "QLabel#option_tip_label{min-width:10px;max-width:10px;min-height:10px;max-height:10px;"
    "border-radius:5px;}"
    "QLabel#option_tip_label[isCorrect=\"0\"]{background:rgb(79, 121, 219);}"
    "QLabel#option_tip_label[isCorrect=\"1\"]{background:rgb(68, 210, 125);}"
    "QLabel#option_tip_label[isCorrect=\"2\"]{background:rgb(153, 153, 153);}";

}  // namespace

CAnswerOptionTip::CAnswerOptionTip(QWidget* parent) : QWidget(parent) {
    // Qt::ToolTip makes this a window of its own even with a parent, so the parent's edges do not
    // clip it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
    // Lets what lies behind show through outside the rounded corners of main_widget.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QString::fromLatin1(kTipStyle));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("main_widget"));
    outer->addWidget(main);

    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(0);
    m_optionLabel = new QLabel(main);
    m_optionLabel->setObjectName(QStringLiteral("option_label"));
    m_optionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Equals the dot's 10 px plus the row's spacing of 5, so the option's text starts in line with
    // the count below it.
    m_optionLabel->setIndent(15);
    column->addWidget(m_optionLabel);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    m_markLabel = new QLabel(main);
    m_markLabel->setObjectName(QStringLiteral("option_tip_label"));
    m_markLabel->setAlignment(Qt::AlignCenter);
    m_markLabel->setProperty("isCorrect", 1);
    m_countLabel = new QLabel(main);
    m_countLabel->setObjectName(QStringLiteral("option_count_label"));
    m_countLabel->setWordWrap(false);
    m_countLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_markLabel, 0, Qt::AlignLeft);
    row->addWidget(m_countLabel, 0, Qt::AlignLeft);
    row->addStretch();
    column->addLayout(row);
}

CAnswerOptionTip::~CAnswerOptionTip() = default;

// The dot must be polished again because its colour rule is chosen by the property. Kind 2 turns
// it grey; a kind outside 0 to 2 matches no colour rule and leaves it transparent.
void CAnswerOptionTip::setOptionInfo(const QString& label, int count, int kind) {
    m_optionLabel->setText(label);
    m_countLabel->setText(QString::number(count));
    m_markLabel->setProperty("isCorrect", QString::number(kind));
    m_markLabel->style()->unpolish(m_markLabel);
    m_markLabel->style()->polish(m_markLabel);
}
