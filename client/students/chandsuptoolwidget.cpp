#include "chandsuptoolwidget.h"

#include "handsanimationbutton.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

CHandsupPushButton::CHandsupPushButton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("CHandsupPushButton"));
    setFixedSize(48, 48);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(4);
    icon_label = new QLabel(QString(QChar(0xE662)), this);
    icon_label->setObjectName(QStringLiteral("icon_label"));
    icon_label->setFixedSize(24, 24);
    icon_label->setAlignment(Qt::AlignCenter);
    icon_label->setFont(VoClientGlobal::iconFont(24));
    column->addWidget(icon_label, 0, Qt::AlignHCenter);
    column->addStretch();
    text_label = new QLabel(QStringLiteral("0/0"), this);
    text_label->setObjectName(QStringLiteral("text_label"));
    column->addWidget(text_label, 0, Qt::AlignHCenter);
    column->addSpacing(5);
    m_hands = new CHandsAnimationButton(this);
    m_hands->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hands->hide();
    setStyleSheet(QStringLiteral(
        "QPushButton#CHandsupPushButton{background:rgba(80,80,80,1);border-radius:24px;}"
        "QLabel#icon_label{color:rgba(255,255,255,0.2);}"
        "QLabel#text_label{font-size:10px;font-weight:500;color:white;}"
        "QLabel#text_label:disabled{color:rgba(255,255,255,0.2);}"));
}

void CHandsupPushButton::startHands() {
    if (!m_hands) return;
    const QPoint p = icon_label->mapTo(this, QPoint(0, 0));
    icon_label->hide();
    m_hands->show();
    m_hands->move(p);
    m_hands->startAnimation(QRect(p, QSize(24, 24)), QRect(p - QPoint(3, 3), QSize(30, 30)));
}

void CHandsupPushButton::stopHands() {
    if (!m_hands) return;
    m_hands->stopAnimation();
    m_hands->hide();
    icon_label->show();
}

void CHandsupPushButton::updateHandsUpCount(int handsUpCount, int handsSum) {
    Q_UNUSED(handsSum)
    if (!icon_label || !text_label || !m_hands) return;
    if (handsUpCount == 0)
        stopHands();
    else if (!m_hands->isAnimating())
        startHands();
    setEnabled(handsUpCount != 0);
    const QString count =
        handsUpCount > 99 ? QStringLiteral("99+") : QString::number(handsUpCount);
    // The same count in both places ("3/3"); the sum is not shown.
    text_label->setText(QStringLiteral("%1/%2").arg(count, count));
}

CHandsupToolWidget::CHandsupToolWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(48, 48);
    setAttribute(Qt::WA_TranslucentBackground);
    m_button = new CHandsupPushButton(this);
    m_button->setGeometry(0, 0, 48, 48);
    m_button->setEnabled(false);
    connect(m_button, &QPushButton::clicked, this, &CHandsupToolWidget::sigHandsupClicked);
}

void CHandsupToolWidget::setHandsUpCount(int handsUpCount, int handsSum) {
    if (handsUpCount < 0) {
        qWarning() << "hands-up tool: handsUpCount" << handsUpCount << "below 0, shown as 0";
        handsUpCount = 0;
    } else if (handsSum > 0 && handsUpCount > handsSum) {
        // More hands than students: the server's sum bounds it. A sum of 0
        // is the classroom's own recount, which carries none.
        qWarning() << "hands-up tool: handsUpCount" << handsUpCount << "above handsSum"
                   << handsSum;
        handsUpCount = handsSum;
    }
    m_handsUpCount = handsUpCount;
    m_handsSum = handsSum;
    m_button->updateHandsUpCount(m_handsUpCount, handsSum);
    // The classroom lowers its tool windows under the stage's tiles; a child
    // lowered below the central widget takes no click, so a hand to answer
    // brings it back up.
    if (m_handsUpCount > 0) raise();
    // Where it stands for whoever clicks it (the demo driver).
    qInfo().noquote() << QStringLiteral("hands-up tool at %1, %2 hands")
                             .arg(VoClientGlobal::globalPlaceText(this))
                             .arg(m_handsUpCount);
}

void CHandsupToolWidget::onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY) {
    Q_UNUSED(mainGlobalPosX)
    Q_UNUSED(mainGlobalPosY)
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // Above the board's tool bar, which sits at the window's real bottom: a
    // classroom made shorter than the design height to fit the screen would
    // otherwise have the tool below its edge.
    const int windowHeight = parentWidget() ? parentWidget()->height() : ui.windowHeight;
    move(ui.boardRight - width() - 10, windowHeight - ui.toolBarHeight - height() - 10);
    // A sibling of the classroom's central widget: above it, or no click reaches it.
    raise();
}

void CHandsupToolWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    raise();
}
