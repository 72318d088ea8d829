#include "prepareclassmsgbox.h"

#include <QLabel>

CPrepareClassMsgBox::CPrepareClassMsgBox(QWidget* parent)
    : KtBaseMsgBox(370, 202, parent, true, 0, false) {
    showRightButtonOnly();
    setRightButtonText(QStringLiteral("准备上课"));

    m_firstLabel = new QLabel(mainWidget());
    m_firstLabel->setGeometry(0, 50, 370, 20);
    m_firstLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:16px;font-weight:500;color:#282626;}"));
    m_firstLabel->setAlignment(Qt::AlignCenter);
    m_firstLabel->setText(QStringLiteral("若您已做好上课准备请点击“准备上课”"));

    m_secondLabel = new QLabel(mainWidget());
    m_secondLabel->setGeometry(0, 75, 370, 20);
    m_secondLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:15px;font-weight:400;color:rgba(0,0,0,0.4);}"));
    m_secondLabel->setAlignment(Qt::AlignCenter);
    m_secondLabel->setText(QStringLiteral("点击“准备上课”后,系统将通知班主任进行准备"));
}

CPrepareClassMsgBox::~CPrepareClassMsgBox() = default;
