// Screenshots of the loading and time-out panels of both variants on an X
// server (Xvfb), with a CJK font and a test icon font: everything drawn lies
// where the panels put it, texts and glyphs read as a reference drawing of
// them, and the time-out picture is the one shown.
#include "webview_testutil.h"

#include "ktvowebview.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <vector>

using namespace KtVoWebViewTest;

namespace {

const QString kCjkFamily = QStringLiteral("Noto Sans CJK SC");
const QColor kCover(255, 255, 255);
// The face of the large refresh button, the same red as #EF4C4F in its style.
const QColor kRed(0xEF, 0x4C, 0x4F);

// The largest difference among red, green and blue; alpha is ignored. Between kRed and white the
// differences are 16, 179 and 176, so the distance is 179.
int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The smallest rectangle holding every pixel of `area` that differs from bg.
QRect inkBox(const QImage& image, const QRect& area, QColor bg, int tolerance = 24) {
    // Starts null and stays null if no pixel differs, which callers read as "nothing drawn".
    // Uniting with a null rectangle gives the other one, so the first pixel needs no special case.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (channelDistance(image.pixel(x, y), bg.rgb()) > tolerance)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Walks the size of `a`, so `b` must be at least as large and `a` must not be empty. The result
// runs from 0 for equal images to 255.
double meanDistance(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += channelDistance(a.pixel(x, y), b.pixel(x, y));
    return sum / (a.width() * a.height());
}

// Text centred in a rectangle, as a label or button draws it.
QImage drawText(QSize size, QColor bg, const QFont& font, QColor pen, const QString& text) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before drawing.
    image.fill(bg);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    return image;
}

// An area of the view that must contain something drawn. With a null widget that is the only check
// made in the loop; otherwise the text is compared with a reference drawing as well.
struct Piece {
    const char* name;
    QRect rect;       // in the view
    QWidget* widget;  // draws `text`, compared with a drawing of it in the widget's font
    QString text;
    int pixelSize;       // of the widget's font
    QRect compareInner;  // the part of rect compared (background uniform), in rect
    QColor background;
};

class WebViewPanelsXvfb : public WebViewTest {
protected:
    void SetUp() override {
        // Both conditions are checked before the base set-up, so a skipped run opens nothing.
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "runs on xcb only, not "
                         << QGuiApplication::platformName().toStdString();
        WebViewTest::SetUp();
        // Returns -1 if the font cannot be loaded. The family name is then read from the font
        // itself, so the test does not depend on how it is called.
        const int id = QFontDatabase::addApplicationFont(KTVO_WEBVIEW_TEST_ICON_FONT);
        ASSERT_GE(id, 0) << KTVO_WEBVIEW_TEST_ICON_FONT;
        m_iconFamily = QFontDatabase::applicationFontFamilies(id).first();
        KtVoWebView::setWebViewIconFont(QFont(m_iconFamily));
        ASSERT_TRUE(QFontDatabase().families().contains(kCjkFamily)) << "install fonts-noto-cjk";
        // Widgets whose style sets only a size take their family from here, so it must be set
        // before the first view is created.
        QApplication::setFont(QFont(kCjkFamily));
        installLoadingAnimation();
    }

    // The window's pixels on the X server, once two grabs in a row agree
    // outside the animations.
    QImage settledShot(CKtVoWebView* view, const QRect& animation) {
        // Null at first, so the first grab can never count as settled and at least two are taken.
        QImage last;
        QImage shot;
        waitFor(
            [&] {
                // Lets pending paint events run between two grabs; otherwise both could show the
                // same unfinished window.
                QCoreApplication::processEvents();
                shot = view->screen()
                           ->grabWindow(view->winId())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
                QImage masked = shot;
                // Blackens the moving part in a copy, leaving `shot` as grabbed. The temporary
                // painter ends with the statement, before the images are compared. For time-out
                // panels the rectangle is null and nothing is covered.
                QPainter(&masked).fillRect(animation, Qt::black);
                const bool same = masked == last && !masked.isNull();
                last = masked;
                return same;
            },
            5000);
        // If no two grabs agree within five seconds, the latest one is returned and the caller's
        // checks judge it.
        return shot;
    }

