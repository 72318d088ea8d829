/*
 * Runs a two-step tour over the classroom window: a transparent overlay draws a copy of the tool
 * bar button at a given screen point, with a tip bubble near it. The overlay holds two stacked
 * pages; the button in the first page's bubble leads to the second page, and the one in the second
 * closes the overlay. Each step fits the overlay to its host window, turns the stored screen point
 * into a local one and lets the page place its parts around it. Closing is final: a flag blocks
 * later shows while the deferred deletion is pending.
 */
#include "cguidepagewidget.h"

#include "guidetipmessage.h"
#include "helppageparts.h"
#include "maskwidget.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QCloseEvent>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both pages use this copy of the button. The fixed size matters for placement, since step 1
// centres the label by its width.
QLabel* makeToolBarLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("tool_bar_label"));
    label->setFixedSize(54, 26);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    label->setFocusPolicy(Qt::NoFocus);
    label->setStyleSheet(QStringLiteral(
        "QLabel#tool_bar_label{background-color:rgb(92,92,92);border-radius:4px;"
        "font-size:12px;font-weight:500;color:rgba(255,255,255,0.8);}"));
    return label;
}

// The bubble is a child of the page and comes back unshown; the caller connects, moves and shows
// it. A new one is made on each call, so showing a step again adds a bubble to the page.
CGuideTipMessage* makeBubble(QWidget* page, const QSize& size, const QString& tip,
                             const QString& button, const QPoint& arrowOffset, int side) {
    auto* bubble = new CGuideTipMessage(page);
    bubble->setFixedSize(size);
    bubble->setTipText(tip);
    bubble->setButtonText(button);
    bubble->setArrowOffset(arrowOffset.x(), arrowOffset.y());
    bubble->setArrowDirection(side);
    return bubble;
}

void makePageTransparent(QWidget* page, QWidget* parent) {
    // This size is only a starting value: standOverHost fixes the pages to the overlay's size
    // again before a step is placed.
    if (parent) page->setFixedSize(parent->size());
    page->setAttribute(Qt::WA_TranslucentBackground);
    page->setAutoFillBackground(false);
}

// A tool has one grid cell per role, so a tutor's grid closes up where tools are left out: "Goods
// Window" is in column 2 for a teacher but in column 1 for a tutor, who has no "Classroom Exam".
// The caption stays untranslated until buildPanel passes it to tr(), which looks it up in the same
// CAnswerGuidePage context that the table marks it with.
struct Tile {
    ushort glyph;
    const char* caption;
    int teacherRow, teacherColumn;
    int tutorRow, tutorColumn;  // -1: a tutor has no such tool
};

// The tools behind the Tool Bar button, as the opened panel shows them.
const Tile kTiles[] = {
    {0xE680, QT_TRANSLATE_NOOP("CAnswerGuidePage", "Muster Roster"), 0, 0, 0, 0},
    {0xE6E6, QT_TRANSLATE_NOOP("CAnswerGuidePage", "Timer"), 0, 1, 0, 1},
    {0xE706, QT_TRANSLATE_NOOP("CAnswerGuidePage", "Random Selection"), 0, 2, 0, 2},
    {0xE6FE, QT_TRANSLATE_NOOP("CAnswerGuidePage", "Competitive Answer"), 0, 3, 0, 3},
    {0xE67A, QT_TRANSLATE_NOOP("CAnswerGuidePage", "Send RedPackets"), 0, 4, -1, -1},
    {0xE72A, QT_TRANSLATE_NOOP("CAnswerGuidePage", "Answer Tool"), 1, 0, 1, 0},
    {0xE6F8, QT_TRANSLATE_NOOP("CAnswerGuidePage", "Classroom Exam"), 1, 1, -1, -1},
    {0xE6E8, QT_TRANSLATE_NOOP("CAnswerGuidePage", "Goods Window"), 1, 2, 1, 1},
    {0xE713, QT_TRANSLATE_NOOP("CAnswerGuidePage", "Little Black Board"), 1, 3, 1, 2},
};
// buildPanel compares the tiles with this value to find the one to highlight, so it has to change
// together with that tile's glyph in the table.
constexpr ushort kAnswerToolGlyph = 0xE72A;

}  // namespace

// ---- A tile ---------------------------------------------------------------

