/*
 * Centres a picture and a fixed, translated line of text between two stretches. The background is
 * transparent, so unlike CEmptyExamInfoTip there is no paintEvent to draw one.
 */
#include "cemptyrecordtip.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

CEmptyRecordTip::CEmptyRecordTip(QWidget* parent) : QWidget(parent) {
    setStyleSheet(QStringLiteral(
        "CEmptyRecordTip{background:transparent;}"
        "QLabel#tip_image{min-width:118px;max-width:118px;min-height:98px;max-height:98px;"
        "background:transparent;}"
        "QLabel#tip_text{min-height:17px;background:transparent;font-family:\"Microsoft YaHei\";"
        "font-size:12px;color:rgba(255, 255, 255, 0.5);}"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_imageLabel = new QLabel(this);
    m_imageLabel->setObjectName(QStringLiteral("tip_image"));
    // The style sheet pins this label to 118 by 98 pixels. Scaling makes the pixmap fill that area
    // whatever its own size, without keeping its proportions.
    m_imageLabel->setScaledContents(true);
    m_imageLabel->setPixmap(
        QPixmap(QStringLiteral(":/res/images/answer_question/no_answer_info.png")));
    m_textLabel = new QLabel(tr("No answer record"), this);
    m_textLabel->setObjectName(QStringLiteral("tip_text"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(false);
    layout->addStretch();
    layout->addWidget(m_imageLabel, 0, Qt::AlignHCenter);
    layout->addWidget(m_textLabel, 0, Qt::AlignHCenter);
    layout->addStretch();
}

CEmptyRecordTip::~CEmptyRecordTip() = default;
