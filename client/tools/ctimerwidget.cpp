/*
 * Builds the timer window and moves it between its four states. The digit editor itself holds the
 * remaining time: each tick reads it, takes one off and writes it back, and there is no second
 * counter. Start, pause, continue and cancel change the window first and then send through the
 * helper, if one is set; run, pause and closeWidget change it without sending. The duration to go
 * back to is kept in CTimerManager, which is also told of the window's moves.
 */
#include "ctimerwidget.h"

#include "ctimermanager.h"
#include "ctimersync.h"
#include "darktoollook.h"
#include "kitgeometry.h"
#include "session/ktvocore.h"
#include "timertool.h"

#include <QBitmap>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>
#include <QVBoxLayout>

#include <mutex>

// The sound lives in this library's own bundle; a static library's bundle
// is registered only when asked.
void CTimerWidget::initTimerSound() {
    // The window and other users of the sound may all call this; the flag lets the registration
    // run once for the whole process.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(ktvo_tools); });
}

const char* const CTimerWidget::kSoundUrl = "qrc:/res/audio/timerding.mp3";

namespace {

const char* const kTimerStyle =
    "CTimerWidget{min-width:250px;max-width:250px;min-height:276px;max-height:276px;"
    "background:rgba(69, 69, 69, 1);border:none;border-radius:8px;}"
    "QLabel#title_label{min-width:150px;max-width:150px;min-height:30px;max-height:30px;"
    "background:transparent;font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;"
    "color:#FFFFFF;line-height:22px;}"
    "QPushButton#close_button{min-width:20px;max-width:20px;min-height:20px;max-height:20px;"
    "background:transparent;border:none;font-weight:400;color:rgba(255, 255, 255, 0.5);}"
    "QLabel#separator_label{min-height:1px;max-height:1px;background:rgba(255, 255, 255, 0.1);"
    "border:none;}"
    "QPushButton#start_button{min-width:110px;max-width:110px;}"
    "QPushButton#continue_button,QPushButton#restart_button,"
    "QPushButton#continue_cancel_button,QPushButton#pause_button,"
    "QPushButton#pause_cancel_button{min-width:90px;max-width:90px;}"
    "QPushButton#start_button,QPushButton#continue_button,QPushButton#restart_button,"
    "QPushButton#continue_cancel_button,QPushButton#pause_button,"
    "QPushButton#pause_cancel_button{min-height:44px;max-height:44px;border:none;"
    "border-radius:22px;font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;"
    "color:#FFFFFF;line-height:22px;}"
    "QPushButton#start_button,QPushButton#continue_button,QPushButton#restart_button{"
    "background:rgba(239, 76, 79, 1);}"
    "QPushButton#continue_cancel_button,QPushButton#pause_button,"
    "QPushButton#pause_cancel_button{background:rgba(106, 106, 106, 1);}";

}  // namespace

