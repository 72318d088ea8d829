#pragma once

#include <QWidget>

class CDrawingBoardWidget;
class QButtonGroup;
class QPushButton;
struct DetectPagesTestAccess;

// The device detect dialog's pen-tablet page, for teachers and tutors: a
// picture button that a pen tap checks and a small board that pen strokes
// draw on. The user judges; nothing is reported. Main thread only.
class FormTabletDetect : public QWidget {
    Q_OBJECT

public:
    explicit FormTabletDetect(QWidget* parent = nullptr);

    // The button unchecked and the board cleared.
    void reset();

private:
    friend struct DetectPagesTestAccess;

    QPushButton* m_tabletButton = nullptr;
    CDrawingBoardWidget* m_drawingBoard = nullptr;
    // Holds the lone button exclusive, so a second tap leaves it checked.
    QButtonGroup* m_exclusiveGroup = nullptr;
};
