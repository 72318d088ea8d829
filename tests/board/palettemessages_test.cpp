// The palette messages of the eight option panels, byte for byte: one row per
// panel and state. After every row the panel is asked for its message with
// select false, which must equal the one it sent last; and every message is a
// JSON object whose keys have the types the courseware page reads.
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
#include "logcapture.h"
#include "palettechoices.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <vector>

using PaletteTest::Listened;
using PaletteTest::listen;

namespace {

// One table entry. It stores a recipe for a panel and not the panel itself, so a widget exists
// just while the test works on its row and no state passes from row to row. expected needs at
// least one entry, because the test compares its last element with the reply to the closing
// request.
struct MessageRow {
    const char* what;
    // The caller owns the result, which holds the panel together with the record of what it sent.
    std::function<std::unique_ptr<Listened>()> make;
    // Null: the panel is only asked.
    std::function<void(QWidget*)> act;
    // The messages in sending order. With an action they are what the action must send; without
    // one the single entry is the reply to the request.
    QStringList expected;
};

// Callers have to name Panel, since a lambda argument gives the compiler nothing to deduce it from
// through std::function.
template <typename Panel>
MessageRow messageRow(const char* what, std::function<void(Panel*)> act, QStringList expected) {
    MessageRow row{what, [] { return listen(new Panel); }, nullptr, std::move(expected)};
    // The test for an empty act matters: a wrapping lambda is never null, so without it a row that
    // is merely asked would look as if it had an action, and running it would call an empty
    // std::function, which throws. The downcast holds because make in the same row builds exactly
    // this Panel.
    if (act) row.act = [act](QWidget* w) { act(static_cast<Panel*>(w)); };
    return row;
}
// For states checked through the reply alone. The preparation runs inside the factory and not as
// the row's action, so whatever it makes the panel send is neither compared nor counted.
template <typename Panel>
MessageRow askedRow(const char* what, std::function<void(Panel*)> before, const QString& expected) {
    MessageRow row = messageRow<Panel>(what, nullptr, {expected});
    // Replaces the plain factory set by messageRow. before is captured by copy because the row is
    // used long after this function has returned.
    row.make = [before] {
        std::unique_ptr<Listened> l = listen(new Panel);
        if (before) before(static_cast<Panel*>(l->panel.get()));
        // Empties the record after the preparation. The test demands exactly one entry once it has
        // asked, so a message left over from a setter would fail the row.
        l->sent.clear();
        return l;
    };
    return row;
}

// Clicks the inner swatch, not the colour button around it. click() emits at once and needs
// neither a shown window nor an event loop, which is why the table can use panels that are never
// shown.
void clickColour(CPaletteColorRow* row, const char* colour) {
    row->button(QLatin1String(colour))->swatch()->click();
}

// Keys and their JSON types as the page reads them.
void expectWellTyped(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A fatal assertion in a helper leaves just the helper. The test carries on with its next
    // text, while the lines below never see a document that failed to parse.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    ASSERT_TRUE(document.isObject()) << text.toStdString();
    const QJsonObject o = document.object();
    // Walks the keys that are present, so a missing key is not noticed here; the comparison of
    // whole texts covers that. An empty object such as {} passes without a single round.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString key = it.key();
        // JSON has one number type, so whole numbers are told apart by value: toInt() gives 0 for
        // a fraction, hence 2.5 is compared with 0 and fails, while 2 equals 2. A key outside
        // these lists is a failure, so a new message key has to be added here as well.
        if (key == "type" || key == "color")
            EXPECT_TRUE(it.value().isString()) << text.toStdString();
        else if (key == "fill" || key == "mark")
            EXPECT_TRUE(it.value().isBool()) << text.toStdString();
        else if (key == "strokeWidth" || key == "radius")
            EXPECT_TRUE(it.value().isDouble() && it.value().toDouble() == it.value().toInt())
                << text.toStdString();
        else
            ADD_FAILURE() << "unknown key " << key.toStdString() << " in " << text.toStdString();
    }
    // Guarded because the eraser and clear messages carry no colour.
    if (o.contains("color"))
        EXPECT_TRUE(QColor::isValidColor(o.value("color").toString())) << text.toStdString();
}

