// The text labels: line breaking and multi-line eliding with a font of known
// advance, the strictly-wider test, the computed texts and the hover tips.
#include "autoelidedlabel.h"
#include "commonlabel.h"
#include "elidedlabel.h"
#include "kittext.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QToolTip>

#include <memory>

using WidgetTest::flushEvents;
using WidgetTest::waitUntil;

namespace {

// A test font: every character 10 px wide.
const KitText::Advance kTen = [](const QString& s) { return 10 * s.length(); };

QStringList lineLengths(const QString& wrapped) {
    QStringList out;
    for (const QString& line : wrapped.split(QLatin1Char('\n')))
        out << QString::number(line.length());
    return out;
}

// The icon font at 10 px: each glyph advances exactly 10 px.
QFont tenPixelGlyphs() {
    VoClientGlobal::loadIconFont();
    return VoClientGlobal::iconFont(10);
}
const QString kGlyph(QChar(0xE6F3));

// Shortened by the font's ellipsis, or three dots where it has none.
bool elidedAtEnd(const QString& s) {
    return s.endsWith(QChar(0x2026)) || s.endsWith(QStringLiteral("..."));
}
bool elidedAtStart(const QString& s) {
    return s.startsWith(QChar(0x2026)) || s.startsWith(QStringLiteral("..."));
}

void hideToolTip() {
    QToolTip::hideText();
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }, 3000));
}

}  // namespace

TEST(KitText, WrapTextEndsALineOneCharacterBeforeTheWidthIsReached) {
    struct Row {
        int chars;
        int width;
        const char* lines;
    } rows[] = {
        {30, 100, "8 8 8 6"},
        {9, 100, "9"},      // 90 px fits
        {10, 100, "10"},    // exactly 100 px fits
        {11, 100, "8 3"},
        {4, 25, "1 1 2"},   // the running width reaches 25 at the third character
        {3, 5, "1 1 1"},    // not one character fits: one a line all the same
        {3, 0, "1 1 1"},
        {0, 10, "0"},
    };
    for (const Row& r : rows) {
        const QString text(r.chars, QLatin1Char('x'));
        const QString wrapped = KitText::wrapText(text, kTen, r.width);
        EXPECT_EQ(lineLengths(wrapped).join(' '), QString::fromLatin1(r.lines))
            << r.chars << " in " << r.width;
        EXPECT_EQ(QString(wrapped).remove(QLatin1Char('\n')), text);
    }
}

TEST(KitText, WrapFitsTheSimplifiedText) {
    // Runs of spaces count once in the test for fitting.
    const QString text = QStringLiteral("ab     cd");
    EXPECT_EQ(KitText::wrapText(text, kTen, 50), text);
}

TEST(KitText, SplitLinesFillsEachLineToTheWidth) {
    struct Row {
        int chars, width;
        const char* lines;
    } rows[] = {
        {25, 100, "10 10 5"}, {20, 100, "10 10"}, {7, 35, "3 3 1"},
        {3, 5, "1 1 1"},      {2, 0, "1 1"},
    };
    for (const Row& r : rows) {
        const QStringList lines =
            KitText::splitLines(QString(r.chars, QLatin1Char('x')), kTen, r.width);
        QStringList lengths;
        for (const QString& l : lines) lengths << QString::number(l.length());
        EXPECT_EQ(lengths.join(' '), QString::fromLatin1(r.lines)) << r.chars << " in " << r.width;
    }
}

