#pragma once

#include "formrandomselection.h"
#include "limitmoveposwidget.h"
#include "records/rankrecords.h"
#include "toolcontrolwidget.h"
#include "webviewrectobserver.h"

#include <QPointer>
#include <QRect>

class QWidget;

// Owns the one random selection picker over the courseware area: made by the
// first show, reused by later ones, gone when closed. Rectangles are global.
// Main thread only.
class CRandomSelectionManager : public CWebViewRectObserver {
public:
    using Window = CToolControlWidget<CLimitMovePosWidget<FormRandomSelection>>;

    static CRandomSelectionManager* instance();
    ~CRandomSelectionManager() override;

    // `mode` is the picker's state: 0 restored, 1 begun, 2 a student picked.
    void showRandomSelection(int mode, const RandomSelectionInfo& info, const QRect& area,
                             QWidget* parent);
    void closeRandomSelection();
    void lowerRandomSelection();
    bool isRandomSelectionShown() const { return !m_window.isNull(); }
    void onWebViewRectChanged(const QRect& rect) override;

    Window* window() const { return m_window.data(); }

private:
    CRandomSelectionManager();

    QPointer<Window> m_window;
};
