// The first-use guide over a classroom window with a real Tool Bar button,
// the points taken from that button as the board tool bar takes them; and
// the about dialog's lines and buttons. In the client's Chinese.
#include "cguidepagewidget.h"
#include "clientresources.h"
#include "formabout.h"
#include "guidetipmessage.h"
#include "ktvotest.h"
#include "logcapture.h"
#include "maskwidget.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace GuideAboutTest {

using WidgetTest::flushEvents;

enum class Who { Teacher, Tutor, Student };

// Writes the role into two places of the shared core. A tutor is the case where they differ:
// Who::Tutor gives m_loginInfo.role "TEACHER" but selfUser.role "TUTOR", so code that asks only
// the login role can't tell a tutor from a teacher. The core is a singleton, so the role stays
// until the next call.
void setRole(Who who) {
    CKtVoCore* core = CKtVoCore::instance();
    const QString role = who == Who::Teacher ? QStringLiteral("TEACHER")
                         : who == Who::Tutor ? QStringLiteral("TUTOR")
                                             : QStringLiteral("STUDENT");
    core->m_loginInfo.role = who == Who::Student ? role : QStringLiteral("TEACHER");
    core->m_loginInfo.selfUser.role = role;
}

// Asked of the core at each use, so the tests look at the very path the core names.
QString settingsFile() {
    return CKtVoCore::instance()->getLocalSettingsFilePath();
}

// Base of both groups of tests: it loads the Chinese translation and starts each test as a
// teacher. Expected texts are compared in Chinese, so they hold only while the translator is
// installed.
class ChineseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        KtVoClientResources::init();
        // A failed load returns from this function only. A derived SetUp still goes on with its
        // own steps, and gtest then skips the test body.
        ASSERT_TRUE(m_chinese.load(QStringLiteral(":/res/language/zh.qm")));
        QApplication::installTranslator(&m_chinese);
        setRole(Who::Teacher);
    }
    void TearDown() override {
        // Removing the translator makes Qt announce a language change; the flush lets that be
        // handled before the next test starts.
        QApplication::removeTranslator(&m_chinese);
        flushEvents();
    }
    QTranslator m_chinese;
};

