/*
 * Builds a complete result page in the constructor from one checked copy of the PK info; later
 * activity is limited to the flower movie's delayed start and the close button's signal. A single
 * outcome value drives the crowns, the centre picture and the place of the flowers. The side cards
 * are made by one of two helpers, and they must exist before the code that reads their positions
 * for the crowns and the flowers. Creation order is also stacking order, since a later child
 * widget lies above its earlier siblings.
 */
#include "cpkresultwidget.h"

#include "c1v1widgetgroup.h"
#include "c2v2widgetgroup.h"
#include "pkvisuals.h"

#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>

namespace {

// A side's crown: the winner's (1 vs 1 and groups have their own), the
// loser's, or the draw's on both.
QString crownOf(int outcome, bool isLeft, const QString& winner) {
    // Outcome 1 is a draw, 0 a win for the left; every other value counts as a win for the right.
    if (outcome == 1) return QStringLiteral(":res1/images1/pk/crowndraw.png");
    // With outcome 2 the right side compares false == false and gets the winner's crown, while the
    // left compares false == true and gets the other one.
    return (outcome == 0) == isLeft ? winner : QStringLiteral(":res1/images1/pk/crowncomeon.png");
}

}  // namespace

CPkResultWidget::CPkResultWidget(int width, int height, bool showClose, const PkShowInfo& shown,
                                 QWidget* parent)
    : QWidget(parent) {
    // Everything below reads this checked copy, not the argument, so the cards, the duration and
    // the outcome agree with each other.
    const PkShowInfo info = PkVisuals::checkedInfo(shown, "CPkResultWidget");
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(width, height);

    // Made first so that it stays beneath the board and the close button.
    auto* background = new QWidget(this);
    background->setGeometry(0, 0, width, height);
    background->setStyleSheet(QStringLiteral(
        "QWidget{border-image:url(:res1/images1/pk/pkresultbg.png);background-repeat:no-repeat;}"));

    m_resultWidget = new QWidget(this);
    m_resultWidget->setObjectName(QStringLiteral("resultWidget"));
    m_resultWidget->setFixedSize(730, 442);
    m_resultWidget->move(width / 2 - 365, height / 2 - 221);
    // The object name in the selector keeps the picture on the board itself; a plain QWidget rule
    // would pass down to the cards and labels inside it.
    m_resultWidget->setStyleSheet(
        QStringLiteral("QWidget#resultWidget{border-image:url(:res1/images1/pk/pkresultlist.png);"
                       "background-repeat:no-repeat;}"));

    auto* duration = new QLabel(m_resultWidget);
    duration->setGeometry(m_resultWidget->width() / 2 - 75, 70, 150, 22);
    duration->setStyleSheet(
        QStringLiteral("QLabel{font-weight: 500;font-size:16px;color:#D6812D;}"));
    duration->setAlignment(Qt::AlignCenter);
    const PkVisuals::ElapsedTime elapsed =
        PkVisuals::elapsedTime(info.beginTime, info.endTime, "CPkResultWidget");
    duration->setText(QStringLiteral("时长: %1").arg(PkVisuals::clockText(elapsed)));

    const int outcome = pkOutcome(info);
    if (info.isGroupPk)
        initGroupVsGroup(outcome, info);
    else
        initOneVsOne(outcome, info);

    const bool draw = outcome == 1;
    // The pointer is kept because on a draw the flowers are centred on this picture.
    QWidget* centre =
        createImageWidget(m_resultWidget, QRect(m_resultWidget->width() / 2 - 85, 208, 170, 70),
                          draw ? QStringLiteral(":res1/images1/pk/pkdraw.png")
                               : QStringLiteral(":res1/images1/pk/pkvs.png"));

    // Created after the cards and the centre picture, so the flowers play over them; the 1 vs 1
    // crowns come later and stay above the flowers. The label is taller than the 442 px board, its
    // parent, which clips whatever reaches outside.
    auto* flower = new QLabel(m_resultWidget);
    flower->setFixedSize(468, 546);
    // QLabel does not take ownership of a movie, so the page is made its parent and deletes it.
    m_flowerMovie =
        new QMovie(QStringLiteral(":res1/images1/pk/flower.apng"), QByteArrayLiteral("apng"), this);
    flower->setMovie(m_flowerMovie);
    // With the page as context: a page deleted sooner never starts them.
    QTimer::singleShot(1000, this, [this] { m_flowerMovie->start(); });

    // Group cards received their crown in initGroupVsGroup; here the crowns are separate widgets
    // on the board. The anchor is relative to the card's corner: a card at y 130 has its crown's
    // top at 130 - 17 = 113.
    if (!info.isGroupPk) {
        const QPoint anchor(55, -17);
        const QRect crown(0, 0, 70, 56);
        const QString winner = QStringLiteral(":res1/images1/pk/crownwinpeople.png");
        createImageWidget(m_resultWidget, crown.translated(m_leftGroupWidget->pos() + anchor),
                          crownOf(outcome, true, winner));
        createImageWidget(m_resultWidget, crown.translated(m_rightGroupWidget->pos() + anchor),
                          crownOf(outcome, false, winner));
    }

    const QWidget* flowered = draw ? centre : outcome == 0 ? m_leftGroupWidget : m_rightGroupWidget;
    // The cards, the centre picture and the flower label share the board as parent, so geometry()
    // can be used without mapping coordinates.
    const QPoint middle = flowered->geometry().center();
    flower->move(middle.x() - flower->width() / 2, middle.y() - flower->height() / 2);

    if (showClose) {
        auto* close = new QPushButton(this);
        // A child of the page, not of the board: 40 px wide with 16 px left free at the right
        // edge, hence 56.
        close->setGeometry(width - 56, 16, 40, 40);
        close->setStyleSheet(
            QStringLiteral("QPushButton{border-style:solid;background:transparent;"
                           "border-image:url(:res/images/screenshot/close.png);}"));
        close->setFocusPolicy(Qt::NoFocus);
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QPushButton::clicked, this, &CPkResultWidget::sigWidgetClosedClicked);
    }
}

void CPkResultWidget::initOneVsOne(int outcome, const PkShowInfo& info) {
    // A draw passes true for both sides; otherwise just the winning side gets it.
    m_leftGroupWidget =
        new C1V1WidgetGroup(true, outcome == 0 || outcome == 1, info.leftUsers, m_resultWidget);
    m_rightGroupWidget =
        new C1V1WidgetGroup(false, outcome == 1 || outcome == 2, info.rightUsers, m_resultWidget);
    // Centres at x 190 and 540.
    m_leftGroupWidget->move(190 - m_leftGroupWidget->width() / 2, 130);
    m_rightGroupWidget->move(540 - m_rightGroupWidget->width() / 2, 130);
}

void CPkResultWidget::initGroupVsGroup(int outcome, const PkShowInfo& info) {
    const QString winner = QStringLiteral(":res1/images1/pk/crownwingroup.png");
    // Unlike the 1 vs 1 cards, these take the crown's picture path, chosen here for each side.
    m_leftGroupWidget = new C2V2WidgetGroup(true, crownOf(outcome, true, winner),
                                            info.leftGroupName, info.leftUsers, m_resultWidget);
    m_rightGroupWidget = new C2V2WidgetGroup(false, crownOf(outcome, false, winner),
                                             info.rightGroupName, info.rightUsers, m_resultWidget);
    // Centres at x 160 and 570.
    m_leftGroupWidget->move(160 - m_leftGroupWidget->width() / 2, 115);
    m_rightGroupWidget->move(570 - m_rightGroupWidget->width() / 2, 115);
}
