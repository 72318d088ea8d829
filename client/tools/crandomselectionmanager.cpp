/*
 * Logs each call and keeps one flag, shared by all callers through the single instance; showing
 * sets it, closing clears it and lowering leaves it alone.
 */
#include "crandomselectionmanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kRandomSelectionManagerClass = "CRandomSelectionManager";
}

CRandomSelectionManager* CRandomSelectionManager::instance() {
    static CRandomSelectionManager manager;
    return &manager;
}

// The info parameter has no name because its content is not read; the log gets its type name
// instead.
void CRandomSelectionManager::showRandomSelection(int mode, const RandomSelectionInfo&,
                                                  const QRect& area, QWidget* parent) {
    StandinCalls::stub(kRandomSelectionManagerClass, "showRandomSelection", mode,
                       "RandomSelectionInfo", area, parent);
    m_shown = true;
}
void CRandomSelectionManager::closeRandomSelection() {
    StandinCalls::stub(kRandomSelectionManagerClass, "closeRandomSelection");
    m_shown = false;
}
void CRandomSelectionManager::lowerRandomSelection() {
    StandinCalls::stub(kRandomSelectionManagerClass, "lowerRandomSelection");
}
