// The option panels besides their messages: what goes out in which order, the
// colour row's check mark and frames, the shape panel's second row by kind,
// the eraser's ring, the clear rows, the placement above a tool button, the
// rounded mask, the tracking of widths, sizes and clear actions, and clicks
// that pass through inner widgets.
#include "palettetest.h"

#include "cclearbutton.h"
#include "cclearpanel.h"
#include "ccirclepanel.h"
#include "ccoordinatepanel.h"
#include "ceraserpanel.h"
#include "clinepanel.h"
#include "cmultisourcebtnv2.h"
#include "cmultisourcebutton.h"
#include "colorbutton.h"
#include "cpenpanel.h"
#include "cpolygonpanel.h"
#include "croundbutton.h"
#include "ctextpanel.h"
#include "materialbadge.h"
#include "palettechoices.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

using PaletteTest::paintedAt;

namespace {

// A panel of the colour row, reached the same way whatever its class.
struct ColourPanel {
    const char* what;
    // Returns a bare new panel; the test puts it into a unique_ptr at once.
    std::function<QWidget*()> make;
    // Needed because the row is reached through each panel's own class, while the test holds a
    // plain QWidget.
    std::function<CPaletteColorRow*(QWidget*)> colours;
    // Events in the order the panel gives them on a colour click.
    QStringList order;
    // Whether the chosen swatch wears the framed style sheet after a click. The swatch that loses
    // the choice must go back to the plain sheet in either case.
    bool framesSwatch;
    // Whether the starting colour shows its check mark before the first click. It is the current
    // colour in any event, so the mark and the choice are separate facts here.
    bool badgeAtStart;
};

// Binds a panel class to the class-free ColourPanel. Panel appears in no parameter and has to be
// named by the caller.
template <typename Panel>
ColourPanel colourPanel(const char* what, QStringList order, bool frames, bool badge) {
    ColourPanel c;
    c.what = what;
    c.make = [] {
        auto* p = new Panel;
        // The events are kept in a dynamic property of the panel itself, so the test can read them
        // from a QWidget without knowing the class. Both signals append to the same list, which is
        // what preserves their relative order.
        QObject::connect(p, &Panel::PaletteEventChanged, p, [p](const QString&, bool) {
            // property() hands out a copy, so the list is read, extended and written back. Before
            // the first event the property is unset and reads as an empty list.
            p->setProperty("events", p->property("events").toStringList() << "message");
        });
        QObject::connect(p, &Panel::ColorChanged, p, [p](const QString& colour) {
            p->setProperty("events", p->property("events").toStringList() << "colour " + colour);
        });
        return p;
    };
    // Valid just for a widget made by the same entry's make, since the cast is unchecked.
    c.colours = [](QWidget* w) { return static_cast<Panel*>(w)->colourRow(); };
    c.order = std::move(order);
    c.framesSwatch = frames;
    c.badgeAtStart = badge;
    return c;
}

// The order differs by class: the shape panel sends its message before it announces the colour,
// while line, coordinate, pen and polygon announce first. A listener relying on one order would
// fail with the other.
std::vector<ColourPanel> colourPanels() {
    const QString c = QStringLiteral("colour #56BEFF");
    return {
        colourPanel<CCirclePanel>("shape", {"message", c}, true, true),
        colourPanel<CLinePanel>("line", {c, "message"}, false, true),
        colourPanel<CCoordinatePanel>("coordinate", {c, "message"}, false, true),
        colourPanel<CPenPanel>("pen", {c, "message"}, true, false),
        colourPanel<CPolygonPanel>("polygon", {c, "message"}, true, false),
        // The text panel never announces its colour.
        colourPanel<CTextPanel>("text", {"message"}, false, true),
    };
}

QString plainSwatch(const char* colour) {
    return ColorButton::swatchSheet(QLatin1String(colour), false);
}

// The widgets of a layout in order, spacings as their width ("23").
QStringList rowItems(QLayout* row, const std::map<QWidget*, QString>& names) {
    QStringList out;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        // A widget missing from names becomes "?" and shows up in the comparison, where at() alone
        // would throw. Spacers that can expand read as "stretch", fixed ones as their width, so a
        // row may read "stroke", "23", "fill".
        if (QWidget* w = item->widget())
            out << (names.count(w) ? names.at(w) : QStringLiteral("?"));
        else if (QSpacerItem* s = item->spacerItem())
            out << (s->expandingDirections() ? QStringLiteral("stretch")
                                              : QString::number(s->sizeHint().width()));
    }
    return out;
}

}  // namespace

