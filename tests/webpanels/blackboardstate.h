#pragma once

// The little blackboard as its manager holds it, as one text: "none", or
// "shown" or "hidden" with the window's seq, page and parent class, then
// "opened" while the manager counts it shown. Shared by the web-panel and
// the classroom suites.
#include "cblackboardmanager.h"
#include "session/ktvocore.h"

#include <QString>
#include <QStringList>

namespace WebPanelsTest {

inline QString blackBoardState() {
    CBlackBoardManager* manager = CBlackBoardManager::instance();
    QStringList parts;
    if (CBlackBoardManager::Window* board = manager->blackBoard()) {
        parts << (board->wantVisible() && !board->isHidden() ? QStringLiteral("shown")
                                                             : QStringLiteral("hidden"))
              << QString::number(board->seq()) << QString::number(board->page())
              << QString::fromLatin1(board->parentWidget()
                                         ? board->parentWidget()->metaObject()->className()
                                         : "none");
    } else {
        parts << QStringLiteral("none");
    }
    if (manager->isOpened()) parts << QStringLiteral("opened");
    return parts.join(QLatin1Char(' '));
}

// The session's board as "seq page opened".
inline QString sessionBoardState() {
    const LittleBlackBoard& board = CKtVoCore::instance()->m_flexibleBlackboard;
    return QStringLiteral("%1 %2 %3").arg(board.seq).arg(board.pageNum).arg(int(board.opened));
}

}  // namespace WebPanelsTest
