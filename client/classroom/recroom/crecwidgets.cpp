/*
 * Builds the windows used around lesson recording: a dialog that picks the recording mode, and a
 * floating operator bar with pause, stop, restart and a live preview. In the dialog two cards keep
 * m_type in step, and the confirm button opens a second box whose right button emits the start
 * signal; the caller answers through onStartFailed or closeModel. The operator bar passes clicks
 * on as signals and shows what it is told. Its preview sits in a separate parentless window, so
 * show, hide, move and layout events have to be passed on to keep that window over its frame.
 */
#include "crecwidgets.h"

#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The button bar and the tip line repeat this 318 as a literal, so changing the width here alone
// would leave them out of line with the preview.
constexpr int kPreviewWidth = 318;
constexpr int kFallbackPreviewHeight = 178;

QLabel* styledLabel(QWidget* parent, const char* style) {
    auto* label = new QLabel(parent);
    label->setStyleSheet(QString::fromUtf8(style));
    return label;
}

QString imageStyle(const QString& path) {
    // border-image stretches the picture to the label's own size, so the label's fixed size or
    // geometry decides the proportions.
    return QStringLiteral("QLabel{background:transparent;border-image:url(%1);}").arg(path);
}

}  // namespace

// ---- CRECModelButton ----

CRECModelButton::CRECModelButton(QWidget* parent) : QPushButton(parent) {
    // The fixed size comes first because the check mark and the badge are placed by hand from
    // width() and height(). With 402 by 320 the 22-pixel mark lands at x 370, y 288, ten pixels
    // from the right and bottom edges.
    setFixedSize(402, 320);
    setCheckable(true);
    setFlat(true);
    m_picture = styledLabel(this, "QLabel{background:transparent;}");
    m_picture->setFixedSize(360, 203);
    m_title = styledLabel(
        this, "QLabel{background:transparent;color:#333333;font-size:14px;font-weight:500;}");
    m_title->setFixedHeight(20);
    m_title->setAlignment(Qt::AlignCenter);
    m_description = styledLabel(
        this, "QLabel{background:transparent;color:#666666;font-size:14px;font-weight:400;}");
    m_description->setWordWrap(true);
    m_description->setContentsMargins(20, 0, 20, 0);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_checkMark = new QLabel(this);
    m_checkMark->setStyleSheet(imageStyle(QStringLiteral(":res/images/studyroom/rec_model_select.png")));
    m_checkMark->setGeometry(width() - 32, height() - 32, 22, 22);
    m_checkMark->hide();

    auto* layout = new QVBoxLayout(this);
    // Side margins of 21 leave 402 - 42 = 360 pixels, exactly the picture's width. Downwards 30 +
    // 203 + 8 + 20 + 4 + 10 take 275 of the 320, so a wrapped description has 45 pixels.
    layout->setContentsMargins(21, 30, 21, 10);
    layout->setSpacing(0);
    layout->addWidget(m_picture);
    layout->addSpacing(8);
    layout->addWidget(m_title);
    layout->addSpacing(4);
    layout->addWidget(m_description);
}

void CRECModelButton::setPicture(const QString& path) { m_picture->setStyleSheet(imageStyle(path)); }

void CRECModelButton::setTitle(const QString& text) { m_title->setText(text); }

void CRECModelButton::setDescription(const QString& text) { m_description->setText(text); }

void CRECModelButton::setRecommended(bool recommended) {
    // The badge is made on the first call, even one with false, and reused afterwards; until then
    // badge() returns null. It lies outside the layout in the top right corner, at x 367.
    if (!m_badge) {
        m_badge = new QLabel(this);
        m_badge->setStyleSheet(
            imageStyle(QStringLiteral(":res/images/studyroom/rec_model_recommend.png")));
        m_badge->setGeometry(width() - 35, 0, 35, 35);
    }
    m_badge->setVisible(recommended);
    m_badge->raise();
}

// Hides the base slot, which is not virtual: a user's click toggles the button inside Qt without
// passing here, so the check mark does not follow by itself. CRECModelWidget::onTypeChanged makes
// up for that by calling this version on the clicked card and on the one it clears.
void CRECModelButton::setChecked(bool checked) {
    QPushButton::setChecked(checked);
    m_checkMark->setVisible(checked);
    m_checkMark->raise();
}

// ---- CRECModelWidget ----

