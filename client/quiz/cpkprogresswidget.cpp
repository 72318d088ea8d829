#include "cpkprogresswidget.h"

#include "standincalls.h"

CPkProgressWidget::CPkProgressWidget(int width, int height, QWidget* parent) : QWidget(parent) {
    StandinCalls::stub("CPkProgressWidget", "CPkProgressWidget", width, height, parent);
    setFixedSize(width, height);
}
