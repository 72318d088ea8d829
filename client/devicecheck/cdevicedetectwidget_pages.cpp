// The pages of the device check window: the running check's panel with its
// device pages, the result page of one check, and the device lists.
#include "cdevicedetectwidget.h"

#include "cktagoracontrol.h"
#include "commoncombobox.h"
#include "detectpageparts.h"
#include "drawingboardwidget.h"
#include "speakerslider.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The panel around the stack is 290 wide, so a page of this width fits inside it. The device lists
// end at 60 + 180 = 240, within the page.
constexpr int kPageWidth = 250;

// The judge buttons and "重新检测": a pink outline and red text.
const char kOutlineButtonStyle[] =
    "QPushButton{border:1px solid #FEB8B9;border-radius:16px;background:transparent;"
    "font-size:14px;font-weight:400;color:#EF4C4F;}";

// The text is read as UTF-8 because the callers pass Chinese literals as plain char strings. The
// pages have no layout, so the place is in page coordinates and does not grow with the text: a
// longer caption needs a wider rectangle.
QLabel* pageLabel(QWidget* page, const char* text, const QRect& place) {
    auto* label = new QLabel(QString::fromUtf8(text), page);
    label->setGeometry(place);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:#979797;}"));
    return label;
}

// The button comes back without text, size or place; the caller gives it those. Without a focus
// policy of its own, a click leaves the keyboard focus where it was.
QPushButton* outlineButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromLatin1(kOutlineButtonStyle));
    return button;
}

// The colour is pasted into the style sheet as it stands, so it must be written in a form style
// sheets accept, such as #333333. The height is fixed so that changing the text later does not
// shift what lies below in the column.
QLabel* headingLabel(QWidget* parent, int height, int pixelSize, bool bold, const char* colour) {
    auto* label = new QLabel(parent);
    label->setFixedHeight(height);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:%1px;font-weight:%2;color:%3;}")
                             .arg(pixelSize)
                             .arg(bold ? 600 : 400)
                             .arg(QLatin1String(colour)));
    return label;
}

// The running check's panel and the result page take one place on the right
// and one column: a title and a subtitle over what the caller adds.
struct CheckPanel {
    // Plain pointers without ownership: the panel is a child of the right area, and the layout and
    // both labels belong to the panel. Dropping a CheckPanel after copying out its members frees
    // nothing.
    QWidget* widget;
    QVBoxLayout* layout;
    QLabel* title;
    QLabel* subtitle;
};

// Builds the upper half of the column. The stretch put in first needs a partner: the caller adds
// its own widgets and then a second stretch, and the two together keep the content centred
// vertically. Without the second one the content would sink to the bottom.
CheckPanel checkPanel(QWidget* rightArea, const char* name) {
    CheckPanel panel;
    panel.widget = new QWidget(rightArea);
    panel.widget->setObjectName(QLatin1String(name));
    // The height is taken once, so the right area must have its final size before this runs. With
    // an area 600 high the panel gets 400, leaving 100 above and 100 below.
    panel.widget->setGeometry(283, 100, 290, rightArea->height() - 200);
    panel.layout = new QVBoxLayout(panel.widget);
    panel.layout->setContentsMargins(0, 0, 0, 0);
    panel.layout->setSpacing(15);
    panel.title = headingLabel(panel.widget, 35, 30, true, "#333333");
    panel.subtitle = headingLabel(panel.widget, 20, 16, false, "#666666");
    panel.layout->addStretch();
    panel.layout->addWidget(panel.title);
    panel.layout->addWidget(panel.subtitle);
    return panel;
}

}  // namespace

// Has to run after m_rightWidget exists and before the four device pages are built, since they
// take m_stackedWidget as their parent and add themselves to it.
void CDeviceDetectWidget::initDetectingPage() {
    const CheckPanel panel = checkPanel(m_rightWidget, "detectingWidget");
    m_detectingWidget = panel.widget;
    m_titleLabel = panel.title;
    m_subTitleLabel = panel.subtitle;
    m_stackedWidget = new QStackedWidget(m_detectingWidget);
    m_selectWidget = new QWidget(m_detectingWidget);
    m_selectWidget->setFixedHeight(33);
    m_btSelectWell = outlineButton(m_selectWidget);
    m_btSelectWell->setGeometry(0, 0, 84, 32);
    m_btSelectProblem = outlineButton(m_selectWidget);
    // The first button ends at 84, so starting at 104 leaves a gap of 20 between the two.
    m_btSelectProblem->setGeometry(104, 0, 84, 32);
    connect(m_btSelectWell, &QPushButton::clicked, this,
            &CDeviceDetectWidget::onBtSelectWellClicked);
    connect(m_btSelectProblem, &QPushButton::clicked, this,
            &CDeviceDetectWidget::onBtSelectProblemClicked);
    // A hidden widget takes no room in the layout, so the column closes up until the judge buttons
    // are shown. The explicit hide also keeps them hidden when the panel itself is shown.
    m_selectWidget->hide();
    panel.layout->addWidget(m_stackedWidget);
    panel.layout->addWidget(m_selectWidget);
    panel.layout->addStretch();
}