// A classroom window with a Tool Bar button near its bottom right.
class FirstUseGuide : public ChineseFixture {
protected:
    void SetUp() override {
        ChineseFixture::SetUp();
        openWindow(QPoint(0, 0));
        // Set to true so that a test can see the guide turn it to false.
        CKtVoCore::instance()->m_appConfig.showGuidePage = true;
    }
    // The order matters. The guide goes first, while the window it covers still exists; then the
    // core lets go of the window, and only then is the window deleted, so that m_mainWindow never
    // points at a deleted widget here. A guide that has already gone leaves m_guide null.
    void TearDown() override {
        if (m_guide) m_guide->close();
        flushEvents();
        CKtVoCore::instance()->m_mainWindow = nullptr;
        m_window.reset();
        ChineseFixture::TearDown();
    }
    // May be called again within a test. The reset deletes the former window together with its
    // button, so both m_button and the core's m_mainWindow have to be set anew each time.
    void openWindow(const QPoint& at) {
        m_window.reset(WidgetTest::showWindow(QRect(at, QSize(1000, 700))));
        m_button = new QPushButton(QStringLiteral("工具栏"), m_window.get());
        // Leaves room for what the guide puts around the button. The teacher's panel is 300 wide
        // and starts at the button's left edge, so it takes x 700 to 999 of a window 1000 wide,
        // and there are 640 rows above for the panel and the bubbles.
        m_button->setGeometry(700, 640, 60, 30);
        m_button->show();
        CKtVoCore::instance()->m_mainWindow = m_window.get();
    }
    // The top centre and the top-left corner of the button, on the screen.
    QVector<QPoint> buttonPoints() const {
        // The order is part of the contract: the first point places step one, the second places
        // step two. In window coordinates they are (730, 640) and (700, 640), before the mapping
        // to the screen.
        const QPoint topLeft = m_button->mapToGlobal(QPoint(0, 0));
        return {topLeft + QPoint(m_button->width() / 2, 0), topLeft};
    }
    CGuidePageWidget* start(const QVector<QPoint>& points) {
        m_guide = new CGuidePageWidget(points, m_window.get());
        // The window is passed as parent, yet the guide ends up under a mask, so the mask is read
        // back from the guide. It is taken before startGuide(), which can end the guide at once
        // when there are no points.
        m_mask = qobject_cast<CMaskWidget*>(m_guide->parentWidget());
        m_guide->startGuide();
        m_guide->show();
        return m_guide;
    }
    // Searches one page, not the whole guide, because both steps have a bubble of their own. The
    // count check doesn't stop the test, so null comes back for a page without a bubble.
    static CGuideTipMessage* bubbleOf(QWidget* page) {
        const auto bubbles = page->findChildren<CGuideTipMessage*>();
        EXPECT_EQ(bubbles.size(), 1);
        return bubbles.isEmpty() ? nullptr : bubbles.first();
    }
    // Without a bubble there is no click; bubbleOf() has recorded the failure by then.
    static void clickBubble(QWidget* page) {
        if (CGuideTipMessage* b = bubbleOf(page)) QTest::mouseClick(b->tipButton(), Qt::LeftButton);
    }
    // Screen coordinates let widgets under different parents be compared. QRect::bottom() is the
    // last row inside the rectangle, which is why the checks on gaps below add 1 to it.
    static QRect globalRect(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
    // True only when both the guide and its mask have been deleted, not just hidden. The second
    // flush gives a turn to events that were posted while the first ran.
    bool gone() {
        flushEvents();
        flushEvents();
        return !m_guide && !m_mask;
    }

    // Owns the window and, through Qt's parent relation, the button, so m_button must not be
    // deleted on its own.
    std::unique_ptr<QWidget> m_window;
    QPushButton* m_button = nullptr;
    // The guide deletes itself when it ends. A QPointer turns null at that moment, which gone()
    // and TearDown() rely on.
    QPointer<CGuidePageWidget> m_guide;
    QPointer<CMaskWidget> m_mask;
};

// The steps over as many points as the caller gives; the flag is cleared in
// every case, "好的" leads on while there is a second point.
TEST_F(FirstUseGuide, StepsFollowThePointsGiven) {
    struct Row {
        const char* name;
        int points;           // taken from the button; 3 adds one more
        bool offScreen;       // points far off every screen
        int stepsShown;       // 0, 1 or 2
        const char* warning;  // a line the case logs
    } rows[] = {
        {"none", 0, false, 0, nullptr},
        {"one", 1, false, 1, nullptr},
        {"two", 2, false, 2, nullptr},
        {"three", 3, false, 2, "only two are used"},
        {"off screen", 2, true, 2, "outside the classroom window"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row has cleared the flag, so it is set again; otherwise the check after
        // start() would pass without the guide doing anything.
        CKtVoCore::instance()->m_appConfig.showGuidePage = true;
        QVector<QPoint> points = buttonPoints();
        // Replaces both points, one far beyond the top left and one far beyond the bottom right,
        // so the guide has to deal with either direction.
        if (row.offScreen) points = {QPoint(-50000, -50000), QPoint(90000, 90000)};
        if (row.points == 3) points.append(QPoint(5, 5));
        // Cuts the list to the row's count: "one" keeps only the top centre point. The third point
        // is appended before this, so "three" gives qMin(3, 3) = 3. The minimum keeps resize()
        // from padding the list with points at (0, 0).
        points.resize(qMin(points.size(), row.points));
        // Made before the guide, so that lines logged while it is built are caught as well.
        KtVoTest::LogCapture log;
        start(points);
        // Cleared as soon as the guide starts, not when the user finishes it, and also when there
        // is nothing to show.
        EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.showGuidePage);
        if (row.stepsShown == 0) {
            // With no points the guide and its mask go away without a click.
            EXPECT_TRUE(gone());
            continue;
        }
        // A surplus point is dropped from the list, not merely ignored by the steps.
        EXPECT_LE(m_guide->points().size(), 2);
        EXPECT_EQ(m_guide->currentStep(), 1);
        EXPECT_TRUE(m_guide->toolBarPage()->toolBarLabel()->isVisible());
        EXPECT_EQ(m_guide->toolBarPage()->toolBarLabel()->text(), QStringLiteral("工具栏"));
        EXPECT_TRUE(m_mask->isVisible());
        CGuideTipMessage* first = bubbleOf(m_guide->toolBarPage());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->tipButton()->text(), QStringLiteral("好的"));
        EXPECT_EQ(first->tipLabel()->text(),
                  QStringLiteral("【工具栏】移动到此处啦，鼠标点击工具栏按钮，即可查看所有课堂工具"));
        // Points outside the window still give a label inside it. The label's geometry is relative
        // to its parent, so the rectangle starts at (0, 0). Only the middle of the label's top
        // edge is tested, not the whole label.
        if (row.offScreen) {
            const QRect page(QPoint(0, 0), m_guide->size());
            const QLabel* label = m_guide->toolBarPage()->toolBarLabel();
            EXPECT_TRUE(page.contains(QPoint(label->geometry().center().x(), label->y())));
        }
        clickBubble(m_guide->toolBarPage());
        // With a single point "好的" is the last button and ends the guide.
        if (row.stepsShown == 1) {
            EXPECT_TRUE(gone());
            continue;
        }
        // The lines below go through the QPointer, so a guide that ended too early has to stop the
        // test here.
        ASSERT_TRUE(m_guide);
        EXPECT_EQ(m_guide->currentStep(), 2);
        EXPECT_FALSE(m_guide->toolBarPage()->isVisible());
        EXPECT_TRUE(m_guide->answerPage()->toolBarPanel()->isVisible());
        CGuideTipMessage* second = bubbleOf(m_guide->answerPage());
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->tipButton()->text(), QStringLiteral("我知道了"));
        EXPECT_EQ(second->tipLabel()->text(),
                  QStringLiteral("【答题器】移动到此处啦，每次开启答题器使用完毕后，记得结束答题哦"));
        clickBubble(m_guide->answerPage());
        EXPECT_TRUE(gone());
        // Rows that leave the loop early carry no warning, so nothing is missed by checking last.
        // At least one matching line is asked for; repeats are allowed.
        if (row.warning) EXPECT_TRUE(log.all().filter(QLatin1String(row.warning)).size() >= 1);
    }
}