TEST(KitText, ElideLinesKeepsWhatFitsAndMarksTheCut) {
    const QString text = QStringLiteral("aaaaaaaaaabbbbbbbbbbcccccccccc");  // three lines of 10
    struct Row {
        int mode, maxLines;
        const char* result;
    } rows[] = {
        {Qt::ElideRight, 2, "aaaaaaaaaabbbbbb..."},
        {Qt::ElideLeft, 2, "...bbbbbbcccccccccc"},
        {Qt::ElideMiddle, 2, "aaaaaaaaaaccc...ccc"},
        {Qt::ElideRight, 3, "aaaaaaaaaabbbbbbbbbbcccccccccc"},
        {Qt::ElideRight, 5, "aaaaaaaaaabbbbbbbbbbcccccccccc"},
        {Qt::ElideNone, 2, "aaaaaaaaaabbbbbbbbbb"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(KitText::elideLines(text, kTen, 100, r.maxLines, r.mode),
                  QString::fromLatin1(r.result))
            << r.mode << "/" << r.maxLines;
}

TEST(KitText, ElideLinesEndsWhenNothingFits) {
    // The dots alone are wider than the line: trimming stops at an empty line.
    EXPECT_EQ(KitText::elideLines(QStringLiteral("abcdef"), kTen, 20, 2, Qt::ElideRight),
              QStringLiteral("ab..."));
    EXPECT_EQ(KitText::elideLines(QStringLiteral("abcdef"), kTen, 5, 2, Qt::ElideRight),
              QStringLiteral("a..."));
    EXPECT_EQ(KitText::elideLines(QStringLiteral("abcdef"), kTen, 5, 2, Qt::ElideMiddle),
              QStringLiteral("a..."));
}

TEST(CommonLabel, BreaksLinesWithTheLabelsFont) {
    CCommonLabel label;
    label.setFont(tenPixelGlyphs());
    ASSERT_EQ(label.fontMetrics().horizontalAdvance(kGlyph), 10) << "test font of known advance";
    label.resize(100, 80);
    label.setElidedText(kGlyph.repeated(30));
    EXPECT_EQ(lineLengths(label.text()).join(' '), QStringLiteral("8 8 8 6"));
    label.setElidedText(kGlyph.repeated(10));
    EXPECT_EQ(label.text(), kGlyph.repeated(10));
    label.resize(4, 80);
    label.setElidedText(kGlyph.repeated(3));
    EXPECT_EQ(label.text().count(QLatin1Char('\n')), 2);
}

TEST(CommonLabel, ReportsEnterAndLeaveOnce) {
    CCommonLabel label;
    QSignalSpy spy(&label, &CCommonLabel::sigMouseEnter);
    for (QEvent::Type t : {QEvent::Enter, QEvent::Leave}) {
        const auto e = WidgetTest::makeEvent(t);
        QCoreApplication::sendEvent(&label, e.get());
    }
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());
}

namespace {

// A label with the ten-pixel glyphs, painted once.
std::unique_ptr<CElidedLabel> elided(int width, int glyphs) {
    auto label = std::make_unique<CElidedLabel>();
    label->QLabel::setFont(tenPixelGlyphs());
    label->resize(width, 20);
    label->setText(kGlyph.repeated(glyphs));
    label->grab();
    return label;
}

}  // namespace

TEST(ElidedLabel, OnlyAStrictlyWiderTextIsShortened) {
    struct Row {
        int width;
        bool shortened;
    } rows[] = {{90, false}, {89, true}, {200, false}};
    for (const Row& r : rows) {
        auto label = elided(r.width, 8);  // 80 px against width less 10
        EXPECT_EQ(!label->elidedText().isEmpty(), r.shortened) << r.width;
        // The glyph font has no dots: a shortened text is only shorter.
        if (r.shortened) {
            EXPECT_LT(label->elidedText().length(), 8);
        }
    }
}

TEST(ElidedLabel, SameTextKeepsComputedTextsOtherTextClearsThem) {
    auto label = elided(60, 8);
    const QString shortened = label->elidedText();
    ASSERT_FALSE(shortened.isEmpty());
    EXPECT_EQ(label->toolTipText(), kGlyph.repeated(8));
    label->setText(kGlyph.repeated(8));
    EXPECT_EQ(label->elidedText(), shortened);
    EXPECT_FALSE(label->toolTipText().isEmpty());
    label->setText(kGlyph.repeated(3));
    EXPECT_TRUE(label->elidedText().isEmpty());
    EXPECT_TRUE(label->toolTipText().isEmpty());
    // The next paint computes again at the same width.
    label->setText(kGlyph.repeated(9));
    label->grab();
    EXPECT_FALSE(label->elidedText().isEmpty());
}

TEST(ElidedLabel, HeightOnlyResizeKeepsTheShortenedText) {
    auto label = elided(60, 8);
    const QString before = label->elidedText();
    label->setElideMargin(30);  // stored only
    label->resize(60, 40);
    label->grab();
    EXPECT_EQ(label->elidedText(), before);
    label->resize(61, 40);
    label->grab();
    EXPECT_NE(label->elidedText(), before);
}

TEST(ElidedLabel, FontPointSizeBecomesThePixelSize) {
    CElidedLabel label;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(14);
    label.setFont(font);
    EXPECT_EQ(label.font().pixelSize(), 14);
}

TEST(ElidedLabel, StandardToolTipForAnyPaintedTextBubbleOnlyWhenTooWide) {
    struct Row {
        const char* name;
        bool bubble;
        int glyphs;
        bool toolTip;
        bool bubbleShown;
    } rows[] = {
        {"tool tip, fits", false, 3, true, false},
        {"tool tip, shortened", false, 12, true, false},
        {"bubble, fits", true, 3, false, false},
        {"bubble, shortened", true, 12, false, true},
    };
    for (const Row& r : rows) {
        auto label = std::make_unique<CElidedLabel>();
        label->QLabel::setFont(tenPixelGlyphs());
        label->setUseTipWidget(r.bubble);
        label->setGeometry(100, 300, 80, 20);
        label->setText(kGlyph.repeated(r.glyphs));
        label->show();
        label->grab();
        hideToolTip();
        ASSERT_TRUE(QMetaObject::invokeMethod(label.get(), "showToolTip"));
        EXPECT_EQ(QToolTip::isVisible(), r.toolTip) << r.name;
        if (r.toolTip) {
            EXPECT_EQ(QToolTip::text(), KitText::toolTipMarkup(label->text()));
        }
        CTipsWidget* tip = label->tipWidget();
        EXPECT_EQ(tip != nullptr && tip->isVisible(), r.bubbleShown) << r.name;
        if (tip) {
            EXPECT_EQ(tip->textLabel()->text(), CElidedLabel::bubbleMarkup(label->text()));
            // Centred above the label, its bottom on the label's top.
            EXPECT_EQ(tip->y() + tip->height(), 300);
            EXPECT_EQ(tip->x(), 100 - (tip->width() / 2 - 40));
            // Leaving closes and deletes the bubble.
            const auto leave = WidgetTest::makeEvent(QEvent::Leave);
            QCoreApplication::sendEvent(label.get(), leave.get());
            EXPECT_EQ(label->tipWidget(), nullptr);
        }
        hideToolTip();
    }
}

TEST(ElidedLabel, HoverShowsTheTipAfterHalfASecond) {
    auto label = std::make_unique<CElidedLabel>();
    label->setText(QStringLiteral("老师"));
    label->resize(200, 20);
    label->show();
    label->grab();
    hideToolTip();
    const auto enter = WidgetTest::makeEvent(QEvent::Enter);
    QCoreApplication::sendEvent(label.get(), enter.get());
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_TRUE(waitUntil([] { return QToolTip::isVisible(); }, 3000));
    const auto leave = WidgetTest::makeEvent(QEvent::Leave);
    QCoreApplication::sendEvent(label.get(), leave.get());
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }, 3000));
}

