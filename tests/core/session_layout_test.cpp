/*
 * Checks the window metrics that initUIMess works out from the available area, the screen height
 * and the user's role. Each case sets the role on the core, calls initUIMess and reads the result
 * from m_uiMessage, so the role must be set before the call. The expected numbers follow integer
 * arithmetic, where each division drops its remainder, so reordering a formula can move a result.
 * One test covers whole screens, one the width borders and one the clamping of the board.
 */
#include "session_testutil.h"

using namespace SessionTest;

namespace {

// -1: not asserted for this case.
struct Expected {
    // Filled by position from the rows below; as all are int, swapped or shifted numbers still
    // compile.
    int windowWidth, windowHeight, tileSpacing, tileWidth, tileHeight, smallPanelWidth, largePanelWidth,
        rightPanelWidth, boardHeight, boardWidth, boardLeft, boardRight, boardTop, tilesTop;
};

// rect is the area open to the window, height that of the whole screen. The window comes out one
// higher than the height used: 1040 gives 1041.
struct LayoutCase {
    const char* name;
    QString ownRole;
    QRect rect;
    int height;
    Expected e;
};

}  // namespace

class SessionLayout : public SessionFixture {};

TEST_F(SessionLayout, MetricsForTheScreenSizes) {
    // Teacher at 1280: the board would be 721-40-24-114-50 = 493 high and 493*16/9 = 876 wide,
    // starting at (952-876)/2 = 38. That is under the minimum of 40, so left becomes 40, width
    // 952-8-40 = 904 and height 904*9/16 = 508.
    const LayoutCase cases[] = {
        {"teacher 1920x1080", "TEACHER", QRect(0, 0, 1920, 1040), 1080,
         {1920, 1041, 8, 206, 154, 340, 520, 340, 773, 1374, 99, 1572, 129, 210}},
        {"student 1920x1080", "STUDENT", QRect(0, 0, 1920, 1040), 1080,
         {1920, 1081, 8, 206, 154, 340, 520, 340, 813, 1445, 63, 1516, -1, -1}},
        {"teacher 1280x720", "TEACHER", QRect(0, 0, 1280, 720), 720,
         {1280, 721, 2, 152, 114, 252, 373, 320, 508, 904, 40, 952, -1, -1}},
        // 1366 falls in the second tile range but the first panel range.
        {"teacher 1366 wide", "TEACHER", QRect(0, 0, 1366, 728), 768,
         {1366, 729, 2, 150, 112, 252, 373, 320, -1, -1, -1, -1, -1, -1}},
        // A student whose area starts below the screen's top takes the area's height.
        {"student area below top", "STUDENT", QRect(0, 40, 1920, 1040), 1080,
         {1920, 1041, 8, 206, 154, 340, 520, 340, 773, 1374, 99, 1481, 129, 210}},
    };
    CKtVoCore* c = core();
    for (const LayoutCase& k : cases) {
        // The login role stays TEACHER in every case, so the student rows show that selfUser.role
        // takes precedence over it.
        c->m_loginInfo.role = "TEACHER";
        c->m_loginInfo.selfUser.role = k.ownRole;
        // Set to true so that the check for false below proves that initUIMess clears it.
        c->m_appConfig.windowed = true;
        c->initUIMess(k.rect, k.height, 1.5);
        const UIMessage& m = c->m_uiMessage;
        const Expected& e = k.e;
        const std::pair<int, int> checks[] = {
            {m.windowWidth, e.windowWidth},         {m.windowHeight, e.windowHeight},
            {m.tileSpacing, e.tileSpacing},         {m.tileWidth, e.tileWidth},
            {m.tileHeight, e.tileHeight},           {m.smallPanelWidth, e.smallPanelWidth},
            {m.largePanelWidth, e.largePanelWidth}, {m.rightPanelWidth, e.rightPanelWidth},
            {m.boardHeight, e.boardHeight},         {m.boardWidth, e.boardWidth},
            {m.boardLeft, e.boardLeft},             {m.boardRight, e.boardRight},
            {m.boardTop, e.boardTop},               {m.tilesTop, e.tilesTop},
        };
        // Must keep the order of checks, as one index serves both.
        const char* names[] = {"windowWidth", "windowHeight",    "tileSpacing",     "tileWidth", "tileHeight",
                               "smallPanelWidth", "largePanelWidth", "rightPanelWidth", "boardHeight",
                               "boardWidth", "boardLeft", "boardRight", "boardTop", "tilesTop"};
        for (size_t i = 0; i < sizeof checks / sizeof checks[0]; ++i) {
            if (checks[i].second != -1) {
                EXPECT_EQ(checks[i].first, checks[i].second) << k.name << ": " << names[i];
            }
        }
        // Fixed and derived metrics of every case.
        const bool student = k.ownRole == "STUDENT";
        EXPECT_EQ(m.titleBarHeight, 40) << k.name;
        EXPECT_EQ(m.toolBarHeight, 50) << k.name;
        EXPECT_EQ(m.margin, 8) << k.name;
        EXPECT_EQ(m.reserved6, 0) << k.name;
        EXPECT_EQ(m.contentTop, 48) << k.name;
        EXPECT_EQ(m.contentTop2, 48) << k.name;
        EXPECT_EQ(m.contentTop3, 48) << k.name;
        // The inset narrows the tiles: at 1280 a teacher's tile is (1280-8-320-24-14)/6 = 152 wide
        // and a student's, without the 24, is 156.
        EXPECT_EQ(m.sideInset, student ? 0 : 24) << k.name;
        EXPECT_EQ(m.sideInset2, m.sideInset) << k.name;
        EXPECT_EQ(m.tileRowHeight, m.tileHeight) << k.name;
        // Multiplying first matters, since 3 / 4 alone is 0: 373 * 3 / 4 gives 279.
        EXPECT_EQ(m.smallPanelHeight, m.smallPanelWidth * 3 / 4) << k.name;
        EXPECT_EQ(m.largePanelHeight, m.largePanelWidth * 3 / 4) << k.name;
        EXPECT_EQ(m.rightPanelTileHeight, m.rightPanelWidth * 3 / 4) << k.name;
        EXPECT_FALSE(c->m_appConfig.windowed) << k.name;
    }
}

