#pragma once

#include "records/rankrecords.h"

#include <QWidget>

// Stand-in of the class rank list until the quizzes area replaces it: keeps
// the last rank it was given and lays nothing out.
class CClassSortListWidget : public QWidget {
    Q_OBJECT

public:
    explicit CClassSortListWidget(QWidget* parent = nullptr);

    // True when the rank lists somebody; the rank is kept either way.
    bool updateRankInfo(const RankInfo& rank, int tab);
    void setRankPageState(int state);
    void resetTab();
    void updateTheme();

    const RankInfo& rankInfo() const { return m_rank; }

private:
    RankInfo m_rank;
};
