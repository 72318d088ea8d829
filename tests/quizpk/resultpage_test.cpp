// The result page for 1 vs 1 and for groups, each with a left win, a draw
// and a right win: card places, crowns, the middle picture, rings, the
// flowers' place, the group cards' rows and sums; the duration; the
// teacher's close button; heads from the loopback service.
#include "c1v1widgetgroup.h"
#include "c2v2widgetgroup.h"
#include "c2v2widgetitem.h"
#include "cpkresultwidget.h"
#include "labelhead.h"
#include "pktest.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>

using namespace PkTest;

namespace {

// On this page the 730 x 442 board is centred at (235, 129).
constexpr int kPageWidth = 1200;
constexpr int kPageHeight = 700;

class PkResultPage : public Fixture {
protected:
    // The label is recognised by the movie it plays; null if no label plays it.
    static QLabel* flowerLabel(CPkResultWidget& page) {
        for (QLabel* label : page.findChildren<QLabel*>())
            if (label->movie() == page.flowerMovie()) return label;
        return nullptr;
    }
    // Pixels of the page near the colour in a rectangle of the board.
    static int inkOnBoard(CPkResultWidget& page, const QImage& image, const QRect& boardRect,
                          const QColor& colour) {
        // Children of the board have board coordinates, but the image shows the whole page. The
        // left 1 vs 1 card at (90, 130) is thus looked for at (325, 259).
        const QRect onPage = boardRect.translated(page.resultWidget()->pos());
        return WidgetTest::pixelsNear(image, onPage, colour, 30);
    }
};

QString crownName(int outcome, bool isLeft, bool group) {
    // The draw has to be handled first: the comparison below would take outcome 1 for a win of the
    // right side.
    if (outcome == 1) return QStringLiteral("crowndraw.png");
    // True for the winner on either side: outcome 0 with the left card, or outcome 2 with the
    // right one, where both sides of the comparison are false.
    if ((outcome == 0) == isLeft)
        return group ? QStringLiteral("crownwingroup.png") : QStringLiteral("crownwinpeople.png");
    return QStringLiteral("crowncomeon.png");
}

}  // namespace