TEST(PalettePanels, ColourClickOrderAndRow) {
    for (const ColourPanel& p : colourPanels()) {
        SCOPED_TRACE(p.what);
        std::unique_ptr<QWidget> panel(p.make());
        CPaletteColorRow* row = p.colours(panel.get());
        // Red is the starting colour, so the first click on blue is a real change with an old and
        // a new button to check.
        ColorButton* first = row->button("#EF4C4F");
        ColorButton* blue = row->button("#56BEFF");
        ASSERT_EQ(row->buttons().size(), 9);
        EXPECT_EQ(row->current(), first);
        // isHidden() reports whether the badge itself was hidden. isVisible() would be false
        // throughout, because the panel is never shown in this test.
        EXPECT_EQ(!first->badge()->isHidden(), p.badgeAtStart);
        for (ColorButton* b : row->buttons()) {
            EXPECT_EQ(b->size(), QSize(24, 24));
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
            if (b != first) EXPECT_TRUE(b->badge()->isHidden());
        }
        blue->swatch()->click();
        // One click must give exactly this list, so an event sent twice fails as well as a wrong
        // order.
        EXPECT_EQ(panel->property("events").toStringList(), p.order);
        EXPECT_EQ(row->current(), blue);
        EXPECT_TRUE(first->badge()->isHidden());
        EXPECT_FALSE(blue->badge()->isHidden());
        // The chosen swatch gets the frame or not according to the panel; the line below expects
        // the plain look for red in both cases.
        EXPECT_EQ(blue->swatch()->styleSheet(),
                  ColorButton::swatchSheet("#56BEFF", p.framesSwatch));
        EXPECT_EQ(first->swatch()->styleSheet(), plainSwatch("#EF4C4F"));
        // The same colour again keeps its check mark.
        blue->swatch()->click();
        EXPECT_FALSE(blue->badge()->isHidden());
        // Another colour gives the old swatch its plain look back.
        row->button("#000000")->swatch()->click();
        EXPECT_EQ(blue->swatch()->styleSheet(), plainSwatch("#56BEFF"));
        EXPECT_TRUE(blue->badge()->isHidden());
    }
}