void CDeviceDetectWidget::initMicPage() {
    m_micPage = new QWidget(m_stackedWidget);
    m_micPage->setFixedSize(kPageWidth, 160);
    auto* picture = new QLabel(m_micPage);
    picture->setGeometry(0, 20, 24, 24);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(QStringLiteral(":res1/images1/devicedetect/mic.png")));
    auto* strip = new QWidget(m_micPage);
    strip->setGeometry(30, 22, 204, 20);
    // 21 bars, 4 wide, one every 10 pixels: the last one starts at 200 and ends at 204, exactly
    // the width of the strip. They are appended from left to right, so the index in
    // m_micVolumeBars is the position on screen.
    for (int i = 0; i < 21; ++i) {
        auto* bar = new QLabel(strip);
        bar->setGeometry(i * 10, 0, 4, 20);
        m_micVolumeBars.append(bar);
    }
    onMicVolume(0);  // all dark
    pageLabel(m_micPage, "选择设备", QRect(0, 60, 50, 32));
    // The list is still empty here; updateMicDevices fills it and needs this combo to exist.
    m_micCombo = makeDeviceCombo(m_micPage, KtGlobal::MediaType::MIC, QRect(60, 60, 180, 32));
    pageLabel(m_micPage, "调整音量", QRect(0, 112, 50, 20));
    m_micSlider = new CSpeakerSlider(m_micPage);
    m_micSlider->setGeometry(60, 112, 200, 10);
    m_micSlider->setSliderMinimumWidth(150);
    m_micSlider->hideIcon();
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    // The slider takes the device's present volume before the signal is connected, so setting this
    // first value is not sent back to the device as if the user had moved it.
    m_micSlider->setVolume(bridge->getDeviceVolume(KtGlobal::MediaType::MIC));
    connect(m_micSlider, &CSpeakerSlider::volumeChanged, this,
            [bridge](int volume) { bridge->setDeviceVolume(KtGlobal::MediaType::MIC, volume); });
    m_stackedWidget->addWidget(m_micPage);
}

void CDeviceDetectWidget::initSpeakerPage() {
    m_speakerPage = new QWidget(m_stackedWidget);
    m_speakerPage->setFixedSize(kPageWidth, 110);
    pageLabel(m_speakerPage, "选择设备", QRect(0, 20, 50, 32));
    m_speakerCombo =
        makeDeviceCombo(m_speakerPage, KtGlobal::MediaType::SPEAKER, QRect(60, 20, 180, 32));
    pageLabel(m_speakerPage, "调整音量", QRect(0, 72, 50, 20));
    m_speakerSlider = new CSpeakerSlider(m_speakerPage);
    m_speakerSlider->setGeometry(60, 72, 200, 10);
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    // Unlike the microphone page, which works on the volume of the device, this one reads and sets
    // the system volume. As there, the first value is set before connecting.
    m_speakerSlider->setVolume(bridge->getSystemVolume());
    connect(m_speakerSlider, &CSpeakerSlider::volumeChanged, this,
            [bridge](int volume) { bridge->setSystemVolume(volume); });
    m_stackedWidget->addWidget(m_speakerPage);
}

void CDeviceDetectWidget::initCameraPage() {
    m_cameraPage = new QWidget(m_stackedWidget);
    m_cameraPage->setFixedSize(kPageWidth, 160);
    m_cameraLabel = new QLabel(m_cameraPage);
    m_cameraLabel->setGeometry(0, 10, 120, 90);
    // Whatever picture the label holds is stretched to 120 by 90 without regard to its shape. A
    // 4:3 picture such as 640 by 480 keeps its proportions, a wider one is squeezed.
    m_cameraLabel->setScaledContents(true);
    m_cameraLabel->setPixmap(QPixmap(QStringLiteral(":res1/images1/devicedetect/camera.png")));
    pageLabel(m_cameraPage, "选择设备", QRect(0, 110, 50, 32));
    m_cameraCombo =
        makeDeviceCombo(m_cameraPage, KtGlobal::MediaType::VIDEO, QRect(60, 110, 180, 32));
    m_stackedWidget->addWidget(m_cameraPage);
}

