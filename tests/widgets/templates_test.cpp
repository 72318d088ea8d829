// The window templates over a probe class that counts its own handlers.
#include "limitmoveposwidget.h"
#include "toolcontrolwidget.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QMouseEvent>
#include <QShowEvent>

#include <memory>

using WidgetTest::flushEvents;

namespace {

// Stands for a window class of the client: its own handlers must keep running.
class Probe : public QWidget {
public:
    explicit Probe(QWidget* parent = nullptr) : QWidget(parent) {}
    int presses = 0, releases = 0, mouseMoves = 0, moves = 0, filtered = 0, visibility = 0;

    void setVisible(bool visible) override {
        ++visibility;
        QWidget::setVisible(visible);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        ++filtered;
        return QWidget::eventFilter(watched, event);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        QWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        ++releases;
        QWidget::mouseReleaseEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        ++mouseMoves;
        QWidget::mouseMoveEvent(e);
    }
    void moveEvent(QMoveEvent* e) override {
        ++moves;
        QWidget::moveEvent(e);
    }
};

using Movable = CLimitMovePosWidget<Probe>;
using Tool = CToolControlWidget<Probe>;
using MovableTool = CToolControlWidget<CLimitMovePosWidget<Probe>>;

// The templates read the cursor itself, so every event goes with a cursor move.
void mouse(QWidget* to, QEvent::Type type, const QPoint& global,
           Qt::MouseButton button = Qt::LeftButton) {
    QCursor::setPos(global);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, to->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

std::unique_ptr<Movable> movableWindow(const QRect& geometry) {
    auto w = std::make_unique<Movable>();
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    w->setGeometry(geometry);
    w->show();
    return w;
}

}  // namespace

TEST(LimitMovePos, DragByTheStrip) {
    struct Row {
        const char* what;
        int strip;
        QPoint press;  // in the window
        Qt::MouseButton button;
        bool drags;
    } rows[] = {
        {"left press in the strip", 30, QPoint(10, 10), Qt::LeftButton, true},
        {"last row of the strip", 30, QPoint(10, 29), Qt::LeftButton, true},
        {"below the strip", 30, QPoint(10, 30), Qt::LeftButton, false},
        {"strip height 0", 0, QPoint(10, 0), Qt::LeftButton, false},
        {"right press in the strip", 30, QPoint(10, 10), Qt::RightButton, false},
    };
    for (const Row& r : rows) {
        auto w = movableWindow(QRect(100, 100, 300, 200));
        w->setMoveAreaHeight(r.strip);
        mouse(w.get(), QEvent::MouseButtonPress, QPoint(100, 100) + r.press, r.button);
        EXPECT_EQ(w->cursor().shape(), r.drags ? Qt::OpenHandCursor : Qt::ArrowCursor) << r.what;
        mouse(w.get(), QEvent::MouseMove, QPoint(140, 130) + r.press, r.button);
        EXPECT_EQ(w->pos(), r.drags ? QPoint(140, 130) : QPoint(100, 100)) << r.what;
        if (r.drags) {
            EXPECT_EQ(w->cursor().shape(), Qt::ClosedHandCursor) << r.what;
        }
        mouse(w.get(), QEvent::MouseButtonRelease, QPoint(140, 130) + r.press, r.button);
        EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor) << r.what;
        // T's own handlers saw every event.
        EXPECT_EQ(w->presses, 1) << r.what;
        EXPECT_EQ(w->mouseMoves, 1) << r.what;
        EXPECT_EQ(w->releases, 1) << r.what;
    }
}

TEST(LimitMovePos, AnyReleaseEndsTheDrag) {
    auto w = movableWindow(QRect(100, 100, 300, 200));
    mouse(w.get(), QEvent::MouseButtonPress, QPoint(110, 110));
    mouse(w.get(), QEvent::MouseButtonRelease, QPoint(110, 110), Qt::RightButton);
    mouse(w.get(), QEvent::MouseMove, QPoint(200, 200));
    EXPECT_EQ(w->pos(), QPoint(100, 100));
}

TEST(LimitMovePos, ClampedToTheLimit) {
    struct Row {
        const char* what;
        QRect start, limit;
        QPoint cursorStep;
        QPoint at;
    } rows[] = {
        {"stops at the right edge", QRect(100, 100, 300, 200), QRect(0, 0, 500, 400),
         QPoint(300, 0), QPoint(200, 100)},
        {"stops at the top", QRect(100, 100, 300, 200), QRect(0, 50, 500, 400), QPoint(0, -90),
         QPoint(100, 50)},
        {"wider, starting inside", QRect(50, 100, 300, 200), QRect(0, 0, 200, 400), QPoint(1, 0),
         QPoint(-100, 100)},
        {"wider, starting left", QRect(-50, 100, 300, 200), QRect(0, 0, 200, 400), QPoint(1, 0),
         QPoint(0, 100)},
        {"no limit", QRect(100, 100, 300, 200), QRect(), QPoint(900, -300), QPoint(1000, -200)},
    };
    for (const Row& r : rows) {
        auto w = movableWindow(r.start);
        w->setLimitRect(r.limit, false);
        const QPoint press = r.start.topLeft() + QPoint(150, 10);
        mouse(w.get(), QEvent::MouseButtonPress, press);
        mouse(w.get(), QEvent::MouseMove, press + r.cursorStep);
        EXPECT_EQ(w->pos(), r.at) << r.what;
        mouse(w.get(), QEvent::MouseButtonRelease, press + r.cursorStep);
    }
}

