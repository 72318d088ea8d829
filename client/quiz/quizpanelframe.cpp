#include "quizpanelframe.h"

#include "session/ktvocore.h"

#include <QWidget>

namespace QuizPanelFrame {

void apply(QWidget* panel, const QSize& size) {
    if (CKtVoCore::instance()->isUseCefSelfRendering())
        panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setFixedSize(size);
}

}  // namespace QuizPanelFrame