CRECModelWidget::CRECModelWidget(int width, int height, QWidget* parent)
    : KtBaseMsgBox(width, height, parent, false) {
    hide();
    showRightButtonOnly();
    m_rightButton->setFixedSize(176, 40);
    m_rightButton->setText(QStringLiteral("确认并开始录制"));
    m_rightButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-radius:20px;background-color:#EF4C4F;font-size:16px;font-weight:500;"
        "color:#ffffff;}"));

    m_title = styledLabel(m_mainWidget, "QLabel{color:#333333;font-size:16px;font-weight:500;}");
    m_title->setText(QStringLiteral("请选择课程录制方案"));
    m_title->setFixedHeight(49);
    m_title->setAlignment(Qt::AlignCenter);
    m_divider = styledLabel(m_mainWidget, "QLabel{background-color:#EEEEEE;}");
    m_divider->setFixedHeight(1);

    const QString cardStyle = QStringLiteral(
        "QPushButton{background:transparent;border:1px solid #EEEEEE;border-radius:8px;}"
        "QPushButton:checked{background:transparent;border:1px solid #EF4C4F;border-radius:8px;}");
    m_coursewareCard = new CRECModelButton(m_mainWidget);
    m_coursewareCard->setStyleSheet(cardStyle);
    m_coursewareCard->setPicture(QStringLiteral(":res/images/studyroom/rec_area_courseware.png"));
    m_coursewareCard->setTitle(QStringLiteral("仅录制课件区域"));
    m_coursewareCard->setDescription(QStringLiteral("适用于老师无需露脸的课程"));
    m_coursewareCard->setRecommended(true);
    // Must agree with the initial m_type, REC_TYPE_COURSEWARE. No sigTypeChanged is sent for this
    // preset, so a listener has to read it through type().
    m_coursewareCard->setChecked(true);
    m_windowCard = new CRECModelButton(m_mainWidget);
    m_windowCard->setStyleSheet(cardStyle);
    m_windowCard->setPicture(QStringLiteral(":res/images/studyroom/rec_area_window.png"));
    m_windowCard->setTitle(QStringLiteral("全屏录制课程"));
    m_windowCard->setDescription(QStringLiteral(
        "适用于老师需要露脸的课程，选此方案请在开始录制前完成设备检测，确保坐姿端正、舒适"));
    // clicked is not emitted by setChecked, so the slot can change both cards without calling
    // itself again.
    connect(m_coursewareCard, &QPushButton::clicked, this, &CRECModelWidget::onTypeChanged);
    connect(m_windowCard, &QPushButton::clicked, this, &CRECModelWidget::onTypeChanged);

    m_hint = styledLabel(m_mainWidget, "QLabel{color:#666666;font-size:14px;font-weight:400;}");
    m_hint->setText(
        QStringLiteral("红色区域为课程录制区，点击按钮正式进行课程录制，中途不可更换方案"));
    m_hint->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(m_mainWidget);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(m_divider);
    layout->addSpacing(20);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(30);
    row->addStretch(1);
    row->addWidget(m_coursewareCard);
    row->addWidget(m_windowCard);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addSpacing(33);
    layout->addWidget(m_rightButton, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(m_hint, 0, Qt::AlignHCenter);
}

CRECModelWidget::~CRECModelWidget() {
    // The box was created with the main window or this dialog's parent, not with the dialog, so it
    // is removed by hand. The QPointer is null if the box is already gone, and deleteLater lets a
    // handler of the box that is still running finish first.
    if (m_confirmBox) m_confirmBox->deleteLater();
}

QString CRECModelWidget::confirmText(RECType type) {
    // Any value other than REC_TYPE_WINDOW reads as the courseware mode. The two names repeat the
    // card titles and have to change together with them.
    const QString mode = type == REC_TYPE_WINDOW ? QStringLiteral("全屏录制课程")
                                                 : QStringLiteral("仅录制课件区域");
    return QStringLiteral("确认使用“%1”方案进行录制吗？").arg(mode);
}

