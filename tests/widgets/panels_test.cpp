// Small panels: the common tip and guide bubble, the help page's question
// entry (picture from a loopback server), the drawing board and the praise
// tip's placement.
#include "commontip.h"
#include "curve.h"
#include "drawingboardwidget.h"
#include "expandcontractwidget.h"
#include "guidetipmessage.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "praisemessagetip.h"
#include "session/ktvocore.h"
#include "shadowedpanel.h"
#include "toastmessage.h"
#include "toolcontrolwidget.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using WidgetTest::flushEvents;

TEST(CommonTip, TwoPressesToggleAndTheLastIconComesBack) {
    CCommonTip tip;
    tip.resize(160, 30);
    tip.setMovieFile(QStringLiteral(":/res/images/device_detect/voice.gif"));
    tip.setIcon(QStringLiteral(":/res/images/device_detect/voice.png"));
    tip.setIcon(QString());  // empty paths do not replace the kept icon
    tip.setText(QStringLiteral("点击测试"));
    tip.setText(QString());
    EXPECT_EQ(tip.text(), QStringLiteral("点击测试"));
    QSignalSpy clicks(&tip, &CCommonTip::sigClicked);

    QTest::mousePress(&tip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    EXPECT_TRUE(tip.isActive());
    EXPECT_EQ(tip.movie()->state(), QMovie::Running);
    EXPECT_FALSE(tip.iconLabel()->styleSheet().contains(QLatin1String("voice.png")));
    QTest::mousePress(&tip, Qt::RightButton, Qt::NoModifier, QPoint(50, 15));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_TRUE(clicks[0][0].toBool());
    EXPECT_FALSE(clicks[1][0].toBool());
    EXPECT_FALSE(tip.isActive());
    EXPECT_NE(tip.movie()->state(), QMovie::Running);
    EXPECT_TRUE(tip.iconLabel()->styleSheet().contains(
        QLatin1String("border-image:url(:/res/images/device_detect/voice.png);")));
}

TEST(GuideTipMessage, ArrowTipOnTheRightAndMargins) {
    CGuideTipMessage tip;
    tip.setFixedSize(310, 110);
    tip.setArrowOffset(0, 70);
    tip.setArrowDirection(3);
    EXPECT_EQ(tip.contentLayout()->contentsMargins(), QMargins(10, 10, 22, 10));
    tip.setArrowDirection(0);
    EXPECT_EQ(tip.arrowDirection(), 3);
    EXPECT_EQ(tip.contentLayout()->contentsMargins(), QMargins(10, 10, 22, 10));

    const QImage image = WidgetTest::painted(&tip);
    const QColor blue(111, 178, 255);
    // The tip at (W, 76): filled just left of it, empty above and below the arrow.
    EXPECT_EQ(QColor(image.pixel(305, 76)).rgb(), blue.rgb());
    EXPECT_EQ(qAlpha(image.pixel(308, 70)), 0);
    EXPECT_EQ(qAlpha(image.pixel(308, 82)), 0);
    EXPECT_EQ(qAlpha(image.pixel(300, 60)), 0);
    EXPECT_EQ(QColor(image.pixel(200, 60)).rgb(), blue.rgb());

    QSignalSpy button(&tip, &CGuideTipMessage::sigTipButtonClicked);
    tip.tipButton()->click();
    tip.tipButton()->click();
    EXPECT_EQ(button.size(), 2);

    struct Row {
        int direction;
        QMargins margins;
    } rows[] = {{1, {10, 22, 10, 10}}, {2, {22, 10, 10, 10}}, {4, {10, 10, 10, 22}}};
    for (const Row& r : rows) {
        tip.setArrowDirection(r.direction);
        EXPECT_EQ(tip.contentLayout()->contentsMargins(), r.margins) << r.direction;
    }
}

// The dark pop-ups style their panel by its name in their own sheet; its
// shadow is drawn in the margin left around it.
TEST(ShadowedPanel, TheWindowsSheetPaintsThePanelAndItsShadowFillsTheMargin) {
    QWidget window;
    window.setStyleSheet(QStringLiteral(
        "#main_widget{background:rgba(69,69,69,1);border-radius:4px;border:none;}"));
    QWidget* panel = ShadowedPanel::build(&window);
    window.resize(120, 80);
    window.layout()->activate();
    EXPECT_EQ(panel->geometry(), QRect(4, 4, 112, 72));

    const QImage image = WidgetTest::painted(&window);
    EXPECT_EQ(WidgetTest::colourAt(image, QPoint(60, 40)), "#454545");
    EXPECT_EQ(WidgetTest::pixelsNear(image, QRect(4, 4, 112, 72).adjusted(4, 4, -4, -4),
                                     QColor(69, 69, 69), 0),
              104 * 64);
    // Beside each edge the shadow, soft: neither clear nor solid.
    for (const QPoint& p : {QPoint(2, 40), QPoint(117, 40), QPoint(60, 2), QPoint(60, 77)}) {
        const int alpha = qAlpha(image.pixel(p));
        EXPECT_GT(alpha, 0) << p.x() << "," << p.y();
        EXPECT_LT(alpha, 255) << p.x() << "," << p.y();
    }
}

namespace {

class QuestionEntry : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        CKtVoCore::instance()->m_mainWindow = host.get();
    }
    void TearDown() override {
        CKtVoCore::instance()->m_mainWindow = nullptr;
        host.reset();
        flushEvents();
    }
    std::unique_ptr<QWidget> host;
};

}  // namespace

