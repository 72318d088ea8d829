#include "session/ktvocore.h"

// Classroom layout metrics from the available screen area. All metrics are
// 16-bit; intermediate values are ints and every division truncates.
void CKtVoCore::initUIMess(const QRect& rect, int height, double /*scale*/) {
    const int w = rect.width();
    const bool student = isSelfStudent();

    int h = student ? height : rect.height();
    if (rect.top() > 0) h = rect.height();

    const int windowWidth = w;
    const int windowHeight = h + 1;
    const int titleBarHeight = 40;
    const int toolBarHeight = 50;
    const int margin = 8;
    const int sideInset = student ? 0 : 24;
    int rightPanelWidth = 340;

    int smallPanelWidth;
    int largePanelWidth;
    if (windowWidth <= 1366) {
        smallPanelWidth = 252;
        largePanelWidth = 373;
        rightPanelWidth = 320;
    } else if (windowWidth <= 1600) {
        smallPanelWidth = 291;
        largePanelWidth = 420;
    } else if (windowWidth <= 1920) {
        smallPanelWidth = 340;
        largePanelWidth = 520;
    } else {
        smallPanelWidth = 420;
        largePanelWidth = 700;
    }

    int tileSpacing;
    int tileWidth;
    if (w < 1366) {
        tileSpacing = 2;
        tileWidth = (windowWidth - margin - rightPanelWidth - sideInset - 7 * tileSpacing) / 6;
    } else if (w < 1700) {
        tileSpacing = 2;
        tileWidth = 150;
    } else if (w < 1920) {
        tileSpacing = 2;
        tileWidth = 200;
    } else if (w < 2000) {
        tileSpacing = 8;
        tileWidth = 206;
    } else {
        tileSpacing = 8;
        tileWidth = 230;
    }

    const int contentTop = titleBarHeight + margin;
    const int tileHeight = tileWidth * 3 / 4;
    const int rightPanelTileHeight = rightPanelWidth * 3 / 4;

    int boardHeight = windowHeight - titleBarHeight - 3 * margin - tileHeight - toolBarHeight;
    int boardWidth = boardHeight * 16 / 9;
    int boardLeft;
    int boardRight;
    if (!student || w < 1366) {
        boardRight = windowWidth - margin - rightPanelWidth;
        boardLeft = (boardRight - boardWidth) / 2;
        const int minimum = student ? 1 : 40;
        if (boardLeft < minimum) {
            boardLeft = minimum;
            boardWidth = boardRight - margin - boardLeft;
            boardHeight = boardWidth * 9 / 16;
        }
    } else {
        boardLeft = (windowWidth - (boardWidth + margin + rightPanelWidth)) / 2;
        if (boardLeft < 0) {
            boardLeft = margin;
            boardWidth = windowWidth - boardLeft - 2 * margin - rightPanelWidth;
            boardHeight = boardWidth * 9 / 16;
        }
        boardRight = boardLeft + boardWidth + margin;
    }

    const int boardTop = titleBarHeight + (windowHeight - titleBarHeight - toolBarHeight - boardHeight) / 2;
    const int t = titleBarHeight + margin + tileHeight;
    const int tilesTop = t + (windowHeight - t - toolBarHeight - boardHeight) / 2;

    auto s16 = [](int v) { return static_cast<qint16>(v); };
    UIMessage& m = m_uiMessage;
    m.windowWidth = s16(windowWidth);
    m.windowHeight = s16(windowHeight);
    m.titleBarHeight = s16(titleBarHeight);
    m.toolBarHeight = s16(toolBarHeight);
    m.margin = s16(margin);
    m.tileSpacing = s16(tileSpacing);
    m.reserved6 = 0;
    m.contentTop = s16(contentTop);
    m.sideInset = s16(sideInset);
    m.tileRowHeight = s16(tileHeight);
    m.tileWidth = s16(tileWidth);
    m.tileHeight = s16(tileHeight);
    m.smallPanelWidth = s16(smallPanelWidth);
    m.smallPanelHeight = s16(smallPanelWidth * 3 / 4);
    m.largePanelWidth = s16(largePanelWidth);
    m.largePanelHeight = s16(largePanelWidth * 3 / 4);
    m.rightPanelWidth = s16(rightPanelWidth);
    m.rightPanelTileHeight = s16(rightPanelTileHeight);
    m.sideInset2 = s16(sideInset);
    m.contentTop2 = s16(contentTop);
    m.boardLeft = s16(boardLeft);
    m.boardTop = s16(boardTop);
    m.tilesTop = s16(tilesTop);
    m.boardWidth = s16(boardWidth);
    m.boardHeight = s16(boardHeight);
    m.boardRight = s16(boardRight);
    m.contentTop3 = s16(contentTop);

    m_appConfig.windowed = !(m.windowWidth == w &&
                             (m.windowHeight == rect.height() + 1 || m.windowHeight == height + 1));
}
