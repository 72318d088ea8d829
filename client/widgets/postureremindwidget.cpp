#include "postureremindwidget.h"

#include "session/ktvocore.h"

#include <QLabel>
#include <QPushButton>

CPostureRemindWidget::CPostureRemindWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(309, 150);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* background = new QWidget(this);
    background->setGeometry(0, 0, width(), height());
    background->setStyleSheet(
        QStringLiteral("QWidget{border-image:url(:res/images/background/postureremind.png);}"));

    auto* text = new QLabel(this);
    text->setGeometry(15, 20, width() - 30, 100);
    text->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;font-size:14px;color:#FFFFFF;}"));
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    text->setText(
        QStringLiteral("我们在您的视频窗口增加了规范坐姿虚线区，请在开始上课前，调整好座椅高低，与"
                       "摄像头保持合理距离，"
                       "保持您的形象刚好在虚线范围内，以达到整堂课最佳效果～"));

    m_button = new QPushButton(this);
    m_button->setGeometry((width() - 78) / 2, height() - 40, 78, 30);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border:0px solid #EF4C4F;border-radius:15px;"
        "background-color:#FFFFFF;font-size:14px;color:#6FB2FF;}"));
    m_button->setText(QStringLiteral("我知道了"));
    connect(m_button, &QPushButton::clicked, this, &CPostureRemindWidget::sigIknowClicked);
}

CPostureRemindWidget::~CPostureRemindWidget() = default;

void CPostureRemindWidget::onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY) {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    move(mainGlobalPosX + ui.boardRight - width() - 10, mainGlobalPosY + ui.contentTop3 + 15);
}