// Each row builds a student's page, grabs it once and checks every part both by its geometry or
// style sheet and by its painted colour. The first two users of the left group have 3 coins and 2
// thumbs-up together, which meet 2 coins, then an equal 3 and 2, then 4 coins. Were the third
// user's 30 coins counted, the left side would win all three group rows.
TEST_F(PkResultPage, CardsCrownsAndFlowersFollowTheOutcome) {
    // Group rows: three users on the left against two; only two a side count.
    const QList<PkShowUser> three{user(1, 1, "l1"), user(2, 1, "l2"), user(30, 5, "l3")};
    struct Row {
        const char* what;
        PkShowInfo info;
        int outcome;
    } rows[] = {
        {"1 vs 1, left wins", info(false, {user(10, 4, "甲")}, {user(10, 2, "乙")}), 0},
        {"1 vs 1, draw", info(false, {user(3, 3, "甲")}, {user(3, 3, "乙")}), 1},
        {"1 vs 1, right wins", info(false, {user(1, 0, "甲")}, {user(2, 0, "乙")}), 2},
        {"groups, left wins", info(true, three, {user(1, 0), user(1, 0)}), 0},
        {"groups, draw", info(true, three, {user(2, 1), user(1, 1)}), 1},
        {"groups, right wins", info(true, three, {user(3, 0), user(1, 0)}), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const bool group = row.info.isGroupPk;
        CPkResultWidget page(kPageWidth, kPageHeight, false, row.info);
        page.show();
        // Taken once for all colour checks of the row; rectangles on the board go through
        // inkOnBoard to fit it.
        const QImage image = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QWidget* board = page.resultWidget();
        EXPECT_EQ(board->objectName(), QStringLiteral("resultWidget"));
        // (235, 129, 730, 442): half the board's size is taken off the page's centre.
        EXPECT_EQ(board->geometry(), QRect(kPageWidth / 2 - 365, kPageHeight / 2 - 221, 730, 442));

        QWidget* left = page.leftGroupWidget();
        QWidget* right = page.rightGroupWidget();
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->parentWidget(), board);
        if (group) {
            ASSERT_TRUE(qobject_cast<C2V2WidgetGroup*>(left) &&
                        qobject_cast<C2V2WidgetGroup*>(right));
            // The cards mirror each other on the 730 px board: 48 px lie left of the one and, as
            // 458 + 224 is 682, 48 px right of the other.
            EXPECT_EQ(left->geometry(), QRect(48, 115, 224, 310));
            EXPECT_EQ(right->geometry(), QRect(458, 115, 224, 310));
        } else {
            ASSERT_TRUE(qobject_cast<C1V1WidgetGroup*>(left) &&
                        qobject_cast<C1V1WidgetGroup*>(right));
            // Mirrored as well, with 90 px outside each card.
            EXPECT_EQ(left->geometry(), QRect(90, 130, 200, 292));
            EXPECT_EQ(right->geometry(), QRect(440, 130, 200, 292));
        }

        // Crowns: in the group cards' headers, over the contestants' cards.
        for (const bool isLeft : {true, false}) {
            SCOPED_TRACE(isLeft ? "left" : "right");
            QWidget* card = isLeft ? left : right;
            const QString crown = crownName(row.outcome, isLeft, group);
            // A group card holds its own crown, so the search stays inside the card. The 1 vs 1
            // crowns are looked for on the board, where a draw puts the same picture twice.
            const QList<QWidget*> crowns = showing(group ? card : board, crown);
            // Both contestants' draw crowns lie on the board.
            EXPECT_EQ(crowns.size(), !group && row.outcome == 1 ? 2 : 1);
            // The 1 vs 1 crown begins 17 px above its card, at (145, 113) for the left one. Inside
            // the card that part would be cut off, so it is placed relative to the card but on the
            // board.
            const QRect expected =
                group ? QRect(0, 3, 70, 56) : QRect(card->pos() + QPoint(55, -17), QSize(70, 56));
            QWidget* placed = nullptr;
            // With two draw crowns on the board, the place alone tells which belongs to this card.
            for (QWidget* c : crowns)
                if (c->geometry() == expected) placed = c;
            ASSERT_NE(placed, nullptr) << crown.toStdString();
            const QColor ink = row.outcome == 1               ? kDraw
                               : (row.outcome == 0) == isLeft ? kGold
                                                              : kComeOn;
            // The crown's spikes, above anything else on the card.
            const QRect spikes(areaIn(board, placed).topLeft(), QSize(70, 30));
            EXPECT_GT(inkOnBoard(page, image, spikes, ink), 60);
            if (!group) {
                // Golden rings on the winner, and on both in a draw.
                const bool golden = row.outcome == 1 || (row.outcome == 0) == isLeft;
                QWidget* ring = card->findChild<QWidget*>(QStringLiteral("headCircleWidget"));
                ASSERT_NE(ring, nullptr);
                EXPECT_TRUE(ring->styleSheet().contains(golden ? "circlegolden" : "circlesilvery"));
                // The ring's upper 40 rows are left out: the crown sits at the top of the card,
                // and a winner's crown is drawn in the same gold as the ring.
                EXPECT_GT(inkOnBoard(page, image, areaIn(board, ring).adjusted(0, 40, 0, 0),
                                     golden ? kGold : kSilver),
                          200);
            }
        }

        // Versus, or the draw picture, in the middle.
        const QString middle = row.outcome == 1 ? "pkdraw.png" : "pkvs.png";
        const QList<QWidget*> centres = showing(board, middle);
        ASSERT_EQ(centres.size(), 1);
        // 280 plus half of 170 is 365, the middle of the board.
        EXPECT_EQ(centres.first()->geometry(), QRect(280, 208, 170, 70));
        EXPECT_GT(
            inkOnBoard(page, image, QRect(280, 208, 170, 70), row.outcome == 1 ? kDraw : kVersus),
            500);
        // The other outcome's picture must be absent, not merely covered.
        EXPECT_TRUE(showing(board, row.outcome == 1 ? "pkvs.png" : "pkdraw.png").isEmpty());

        // The flowers over the winner's card, or over the draw picture.
        QLabel* flower = flowerLabel(page);
        ASSERT_NE(flower, nullptr);
        EXPECT_EQ(flower->parentWidget(), board);
        EXPECT_EQ(flower->size(), QSize(468, 546));
        // The winner's card or, in a draw, the middle picture; all three are placed in board
        // coordinates, like the flowers.
        QWidget* under = row.outcome == 1 ? centres.first() : row.outcome == 0 ? left : right;
        // 234 and 273 are half the flowers' size. Over the left 1 vs 1 card, whose centre is (189,
        // 275), they start at (-45, 2), so the position may be negative.
        EXPECT_EQ(flower->pos(), under->geometry().center() - QPoint(234, 273));
        EXPECT_EQ(page.flowerMovie()->fileName(), QStringLiteral(":res1/images1/pk/flower.apng"));
        EXPECT_EQ(page.flowerMovie()->format(), QByteArray("apng"));
        EXPECT_TRUE(page.flowerMovie()->isValid());
        // The flowers start a second after the page is built, and no events are processed here.
        EXPECT_EQ(page.flowerMovie()->state(), QMovie::NotRunning);

        if (group) {
            // The cards list and sum all their users, the third included.
            EXPECT_EQ(left->findChildren<C2V2WidgetItem*>().size(), 3);
            EXPECT_EQ(right->findChildren<C2V2WidgetItem*>().size(), 2);
            EXPECT_TRUE(labelTexts(left).contains(QStringLiteral("33")));  // coins
            EXPECT_TRUE(labelTexts(left).contains(QStringLiteral("7")));   // thumbs-up
            EXPECT_TRUE(labelTexts(left).contains(QStringLiteral("A组")));
            EXPECT_TRUE(labelTexts(right).contains(QStringLiteral("B组")));
        } else {
            EXPECT_TRUE(labelTexts(left).contains(QStringLiteral("甲")));
            EXPECT_TRUE(labelTexts(right).contains(QStringLiteral("乙")));
        }
        EXPECT_TRUE(page.findChildren<QPushButton*>().isEmpty());  // a student's page
    }
}