TEST(LimitMovePos, AtTheEdgeUntilTheCursorComesBack) {
    auto w = movableWindow(QRect(100, 100, 300, 200));
    w->setLimitRect(QRect(0, 0, 500, 400), false);
    mouse(w.get(), QEvent::MouseButtonPress, QPoint(250, 110));  // pressed at (150, 10)
    mouse(w.get(), QEvent::MouseMove, QPoint(600, 110));
    EXPECT_EQ(w->pos(), QPoint(200, 100));
    // The cursor is still right of the pressed point: the window stays.
    mouse(w.get(), QEvent::MouseMove, QPoint(500, 110));
    EXPECT_EQ(w->pos(), QPoint(200, 100));
    mouse(w.get(), QEvent::MouseMove, QPoint(300, 110));
    EXPECT_EQ(w->pos(), QPoint(150, 100));
    mouse(w.get(), QEvent::MouseButtonRelease, QPoint(300, 110));
}

TEST(LimitMovePos, SetLimitRectWithAndWithoutAdjust) {
    struct Step {
        QRect limit;
        bool adjust;
        QPoint at;
    } steps[] = {
        {QRect(600, 600, 300, 300), false, QPoint(100, 100)},  // left outside
        {QRect(), false, QPoint(100, 100)},
        {QRect(50, 60, 800, 600), true, QPoint(150, 160)},  // from null: by the new corner
        {QRect(70, 60, 800, 600), true, QPoint(170, 160)},
        {QRect(70, 60, 300, 250), true, QPoint(70, 110)},  // clamped into the smaller one
    };
    auto w = movableWindow(QRect(100, 100, 300, 200));
    for (const Step& s : steps) {
        w->setLimitRect(s.limit, s.adjust);
        EXPECT_EQ(w->limitRect(), s.limit);
        EXPECT_EQ(w->pos(), s.at) << s.limit.x() << "," << s.limit.y();
    }
}

TEST(LimitMovePos, EmbeddedMovesInTheParent) {
    auto parent = std::make_unique<QWidget>();
    parent->setGeometry(300, 200, 800, 600);
    auto* child = new Movable(parent.get());
    child->setGeometry(50, 40, 200, 100);
    parent->show();
    child->setLimitRect(QRect(300, 200, 400, 300), false);  // global: the parent's left part
    const QPoint press = parent->mapToGlobal(QPoint(60, 50));
    mouse(child, QEvent::MouseButtonPress, press);
    mouse(child, QEvent::MouseMove, press + QPoint(500, 10));
    EXPECT_EQ(child->pos(), QPoint(200, 50));  // right edge on the limit's
    EXPECT_GE(child->moves, 1);
    mouse(child, QEvent::MouseButtonRelease, press);
}

TEST(ToolControl, FollowsTheParentsVisibility) {
    enum Parent { Shown, Hidden, Minimised };
    enum Act { None, ParentShow, ParentRestoreAndActivate, ParentShowEvent, ParentActivateEvent };
    struct Row {
        const char* what;
        Parent parent;
        bool ownerWants;
        Act then;
        bool visible;
    } rows[] = {
        {"parent shown", Shown, true, None, true},
        {"parent hidden", Hidden, true, None, false},
        {"parent hidden, then shown", Hidden, true, ParentShow, true},
        {"parent minimised", Minimised, true, None, false},
        {"parent minimised, then restored and activated", Minimised, true,
         ParentRestoreAndActivate, true},
        {"owner hid it, parent Show", Shown, false, ParentShowEvent, false},
        {"owner hid it, parent WindowActivate", Shown, false, ParentActivateEvent, false},
    };
    for (const Row& r : rows) {
        auto parent = std::make_unique<QWidget>();
        parent->setGeometry(100, 100, 400, 300);
        if (r.parent == Shown) parent->show();
        if (r.parent == Minimised) parent->showMinimized();
        auto* tool = new Tool(parent.get());
        tool->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        tool->setVisible(r.ownerWants);
        EXPECT_EQ(tool->wantVisible(), r.ownerWants) << r.what;
        switch (r.then) {
        case None:
            break;
        case ParentShow:
            parent->show();
            break;
        case ParentRestoreAndActivate: {
            parent->showNormal();
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(parent.get(), &activate);
            break;
        }
        case ParentShowEvent: {
            QShowEvent show;
            QCoreApplication::sendEvent(parent.get(), &show);
            break;
        }
        case ParentActivateEvent: {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(parent.get(), &activate);
            break;
        }
        }
        EXPECT_EQ(tool->isVisible(), r.visible) << r.what;
        EXPECT_GT(tool->visibility, 0) << r.what;  // T's setVisible ran
        if (r.then != None) {
            EXPECT_GT(tool->filtered, 0) << r.what;  // and T's filter
        }
    }
}

TEST(ToolControl, WithoutAParentItIsPlainT) {
    Tool tool;
    tool.hide();
    EXPECT_TRUE(tool.wantVisible());  // left as it was
    tool.show();
    EXPECT_TRUE(tool.isVisible());
    tool.hide();
    EXPECT_FALSE(tool.isVisible());
}

TEST(ToolControl, CombinedWithTheDragTemplate) {
    auto parent = std::make_unique<QWidget>();
    parent->setGeometry(100, 100, 400, 300);
    parent->show();
    auto* tool = new MovableTool(parent.get());
    tool->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    tool->setGeometry(600, 100, 200, 150);
    tool->show();
    ASSERT_TRUE(tool->isVisible());
    mouse(tool, QEvent::MouseButtonPress, QPoint(610, 110));
    mouse(tool, QEvent::MouseMove, QPoint(650, 130));
    EXPECT_EQ(tool->pos(), QPoint(640, 120));
    mouse(tool, QEvent::MouseButtonRelease, QPoint(650, 130));
    parent->hide();
    tool->show();
    EXPECT_FALSE(tool->isVisible());
    parent->show();
    EXPECT_TRUE(tool->isVisible());
}