namespace {

// A word-wrapped label of the ten-pixel glyphs, 100 px wide.
std::unique_ptr<CAutoElidedLabel> wrapped(double lines) {
    auto label = std::make_unique<CAutoElidedLabel>();
    label->setFont(tenPixelGlyphs());
    label->setWordWrap(true);
    label->setFixedSize(100, int(lines * label->fontMetrics().lineSpacing()));
    return label;
}

}  // namespace

TEST(AutoElidedLabel, TwoAndAHalfLinesKeepTwo) {
    auto label = wrapped(2.5);
    const QFontMetrics fm = label->fontMetrics();
    ASSERT_EQ(fm.horizontalAdvance(kGlyph), 10) << "test font of known advance";
    label->setText(kGlyph.repeated(30));
    EXPECT_EQ(label->fullText(), kGlyph.repeated(30));
    const QString shown = label->text();
    ASSERT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    const QString kept = shown.chopped(3);
    EXPECT_TRUE(kept.startsWith(kGlyph.repeated(10)));
    // The second line leaves room for the dots.
    EXPECT_LT(fm.horizontalAdvance(kept.mid(10)), 100 - fm.horizontalAdvance("..."));
    EXPECT_EQ(kept.count(kGlyph), kept.length());
}

TEST(AutoElidedLabel, OneLineElidesAndFollowsTheMode) {
    CAutoElidedLabel label;
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    label.show();
    label.setText(text);
    EXPECT_EQ(label.text(), text) << "sized to its text";
    EXPECT_EQ(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(text));
    label.resize(60, 20);
    EXPECT_TRUE(elidedAtEnd(label.text())) << label.text().toStdString();
    EXPECT_TRUE(label.text().startsWith(QLatin1Char('a')));
    label.setElideMode(Qt::ElideLeft);
    EXPECT_TRUE(elidedAtStart(label.text())) << label.text().toStdString();
    EXPECT_TRUE(label.text().endsWith(QLatin1Char('z')));
    EXPECT_EQ(label.fullText(), text);
}

TEST(AutoElidedLabel, EmptyFullTextKeepsTheShownText) {
    CAutoElidedLabel label;
    label.QLabel::setText(QStringLiteral("旧"));
    label.setText(QString());
    label.resize(10, 10);
    EXPECT_EQ(label.text(), QStringLiteral("旧"));
}

TEST(AutoElidedLabel, NarrowerThanOneCharacterEnds) {
    auto label = wrapped(3.0);
    label->setFixedWidth(4);
    label->setText(kGlyph.repeated(12));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("..."))) << label->text().toStdString();
    EXPECT_TRUE(label->text().startsWith(kGlyph));
}

TEST(AutoElidedLabel, ToolTipShowsTheFullText) {
    auto label = std::make_unique<CAutoElidedLabel>();
    label->setText(QStringLiteral("今天的课程到此结束"));
    label->resize(30, 20);
    label->show();
    ASSERT_TRUE(QMetaObject::invokeMethod(label.get(), "showToolTip"));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), KitText::toolTipMarkup(QStringLiteral("今天的课程到此结束")));
    hideToolTip();
}
