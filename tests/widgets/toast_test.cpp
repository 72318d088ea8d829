// The three toasts: label, sliding message and speech bubble.
#include "toastlabel.h"
#include "toastmessage.h"
#include "toastwidget.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>

#include <memory>

using WidgetTest::flushEvents;
using WidgetTest::scaled;
using WidgetTest::waitUntil;

namespace {

std::unique_ptr<QWidget> shownWindow(const QRect& geometry) {
    auto w = std::make_unique<QWidget>();
    w->setGeometry(geometry);
    w->show();
    return w;
}

QLabel* toastLabel(QWidget* window, const QString& name) {
    return window->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

// Every position a widget moved to.
class MoveLog : public QObject {
public:
    explicit MoveLog(QWidget* w) { w->installEventFilter(this); }
    QList<QPoint> positions;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Move) positions << static_cast<QWidget*>(o)->pos();
        return false;
    }
};

}  // namespace

TEST(ToastLabel, CentredOrAboveARect) {
    auto w = shownWindow(QRect(0, 0, 400, 300));  // contents centre (199, 149)
    struct Row {
        const char* name;
        std::optional<QRect> above;
    } rows[] = {
        {"centred", std::nullopt},
        {"above", QRect(50, 200, 100, 20)},
        {"above a rect near the top", QRect(50, 10, 100, 20)},
    };
    for (const Row& r : rows) {
        if (r.above)
            CToastLabel::showToastAboveRect(QStringLiteral("已保存"), w.get(), *r.above, 2000, r.name);
        else
            CToastLabel::showToast(QStringLiteral("已保存"), w.get(), 2000, r.name);
        QLabel* label = toastLabel(w.get(), r.name);
        ASSERT_NE(label, nullptr) << r.name;
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->testAttribute(Qt::WA_DeleteOnClose));
        const int y = r.above ? r.above->top() - label->height() : 149 - label->height() / 2;
        EXPECT_EQ(label->pos(), QPoint(199 - label->width() / 2, y)) << r.name;
        delete label;
    }
}

TEST(ToastLabel, LongTextIsCutNotWrapped) {
    auto w = shownWindow(QRect(0, 0, 1000, 300));
    const QString text(200, QChar(0x6587));
    CToastLabel::showToast(text, w.get(), 2000, QStringLiteral("long"));
    QLabel* label = toastLabel(w.get(), QStringLiteral("long"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->width(), 640);
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->text(), text);
    delete label;
}

TEST(ToastLabel, ClosedByItsTimer) {
    auto w = shownWindow(QRect(0, 0, 400, 300));
    CToastLabel::showToast(QStringLiteral("稍后关闭"), w.get(), 50, QStringLiteral("timed"));
    QPointer<QLabel> label = toastLabel(w.get(), QStringLiteral("timed"));
    ASSERT_FALSE(label.isNull());
    EXPECT_TRUE(waitUntil([&] { return label.isNull(); }));
}