// The duration is end - begin, with an end before the begin shown as 00:00 and the last 999 ms
// dropped. 65 minutes bring in the hours.
TEST_F(PkResultPage, DurationFromBeginToEnd) {
    constexpr qint64 kT0 = 1700000000000;
    struct Row {
        qint64 begin, end;
        const char* text;
    } rows[] = {
        {kT0, kT0, "时长: 00:00"},
        {kT0 + 1000, kT0, "时长: 00:00"},
        {kT0, kT0 + 65 * 60 * 1000, "时长: 01:05:00"},
        {kT0, kT0 + (59 * 60 + 59) * 1000 + 999, "时长: 59:59"},
    };
    for (const Row& row : rows) {
        CPkResultWidget page(kPageWidth, kPageHeight, false,
                             info(false, {user(1, 0)}, {user(0, 0)}, row.begin, row.end));
        QLabel* duration = nullptr;
        // Direct children of the board only, which keeps the labels inside the cards out of the
        // search.
        for (QLabel* label :
             page.resultWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (label->text().startsWith(QStringLiteral("时长"))) duration = label;
        ASSERT_NE(duration, nullptr) << row.text;
        // The rows hold UTF-8 bytes, so the text is decoded as such; a Latin-1 conversion would
        // garble the Chinese part.
        EXPECT_EQ(duration->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(duration->geometry(), QRect(290, 70, 150, 22));
    }
}

TEST_F(PkResultPage, OnlyTheTeachersPageHasTheCloseButton) {
    const PkShowInfo shown = info(false, {user(1, 0)}, {user(0, 0)});
    CPkResultWidget student(kPageWidth, kPageHeight, false, shown);
    EXPECT_TRUE(student.findChildren<QPushButton*>().isEmpty());

    CPkResultWidget teacher(kPageWidth, kPageHeight, true, shown);
    const QList<QPushButton*> buttons = teacher.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    QPushButton* close = buttons.first();
    EXPECT_EQ(close->parentWidget(), &teacher);  // over the page, not the board
    // x is 1144, which leaves 16 px to the right of the 40 px button, the same as above it.
    EXPECT_EQ(close->geometry(), QRect(kPageWidth - 56, 16, 40, 40));
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);
    teacher.show();
    const QImage image = teacher.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(WidgetTest::pixelsNear(image, close->geometry(), Qt::white, 30), 100);

    // The spy has to exist before the click, or the signal would go unrecorded.
    QSignalSpy closed(&teacher, &CPkResultWidget::sigWidgetClosedClicked);
    close->click();
    EXPECT_EQ(closed.count(), 1);
    // It only signals: the page stays for its owner to delete.
    EXPECT_TRUE(teacher.isVisible());
}

// Both rows name the same three URLs, but a contestant's card takes the first user of its list:
// the second left user's picture must neither get a label nor be requested.
TEST_F(PkResultPage, HeadsComeFromTheService) {
    const QString a = service().url(QStringLiteral("/head/a.png"));
    const QString b = service().url(QStringLiteral("/head/b.png"));
    const QString c = service().url(QStringLiteral("/head/c.png"));
    struct Row {
        const char* what;
        PkShowInfo info;
        int heads;
    } rows[] = {
        {"1 vs 1", info(false, {user(1, 0, "l", a), user(9, 9, "x", c)}, {user(0, 0, "r", b)}), 2},
        {"groups", info(true, {user(1, 0, "l", a), user(1, 0, "l2", c)}, {user(0, 0, "r", b)}), 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service().reset());
        // With the first row's API object, a and b could come from its cache, and the second row's
        // list of requested paths would lack them.
        m_api = std::make_unique<CKtNetworkRequest>();  // an empty head cache
        head(QStringLiteral("/head/a.png"), Qt::green);
        head(QStringLiteral("/head/b.png"), Qt::magenta);
        head(QStringLiteral("/head/c.png"), Qt::cyan);
        // Built after the three pictures are registered, as its heads may ask for them at once.
        CPkResultWidget page(kPageWidth, kPageHeight, false, row.info);
        const QList<CLabelHead*> heads = headsIn(&page);
        ASSERT_EQ(heads.size(), row.heads);
        // The pictures arrive through the event loop, so both the list of paths and the colours
        // are read after the last one is in.
        ASSERT_TRUE(WidgetTest::waitUntil(
            [&] {
                for (CLabelHead* h : heads)
                    if (!h->picture()) return false;
                return true;
            },
            10000));
        // A contestant's card shows its list's first user only.
        QStringList paths = requestedPaths();
        // The order in which the requests arrive is not part of the check. The comparison is still
        // exact, so a repeated or an extra request fails it.
        paths.sort();
        EXPECT_EQ(paths, row.heads == 2
                             ? QStringList({"/head/a.png", "/head/b.png"})
                             : QStringList({"/head/a.png", "/head/b.png", "/head/c.png"}));
        // value(0) yields null for an empty list, which the assertion reports; first() would not
        // allow that.
        CLabelHead* leftHead = headsIn(page.leftGroupWidget()).value(0);
        ASSERT_NE(leftHead, nullptr);
        // The served picture is a single colour, so one pixel tells it apart from the right user's
        // magenta.
        EXPECT_EQ(leftHead->picture()->toImage().pixelColor(0, 0), QColor(Qt::green));
        // 86 px in a contestant's card, 50 px in a group card's row.
        EXPECT_EQ(leftHead->size(), row.heads == 2 ? QSize(86, 86) : QSize(50, 50));
    }
}

// A contestant without a picture (no URL, or none come) shows the default
// head on its round holder, not the holder's black.
TEST_F(PkResultPage, AHeadWithoutItsPictureIsTheDefaultOne) {
    // Left has no URL at all, right has one for which no picture was registered. Both layouts are
    // tried, as each has its own cards.
    for (bool group : {false, true}) {
        SCOPED_TRACE(group ? "groups" : "1 vs 1");
        const PkShowInfo shown =
            info(group, {user(1, 0, "l", QString())},
                 {user(0, 0, "r", service().url(QStringLiteral("/head/missing.png")))});
        CPkResultWidget page(kPageWidth, kPageHeight, false, shown);
        page.show();
        const QList<CLabelHead*> heads = headsIn(&page);
        ASSERT_EQ(heads.size(), 2);
        // Grabbed without waiting for the service: the default head has to be there from the
        // start, not just after a failed download.
        const QImage image = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (CLabelHead* head : heads) {
            // Heads lie several levels deep, so the middle is mapped to the page that was grabbed.
            const QPoint middle = head->mapTo(&page, head->rect().center());
            // Black has grey value 0; anything above 80 means the holder is covered at this point.
            EXPECT_GT(qGray(image.pixel(middle)), 80) << "black at the head's middle";
            EXPECT_FALSE(head->pixmap(Qt::ReturnByValue).isNull());
        }
    }
}
