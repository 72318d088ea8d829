// Message boxes and the mask under them.
#include "kitgeometry.h"
#include "ktbasemsgbox.h"
#include "ktmessagebox.h"
#include "maskwidget.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include <memory>

using WidgetTest::flushEvents;
using WidgetTest::window;

namespace {

QSize screenSize() { return QGuiApplication::screens().first()->availableSize(); }

void sendMouse(QWidget* to, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, local, to->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

class Boxes : public ::testing::Test {
protected:
    void SetUp() override { CKtVoCore::instance()->m_mainWindow = nullptr; }
    void TearDown() override {
        CKtVoCore::instance()->m_mainWindow = nullptr;
        flushEvents();
    }
};

}  // namespace

TEST_F(Boxes, PlacedOverTheParentOrTheScreen) {
    const QSize screen = screenSize();
    const QPoint centred(screen.width() / 2 - 155, screen.height() / 2 - 101);
    struct Row {
        const char* what;
        std::optional<QRect> parent;
        QPoint at;
    } rows[] = {
        {"parent in the middle", QRect(50, 40, 600, 400), QPoint(50 + 300 - 155, 40 + 200 - 101)},
        {"parent near the right edge", QRect(screen.width() - 300, 40, 600, 400), centred},
        {"no parent", std::nullopt, centred},
    };
    for (const Row& r : rows) {
        std::unique_ptr<QWidget> parent;
        if (r.parent) parent = window(*r.parent);
        QPointer<KtBaseMsgBox> box = new KtBaseMsgBox(310, 202, parent.get());
        EXPECT_EQ(box->pos(), r.at) << r.what;
        EXPECT_EQ(box->size(), QSize(330, 222)) << r.what;
        EXPECT_EQ(box->mainWidget()->geometry(), QRect(10, 10, 310, 202)) << r.what;
        delete box;
    }
}

TEST_F(Boxes, ButtonsAndTexts) {
    auto parent = window(QRect(0, 0, 800, 600));
    auto* base = new KtBaseMsgBox(310, 202, parent.get());
    EXPECT_EQ(base->closeButton()->geometry(), QRect(280, 10, 20, 20));
    EXPECT_EQ(base->closeButton()->text(), QString(QChar(0xE70C)));
    EXPECT_EQ(base->closeButton()->font().pixelSize(), 16);
    EXPECT_EQ(base->leftButton()->geometry(), QRect(35, 127, 110, 45));
    EXPECT_EQ(base->rightButton()->geometry(), QRect(165, 127, 110, 45));
    EXPECT_EQ(base->leftButton()->text(), QStringLiteral("取消"));
    EXPECT_EQ(base->rightButton()->text(), QStringLiteral("确认"));
    for (QPushButton* b : {base->closeButton(), base->leftButton(), base->rightButton()}) {
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    }
    base->showRightButtonOnly();
    base->showMsgBox();
    EXPECT_FALSE(base->leftButton()->isVisible());
    EXPECT_EQ(base->rightButton()->pos(), QPoint(100, 127));

    auto* box = new CKtMessageBox(parent.get());
    EXPECT_EQ(box->rightButton()->text(), QStringLiteral("确定"));
    EXPECT_EQ(box->leftButton()->text(), QStringLiteral("取消"));
    box->setLeftButtonText(QStringLiteral("再想想"));
    box->setRightButtonText(QStringLiteral("退出"));
    EXPECT_EQ(box->leftButton()->text(), QStringLiteral("再想想"));
    EXPECT_EQ(box->rightButton()->text(), QStringLiteral("退出"));
    box->hideCloseButton();
    box->hideRightButton();
    box->showMsgBox();
    EXPECT_FALSE(box->closeButton()->isVisible());
    EXPECT_FALSE(box->rightButton()->isVisible());
    EXPECT_TRUE(box->leftButton()->isVisible());
}

TEST_F(Boxes, OnlyContentSetSitsInTheMiddleOfTheTextArea) {
    auto parent = window(QRect(0, 0, 800, 600));
    auto* box = new CKtMessageBox(parent.get());
    box->setContent(QStringLiteral("确定要离开教室吗？"));
    box->showMsgBox();
    EXPECT_FALSE(box->titleLabel()->isVisible());
    EXPECT_FALSE(box->tipLabel()->isVisible());
    ASSERT_TRUE(box->contentLabel()->isVisible());
    EXPECT_EQ(box->contentLabel()->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_TRUE(box->contentLabel()->wordWrap());
    // Equal stretches above and below the text and the 60 px kept for the buttons.
    const QRect content = box->contentLabel()->geometry();
    const int above = content.top() - 20;
    const int below = (202 - 20) - (content.bottom() + 1) - 60;
    EXPECT_LE(std::abs(above - below), 12) << above << " " << below;
    EXPECT_LT(content.bottom(), box->rightButton()->y());

    box->setTitle(QStringLiteral("提示"));
    box->setTip(QStringLiteral("离开后可重新进入"));
    EXPECT_TRUE(box->titleLabel()->isVisible());
    EXPECT_TRUE(box->tipLabel()->isVisible());
    box->setContentAlignment(Qt::AlignLeft);
    EXPECT_EQ(box->contentLabel()->alignment(), Qt::AlignLeft);
}

TEST_F(Boxes, DragBand) {
    auto parent = window(QRect(0, 0, 800, 600));
    struct Row {
        const char* what;
        bool movable;
        int pressY;
        bool moves;
    } rows[] = {
        {"45 px drags", true, 45, true},
        {"55 px does not", true, 55, false},
        {"not movable", false, 45, false},
    };
    for (const Row& r : rows) {
        QPointer<KtBaseMsgBox> box = new KtBaseMsgBox(310, 202, parent.get());
        box->setMovable(r.movable);
        box->showMsgBox();
        const QPoint start = box->pos();
        sendMouse(box, QEvent::MouseButtonPress, QPoint(100, r.pressY), Qt::LeftButton,
                  Qt::LeftButton);
        EXPECT_EQ(box->isDragging(), r.moves) << r.what;
        sendMouse(box, QEvent::MouseMove, QPoint(130, r.pressY + 40), Qt::NoButton,
                  Qt::LeftButton);
        EXPECT_EQ(box->pos(), r.moves ? start + QPoint(30, 40) : start) << r.what;
        sendMouse(box, QEvent::MouseButtonRelease, QPoint(130, r.pressY + 40), Qt::LeftButton,
                  Qt::NoButton);
        EXPECT_FALSE(box->isDragging()) << r.what;
        // After the release a move with the button up drags nothing.
        const QPoint after = box->pos();
        sendMouse(box, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(box->pos(), after) << r.what;
        delete box;
    }
}

TEST_F(Boxes, ButtonsCloseBeforeTheirSignal) {
    struct Row {
        const char* what;
        bool closeOnClick;
        int button;  // 0 close, 1 left, 2 right
        bool staysOpen;
    } rows[] = {
        {"right closes", true, 2, false},
        {"left closes", true, 1, false},
        {"close glyph closes", true, 0, false},
        {"right, close on click false", false, 2, true},
        {"close glyph, close on click false", false, 0, true},
    };
    auto parent = window(QRect(0, 0, 800, 600));
    for (const Row& r : rows) {
        QPointer<CKtMessageBox> box = new CKtMessageBox(r.closeOnClick, parent.get(), true);
        QPointer<QWidget> mask = box->parentWidget();
        QSignalSpy closeSpy(box.data(), &KtBaseMsgBox::sigCloseClicked);
        QSignalSpy leftSpy(box.data(), &KtBaseMsgBox::sigBtLeftClicked);
        QSignalSpy rightSpy(box.data(), &KtBaseMsgBox::sigBtRightClicked);
        box->showMsgBox();
        QPushButton* buttons[] = {box->closeButton(), box->leftButton(), box->rightButton()};
        buttons[r.button]->click();
        EXPECT_EQ(closeSpy.count(), r.button == 0 ? 1 : 0) << r.what;
        EXPECT_EQ(leftSpy.count(), r.button == 1 ? 1 : 0) << r.what;
        EXPECT_EQ(rightSpy.count(), r.button == 2 ? 1 : 0) << r.what;
        flushEvents();
        EXPECT_EQ(!box.isNull(), r.staysOpen) << r.what;
        // The mask goes with the box.
        EXPECT_EQ(!mask.isNull(), r.staysOpen) << r.what;
        if (box) {
            EXPECT_TRUE(box->isVisible()) << r.what;
            box->close();
            flushEvents();
        }
        EXPECT_TRUE(mask.isNull()) << r.what;
    }
}

TEST_F(Boxes, MaskColourOnlyWithAMask) {
    auto parent = window(QRect(0, 0, 800, 600));
    auto* plain = new KtBaseMsgBox(310, 202, parent.get());
    EXPECT_EQ(plain->parentWidget(), parent.get());
    plain->setMaskColor(Qt::red, 0.3);
    EXPECT_DOUBLE_EQ(parent->windowOpacity(), 1.0);
    EXPECT_TRUE(parent->findChildren<CMaskWidget*>().isEmpty());

    auto* masked = new KtBaseMsgBox(310, 202, parent.get(), true, 0, true);
    auto* mask = qobject_cast<CMaskWidget*>(masked->parentWidget());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->parentWidget(), parent.get());
    EXPECT_EQ(mask->contentWidget(), masked);
    masked->setMaskColor(Qt::red, 0.3);
    EXPECT_EQ(mask->maskColor(), QColor(Qt::red));
    EXPECT_NEAR(mask->windowOpacity(), 0.3, 0.01);
    // Positioned over the parent given, not over the mask.
    EXPECT_EQ(masked->pos(), QPoint(400 - 155, 300 - 101));
}

// --- The mask --------------------------------------------------------------

TEST_F(Boxes, MaskInsetByHalfTheHostShadow) {
    auto host = window(QRect(100, 80, 800, 600));
    struct Row {
        const char* what;
        bool mainWindow;
        QVariant margin;
        QRect covered;
    } rows[] = {
        {"main window, margin 20", true, 20, QRect(110, 90, 780, 580)},
        {"main window, no margin", true, QVariant(), QRect(100, 80, 800, 600)},
        {"parent as host, margin 20", false, 20, QRect(110, 90, 780, 580)},
    };
    for (const Row& r : rows) {
        host->setProperty("windowShadowMargin", r.margin);
        CKtVoCore::instance()->m_mainWindow = r.mainWindow ? host.get() : nullptr;
        auto other = window(QRect(0, 0, 200, 100));
        // With the core's main window the mask covers it whatever its parent.
        QPointer<CMaskWidget> mask = new CMaskWidget(r.mainWindow ? other.get() : host.get());
        mask->show();
        EXPECT_EQ(mask->geometry(), r.covered) << r.what;
        delete mask;
    }
}

TEST_F(Boxes, MaskGeometryExactUntilShownOrMoved) {
    auto host = window(QRect(100, 80, 800, 600));
    host->setProperty("windowShadowMargin", 20);
    CKtVoCore::instance()->m_mainWindow = host.get();
    auto* mask = new CMaskWidget(host.get());
    auto* content = new QWidget(mask, Qt::Tool | Qt::FramelessWindowHint);
    content->setGeometry(300, 300, 100, 100);
    mask->setContentWidget(content);

    content->show();
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->geometry(), QRect(110, 90, 780, 580));
    const QRect fixed(0, 0, 500, 400);
    mask->setMaskGeometry(fixed);
    EXPECT_EQ(mask->geometry(), fixed);
    content->move(320, 300);
    EXPECT_EQ(mask->geometry(), QRect(10, 10, 480, 380));

    content->hide();
    EXPECT_FALSE(mask->isVisible());
    mask->setMaskGeometry(QRect(0, 0, 300, 200));  // hidden: taken at the next showing
    EXPECT_NE(mask->geometry(), QRect(0, 0, 300, 200));
    content->show();
    EXPECT_EQ(mask->geometry(), QRect(10, 10, 280, 180));
    mask->close();
    flushEvents();
}

TEST_F(Boxes, MaskClosesOnlyBackInTheEventLoop) {
    auto host = window(QRect(0, 0, 800, 600));
    QPointer<CMaskWidget> mask = new CMaskWidget(host.get());
    auto* content = new QWidget(nullptr, Qt::Tool);
    mask->setContentWidget(content);
    content->show();
    ASSERT_TRUE(mask->isVisible());
    bool aliveDuringDestruction = false;
    QObject::connect(content, &QObject::destroyed, [&] { aliveDuringDestruction = !mask.isNull(); });
    delete content;
    EXPECT_TRUE(aliveDuringDestruction);
    EXPECT_FALSE(mask.isNull());
    EXPECT_EQ(mask->contentWidget(), nullptr);
    flushEvents();
    EXPECT_TRUE(mask.isNull());
}

TEST_F(Boxes, MaskColourAndOption) {
    auto host = window(QRect(0, 0, 800, 600));
    for (int option : {0, 10}) {
        CMaskWidget mask(host.get(), option);
        EXPECT_EQ(mask.maskColor(), QColor(0, 0, 0, 255)) << option;
        EXPECT_NEAR(mask.windowOpacity(), 0.7, 0.01) << option;
        EXPECT_TRUE(mask.testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_TRUE(mask.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(mask.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        mask.setMaskColor(QColor(), 0.2);  // invalid: nothing changes
        EXPECT_EQ(mask.maskColor(), QColor(0, 0, 0, 255));
        EXPECT_NEAR(mask.windowOpacity(), 0.7, 0.01);
        mask.setMaskColor(QColor(20, 30, 40), 0.5);
        EXPECT_EQ(mask.maskColor(), QColor(20, 30, 40));
        EXPECT_NEAR(mask.windowOpacity(), 0.5, 0.01);
        mask.setContentWidget(nullptr);  // ignored
        EXPECT_EQ(mask.contentWidget(), nullptr);
    }
}
