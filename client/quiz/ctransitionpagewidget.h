#pragma once

#include "pkshowinfo.h"

#include <QWidget>

class QMovie;

// The video PK's opening page over the whole classroom window: black, the two
// sides on a letterboxed background and the opening animation of the data
// folder over them. 2.4 s after it was built it asks for its own deletion and
// signals, whatever the animation's length.
class CTransitionPageWidget : public QWidget {
    Q_OBJECT

public:
    explicit CTransitionPageWidget(const PkShowInfo& info, QWidget* parent = nullptr);

    QMovie* movie() const { return m_movie; }

signals:
    // The transition is over; emitted once, right after deleteLater().
    void sigMovieTimeout();

private:
    QMovie* m_movie = nullptr;
};
