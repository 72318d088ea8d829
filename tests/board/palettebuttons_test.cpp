// The palette buttons by what they paint (at a device pixel ratio of 1): the
// round dot with and without its ring, the colour swatch's badge, the tool
// button's indicator, the answer button's dot, the vertical course name, the
// courseware tab's states and corners, the transcoding tag and the texts of
// the multi-source buttons.
#include "palettetest.h"

#include "answerformbtn.h"
#include "cavconvertpanel.h"
#include "ccoursenamelabel.h"
#include "ccoursewarebtn.h"
#include "clientresources.h"
#include "cmultisourcebtnv2.h"
#include "cmultisourcebutton.h"
#include "colorbutton.h"
#include "cpalettebutton.h"
#include "croundbutton.h"
#include "materialbadge.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

using PaletteTest::paintedAt;
using PaletteTest::paintedBy;
using WidgetTest::inkBounds;
using WidgetTest::pixelsNear;

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // Counts from its construction on, so paints that were handled earlier are left out.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // False passes the event on; with true the widget would never paint.
        return false;
    }
};

// The parent is never shown. The widgets are painted into images instead, and those on the stack
// of a test are gone before the fixture deletes the parent.
class PaletteButtons : public ::testing::Test {
protected:
    // The resources come first because the widgets take pictures and fonts from them.
    void SetUp() override { KtVoClientResources::init(); }
    QWidget m_parent;
};

}  // namespace

