#pragma once

#include <QString>

class QWidget;

// Stand-in of the little-blackboard manager until the web panels area
// replaces it: logs each request, opens nothing.
class CBlackBoardManager {
public:
    static CBlackBoardManager* instance();

    void showBlackBoard(int page, int mode, QWidget* parent);
    void closeBlackBoard();
    void closeBlackBoardForExam();
    void switchBlackBoard(int page, int mode);
    void raiseBlackBoard();
    void deleteBlackBoard();
    void openBlackBoard(bool force);
    void openLocalBlackBoard(bool open);
    // A board tool-bar message for the little blackboard's page.
    void switchBlackBoardTool(const QString& eventType, const QString& msg);
};