// The caller may close the guide in either step; it goes with its mask.
TEST_F(FirstUseGuide, TheCallersCloseEndsEitherStep) {
    // The flag is already false in the second round, since the first start() cleared it. The guide
    // is still expected to run: whether to show it is left to the caller.
    for (int step : {1, 2}) {
        SCOPED_TRACE(step);
        start(buttonPoints());
        // The click on the first bubble is what leads to step two; the close that follows then has
        // to work from there too.
        if (step == 2) clickBubble(m_guide->toolBarPage());
        ASSERT_TRUE(m_guide);
        EXPECT_EQ(m_guide->currentStep(), step);
        m_guide->close();
        EXPECT_TRUE(gone());
    }
}

// The flag reaches the program settings only when that file exists.
TEST_F(FirstUseGuide, TheSeenFlagIsWrittenOnlyIntoAnExistingSettingsFile) {
    // A file left from elsewhere would make the first half meaningless, so the test stops here.
    ASSERT_FALSE(QFile::exists(settingsFile()));
    // An empty list is enough to clear the flag in memory, and the missing file must not be
    // created by that.
    start({});
    EXPECT_FALSE(CKtVoCore::instance()->m_appConfig.showGuidePage);
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_TRUE(gone());

    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    {
        // The inner scope matters: QSettings writes its changes out when it is destroyed, so the
        // file exists on disk before the guide starts.
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.setValue(QStringLiteral("app_config/show_guide_page"), true);
    }
    CKtVoCore::instance()->m_appConfig.showGuidePage = true;
    start(buttonPoints());
    QSettings s(settingsFile(), QSettings::IniFormat);
    // Compared as text because an INI file holds text; a stored bool also reads as "false" this
    // way. If the key were missing, the check would fail.
    EXPECT_EQ(s.value(QStringLiteral("app_config/show_guide_page")).toString(), "false");
}