TEST(Toasts, NoWindowShowsNothing) {
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const int before = QApplication::allWidgets().size();
    CToastLabel::showToast(QStringLiteral("无窗口"), nullptr, 2000);
    CToastLabel::showToastAboveRect(QStringLiteral("无窗口"), nullptr, QRect(0, 0, 10, 10), 2000);
    CToastMessage::showToast(QStringLiteral("无窗口"), 0, nullptr, 3000);
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

TEST(ToastMessage, SlidesDownRestsAndSlidesBack) {
    auto w = shownWindow(QRect(100, 200, 400, 300));
    CToastMessage::showToast(QStringLiteral("老师开启了录制"), CToastMessage::NOTICE, w.get(), 3000,
                             QStringLiteral("record_toast"));
    QPointer<CToastMessage> toast = w->findChild<CToastMessage*>();
    ASSERT_FALSE(toast.isNull());
    EXPECT_EQ(toast->objectName(), QStringLiteral("record_toast"));
    EXPECT_LE(toast->width(), 640);
    EXPECT_EQ(toast->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    // Reference: the window's contents in screen coordinates, centre x 299.
    const QPoint end(299 - toast->width() / 2, 210);
    const int startRow = 200 - toast->height() - 10;
    EXPECT_EQ(toast->pos(), QPoint(end.x(), startRow));

    auto* in = toast->findChild<QPropertyAnimation*>();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->propertyName(), QByteArray("pos"));
    EXPECT_EQ(in->duration(), CToastMessage::kSlideMsec);
    EXPECT_EQ(in->easingCurve().type(), QEasingCurve::Linear);
    EXPECT_EQ(in->startValue().toPoint(), QPoint(end.x(), startRow));
    EXPECT_EQ(in->endValue().toPoint(), end);
    in->setCurrentTime(CToastMessage::kSlideMsec);
    EXPECT_EQ(toast->pos(), end);
    flushEvents();

    // What the timer does at its end.
    toast->slideOut(toast->pos(), startRow);
    auto* out = toast->findChild<QPropertyAnimation*>();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->endValue().toPoint(), QPoint(end.x(), startRow));
    out->setCurrentTime(CToastMessage::kSlideMsec);
    EXPECT_EQ(toast->pos(), QPoint(end.x(), startRow));
    flushEvents();
    EXPECT_TRUE(toast.isNull());
}

TEST(ToastMessage, OnScreenForMsecPlusTheSlideOut) {
    // The one real-time case of the toast's life.
    auto w = shownWindow(QRect(0, 0, 400, 300));
    QElapsedTimer clock;
    clock.start();
    CToastMessage::showToast(QStringLiteral("已提交"), CToastMessage::SUCCESS, w.get(), 600);
    QPointer<CToastMessage> toast = w->findChild<CToastMessage*>();
    ASSERT_FALSE(toast.isNull());
    ASSERT_TRUE(waitUntil([&] { return toast.isNull(); }, 1100 + 5000));
    EXPECT_GE(clock.elapsed(), qint64(1100 * 0.95));
}

TEST(ToastMessage, EarlySlideOutLeavesFromWhereItIs) {
    auto w = shownWindow(QRect(100, 200, 400, 300));
    CToastMessage::showToast(QStringLiteral("很快离开"), CToastMessage::WARNING, w.get(), 100);
    QPointer<CToastMessage> toast = w->findChild<CToastMessage*>();
    ASSERT_FALSE(toast.isNull());
    const QPoint start = toast->pos();  // on the start row
    const int restRow = start.y() + toast->height() + 20;
    MoveLog log(toast);
    ASSERT_TRUE(waitUntil([&] { return toast.isNull(); }));
    ASSERT_FALSE(log.positions.isEmpty());
    EXPECT_EQ(log.positions.last(), start);
    // It turned back before it reached its resting row.
    for (const QPoint& p : log.positions) EXPECT_LT(p.y(), restRow);
}

TEST(ToastMessage, GlyphAndPropertiesPerType) {
    struct Row {
        int type;
        ushort glyph;
    } rows[] = {{0, 0xE700}, {1, 0xE701}, {2, 0xE702}, {3, 0xE6FF}, {4, 0xE6C5}, {-1, 0xE6C5}};
    for (const Row& r : rows) {
        CToastMessage toast(QStringLiteral("文字"), nullptr);
        EXPECT_EQ(toast.tipIcon()->text(), QString(QChar(0xE6C5)));
        EXPECT_EQ(toast.tipIcon()->property("itype").toInt(), 0);
        EXPECT_EQ(toast.tipIcon()->font().pixelSize(), 16);
        toast.setToastType(r.type);
        EXPECT_EQ(toast.tipIcon()->text(), QString(QChar(r.glyph))) << r.type;
        EXPECT_EQ(toast.mainWidget()->property("mtype").toInt(), r.type);
        EXPECT_EQ(toast.tipIcon()->property("itype").toInt(), r.type);
        EXPECT_EQ(toast.mainWidget()->objectName(), QStringLiteral("main_widget"));
        EXPECT_EQ(toast.tipIcon()->objectName(), QStringLiteral("tip_icon"));
        EXPECT_EQ(toast.tipText()->objectName(), QStringLiteral("tip_text"));
    }
}

