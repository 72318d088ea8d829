#pragma once

#include "canswerrankpanel.h"
#include "records/quizrecords.h"
#include "toolcontrolwidget.h"
#include "webviewrectobserver.h"

#include <QPointer>
#include <QRect>

class QWidget;

// Owns the round ranking panel: one at a time, placed at the courseware
// area's left and left there. Main thread.
class CAnswerRankManager : public CWebViewRectObserver {
public:
    static CAnswerRankManager* instance();

    void showAnswerRank(const AnswerRankInfo& info, const QRect& area, QWidget* parent);
    void closeAnswerRank();
    bool isAnswerRankOpen() const;

    // The panel stays where it was placed.
    void onWebViewRectChanged(const QRect& rect) override;

    CToolControlWidget<CAnswerRankPanel>* panel() const { return m_panel.data(); }

private:
    CAnswerRankManager();
    ~CAnswerRankManager() override;

    QPointer<CToolControlWidget<CAnswerRankPanel>> m_panel;
};
