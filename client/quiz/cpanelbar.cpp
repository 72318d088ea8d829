/*
 * Shows a folded panel as a small bar in the shape of its picture and turns a press into requests
 * to the Uifeatures hub. The panel type and the title have to be set beforehand: the type selects
 * which panel is asked for, and the question number is parsed back out of the title text.
 */
#include "cpanelbar.h"

#include "quizpanelframe.h"
#include "uifeatures.h"

#include <QBitmap>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

const QString kBarPicture = QStringLiteral(":/res/images/answer_question/answerbar.png");

}  // namespace

CPanelBar::CPanelBar(QWidget* parent) : QWidget(parent) {
    QuizPanelFrame::apply(this, QSize(90, 27));
    // Until setTitle is called the title is the mark alone, for which questionIndex gives 0.
    m_title = QString(QuizPanelFrame::kBarMark);
    // The bar's shape is its picture's, as drawn (unscaled).
    const QPixmap picture(kBarPicture);
    if (picture.isNull())
        qWarning().noquote() << "answer bar: no picture" << kBarPicture << ", the bar stays square";
    else
        setMask(picture.mask());
    setCursor(Qt::PointingHandCursor);
    initStyle();
}

CPanelBar::~CPanelBar() = default;

void CPanelBar::initStyle() {
    setStyleSheet(QStringLiteral("CPanelBar{background:#FFFFFF;border:none;}"));
}

void CPanelBar::setPanelState(const PanelType& state) {
    if (state != m_panelState) m_panelState = state;
}

void CPanelBar::setTitle(const QString& title) {
    m_title = title;
    m_title.replace(QuizPanelFrame::kTabMark, QuizPanelFrame::kBarMark);
    update();
}

// Splits at single spaces and reads the second part up to its slash: a mark followed by " 3/10"
// gives 3. A second space after the mark makes that part empty and gives 0, as does text before
// the slash that is no number.
int CPanelBar::questionIndex() const {
    const QStringList parts = m_title.split(QLatin1Char(' '));
    if (parts.size() < 2) return 0;
    const QString& position = parts.at(1);
    if (position.isEmpty() || !position.contains(QLatin1Char('/'))) return 0;
    return position.left(position.indexOf(QLatin1Char('/'))).toInt();
}

// Any button; the press stays with the bar.
void CPanelBar::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Uifeatures* hub = Uifeatures::instance();
    if (m_panelState == PanelType::ANSWER_PANEL)
        emit hub->sigShowAnswerPanel(true, questionIndex());
    else if (m_panelState == PanelType::PUBLISH_PANEL)
        emit hub->sigShowPublishPanel(true, questionIndex());
    // Sent for every state; with NO_PANEL the bar just closes and no panel is requested.
    emit hub->sigShowPanelBar(false, PanelType::NO_PANEL, QString());
}

void CPanelBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    const QPixmap picture(kBarPicture);
    if (!picture.isNull())
        painter.drawPixmap(0, 0, picture.scaled(size(), Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation));
    QuizPanelFrame::drawTitle(painter, width(), m_title, 0, 10);
}