TEST_F(SessionLayout, PanelAndTileRangesAtTheirBorders) {
    struct Row {
        int width;
        int smallPanel, largePanel, rightPanel, tileSpacing, tileWidth;
    };
    // Panel ranges include their upper border and tile ranges their lower one: 1600 still has the
    // 291 panel, while 1700 already has the 200 tile. The borders 1366 and 1920 themselves are
    // covered by the test above.
    const Row rows[] = {
        {1365, 252, 373, 320, 2, (1365 - 8 - 320 - 24 - 14) / 6},
        {1367, 291, 420, 340, 2, 150},
        {1600, 291, 420, 340, 2, 150},
        {1601, 340, 520, 340, 2, 150},
        {1699, 340, 520, 340, 2, 150},
        {1700, 340, 520, 340, 2, 200},
        {1919, 340, 520, 340, 2, 200},
        {1921, 420, 700, 340, 8, 206},
        {1999, 420, 700, 340, 8, 206},
        {2000, 420, 700, 340, 8, 230},
        {2560, 420, 700, 340, 8, 230},
    };
    CKtVoCore* c = core();
    c->m_loginInfo.role = "TEACHER";
    for (const Row& r : rows) {
        c->initUIMess(QRect(0, 0, r.width, 1000), 1040, 1.0);
        const UIMessage& m = c->m_uiMessage;
        EXPECT_EQ(m.smallPanelWidth, r.smallPanel) << r.width;
        EXPECT_EQ(m.largePanelWidth, r.largePanel) << r.width;
        EXPECT_EQ(m.rightPanelWidth, r.rightPanel) << r.width;
        EXPECT_EQ(m.tileSpacing, r.tileSpacing) << r.width;
        EXPECT_EQ(m.tileWidth, r.tileWidth) << r.width;
        // The board stays right of the minimum and left of the panel.
        EXPECT_GE(m.boardLeft, 40) << r.width;
        // At 1365 the clamped board ends at 40 + 989 = 1029, 8 short of boardRight at 1037.
        EXPECT_LE(m.boardLeft + m.boardWidth, m.boardRight) << r.width;
        // This is the teacher's rule; a student's boardRight on a wide screen follows the board
        // instead, as in 63 + 1445 + 8 = 1516 above.
        EXPECT_EQ(m.boardRight, r.width - 8 - r.rightPanel) << r.width;
    }
}