CGuidePageToolButton::CGuidePageToolButton(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(2);
    // The icon font is loaded before iconFont() is asked for it just below.
    VoClientGlobal::loadIconFont();
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon_label"));
    m_iconLabel->setFont(VoClientGlobal::iconFont(20));
    m_iconLabel->setAlignment(Qt::AlignHCenter);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text_label"));
    m_textLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_textLabel);
    setFixedSize(48, 48);
    // Set before the stylesheet, so the first styling already sees a value and draws no border.
    setProperty("state", QStringLiteral("0"));
    setStyleSheet(QStringLiteral(
        "CGuidePageToolButton{background:transparent;border:none;}"
        "CGuidePageToolButton[state=\"1\"]{border:1px solid #6CACF5;border-radius:4px;}"
        "QLabel#icon_label{color:rgba(255,255,255,0.8);}"
        "QLabel#text_label{font-size:12px;font-weight:500;color:rgba(255,255,255,0.8);}"));
}

void CGuidePageToolButton::setIconAndText(QChar glyph, const QString& text) {
    if (m_iconLabel) m_iconLabel->setText(QString(glyph));
    if (m_textLabel) m_textLabel->setText(text);
}

// The border comes from the [state="1"] rule. Qt does not evaluate that rule again on a property
// change alone, hence the unpolish and polish before the repaint.
void CGuidePageToolButton::setHighlighted(bool highlighted) {
    setProperty("state", highlighted ? QStringLiteral("1") : QStringLiteral("0"));
    style()->unpolish(this);
    style()->polish(this);
    update();
}

// Without this a plain QWidget subclass would not show the background and border its stylesheet
// gives it, and the highlight would stay invisible.
void CGuidePageToolButton::paintEvent(QPaintEvent*) {
    HelpPageParts::paintStyledBackground(this);
}

// ---- Step 1 ---------------------------------------------------------------

CToolBarGuidePage::CToolBarGuidePage(QWidget* parent) : QWidget(parent) {
    makePageTransparent(this, parent);
    m_toolBarLabel = makeToolBarLabel(tr("Tool Bar"), this);
    // Kept hidden until showGuideAt knows where it belongs.
    m_toolBarLabel->hide();
}

// Here the point is the top centre of the button. For (400, 600) the 54 wide label goes to (373,
// 600) and the 300 by 110 bubble to (250, 484), so the bubble ends 6 pixels above the label. Step
// 2 reads its point differently.
void CToolBarGuidePage::showGuideAt(const QPoint& at) {
    if (!m_toolBarLabel) m_toolBarLabel = makeToolBarLabel(tr("Tool Bar"), this);
    m_toolBarLabel->move(at.x() - m_toolBarLabel->width() / 2, at.y());
    m_toolBarLabel->show();
    CGuideTipMessage* bubble = makeBubble(
        this, QSize(300, 110),
        tr("[toolbar] move here, mouse click the toolbar to view all classroom tools"), tr("Ok"),
        QPoint(145, 0), 4);
    connect(bubble, &CGuideTipMessage::sigTipButtonClicked, this, &CToolBarGuidePage::sigOkClicked);
    bubble->move(at.x() - bubble->width() / 2, at.y() - bubble->height() - 6);
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    bubble->show();
}

// ---- Step 2 ---------------------------------------------------------------

CAnswerGuidePage::CAnswerGuidePage(QWidget* parent) : QWidget(parent) {
    makePageTransparent(this, parent);
    m_toolBarLabel = makeToolBarLabel(tr("Tool Bar"), this);
    m_toolBarLabel->hide();
    buildPanel();
}