TEST_F(PaletteButtons, RoundButtonByPixels) {
    struct Probe {
        QPoint at;
        const char* colour;  // "none": nothing painted
    };
    struct Row {
        const char* what;
        QSize size;
        int radius;  // -1: never set
        bool active;
        const char* colour;  // null: no content
        std::vector<Probe> probes;
    };
    // The probes are chosen by distance from the centre (8, 8). Pixel (8, 1) has its middle at
    // (8.5, 1.5), about 6.5 away: inside a radius of 8, but outside the inner disc of radius 5, so
    // it shows the colour when inactive and black when active. Pixel (0, 0) is about 10.6 away and
    // stays empty. In 16 x 10 the radius is 5, and (2, 5) at about 5.5 is just outside.
    const std::vector<Row> rows = {
        {"radius 8 fills the inscribed disc", {16, 16}, 8, false, "#FF9F5D",
         {{{8, 8}, "#FF9F5D"}, {{8, 1}, "#FF9F5D"}, {{1, 8}, "#FF9F5D"}, {{0, 0}, "none"},
          {{15, 15}, "none"}}},
        {"active: a disc of 10 in a 3 px black ring", {16, 16}, 8, true, "#FF9F5D",
         {{{8, 8}, "#FF9F5D"}, {{8, 4}, "#FF9F5D"}, {{8, 1}, "#000000"}, {{1, 8}, "#000000"},
          {{14, 8}, "#000000"}, {{0, 0}, "none"}}},
        {"a smaller dot in a bigger button", {16, 16}, 4, false, "#56BEFF",
         {{{8, 8}, "#56BEFF"}, {{8, 2}, "none"}, {{2, 8}, "none"}}},
        {"no content paints nothing", {16, 16}, 8, false, nullptr,
         {{{8, 8}, "none"}, {{1, 8}, "none"}}},
        {"no content, active: the ring's black disc", {16, 16}, 8, true, nullptr,
         {{{8, 1}, "#000000"}, {{8, 8}, "#000000"}, {{0, 0}, "none"}}},
        {"unset radius: half the smaller side", {5, 5}, -1, false, "#7fff00",
         {{{2, 2}, "#7FFF00"}}},
        {"unset radius in 16 x 10", {16, 10}, -1, false, "#000000",
         {{{8, 5}, "#000000"}, {{8, 1}, "#000000"}, {{2, 5}, "none"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CRoundButton dot(&m_parent);
        dot.setFixedSize(row.size);
        // A radius of -1 skips the call, so the button falls back to its own rule for the size.
        if (row.radius >= 0) dot.setRadius(row.radius);
        if (row.colour) dot.setColor(QLatin1String(row.colour));
        if (row.active) dot.setActive(true);
        // The test never sets the render type: setColor() alone turns it from 0 to 2.
        EXPECT_EQ(dot.renderType(), row.colour ? 2 : 0);
        for (const Probe& p : row.probes)
            EXPECT_EQ(paintedAt(&dot, p.at), p.colour) << p.at.x() << "," << p.at.y();
    }
    // No content at all: no ink anywhere.
    CRoundButton empty(&m_parent);
    empty.setFixedSize(16, 16);
    empty.setRadius(8);
    // Covers the whole image, where the table looks at single pixels.
    EXPECT_TRUE(inkBounds(paintedBy(&empty)).isEmpty());
}

// The button repaints when its radius changes, but neither for the same radius nor for a new
// colour. A caller that changes just the colour has to see to the repaint itself.
TEST_F(PaletteButtons, RoundButtonRepaintsOnlyOnAChange) {
    // A window on the screen is needed here, since a hidden widget gets no paint events and the
    // count of 0 would prove nothing.
    auto* window = WidgetTest::showWindow(QRect(50, 50, 60, 60));
    std::unique_ptr<QWidget> owner(window);
    auto* dot = new CRoundButton(window);
    dot->setGeometry(10, 10, 16, 16);
    dot->setRadius(6);
    dot->setColor("#EF4C4F");
    dot->show();
    WidgetTest::flushEvents();
    // Lets the paints caused by showing the window finish before the counter is attached.
    QTest::qWait(20);
    PaintCounter paints(dot);
    dot->setRadius(6);
    dot->setColor("#000000");  // no repaint of its own
    WidgetTest::flushEvents();
    QTest::qWait(20);
    EXPECT_EQ(paints.count, 0);
    // From 6 to 7, a real change. The repaint arrives through the event loop, hence the waiting.
    dot->setRadius(7);
    EXPECT_TRUE(WidgetTest::waitUntil([&] { return paints.count > 0; }, 2000));
    // The colour set before shows with that repaint.
    EXPECT_EQ(paintedAt(dot, QPoint(8, 8)), "#000000");
}

TEST_F(PaletteButtons, ColourSwatchAndItsBadge) {
    // Shown, as in a panel: the badge covers the button once it is laid out.
    std::unique_ptr<QWidget> host(WidgetTest::showWindow(QRect(40, 40, 60, 60)));
    // On the stack although it has a parent: declared after the host, it is destroyed first and
    // leaves the host's list of children. The other order would make the host delete an object it
    // must not delete.
    ColorButton b(QStringLiteral("#44D7B6"), host.get());
    b.setFixedSize(24, 24);
    b.setStyleSheet(QStringLiteral("background:transparent;"));
    b.show();
    // The badge gets its geometry through events, so they are handled before it is read.
    WidgetTest::flushEvents();
    EXPECT_EQ(b.badge()->geometry(), QRect(0, 0, 24, 24));
    EXPECT_EQ(b.color(), "#44D7B6");
    EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
    ASSERT_NE(b.swatch(), nullptr);
    ASSERT_NE(b.badge(), nullptr);
    EXPECT_EQ(b.swatch()->geometry(), QRect(0, 0, 16, 16));
    EXPECT_EQ(b.swatch()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(b.swatch()->styleSheet(), "background:#44D7B6;border-radius:0px;border:0px;");
    EXPECT_TRUE(b.badge()->isHidden());
    EXPECT_EQ(b.badge()->widthHint(), 8);
    EXPECT_EQ(b.badge()->heightHint(), 8);
    // Centred in 24 px, a mark of 8 px would start at (24 - 8) / 2 = 8. Moved by 4 it starts at
    // 12, which is the rectangle probed below; the swatch ends at 16, so the mark overlaps its
    // corner.
    EXPECT_EQ(b.badge()->relativePosition(), QPointF(4.0, 4.0));
    EXPECT_FALSE(b.badge()->icon().isNull()) << "the check-mark picture is compiled in";
    EXPECT_EQ(paintedAt(&b, QPoint(8, 8)), "#44D7B6");
    // Hidden, the badge paints nothing; shown, its white mark below right
    // of the centre, over the swatch's corner.
    const QRect mark(12, 12, 8, 8);
    // Counted first with the badge hidden, so that the check measures what the badge adds and not
    // the white that was there before.
    const int before = pixelsNear(paintedBy(&b), mark, Qt::white, 60);
    b.badge()->show();
    EXPECT_GT(pixelsNear(paintedBy(&b), mark, Qt::white, 60), before + 4);
    // setColor stores only.
    b.setColor("#000000");
    // The getter reports the new colour while the swatch keeps painting the old one, because its
    // style sheet is not rewritten. Reading color() therefore does not tell what is on the screen.
    EXPECT_EQ(b.color(), "#000000");
    EXPECT_EQ(paintedAt(&b, QPoint(8, 8)), "#44D7B6");
}

TEST_F(PaletteButtons, PaletteButtonIndicator) {
    CPaletteButton b(&m_parent);
    b.resize(50, 50);
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(b.indicator()->isHidden());
    // The indicator keeps 5 px from the right and bottom edges: 50 - 5 - 5 = 40.
    EXPECT_EQ(b.indicator()->geometry(), QRect(40, 40, 5, 5));
    EXPECT_EQ(b.indicator()->focusPolicy(), Qt::NoFocus);
    b.setColor("#BE56FF");
    // Giving the button a colour is what brings the indicator up; until then it is hidden.
    EXPECT_FALSE(b.indicator()->isHidden());
    EXPECT_EQ(b.color(), "#BE56FF");
    EXPECT_EQ(paintedAt(&b, QPoint(42, 42)), "#BE56FF");
    b.setActive(true);
    EXPECT_TRUE(b.isActive());
}

TEST_F(PaletteButtons, AnswerButtonDotWhileActive) {
    AnswerFormBtn b(&m_parent);
    b.resize(60, 26);
    EXPECT_EQ(b.dot()->geometry(), QRect(4, 10, 5, 5));
    struct Row {
        bool active;
    } rows[] = {{false}, {true}, {false}, {true}, {true}};
    // One button goes through the rows in turn, so they test the changes in both directions and,
    // with the last row, setting the same state twice.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.active);
        b.setActive(row.active);
        EXPECT_EQ(b.isActive(), row.active);
        // The style sheet's selector.
        EXPECT_EQ(b.property("m_bActive").toBool(), row.active);
        EXPECT_EQ(b.dot()->isHidden(), !row.active);
        // The dot's place is searched for its green, and the result must match the state both
        // ways: some green when active, none when not.
        EXPECT_EQ(pixelsNear(paintedBy(&b), QRect(4, 10, 5, 5), QColor(0x7f, 0xff, 0x00), 4) > 0,
                  row.active);
    }
    // Inactive hides the dot as it is: still green when shown again by hand.
    b.setActive(false);
    b.dot()->show();
    EXPECT_EQ(paintedAt(b.dot(), QPoint(2, 2)), "#7FFF00");
    b.setBtnDesc("x");
    EXPECT_EQ(b.btnDesc(), "x");
}

TEST_F(PaletteButtons, CourseNameReadsBottomToTop) {
    CCourseNameLabel label(&m_parent);
    label.setGeometry(0, 30, 35, 125);
    label.setStyleSheet(QStringLiteral("background:transparent;border:0px;color:#ffffff;;"
                                       "font-size:12px;border:0px solid red;"));
    // The style sheet sets the font size to 12 px. It has to be applied before the metrics are
    // taken, or the widths below would belong to another font.
    label.ensurePolished();
    const QFontMetrics metrics(label.font());
    struct Row {
        const char* what;
        QString text;
        bool elided;
    };
    // Pads the mark until two more spaces would reach the height. The text then almost fills the
    // label and still fits, so it is not elided and the mark stands at the very start of the line.
    QString spaces;
    while (metrics.horizontalAdvance("W" + spaces + "  ") < label.height()) spaces += ' ';
    const std::vector<Row> rows = {
        {"short: centred", "课件", false},
        {"a mark then spaces: the mark at the bottom", "W" + spaces, false},
        {"long: elided at its end", QString(60, QChar(0x8BFE)), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        label.m_text = row.text;
        const QString shown = label.shownText(label.height());
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), row.elided) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), label.height());
        // The label is painted turned, so the length of the text appears as the height of its ink
        // and the start of the text lies at the bottom.
        const QRect ink = inkBounds(paintedBy(&label));
        ASSERT_FALSE(ink.isEmpty());
        // The baseline 24 px from the left: glyphs stand left of it.
        EXPECT_LE(ink.right(), 25);
        EXPECT_GE(ink.left(), 8);
        if (row.text == "课件") {
            // Compares the free space above and below. Ink from row 50 to row 74 of 125 leaves 50
            // above and 125 - 1 - 74 = 50 below; a difference of up to 3 is allowed for the shape
            // of the glyphs.
            EXPECT_NEAR(ink.top(), label.height() - 1 - ink.bottom(), 3);
        } else if (row.elided) {
            // An elided name has to use the label: its ink is higher than 125 - 12 = 113 rows.
            EXPECT_GT(ink.height(), label.height() - 12);
        } else {
            // The first character lies in the lower half.
            EXPECT_GT(ink.top(), label.height() / 2);
        }
    }
    // As long as the height: drawn whole from the bottom edge.
    QString exact;
    while (metrics.horizontalAdvance(exact + QLatin1Char('i')) <= label.height())
        exact += QLatin1Char('i');
    // The longest run of the letter that still fits. At 5 px a letter, 25 of them make exactly
    // 125; at 3 px, 41 make 123.
    label.m_text = exact;
    // Whether the run meets the height exactly depends on the font, so the strict comparison is
    // made only when it does. The check after it holds either way: a text as long as the label is
    // not elided.
    if (metrics.horizontalAdvance(exact) == label.height())
        EXPECT_EQ(label.shownText(label.height()), exact);
    EXPECT_FALSE(label.shownText(label.height()).endsWith(QChar(0x2026)));
}

