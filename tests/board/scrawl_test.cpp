// The stand-alone scrawl bar and scrawl image, offscreen: the bar's tool
// numbers, its button strips cut into state slices (style sheets and the
// painted slice), and the image's pen pieces, shapes, text marks and grab.
#include "boardtest.h"
#include "clientresources.h"
#include "ktvotest.h"
#include "scrawlbar.h"
#include "scrawlimg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {

// A move with the left button held, as a drag delivers it.
void dragTo(QWidget* widget, const QPoint& p) {
    // A move has no button of its own, so the first button argument is NoButton and the held left
    // button goes in the second. sendEvent delivers the event before it returns, so callers can
    // check the result at once.
    QMouseEvent event(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Differs from dragTo only in the empty set of held buttons, which is what tells a hover from a
// stroke.
void hoverTo(QWidget* widget, const QPoint& p) {
    QMouseEvent event(QEvent::MouseMove, p, widget->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

QColor centre(QWidget* widget) {
    // grab() renders a widget that was never shown. For a 20 x 20 button the pixel read is (10,
    // 10), well away from the edges where a neighbouring slice could bleed in.
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

}  // namespace

TEST(ScrawlWidgets, BarReportsToolNumbers) {
    // Runs before the bar is built because the buttons' style sheets name ":/screenshot/" resource
    // paths.
    KtVoClientResources::init();
    ScrawlBar bar;
    EXPECT_EQ(bar.objectName(), QStringLiteral("ScrawlBar"));
    EXPECT_EQ(bar.size(), QSize(430, 32));
    EXPECT_TRUE(bar.testAttribute(Qt::WA_TranslucentBackground));
    QSignalSpy types(&bar, &ScrawlBar::scrawlType);
    struct Row {
        const char* name;
        int id;
        bool checkable;
        const char* toolTip;
    } rows[] = {{"btnMove", 0, true, "Move"},       {"btnRect", 2, true, "Rect"},
                {"btnRound", 3, true, "Ellipse"},   {"btnArrow", 4, true, "Arrow"},
                {"btnMosaic", 5, true, "Mosaic"},   {"btnText", 6, true, "Text"},
                {"btnCancel", 11, false, "Cancel"}, {"btnConfirm", 12, false, "Confirm"}};
    for (const Row& r : rows) {
        auto* button = bar.findChild<QPushButton*>(QLatin1String(r.name));
        ASSERT_NE(button, nullptr) << r.name;
        // The group id is the number that scrawlType must report for the button, as the click
        // below shows.
        EXPECT_EQ(bar.buttonGroup()->id(button), r.id) << r.name;
        EXPECT_EQ(button->isCheckable(), r.checkable) << r.name;
        EXPECT_EQ(button->toolTip(), QLatin1String(r.toolTip)) << r.name;
        // Each strip of ":/screenshot/" has three 20 x 20 states.
        EXPECT_EQ(button->size(), QSize(20, 20)) << r.name;
        EXPECT_TRUE(button->styleSheet().contains(QStringLiteral(":/screenshot/"))) << r.name;
        // isHidden() rather than isVisible(): the bar is never shown, so isVisible() would be
        // false for all the buttons. Of the rows, only btnMosaic (5) is hidden explicitly.
        EXPECT_EQ(button->isHidden(), r.id == 5) << r.name;
        // click() needs an enabled button, not a visible one, so the hidden mosaic button reports
        // its 5 too.
        button->click();
        // takeLast() must not run on an empty list, so a click without a signal ends the test
        // here.
        ASSERT_FALSE(types.isEmpty()) << r.name;
        EXPECT_EQ(types.takeLast().at(0).toInt(), r.id) << r.name;
    }

    // Cancel reports 11 and leaves the checked tool checked.
    auto* rect = bar.findChild<QPushButton*>(QStringLiteral("btnRect"));
    // The loop left btnText as the last tool clicked. This click moves the check to btnRect, so
    // the state tested after Cancel is a known one.
    rect->click();
    ASSERT_TRUE(rect->isChecked());
    bar.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    EXPECT_EQ(types.takeLast().at(0).toInt(), 11);
    EXPECT_TRUE(rect->isChecked());
    // An exclusive QButtonGroup does not let its checked button simply be unchecked. The group
    // must therefore be exclusive again afterwards, or two tools could be checked together.
    bar.uncheckAll();
    EXPECT_EQ(bar.buttonGroup()->checkedButton(), nullptr);
    EXPECT_TRUE(bar.buttonGroup()->exclusive());
}

TEST(ScrawlWidgets, ButtonStripsAreCutIntoStateSlices) {
    struct Row {
        QSize picture;
        int states;
        // Expected size of one slice: the picture's width divided by the number of states, by its
        // full height.
        QSize size;
        QStringList rules;  // in the order of the sheet
    } rows[] = {
        {{60, 20}, 3, {20, 20},
         {"QPushButton:hover, QPushButton:checked:hover {border-image: url(s.png) 0 20 0 20} \n",
          "QPushButton {border-image: url(s.png) 0 40 0 0} \n",
          "QPushButton { min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px; }",
          "QPushButton:pressed, QPushButton:checked:pressed, QPushButton:checked {border-image: "
          "url(s.png) 0 0 0 40} \n"}},
        {{80, 20}, 7, {20, 20},  // out of range: four states
         {"QPushButton:hover, QPushButton:checked:hover {border-image: url(s.png) 0 40 0 20} \n",
          "QPushButton {border-image: url(s.png) 0 60 0 0} \n",
          "QPushButton { min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px; }",
          "QPushButton:disabled {border-image: url(s.png) 0 0 0 60} \n",
          "QPushButton:pressed, QPushButton:checked:pressed, QPushButton:checked {border-image: "
          "url(s.png) 0 20 0 40} \n"}},
        {{30, 12}, 1, {30, 12},
         {"QPushButton {border-image: url(s.png) 0 0 0 0} \n",
          "QPushButton { min-width: 30px; max-width: 30px; min-height: 12px; max-height: 12px; }"}},
        {{3, 20}, 4, {}, {}},  // slices of no width: nothing
    };
    for (const Row& r : rows) {
        // The four border-image numbers cut from the top, right, bottom and left. With 60 x 20 and
        // 3 states a slice is 20 wide: normal cuts 40 from the right, hover 20 from both sides,
        // pressed or checked 40 from the left. With four states the last slice, cut 60 from the
        // left, is the disabled one.
        const ScrawlBar::ButtonStyle style = ScrawlBar::buttonStyle(
            QStringLiteral("QPushButton"), QStringLiteral("s.png"), QString(), r.picture, r.states);
        // For 3 x 20 and 4 states the integer width 3 / 4 is 0. The expected size is then a
        // default QSize, which is -1 x -1 and not 0 x 0, and the sheet is empty.
        EXPECT_EQ(style.size, r.size) << r.picture.width() << " " << r.states;
        // The whole sheet is compared as one string, so the order of the rules and their line ends
        // count. The rule with the sizes ends without a newline and the next one follows directly.
        EXPECT_EQ(style.styleSheet, r.rules.join(QString())) << style.styleSheet.toStdString();
    }
    // With a second picture the first strip serves the unchecked button and the second the checked
    // one. 40 / 2 gives slices 20 wide: normal cuts 20 from the right, hover 20 from the left. No
    // pressed rule is written for two states.
    const ScrawlBar::ButtonStyle paired =
        ScrawlBar::buttonStyle(QStringLiteral("QPushButton"), QStringLiteral("a.png"),
                               QStringLiteral("b.png"), QSize(40, 20), 2);
    EXPECT_EQ(paired.styleSheet,
              QStringLiteral(
                  "QPushButton:hover {border-image: url(a.png) 0 0 0 20;} \n"
                  "QPushButton:checked:hover {border-image: url(b.png) 0 0 0 20;} \n"
                  "QPushButton {border-image: url(a.png) 0 20 0 0;background:rgba(51,53,66,25);} \n"
                  "QPushButton:checked {border-image: url(b.png) 0 20 0 0;} \n"
                  "QPushButton { min-width: 20px; max-width: 20px; min-height: 20px; max-height: "
                  "20px; }"));

    // On a button: the size and the painted slice follow the state.
    const QString root = KtVoTest::tempRoot();
    // In three states red is the normal slice, green the hover slice and blue the pressed or
    // checked one, so a colour read by centre() names the slice.
    const QString strip = BoardTest::writeStrip(root + QStringLiteral("/strip.png"),
                                                {Qt::red, Qt::green, Qt::blue}, 20, 20);
    const QString other = BoardTest::writeStrip(root + QStringLiteral("/other.png"),
                                                {Qt::yellow, Qt::cyan, Qt::magenta}, 20, 20);
    QPushButton button;
    button.setCheckable(true);
    ScrawlBar::setButtonImage(&button, strip, 3);
    EXPECT_EQ(button.size(), QSize(20, 20));
    EXPECT_EQ(centre(&button), QColor(Qt::red));
    button.setChecked(true);
    EXPECT_EQ(centre(&button), QColor(Qt::blue));

    QPushButton twin;
    twin.setCheckable(true);
    // A semicolon joins the two paths. The strips share no colour, so the pixel also tells which
    // file was painted.
    ScrawlBar::setButtonImage(&twin, strip + QLatin1Char(';') + other, 3);
    EXPECT_TRUE(twin.styleSheet().contains(QStringLiteral(":checked {border-image: url(") + other));
    EXPECT_EQ(centre(&twin), QColor(Qt::red));
    twin.setChecked(true);  // the checked strip's first slice
    EXPECT_EQ(centre(&twin), QColor(Qt::yellow));

    // Two semicolons, or no picture: nothing changes.
    for (const QString& path : {strip + QLatin1Char(';') + other + QStringLiteral(";x"),
                                root + QStringLiteral("/missing.png")}) {
        QPushButton untouched;
        // 33 x 33 differs from the 20 x 20 slice, so an unwanted resize would show.
        untouched.resize(33, 33);
        ScrawlBar::setButtonImage(&untouched, path, 3);
        EXPECT_TRUE(untouched.styleSheet().isEmpty()) << path.toStdString();
        EXPECT_EQ(untouched.size(), QSize(33, 33));
    }
}

TEST(ScrawlWidgets, ImageMarks) {
    ScrawlImg img;
    // The widget and the picture have the same size, so pointer positions, mark coordinates and
    // pixels of the grab can be compared directly.
    img.resize(400, 300);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    img.setImage(picture);
    EXPECT_EQ(img.type(), -1);
    EXPECT_EQ(img.cursor().shape(), Qt::CrossCursor);

    // Pen: three moves, three pieces joined end to start.
    img.setType(1);
    // The press only fixes the start point. A piece is added by each of the moves that follow.
    QTest::mousePress(&img, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    for (const QPoint& p : {QPoint(20, 15), QPoint(30, 30), QPoint(45, 32)}) dragTo(&img, p);
    // Released where the last move ended, and no fourth piece appears.
    QTest::mouseRelease(&img, Qt::LeftButton, Qt::NoModifier, QPoint(45, 32));
    ASSERT_EQ(img.penPieces().size(), 3);
    EXPECT_EQ(img.penPieces().at(0).start, QPoint(10, 10));
    for (int i = 1; i < 3; ++i) EXPECT_EQ(img.penPieces().at(i).start, img.penPieces().at(i - 1).end);
    EXPECT_EQ(img.penPieces().at(2).end, QPoint(45, 32));
    // Moves without a button add nothing.
    hoverTo(&img, QPoint(60, 60));
    EXPECT_EQ(img.penPieces().size(), 3);

    // Shapes: a drag adds one; a click adds one of size 0 x 0.
    struct Row {
        int type;
        // A reference to the list inside the image. The rows are filled before anything is drawn,
        // and the later marks are seen through it.
        const QList<ScrawlSegment>& marks;
    } rows[] = {{2, img.rectangles()}, {3, img.ellipses()}, {4, img.arrows()}};
    for (const Row& r : rows) {
        img.setType(r.type);
        QTest::mousePress(&img, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        dragTo(&img, QPoint(150, 140));
        // The release point differs from the last move (150, 140) on purpose: the finished shape
        // must end at (160, 150), where the button went up.
        QTest::mouseRelease(&img, Qt::LeftButton, Qt::NoModifier, QPoint(160, 150));
        QTest::mouseClick(&img, Qt::LeftButton, Qt::NoModifier, QPoint(200, 50));
        ASSERT_EQ(r.marks.size(), 2) << r.type;
        EXPECT_EQ(r.marks.at(0).start, QPoint(100, 100));
        EXPECT_EQ(r.marks.at(0).end, QPoint(160, 150));
        EXPECT_EQ(r.marks.at(1).start, r.marks.at(1).end);
    }

    // Text: committed by the next press and by setType(6); another type drops it.
    img.setType(6);
    // One editor serves all the text marks: it is moved, emptied and hidden, so this pointer stays
    // good for the rest of the test.
    QTextEdit* edit = img.textEdit();
    QTest::mouseClick(&img, Qt::LeftButton, Qt::NoModifier, QPoint(50, 200));
    // isVisibleTo() asks whether the editor would show if the image did. isVisible() would be
    // false here, as the image is never shown.
    EXPECT_TRUE(edit->isVisibleTo(&img));
    EXPECT_EQ(edit->pos(), QPoint(50, 200));
    edit->setPlainText(QStringLiteral("123456789"));
    // The editor follows its text: nine characters give a width of 140, and the tenth widens it by
    // 30 to 170.
    EXPECT_EQ(edit->size(), QSize(140, 40));
    edit->setPlainText(QStringLiteral("1234567890"));
    EXPECT_EQ(edit->width(), 170);
    // This press does two things in order: the old text is stored at the editor's old place (50,
    // 200), then the emptied editor moves to (200, 220). Moving first would store the wrong
    // position.
    QTest::mouseClick(&img, Qt::LeftButton, Qt::NoModifier, QPoint(200, 220));
    ASSERT_EQ(img.texts().size(), 1);
    EXPECT_EQ(img.texts().at(0).text, QStringLiteral("1234567890"));
    EXPECT_EQ(img.texts().at(0).rect.topLeft(), QPoint(50, 200));
    EXPECT_TRUE(edit->toPlainText().isEmpty());
    EXPECT_EQ(edit->pos(), QPoint(200, 220));

    edit->setPlainText(QStringLiteral("second"));
    // Choosing the text type again, while it is already active, commits the open text and hides
    // the editor.
    img.setType(6);
    EXPECT_EQ(img.texts().size(), 2);
    EXPECT_FALSE(edit->isVisibleTo(&img));
    // Committed once: the next press does not add it again.
    QTest::mouseClick(&img, Qt::LeftButton, Qt::NoModifier, QPoint(10, 250));
    EXPECT_EQ(img.texts().size(), 2);

    edit->setPlainText(QStringLiteral("dropped"));
    img.setType(2);
    EXPECT_FALSE(edit->isVisibleTo(&img));
    img.setType(6);
    // This press would commit whatever the editor still held, so the count of 2 proves that
    // setType(2) discarded "dropped" and did not merely hide it.
    QTest::mouseClick(&img, Qt::LeftButton, Qt::NoModifier, QPoint(10, 250));
    EXPECT_EQ(img.texts().size(), 2);
    // An empty editor commits nothing.
    QTest::mouseClick(&img, Qt::LeftButton, Qt::NoModifier, QPoint(20, 260));
    EXPECT_EQ(img.texts().size(), 2);
    img.commitText();
    EXPECT_EQ(img.texts().size(), 2);

    // The grab holds the picture and the red marks.
    img.setType(-1);
    const QImage grabbed = img.grabImage().toImage();
    EXPECT_EQ(grabbed.size(), QSize(400, 300));
    EXPECT_EQ(grabbed.pixelColor(300, 20), QColor(Qt::white));
    // The side runs along x = 100 from y = 100 to 150. The limits are loose because a drawn edge
    // may be blended with the white below.
    const QColor onRect = grabbed.pixelColor(100, 120);  // the rectangle's left side
    EXPECT_GT(onRect.red(), 200);
    EXPECT_LT(onRect.green(), 120);
    // At x = 25 the piece is at y = 15 + 15 * 5 / 10 = 22.5, so the pixel (25, 22) touches the
    // line. A slanted line blends more, hence the wider limit for blue.
    const QColor onPen = grabbed.pixelColor(25, 22);  // on the piece (20,15)-(30,30)
    EXPECT_GT(onPen.red(), 200);
    EXPECT_LT(onPen.blue(), 160);
    // Zero as the first argument still gives a box of 50 x 40, so an editor without text does not
    // collapse.
    EXPECT_EQ(ScrawlImg::textEditSize(0, 30), QSize(50, 40));
    EXPECT_EQ(ScrawlImg::textEditSize(12, 30.7), QSize(200, 40));
}
