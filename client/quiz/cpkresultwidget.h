#pragma once

#include "pkshowinfo.h"

#include <QWidget>

class QMovie;

// The video PK's result page over the courseware area: the result board
// with the duration, both sides' cards (one per contestant for 1 vs 1, one
// per group with its members otherwise), crowns, the versus or draw picture
// and flowers over the winner one second after it was built. The teacher's
// page has a close button, which only signals. The PK deletes the page.
class CPkResultWidget : public QWidget {
    Q_OBJECT

public:
    CPkResultWidget(int width, int height, bool showClose, const PkShowInfo& info,
                    QWidget* parent = nullptr);

    QWidget* resultWidget() const { return m_resultWidget; }
    QWidget* leftGroupWidget() const { return m_leftGroupWidget; }
    QWidget* rightGroupWidget() const { return m_rightGroupWidget; }
    QMovie* flowerMovie() const { return m_flowerMovie; }

signals:
    void sigWidgetClosedClicked();

private:
    void initOneVsOne(int outcome, const PkShowInfo& info);
    void initGroupVsGroup(int outcome, const PkShowInfo& info);

    QWidget* m_resultWidget = nullptr;
    QWidget* m_leftGroupWidget = nullptr;
    QWidget* m_rightGroupWidget = nullptr;
    QMovie* m_flowerMovie = nullptr;
};