TEST_F(QuestionEntry, FeedbackReportsOnceAndLocks) {
    struct Row {
        int id;
        bool useful;
        int reports;
    } rows[] = {{-1, true, 0}, {-1, false, 0}, {42, true, 1}, {42, false, 1}};
    for (const Row& r : rows) {
        CExpandContractWidget entry(0, nullptr, r.id);
        QSignalSpy feedback(&entry, &CExpandContractWidget::sigFeedback);
        QPushButton* chosen = r.useful ? entry.usefulButton() : entry.uselessButton();
        QPushButton* other = r.useful ? entry.uselessButton() : entry.usefulButton();
        chosen->click();
        EXPECT_EQ(feedback.size(), r.reports) << r.id;
        if (r.reports) {
            EXPECT_EQ(feedback[0][0].toInt(), 42);
            EXPECT_EQ(feedback[0][1].toBool(), r.useful);
        }
        EXPECT_FALSE(other->isEnabled()) << r.id;
        chosen->click();  // a second click on the checked button
        EXPECT_EQ(feedback.size(), r.reports) << r.id;
        EXPECT_EQ(host->findChildren<CToastMessage*>().size(), r.reports ? 1 : 0) << r.id;
        qDeleteAll(host->findChildren<CToastMessage*>());
    }
}

