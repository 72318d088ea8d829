// The tile's small widgets: the frame view's scaling, the praise counter's
// text and icon, the hover tool's buttons by own role and the praise menu.
#include "ccamerahoverpraisearrowwidget.h"
#include "ccamerahovertoolarrowwidget.h"
#include "cimagewidget.h"
#include "clientresources.h"
#include "cpraiseitem.h"
#include "cprisebtn.h"
#include "session/ktvocore.h"
#include "tilestest.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QRawFont>

using namespace TilesTest;

class TileParts : public ::testing::Test {
protected:
    void TearDown() override { resetCore(); }
};

TEST_F(TileParts, FrameViewScalesToItsWidthAndKeepsThePictureOnNull) {
    CImageWidget view;
    view.resize(200, 200);
    EXPECT_TRUE(view.image().isNull());
    view.setImage(frame(640, 480, Qt::red));
    EXPECT_EQ(view.image().size(), QSize(200, 150));

    view.setImage(QImage());
    EXPECT_EQ(view.image().size(), QSize(200, 150));
    EXPECT_EQ(view.image().pixelColor(10, 10), QColor(Qt::red));

    view.resize(300, 300);
    EXPECT_EQ(view.size(), QSize(300, 300));
    EXPECT_EQ(view.image().size(), QSize(300, 225));
}

