// Screens, placement, top-level look-up, state glyphs and folder emptying.
#include "records/grouprecords.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The classroom main window as the core holds it, for one test.
class MainWindowFixture : public ::testing::Test {
protected:
    void TearDown() override {
        CKtVoCore::instance()->m_mainWindow = nullptr;
        VoClientGlobal::setUseQtScale(true);
        VoClientGlobal::setScreenGeometryForTests(QRect(), QRect());
    }
    QWidget* makeMainWindow(const QRect& geometry) {
        m_main = std::make_unique<QWidget>();
        m_main->setGeometry(geometry);
        CKtVoCore::instance()->m_mainWindow = m_main.get();
        return m_main.get();
    }
    std::unique_ptr<QWidget> m_main;
};

}  // namespace

TEST_F(MainWindowFixture, CenterPosOnTheClassroomWindowElseOnTheScreen) {
    int width = 0, available = 0, full = 0;
    VoClientGlobal::getScreenSize(width, available, full);
    EXPECT_EQ(VoClientGlobal::centerPosInMainWindow(201, 101),
              QPoint((width - 201) / 2, (available - 101) / 2));

    QWidget* main = makeMainWindow(QRect(100, 50, 800, 600));
    const QPoint origin = main->mapToGlobal(QPoint(0, 0));
    struct Row {
        int w, h;
        QPoint offset;
    } rows[] = {{200, 100, {300, 250}}, {201, 101, {299, 249}}, {1000, 700, {-100, -50}}, {1001, 0, {-100, 300}}};
    for (const Row& r : rows)
        EXPECT_EQ(VoClientGlobal::centerPosInMainWindow(r.w, r.h), origin + r.offset) << r.w << "x" << r.h;

    // A deleted classroom window reads as none.
    m_main.reset();
    EXPECT_EQ(VoClientGlobal::centerPosInMainWindow(201, 101),
              QPoint((width - 201) / 2, (available - 101) / 2));
}

TEST(WindowFunctions, BoundedPixelsOfOutsideNumbers) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int pixels;
    } rows[] = {{12.9, 12},  {-7.5, -7}, {0, 0},
                {1e308, VoClientGlobal::kMaxPixels}, {-1e308, -VoClientGlobal::kMaxPixels},
                {inf, 0},     {-inf, 0}, {std::nan(""), 0}};
    for (const auto& r : rows) EXPECT_EQ(VoClientGlobal::boundedPixels(r.value), r.pixels) << r.value;
}

// A task bar takes 40 px: windows centre in what is left, not on the whole screen.
TEST_F(MainWindowFixture, CenterPosUsesTheAvailableHeight) {
    VoClientGlobal::setScreenGeometryForTests(QRect(0, 0, 1366, 728), QRect(0, 0, 1366, 768));
    int width = 0, available = 0, full = 0;
    VoClientGlobal::getScreenSize(width, available, full);
    EXPECT_EQ(width, 1366);
    EXPECT_EQ(available, 728);
    EXPECT_EQ(full, 768);
    EXPECT_EQ(VoClientGlobal::screenAvailableRect(), QRect(0, 0, 1366, 728));
    struct Row {
        int w, h;
        QPoint expected;
    } rows[] = {{200, 100, {583, 314}}, {201, 101, {582, 313}}, {1366, 728, {0, 0}}, {1400, 800, {-17, -36}}};
    for (const Row& r : rows) EXPECT_EQ(VoClientGlobal::centerPosInMainWindow(r.w, r.h), r.expected) << r.w;
    VoClientGlobal::setScreenGeometryForTests(QRect(), QRect());
    EXPECT_EQ(VoClientGlobal::screenAvailableRect(), QGuiApplication::screens().first()->availableGeometry());
}

TEST(WindowFunctions, ScreenAvailableRectOfTheFirstScreen) {
    EXPECT_EQ(VoClientGlobal::screenAvailableRect(), QGuiApplication::screens().first()->availableGeometry());
}

TEST(WindowFunctions, DpiScaleIsOneWhileQtScales) {
    if (KtVoTest::childRole() == QLatin1String("dpi")) {
        // The child's screens report the DPI the parent set.
        VoClientGlobal::setUseQtScale(true);
        EXPECT_DOUBLE_EQ(VoClientGlobal::dpiScale(), 1.0);
        VoClientGlobal::setUseQtScale(false);
        EXPECT_DOUBLE_EQ(VoClientGlobal::dpiScale(), qEnvironmentVariableIntValue("KTVO_EXPECT_DPI") / 96.0);
        return;
    }
    EXPECT_TRUE(VoClientGlobal::useQtScale()) << "Qt scales until main() says otherwise";
    for (int dpi : {96, 144}) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
        env.insert(QStringLiteral("KTVO_EXPECT_DPI"), QString::number(dpi));
        const KtVoTest::ChildResult r =
            KtVoTest::runChild(QStringLiteral("WindowFunctions.DpiScaleIsOneWhileQtScales"), QStringLiteral("dpi"), env);
        EXPECT_EQ(r.exitCode, 0) << dpi << " dpi\n" << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test")) << r.out.toStdString();
    }
}