// Wherever the classroom window stands, the copies land on the real button.
TEST_F(FirstUseGuide, TheCopiesLandOnTheButtonWhereverTheWindowStands) {
    for (const QPoint& at : {QPoint(0, 0), QPoint(200, 150)}) {
        SCOPED_TRACE(at.x());
        // The guide sits over the old window, so it is closed and flushed before openWindow()
        // deletes that window. In the first round there is no guide yet.
        if (m_guide) m_guide->close();
        flushEvents();
        openWindow(at);
        const QRect button = globalRect(m_button);
        start(buttonPoints());
        // The guide covers the window exactly, so a position inside the guide is also a position
        // inside the window.
        EXPECT_EQ(m_guide->mapToGlobal(QPoint(0, 0)), m_window->mapToGlobal(QPoint(0, 0)));
        EXPECT_EQ(m_guide->size(), m_window->size());

        const QRect label = globalRect(m_guide->toolBarPage()->toolBarLabel());
        EXPECT_EQ(label.size(), QSize(54, 26));
        EXPECT_EQ(label.top(), button.top());
        // Step one centres the label on the button. In window coordinates the button's centre is
        // 700 + 30 = 730, so the 54 wide label starts at 730 - 27 = 703.
        EXPECT_EQ(label.left() + label.width() / 2, button.left() + button.width() / 2);
        const QRect bubble = globalRect(bubbleOf(m_guide->toolBarPage()));
        EXPECT_EQ(bubble.size(), QSize(300, 110));
        // The bubble shares that centre: half of 300 is 150 and half of 54 is 27, so its left edge
        // is 703 + 27 - 150 = 580.
        EXPECT_EQ(bubble.left() + 150, label.left() + 27);
        // Six free rows lie between bubble and label. With the label at y 640 the bubble's last
        // row is 633 and, being 110 high, its first is 524.
        EXPECT_EQ(bubble.bottom() + 1 + 6, label.top());

        clickBubble(m_guide->toolBarPage());
        const QRect label2 = globalRect(m_guide->answerPage()->toolBarLabel());
        // Step two uses the second point, so its label starts at the button's corner instead of
        // being centred.
        EXPECT_EQ(label2.topLeft(), button.topLeft());
        const QRect panel = globalRect(m_guide->answerPage()->toolBarPanel());
        EXPECT_EQ(panel.left(), button.left());
        // The same gap of six rows: the panel is 160 high and takes rows 474 to 633 above a button
        // at y 640.
        EXPECT_EQ(panel.bottom() + 1 + 6, button.top());
        const QRect bubble2 = globalRect(bubbleOf(m_guide->answerPage()));
        EXPECT_EQ(bubble2.size(), QSize(310, 110));
        // The second bubble lies to the left and reaches six pixels over the button's left edge:
        // 700 - 310 + 6 = 396, so it covers x 396 to 705.
        EXPECT_EQ(bubble2.left(), button.left() - 310 + 6);
        EXPECT_EQ(bubble2.bottom() + 1 + 6, button.top());
    }
}

// The copied panel by role: cells, captions and glyphs; only the answer
// tool framed.
TEST_F(FirstUseGuide, TheCopiedPanelFollowsTheRole) {
    struct Tile {
        ushort glyph;
        const char* caption;
        // A row of -1 means that the role doesn't get the tile. Tiles after a gap move up: "商品橱窗"
        // is in column 2 for a teacher and in column 1 for a tutor, who has no "课堂考试".
        int teacherRow, teacherColumn, tutorRow, tutorColumn;
    } tiles[] = {
        {0xE680, "花名册", 0, 0, 0, 0},   {0xE6E6, "计时器", 0, 1, 0, 1},
        {0xE706, "随机选人", 0, 2, 0, 2}, {0xE6FE, "抢答器", 0, 3, 0, 3},
        {0xE67A, "发红包", 0, 4, -1, -1}, {0xE72A, "答题器", 1, 0, 1, 0},
        {0xE6F8, "课堂考试", 1, 1, -1, -1}, {0xE6E8, "商品橱窗", 1, 2, 1, 1},
        {0xE713, "小黑板", 1, 3, 1, 2},
    };
    for (Who who : {Who::Teacher, Who::Tutor}) {
        const bool tutor = who == Who::Tutor;
        SCOPED_TRACE(tutor ? "tutor" : "teacher");
        // Has to come before the page is built, because the page chooses its tools while it is
        // constructed.
        setRole(who);
        // The page stands alone here, without guide or mask. The pointer deletes it at the end of
        // each round, before the window that is its parent.
        std::unique_ptr<CAnswerGuidePage> page(new CAnswerGuidePage(m_window.get()));
        QWidget* panel = page->toolBarPanel();
        EXPECT_EQ(panel->objectName(), "tool_bar_guide_page");
        EXPECT_EQ(panel->size(), QSize(tutor ? 244 : 300, 160));
        auto* grid = panel->findChild<QGridLayout*>();
        ASSERT_NE(grid, nullptr);
        const auto buttons = panel->findChildren<CGuidePageToolButton*>();
        // Catches a tile that the table doesn't know; the loop below only finds missing or
        // misplaced ones.
        EXPECT_EQ(buttons.size(), tutor ? 7 : 9);
        for (const Tile& tile : tiles) {
            SCOPED_TRACE(tile.caption);
            const int row = tutor ? tile.tutorRow : tile.teacherRow;
            const int column = tutor ? tile.tutorColumn : tile.teacherColumn;
            CGuidePageToolButton* found = nullptr;
            for (CGuidePageToolButton* b : buttons)
                if (b->textLabel()->text() == QString::fromUtf8(tile.caption)) found = b;
            // A tile that is kept from the tutor must be absent altogether, not just hidden.
            if (row < 0) {
                EXPECT_EQ(found, nullptr);
                continue;
            }
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->iconLabel()->text(), QString(QChar(tile.glyph)));
            int r = -1, c = -1, rs = 0, cs = 0;
            // The spans are fetched because the call returns them along with the position; only
            // row and column are checked.
            grid->getItemPosition(grid->indexOf(found), &r, &c, &rs, &cs);
            EXPECT_EQ(r, row);
            EXPECT_EQ(c, column);
            const bool answer = tile.glyph == 0xE72A;
            // The "state" property marks the answer tool alone, for both roles, and
            // answerToolButton() has to return that same button.
            EXPECT_EQ(found->property("state").toString(), answer ? "1" : "0");
            if (answer) EXPECT_EQ(page->answerToolButton(), found);
        }
    }
}