// A listener that looks at the panel while handling the message must already find the dot in the
// new colour. The test therefore samples the dot inside the signal, not after the click.
TEST(PalettePanels, WidthDotInTheNewColourBeforeTheMessage) {
    struct Row {
        const char* what;
        std::function<QWidget*()> make;
        std::function<CPaletteChoiceRow*(QWidget*)> dots;
        std::function<CPaletteColorRow*(QWidget*)> colours;
    };
    const std::vector<Row> rows = {
        {"pen", [] { return new CPenPanel; },
         [](QWidget* w) { return static_cast<CPenPanel*>(w)->dots(); },
         [](QWidget* w) { return static_cast<CPenPanel*>(w)->colourRow(); }},
        {"polygon", [] { return new CPolygonPanel; },
         [](QWidget* w) { return static_cast<CPolygonPanel*>(w)->dots(); },
         [](QWidget* w) { return static_cast<CPolygonPanel*>(w)->colourRow(); }},
        {"shape", [] { return new CCirclePanel; },
         [](QWidget* w) { return static_cast<CCirclePanel*>(w)->dots(); },
         [](QWidget* w) { return static_cast<CCirclePanel*>(w)->colourRow(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<QWidget> panel(row.make());
        CPaletteChoiceRow* dots = row.dots(panel.get());
        QPushButton* current = dots->current();
        ASSERT_NE(current, nullptr);
        // The pixel at (8, 8) lies on the dot, so its colour tells whether the dot is the chosen
        // one.
        EXPECT_EQ(paintedAt(current, QPoint(8, 8)), "#EF4C4F");
        for (QPushButton* other : dots->choices())
            if (other != current) EXPECT_EQ(paintedAt(other, QPoint(8, 8)), "#D8D8D8");
        std::string atMessage;
        // Runs while the signal is being emitted and stores what the dot looks like at that
        // moment. It captures by reference, so a later message overwrites the value.
        const auto seen = [&] { atMessage = paintedAt(current, QPoint(8, 8)); };
        // The signal is connected through each class's own member pointer, so the class has to be
        // found first. The last branch casts without a check and is right just because the table
        // holds these three classes; a fourth one needs its own branch.
        if (auto* pen = qobject_cast<CPenPanel*>(panel.get()))
            QObject::connect(pen, &CPenPanel::PaletteEventChanged, seen);
        else if (auto* polygon = qobject_cast<CPolygonPanel*>(panel.get()))
            QObject::connect(polygon, &CPolygonPanel::PaletteEventChanged, seen);
        else
            QObject::connect(static_cast<CCirclePanel*>(panel.get()),
                             &CCirclePanel::PaletteEventChanged, seen);
        row.colours(panel.get())->button("#3DD769")->swatch()->click();
        // Had the message gone out before the repaint, this would still read #EF4C4F.
        EXPECT_EQ(atMessage, "#3DD769");
        // A width click: the old dot grey, the new one in the colour.
        dots->at(0)->click();
        // Position 0 is a real change in all three panels: their starting width 2 sits at position
        // 3 in pen, 2 in polygon and 1 in shape.
        EXPECT_EQ(dots->current(), dots->at(0));
        // The new dot takes the green chosen earlier, not the starting red, so the colour outlives
        // a change of width.
        EXPECT_EQ(paintedAt(dots->at(0), QPoint(8, 8)), "#3DD769");
        EXPECT_EQ(paintedAt(current, QPoint(8, 8)), "#D8D8D8");
    }
}

TEST(PalettePanels, TextPanelRecoloursItsSizeGlyph) {
    CTextPanel panel;
    // Attached before the first click and read at the very end, so it covers the colour click as
    // well as the size click.
    QSignalSpy colours(&panel, &CTextPanel::ColorChanged);
    const auto sheet = [](const char* colour) {
        return QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;"
                              "color:%1}")
            .arg(QLatin1String(colour));
    };
    CPaletteChoiceRow* sizes = panel.sizes();
    ASSERT_EQ(sizes->choices().size(), 4);
    // Sides of the size buttons from the left. They are the drawn sizes, not the sent ones, which
    // are 38, 28, 21 and 14.
    const int pixels[] = {20, 16, 14, 12};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sizes->at(i)->size(), QSize(pixels[i], pixels[i]));
        EXPECT_EQ(sizes->at(i)->text(), QString(QChar(0xE6D8)));
        // Position 2 is the starting size and the one glyph in the colour; the others are grey.
        EXPECT_EQ(sizes->at(i)->styleSheet(), sheet(i == 2 ? "#EF4C4F" : "#B4B9C5"));
    }
    panel.colourRow()->button("#FFDA5D")->swatch()->click();
    EXPECT_EQ(sizes->at(2)->styleSheet(), sheet("#FFDA5D"));
    EXPECT_EQ(panel.curColor(), "#FFDA5D");
    sizes->at(0)->click();
    // The colour moves with the choice: the new glyph takes the yellow and the old one falls back
    // to grey.
    EXPECT_EQ(sizes->at(0)->styleSheet(), sheet("#FFDA5D"));
    EXPECT_EQ(sizes->at(2)->styleSheet(), sheet("#B4B9C5"));
    EXPECT_EQ(colours.count(), 0);
}