TEST(ToastMessage, TwoToastsLieOneOverTheOther) {
    auto w = shownWindow(QRect(0, 0, 400, 300));
    CToastMessage::showToast(QStringLiteral("同一位置"), 1, w.get(), 3000);
    CToastMessage::showToast(QStringLiteral("同一位置"), 1, w.get(), 3000);
    const QList<CToastMessage*> toasts = w->findChildren<CToastMessage*>();
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts.at(0)->pos(), toasts.at(1)->pos());
    // Each leaves on its own timer: closing one leaves the other.
    QPointer<CToastMessage> second = toasts.at(1);
    toasts.at(0)->close();
    flushEvents();
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(w->findChildren<CToastMessage*>().size(), 1);
}

TEST(ToastWidget, MarginsAndOffsetsPerDirection) {
    struct Row {
        int direction;
        QMargins margins;
        int offsetX, offsetY;
    } rows[] = {
        {1, QMargins(15, 25, 15, 15), 40, 0},
        {2, QMargins(30, 15, 15, 15), 0, 30},
        {3, QMargins(15, 15, 30, 15), 0, 30},
        {4, QMargins(15, 15, 15, 25), 40, 0},
    };
    for (const Row& r : rows) {
        CToastWidget bubble;
        bubble.setArrowOffset(40, 30);
        bubble.setArrowDirection(r.direction);
        EXPECT_EQ(bubble.arrowDirection(), r.direction);
        EXPECT_EQ(bubble.contentLayout()->contentsMargins(), r.margins) << r.direction;
        EXPECT_EQ(bubble.arrowOffsetX(), r.offsetX) << r.direction;
        EXPECT_EQ(bubble.arrowOffsetY(), r.offsetY) << r.direction;
    }
}

TEST(ToastWidget, ZeroIgnoredAndMarginWaitsForTheDirection) {
    CToastWidget bubble;
    EXPECT_EQ(bubble.arrowDirection(), 1);
    bubble.setArrowDirection(3);
    bubble.setArrowDirection(0);
    EXPECT_EQ(bubble.arrowDirection(), 3);
    EXPECT_EQ(bubble.contentLayout()->contentsMargins(), QMargins(15, 15, 30, 15));
    bubble.setContentMargin(20);
    EXPECT_EQ(bubble.contentLayout()->contentsMargins(), QMargins(15, 15, 30, 15));
    bubble.setArrowDirection(4);
    EXPECT_EQ(bubble.contentLayout()->contentsMargins(), QMargins(20, 20, 20, 30));
    bubble.setArrowDirection(9);  // kept, but lays out nothing
    EXPECT_EQ(bubble.arrowDirection(), 9);
    EXPECT_EQ(bubble.contentLayout()->contentsMargins(), QMargins(20, 20, 20, 30));
}

TEST(ToastWidget, PaintsItsArrowAndClosesOnAMouseMove) {
    auto host = shownWindow(QRect(0, 0, 400, 300));
    QPointer<CToastWidget> bubble = new CToastWidget(host.get());
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(bubble->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->color(), QColor(0xa0, 0xa0, 0xa4));
    EXPECT_EQ(shadow->blurRadius(), 5);
    EXPECT_TRUE(bubble->textLabel()->wordWrap());
    bubble->setArrowDirection(1);
    bubble->setArrowOffset(50, 0);
    bubble->setText(QStringLiteral("网络较差"));
    bubble->setGeometry(10, 10, 200, 100);
    bubble->show();
    const QImage image = bubble->grab().toImage();
    EXPECT_EQ(image.pixel(57, 12), qRgba(255, 255, 255, 255));  // inside the arrow
    EXPECT_EQ(qAlpha(image.pixel(20, 8)), 0);                   // beside it, above the body

    QMouseEvent move(QEvent::MouseMove, QPointF(30, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bubble, &move);
    EXPECT_FALSE(bubble->isVisible());
    flushEvents();
    EXPECT_FALSE(bubble.isNull());  // closed, not deleted
}