void CRECModelWidget::onTypeChanged() {
    // sender() is set while a card's signal is being delivered; when the slot is called directly
    // it is null and nothing happens.
    auto* card = qobject_cast<CRECModelButton*>(sender());
    if (!card) return;
    // A click on the checked card must leave it checked.
    card->setChecked(true);
    qInfo().noquote() << "rec mode card clicked:"
                      << (card == m_coursewareCard ? "courseware" : "window");
    // The other card still being checked is what tells a real switch from a second click. With
    // courseware active, a click on the window card finds courseware checked, clears it and yields
    // REC_TYPE_WINDOW. Clicking the window card again finds courseware unchecked, so type still
    // equals m_type and nothing is emitted.
    RECType type = m_type;
    if (card == m_windowCard && m_coursewareCard->isChecked()) {
        m_coursewareCard->setChecked(false);
        type = REC_TYPE_WINDOW;
    } else if (card == m_coursewareCard && m_windowCard->isChecked()) {
        m_windowCard->setChecked(false);
        type = REC_TYPE_COURSEWARE;
    }
    if (type == m_type) return;
    // Stored before the signal, so a slot that calls type() already sees the new mode.
    m_type = type;
    emit sigTypeChanged(type);
}

void CRECModelWidget::onBtRightClicked() {
    // An earlier box is closed before its pointer is overwritten below; after that closeModel
    // could no longer reach it.
    if (m_confirmBox) m_confirmBox->close();
    auto* owner = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
    auto* box = new CKtMessageBox(false, owner ? owner : parentWidget(), true);
    m_confirmBox = box;
    box->setContent(confirmText(m_type));
    box->setRightButtonText(QStringLiteral("确认"));
    // The tip and the disabling come before the emit: a directly connected slot may fail at once
    // and call onStartFailed, whose failure text and re-enabled box would otherwise be
    // overwritten. Disabling the box also stops a second confirmation while the start is pending.
    // Nothing touches box after the emit, since a slot may close it.
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, [this, box] {
        box->setTip(QStringLiteral("录制初始化中，请稍等"));
        box->setEnabled(false);
        emit sigBtRightClicked();
    });
    // Cancelling closes just the box; the dialog and m_type stay as they are, so another mode can
    // still be picked.
    connect(box, &KtBaseMsgBox::sigBtLeftClicked, box, &QWidget::close);
    connect(box, &KtBaseMsgBox::sigCloseClicked, box, &QWidget::close);
    box->showMsgBox();
    logRECPlace(QStringLiteral("box button"), box->rightButton());
}

void CRECModelWidget::onStartFailed() {
    if (!m_confirmBox) return;
    m_confirmBox->setTip(QStringLiteral("初始化失败，请重试"));
    // Undoes the disabling done on confirmation. The box's connections are still in place, so its
    // right button emits sigBtRightClicked once more.
    m_confirmBox->setEnabled(true);
}

void CRECModelWidget::closeModel(bool closeSelf) {
    if (m_confirmBox) m_confirmBox->close();
    // With the pointer cleared, a late onStartFailed does nothing and the next confirmation starts
    // with a new box.
    m_confirmBox = nullptr;
    if (closeSelf) close();
}

// ---- CRECIconButton ----

CRECIconButton::CRECIconButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    // A click leaves the keyboard focus where it was, and the space key cannot trigger the button.
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // In the bar's 41-pixel-high buttons the icon spans x 17 to 39 and y 10 to 32, and the text
    // begins at x 41.
    layout->addSpacing(17);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(10);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(22, 22);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addStretch(1);
    layout->addLayout(column);
    layout->addSpacing(2);
    m_text = new QLabel(this);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The room left over goes after the text: given to the icon's column it
    // pushed the last button's text onto the bar's right edge.
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(m_text);
}

void CRECIconButton::setIconText(const QString& icon, const QString& text, int fontSize,
                                 int fontWeight) {
    // An empty icon or text leaves that label as it is, so either can be changed alone. Font size
    // and weight take effect only together with a text.
    if (!icon.isEmpty()) m_icon->setStyleSheet(imageStyle(icon));
    if (!text.isEmpty()) {
        m_text->setText(text);
        m_text->setStyleSheet(QStringLiteral("QLabel{background:transparent;font-size:%1px;"
                                             "font-weight:%2;color:rgba(255,255,255,0.5);}")
                                  .arg(fontSize)
                                  .arg(fontWeight));
    }
}

// ---- DisplayWidget ----

DisplayWidget::DisplayWidget(QWidget* parent) : QWidget(parent) {
    // The first attribute gives the widget its own window handle, the second keeps that from
    // forcing handles on its parents, and the third, with the null paintEngine(), keeps Qt from
    // drawing over the recorder's picture.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_PaintOnScreen);
}

// ---- CRECOperatorWidget ----