TEST(PalettePanels, ShapePanelStrokeFillAndSecondRow) {
    CCirclePanel panel;
    // Gives the widgets readable names, so that a failed comparison prints the layout as words.
    const std::map<QWidget*, QString> names = {
        {panel.strokeButton(), "stroke"},      {panel.fillButton(), "fill"},
        {panel.firstDivider(), "divider"},     {panel.secondDivider(), "divider 2"},
        {panel.markBox(), "letters"},          {panel.dots()->at(0), "dot 0"},
        {panel.dots()->at(1), "dot 1"},        {panel.dots()->at(2), "dot 2"}};
    const QStringList outlined = {"stroke", "23", "fill", "23", "divider", "23", "dot 0", "23",
                                  "dot 1", "23", "dot 2", "23", "stretch"};
    // The lettered form drops stroke, fill and the first divider, moves the dots to the front and
    // ends with the box. Unlike the outlined form it has no fixed gap before the stretch.
    const QStringList lettered = {"dot 0", "23", "dot 1", "23", "dot 2", "23", "divider 2", "23",
                                  "letters", "stretch"};
    EXPECT_EQ(rowItems(panel.secondRow(), names), outlined);
    // The kinds are clicked one after another on the same panel, so the order counts: it enters
    // and leaves the lettered form twice, and the repeated 5 shows that a second click on the same
    // kind adds no widget or gap twice.
    struct Row {
        int kind;
        bool letters;
    } rows[] = {{4, true}, {2, false}, {5, true}, {5, true}, {1, false}, {3, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        panel.shapeButton(row.kind)->click();
        // Compares the entire row, so a spacer left behind by the previous form is found too.
        EXPECT_EQ(rowItems(panel.secondRow(), names), row.letters ? lettered : outlined);
        // Leaving the layout is not enough, as a widget taken out of a layout stays a child of its
        // parent. The parts not in use must therefore be hidden as well.
        EXPECT_EQ(panel.markBox()->isHidden(), !row.letters);
        EXPECT_EQ(panel.secondDivider()->isHidden(), !row.letters);
        EXPECT_EQ(panel.strokeButton()->isHidden(), row.letters);
        EXPECT_EQ(panel.fillButton()->isHidden(), row.letters);
        EXPECT_EQ(panel.firstDivider()->isHidden(), row.letters);
        // The clicked kind in the colour, the rest grey.
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(panel.shapeButton(k)->color(), k == row.kind ? "#EF4C4F" : "#d8d8d8") << k;
    }

    // Fill: the fill button in the colour, the stroke grey; a new colour
    // reaches the button of the fill type.
    EXPECT_EQ(panel.strokeButton()->color(), "#EF4C4F");
    EXPECT_EQ(panel.fillButton()->color(), "#B4B9C5");
    panel.fillButton()->click();
    // Stroke and fill exclude each other: choosing fill sets type 1 and turns the stroke button
    // grey.
    EXPECT_EQ(panel.fillType(), 1);
    EXPECT_EQ(panel.fillButton()->color(), "#EF4C4F");
    EXPECT_EQ(panel.fillButton()->square()->styleSheet(),
              "QPushButton{background:#EF4C4F;border-radius:2px;border:0px solid #B4B9C5;"
              "font-size:12px;}");
    EXPECT_EQ(panel.strokeButton()->color(), "#B4B9C5");
    // Not chosen, the stroke square keeps its outline and just changes to grey; its background
    // stays transparent.
    EXPECT_EQ(panel.strokeButton()->square()->styleSheet(),
              "QPushButton{background:transparent;border-radius:2px;border:1px solid #B4B9C5;"
              "font-size:12px;}");
    panel.colourRow()->button("#BE56FF")->swatch()->click();
    EXPECT_EQ(panel.fillButton()->color(), "#BE56FF");
    EXPECT_EQ(panel.strokeButton()->color(), "#B4B9C5");
    // Kind 3 was the last one clicked in the loop above, so its button must follow the new colour
    // too.
    EXPECT_EQ(panel.shapeButton(3)->color(), "#BE56FF");
    EXPECT_EQ(panel.shapeButton(3)->glyphButton()->styleSheet(),
              "QPushButton{background:transparent;border-radius:2px;border:0px;color:#BE56FF;}");
    // The setters emit their signals even for the same value.
    QSignalSpy fills(&panel, &CCirclePanel::FillTypeChanged);
    QSignalSpy widths(&panel, &CCirclePanel::PenWidthChanged);
    // Type 1 is already set by the click on the fill button; the signal is expected all the same.
    panel.setFillType(1);
    panel.setPenWidth(1);
    EXPECT_EQ(fills.count(), 1);
    EXPECT_EQ(widths.count(), 1);
}

TEST(PalettePanels, EraserRingFollowsTheClick) {
    CEraserPanel panel;
    // The sides equal the radius values the panel sends: the 14 px button sends 14. The button's
    // own radius() is something else, namely half its side, 7 for that button, which makes it
    // round.
    const int sides[] = {14, 18, 24, 32, 40};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(panel.sizeButton(i)->size(), QSize(sides[i], sides[i]));
        EXPECT_EQ(panel.sizeButton(i)->radius(), sides[i] / 2);
    }
    EXPECT_EQ(panel.activeButton(), panel.sizeButton(4));
    EXPECT_EQ(panel.radius(), 40);
    // The ring: black at the 40 px button's edge, grey inside.
    EXPECT_EQ(paintedAt(panel.sizeButton(4), QPoint(20, 1)), "#000000");
    // The centre stays grey, so the black at the edge is a ring and not a filled disc.
    EXPECT_EQ(paintedAt(panel.sizeButton(4), QPoint(20, 20)), "#D8D8D8");
    panel.sizeButton(0)->click();
    EXPECT_EQ(panel.radius(), 14);
    EXPECT_EQ(panel.activeButton(), panel.sizeButton(0));
    EXPECT_TRUE(panel.sizeButton(0)->isActive());
    EXPECT_FALSE(panel.sizeButton(4)->isActive());
    EXPECT_EQ(paintedAt(panel.sizeButton(4), QPoint(20, 1)), "#D8D8D8");
    // The sample point is the middle of the top edge, one pixel in: x is 7 for the 14 px button
    // and 20 for the 40 px one.
    EXPECT_EQ(paintedAt(panel.sizeButton(0), QPoint(7, 1)), "#000000");
    // A second click must not switch the ring off; the buttons choose and do not toggle.
    panel.sizeButton(0)->click();
    EXPECT_TRUE(panel.sizeButton(0)->isActive());
}