TEST(WindowFunctions, TopLevelWidgetByExactName) {
    QWidget a;
    a.setObjectName(QStringLiteral("CVoWindow"));
    QWidget child(&a);
    child.setObjectName(QStringLiteral("innerPanel"));
    struct Row {
        const char* name;
        bool found;
    } rows[] = {{"CVoWindow", true}, {"cvowindow", false}, {"CVoWin", false}, {"innerPanel", false}, {"", false}};
    for (const Row& r : rows)
        EXPECT_EQ(VoClientGlobal::hasTopLevelWidget(QString::fromUtf8(r.name)), r.found) << r.name;
}

TEST(WindowFunctions, StateIconShowsTheFirstSetFlag) {
    using Flag = bool studentStatusInfo::*;
    const Flag order[] = {&studentStatusInfo::chatForbidden, &studentStatusInfo::stateB,
                          &studentStatusInfo::handsUp, &studentStatusInfo::onTable,
                          &studentStatusInfo::onRtVoice};
    struct Row {
        const char* what;
        QList<int> set;  // indexes into `order`
        ushort glyph;    // 0: none, label unchanged
    } rows[] = {
        {"all five", {0, 1, 2, 3, 4}, 0xE739}, {"only the last", {4}, 0xE681},
        {"hands up and on stage", {2, 3}, 0xE67E}, {"second and fourth", {1, 3}, 0xE73E},
        {"on stage", {3}, 0xE682}, {"none", {}, 0},
    };
    for (const Row& r : rows) {
        studentStatusInfo status;
        for (int i : r.set) status.*order[i] = true;
        QLabel label(QStringLiteral("before"));
        EXPECT_EQ(VoClientGlobal::setUserStateIcon(status, &label), r.glyph != 0) << r.what;
        EXPECT_EQ(label.text(), r.glyph ? QString(QChar(r.glyph)) : QStringLiteral("before")) << r.what;
    }
    studentStatusInfo all;
    all.onTable = true;
    EXPECT_FALSE(VoClientGlobal::setUserStateIcon(all, nullptr));
}

TEST(WindowFunctions, ClearDirEmptiesNestedFoldersAndKeepsTheFolder) {
    const QString root = KtVoTest::tempRoot() + QStringLiteral("/grab");
    const QString outside = KtVoTest::tempRoot() + QStringLiteral("/outside");
    for (const QString& dir : {root + "/a/b/c", root + "/d", outside}) ASSERT_TRUE(QDir().mkpath(dir));
    for (const QString& file : {root + "/top.png", root + "/.hidden", root + "/a/one.png", root + "/a/b/c/deep.png",
                                outside + "/keep.txt"}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // A link inside goes; what it points at stays.
    ASSERT_TRUE(QFile::link(outside, root + "/link"));

    EXPECT_TRUE(VoClientGlobal::clearDir(root));
    EXPECT_TRUE(QDir(root).exists());
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));
    EXPECT_TRUE(VoClientGlobal::clearDir(root + "/missing"));
}

TEST(WindowFunctions, GrabFolderIsUserdataOfTheProgramFolder) {
    const QString dir = VoClientGlobal::grabWindowDir();
    EXPECT_EQ(dir, KtVoTest::programDir() + QStringLiteral("/userdata/grabwindow"));
    EXPECT_TRUE(QDir(dir).exists());
}

TEST(WindowFunctions, AWindowWithNothingToGrabFallsBackToTheScreenArea) {
    // Offscreen: a window never shown has no picture of its own, so the grab
    // takes the area of the screen under it (here the window shown there).
    std::unique_ptr<QWidget> shown(WidgetTest::showWindow(QRect(60, 60, 240, 160), QStringLiteral("#CC3333")));
    QWidget hidden;
    hidden.setGeometry(70, 70, 100, 50);
    (void)hidden.winId();
    WidgetTest::flushEvents();
    const QString path = VoClientGlobal::grabWindowImage(&hidden);
    ASSERT_FALSE(path.isEmpty());
    const QImage image(path);
    EXPECT_EQ(image.size(), QSize(100, 50));
    EXPECT_EQ(WidgetTest::colourAt(image, QPoint(50, 25)), "#CC3333");
}