// ---- The about dialog -----------------------------------------------------

class AboutDialog : public ChineseFixture {
protected:
    // The dialogs are held by pointers local to the tests, so they are gone before their home
    // window is deleted here. The version is cleared because the core outlives the test.
    void TearDown() override {
        m_home.reset();
        CKtVoCore::instance()->m_appConfig.version.clear();
        ChineseFixture::TearDown();
    }
    // Role and version are set before the dialog is built, as its version line is filled in by
    // then. The home window is made once and reused by later calls in the same test. The caller
    // owns the result.
    FormAbout* open(Who who, const QString& version) {
        setRole(who);
        CKtVoCore::instance()->m_appConfig.version = version;
        if (!m_home) m_home.reset(WidgetTest::showWindow(QRect(100, 80, 900, 600)));
        return new FormAbout(m_home.get());
    }
    std::unique_ptr<QWidget> m_home;
};

TEST_F(AboutDialog, TheVersionLineCarriesTheRoleTag) {
    struct Row {
        Who who;
        const char* version;
        const char* shown;
    } rows[] = {
        {Who::Student, "1.2.3", "版本号 V STU 1.2.3"},
        {Who::Teacher, "1.2.3", "版本号 V TEC 1.2.3"},
        {Who::Tutor, "1.2.3", "版本号 V TEC 1.2.3"},
        {Who::Teacher, "", "版本号 V TEC "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        // Each dialog is deleted at the end of its round, so the next one reads the new role and
        // version from the core.
        std::unique_ptr<FormAbout> about(open(row.who, QString::fromLatin1(row.version)));
        EXPECT_EQ(about->versionLabel()->text(), QString::fromUtf8(row.shown));
        EXPECT_EQ(about->size(), QSize(340, 470));
    }
    // A very long version text is cut to what the line can hold, logged.
    KtVoTest::LogCapture log;
    std::unique_ptr<FormAbout> about(open(Who::Student, QString(5000, QLatin1Char('9'))));
    // Of the 5000 digits 40 are left, and the prefix isn't counted among them. The capture starts
    // after the table, so the single warning belongs to this dialog.
    EXPECT_EQ(about->versionLabel()->text(), "版本号 V STU " + QString(40, QLatin1Char('9')));
    EXPECT_EQ(log.warnings().filter("version text").size(), 1);
}

// Checking, then found or up to date; "up to date" leaves the button.
TEST_F(AboutDialog, TheUpdateStateTurnsTheNoticeAndTheButton) {
    std::unique_ptr<FormAbout> about(open(Who::Teacher, "1.2.3"));
    // isVisible() is true only when the parents are shown too, so the dialog has to be shown
    // before the button is checked with it. isHidden() looks at the button's own state alone.
    about->show();
    EXPECT_EQ(about->updateLabel()->text(), "正在检查更新...");
    EXPECT_TRUE(about->updateButton()->isHidden());
    // The result depends on what came before: "up to date" straight after checking leaves the
    // button hidden, but after an update was found it leaves the button visible.
    about->setUpdateState(false);
    EXPECT_EQ(about->updateLabel()->text(), "当前已是最新版本");
    EXPECT_TRUE(about->updateButton()->isHidden());
    about->setUpdateState(true);
    EXPECT_EQ(about->updateLabel()->text(), "检测到有新的版本需要更新");
    EXPECT_TRUE(about->updateButton()->isVisible());
    EXPECT_EQ(about->updateButton()->text(), "立即更新");
    about->setUpdateState(false);
    EXPECT_EQ(about->updateLabel()->text(), "当前已是最新版本");
    EXPECT_TRUE(about->updateButton()->isVisible());
    // Shown centred over the home window, on its mask.
    const QRect home(m_home->mapToGlobal(QPoint(0, 0)), m_home->size());
    // Both centres are rounded the same way. For a home window at (100, 80) of 900 x 600 the 340 x
    // 470 dialog stands at (380, 145), and both centres are (549, 379).
    EXPECT_EQ(QRect(about->mapToGlobal(QPoint(0, 0)), about->size()).center(), home.center());
    EXPECT_TRUE(about->parentWidget()->isVisible());
}

// The buttons only raise signals; the dialog stays until its owner deletes it.
TEST_F(AboutDialog, TheButtonsOnlyRaiseSignals) {
    std::unique_ptr<FormAbout> about(open(Who::Student, "1.2.3"));
    about->show();
    // The update button stays hidden until an update is found, and the mouse click below needs it
    // shown.
    about->setUpdateState(true);
    QSignalSpy closing(about.get(), &FormAbout::sigCloseAboutDialog);
    QSignalSpy updating(about.get(), &FormAbout::sigStartUpdateFromAboutDialog);
    QTest::mouseClick(about->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closing.size(), 1);
    EXPECT_EQ(updating.size(), 0);
    QTest::mouseClick(about->updateButton(), Qt::LeftButton);
    // Counted again after the second click, so that a button raising both signals would be
    // noticed.
    EXPECT_EQ(closing.size(), 1);
    EXPECT_EQ(updating.size(), 1);
    flushEvents();
    // The flush comes first, so a close that was only posted would show here as well.
    EXPECT_TRUE(about->isVisible());
    // Destroyed, it takes its mask along.
    QPointer<QWidget> mask = about->parentWidget();
    // The mask is the dialog's parent, so Qt's ownership alone would not remove it with its child.
    // It has to follow on its own, possibly through posted events, hence the flushes.
    about.reset();
    flushEvents();
    flushEvents();
    EXPECT_TRUE(mask.isNull());
}

// ---- On the X display -----------------------------------------------------

QImage screenArea(const QRect& area) {
    // What Qt has painted reaches the screen a little later, so the events are handled and some
    // time passes before the picture is taken.
    flushEvents();
    QTest::qWait(120);
    // Window 0 stands for the whole screen, so the picture shows what really lies on top in the
    // area, with the mask and translucent parts blended in.
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Turns a screen rectangle into one of the grabbed picture. With the area at (200, 150), a label
// at (903, 790) is found at (703, 640).
QRect inArea(const QRect& area, const QRect& global) {
    return global.translated(-area.topLeft());
}

// These colours are compared with a tolerance, since blending and smoothed edges shift single
// pixels.
const QColor kBubbleBlue(111, 178, 255);
const QColor kLabelGrey(92, 92, 92);
const QColor kPanelGrey(0x45, 0x45, 0x45);

class GuideXvfb : public FirstUseGuide {};

// Both steps over a classroom window at (200, 150): the copied label on the
// real button, the blue bubbles, the copied panel above the button.
TEST_F(GuideXvfb, BothStepsStandOnTheButton) {
    KTVO_ON_X_DISPLAY();
    // Replaces the window that SetUp() opened at (0, 0), so a mix-up of window and screen
    // coordinates would show.
    openWindow(QPoint(200, 150));
    // Without these waits the screen could be grabbed before the windows are on it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    start(buttonPoints());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_guide.data()));
    const QRect area(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());

    QImage step1 = screenArea(area);
    WidgetTest::keepScreenshot(step1, QStringLiteral("guide_step1"));
    const QRect label = inArea(area, globalRect(m_guide->toolBarPage()->toolBarLabel()));
    EXPECT_EQ(label.top(), inArea(area, globalRect(m_button)).top());
    // Without its border the label leaves 50 x 22 = 1100 pixels. More than 300 of them have to be
    // grey; the caption may take the rest.
    EXPECT_GT(WidgetTest::pixelsNear(step1, label.adjusted(2, 2, -2, -2), kLabelGrey, 16), 300);
    const QRect bubble = inArea(area, globalRect(bubbleOf(m_guide->toolBarPage())));
    // The larger margin at the bottom leaves 284 x 82 pixels of the bubble to count.
    EXPECT_GT(WidgetTest::pixelsNear(step1, bubble.adjusted(8, 8, -8, -20), kBubbleBlue, 20), 3000);

    clickBubble(m_guide->toolBarPage());
    QImage step2 = screenArea(area);
    WidgetTest::keepScreenshot(step2, QStringLiteral("guide_step2"));
    const QRect panel = inArea(area, globalRect(m_guide->answerPage()->toolBarPanel()));
    // The top 40 rows of the panel are left out, and the tiles cover part of what remains, so the
    // limit is far below the 288 x 114 pixels counted.
    EXPECT_GT(WidgetTest::pixelsNear(step2, panel.adjusted(6, 40, -6, -6), kPanelGrey, 12), 3000);
    const QRect bubble2 = inArea(area, globalRect(bubbleOf(m_guide->answerPage())));
    // Here the larger margin is on the right, the side that reaches towards the button.
    EXPECT_GT(WidgetTest::pixelsNear(step2, bubble2.adjusted(8, 8, -20, -8), kBubbleBlue, 20), 3000);
    // The answer tool's tile carries the blue frame, the timer's not.
    CGuidePageToolButton* answer = m_guide->answerPage()->answerToolButton();
    const QRect frame = inArea(area, globalRect(answer));
    const QColor frameBlue(0x6C, 0xAC, 0xF5);
    EXPECT_GT(WidgetTest::pixelsNear(step2, frame, frameBlue, 30), 30);
    // Goes through every other tile. Fewer than 5 pixels are allowed instead of none, against more
    // than 30 for the framed one, so a stray similar pixel doesn't decide the result.
    for (CGuidePageToolButton* tile :
         m_guide->answerPage()->toolBarPanel()->findChildren<CGuidePageToolButton*>())
        if (tile != answer)
            EXPECT_LT(WidgetTest::pixelsNear(step2, inArea(area, globalRect(tile)), frameBlue, 30), 5);
}

class AboutXvfb : public AboutDialog {};

TEST_F(AboutXvfb, TheDialogOverTheHomeWindow) {
    KTVO_ON_X_DISPLAY();
    std::unique_ptr<FormAbout> about(open(Who::Teacher, "1.2.3"));
    about->show();
    // Without a found update the button would be hidden and its red missing from the picture.
    about->setUpdateState(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    // Read after the dialog is shown, because that is when it is centred.
    const QRect area(about->mapToGlobal(QPoint(0, 0)), about->size());
    const QImage image = screenArea(area);
    WidgetTest::keepScreenshot(image, QStringLiteral("about_dialog"));
    // White panel, the red logo and the red update button.
    EXPECT_GT(WidgetTest::pixelsNear(image, QRect(20, 60, 300, 40), Qt::white, 8), 8000);
    // The position comes from the label, the size is fixed at 100 x 100. More than 4000 of these
    // 10000 pixels have to be red.
    const QRect logo(about->findChild<QLabel*>("logo_label")->mapTo(about.get(), QPoint(0, 0)),
                     QSize(100, 100));
    EXPECT_GT(WidgetTest::pixelsNear(image, logo, QColor(0xEF, 0x4C, 0x4F), 20), 4000);
    // The picture begins at the dialog's corner, so positions within the dialog serve as picture
    // positions.
    const QRect button(about->updateButton()->mapTo(about.get(), QPoint(0, 0)),
                       about->updateButton()->size());
    EXPECT_GT(WidgetTest::pixelsNear(image, button, QColor(0xF3, 0x27, 0x35), 20), 1000);
}

}  // namespace GuideAboutTest