TEST(PalettePanels, ClearRowsAndTheirLooks) {
    CClearPanel panel;
    struct Row {
        int type;
        int height;
        ushort glyph;
        const char* desc;
        bool detail;
        const char* detailText;
        int descY;
    } rows[] = {{1, 46, 0xE69D, "框选删除", true, "", 12},
                {2, 64, 0xE693, "删除所选", true, "选中图案，按delete键删除", 12},
                {3, 46, 0xE646, "清除本页", false, "", 13}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        CClearButton* b = panel.row(r.type);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->size(), QSize(220, r.height));
        EXPECT_EQ(b->objectName(), "ClearButton");
        EXPECT_EQ(b->iconButton()->text(), QString(QChar(r.glyph)));
        EXPECT_EQ(b->iconButton()->geometry(), QRect(18, 12, 22, 22));
        EXPECT_EQ(b->descButton()->text(), QString::fromUtf8(r.desc));
        EXPECT_EQ(b->descButton()->geometry(), QRect(52, r.descY, 56, 20));
        // Type 3 is built without a detail button and returns null, which is why later uses check
        // the pointer first.
        EXPECT_EQ(b->detailButton() != nullptr, r.detail);
        if (r.detail) {
            EXPECT_EQ(b->detailButton()->text(), QString::fromUtf8(r.detailText));
            EXPECT_EQ(b->detailButton()->geometry(), QRect(52, 38, 150, 16));
        }
        // The parts are buttons themselves and would otherwise take the press. With the attribute
        // set, it goes to the row below them. The null check covers the row without a detail.
        for (QPushButton* part : {b->iconButton(), b->descButton(), b->detailButton()})
            if (part) EXPECT_TRUE(part->testAttribute(Qt::WA_TransparentForMouseEvents));

        // Never hovered, entered (black), left (a lighter grey than never).
        EXPECT_EQ(paintedAt(b, QPoint(5, 5)), "#2D2D2D");
        // The event is sent directly, so no real pointer has to move. sendEvent() does not take
        // ownership, and the temporary event lives until the call has returned.
        QCoreApplication::sendEvent(b, WidgetTest::makeEvent(QEvent::Enter).get());
        EXPECT_EQ(paintedAt(b, QPoint(5, 5)), "#000000");
        EXPECT_TRUE(b->iconButton()->styleSheet().contains("color:#ffffff;"));
        EXPECT_TRUE(b->descButton()->styleSheet().contains("color:#ffffff;"));
        QCoreApplication::sendEvent(b, WidgetTest::makeEvent(QEvent::Leave).get());
        EXPECT_TRUE(b->styleSheet().contains("background-color:rgba(51,51,51,0.7)"));
        const QImage left = PaletteTest::paintedBy(b);
        // An opacity of 0.7 is 178.5 of 255, so rounding may give either neighbour; the tolerance
        // of 2 allows for that.
        EXPECT_NEAR(qAlpha(left.pixel(5, 5)), 178, 2);
        // The area is a single pixel, so a count of 1 means that this pixel has the expected
        // colour.
        EXPECT_EQ(WidgetTest::pixelsNear(left, QRect(5, 5, 1, 1), QColor(51, 51, 51), 2), 1);
        EXPECT_TRUE(b->iconButton()->styleSheet().contains("color:rgb(180,185,197);"));
        if (b->detailButton())
            EXPECT_FALSE(b->detailButton()->styleSheet().contains("font-family"));
    }
    // A detail set on a row built without one is kept only.
    panel.row(3)->setIconDescDetail("x");
    EXPECT_EQ(panel.row(3)->iconDescDetail(), "x");
}

