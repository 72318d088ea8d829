#pragma once

#include "records/quizrecords.h"

#include <QRect>

class QWidget;

// Stand-in of the round ranking manager until the quizzes area replaces it:
// logs each request, opens nothing. Main thread.
class CAnswerRankManager {
public:
    static CAnswerRankManager* instance();

    void showAnswerRank(const AnswerRankInfo& info, const QRect& area, QWidget* parent);
    void closeAnswerRank();
};
