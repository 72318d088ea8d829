#pragma once

#include "quizenums.h"

#include <QRect>

struct CompetitiveAnswerInfo;
class QWidget;

// Stand-in of the competitive-answer window manager until the quizzes area
// replaces it: logs each request and keeps only whether a window would be
// open. Main thread.
class CCompetitiveAnswerManager {
public:
    static CCompetitiveAnswerManager* instance();

    // `info` may be null.
    void showCompetitiveAnswer(const CompeteStatus& status, const CompetitiveAnswerInfo* info,
                               const QRect& area, QWidget* parent);
    void closeCompetitiveAnswer();
    void lowerCompetitiveAnswer();
    bool isCompetitiveAnswerOpen() const { return m_open; }

private:
    CCompetitiveAnswerManager();
    bool m_open = false;
};