TEST(PalettePanels, PlacedAboveTheAnchorAndMasked) {
    // A shown host is needed because the panels are placed by screen position.
    std::unique_ptr<QWidget> host(WidgetTest::showWindow(QRect(300, 500, 200, 60)));
    auto* anchor = new QPushButton(host.get());
    anchor->setGeometry(30, 10, 40, 40);
    anchor->show();
    // Read from the widget and not computed from the numbers above, since the window system may
    // put the host elsewhere than asked.
    const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
    struct Row {
        const char* what;
        QWidget* panel;
        // Hides the different names and arguments of the show methods from the loop.
        std::function<void(bool)> show;
        QSize size;
    };
    // The panels live on the stack and are declared after host, so they are destroyed before it.
    // The table below refers to them and must not outlive them.
    CCirclePanel circle;
    CLinePanel line;
    CCoordinatePanel coordinate;
    CEraserPanel eraser;
    CClearPanel clear;
    CPenPanel pen;
    CPolygonPanel polygon;
    CTextPanel text;
    // Some panels get the host and some a null pointer; the expected position is the same for
    // both.
    const std::vector<Row> rows = {
        {"shape", &circle, [&](bool s) { circle.showPanel(anchor, host.get(), s); }, {414, 187}},
        {"line", &line, [&](bool s) { line.showPanel(anchor, host.get(), s); }, {328, 176}},
        {"coordinate", &coordinate, [&](bool s) { coordinate.showPanel(anchor, nullptr, s); },
         {328, 136}},
        {"eraser", &eraser, [&](bool s) { eraser.showPanel(anchor, nullptr, s); }, {48, 225}},
        {"clear", &clear, [&](bool s) { clear.showPanel(anchor, nullptr, s); }, {220, 156}},
        {"pen", &pen, [&](bool s) { pen.showAt(anchor, host.get(), s); }, {328, 136}},
        {"polygon", &polygon, [&](bool s) { polygon.showAt(anchor, nullptr, s); }, {328, 115}},
        {"text", &text, [&](bool s) { text.showAt(anchor, nullptr, s); }, {328, 136}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(row.panel->isHidden());
        EXPECT_EQ(row.panel->size(), row.size);
        EXPECT_TRUE(row.panel->windowFlags() & Qt::Tool);
        EXPECT_TRUE(row.panel->windowFlags() & Qt::FramelessWindowHint);
        // QWidget keeps the opacity in steps of 1/255, so 0.9 reads back as about 0.898.
        EXPECT_NEAR(row.panel->windowOpacity(), 0.9, 0.005);
        row.show(true);
        EXPECT_TRUE(row.panel->isVisible());
        // QRect's bottom is the last row inside, hence the extra 1. With the anchor's corner at y
        // 510, a panel 187 high has its top at 323 and its bottom at 509, so it touches the anchor
        // without covering it.
        EXPECT_EQ(row.panel->frameGeometry().bottomLeft() + QPoint(0, 1), corner);
        // Rounded by 4 px: the corner pixel is outside the mask.
        EXPECT_FALSE(row.panel->mask().contains(QPoint(0, 0)));
        EXPECT_FALSE(row.panel->mask().contains(QPoint(row.size.width() - 1, 0)));
        EXPECT_TRUE(row.panel->mask().contains(QPoint(4, 4)));
        // The middle of the top edge belongs to the mask, so the corners are cut but the panel's
        // full height is kept.
        EXPECT_TRUE(row.panel->mask().contains(QPoint(row.size.width() / 2, 0)));
        // The background of its class and name.
        EXPECT_EQ(paintedAt(row.panel, QPoint(row.size.width() / 2, row.size.height() - 3)),
                  "#2D2D2D");
        row.show(false);
        EXPECT_TRUE(row.panel->isHidden());
    }
}

TEST(PalettePanels, WidthsSizesAndClearsAreTracked) {
    PaletteTest::startTracking();
    CPenPanel pen;
    for (int i = 0; i < 5; ++i) pen.dots()->at(i)->click();
    // Position 1 for the second time: it reports the same entry again, hence six entries for six
    // clicks. The digit in an entry does not follow the position, as positions 1 and 2 give hbzh3
    // and hbzh4.
    pen.dots()->at(1)->click();
    EXPECT_EQ(PaletteTest::takeTracked(),
              (QStringList{"zbj_jj_hbzh5/0090", "zbj_jj_hbzh3/0090", "zbj_jj_hbzh4/0090",
                           "zbj_jj_hbzh2/0090", "zbj_jj_hbzh1/0090", "zbj_jj_hbzh3/0090"}));
    CTextPanel text;
    for (int i = 0; i < 4; ++i) text.sizes()->at(i)->click();
    // Lists just the text panel's entries, because the take before it emptied the collection.
    EXPECT_EQ(PaletteTest::takeTracked(),
              (QStringList{"zbj_jj_wzzh4/0090", "zbj_jj_wzzh2/0090", "zbj_jj_wzzh3/0090",
                           "zbj_jj_wzzh1/0090"}));
    CClearPanel clear;
    // The three clear types share one entry, and the repeated 3 is reported again, so four clicks
    // give four equal entries.
    for (int type : {1, 2, 3, 3}) clear.row(type)->click();
    EXPECT_EQ(PaletteTest::takeTracked(),
              (QStringList{"rade/0090", "rade/0090", "rade/0090", "rade/0090"}));
    // Choices of the other panels, and asking any panel, report nothing.
    CPolygonPanel polygon;
    polygon.dots()->at(0)->click();
    CCirclePanel circle;
    circle.dots()->at(0)->click();
    circle.shapeButton(2)->click();
    // A request builds a message without a user's choice and so must not count as one, even on
    // panels whose clicks are tracked.
    pen.GenPaletteMessage(false);
    clear.GenPaletteMessage(false);
    EXPECT_TRUE(PaletteTest::takeTracked().isEmpty());
}

TEST(PalettePanels, ClicksThroughInnerWidgets) {
    CCirclePanel panel;
    panel.move(200, 200);
    panel.show();
    // Waits until the window is on screen; clicks sent earlier might not reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy sent(&panel, &CCirclePanel::PaletteEventChanged);
    // The window handle exists just after the panel has been shown, so this line cannot move up.
    QWindow* window = panel.windowHandle();
    // Clicks the window and not the widget, so that Qt itself looks for the innermost widget under
    // the point. A click handed straight to a widget would skip that search, which is the very
    // thing tested here.
    const auto clickAt = [&](QWidget* w, const QPoint& p) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, w->mapTo(&panel, p));
        WidgetTest::flushEvents();
    };
    // Only the swatch of a colour button takes clicks.
    ColorButton* yellow = panel.colourRow()->button("#FFDA5D");
    // Inside the 24 px button but beside its swatch, so neither a message nor a change of colour
    // may follow.
    clickAt(yellow, QPoint(20, 20));
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(panel.colourRow()->current(), panel.colourRow()->button("#EF4C4F"));
    clickAt(yellow, QPoint(8, 8));
    EXPECT_EQ(sent.count(), 1);
    EXPECT_EQ(panel.colourRow()->current(), yellow);
    // The glyph of a shape button is the button's own.
    clickAt(panel.shapeButton(3), QPoint(10, 10));
    // The kind changes although the point lies on the glyph, which shows that the inner widget
    // does not swallow the click.
    EXPECT_EQ(panel.eclipseType(), 3);
}