TEST_F(QuestionEntry, HeaderAsksTheOwnerAndQuestionNumbering) {
    CExpandContractWidget entry(2, host.get(), 7);
    entry.setQuestion(QStringLiteral("如何调试麦克风"));
    EXPECT_EQ(entry.showLabel()->text(), QStringLiteral("3.如何调试麦克风"));
    QSignalSpy asks(&entry, &CExpandContractWidget::sigExpandContract);
    host->show();
    flushEvents();
    QTest::mousePress(entry.headWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mousePress(entry.headWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(asks.size(), 2);
    EXPECT_TRUE(asks[0][0].toBool());
    EXPECT_TRUE(asks[1][0].toBool()) << "the owner did not open it";
    entry.setExpand(true);
    EXPECT_TRUE(entry.isExpanded());
    QTest::mousePress(entry.headWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(asks[2][0].toBool());
}

TEST_F(QuestionEntry, PictureScaledToTheEntryWidth) {
    KtVoTest::HttpService service(KtVoTest::HttpService::Mode::Https);
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    service.trustCa();
    service.addRule(HttpMatch().path("/help/a.png"),
                    HttpReply(200)
                        .body(WidgetTest::pngBytes(Qt::darkCyan, 1200, 600))
                        .contentType("image/png"));
    service.addRule(HttpMatch().path("/help/bad.png"), HttpReply(200).body("not a picture"));
    service.addRule(HttpMatch().path("/help/gone.png"), HttpReply(404));
    CExpandContractWidget entry(0, nullptr, 1);
    entry.resize(610, 300);
    entry.loadImage(QString());  // ignored
    // A local file named by the service is never read.
    const QString local = KtVoTest::tempRoot() + QStringLiteral("/square.png");
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WidgetTest::pngBytes(Qt::red, 300, 300));
    file.close();
    KtVoTest::LogCapture log;
    entry.loadImage(QUrl::fromLocalFile(local).toString());
    EXPECT_TRUE(log.contains(QStringLiteral("CExpandContractWidget::loadImage : refused to fetch")))
        << log.text().toStdString();
    entry.loadImage(service.url("/help/bad.png"));
    entry.loadImage(service.url("/help/gone.png"));
    ASSERT_TRUE(service.waitForRequests(2));
    entry.loadImage(service.url("/help/a.png"));
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return entry.imageLabel()->pixmap() && !entry.imageLabel()->pixmap()->isNull(); },
        10000));
    EXPECT_EQ(entry.imageLabel()->pixmap()->size(), QSize(610, 305));
    QTest::qWait(WidgetTest::scaled(200));
    EXPECT_EQ(entry.imageLabel()->pixmap()->size(), QSize(610, 305))
        << "the local square never came";
    EXPECT_EQ(service.requests().size(), 3);
    service.stop();
}

TEST(DrawingBoard, PressReleaseGivesTwoEqualPointsAndOnlyTheLeftButtonDraws) {
    CDrawingBoardWidget board;
    board.resize(300, 200);
    QTest::mousePress(&board, Qt::LeftButton, Qt::NoModifier, QPoint(40, 50));
    EXPECT_TRUE(board.isDrawing());
    QTest::mouseRelease(&board, Qt::LeftButton, Qt::NoModifier, QPoint(40, 50));
    ASSERT_EQ(board.shapes().size(), 1);
    auto* curve = qobject_cast<Curve*>(board.shapes()[0]);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->points(), (QVector<QPoint>{QPoint(40, 50), QPoint(40, 50)}));
    EXPECT_FALSE(board.isDrawing());

    QTest::mousePress(&board, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent rightDrag(QEvent::MouseMove, QPointF(20, 20), Qt::NoButton, Qt::RightButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&board, &rightDrag);
    EXPECT_EQ(board.shapes().size(), 1);
    EXPECT_EQ(curve->points().size(), 2);

    QTest::mousePress(&board, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QMouseEvent drag(QEvent::MouseMove, QPointF(120, 110), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&board, &drag);
    QTest::mouseRelease(&board, Qt::LeftButton, Qt::NoModifier, QPoint(130, 115));
    ASSERT_EQ(board.shapes().size(), 2);
    EXPECT_EQ(qobject_cast<Curve*>(board.shapes()[1])->points().size(), 3);

    const QImage image = WidgetTest::painted(&board);
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(100, 98, 22, 14), QColor(255, 0, 0), 80), 5);
}

