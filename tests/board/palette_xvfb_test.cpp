// Looks on a real X display with the CJK font: each of the eight option
// panels in its default state and after a kind (or size) and a colour
// change, and the courseware tabs (inactive, hovered, active, a long name).
// Screenshots are kept under the build tree (test-output/widgets, names
// starting "board_").
#include "palettetest.h"

#include "cclearbutton.h"
#include "cclearpanel.h"
#include "ccirclepanel.h"
#include "ccoordinatepanel.h"
#include "ccoursewarebtn.h"
#include "ceraserpanel.h"
#include "clientresources.h"
#include "clinepanel.h"
#include "cmultisourcebutton.h"
#include "colorbutton.h"
#include "cpenpanel.h"
#include "cpolygonpanel.h"
#include "croundbutton.h"
#include "ctextpanel.h"
#include "ktvotest.h"
#include "palettechoices.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QTest>

#include <functional>
#include <vector>

using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

namespace {

// Compared with a tolerance of 6 per probe, so a slight change of the panels' grey passes and a
// new shade has to be entered here.
const QColor kPanelGrey(45, 45, 45);

// Fixture that owns the dark host with its anchor button and takes the pictures of panels opened
// at that anchor. makeHost() must run before shown(), which hands the anchor on; a test that needs
// no anchor can leave both out.
class PaletteLooksXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        // For another role nothing is prepared, so the font check below cannot fail a process that
        // draws nothing here.
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        // The panels and tabs carry Chinese texts. Without a font for them the ink checks would
        // measure replacement boxes, so this ends the test before its body runs.
        ASSERT_FALSE(QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
            << "no CJK font on this machine";
        KtVoClientResources::init();
        PaletteTest::startTracking();
    }
    // Balances startTracking(). It also runs when SetUp() returned early, so takeTracked() has to
    // cope with tracking that was never started.
    void TearDown() override { PaletteTest::takeTracked(); }

    // The panel as the screen shows it, above an anchor of a dark host.
    QImage shown(QWidget* panel, const std::function<void(QWidget*, bool)>& show) {
        // Called with true, the callback has to open the panel itself; this method adds the
        // waiting and the picture.
        show(m_anchor, true);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
        WidgetTest::flushEvents();
        // A short extra wait after the exposure, so that what the panel still does by timer or
        // late event gets into the picture.
        QTest::qWait(WidgetTest::scaled(30));
        return panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    void makeHost() {
        // At y = 520 the host leaves room above it for the panels. The anchor's top is then at 520
        // + 10 = 530 on the screen, and a panel right above it ends at 529, because QRect's
        // bottom() is the last row inside. That is the + 1 in the check further down.
        m_host.reset(WidgetTest::showWindow(QRect(40, 520, 300, 60), QStringLiteral("#202020")));
        m_anchor = new QPushButton(m_host.get());
        m_anchor->setGeometry(20, 10, 40, 40);
        m_anchor->show();
    }

    std::unique_ptr<QWidget> m_host;
    // Owned by m_host as its child and valid only as long as the host is.
    QPushButton* m_anchor = nullptr;
};

}  // namespace