void CAnswerGuidePage::buildPanel() {
    // The role is read once, while the panel is built; a later change of role does not rearrange
    // the tiles.
    const bool tutor = CKtVoCore::instance()->isSelfTutor();
    m_toolBarPanel = new QWidget(this);
    m_toolBarPanel->setObjectName(QStringLiteral("tool_bar_guide_page"));
    m_toolBarPanel->setAttribute(Qt::WA_StyledBackground);
    // The width follows the number of columns: five tiles need 5 * 48 + 4 * 8 + 20 = 292 of 300,
    // four need 4 * 48 + 3 * 8 + 20 = 236 of 244. Adding a column means widening the panel.
    m_toolBarPanel->setFixedSize(tutor ? 244 : 300, 160);
    m_toolBarPanel->setStyleSheet(QStringLiteral(
        "QWidget#tool_bar_guide_page{background-color:#454545;border-radius:4px;}"
        "QLabel#head_separator{background-color:rgba(255,255,255,0.1);}"
        "QLabel#title_label{font-size:14px;font-weight:500;color:#FFFFFF;}"));
    m_toolBarPanel->hide();

    auto* layout = new QVBoxLayout(m_toolBarPanel);
    layout->setContentsMargins(0, 7, 0, 7);
    layout->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(15, 0, 0, 7);
    auto* title = new QLabel(tr("Tool Bar"), m_toolBarPanel);
    title->setObjectName(QStringLiteral("title_label"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setFixedHeight(20);
    titleRow->addWidget(title);
    titleRow->addStretch();
    auto* separator = new QLabel(m_toolBarPanel);
    separator->setObjectName(QStringLiteral("head_separator"));
    separator->setFixedHeight(1);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 5, 10, 5);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    for (const Tile& tile : kTiles) {
        const int row = tutor ? tile.tutorRow : tile.teacherRow;
        const int column = tutor ? tile.tutorColumn : tile.teacherColumn;
        // Leaves out the tools this role lacks; only the tutor cells hold -1.
        if (row < 0) continue;
        auto* button = new CGuidePageToolButton(m_toolBarPanel);
        button->setIconAndText(QChar(tile.glyph), tr(tile.caption));
        grid->addWidget(button, row, column);
        if (tile.glyph == kAnswerToolGlyph) m_answerToolButton = button;
    }
    layout->addLayout(titleRow);
    layout->addWidget(separator);
    layout->addSpacing(3);
    layout->addLayout(grid);
    if (m_answerToolButton) m_answerToolButton->setHighlighted(true);
}

// Here the point is the top left corner of the button, not its top centre as in step 1. For (400,
// 600) the panel, 160 high, goes to (400, 434) and the bubble to (96, 484). Both end 6 pixels
// above the label, and the bubble's right edge at 406 overlaps the panel by 6 pixels. The bubble
// is created after the panel and so lies on top of it.
void CAnswerGuidePage::showGuideAt(const QPoint& at) {
    if (!m_toolBarLabel) m_toolBarLabel = makeToolBarLabel(tr("Tool Bar"), this);
    if (!m_toolBarPanel) buildPanel();
    m_toolBarLabel->move(at);
    m_toolBarLabel->show();
    m_toolBarPanel->move(at.x(), at.y() - m_toolBarPanel->height() - 6);
    m_toolBarPanel->show();
    CGuideTipMessage* bubble = makeBubble(
        this, QSize(310, 110),
        tr("[answer machine] move to this place. After using the answering machine, remember to "
           "finish answering"),
        tr("I Known"), QPoint(0, 70), 3);
    connect(bubble, &CGuideTipMessage::sigTipButtonClicked, this, &CAnswerGuidePage::sigOkClicked);
    bubble->move(at.x() - bubble->width() + 6, at.y() - bubble->height() - 6);
    bubble->show();
}

// ---- The overlay ----------------------------------------------------------

CGuidePageWidget::CGuidePageWidget(const QVector<QPoint>& points, QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0)), m_points(points), m_host(parent) {
    if (m_points.size() > 2) {
        qWarning() << "guide page: given" << m_points.size() << "points, only two are used";
        m_points.resize(2);
    }
    // "parent" is the host window the caller passed in, whereas parentWidget() below is the mask
    // created in the initializer list.
    if (parent) setFixedSize(parent->size());
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing schedules deletion, so the overlay serves for one tour and a caller must not keep a
    // raw pointer past it.
    setAttribute(Qt::WA_DeleteOnClose);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setContentWidget(this);

    m_stackedLayout = new QStackedLayout(this);
    m_stackedLayout->setContentsMargins(0, 0, 0, 0);
    m_stackedLayout->setSpacing(0);
    m_toolBarPage = new CToolBarGuidePage(this);
    m_answerPage = new CAnswerGuidePage(this);
    // The index in the stack is the step number minus one; currentStep and both show methods rely
    // on this order.
    m_stackedLayout->insertWidget(0, m_toolBarPage);
    m_stackedLayout->insertWidget(1, m_answerPage);
    m_stackedLayout->setCurrentIndex(0);

    connect(m_toolBarPage, &CToolBarGuidePage::sigOkClicked, this,
            &CGuidePageWidget::showAnswerStep);
    // The second button goes through the normal close path, so closeEvent still logs and sets the
    // flag.
    connect(m_answerPage, &CAnswerGuidePage::sigOkClicked, this, &QWidget::close);
}

int CGuidePageWidget::currentStep() const {
    return m_stackedLayout ? m_stackedLayout->currentIndex() + 1 : 0;
}

