#include "posturewidget.h"

#include "session/ktvocore.h"

CPostureWidget::CPostureWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(233, 220);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* background = new QWidget(this);
    background->setGeometry(0, 0, width(), height());
    background->setStyleSheet(
        QStringLiteral("QWidget{border-image:url(:res/images/background/posture.png);}"));
}

CPostureWidget::~CPostureWidget() = default;

void CPostureWidget::onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY) {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // Stands on the bottom edge of the own video, the first tile of the right panel.
    move(mainGlobalPosX + ui.boardRight + ui.rightPanelWidth / 2 - width() / 2,
         mainGlobalPosY + ui.contentTop3 + ui.rightPanelTileHeight - height());
}
