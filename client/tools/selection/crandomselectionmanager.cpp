#include "crandomselectionmanager.h"

#include "session/ktvocore.h"
#include "webviewrectobservermanager.h"

#include <QDebug>
#include <QPushButton>
#include <QWidget>

namespace {

// The template keeps its global placement protected; the manager's own
// windows are of this class, which opens it.
class PlacedSelectionWindow final : public CRandomSelectionManager::Window {
public:
    using CRandomSelectionManager::Window::Window;
    void placeAtGlobal(const QPoint& global) { move(toMovePos(global)); }
};

}  // namespace

CRandomSelectionManager* CRandomSelectionManager::instance() {
    static CRandomSelectionManager manager;
    return &manager;
}

CRandomSelectionManager::CRandomSelectionManager() {
    CWebViewRectObserverManager::instance()->addObserver(this);
}

CRandomSelectionManager::~CRandomSelectionManager() {
    CWebViewRectObserverManager::instance()->removeObserver(this);
}

void CRandomSelectionManager::showRandomSelection(int mode, const RandomSelectionInfo& info,
                                                  const QRect& area, QWidget* parent) {
    CKtVoCore* core = CKtVoCore::instance();
    if (!m_window) {
        auto* window = new PlacedSelectionWindow(parent);
        // Only a teacher drags the picker, by its title.
        window->setMoveAreaHeight(core->isSelfTeacher() ? 49 : 0);
        m_window = window;
    }
    m_window->setSelectionInfo(info);
    m_window->setSelectionState(mode);
    m_window->setVideoLimitRect(area);
    // A teacher or tutor who moved the picker keeps it there for each pick.
    if (mode == 0 || mode == 1 || core->isSelfStudent())
        static_cast<PlacedSelectionWindow*>(m_window.data())
            ->placeAtGlobal(QPoint(area.left() + area.width() - m_window->width() - 25,
                                   area.top() + 25));
    m_window->show();
    m_window->raise();
    // Where the handle is, for support and the demo's driver.
    QPushButton* handle = m_window->handleBar();
    const QPoint at = handle->mapToGlobal(QPoint(0, 0));
    qInfo().noquote() << QStringLiteral("random selection shown in state %1, its handle at %2,%3 %4x%5")
                             .arg(mode)
                             .arg(at.x())
                             .arg(at.y())
                             .arg(handle->width())
                             .arg(handle->height());
}

void CRandomSelectionManager::closeRandomSelection() {
    if (!m_window) return;
    Window* window = m_window.data();
    m_window.clear();
    // Hidden first: a close while the owner is hidden would leave it wanted.
    window->hide();
    window->close();
}

void CRandomSelectionManager::lowerRandomSelection() {
    // Only a window of its own steps back behind the other windows: a child
    // lowered below its siblings would go under the courseware it stands on
    // and not be seen again.
    if (m_window && m_window->isWindow()) m_window->lower();
}

void CRandomSelectionManager::onWebViewRectChanged(const QRect& rect) {
    if (m_window) m_window->setVideoLimitRect(rect);
}
