// Arrow bubbles, tip bubbles, pop-ups and the scroll widget.
#include "arrowshadowwidget.h"
#include "arrowwidget.h"
#include "basepopupwidget.h"
#include "scrollwidget.h"
#include "tipswidget.h"
#include "widgettest.h"
#include "windowstyle.h"

#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using WidgetTest::flushEvents;
using WidgetTest::scaled;
using WidgetTest::waitUntil;

TEST(ArrowWidget, LayoutLeavesRoomPerPosition) {
    // Each side leaves the shadow size, 6 here, and the arrow's side 7 more: 6 + 7 = 13. The bare
    // position 7 gets the same layout as the bottom ones.
    struct Row {
        int position;
        QMargins margins;
    } rows[] = {
        {CArrowWidget::TOP_CENTER, QMargins(6, 13, 6, 6)},
        {CArrowWidget::TOP_RIGHT, QMargins(6, 13, 6, 6)},
        {CArrowWidget::RIGHT_MIDDLE, QMargins(6, 6, 13, 6)},
        {CArrowWidget::BOTTOM_CENTER, QMargins(6, 6, 6, 13)},
        {CArrowWidget::BOTTOM_LEFT, QMargins(6, 6, 6, 13)},
        {7, QMargins(6, 6, 6, 13)},
    };
    for (const Row& r : rows) {
        CArrowWidget bubble(6, r.position);
        EXPECT_EQ(bubble.layout()->contentsMargins(), r.margins) << r.position;
        EXPECT_EQ(bubble.layout()->spacing(), 0);
        EXPECT_EQ(bubble.layout()->indexOf(bubble.mainWidget()), 0);
    }
}

TEST(ArrowWidget, WindowAndShadow) {
    struct Row {
        const char* what;
        qint16 shadow;
        bool mouseThrough;
    } rows[] = {{"plain", 0, false}, {"shadow 8", 8, false}, {"mouse through", 0, true}};
    for (const Row& r : rows) {
        // A stack object works here only because nothing closes it: with WA_DeleteOnClose set, a
        // close would delete memory that was not allocated with new.
        CArrowWidget bubble(r.shadow, CArrowWidget::TOP_CENTER, nullptr, false, r.mouseThrough);
        // Qt's window types share bits (Tool contains those of Popup and Dialog), so the type is
        // masked out and compared whole; testFlag would not tell them apart reliably.
        EXPECT_EQ(bubble.windowFlags() & Qt::WindowType_Mask, Qt::Tool) << r.what;
        EXPECT_TRUE(bubble.windowFlags().testFlag(Qt::FramelessWindowHint)) << r.what;
        EXPECT_TRUE(bubble.testAttribute(Qt::WA_TranslucentBackground)) << r.what;
        EXPECT_TRUE(bubble.testAttribute(Qt::WA_DeleteOnClose)) << r.what;
        EXPECT_EQ(bubble.testAttribute(Qt::WA_TransparentForMouseEvents), r.mouseThrough);
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(bubble.graphicsEffect());
        EXPECT_EQ(shadow != nullptr, r.shadow > 0) << r.what;
        if (shadow) {
            EXPECT_EQ(shadow->blurRadius(), r.shadow);
            EXPECT_EQ(shadow->offset(), QPointF(0, 0));
            EXPECT_EQ(shadow->color(), QColor(Qt::gray));
        }
        EXPECT_EQ(bubble.fillColor(), QColor(60, 62, 70, 255));
        EXPECT_TRUE(bubble.arrowPoint().isNull());
    }
}

TEST(ArrowWidget, ShadowMovesToTheMainWidget) {
    CArrowShadowWidget shadowed(8, CArrowWidget::TOP_CENTER);
    // The base class puts the effect on the bubble itself, as the test above shows; here it has to
    // sit on the main widget instead, with the same radius.
    EXPECT_EQ(shadowed.graphicsEffect(), nullptr);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(shadowed.mainWidget()->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->blurRadius(), 8);
    CArrowShadowWidget plain(0, CArrowWidget::TOP_CENTER);
    EXPECT_EQ(plain.mainWidget()->graphicsEffect(), nullptr);
}

TEST(ArrowWidget, TipFollowsTheArrowPoint) {
    // Painted headless: the arrow's tip lands on the point, also outside the body.
    auto* bubble = new CArrowWidget(0, CArrowWidget::BOTTOM_CENTER);
    // With no shadow, 33 rows of body and 7 of arrow make the height of 40 expected below; the
    // body ends at row 32 and the arrow takes rows 33 to 39.
    bubble->mainWidget()->setFixedSize(120, 33);
    bubble->move(200, 200);
    bubble->show();
    ASSERT_EQ(bubble->size(), QSize(120, 40));
    for (const QPoint local : {QPoint(30, 39), QPoint(110, 39), QPoint(60, 39)}) {
        // setArrowPoint() takes screen coordinates, while the pixels checked below are counted
        // within the widget.
        bubble->setArrowPoint(bubble->mapToGlobal(local));
        const QImage image = bubble->grab().toImage();
        // Four rows above the tip is row 35, inside the arrow strip and wide enough to be filled.
        // A QColor made from a pixel value ignores its alpha, so this compares the colour alone.
        EXPECT_EQ(QColor(image.pixel(local.x(), local.y() - 4)).rgb(), QColor(60, 62, 70).rgb())
            << local.x();
        // Centred arrows elsewhere are gone.
        if (local.x() != 60) {
            EXPECT_EQ(qAlpha(image.pixel(60, 38)), 0) << local.x();
        }
    }
    delete bubble;
}