QSize CRECOperatorWidget::previewSizeFor(const QSize& screenSize) {
    // Also catches the null screen, since a default QSize is -1 by -1, and keeps zero out of the
    // division below.
    if (screenSize.width() <= 0 || screenSize.height() <= 0)
        return {kPreviewWidth, kFallbackPreviewHeight};
    // Multiplying before dividing matters in integers: 1920 x 1080 gives 1080 * 318 / 1920 = 178,
    // with .875 dropped, while 1080 / 1920 taken first would be 0.
    return {kPreviewWidth, screenSize.height() * kPreviewWidth / screenSize.width()};
}

QSize CRECOperatorWidget::previewSizeFor(const QScreen* screen) {
    return previewSizeFor(screen ? screen->size() : QSize());
}

CRECOperatorWidget::CRECOperatorWidget(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // Measured once, here; a later change of screen or resolution does not resize the preview.
    m_previewSize = previewSizeFor(QGuiApplication::primaryScreen());
    const int pw = m_previewSize.width();
    const int ph = m_previewSize.height();

    m_buttonBar = new QWidget(this);
    m_buttonBar->setFixedWidth(318);
    m_buttonBar->setAttribute(Qt::WA_StyledBackground);
    // The QWidget selector reaches the children as well, which is why the icon and text labels set
    // a transparent background in their own sheets.
    m_buttonBar->setStyleSheet(
        QStringLiteral("QWidget{background-color:#505050;border-radius:4px;}"));
    auto* bar = new QHBoxLayout(m_buttonBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(1);
    const QString hover = QStringLiteral(
        "QPushButton:hover{background-color:#5C5C5C;}QPushButton:pressed{background-color:#292929;}");
    // Captures by reference, so it must not outlive this constructor. The shape and hover rules
    // are joined into one string because a second setStyleSheet would replace the first. The
    // captions are Chinese and need fromUtf8, while Latin-1 is enough for the resource paths.
    auto makeButton = [&](const char* icon, const char* text, const QString& shape) {
        auto* button = new CRECIconButton(m_buttonBar);
        button->setFixedHeight(41);
        button->setIconText(QString::fromLatin1(icon), QString::fromUtf8(text), 12, 500);
        button->setStyleSheet(shape + hover);
        bar->addWidget(button);
        return button;
    };
    m_btPause = makeButton(":res/images/studyroom/rec_operate_pause.png", "暂停录制",
                           QStringLiteral("QPushButton{border-radius:0px;border-top-left-radius:"
                                          "4px;border-bottom-left-radius:4px;}"));
    m_btStop = makeButton(":res/images/studyroom/rec_operate_finish.png", "结束录制",
                          QStringLiteral("QPushButton{border-radius:0px;}"));
    m_btRestart = makeButton(":res/images/studyroom/rec_operate_restart.png", "重新开始",
                             QStringLiteral("QPushButton{border-radius:0px;border-top-right-"
                                            "radius:4px;border-bottom-right-radius:4px;}"));
    connect(m_btPause, &QPushButton::clicked, this, &CRECOperatorWidget::sigPauseREC);
    connect(m_btStop, &QPushButton::clicked, this, &CRECOperatorWidget::sigStopREC);
    connect(m_btRestart, &QPushButton::clicked, this, &CRECOperatorWidget::sigRestartREC);

    m_tip = styledLabel(this, "QLabel{background:rgba(65,173,255,0.7);border-radius:4px;"
                              "font-size:12px;color:#FFFFFF;}");
    m_tip->setFixedSize(318, 52);
    m_tip->setWordWrap(true);
    m_tip->setContentsMargins(15, 0, 15, 0);
    m_tip->setAlignment(Qt::AlignCenter);
    // While hidden the tip takes no room in the layout; once shown, its 52 pixels come out of the
    // stretch below it, so the preview stays put if the window is tall enough.
    m_tip->hide();

    m_caption = styledLabel(this, "QLabel{background:transparent;border:none;font-size:14px;"
                                  "font-weight:500;color:#FFFFFF;}");
    m_caption->setFixedSize(pw, 20);
    m_caption->setText(QStringLiteral("实时预览区"));
    m_hint = styledLabel(this, "QLabel{background:transparent;border:none;font-size:12px;"
                               "color:rgba(255,255,255,0.5);}");
    m_hint->setFixedSize(pw, 17);
    m_hint->setText(QStringLiteral("如实时预览未显示画面，请重新开始录制或退出后重试"));

    m_previewFrame = new QWidget(this);
    // One pixel more on each side for the host's border: a 318 x 178 preview makes a 320 x 180
    // frame. The frame holds the place in the layout, and m_previewHost takes its size and is laid
    // over it, with the display inset by 1, 1.
    m_previewFrame->setFixedSize(pw + 2, ph + 2);
    auto* shadow = new QGraphicsDropShadowEffect(m_previewFrame);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(30);
    m_previewFrame->setGraphicsEffect(shadow);

    // A window of its own so the recorder's native painting is not clipped
    // by the translucent bar.
    m_previewHost = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    m_previewHost->setAttribute(Qt::WA_StyledBackground);
    m_previewHost->setStyleSheet(QStringLiteral(
        "QWidget{background-color:#282828;border:1px solid rgba(255,255,255,0.1);}"));
    m_previewHost->setFixedSize(m_previewFrame->size());
    m_previewHost->hide();
    m_display = new DisplayWidget(m_previewHost);
    m_display->setGeometry(1, 1, pw, ph);
    m_display->show();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 7, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_buttonBar, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(m_tip, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    column->addWidget(m_caption, 0, Qt::AlignHCenter);
    column->addSpacing(2);
    column->addWidget(m_hint, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(m_previewFrame, 0, Qt::AlignHCenter);
    layout->addLayout(column);

    // Installed last, because the filter works with both the frame and the host and must not run
    // before they exist.
    m_previewFrame->installEventFilter(this);
    m_previewHost->installEventFilter(this);
}

// The host has no parent, so nothing else deletes it; m_display goes with it as its child.
CRECOperatorWidget::~CRECOperatorWidget() { delete m_previewHost; }

void CRECOperatorWidget::followFrame() {
    // A child's position is relative to its parent, while a top-level window moves in screen
    // coordinates, hence the mapping.
    m_previewHost->move(m_previewFrame->mapToGlobal(QPoint(0, 0)));
}

bool CRECOperatorWidget::eventFilter(QObject* watched, QEvent* event) {
    // Covers changes inside the bar, such as the layout shifting the frame. Moving the whole bar
    // sends the frame no Move event, which is why moveEvent follows the frame too.
    if (watched == m_previewFrame && (event->type() == QEvent::Move ||
                                      event->type() == QEvent::Show ||
                                      event->type() == QEvent::Resize))
        followFrame();
    // Swallowed, so neither the host nor, through it, the display widget reacts when the preview
    // window gains or loses activation.
    if (watched == m_previewHost && (event->type() == QEvent::WindowActivate ||
                                     event->type() == QEvent::WindowDeactivate))
        return true;
    return QWidget::eventFilter(watched, event);
}

void CRECOperatorWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placed before it is shown, so the host does not appear at an old position first.
    followFrame();
    m_previewHost->show();
}

void CRECOperatorWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Being parentless, the host would stay on screen after the bar is gone.
    m_previewHost->hide();
}

void CRECOperatorWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    followFrame();
}