TEST(DrawingBoard, ClearingAfterAStrokeFreesEachShapeOnce) {
    auto board = std::make_unique<CDrawingBoardWidget>();
    board->clearBoard();  // empty: only repaints
    QTest::mousePress(board.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(board.get(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    QPointer<AbstractShape> shape = board->shapes().value(0);
    board->clearBoard();
    EXPECT_TRUE(board->shapes().isEmpty());
    flushEvents();
    EXPECT_TRUE(shape.isNull());
    // A stroke left on the board goes with it, also the current one.
    QTest::mousePress(board.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    shape = board->shapes().value(0);
    board.reset();
    flushEvents();
    EXPECT_TRUE(shape.isNull());
}

namespace {

// The tip that showTip made over `parent` (the newest one).
CPraiseMessageTip* lastTip(QWidget* parent) {
    const QList<CPraiseMessageTip*> tips =
        parent->findChildren<CPraiseMessageTip*>(QString(), Qt::FindDirectChildrenOnly);
    return tips.isEmpty() ? nullptr : tips.last();
}

}  // namespace

TEST(PraiseTip, PlacementFromTheReferenceEdges) {
    QWidget window;
    window.setGeometry(100, 200, 1200, 600);
    window.show();
    flushEvents();
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    struct Row {
        Qt::Alignment alignment;
        QPoint offset;
        std::function<QPoint(QSize)> want;
    } rows[] = {
        {Qt::AlignLeft | Qt::AlignBottom, QPoint(77, 85),
         [&](QSize s) { return QPoint(origin.x() + 77, origin.y() + 600 - s.height() - 85); }},
        {Qt::AlignRight | Qt::AlignTop, QPoint(10, 0),
         [&](QSize s) { return QPoint(origin.x() + 1200 - s.width() - 10, origin.y()); }},
        {Qt::AlignHCenter | Qt::AlignVCenter, QPoint(5, -5),
         [&](QSize s) {
             return QPoint(origin.x() + 600 + 5 - s.width() / 2,
                           origin.y() + 300 - 5 - s.height() / 2);
         }},
        {Qt::Alignment(), QPoint(7, 9), [&](QSize) { return QPoint(7, 9); }},
    };
    for (const Row& r : rows) {
        CPraiseMessageTip::showTip(QStringLiteral("获得老师表扬"), &window, r.alignment, r.offset);
        CPraiseMessageTip* tip = lastTip(&window);
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->pos(), r.want(tip->size())) << int(r.alignment);
        EXPECT_TRUE(tip->countTimer()->isActive());
        EXPECT_EQ(tip->countTimer()->interval(), 3000);
        tip->onCountTimerTimeout();
        flushEvents();
        EXPECT_EQ(lastTip(&window), nullptr) << "closed tips delete themselves";
    }
}

TEST(PraiseTip, SecondPraiseLandsOnTheFirst) {
    QWidget window;
    window.setGeometry(100, 200, 800, 600);
    window.show();
    flushEvents();
    CPraiseMessageTip::showTip(QStringLiteral("获得老师表扬"), &window,
                               Qt::AlignLeft | Qt::AlignBottom, QPoint(77, 85));
    CPraiseMessageTip* first = lastTip(&window);
    CPraiseMessageTip::showTip(QStringLiteral("获得老师表扬"), &window,
                               Qt::AlignLeft | Qt::AlignBottom, QPoint(77, 85));
    CPraiseMessageTip* second = lastTip(&window);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->pos(), second->pos());
    EXPECT_TRUE(second->isVisible());
}

TEST(PraiseTip, WithoutReferenceTheScreenIs) {
    CPraiseMessageTip tip;
    tip.resize(200, 40);
    int w = 0, h = 0, full = 0;
    VoClientGlobal::getScreenSize(w, h, full);
    Q_UNUSED(full);
    CPraiseMessageTip::showTip(QStringLiteral("x"), nullptr, Qt::AlignRight | Qt::AlignBottom,
                               QPoint(10, 20));
    bool found = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* t = qobject_cast<CPraiseMessageTip*>(top);
        if (!t || t == &tip) continue;
        found = true;
        EXPECT_EQ(t->pos(), QPoint(w - t->width() - 10, h - t->height() - 20));
        t->onCountTimerTimeout();
    }
    EXPECT_TRUE(found);
    flushEvents();
}