TEST(ArrowWidget, ClosesOnDeactivationOnlyWhenAsked) {
    for (bool closes : {true, false}) {
        QPointer<CArrowWidget> bubble = new CArrowWidget(0, 0, nullptr, closes);
        bubble->show();
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(bubble, &deactivate);
        // Closing only schedules the deletion, so the QPointer turns null once the pending events
        // have run.
        flushEvents();
        EXPECT_EQ(bubble.isNull(), closes);
        // When the bubble closed itself the QPointer is null and this delete does nothing;
        // otherwise it frees the bubble that stayed open.
        delete bubble;
    }
}

TEST(TipsWidget, ColoursRadiusAndLabel) {
    auto owner = std::make_unique<QWidget>();
    CTipsWidget* tips = new CTipsWidget(owner.get(), false, "#000000", "#FFFFFF", 4, false);
    EXPECT_EQ(tips->arrowPosition(), CArrowWidget::BOTTOM_CENTER);
    EXPECT_EQ(tips->shadowSize(), 0);
    EXPECT_EQ(tips->fillColor(), QColor("#000000"));
    // Compared as a whole: the radius 4 becomes 4px and the colour text goes in as given, so a
    // change of spacing or order in the style fails here as well.
    EXPECT_EQ(tips->mainWidget()->styleSheet(),
              QStringLiteral("QWidget{border-radius:4px;background-color:#000000;}"));
    EXPECT_EQ(tips->textLabel()->styleSheet(),
              QStringLiteral("QLabel{font-size:12px;font-weight:500;color:#FFFFFF;}"));
    // Qt stores the opacity in steps of 1/255, so it is compared with a tolerance rather than
    // exactly.
    EXPECT_NEAR(tips->windowOpacity(), 0.8, 0.01);
    EXPECT_EQ(tips->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(tips->mainWidget()->layout()->contentsMargins(), QMargins(10, 10, 10, 10));
    tips->setText(QStringLiteral("<font style='color:#fff'>全部文字</font>"));
    EXPECT_EQ(tips->textLabel()->text(), QStringLiteral("<font style='color:#fff'>全部文字</font>"));
    tips->setTextAlignment(Qt::AlignCenter);
    EXPECT_EQ(tips->textLabel()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(tips->closeTimer(), nullptr);
}

TEST(TipsWidget, CloseLaterRestartsTheCount) {
    QPointer<CTipsWidget> tips = new CTipsWidget(nullptr, true, "#000000", "#FFFFFF", 4, true);
    EXPECT_TRUE(tips->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(tips->closeOnDeactivate());
    tips->show();
    tips->closeLater(1000);
    QTimer* timer = tips->closeTimer();
    ASSERT_NE(timer, nullptr);
    tips->closeLater(5000);
    EXPECT_EQ(tips->closeTimer(), timer);  // made once
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 5000);
    // A timer still on the first count would have at most 1000 left, so more than 4000 proves the
    // restart, with nearly a second to spare for a slow machine.
    EXPECT_GT(timer->remainingTime(), 4000);
    // Its end closes and so deletes the bubble.
    QMetaObject::invokeMethod(timer, "timeout");
    // Emitting timeout by hand spares the wait of five seconds, but the deletion is still deferred
    // and needs the event loop to run.
    flushEvents();
    EXPECT_TRUE(tips.isNull());
}

TEST(BasePopupWidget, ClassShadowTakenOffOnceForTwoPopups) {
    QPointer<CBasePopupWidget> first = new CBasePopupWidget;
    first->resize(100, 60);
    first->show();
    EXPECT_TRUE(CBasePopupWidget::classShadowRemoved());
    EXPECT_EQ(KtVoPlatform::WindowStyle::classDropShadowRemovals(), 1);
    first->close();
    QPointer<CBasePopupWidget> second = new CBasePopupWidget;
    second->resize(100, 60);
    second->show();
    // The first popup has been closed by now and the count still stays at 1, so the note that the
    // shadow is off must outlive the popup that took it off.
    EXPECT_EQ(KtVoPlatform::WindowStyle::classDropShadowRemovals(), 1);
    for (CBasePopupWidget* p : {second.data()}) {
        EXPECT_EQ(p->windowFlags() & Qt::WindowType_Mask, Qt::Popup);
        EXPECT_TRUE(p->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
        EXPECT_TRUE(p->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(p->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(p->mainWidget()->objectName(), QStringLiteral("MainWidget"));
        EXPECT_EQ(p->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    }
    second->close();
    flushEvents();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST(ScrollWidget, ContentFillsFromTheTop) {
    CScrollWidget scroll;
    scroll.resize(200, 300);
    auto* item = new QLabel(QStringLiteral("第一项"));
    item->setFixedHeight(40);
    scroll.m_contentLayout->addWidget(item);
    scroll.show();
    flushEvents();
    EXPECT_TRUE(scroll.m_scrollArea->widgetResizable());
    EXPECT_EQ(scroll.m_contentWidget->y(), 0);
    // Half of the window's 300: a content widget stretched over the area would come near 300,
    // while a single item of 40 stays far below 150.
    EXPECT_LT(scroll.m_contentWidget->height(), 150);  // the stretch takes the rest
    // The run of spaces is part of the style text and must match character for character.
    EXPECT_TRUE(scroll.m_scrollArea->verticalScrollBar()->styleSheet().contains(
        QStringLiteral("transparent;}            QScrollBar::handle:vertical{")));
    EXPECT_TRUE(scroll.m_scrollArea->horizontalScrollBar()->styleSheet().endsWith(
        QStringLiteral("QScrollBar::sub-line:horizontal {width: 0px;}")));
}