void CRECOperatorWidget::setTip(const QString& text) { m_tip->setText(text); }

void CRECOperatorWidget::setTipVisible(bool visible) { m_tip->setVisible(visible); }

void CRECOperatorWidget::setButtonsEnabled(bool enabled) {
    // Disabling the bar disables its three buttons with it. Their style sheets have no disabled
    // look, so the opacity is what shows the state.
    m_buttonBar->setEnabled(enabled);
    VoClientGlobal::setWidgetOpacity(m_buttonBar, enabled ? 1.0f : 0.3f);
}

// winId() creates the native handle if there is none yet, so this cannot be const. The handle is
// the inner display's, not the host's.
quintptr CRECOperatorWidget::previewWinId() { return m_display->winId(); }

void CRECOperatorWidget::previewSize(int& width, int& height) const {
    // The caller must set both values beforehand, since this return leaves them as they were.
    if (!QGuiApplication::primaryScreen()) return;
    width = m_previewSize.width();
    height = m_previewSize.height();
}

void logRECPlace(const QString& what, const QWidget* widget) {
    // Null is allowed and logs nothing. The position means something only once the widget has been
    // laid out and shown.
    if (!widget) return;
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    qInfo().noquote() << QStringLiteral("rec %1 at %2,%3 %4x%5")
                             .arg(what).arg(at.x()).arg(at.y()).arg(widget->width())
                             .arg(widget->height());
}
