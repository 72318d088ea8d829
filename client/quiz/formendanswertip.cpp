/*
 * Lays out an icon, a wrapped text and a close glyph in one row and gives them their look by a
 * style sheet set on the strip itself. The strip's own background needs both the sheet's first
 * rule and paintEvent.
 */
#include "formendanswertip.h"

#include "examwidgets.h"
#include "quizbuttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

FormEndAnswerTip::FormEndAnswerTip(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 17, 0);
    row->setSpacing(3);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("tip_icon"));
    icon->setPixmap(QPixmap(QStringLiteral(":/res/images/answer_question/tip.png")));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_content = new QLabel(
        tr("End of answer, click \"Publish Answer\" to show analysis card on the student "
           "side.Please click \"Hide Answer\" to close the answer sheet."),
        this);
    m_content->setObjectName(QStringLiteral("tip_content"));
    m_content->setWordWrap(true);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_content, 1, Qt::AlignLeft | Qt::AlignTop);
    m_closeButton = QuizButtons::glyph(QStringLiteral("close_button"), QChar(0xE70C), 12, this);
    row->addWidget(m_closeButton, 0, Qt::AlignRight | Qt::AlignTop);
    // Hiding keeps the strip and its children alive, so the owner can show it again without
    // building a new one.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);

    // The first rule matches the class name and the others match object names; renaming either
    // without its selector loses the style.
    setStyleSheet(QStringLiteral(
        "FormEndAnswerTip{background:rgba(83, 97, 129, 0.29);border:none;}"
        "QLabel#tip_icon{min-width:10px;max-width:10px;min-height:10px;max-height:10px;"
        "margin-top:3px;background:transparent;}"
        "QLabel#tip_content{min-width:345px;min-height:28px;font-family:\"Microsoft YaHei\";"
        "font-size:12px;font-weight:400;color:rgba(255, 255, 255, 0.8);line-height:14px;"
        "background:transparent;}"
        "QPushButton#close_button{min-width:15px;max-width:15px;min-height:15px;"
        "max-height:15px;border:none;background:transparent;"
        "color:rgba(255, 255, 255, 0.5);}"));
}

FormEndAnswerTip::~FormEndAnswerTip() = default;

void FormEndAnswerTip::paintEvent(QPaintEvent* event) {
    // The event's region is not used. A plain QWidget subclass does not draw a style sheet
    // background by itself, so without this override the strip would be transparent.
    Q_UNUSED(event)
    ExamWidgets::paintStyledBackground(this);
}
