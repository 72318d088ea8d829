#pragma once

#include "formcompetitiveanswer.h"
#include "limitmoveposwidget.h"
#include "quizenums.h"
#include "toolcontrolwidget.h"
#include "webviewrectobserver.h"

#include <QPointer>
#include <QRect>

#include <functional>

class QWidget;

// Owns the competitive answer's one floating window over the courseware
// area: made on first use, placed and kept in the area's 16:9 band, moved
// with it, forgotten when it closes. Main thread.
class CCompetitiveAnswerManager : public CWebViewRectObserver {
public:
    using Window = CToolControlWidget<CLimitMovePosWidget<FormCompetitiveAnswer>>;

    static CCompetitiveAnswerManager* instance();
    ~CCompetitiveAnswerManager() override;

    // `info` may be null.
    void showCompetitiveAnswer(const CompeteStatus& status, const CompetitiveAnswerInfo* info,
                               const QRect& area, QWidget* parent);
    void closeCompetitiveAnswer();
    void lowerCompetitiveAnswer();
    bool isCompetitiveAnswerOpen() const { return !m_window.isNull(); }
    // A student's jump once the ready phase ran out.
    void moveToRandomPosition();

    void onWebViewRectChanged(const QRect& rect) override;

    // An index into the 14 jump offsets.
    static int randomOffsetIndex();
    // Test seam: replaces the draw (null: the generator again).
    static void setRandomOffsetSource(std::function<int()> source);

    Window* window() const { return m_window.data(); }

private:
    CCompetitiveAnswerManager();

    QPointer<Window> m_window;
};
