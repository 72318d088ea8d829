/*
 * Frames the quiz windows of students and teachers and paints their title text.
 */
#include "quizpanelframe.h"

#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace QuizPanelFrame {

void apply(QWidget* panel, const QSize& size) {
    // setWindowFlags() replaces all the flags and hides a window already on screen, so the frame
    // must be applied before show().
    if (CKtVoCore::instance()->isUseCefSelfRendering())
        panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setFixedSize(size);
}

QWidget* teacherPanel(QWidget* window) {
    auto* outer = new QVBoxLayout(window);
    // The shadow's blur of 10 px with no offset spreads into these margins; narrower ones would
    // cut it off at the window's edge.
    outer->setContentsMargins(10, 10, 10, 10);
    auto* panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("main_widget"));
    auto* shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    panel->setGraphicsEffect(shadow);
    outer->addWidget(panel);
    return panel;
}

void drawTitle(QPainter& painter, int width, const QString& title, int shift, int lift) {
    VoClientGlobal::loadIconFont();
    const QFont font = VoClientGlobal::iconFont(13);
    painter.setFont(font);
    painter.setPen(QColor(180, 180, 180));
    const QSize text = QFontMetrics(font).size(Qt::TextSingleLine, title);
    // The point is the left end of the base line: width 100, text 40 by 16, shift 5 and lift 6
    // give (35, 13).
    painter.drawText(QPoint((width - text.width()) / 2 + shift, (30 - text.height()) / 2 + lift),
                     title);
}

}  // namespace QuizPanelFrame