// The panels are driven through a table of callbacks on QWidget. Within a row, make, show and
// change name the same class, which is what makes the static_casts valid; a row copied for a new
// panel needs the class changed in all three.
TEST_F(PaletteLooksXvfb, EightPanelsBeforeAndAfterAChange) {
    KTVO_ON_X_DISPLAY();
    makeHost();
    struct Row {
        const char* name;
        std::function<QWidget*()> make;
        // Kept per row because the panels differ in the call that opens them: some have
        // showPanel(), others showAt().
        std::function<void(QWidget*, QWidget*, bool)> show;
        std::function<void(QWidget*)> change;
    };
    // Picks a colour as a user does, by a click on the swatch, so the way from the click to the
    // panel's look is tested too. The colour must be one the row offers.
    const auto colour = [](CPaletteColorRow* row, const char* c) {
        row->button(QLatin1String(c))->swatch()->click();
    };
    const std::vector<Row> rows = {
        {"shape", [] { return new CCirclePanel; },
         [](QWidget* p, QWidget* a, bool s) { static_cast<CCirclePanel*>(p)->showPanel(a, nullptr, s); },
         [&](QWidget* w) {
             auto* p = static_cast<CCirclePanel*>(w);
             p->shapeButton(4)->click();
             p->markBox()->click();
             colour(p->colourRow(), "#56BEFF");
         }},
        {"line", [] { return new CLinePanel; },
         [](QWidget* p, QWidget* a, bool s) { static_cast<CLinePanel*>(p)->showPanel(a, nullptr, s); },
         [&](QWidget* w) {
             auto* p = static_cast<CLinePanel*>(w);
             p->lineButton(2)->click();
             colour(p->colourRow(), "#3DD769");
         }},
        {"coordinate", [] { return new CCoordinatePanel; },
         [](QWidget* p, QWidget* a, bool s) {
             static_cast<CCoordinatePanel*>(p)->showPanel(a, nullptr, s);
         },
         [&](QWidget* w) {
             auto* p = static_cast<CCoordinatePanel*>(w);
             // This panel's kind is chosen by its dots, where the shape and line panels have
             // buttons for it.
             p->dots()->at(0)->click();
             colour(p->colourRow(), "#FFDA5D");
         }},
        {"eraser", [] { return new CEraserPanel; },
         [](QWidget* p, QWidget* a, bool s) { static_cast<CEraserPanel*>(p)->showPanel(a, nullptr, s); },
         [](QWidget* w) { static_cast<CEraserPanel*>(w)->sizeButton(1)->click(); }},
        {"clear", [] { return new CClearPanel; },
         [](QWidget* p, QWidget* a, bool s) { static_cast<CClearPanel*>(p)->showPanel(a, nullptr, s); },
         [](QWidget* w) {
             CClearButton* row = static_cast<CClearPanel*>(w)->row(2);
             // This panel has no colour to change, so its row is hovered and clicked instead. The
             // enter event is sent by hand, which leaves the real pointer alone.
             QCoreApplication::sendEvent(row, WidgetTest::makeEvent(QEvent::Enter).get());
             row->click();
         }},
        {"pen", [] { return new CPenPanel; },
         [](QWidget* p, QWidget* a, bool s) { static_cast<CPenPanel*>(p)->showAt(a, nullptr, s); },
         [&](QWidget* w) {
             auto* p = static_cast<CPenPanel*>(w);
             p->dots()->at(0)->click();
             colour(p->colourRow(), "#BE56FF");
         }},
        {"polygon", [] { return new CPolygonPanel; },
         [](QWidget* p, QWidget* a, bool s) { static_cast<CPolygonPanel*>(p)->showAt(a, nullptr, s); },
         [&](QWidget* w) {
             auto* p = static_cast<CPolygonPanel*>(w);
             p->markBox()->click();
             colour(p->colourRow(), "#FF9F5D");
         }},
        {"text", [] { return new CTextPanel; },
         [](QWidget* p, QWidget* a, bool s) { static_cast<CTextPanel*>(p)->showAt(a, nullptr, s); },
         [&](QWidget* w) {
             auto* p = static_cast<CTextPanel*>(w);
             p->sizes()->at(0)->click();
             colour(p->colourRow(), "#44D7B6");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made without a parent, so the panel belongs to this pointer and is gone before the next
        // row starts.
        std::unique_ptr<QWidget> panel(row.make());
        // Binds the panel, which turns the row's callback of three arguments into the one of two
        // that shown() takes.
        const auto show = [&](QWidget* anchor, bool s) { row.show(panel.get(), anchor, s); };
        const QImage before = shown(panel.get(), show);
        row.change(panel.get());
        // Opened once more for the second picture, so it does not matter whether the click closed
        // the panel.
        const QImage after = shown(panel.get(), show);
        keepScreenshot(WidgetTest::stacked({before, after}),
                       QStringLiteral("board_panel_%1").arg(QLatin1String(row.name)));
        // The frame's grey, and something drawn on it (texts, dots, rows).
        EXPECT_GT(pixelsNear(before, before.rect(), kPanelGrey, 6), before.width() * 4);
        // The panels draw in one of two light greys or in both. The counts are added, so a panel
        // that uses just one of them passes as well.
        EXPECT_GT(pixelsNear(before, before.rect(), QColor("#d8d8d8"), 30) +
                      pixelsNear(before, before.rect(), QColor(180, 185, 197), 30),
                  4);
        EXPECT_NE(before, after) << "the change shows";
        // The panel sits right above its anchor on the screen.
        EXPECT_EQ(panel->frameGeometry().bottom() + 1, m_anchor->mapToGlobal(QPoint(0, 0)).y());
        row.show(panel.get(), m_anchor, false);
    }
}

TEST_F(PaletteLooksXvfb, CoursewareTabs) {
    KTVO_ON_X_DISPLAY();
    std::unique_ptr<QWidget> host(
        WidgetTest::showWindow(QRect(60, 60, 190, 200), QStringLiteral("#1A1A1A")));
    const QStringList names = {QStringLiteral("第一课 认识图形"), QStringLiteral("课后练习"),
                               QStringLiteral("一个名字很长很长很长很长很长很长很长很长的课件文档.pdf")};
    QList<CCoursewareBtn*> tabs;
    for (int i = 0; i < names.size(); ++i) {
        auto* tab = new CCoursewareBtn(host.get());
        tab->setDocName(names[i]);
        // The tabs are 35 px wide and 45 px apart: they start at x = 10, 55 and 100 and never
        // overlap, so an area holds the pixels of one tab.
        tab->move(10 + i * 45, 15);
        tab->show();
        tabs << tab;
    }
    // One picture covers the states: tab 0 is hovered, tab 1 active, and tab 2, which has the long
    // name, is left untouched as the reference for inactive.
    tabs[1]->setActiveFlag(true);
    QCoreApplication::sendEvent(tabs[0], WidgetTest::makeEvent(QEvent::Enter).get());
    WidgetTest::flushEvents();
    QTest::qWait(WidgetTest::scaled(30));
    const QImage image = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
    keepScreenshot(image, QStringLiteral("board_courseware_tabs"));
    // The tabs are direct children of the host, so pos() is already a place in the grabbed
    // picture.
    const auto area = [&](CCoursewareBtn* t) { return QRect(t->pos(), t->size()); };
    // Inactive rgb(41,41,41), active rgb(92,92,92), white names on both.
    EXPECT_GT(pixelsNear(image, area(tabs[2]), QColor(41, 41, 41), 4), 3000);
    // A tab has 35 x 170 = 5,950 pixels, so more than 3,000 means that over half of it is plain
    // background.
    EXPECT_GT(pixelsNear(image, area(tabs[1]), QColor(92, 92, 92), 4), 3000);
    // The area without the top 30 and the bottom 15 rows is the name's part, 125 rows high. The
    // close glyph above it thus cannot count as text.
    for (CCoursewareBtn* t : tabs)
        EXPECT_GT(pixelsNear(image, area(t).adjusted(0, 30, 0, -15), Qt::white, 60), 20);
    // The hovered tab shows its close glyph, the others not.
    const QRect glyph(10, 15, 13, 13);
    // The glyph's place is given within the tab; for tab 0 at (10, 15) it becomes (20, 30) in the
    // picture.
    EXPECT_GT(pixelsNear(image, glyph.translated(tabs[0]->pos()), QColor(180, 185, 197), 50), 3);
    EXPECT_EQ(pixelsNear(image, glyph.translated(tabs[2]->pos()), QColor(180, 185, 197), 50), 0);
    // The long name runs the whole height of its label.
    const QRect label(tabs[2]->pos() + QPoint(0, 30), QSize(35, 125));
    // Both start at the opposite end, top at 169 and bottom at 45. Without any white row the
    // difference stays at -124 and the check fails, as it should.
    int top = label.bottom(), bottom = label.top();
    for (int y = label.top(); y <= label.bottom(); ++y)
        if (pixelsNear(image, QRect(label.left(), y, label.width(), 1), Qt::white, 80) > 0) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    // The label is 125 rows high. White from y = 50 to y = 160 gives 110 and passes; a name cut
    // short or drawn across the tab does not.
    EXPECT_GT(bottom - top, 100);
}