// The expected texts have their keys in alphabetical order, as QJsonObject keeps them. A new key
// belongs at its sorted place, not at the end. The default texts also serve rows whose last click
// brings a panel back to its starting state.
const char kShapeDefault[] = R"({"color":"#EF4C4F","fill":false,"strokeWidth":2,"type":"ellipse"})";
const char kLineDefault[] = R"({"color":"#EF4C4F","mark":false,"strokeWidth":2,"type":"line_edit"})";
const char kPenDefault[] = R"({"color":"#EF4C4F","strokeWidth":2,"type":"brush"})";
const char kPolygonDefault[] =
    R"({"color":"#EF4C4F","mark":false,"strokeWidth":2,"type":"polygon_edit"})";

// Builds the shape panel's text for the starting colour and width. extra lands directly before
// strokeWidth and must bring its own trailing comma: "mark":false, gives
// ..."fill":false,"mark":false,"strokeWidth":2... while the default leaves fill and strokeWidth
// adjacent.
QString shape(const char* type, const char* extra = "", const char* fill = "false") {
    // The three values go in with one arg() call, which replaces the markers in a single pass, so
    // text that was just inserted is not searched for markers again.
    return QStringLiteral(R"({"color":"#EF4C4F","fill":%1,%2"strokeWidth":2,"type":"%3"})")
        .arg(QLatin1String(fill), QLatin1String(extra), QLatin1String(type));
}

// The rows run in the order they are added. The aliases P, L, C, K, N, G and T merely shorten the
// template arguments.
std::vector<MessageRow> messageRows() {
    using P = CCirclePanel;
    // The shape kinds run from 1 to 5: ellipse, rectangle, triangle, circle_edit, ellipse_edit.
    // Just the last two send a mark key; a number outside the range sends neither type nor mark.
    std::vector<MessageRow> rows = {
        // Shape panel.
        askedRow<P>("shape: fresh", nullptr, kShapeDefault),
        messageRow<P>("shape: rectangle", [](P* p) { p->shapeButton(2)->click(); },
                      {shape("rectangle")}),
        messageRow<P>("shape: triangle", [](P* p) { p->shapeButton(3)->click(); },
                      {shape("triangle")}),
        messageRow<P>("shape: centred circle adds the mark",
                      [](P* p) { p->shapeButton(4)->click(); },
                      {shape("circle_edit", R"("mark":false,)")}),
        messageRow<P>("shape: focus ellipse adds the mark",
                      [](P* p) { p->shapeButton(5)->click(); },
                      {shape("ellipse_edit", R"("mark":false,)")}),
        messageRow<P>("shape: the letter box at kind 4",
                      [](P* p) {
                          // Two clicks, two messages: the choice of kind reports the unchecked box
                          // first, then the box reports itself.
                          p->shapeButton(4)->click();
                          p->markBox()->click();
                      },
                      {shape("circle_edit", R"("mark":false,)"),
                       shape("circle_edit", R"("mark":true,)")}),
        messageRow<P>("shape: back to kind 1 drops the checked mark",
                      [](P* p) {
                          p->shapeButton(5)->click();
                          p->markBox()->click();
                          // The box was checked one step earlier, yet the text is the default one
                          // again, because kind 1 leaves the key out whatever the box says.
                          p->shapeButton(1)->click();
                      },
                      {shape("ellipse_edit", R"("mark":false,)"),
                       shape("ellipse_edit", R"("mark":true,)"), kShapeDefault}),
        messageRow<P>("shape: fill, then stroke",
                      [](P* p) {
                          p->fillButton()->click();
                          p->strokeButton()->click();
                      },
                      {shape("ellipse", "", "true"), kShapeDefault}),
        messageRow<P>("shape: the dots from the left",
                      [](P* p) {
                          // The dots run from wide to narrow: positions 0, 1, 2 send 4, 2, 1. The
                          // middle one is the starting width, hence the default text in second
                          // place.
                          for (int i = 0; i < 3; ++i) p->dots()->at(i)->click();
                      },
                      {R"({"color":"#EF4C4F","fill":false,"strokeWidth":4,"type":"ellipse"})",
                       kShapeDefault,
                       R"({"color":"#EF4C4F","fill":false,"strokeWidth":1,"type":"ellipse"})"}),
        messageRow<P>("shape: a colour, twice",
                      [](P* p) {
                          clickColour(p->colourRow(), "#56BEFF");
                          // A repeated choice is sent again, not swallowed, so two equal messages
                          // are expected.
                          clickColour(p->colourRow(), "#56BEFF");
                      },
                      {R"({"color":"#56BEFF","fill":false,"strokeWidth":2,"type":"ellipse"})",
                       R"({"color":"#56BEFF","fill":false,"strokeWidth":2,"type":"ellipse"})"}),
        messageRow<P>("shape: kind 0 has no type and no mark",
                      [](P* p) {
                          // Checking the box from code sends nothing, unlike a click on it; the
                          // single expected message comes from the change of kind.
                          p->markBox()->setChecked(true);
                          p->setEclipseType(0);
                      },
                      {R"({"color":"#EF4C4F","fill":false,"strokeWidth":2})"}),
        messageRow<P>("shape: kind 6 and a width outside the dots",
                      [](P* p) {
                          p->setEclipseType(6);
                          // The width falls back to 4 and is still sent, whereas the pen and
                          // polygon panels drop strokeWidth for a number outside their dots. The
                          // type stays absent, since the kind is still 6.
                          p->setPenWidth(-1);
                      },
                      {R"({"color":"#EF4C4F","fill":false,"strokeWidth":2})",
                       R"({"color":"#EF4C4F","fill":false,"strokeWidth":4})"}),
    };
    using L = CLinePanel;
    // The line panel sends mark for each kind, even for the unknown kind 9, which just loses its
    // type. The shape panel differs: there the mark goes together with the type.
    const std::vector<MessageRow> line = {
        askedRow<L>("line: fresh", nullptr, kLineDefault),
        messageRow<L>("line: arrow, dash, straight",
                      [](L* p) {
                          // Kind 1 is the starting kind, so clicking it last leads back to the
                          // default text.
                          for (int kind : {2, 3, 1}) p->lineButton(kind)->click();
                      },
                      {R"({"color":"#EF4C4F","mark":false,"strokeWidth":2,"type":"linearrow_edit"})",
                       R"({"color":"#EF4C4F","mark":false,"strokeWidth":2,"type":"linedash_edit"})",
                       kLineDefault}),
        messageRow<L>("line: the letter box", [](L* p) { p->markBox()->click(); },
                      {R"({"color":"#EF4C4F","mark":true,"strokeWidth":2,"type":"line_edit"})"}),
        messageRow<L>("line: the dots from the left",
                      [](L* p) {
                          for (int i = 0; i < 3; ++i) p->dots()->at(i)->click();
                      },
                      {R"({"color":"#EF4C4F","mark":false,"strokeWidth":4,"type":"line_edit"})",
                       kLineDefault,
                       R"({"color":"#EF4C4F","mark":false,"strokeWidth":1,"type":"line_edit"})"}),
        messageRow<L>("line: a colour", [](L* p) { clickColour(p->colourRow(), "#000000"); },
                      {R"({"color":"#000000","mark":false,"strokeWidth":2,"type":"line_edit"})"}),
        askedRow<L>("line: kind 9 keeps the mark", [](L* p) { p->setLineType(9); },
                    R"({"color":"#EF4C4F","mark":false,"strokeWidth":2})"),
    };
    using C = CCoordinatePanel;
    const std::vector<MessageRow> coordinate = {
        askedRow<C>("coordinate: fresh", nullptr,
                    R"({"color":"#EF4C4F","strokeWidth":2,"type":"coord_sys"})"),
        messageRow<C>("coordinate: left dot, then a colour",
                      [](C* p) {
                          // The width chosen here must reappear in the message of the colour
                          // click: a message carries the whole state, not the one value that
                          // changed.
                          p->dots()->at(0)->click();
                          clickColour(p->colourRow(), "#FFFFFF");
                      },
                      {R"({"color":"#EF4C4F","strokeWidth":4,"type":"coord_sys"})",
                       R"({"color":"#FFFFFF","strokeWidth":4,"type":"coord_sys"})"}),
    };
    // Written as plain aggregates without the helpers. The eraser's text is the indented JSON form
    // with four spaces and a closing line break, and both belong to the comparison.
    const std::vector<MessageRow> eraser = {
        {"eraser: fresh, in the indented form", [] { return listen(new CEraserPanel); }, nullptr,
         {"{\n    \"radius\": 40,\n    \"type\": \"eraser\"\n}\n"}},
        {"eraser: the 14 px button, twice", [] { return listen(new CEraserPanel); },
         [](QWidget* w) {
             auto* p = static_cast<CEraserPanel*>(w);
             p->sizeButton(0)->click();
             p->sizeButton(0)->click();
         },
         {"{\n    \"radius\": 14,\n    \"type\": \"eraser\"\n}\n",
          "{\n    \"radius\": 14,\n    \"type\": \"eraser\"\n}\n"}},
        {"eraser: 18, 24, 32", [] { return listen(new CEraserPanel); },
         [](QWidget* w) {
             auto* p = static_cast<CEraserPanel*>(w);
             // Positions 1, 2, 3 stand for 18, 24 and 32; the starting 40 is the button after
             // them.
             for (int i = 1; i <= 3; ++i) p->sizeButton(i)->click();
         },
         {"{\n    \"radius\": 18,\n    \"type\": \"eraser\"\n}\n",
          "{\n    \"radius\": 24,\n    \"type\": \"eraser\"\n}\n",
          "{\n    \"radius\": 32,\n    \"type\": \"eraser\"\n}\n"}},
    };
    using K = CClearPanel;
    const std::vector<MessageRow> clear = {
        askedRow<K>("clear: fresh repeats the box", nullptr, R"({"type":"eraserrectangle"})"),
        messageRow<K>("clear: every row, each twice",
                      [](K* p) {
                          // Rows are addressed by type, counted from 1. Both clicks on a row must
                          // send, since a clear action can be wanted twice in succession.
                          for (int type = 1; type <= 3; ++type) {
                              p->row(type)->click();
                              p->row(type)->click();
                          }
                      },
                      {R"({"type":"eraserrectangle"})", R"({"type":"eraserrectangle"})",
                       R"({"type":"deleteSelectData"})", R"({"type":"deleteSelectData"})",
                       R"({"type":"deletePageData"})", R"({"type":"deletePageData"})"}),
        askedRow<K>("clear: a type outside the rows", [](K* p) { p->setClearType(0); }, "{}"),
    };
    using N = CPenPanel;
    const std::vector<MessageRow> pen = {
        askedRow<N>("pen: fresh", nullptr, kPenDefault),
        messageRow<N>("pen: the dots from the left",
                      [](N* p) {
                          // Positions 0 to 4 send 6, 4, 3, 2, 1. The fourth dot is the starting
                          // width and therefore gives the default text.
                          for (int i = 0; i < 5; ++i) p->dots()->at(i)->click();
                      },
                      {R"({"color":"#EF4C4F","strokeWidth":6,"type":"brush"})",
                       R"({"color":"#EF4C4F","strokeWidth":4,"type":"brush"})",
                       R"({"color":"#EF4C4F","strokeWidth":3,"type":"brush"})", kPenDefault,
                       R"({"color":"#EF4C4F","strokeWidth":1,"type":"brush"})"}),
        messageRow<N>("pen: a colour", [](N* p) { clickColour(p->colourRow(), "#3DD769"); },
                      {R"({"color":"#3DD769","strokeWidth":2,"type":"brush"})"}),
        askedRow<N>("pen: a width outside the dots sends none", [](N* p) { p->setPenWidth(5); },
                    R"({"color":"#EF4C4F","type":"brush"})"),
    };
    using G = CPolygonPanel;
    // The last row passes 4 and gets no strokeWidth, although one dot does send 4: the setter's
    // argument is not the stroke width itself.
    const std::vector<MessageRow> polygon = {
        askedRow<G>("polygon: fresh", nullptr, kPolygonDefault),
        messageRow<G>("polygon: the letter box twice",
                      [](G* p) {
                          p->markBox()->click();
                          p->markBox()->click();
                      },
                      {R"({"color":"#EF4C4F","mark":true,"strokeWidth":2,"type":"polygon_edit"})",
                       kPolygonDefault}),
        messageRow<G>("polygon: the dots from the left",
                      [](G* p) {
                          for (int i = 0; i < 4; ++i) p->dots()->at(i)->click();
                      },
                      {R"({"color":"#EF4C4F","mark":false,"strokeWidth":6,"type":"polygon_edit"})",
                       R"({"color":"#EF4C4F","mark":false,"strokeWidth":4,"type":"polygon_edit"})",
                       kPolygonDefault,
                       R"({"color":"#EF4C4F","mark":false,"strokeWidth":1,"type":"polygon_edit"})"}),
        askedRow<G>("polygon: a width outside the dots sends none",
                    [](G* p) { p->setPenWidth(4); },
                    R"({"color":"#EF4C4F","mark":false,"type":"polygon_edit"})"),
    };
    using T = CTextPanel;
    // The text panel reuses strokeWidth for the text size, with 38, 28, 21, 14 from the left. A
    // size outside these yields 38 and does not drop the key.
    const std::vector<MessageRow> text = {
        askedRow<T>("text: fresh", nullptr, R"({"color":"#EF4C4F","strokeWidth":21,"type":"text_edit"})"),
        messageRow<T>("text: the sizes from the left",
                      [](T* p) {
                          for (int i = 0; i < 4; ++i) p->sizes()->at(i)->click();
                      },
                      {R"({"color":"#EF4C4F","strokeWidth":38,"type":"text_edit"})",
                       R"({"color":"#EF4C4F","strokeWidth":28,"type":"text_edit"})",
                       R"({"color":"#EF4C4F","strokeWidth":21,"type":"text_edit"})",
                       R"({"color":"#EF4C4F","strokeWidth":14,"type":"text_edit"})"}),
        messageRow<T>("text: a colour", [](T* p) { clickColour(p->colourRow(), "#BE56FF"); },
                      {R"({"color":"#BE56FF","strokeWidth":21,"type":"text_edit"})"}),
        askedRow<T>("text: a size outside the glyphs is the largest",
                    [](T* p) { p->setTextSize(-3); },
                    R"({"color":"#EF4C4F","strokeWidth":38,"type":"text_edit"})"),
    };
    // Joins the other panels to the shape rows already in the vector. A table that is not listed
    // here is built but never run. Pointers are used so that the loop does not copy whole tables.
    for (const auto* part : {&line, &coordinate, &eraser, &clear, &pen, &polygon, &text})
        rows.insert(rows.end(), part->begin(), part->end());
    return rows;
}

}  // namespace

TEST(PaletteMessages, EveryPanelAndState) {
    PaletteTest::startTracking();
    // The temporary vector lives until the loop ends, so the reference to its row stays valid.
    for (const MessageRow& row : messageRows()) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<Listened> l = row.make();
        if (row.act) {
            row.act(l->panel.get());
            // Compares the full list, so a surplus, missing or swapped message fails just as a
            // wrong byte does.
            EXPECT_EQ(l->texts(), row.expected);
            for (const PaletteTest::Sent& s : l->sent) EXPECT_TRUE(s.select);
            l->sent.clear();
        }
        // Asked with select false: what it sent last, only the flag differs.
        l->ask();
        // Fatal, because first() must not be called on an empty list. A failure here ends the
        // whole test, not just the row.
        ASSERT_EQ(l->sent.size(), 1);
        EXPECT_EQ(l->sent.first().text, row.expected.last());
        EXPECT_FALSE(l->sent.first().select);
        // Checks the expected texts, which the comparisons above tie to the sent ones, so a
        // mistyped row is caught as well.
        for (const QString& text : row.expected) expectWellTyped(text);
    }
    // Takes the collected tracking entries without looking at them; this test makes no claim about
    // them.
    PaletteTest::takeTracked();
}

// The eraser sends its message indented, yet the log line has to be the one-line form. One request
// uses select false and the other true, so the flag does not decide whether a line is logged.
TEST(PaletteMessages, EachMessageIsLoggedCompact) {
    KtVoTest::LogCapture log;
    CEraserPanel eraser;
    // The radius comes from the argument: a new eraser panel stands at 40, but 24 must be logged.
    eraser.GenPaletteMessage(24, false);
    CPenPanel pen;
    pen.GenPaletteMessage(true);
    // filter() keeps the lines that contain the name, so other output is ignored, while a second
    // line for one of the two requests would fail.
    EXPECT_EQ(log.lines().filter("GenPaletteMessage"),
              (QStringList{R"(GenPaletteMessage {"radius":24,"type":"eraser"})",
                           R"(GenPaletteMessage {"color":"#EF4C4F","strokeWidth":2,"type":"brush"})"}));
}