// The core's flag is cleared even if step 1 closed the overlay because there were no points.
void CGuidePageWidget::startGuide() {
    showToolBarStep();
    CKtVoCore::instance()->setShowGuidePage(false);
}

// The caller's points are on the screen; the overlay stands over its host
// so that the copies land on the real button wherever the window stands.
void CGuidePageWidget::standOverHost() {
    // With no host the overlay keeps its own size and position, and localPoint measures from pos()
    // instead.
    if (!m_host) return;
    setFixedSize(m_host->size());
    move(m_host->mapToGlobal(QPoint(0, 0)));
    // The pages have fixed sizes and would not follow the overlay when the host has been resized,
    // so they are set by hand.
    for (QWidget* page : {static_cast<QWidget*>(m_toolBarPage), static_cast<QWidget*>(m_answerPage)})
        if (page) page->setFixedSize(size());
}

// Callers must check that the index exists. With the host's corner at (200, 100) and a size of
// 1280 by 720, the screen point (900, 700) becomes (700, 600), while (1600, 700) gives x = 1400,
// which is pulled back to 1279 and logged.
QPoint CGuidePageWidget::localPoint(int index) {
    // Has to come first: the mapping and the limits below use the overlay's present position and
    // size, and the host may have moved since the last step.
    standOverHost();
    const QPoint global = m_points.at(index);
    const QPoint local = global - (m_host ? m_host->mapToGlobal(QPoint(0, 0)) : pos());
    // The inner qMax keeps the upper limit from dropping below 0 when the overlay has no width or
    // height.
    const QPoint clamped(qBound(0, local.x(), qMax(0, width() - 1)),
                         qBound(0, local.y(), qMax(0, height() - 1)));
    if (clamped != local)
        qWarning() << "guide page: point" << global << "lies outside the classroom window, placed at"
                   << clamped;
    return clamped;
}

// Without a point there is nothing to show and the whole tour closes.
void CGuidePageWidget::showToolBarStep() {
    if (!m_stackedLayout || !m_toolBarPage || m_points.isEmpty()) {
        close();
        return;
    }
    m_stackedLayout->setCurrentIndex(0);
    m_toolBarPage->showGuideAt(localPoint(0));
    m_toolBarPage->show();
    logStepShown(1, m_toolBarPage);
}

void CGuidePageWidget::showAnswerStep() {
    // With a single point the tour ends here: pressing the first bubble's button closes the
    // overlay instead of moving on.
    if (!m_stackedLayout || !m_answerPage || m_points.size() < 2) {
        close();
        return;
    }
    m_stackedLayout->setCurrentIndex(1);
    m_answerPage->showGuideAt(localPoint(1));
    m_answerPage->show();
    logStepShown(2, m_answerPage);
}

// Where the step's button stands on the screen, once laid out (support
// logs, the demo's driver).
void CGuidePageWidget::logStepShown(int step, QWidget* page) {
    // The page may be gone by the time the timer fires; the guarded pointer then reads as null.
    // Passing "this" as context also drops the call if the overlay itself is destroyed first.
    QPointer<QWidget> guarded(page);
    // A zero timeout waits until control returns to the event loop, so that the button's position
    // is read after pending layout work.
    QTimer::singleShot(0, this, [step, guarded] {
        if (!guarded || !guarded->isVisible()) return;
        const auto bubbles = guarded->findChildren<CGuideTipMessage*>();
        if (bubbles.isEmpty()) return;
        // Earlier bubbles may still be children of the page; the last one found is the most
        // recently created.
        const QPushButton* button = bubbles.last()->tipButton();
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        qInfo().noquote() << QStringLiteral("guide step %1 shown, its button at %2,%3 %4x%5")
                                 .arg(step).arg(at.x()).arg(at.y()).arg(button->width())
                                 .arg(button->height());
    });
}

// show() and hide() both come through this virtual. Hiding must still pass once m_closed is set,
// because close() hides the window after closeEvent returns.
void CGuidePageWidget::setVisible(bool visible) {
    // Closed once, it is on its way out: a later show would only flash it.
    if (visible && m_closed) return;
    QWidget::setVisible(visible);
}

void CGuidePageWidget::closeEvent(QCloseEvent* event) {
    // Logged on the first close only, and before the flag is set, so a repeated close event adds
    // no second line.
    if (!m_closed) qInfo() << "guide closed in step" << currentStep();
    m_closed = true;
    QWidget::closeEvent(event);
}
