#pragma once

#include <QWidget>

// Stand-in of the video PK's score bar until the quizzes area replaces it: a
// plain widget of the asked size that logs how it was made.
class CPkProgressWidget : public QWidget {
    Q_OBJECT

public:
    CPkProgressWidget(int width, int height, QWidget* parent = nullptr);
};