TEST_F(SessionLayout, NarrowScreensClampTheBoard) {
    CKtVoCore* c = core();
    // Teacher: the board is pushed to the 40 minimum and shrunk to fit.
    c->m_loginInfo.role = "TEACHER";
    c->initUIMess(QRect(0, 0, 1024, 768), 768, 1.0);
    // A reference, so the checks after the later initUIMess calls see the new values.
    const UIMessage& m = c->m_uiMessage;
    // tileWidth = (1024-8-320-24-14)/6 = 109, tileHeight 81; board 769-40-24-81-50 = 574 high,
    // 1020 wide; boardRight 696, left (696-1020)/2 < 40.
    EXPECT_EQ(m.tileWidth, 109);
    EXPECT_EQ(m.tileHeight, 81);
    EXPECT_EQ(m.boardRight, 696);
    EXPECT_EQ(m.boardLeft, 40);
    EXPECT_EQ(m.boardWidth, 696 - 8 - 40);
    // The height follows the reduced width: 648 * 9 / 16 = 364, which puts boardTop at 40 + 315 /
    // 2 = 197.
    EXPECT_EQ(m.boardHeight, (696 - 8 - 40) * 9 / 16);
    EXPECT_EQ(m.boardTop, 40 + (769 - 40 - 50 - m.boardHeight) / 2);
    EXPECT_EQ(m.tilesTop, (48 + 81) + (769 - (48 + 81) - 50 - m.boardHeight) / 2);

    // Student below 1366: minimum 1 and no side inset; the full screen height is used.
    c->m_loginInfo.role = "STUDENT";
    c->initUIMess(QRect(0, 0, 1280, 680), 720, 1.0);
    // tileWidth (1280-8-320-0-14)/6 = 156, tileHeight 117; board 721-40-24-117-50 = 490 high, 871 wide;
    // boardRight 952, left (952-871)/2 = 40.
    EXPECT_EQ(m.windowHeight, 721);
    EXPECT_EQ(m.tileWidth, 156);
    EXPECT_EQ(m.boardHeight, 490);
    EXPECT_EQ(m.boardWidth, 871);
    // Here 40 comes from centring, not from the teacher's minimum.
    EXPECT_EQ(m.boardLeft, 40);
    EXPECT_EQ(m.boardRight, 952);
    EXPECT_FALSE(c->m_appConfig.windowed);

    // Student on a wide but very low screen: the board would not fit beside the panel.
    c->initUIMess(QRect(0, 0, 1400, 2000), 2000, 1.0);
    // h 2000 -> 2001; tile 150x112; boardHeight 2001-40-24-112-50 = 1775, width 3155;
    // left (1400-(3155+8+340))/2 < 0 -> left 8, width 1400-8-16-340 = 1036, height 582, right 1052.
    EXPECT_EQ(m.boardLeft, 8);
    EXPECT_EQ(m.boardWidth, 1036);
    EXPECT_EQ(m.boardHeight, 582);
    // With the clamp, 8 + 1036 + 8 and 1400 - 8 - 340 meet at the same 1052.
    EXPECT_EQ(m.boardRight, 1052);
}
