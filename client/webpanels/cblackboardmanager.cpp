/*
 * Keeps a single blackboard window and decides when it is created, shown again, hidden or closed.
 * openBlackBoard works from the session's board and either shows it at once or asks through the
 * socket, while openLocalBlackBoard fills in a missing board itself. Both lead to showBlackBoard,
 * which creates the window if there is none and otherwise reuses it, then emits the page and open
 * signals. m_opened is kept apart from the window pointer because a hidden window still exists.
 */
#include "cblackboardmanager.h"

#include "aulinbasewindow.h"
#include "core/csocketcontrol.h"
#include "pagebridge.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QWidget>

namespace BlackBoardGeometry {

QRect limitArea(const QPoint& parentGlobalTopLeft, const QSize& parentFrame) {
    // The margin is 570 px on the left and right but only downward vertically: a 1000 x 600 parent
    // at (100, 50) gives x -470 to 1670 and y 50 to 977.
    return QRect(parentGlobalTopLeft - QPoint(570, 0),
                 QSize(parentFrame.width() + 1140, parentFrame.height() + 327));
}

QPoint centred(const QSize& parent, const QSize& window) {
    return QPoint((parent.width() - window.width()) / 2, (parent.height() - window.height()) / 2);
}

}  // namespace BlackBoardGeometry

namespace {

void logBoard(const char* what, const LittleBlackBoard& board) {
    qInfo() << what << board.seq << board.pageNum << board.opened;
}

}  // namespace

CBlackBoardManager* CBlackBoardManager::instance() {
    static CBlackBoardManager manager;
    return &manager;
}

void CBlackBoardManager::showBlackBoard(int seq, int page, QWidget* parent) {
    qInfo() << "==showBlackBoard :" << seq << page;
    // No board on the server has a negative number.
    if (seq < 0) {
        qWarning() << "showBlackBoard: no board for seq" << seq << ", nothing opened";
        return;
    }
    page = CBlackBoardWidget::clampPage(page, "showBlackBoard");
    if (m_blackBoard) {
        // A reused window is centred again in its own parent's current size; the `parent` argument
        // counts only when a window has to be created.
        if (QWidget* at = m_blackBoard->parentWidget())
            m_blackBoard->move(BlackBoardGeometry::centred(
                at->size(), QSize(CBlackBoardWidget::kWidth, BlackBoardGeometry::kReopenHeight)));
        m_blackBoard->show();
    } else {
        if (!parent) {
            qWarning() << "showBlackBoard: no window to open the board in";
            return;
        }
        createBlackBoard(seq, page, parent);
    }
    // Reached only once a window exists, so the early returns above leave the flag as it was.
    m_opened = true;
    emit sigSetPage(seq, page);
    emit sigOpenBlackBoard(seq, page);
    if (IPageSink* sink = m_blackBoard->webView()) PageBridge::logPlace(sink->view(), "blackboard");
}

void CBlackBoardManager::createBlackBoard(int seq, int page, QWidget* parent) {
    auto* window = new Window(parent);
    m_blackBoard = window;
    // A window that goes with its classroom is no longer shown here: the next
    // lesson's tool button must open the board again.
    connect(window, &QObject::destroyed, this, [this](QObject* gone) {
        // A closed window may be destroyed after its successor has opened. The pointer then holds
        // the newer window, which differs from `gone`, and the flag must stay true.
        if (!m_blackBoard || m_blackBoard.data() == gone) m_opened = false;
    });
    window->setSeq(seq);
    window->setPage(page);
    if (parent)
        window->setVideoLimitRect(BlackBoardGeometry::limitArea(
            parent->mapToGlobal(QPoint(0, 0)), parent->frameGeometry().size()));
    window->setMoveAreaHeight(49);
    if (parent) window->move(BlackBoardGeometry::centred(parent->size(), window->size()));
    window->show();
}

void CBlackBoardManager::openBlackBoard(bool force) {
    CKtVoCore* core = CKtVoCore::instance();
    auto* parent = qobject_cast<QWidget*>(core->mainWindow());
    const LittleBlackBoard board = core->m_flexibleBlackboard;
    logBoard("open littleBlackBoard:", board);
    CSocketControl* socket = CSocketControl::instance();
    // With seq 3 and page -1, a forced call requests board 3 unless one is already open; with a
    // negative seq it requests board 0. An unforced call drops the window and resets the session's
    // board.
    if (board.seq < 0 || board.pageNum < 0) {
        if (!force) {
            deleteBlackBoard();
        } else if (board.seq < 0) {
            socket->openFlexibleBlackboard(0);
        } else if (!m_opened) {
            socket->openFlexibleBlackboard(board.seq);
        }
        return;
    }
    if (!force && !board.opened) return;
    if (force && m_opened) return;
    if (core->isSelfStudent() ||
        (core->isSelfTutor() && core->m_courseInfo.progress == QLatin1String("IN_LESSON")))
        showBlackBoard(board.seq, board.pageNum, parent);
    else
        // The window opens on the server's answer.
        socket->openFlexibleBlackboard(board.seq);
}

void CBlackBoardManager::openLocalBlackBoard() {
    CKtVoCore* core = CKtVoCore::instance();
    // A reference, so the defaults set below are stored in the session and the next call finds
    // board 0, page 0.
    LittleBlackBoard& board = core->m_flexibleBlackboard;
    logBoard("open local littleBlackBoard:", board);
    if (board.seq < 0 || board.pageNum < 0) {
        board.seq = 0;
        board.pageNum = 0;
        board.opened = true;
    }
    auto* window = qobject_cast<CAulinBaseWindow*>(core->mainWindow());
    showBlackBoard(board.seq, board.pageNum, window ? window->getToolParent() : nullptr);
}

void CBlackBoardManager::closeBlackBoard() {
    if (m_blackBoard) {
        qInfo() << "==closeBlackBoard :" << m_blackBoard->seq();
        if (CKtVoCore::instance()->isRECRoom()) {
            // Hiding keeps the window for showBlackBoard to reuse.
            m_blackBoard->hide();
        } else {
            // The seq is read from the window, so this must come before the pointer is cleared.
            CSocketControl::instance()->closeFlexibleBlackboard(m_blackBoard->seq());
            m_blackBoard->close();
            m_blackBoard = nullptr;
        }
    }
    m_opened = false;
}

void CBlackBoardManager::closeBlackBoardForExam() {
    if (CKtVoCore::instance()->isClassroomExamStarted()) closeBlackBoard();
}

void CBlackBoardManager::deleteBlackBoard() {
    CKtVoCore* core = CKtVoCore::instance();
    logBoard("==delete black board:", core->m_flexibleBlackboard);
    if (m_blackBoard) {
        m_blackBoard->close();
        m_blackBoard = nullptr;
    }
    m_opened = false;
    // Unlike closeBlackBoard, this sends nothing to the socket and also forgets the session's
    // board.
    core->m_flexibleBlackboard = LittleBlackBoard();
}

void CBlackBoardManager::switchBlackBoard(int seq, int page) {
    // Without a window the switch is dropped, not remembered for the next opening.
    if (!m_blackBoard) return;
    emit sigSwitchBlackBoard(seq, CBlackBoardWidget::clampPage(page, "switchBlackBoard"));
}

void CBlackBoardManager::switchBlackBoardTool(const QString& eventType, const QString& msg) {
    emit sigSwitchBlackBoardTool(eventType, msg);
}

void CBlackBoardManager::raiseBlackBoard() {
    if (m_blackBoard) m_blackBoard->raise();
}
