/*
 * Shows the round ranking and holds a guarded pointer to the one open panel. The panel deletes
 * itself when its timer ends, which empties the QPointer, so isAnswerRankOpen() turns false
 * without any callback.
 */
#include "canswerrankmanager.h"

#include "voclientglobal.h"
#include "webviewrectobservermanager.h"

#include <QDebug>
#include <QWidget>

CAnswerRankManager* CAnswerRankManager::instance() {
    static CAnswerRankManager manager;
    return &manager;
}

CAnswerRankManager::CAnswerRankManager() {
    CWebViewRectObserverManager::instance()->addObserver(this);
}

CAnswerRankManager::~CAnswerRankManager() {
    CWebViewRectObserverManager::instance()->removeObserver(this);
}

void CAnswerRankManager::showAnswerRank(const AnswerRankInfo& info, const QRect& area,
                                        QWidget* parent) {
    // Fewer than two groups shows nothing and leaves an already open panel alone.
    if (info.rankGroups.size() < 2) return;
    if (isAnswerRankOpen()) closeAnswerRank();
    m_panel = new CToolControlWidget<CAnswerRankPanel>(parent);
    if (!m_panel) return;
    m_panel->setAnswerRankInfo(info);
    // Needs the height that setAnswerRankInfo has just fixed: an area at y 100, 880 high, puts a
    // 480 high panel at y 300.
    QPoint at(area.x(), area.y() + (area.height() - m_panel->height()) / 2);
    // A child widget lies in its parent's coordinates, the area in the
    // screen's: map it so the panel sits on the area wherever the window is.
    if (parent && !m_panel->isWindow()) at = parent->mapFromGlobal(at);
    m_panel->move(at);
    m_panel->show();
    qInfo().noquote() << QStringLiteral("round ranking shown at %1, %2 groups")
                             .arg(VoClientGlobal::globalPlaceText(m_panel))
                             .arg(info.rankGroups.size());
}

void CAnswerRankManager::closeAnswerRank() {
    if (!m_panel) return;
    m_panel->close();
    // Cleared at once, since close() only schedules the deletion.
    m_panel = nullptr;
}

bool CAnswerRankManager::isAnswerRankOpen() const {
    return !m_panel.isNull();
}

void CAnswerRankManager::onWebViewRectChanged(const QRect& rect) {
    Q_UNUSED(rect);
}