    QString m_iconFamily;
};

TEST_F(WebViewPanelsXvfb, PanelsOfBothVariantsTable) {
    struct Row {
        const char* label;
        int embedded;
        bool timedOut;
    };
    const Row rows[] = {
        {"compact loading", 1, false},
        {"compact time-out", 1, true},
        {"large loading", 0, false},
        {"large time-out", 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CKtVoWebViewConfig config;
        config.embedded = row.embedded;
        Probe& p = open(kQuietPage, config);
        CKtVoWebView* view = p.view.get();
        const CKtVoWebViewTestAccess a = p.access();
        view->resize(800, 600);
        view->show();
        // Before the window is exposed there may be nothing of it on the server to grab.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        if (row.timedOut) a.loadTimeout();

        // Where the Part's geometry puts things, in the 800 x 600 view.
        std::vector<Piece> pieces;
        QRect animation;
        if (!row.timedOut && row.embedded) {
            // View coordinates are the panel's corner plus the offset inside it: (300, 265) + (85,
            // 0) = (385, 265), and the text at (0, 40) comes to (300, 305).
            animation = QRect(385, 265, 30, 30);
            pieces = {{"animation", animation, nullptr, {}, 0, {}, kCover},
                      {"text", QRect(300, 305, 200, 20), a.loadingText(), "数据加载中，请稍后...",
                       14, QRect(0, 0, 200, 20), kCover}};
        } else if (!row.timedOut) {
            animation = QRect(300, 210, 200, 180);
            pieces = {{"animation", animation, nullptr, {}, 0, {}, kCover}};
        } else if (row.embedded) {
            // The face is black at a tenth over white: 255 x 0.9 = 229.5, taken as 229. The
            // compared 24 x 24 square has a half diagonal of about 17, so it lies inside the
            // circle of radius 18 and sees one background only.
            pieces = {{"button", QRect(382, 265, 36, 36), a.refreshButton(), QString(QChar(0xE6FC)),
                       24, QRect(6, 6, 24, 24), QColor(229, 229, 229)},
                      {"title", QRect(300, 311, 200, 20), a.refreshTitle(),
                       "加载超时，请点击刷新重试", 14, QRect(0, 0, 200, 20), kCover}};
        } else {
            // The same sum from the panel's corner (275, 150). For the button, 18 pixels are cut
            // off at each end, 110-36 = 74, because the rounded corners let the white cover show
            // through.
            pieces = {{"picture", QRect(312, 150, 176, 124), nullptr, {}, 0, {}, kCover},
                      {"title", QRect(275, 284, 250, 20), a.refreshTitle(), "加载超时", 16,
                       QRect(0, 0, 250, 20), kCover},
                      {"subtitle", QRect(275, 310, 250, 20), a.refreshSubtitle(), "请点击重新加载",
                       14, QRect(0, 0, 250, 20), kCover},
                      {"button", QRect(345, 340, 110, 36), a.refreshButton(), "刷新重试", 16,
                       QRect(18, 0, 74, 36), kRed}};
        }
        if (!row.embedded)
            pieces.push_back({"close", QRect(768, 12, 20, 20), a.closeButton(),
                              QString(QChar(0xE653)), 14, QRect(0, 0, 20, 20), kCover});

        const QImage shot = settledShot(view, animation);
        // Also requires one image pixel for each unit of the view, since all rectangles below are
        // used as pixel positions.
        ASSERT_EQ(shot.size(), QSize(800, 600));
        // Set the variable to a folder to keep the shots, named after the rows.
        if (qEnvironmentVariableIsSet("KTVO_TEST_SHOTS"))
            shot.save(QString("%1/%2.png").arg(qEnvironmentVariable("KTVO_TEST_SHOTS"), row.label));

        // Nothing is drawn outside the pieces, and each piece draws.
        QImage outside = shot;
        {
            // Covers each piece with the background, so any ink left lies outside them. The block
            // ends the painter before the image is read.
            QPainter painter(&outside);
            for (const Piece& piece : pieces) painter.fillRect(piece.rect, kCover);
        }
        // A tolerance of 8 instead of 24: outside the pieces even a faint trace counts.
        EXPECT_TRUE(inkBox(outside, outside.rect(), kCover, 8).isNull())
            << "drawn outside the panels at " << inkBox(outside, outside.rect(), kCover, 8).x()
            << "," << inkBox(outside, outside.rect(), kCover, 8).y();
        for (const Piece& piece : pieces) {
            SCOPED_TRACE(piece.name);
            EXPECT_FALSE(inkBox(shot, piece.rect, kCover).isNull()) << "nothing drawn";
            if (!piece.widget) continue;
            // A single character from U+E000 on, where the private use area begins, is an icon.
            // The Chinese texts have several characters, so they expect the CJK family.
            const bool glyph = piece.text.size() == 1 && piece.text.at(0).unicode() >= 0xE000;
            EXPECT_EQ(piece.widget->font().family(), glyph ? m_iconFamily : kCjkFamily);
            EXPECT_EQ(piece.widget->font().pixelSize(), piece.pixelSize);
            // The text or glyph as the widget's own font and colour draw it.
            const QPalette::ColorRole role =
                qobject_cast<QLabel*>(piece.widget) ? QPalette::WindowText : QPalette::ButtonText;
            // Uses the colour from the widget's palette, so a wrong text colour is not noticed
            // here; the comparison is about shape and place.
            const QImage expected =
                drawText(piece.rect.size(), piece.background, piece.widget->font(),
                         piece.widget->palette().color(role), piece.text);
            // The copy starts at (0, 0) like the reference, so the same inner rectangle fits both.
            const QImage got = shot.copy(piece.rect);
            const QRect inner = piece.compareInner;
            const QRect wantInk = inkBox(expected, inner, piece.background);
            const QRect gotInk = inkBox(got, inner, piece.background);
            ASSERT_FALSE(wantInk.isNull()) << "the reference draws nothing";
            // Right and down are added up: one pixel each way passes, two and one do not.
            EXPECT_LE((gotInk.topLeft() - wantInk.topLeft()).manhattanLength(), 2)
                << gotInk.x() << "," << gotInk.y() << " for " << wantInk.x() << "," << wantInk.y();
            EXPECT_LE(std::abs(gotInk.width() - wantInk.width()) +
                          std::abs(gotInk.height() - wantInk.height()),
                      2);
            // Boxes of the same size can hold different characters; the mean over all compared
            // pixels tells them apart.
            EXPECT_LT(meanDistance(got.copy(inner), expected.copy(inner)), 6.0);
        }
        if (row.timedOut && !row.embedded) {
            QImage picture(176, 124, QImage::Format_RGB32);
            picture.fill(kCover);
            // Drawn over the cover colour, since that is what shows through any transparent pixels
            // of the picture.
            QPainter(&picture).drawImage(0, 0, QImage(":res/images/message/webloadtimeout.png"));
            EXPECT_LT(meanDistance(shot.copy(QRect(312, 150, 176, 124)), picture), 2.0);
            // Ten pixels in from the button's left edge at mid-height, inside the rounded end and
            // left of the centred text.
            EXPECT_EQ(shot.pixelColor(355, 358), kRed) << "the red refresh button";
        }
        if (row.timedOut && row.embedded) {
            // On the button's vertical axis, 382+18 = 400, and three pixels below its top, above
            // the area of the glyph. The tolerance allows for rounding when the colours are
            // blended.
            EXPECT_LE(channelDistance(shot.pixel(400, 268), QColor(229, 229, 229).rgb()), 3)
                << "the round refresh button's face";
        }
        probes.clear();
    }
}

}  // namespace
