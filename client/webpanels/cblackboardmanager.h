#pragma once

#include "cblackboardwidget.h"
#include "limitmoveposwidget.h"
#include "toolcontrolwidget.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Placement of the little blackboard's window, apart from the widgets.
namespace BlackBoardGeometry {

// The height an existing window is centred with (not its 433).
constexpr int kReopenHeight = 427;

// The area the window may be dragged in, before its 16:9 fit: the parent's
// frame grown by 1140 x 327 and moved 570 px to the left of its global
// top-left.
QRect limitArea(const QPoint& parentGlobalTopLeft, const QSize& parentFrame);

// The top-left that centres `window` in `parent`.
QPoint centred(const QSize& parent, const QSize& window);

}  // namespace BlackBoardGeometry

// The little blackboard of the classroom: opens, switches, raises and closes
// its one movable tool window as the server's board state and the classroom
// ask. The board itself lives on the server (seq and page); this keeps only
// whether this client shows it. Main thread.
class CBlackBoardManager : public QObject {
    Q_OBJECT

public:
    using Window = CToolControlWidget<CLimitMovePosWidget<CBlackBoardWidget>>;

    static CBlackBoardManager* instance();

    void showBlackBoard(int seq, int page, QWidget* parent);
    void createBlackBoard(int seq, int page, QWidget* parent);
    // From the session's board: `force` is the teacher's tool button.
    void openBlackBoard(bool force);
    // A recorded-lesson room's board, with no server behind it.
    void openLocalBlackBoard();
    void closeBlackBoard();
    void closeBlackBoardForExam();
    void deleteBlackBoard();
    void switchBlackBoard(int seq, int page);
    // A board tool-bar message for the little blackboard's page.
    void switchBlackBoardTool(const QString& eventType, const QString& msg);
    void raiseBlackBoard();

    Window* blackBoard() const { return m_blackBoard.data(); }
    bool isOpened() const { return m_opened; }

signals:
    void sigOpenBlackBoard(int num, int page);
    void sigSwitchBlackBoard(int num, int page);
    void sigSwitchBlackBoardTool(QString eventType, QString msg);
    void sigSetPage(int num, int page);
    // Declared for the board's callers; nothing raises it.
    void sigCloseLittleBlackBoard(int num);

private:
    CBlackBoardManager() = default;

    QPointer<Window> m_blackBoard;
    bool m_opened = false;
};
