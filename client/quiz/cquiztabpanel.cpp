/*
 * Draws a panel with a titled tab, folds it away when the tab is pressed, and pages through the
 * running question set. The set is read from CKtVoCore at each call, so the count and the title
 * follow the session, while m_currentIndex is the panel's own. The page buttons go through
 * turnPage to the subclass's refreshQuestion. Painting and folding both rebuild m_title through
 * updateTitle before they use it.
 */
#include "cquiztabpanel.h"

#include "quizbuttons.h"
#include "quizpanelframe.h"
#include "session/ktvocore.h"
#include "studentquiz.h"
#include "uifeatures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

CQuizTabPanel::CQuizTabPanel(const QSize& size, PanelType type, int titleLift, QWidget* parent)
    : QWidget(parent), m_type(type), m_titleLift(titleLift) {
    QuizPanelFrame::apply(this, size);
    // Without this attribute Qt sends the panel no hover events, and the cursor would not change
    // over the tab.
    setAttribute(Qt::WA_Hover);
    // The panel filters its own events, so eventFilter sees them before the normal handlers do.
    installEventFilter(this);
    m_title = QString(QuizPanelFrame::kTabMark);
    m_prevButton = QuizButtons::glyph(QStringLiteral("prev_question"), QChar(0xE6EE), 20, this);
    m_nextButton = QuizButtons::glyph(QStringLiteral("next_question"), QChar(0xE6F0), 20, this);
    for (QPushButton* b : {m_prevButton, m_nextButton}) b->setEnabled(false);
    connect(m_prevButton, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(m_nextButton, &QPushButton::clicked, this, [this] { turnPage(1); });
}

CQuizTabPanel::~CQuizTabPanel() = default;

int CQuizTabPanel::questionCount() const {
    return StudentQuiz::questionCount(CKtVoCore::instance()->m_currentQuestion);
}

bool CQuizTabPanel::canGoPrev() const {
    // With three questions, page 1 can only go on, page 2 both ways and page 3 only back; a single
    // question has no paging.
    return questionCount() >= 2 && m_currentIndex >= 2;
}

bool CQuizTabPanel::canGoNext() const {
    return questionCount() > 1 && m_currentIndex < questionCount();
}

void CQuizTabPanel::turnPage(int step) {
    // Checked again on the click, because the session's set can change after the buttons were last
    // enabled. Only the sign of step matters.
    if (step < 0 ? !canGoPrev() : !canGoNext()) return;
    m_currentIndex += step < 0 ? -1 : 1;
    // The index has to be moved first: the refresh decides from it which buttons to enable.
    refreshQuestion(m_currentIndex);
    repaint();
}

QString CQuizTabPanel::pageButtonStyle(const QSize& size) {
    // Each arg() call replaces every occurrence of the lowest marker left, so the width fills both
    // %1 and then the height both %2.
    return QStringLiteral(
               "QPushButton#prev_question,QPushButton#next_question{min-width:%1px;"
               "max-width:%1px;min-height:%2px;max-height:%2px;padding:0px;"
               "background:transparent;border:none;font-size:18px;font-weight:500;"
               "color:rgba(153, 153, 153, 1);}"
               "QPushButton#prev_question:hover,QPushButton#next_question:hover,"
               "QPushButton#prev_question:pressed,QPushButton#next_question:pressed{"
               "color:rgba(153, 153, 153, 0.7);}"
               "QPushButton#prev_question:disabled,QPushButton#next_question:disabled{"
               "color:rgba(153, 153, 153, 0.3);}")
        .arg(size.width())
        .arg(size.height());
}

// Returns true only for a set of one question that is not single choice; paintEvent passes this on
// to drawTitle.
bool CQuizTabPanel::updateTitle() {
    const CurrentQuestionInfo& question = CKtVoCore::instance()->m_currentQuestion;
    const int count = StudentQuiz::questionCount(question);
    // Nothing to answer: the mark alone rather than "1/0".
    if (count == 0) {
        m_title = QString(QuizPanelFrame::kTabMark);
        return false;
    }
    if (count != 1) {
        // On the second of five questions this gives the mark followed by "2/5".
        m_title = QStringLiteral("%1 %2/%3").arg(QuizPanelFrame::kTabMark).arg(m_currentIndex).arg(count);
        return false;
    }
    // The kind in the panel's own words (its class's texts).
    const bool single = StudentQuiz::isSingleChoice(question.questions.first());
    // metaObject() is virtual, so this is the subclass's name, such as CPublishPanel. A subclass
    // needs Q_OBJECT, or the lookup would use the name of its nearest base that has it.
    const char* context = metaObject()->className();
    m_title = QStringLiteral("%1 %2").arg(
        QuizPanelFrame::kTabMark,
        QCoreApplication::translate(context, single ? "SOps" : "MOps"));
    return !single;
}

bool CQuizTabPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != this) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            // On a 400 px wide panel the tab starts at x 165 and y 10. Presses elsewhere, or with
            // another button, go on to the base class.
            if (press->button() != Qt::LeftButton || !tabHandle().contains(press->pos())) break;
            // The bar takes the text the tab shows now.
            updateTitle();
            emit Uifeatures::instance()->sigShowPanelBar(true, m_type, m_title);
            // Hidden, not closed: its state stays for the bar to bring back.
            hide();
            event->accept();
            return true;
        }
        case QEvent::HoverMove: {
            const QPoint at = static_cast<QHoverEvent*>(event)->pos();
            // The cursor belongs to the whole panel, so it must be set back to the arrow as soon
            // as the pointer is off the tab.
            setCursor(tabHandle().contains(at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
            event->ignore();
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// Both edges and fillers stretched to the full height, the tab from the
// picture's middle 150 px into the panel's middle 90 px.
void CQuizTabPanel::drawBackground(QPainter& painter) const {
    // Loaded through the pixmap cache, so a paint reads no file.
    const QPixmap picture(QStringLiteral(":/res/images/answer_question/panel.png"));
    // Without the picture there is no background, but paintEvent still draws the title.
    if (picture.isNull()) return;
    const int w = width();
    const int h = height();
    const int pw = picture.width();
    // The space between a 50 px edge and the 90 px middle. At width 400 it is 155 - 50 = 105, and
    // the slices start at x 0, 49, 154, 244 and 348, so neighbours touch or overlap by one pixel.
    const int filler = (w - 90) / 2 - 50;
    // The same split in the picture's own pixels, with edges of 80 and a middle of 150.
    const int sourceFiller = (pw - 150) / 2 - 80;
    struct Slice {
        int x, width, sourceX, sourceWidth;
    } const slices[] = {
        {0, 50, 0, 80},
        {49, filler, 80, sourceFiller},
        {(w - 90) / 2 - 1, 90, (pw - 150) / 2, 150},
        {(w + 90) / 2 - 1, filler, (pw + 150) / 2, sourceFiller},
        {w - 52, 50, pw - 81, 80},
    };
    for (const Slice& s : slices) {
        // In a narrow panel nothing is left for the fillers: at width 190 they are 100 / 2 - 50 =
        // 0 and are skipped.
        if (s.width <= 0 || s.sourceWidth <= 0) continue;
        painter.drawPixmap(QRect(s.x, 0, s.width, h), picture,
                           QRect(s.sourceX, 0, s.sourceWidth, picture.height()));
    }
}

void CQuizTabPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    drawBackground(painter);
    // Must come before drawTitle, which takes the m_title set here. A repaint is therefore enough
    // to bring the tab's text up to date.
    const bool multipleKind = updateTitle();
    QuizPanelFrame::drawTitle(painter, width(), m_title, multipleKind ? 2 : 0, m_titleLift);
}
