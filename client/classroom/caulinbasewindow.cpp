#include "caulinbasewindow.h"

CAulinBaseWindow::CAulinBaseWindow(QWidget* parent) : QMainWindow(parent) {}

CAulinBaseWindow::~CAulinBaseWindow() = default;