TEST_F(TileParts, FrameViewPaintsTheFrameUnderRoundedCorners) {
    CImageWidget view;
    view.resize(40, 30);
    view.setImage(frame(80, 60, Qt::blue));
    QImage shot(40, 30, QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    view.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(shot.pixelColor(20, 15), QColor(Qt::blue));
    EXPECT_LT(shot.pixelColor(0, 0).alpha(), 255);  // the corner is cut
}

TEST_F(TileParts, PraiseCountShowsUpToNinetyNine) {
    struct Row {
        int count;
        const char* text;
    };
    for (const Row& row : {Row{0, "0"}, Row{99, "99"}, Row{100, "99+"}, Row{12345, "99+"}}) {
        SCOPED_TRACE(row.count);
        QWidget tile;
        tile.resize(150, 112);
        CPriseBtn button(&tile, 1);
        button.setPriseCnt(row.count);
        EXPECT_EQ(button.priseCnt(), row.count);
        EXPECT_EQ(CPriseBtn::countText(button.priseCnt()), QString::fromLatin1(row.text));
        EXPECT_EQ(button.geometry(), QRect(101, 89, 49, 15));
        EXPECT_EQ(button.icon()->geometry(), QRect(30, 0, 14, 14));
    }
}

TEST_F(TileParts, PraiseIconGreysOutOnlyForTheClassHolder) {
    struct Row {
        const char* role;
        const char* progress;
        bool disabledLook;
    };
    for (const Row& row : {Row{"TEACHER", "IN_LESSON", true}, Row{"TUTOR", "PRE_LESSON", true},
                           Row{"TUTOR", "IN_LESSON", false}, Row{"STUDENT", "IN_LESSON", false}}) {
        SCOPED_TRACE(std::string(row.role) + " " + row.progress);
        setSelf(QString::fromLatin1(row.role), QString::fromLatin1(row.progress));
        QWidget tile;
        CPriseBtn button(&tile, 3);
        EXPECT_EQ(button.icon()->styleSheet().contains(QLatin1String("praise_disabled.png")),
                  row.disabledLook);
    }
}

TEST_F(TileParts, HoverToolHasRedPacketOnlyForATeacher) {
    struct Row {
        const char* role;
        int buttons;
    };
    for (const Row& row : {Row{"TUTOR", 2}, Row{"TEACHER", 3}}) {
        SCOPED_TRACE(row.role);
        setSelf(QString::fromLatin1(row.role));
        QWidget tile;
        CCameraHoverToolArrowWidget tool(&tile);
        EXPECT_EQ(tool.findChildren<QPushButton*>().size(), row.buttons);
        EXPECT_EQ(tool.size(), QSize(80, 40));
        EXPECT_TRUE(tool.isWindow());
        EXPECT_FALSE(tool.testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(tool.redPacketButton() != nullptr, row.buttons == 3);

        int steps = 0, praises = 0, packets = 0;
        QObject::connect(&tool, &CCameraHoverToolArrowWidget::sigStepDown, [&] { ++steps; });
        QObject::connect(&tool, &CCameraHoverToolArrowWidget::sigPraise, [&] { ++praises; });
        QObject::connect(&tool, &CCameraHoverToolArrowWidget::sigRedPacket, [&] { ++packets; });
        tool.stepDownButton()->click();
        tool.praiseButton()->click();
        if (tool.redPacketButton()) tool.redPacketButton()->click();
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(praises, 1);
        EXPECT_EQ(packets, row.buttons == 3 ? 1 : 0);
    }
}

TEST_F(TileParts, TileGlyphsAndPicturesAreInTheClientBundle) {
    KtVoClientResources::init();
    QFile file(QStringLiteral(":res/font/iconfont.ttf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRawFont font(file.readAll(), 32);
    ASSERT_TRUE(font.isValid());
    for (ushort code :
         {0xE651, 0xE657, 0xE660, 0xE663, 0xE72C, 0xE72D, 0xE72E, 0xE6C5, 0xE65F, 0xE678, 0xE67A}) {
        SCOPED_TRACE(QString::number(code, 16).toStdString());
        const QVector<quint32> glyphs = font.glyphIndexesForString(QString(QChar(code)));
        ASSERT_EQ(glyphs.size(), 1);
        EXPECT_FALSE(font.pathForGlyph(glyphs.first()).isEmpty());
    }
    for (const char* path :
         {":res/images/praise.png", ":res/images/praise_disabled.png",
          ":res/images/background/camera_null.png", ":res/images/background/bg_student_dark.png",
          ":res/images/background/bg_student_light.png",
          ":res/images/grouproom/camera_in_foreground.png", ":res/images/vologo.png",
          ":res/images/kelmarlogo.png"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(QImage(QString::fromLatin1(path)).isNull());
    }
}

namespace {

// Pixels of a widget's rendering inside a rectangle that differ clearly from
// a colour.
int pixelsUnlike(const QImage& image, const QRect& area, const QColor& colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) > 90)
                ++n;
        }
    return n;
}

QImage rendered(QWidget& widget) {
    widget.show();
    QApplication::processEvents();
    return widget.grab().toImage();
}

// The own user a teacher, the client's pictures and font in.
void teacherWithResources() {
    KtVoClientResources::init();
    setSelf(QStringLiteral("TEACHER"));
}

}  // namespace

// Each gift shows its picture and its name in white on the menu's dark fill.
TEST_F(TileParts, PraiseMenuShowsEachGiftsPictureAndNameReadably) {
    teacherWithResources();
    QWidget tile;
    CCameraHoverPraiseArrowWidget menu(&tile);
    const QImage image = rendered(menu);
    ASSERT_EQ(image.size(), QSize(202, 63) * image.devicePixelRatio());
    const QColor fill(69, 69, 69);
    for (CPraiseItem* item : menu.items()) {
        SCOPED_TRACE(item->giftKey().toStdString());
        const QRect picture(item->giftButton()->mapTo(&menu, QPoint(0, 0)), item->giftButton()->size());
        EXPECT_GT(pixelsUnlike(image, picture, fill), 100) << "no picture";
        const QRect caption(item->caption()->mapTo(&menu, QPoint(0, 0)), item->caption()->size());
        int white = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                white += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
        EXPECT_GT(white, 15) << "no readable caption";
        EXPECT_TRUE(QRect(QPoint(0, 0), menu.size()).contains(caption));
    }
}

// The hover tool's red-packet button draws its glyph, as its other buttons do.
TEST_F(TileParts, HoverToolButtonsDrawTheirGlyphs) {
    teacherWithResources();
    QWidget tile;
    CCameraHoverToolArrowWidget tool(&tile);
    const QImage image = rendered(tool);
    const QColor fill = tool.fillColor();
    for (QPushButton* button : {tool.praiseButton(), tool.stepDownButton(), tool.redPacketButton()}) {
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(QString::number(button->text().at(0).unicode(), 16).toStdString());
        const QRect area(button->mapTo(&tool, QPoint(0, 0)), button->size());
        EXPECT_GT(pixelsUnlike(image, area, fill), 10) << "the glyph does not show";
    }
}

// The microphone glyphs are drawn at 14 px in the tile's button: each fills
// most of that height and is wide enough to read as a microphone.
TEST_F(TileParts, MicrophoneGlyphsFillTheirFourteenPixels) {
    KtVoClientResources::init();
    QFile file(QStringLiteral(":res/font/iconfont.ttf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QRawFont font(file.readAll(), 14);
    ASSERT_TRUE(font.isValid());
    for (ushort code : {0xE651, 0xE657}) {
        SCOPED_TRACE(QString::number(code, 16).toStdString());
        const QVector<quint32> glyphs = font.glyphIndexesForString(QString(QChar(code)));
        ASSERT_EQ(glyphs.size(), 1);
        const QRectF box = font.pathForGlyph(glyphs.first()).boundingRect();
        EXPECT_GE(box.height(), 10.0) << box.width() << "x" << box.height();
        EXPECT_GE(box.width(), 7.0) << box.width() << "x" << box.height();
    }
}