CTimerWidget::CTimerWidget(QWidget* parent) : QWidget(parent) {
    // Before the children: a child made visible first is polished without it.
    setStyleSheet(QString::fromLatin1(kTimerStyle));
    // Here the window becomes a frameless top-level tool window, and the translucent background
    // keeps its corners clear. Otherwise no flags are set, and a window with a parent stays an
    // embedded child, which moveEvent has to tell apart.
    if (CKtVoCore::instance()->isUseCefSelfRendering()) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setAttribute(Qt::WA_DeleteOnClose);
    DarkToolLook::castShadow(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QPushButton* close = DarkToolLook::addTitleRow(column, this, tr("timer"), "separator_label");

    QHBoxLayout* digits = DarkToolLook::row(20, 28, 20, 28);
    m_timerTool = new TimerTool(this);
    digits->addWidget(m_timerTool);
    column->addLayout(digits);

    QHBoxLayout* buttons = DarkToolLook::row(20, 0, 20, 20);
    m_pages = new QStackedWidget(this);
    QWidget* pages[4];
    // Pages are added in the order 0 to 3, so a State value can be used directly as the stack's
    // index. Each page gets its row layout here because button() adds to page->layout().
    for (QWidget*& page : pages) {
        page = new QWidget(m_pages);
        DarkToolLook::row(0, 0, 0, 0, page);
        m_pages->addWidget(page);
    }
    QPushButton* start = button("start_button", tr("start time"), pages[Setting]);
    QPushButton* continueCancel = button("continue_cancel_button", tr("cancel"), pages[Paused]);
    QPushButton* resume = button("continue_button", tr("continue"), pages[Paused]);
    QPushButton* pauseCancel = button("pause_cancel_button", tr("cancel"), pages[Running]);
    QPushButton* hold = button("pause_button", tr("pause"), pages[Running]);
    QPushButton* restart = button("restart_button", tr("restart"), pages[Complete]);
    buttons->addWidget(m_pages);
    column->addLayout(buttons);

    m_timer.setInterval(1000);
    m_timer.setSingleShot(false);

    connect(close, &QPushButton::clicked, this, &CTimerWidget::onCloseButtonClick);
    connect(start, &QPushButton::clicked, this, &CTimerWidget::onStartButtonClick);
    connect(resume, &QPushButton::clicked, this, &CTimerWidget::onContinueButtonClick);
    connect(hold, &QPushButton::clicked, this, &CTimerWidget::onPauseButtonClick);
    connect(restart, &QPushButton::clicked, this, &CTimerWidget::onRestartButtonClick);
    connect(continueCancel, &QPushButton::clicked, this,
            &CTimerWidget::onContinueCancelButtonClick);
    connect(pauseCancel, &QPushButton::clicked, this, &CTimerWidget::onPauseCancelButtonClick);
    connect(&m_timer, &QTimer::timeout, this, &CTimerWidget::onTimeOut);
    connect(m_timerTool, &TimerTool::sigTimeChanged, this, &CTimerWidget::onTimerValueChanged);

    setFixedSize(250, 276);
    // After the connections, so that a short first duration is red at once.
    setState(Setting);
    setSeconds(CTimerManager::instance()->duration());
}

CTimerWidget::~CTimerWidget() = default;

// The page must already have a layout. Buttons stand in the order of the calls, so cancel comes
// left of continue and of pause.
QPushButton* CTimerWidget::button(const char* name, const QString& text, QWidget* page) {
    QPushButton* b = DarkToolLook::button(name, text, page, false);
    page->layout()->addWidget(b);
    return b;
}

void CTimerWidget::setSeconds(int seconds) {
    m_timerTool->setSeconds(seconds);
}

int CTimerWidget::seconds() const {
    return m_timerTool->seconds();
}

void CTimerWidget::setSync(CTimerSync* sync) {
    // Without the comparison, setting the helper already held would delete it and leave the window
    // with a dangling pointer.
    if (sync != m_sync.get()) m_sync.reset(sync);
}

void CTimerWidget::run() {
    setState(Running);
    // Starting begins a full interval: the first tick comes 1000 ms later, and the part of a
    // second that had passed before a pause is not counted.
    m_timer.start();
}

void CTimerWidget::pause() {
    setState(Paused);
    m_timer.stop();
}

void CTimerWidget::closeWidget() {
    m_timer.stop();
    close();
}

// The range check comes first because the value is also the page index; a value such as 4 leaves
// state, digits and page as they were.
void CTimerWidget::setState(int state) {
    if (state < Setting || state > Complete) return;
    m_state = state;
    m_timerTool->setReadOnly(state != Setting);
    m_pages->setCurrentIndex(state);
}

void CTimerWidget::onCloseButtonClick() {
    m_timer.stop();
    // The request goes out before close(), which leads to the deletion of the window and, with it,
    // the helper.
    if (m_sync) m_sync->timerClose();
    close();
}

// A start at 120 seconds makes 120 the stored duration, with or without a helper, so a cancel or a
// restart brings back 02:00.
void CTimerWidget::onStartButtonClick() {
    const int shown = seconds();
    run();
    // The helper stores the duration itself; a local timer keeps it here.
    if (m_sync)
        m_sync->timerBegin(shown);
    else
        CTimerManager::instance()->setDuration(shown);
}

void CTimerWidget::onContinueButtonClick() {
    run();
    if (m_sync) m_sync->timerContinue(seconds());
}

void CTimerWidget::onPauseButtonClick() {
    pause();
    if (m_sync) m_sync->timerPause(seconds());
}

// Sends nothing: the class hears of the new round when start is clicked. The setting state makes
// the digits editable again.
void CTimerWidget::onRestartButtonClick() {
    setState(Setting);
    setSeconds(CTimerManager::instance()->duration());
}

// The window stays open, but a helper sends the same close request as the close button does. The
// countdown stops first, so no tick can lower the restored duration.
void CTimerWidget::cancel() {
    m_timer.stop();
    setState(Setting);
    setSeconds(CTimerManager::instance()->duration());
    if (m_sync) m_sync->timerClose();
}

void CTimerWidget::onContinueCancelButtonClick() {
    cancel();
}

void CTimerWidget::onPauseCancelButtonClick() {
    cancel();
}

void CTimerWidget::onTimerComplete() {
    m_timer.stop();
    setState(Complete);
    // The player is made once and belongs to the window; later completions reuse it with the media
    // already set.
    if (!m_player) {
        initTimerSound();
        m_player = new QMediaPlayer(this);
        // Without an audio device the player only reports its error.
        connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
                [this](QMediaPlayer::Error error) {
                    qWarning() << "timer sound error" << error << m_player->errorString();
                });
        m_player->setMedia(QUrl(QString::fromLatin1(kSoundUrl)));
    }
    qInfo() << "timer complete, playing" << kSoundUrl;
    m_player->play();
}

void CTimerWidget::onTimeOut() {
    const int next = seconds() - 1;
    // A classroom timer waits at 00:00 for the server's completion.
    if (next <= 0 && CKtVoCore::instance()->isRECRoom()) onTimerComplete();
    setSeconds(next);
}

void CTimerWidget::onTimerValueChanged() {
    // The limit is below 6: 5 seconds are shown in red, 6 in white. The value is read afresh, so
    // setting a longer time turns the digits white again.
    m_timerTool->setTextColor(seconds() < 6 ? QColor(239, 76, 79, 255)
                                            : QColor(255, 255, 255, 255));
}

// A QWidget subclass has to draw PE_Widget itself for the style sheet's background and border
// radius to appear.
void CTimerWidget::paintEvent(QPaintEvent* event) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void CTimerWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // In a bitmap mask black pixels are kept and white ones cut away, so filling with white and
    // drawing a black rounded rectangle leaves the window with 8 px corners, the radius in the
    // style sheet.
    QBitmap mask(size());
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(mask.rect(), 8, 8);
    // Painting must have ended before the bitmap is handed on as the mask.
    painter.end();
    setMask(mask);
}

void CTimerWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    CTimerManager* manager = CTimerManager::instance();
    if (manager->window() != this) return;  // a window of its own, not the manager's
    const bool embedded = KitGeometry::isEmbeddedWindow(windowFlags(), parentWidget() != nullptr);
    // An embedded window's pos() is relative to its parent, while the manager expects global
    // points. With the parent at (100, 50) and pos() at (25, 25), it is told (125, 75).
    manager->onTimerWidgetMoved(embedded ? parentWidget()->mapToGlobal(pos()) : pos());
}