// Two things vary independently here: the active flag decides the style sheet and the background,
// the enter and leave events decide whether the close glyph shows.
TEST_F(PaletteButtons, CoursewareTabStates) {
    std::unique_ptr<QWidget> host(WidgetTest::showWindow(QRect(40, 40, 120, 220)));
    auto* tab = new CCoursewareBtn(host.get());
    tab->move(20, 20);
    tab->show();
    EXPECT_EQ(tab->size(), QSize(35, 170));
    EXPECT_TRUE(tab->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(tab->objectName(), "CCoursewareBtn");
    EXPECT_TRUE(tab->closeButton()->isHidden());
    EXPECT_EQ(tab->closeButton()->geometry(), QRect(10, 15, 13, 13));
    EXPECT_EQ(tab->closeButton()->text(), QString(QChar(0xE626)));
    // The label covers rows 30 to 154 of 170. The close glyph ends above it at row 27, and the 15
    // rows below it stay plain background.
    EXPECT_EQ(tab->nameLabel()->geometry(), QRect(0, 30, 35, 125));
    EXPECT_TRUE(tab->nameLabel()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(tab->activeFlag());
    tab->setDocName(QStringLiteral("第一课 课件"));
    tab->setId(QStringLiteral("d-7"));
    EXPECT_EQ(tab->docName(), "第一课 课件");
    // The name goes to the label as well as to the tab, so a change to setDocName() has to keep
    // both and the tool tip in step.
    EXPECT_EQ(tab->nameLabel()->m_text, "第一课 课件");
    EXPECT_EQ(tab->toolTip(), "第一课 课件");
    EXPECT_EQ(tab->id(), "d-7");

    // Corners rounded by 2 px.
    EXPECT_FALSE(tab->mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(tab->mask().contains(QPoint(34, 169)));
    EXPECT_TRUE(tab->mask().contains(QPoint(2, 2)));
    // The middle of the top edge belongs to the tab, so it is just the corners that the mask cuts
    // away.
    EXPECT_TRUE(tab->mask().contains(QPoint(17, 0)));

    struct Step {
        const char* what;
        std::function<void()> act;
        bool active;
        bool closeShown;
        // Null leaves the background of that step unchecked.
        const char* background;
    };
    // The steps run in order on the same tab and build on one another: the third ends the hover
    // begun by the second, and the fifth hovers a tab the fourth made active.
    const std::vector<Step> steps = {
        {"inactive", [] {}, false, false, "#292929"},
        {"entered", [&] { QCoreApplication::sendEvent(tab, WidgetTest::makeEvent(QEvent::Enter).get()); },
         false, true, nullptr},
        {"left", [&] { QCoreApplication::sendEvent(tab, WidgetTest::makeEvent(QEvent::Leave).get()); },
         false, false, "#292929"},
        {"active", [&] { tab->setActiveFlag(true); }, true, false, "#5C5C5C"},
        {"active, entered", [&] { QCoreApplication::sendEvent(tab, WidgetTest::makeEvent(QEvent::Enter).get()); },
         true, true, "#5C5C5C"},
        {"active, left", [&] { QCoreApplication::sendEvent(tab, WidgetTest::makeEvent(QEvent::Leave).get()); },
         true, false, "#5C5C5C"},
        {"inactive again", [&] { tab->setActiveFlag(false); }, false, false, "#292929"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(tab->activeFlag(), step.active);
        EXPECT_EQ(tab->styleSheet(),
                  step.active ? CCoursewareBtn::activeSheet() : CCoursewareBtn::inactiveSheet());
        EXPECT_EQ(tab->closeButton()->isHidden(), !step.closeShown);
        // Row 165 lies below the label, so neither the name nor the glyph can be hit instead of
        // the background.
        if (step.background) EXPECT_EQ(paintedAt(tab, QPoint(17, 165)), step.background);
    }

    // The close glyph reports the id; a click on the name is the tab's.
    QSignalSpy closed(tab, &CCoursewareBtn::sigClose);
    QSignalSpy clicked(tab, &QPushButton::clicked);
    // The glyph is hidden after the last step. click() still works, as it asks for an enabled
    // button and not for a visible one.
    tab->closeButton()->click();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.first().at(0).toString(), "d-7");
    // Closing must not count as choosing the tab as well.
    EXPECT_EQ(clicked.count(), 0);
    // Sent to the window and not to the tab, so that Qt looks up the widget under the point as it
    // does for a real click. (17, 90) lies on the name, and the click reaches the tab only because
    // the label lets mouse events through.
    QTest::mouseClick(host->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      tab->mapTo(host.get(), QPoint(17, 90)));
    WidgetTest::flushEvents();
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(PaletteButtons, TranscodingTag) {
    CAvConvertPanel tag;
    tag.resize(50, 20);
    EXPECT_TRUE(tag.windowFlags() & Qt::FramelessWindowHint);
    // Window types share bits in Qt, so the masked value is compared as a whole; testing for the
    // Drawer bits alone would also match a plain window.
    EXPECT_EQ(tag.windowFlags() & Qt::WindowType_Mask, Qt::Drawer);
    EXPECT_TRUE(tag.testAttribute(Qt::WA_TranslucentBackground));
    const QImage image = paintedBy(&tag);
    // The slanted edge is at x = 7 * 18 / 20 = 6.3 in row 18, so (10, 18) lies inside the tag. In
    // row 17 it is at about 6, which leaves (1, 17) outside and transparent.
    EXPECT_EQ(WidgetTest::colourAt(image, QPoint(48, 2)), "#0291FF");
    EXPECT_EQ(WidgetTest::colourAt(image, QPoint(10, 18)), "#0291FF");
    // Left of the slanted edge from (0, 0) to (7, 20): nothing.
    EXPECT_EQ(qAlpha(image.pixel(1, 17)), 0);
    EXPECT_GT(pixelsNear(image, QRect(8, 0, 42, 20), Qt::white, 60), 10) << "the text in white";
    // Adopted by its owner, it is a child.
    tag.setParent(&m_parent);
    // setParent() with a widget drops the window type, so the tag, first a window of its own, is
    // now drawn inside its owner.
    EXPECT_FALSE(tag.isWindow());
}

TEST_F(PaletteButtons, MultiSourceButtonsDrawTheirTextInTheirColour) {
    CMultiSourceButton shape(&m_parent);
    shape.setFixedSize(55, 20);
    EXPECT_EQ(shape.glyphButton()->text(), QString(QChar(0xE638)));
    EXPECT_EQ(shape.glyphButton()->geometry(), QRect(0, 0, 20, 20));
    // The glyph is a button inside the button. Letting mouse events through leaves hovering and
    // clicking to the outer one.
    EXPECT_TRUE(shape.glyphButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    shape.setFontText(QChar(0xE639));
    shape.setBtnDesc(QStringLiteral("方形"));
    // One call colours both parts, the glyph on the left and the text from x = 23 on, as the two
    // counts below confirm.
    shape.setColor("#3DD769");
    EXPECT_EQ(shape.glyphButton()->text(), QString(QChar(0xE639)));
    const QImage shapeImage = paintedBy(&shape);
    EXPECT_GT(pixelsNear(shapeImage, QRect(23, 0, 32, 20), QColor("#3DD769"), 40), 10);
    EXPECT_GT(pixelsNear(shapeImage, QRect(0, 0, 20, 20), QColor("#3DD769"), 40), 5)
        << "the glyph in the same colour";

    CMultiSourceBtnV2 fill(&m_parent);
    fill.setFixedSize(50, 20);
    EXPECT_EQ(fill.square()->geometry(), QRect(4, 4, 13, 13));
    fill.setBtnDesc(QStringLiteral("填充"));
    // Takes effect with the next setColor(), which writes the square's style sheet. Set the type
    // first and the colour second; the other order leaves the square as it was.
    fill.setRenderType(1);
    // The render type alone does not restyle the square.
    EXPECT_TRUE(fill.square()->styleSheet().contains("background:transparent"));
    fill.setColor("#FF9F5D");
    EXPECT_EQ(fill.square()->styleSheet(),
              "QPushButton{background:#FF9F5D;border-radius:2px;border:0px solid #B4B9C5;"
              "font-size:12px;}");
    const QImage fillImage = paintedBy(&fill);
    // The middle of the square, which covers 4 to 16 in both directions.
    EXPECT_EQ(WidgetTest::colourAt(fillImage, QPoint(10, 10)), "#FF9F5D");
    // The text flush right: its ink ends near the right edge.
    QImage text = fillImage.copy(QRect(18, 0, 32, 20));
    // The cut starts at x = 18, right of the square, so the square's own colour does not count as
    // ink. Positions are those of the cut.
    const QRect ink = inkBounds(text);
    ASSERT_FALSE(ink.isEmpty());
    // Column 28 of the cut is column 46 of the button, so the text ends at most 3 px before the
    // last column, 49.
    EXPECT_GE(ink.right(), 28);
    EXPECT_GT(pixelsNear(fillImage, QRect(18, 0, 32, 20), QColor("#FF9F5D"), 40), 10);
    fill.setStokeWidth(3);
    EXPECT_EQ(fill.stokeWidth(), 3);
}
