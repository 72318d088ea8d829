// What callers and the service hand the palette buttons: document names that
// are empty, very long, carry control characters or markup, and colours that
// are no colours. Names are elided or shown empty; a bad colour is logged
// once and the widget keeps the colour it had.
#include "palettetest.h"

#include "ccirclepanel.h"
#include "ccoursenamelabel.h"
#include "ccoursewarebtn.h"
#include "clinepanel.h"
#include "clientresources.h"
#include "cmultisourcebtnv2.h"
#include "cmultisourcebutton.h"
#include "colorbutton.h"
#include "cpalettebutton.h"
#include "cpenpanel.h"
#include "croundbutton.h"
#include "logcapture.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTextDocument>

#include <functional>
#include <vector>

using PaletteTest::paintedAt;

// Follows a name from setDocName() through the label's shownText() to the painted pixels and the
// tool tip. The stored name has to stay untouched while the drawn one is cleaned and shortened.
TEST(PaletteBadInput, DocumentNames) {
    KtVoClientResources::init();
    QWidget parent;
    struct Row {
        const char* what;
        QString name;
        bool inkExpected;
        // Whether the drawn text ends in an ellipsis, that is, whether the name is longer than the
        // label is high.
        bool elided;
    };
    const std::vector<Row> rows = {
        {"empty", QString(), false, false},
        {"2,000 characters", QString(2000, QChar(0x540D)), true, true},
        {"control characters", QStringLiteral("a\nb\tc\x9c") + QChar(0x9C) + "d" + QChar(0x7F),
         true, false},
        {"only control characters", QStringLiteral("\n\r\t"), false, false},
        {"markup", QStringLiteral("<b>课件</b><img src=\"/etc/passwd\">"), true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new capture for each row, set up before the tab, so that warnings from the constructor
        // count and those of an earlier row do not.
        KtVoTest::LogCapture log;
        CCoursewareBtn tab(&parent);
        tab.setDocName(row.name);
        EXPECT_EQ(tab.docName(), row.name) << "stored as given";
        CCourseNameLabel* label = tab.nameLabel();
        // The tab is never shown, so its style sheet is applied to the label here. Otherwise the
        // font measured below could differ from the one that paints.
        label->ensurePolished();
        // The name is written vertically, so the label's height is the length available to the
        // text.
        const QString shown = label->shownText(label->height());
        // The category covers U+0000 to U+001F and U+007F to U+009F, so besides line breaks and
        // tabs also the 0x7F and 0x9C of the third row.
        for (QChar c : shown) EXPECT_NE(c.category(), QChar::Other_Control) << c.unicode();
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(shown), label->height());
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), row.elided);
        // Names that are empty or consist of control characters leave the label blank, without a
        // placeholder.
        EXPECT_EQ(WidgetTest::inkBounds(PaletteTest::paintedBy(label)).isEmpty(), !row.inkExpected);
        // The tool tip shows the name as text, never as markup.
        if (Qt::mightBeRichText(row.name))
            EXPECT_TRUE(tab.toolTip().contains(row.name.toHtmlEscaped()));
        else
            EXPECT_EQ(tab.toolTip(), row.name);
        // A name written straight into the label is drawn the same way.
        label->m_text = row.name;
        // Writing m_text goes past setDocName(). The same result shows that the cleaning is done
        // where the text is drawn, so no way of setting the name avoids it.
        EXPECT_EQ(label->shownText(label->height()), shown);
        EXPECT_TRUE(log.warnings().isEmpty()) << log.text().toStdString();
    }
}

// Each setter gets the same bad values and must keep the old look, with one warning per call. The
// callbacks hold references, so the widgets are declared before the table and outlive it.
TEST(PaletteBadInput, ColoursThatAreNoColours) {
    KtVoClientResources::init();
    QWidget parent;
    struct Row {
        const char* what;
        std::function<void(const QString&)> set;
        // Joins the stored colour with style sheets or a painted pixel where the widget has them,
        // so a colour that was refused in one place but applied in another is noticed.
        std::function<QString()> kept;  // what must not change
    };
    CPaletteButton tool(&parent);
    // At 50 x 50 the indicator lies at (40, 40) and is 5 px wide, which puts the probed pixel (42,
    // 42) in its middle.
    tool.resize(50, 50);
    tool.setColor("#EF4C4F");
    CRoundButton dot(&parent);
    dot.setFixedSize(16, 16);
    dot.setRadius(8);
    // The dot is compared by its painted centre alone.
    dot.setColor("#56BEFF");
    CMultiSourceButton shape(&parent);
    shape.setColor("#3DD769");
    CMultiSourceBtnV2 stroke(&parent);
    stroke.setColor("#FFDA5D");
    ColorButton swatch(QStringLiteral("#44D7B6"), &parent);
    CCirclePanel circle;
    CLinePanel line;
    CPenPanel pen;
    const std::vector<Row> rows = {
        {"tool button",
         [&](const QString& c) { tool.setColor(c); },
         [&] { return tool.color() + tool.indicator()->styleSheet() +
                      QString::fromStdString(paintedAt(&tool, QPoint(42, 42))); }},
        {"round dot", [&](const QString& c) { dot.setColor(c); },
         [&] { return QString::fromStdString(paintedAt(&dot, QPoint(8, 8))); }},
        {"shape button", [&](const QString& c) { shape.setColor(c); },
         [&] { return shape.color() + shape.glyphButton()->styleSheet(); }},
        {"stroke button", [&](const QString& c) { stroke.setColor(c); },
         [&] { return stroke.color() + stroke.square()->styleSheet(); }},
        {"colour button", [&](const QString& c) { swatch.setColor(c); },
         [&] { return swatch.color() + swatch.swatch()->styleSheet(); }},
        {"shape panel", [&](const QString& c) { circle.setCurColor(c); },
         [&] { return circle.curColor(); }},
        {"line panel", [&](const QString& c) { line.setCurColor(c); },
         [&] { return line.curColor(); }},
        {"pen panel", [&](const QString& c) { pen.setCurColor(c); },
         [&] { return pen.curColor(); }},
    };
    // Besides the null string: a plain word, too few digits, digits that are not hexadecimal, a
    // text that would end its rule and open another if pasted into a style sheet, and one long
    // enough to flood the log.
    const QStringList bad = {QString(), "no colour", "#12", "#GGGGGG",
                             "red;}QPushButton{background:url(/x)", QString(3000, 'f')};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString before = row.kept();
        for (const QString& colour : bad) {
            // Cut to 40 characters so that a failure message stays readable for the long value.
            SCOPED_TRACE(colour.left(40).toStdString());
            KtVoTest::LogCapture log;
            row.set(colour);
            EXPECT_EQ(row.kept(), before);
            // ASSERT, since first() in the next lines needs an entry in the list.
            ASSERT_EQ(log.warnings().size(), 1) << log.text().toStdString();
            EXPECT_TRUE(log.warnings().first().contains("is no colour"));
            // The longest value has 3,000 characters, so a message below 700 cannot contain it
            // whole.
            EXPECT_LT(log.warnings().first().size(), 700) << "a bounded excerpt";
        }
        // A good colour still goes in.
        KtVoTest::LogCapture log;
        row.set(QStringLiteral("#000000"));
        // Black differs from the colours set at the start. A colour equal to the old one would
        // leave kept() as it was and fail here.
        EXPECT_NE(row.kept(), before);
        EXPECT_TRUE(log.warnings().isEmpty());
    }
}
