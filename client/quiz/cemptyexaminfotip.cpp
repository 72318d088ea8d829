/*
 * Stacks a picture over a single line of text and keeps both in the middle with a stretch at
 * either end. The text starts empty, and setTipText fills it in. The style sheet chooses the
 * background by the isTrans property, and paintEvent draws it.
 */
#include "cemptyexaminfotip.h"

#include "examwidgets.h"

#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

CEmptyExamInfoTip::CEmptyExamInfoTip(QWidget* parent) : QWidget(parent) {
    // Neither background rule matches until isTrans is set. Qt evaluates property selectors when
    // it polishes the widget, so a change after that shows only once the style is applied again.
    setStyleSheet(QStringLiteral(
        "CEmptyExamInfoTip[isTrans=\"false\"]{background:rgba(255, 255, 255, 0.04);}"
        "CEmptyExamInfoTip[isTrans=\"true\"]{background:transparent;}"
        "QLabel#no_info_tip_image{min-width:118px;max-width:118px;min-height:98px;"
        "max-height:98px;background:transparent;}"
        "QLabel#no_info_tip_text{min-height:17px;background:transparent;"
        "font-family:\"Microsoft YaHei\";font-size:12px;color:rgba(255, 255, 255, 0.8);}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_imageLabel = ExamWidgets::label(QStringLiteral("no_info_tip_image"), QString(), this);
    m_imageLabel->setScaledContents(true);
    m_imageLabel->setPixmap(QPixmap(QStringLiteral(":/res/images/exam/no_record.png")));
    m_textLabel = ExamWidgets::label(QStringLiteral("no_info_tip_text"), QString(), this);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(false);
    layout->addStretch();
    layout->addWidget(m_imageLabel, 0, Qt::AlignHCenter);
    layout->addWidget(m_textLabel, 0, Qt::AlignHCenter);
    layout->addStretch();
}

CEmptyExamInfoTip::~CEmptyExamInfoTip() = default;

void CEmptyExamInfoTip::setTipText(const QString& text) {
    const QSignalBlocker blocker(m_textLabel);
    m_textLabel->setText(text);
}

void CEmptyExamInfoTip::paintEvent(QPaintEvent*) {
    // A QWidget subclass does not draw its style sheet background by itself; without this the
    // isTrans rules would not show.
    ExamWidgets::paintStyledBackground(this);
}