void CDeviceDetectWidget::initTabletPage() {
    m_tabletPage = new QWidget(m_stackedWidget);
    m_tabletPage->setFixedSize(kPageWidth, 160);
    // Only something for the pen to press.
    m_tabletButton = new QPushButton(QStringLiteral("点击一下试试～"), m_tabletPage);
    m_tabletButton->setGeometry(0, 10, 240, 32);
    m_tabletButton->setFocusPolicy(Qt::NoFocus);
    m_tabletButton->setCursor(Qt::PointingHandCursor);
    m_tabletButton->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid #EF4C4F;border-radius:16px;background:#FFFFFF;"
                       "font-size:14px;color:#EF4C4F;}"
                       "QPushButton:pressed{background:#EF4C4F;color:#FFFFFF;}"));
    auto* hint = new QLabel(QStringLiteral("2.用手写笔在下方涂写，是否正常？"), m_tabletPage);
    hint->setGeometry(0, 52, m_tabletPage->width(), 20);
    hint->setStyleSheet(QStringLiteral("QLabel{font-size:16px;color:#666666;}"));
    m_drawingBoard = new CDrawingBoardWidget(m_tabletPage);
    // The rows of this page are stacked by hand with gaps of 10: the button covers 10 to 42, the
    // hint 52 to 72, and the board 82 to 147 of a page 160 high. Changing the height of one means
    // moving those below it.
    m_drawingBoard->setGeometry(0, 82, 240, 65);
    m_drawingBoard->setStyleSheet(
        QStringLiteral("QFrame{background:#FFFFFF;border:1px solid #E5E5E5;border-radius:6px;}"));
    m_stackedWidget->addWidget(m_tabletPage);
}

// This panel has the same geometry as the one from initDetectingPage, so the two must not be
// visible together. Neither method shows or hides its panel; that is left to the code that
// switches between them.
void CDeviceDetectWidget::initItemResultPage() {
    const CheckPanel panel = checkPanel(m_rightWidget, "itemResultWidget");
    m_itemResultWidget = panel.widget;
    m_itemTitleLabel = panel.title;
    m_itemSubTitleLabel = panel.subtitle;
    m_btItemSolution = new QPushButton(QStringLiteral("点击查看解决方案"), m_itemResultWidget);
    m_btItemSolution->setFixedSize(100, 17);
    m_btItemSolution->setFlat(true);
    m_btItemSolution->setFocusPolicy(Qt::NoFocus);
    m_btItemSolution->setCursor(Qt::PointingHandCursor);
    m_btItemSolution->setStyleSheet(
        QStringLiteral("QPushButton{border:0px;background:transparent;font-size:12px;color:#6FB2FF;"
                       "text-align:left;}"));
    auto* again = outlineButton(m_itemResultWidget);
    // No member keeps this button, so the object name is the way to find it later among the
    // children of the result page.
    again->setObjectName(QStringLiteral("itemDetectAgain"));
    again->setText(QStringLiteral("重新检测"));
    again->setFixedSize(98, 32);
    connect(m_btItemSolution, &QPushButton::clicked, this,
            &CDeviceDetectWidget::onBtItemDetectSolutionClicked);
    connect(again, &QPushButton::clicked, this, &CDeviceDetectWidget::onBtItemDetectAgainClicked);
    panel.layout->addWidget(m_btItemSolution);
    panel.layout->addWidget(again);
    panel.layout->addStretch();
}

// ---- Device lists ----------------------------------------------------------------------

CCommonComboBox* CDeviceDetectWidget::makeDeviceCombo(QWidget* page, KtGlobal::MediaType type,
                                                      const QRect& place) {
    auto* combo = new CCommonComboBox(page);
    combo->setGeometry(place);
    // The delegate a combo box starts with ignores style sheet rules for the items, such as their
    // height; a QStyledItemDelegate follows them. The combo is its parent and frees it.
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    combo->setElideMargin(45);
    combo->setMaxVisibleItems(3);
    // Both style strings must be filled in before the pages are built, because they are copied
    // into the widgets here and a later change would not reach them.
    combo->view()->verticalScrollBar()->setStyleSheet(m_scrollBarStyle);
    combo->setStyleSheet(m_comboStyle);
    // The bridge keeps the choice (and remembers a microphone or speaker).
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [combo, type](int index) {
                // The signal also comes when code changes the selection, and with -1 when the list
                // is emptied or nothing is selected. itemData(-1) would give an empty id, which
                // must not reach the bridge as a choice.
                if (index < 0) return;
                // The id travels as the item's user data, so whatever fills the list must store it
                // there; the visible text is not used to find the device.
                CKtAgoraControl::instance()->setCurDeviceWithId(type,
                                                                combo->itemData(index).toString());
            });
    return combo;
}

// Brings a list in line with the bridge. The entries must be in place before the current device
// can be chosen among them, so the two steps cannot be swapped.
void CDeviceDetectWidget::fillDevices(CCommonComboBox* combo, KtGlobal::MediaType type) {
    CKtAgoraControl* bridge = CKtAgoraControl::instance();
    DetectPageParts::fillDeviceList(combo, bridge->getDevicesMap(type), type,
                                    "CDeviceDetectWidget");
    DetectPageParts::chooseDevice(combo, bridge->getCurDeviceID(type));
}

// There is no null check here or in the two methods below: the page that creates the combo must
// have been built first.
void CDeviceDetectWidget::updateMicDevices() {
    fillDevices(m_micCombo, KtGlobal::MediaType::MIC);
}

void CDeviceDetectWidget::updateSpeakerDevices() {
    fillDevices(m_speakerCombo, KtGlobal::MediaType::SPEAKER);
}

void CDeviceDetectWidget::updateCameraDevices() {
    fillDevices(m_cameraCombo, KtGlobal::MediaType::VIDEO);
}
