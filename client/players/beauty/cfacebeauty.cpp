/*
 * Runs the beauty popup: a switch for beauty as a whole, and three tabs over a stack of parameter,
 * sticker and background pages. One number ties a tab together, being its row in kTabs, its button
 * id and its page index. The constructor sets the switch and the page from stored state before
 * connecting the handlers, so opening the popup does not count as a user action. The popup deletes
 * itself on close, which is why the last page lives in a static, and FaceUnity's parameters are
 * saved on hiding and on destruction.
 */
#include "cfacebeauty.h"

#include "beautytracking.h"
#include "cbackground.h"
#include "cktagoracontrol.h"
#include "csliderpanel.h"
#include "cstikerpanel.h"
#include "faceunity.h"
#include "session/ktvocore.h"
#include "switchbutton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QVBoxLayout>

// Kept for the life of the process only; the first popup opens on the first tab.
int CfaceBeauty::lastBeautyPage = 0;

namespace {

// objectName must match a selector in kPanelStyle, or the tab loses its look; trackId is the event
// sent when the tab is clicked.
struct TabRow {
    const char* objectName;
    const char* text;
    const char* trackId;
};

// The order must match the order in which the constructor adds the pages to m_pageStack.
const TabRow kTabs[] = {
    {"param_setting_button", "美颜", "zbj_tea_my_my"},
    {"paster_setting_button", "贴纸", "zbj_tea_my_tz"},
    {"back_setting_button", "背景", "zbj_tea_my_bj"},
};
constexpr int kTabCount = int(sizeof(kTabs) / sizeof(kTabs[0]));

const char kBeautyOpenKey[] = "user_data/isBeautyOpen";

// %1: the sticker tab's right corners, rounded only when it is the last tab.
const char kPanelStyle[] =
    "CfaceBeauty{background:transparent;border:none;}"
    "QWidget#mainWidget{background:rgb(69,69,69);border-radius:4px;}"
    "QLabel#nameLabel{font-family:'Microsoft YaHei';font-size:14px;font-weight:400;color:#FFFFFF;"
    "line-height:20px;}"
    "QLabel#sep{background:rgba(255,255,255,0.1);}"
    "QPushButton#param_setting_button,QPushButton#paster_setting_button,"
    "QPushButton#back_setting_button{background:rgba(0,0,0,0.3);border:none;"
    "font-family:'Microsoft YaHei';font-size:12px;font-weight:400;color:rgba(255,255,255,0.5);"
    "line-height:20px;}"
    "QPushButton#param_setting_button{border-top-left-radius:4px;border-bottom-left-radius:4px;}"
    "QPushButton#paster_setting_button{border-top-right-radius:%1px;border-bottom-right-radius:%"
    "1px;}"
    "QPushButton#back_setting_button{border-top-right-radius:4px;border-bottom-right-radius:4px;}"
    "QPushButton#param_setting_button:checked,QPushButton#paster_setting_button:checked,"
    "QPushButton#back_setting_button:checked{background:rgba(255,255,255,0.2);"
    "color:rgba(255,255,255,1);}";

}  // namespace

CfaceBeauty::CfaceBeauty(QWidget* parent) : QWidget(parent) {
    // A popup closes on a click outside it, and with WA_DeleteOnClose that also destroys the
    // object, so a plain pointer to it must not be used after closing.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(304, 385);

    auto* mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    mainWidget->setGeometry(0, 0, width(), height());
    auto* mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(20, 10, 20, 10);
    titleRow->setSpacing(0);
    m_nameLabel = new QLabel(QStringLiteral("美颜设置"), mainWidget);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setFixedSize(56, 20);
    m_faceSwitch = new CSwitchButton(mainWidget);
    m_faceSwitch->setObjectName(QStringLiteral("faceSwitch"));
    m_faceSwitch->setCursor(Qt::PointingHandCursor);
    m_faceSwitch->setTrackSize(24, 10);
    m_faceSwitch->setSpace(1.0);
    m_faceSwitch->setBgColorOff(QColor(40, 40, 40));
    m_faceSwitch->setBgColorOn(QColor(40, 40, 40));
    m_faceSwitch->setHandleColorOff(QColor(127, 127, 127));
    m_faceSwitch->setHandleColorOn(QColor(239, 76, 79));
    m_faceSwitch->setAutoToggle(true);
    // Set while toggled is still unconnected, so it does not run onBtFaceSwitch().
    m_faceSwitch->setChecked(CKtVoCore::instance()->m_appConfig.beautyEnabled);
    titleRow->addWidget(m_nameLabel, 0, Qt::AlignVCenter);
    titleRow->addStretch();
    titleRow->addWidget(m_faceSwitch, 0, Qt::AlignVCenter);

    auto* sep = new QLabel(mainWidget);
    sep->setObjectName(QStringLiteral("sep"));
    sep->setFixedHeight(1);

    // Has to exist before the tabs are made, because createTab() adds each one to it; being
    // exclusive, it keeps a single tab checked.
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    tabRow->addStretch();
    for (int id = 0; id < kTabCount; ++id) tabRow->addWidget(createTab(id, mainWidget));
    tabRow->addStretch();

    const bool backgroundShown = CKtVoCore::instance()->m_appConfig.serverConfig.openBackgroudWin;
    // Hiding the tab leaves its id and page in place, so the numbering of the others does not
    // change. The pointer was set by createTab() in the loop above.
    m_backgroundTab->setVisible(backgroundShown);
    // One arg() fills both %1 marks, the second of which is split across two joined literals: 0 px
    // with the background tab shown, 4 px without it.
    setStyleSheet(QString::fromLatin1(kPanelStyle).arg(backgroundShown ? 0 : 4));

    m_pageStack = new QStackedLayout;
    m_pageStack->setContentsMargins(0, 0, 0, 0);
    m_pageStack->setSpacing(0);
    if (!m_paramPage) m_paramPage = new CSliderPanel(mainWidget);
    if (!m_stickerPage) m_stickerPage = new CStikerPanel(mainWidget);
    if (!m_backgroundPage) m_backgroundPage = new CBackGround(mainWidget);
    m_pageStack->addWidget(m_paramPage);
    m_pageStack->addWidget(m_stickerPage);
    m_pageStack->addWidget(m_backgroundPage);

    mainLayout->addLayout(titleRow);
    mainLayout->addWidget(sep);
    mainLayout->addSpacing(15);
    mainLayout->addLayout(tabRow);
    mainLayout->addSpacing(10);
    mainLayout->addLayout(m_pageStack);
    mainLayout->addStretch();

    // Values outside 0 to 2 fall back to the first page.
    const int page = (lastBeautyPage >= 0 && lastBeautyPage < kTabCount) ? lastBeautyPage : 0;
    // setChecked() does not emit idClicked, so the page has to be switched separately on the next
    // line, and no tab event is sent.
    if (QAbstractButton* tab = m_tabGroup->button(page)) tab->setChecked(true);
    m_pageStack->setCurrentIndex(page);

    connect(m_faceSwitch, &CSwitchButton::toggled, this, &CfaceBeauty::onBtFaceSwitch);
    connect(m_tabGroup, &QButtonGroup::idClicked, this, &CfaceBeauty::onTabClicked);
    connect(this, &CfaceBeauty::sigHandleTransForm, CKtAgoraControl::instance(),
            &CKtAgoraControl::onHandleTransForm);
}

// Needed beside hideEvent(): once the base destructor runs, that override is no longer reached, so
// a popup deleted while visible is saved here.
CfaceBeauty::~CfaceBeauty() {
    FaceUnity::saveFaceUnityParams();
}

// Needs m_tabGroup, and an id that is a valid row of kTabs. Only the sticker and background tabs
// are remembered in members.
QPushButton* CfaceBeauty::createTab(int id, QWidget* parent) {
    auto* tab = new QPushButton(QString::fromUtf8(kTabs[id].text), parent);
    tab->setObjectName(QString::fromLatin1(kTabs[id].objectName));
    tab->setFixedSize(70, 24);
    tab->setFlat(true);
    tab->setCheckable(true);
    tab->setChecked(false);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setCursor(Qt::PointingHandCursor);
    m_tabGroup->addButton(tab, id);
    if (id == 1) m_stickerTab = tab;
    if (id == 2) m_backgroundTab = tab;
    return tab;
}

// The page is remembered before switching, so the next popup opens on it. An id outside the table
// changes nothing and sends no event.
void CfaceBeauty::onTabClicked(int id) {
    if (!m_pageStack || id < 0 || id >= kTabCount) return;
    lastBeautyPage = id;
    m_pageStack->setCurrentIndex(id);
    BeautyTracking::track(QString::fromLatin1(kTabs[id].trackId));
}

void CfaceBeauty::onBtFaceSwitch(bool clicked) {
    CKtVoCore* core = CKtVoCore::instance();
    // Stored before the signal is emitted, so a receiver called directly already finds the new
    // value.
    core->m_appConfig.beautyEnabled = clicked;
    emit sigHandleTransForm();

    // Only a settings file that already carries the key keeps the choice.
    QSettings settings(core->getUserInfoFilePath(), QSettings::IniFormat);
    if (settings.contains(QLatin1String(kBeautyOpenKey))) {
        settings.setValue(QLatin1String(kBeautyOpenKey), clicked);
        // Writes the choice to the file at once instead of leaving it to the settings object's
        // destruction.
        settings.sync();
    }

    if (clicked) {
        BeautyTracking::track(QStringLiteral("beauty_open"));
        const FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
        // Switching on reports the sticker and the background only if they are in use, while
        // switching off reports all three closings. With a sticker and no background, on sends
        // beauty_open and beauty_sticker_open, and off sends beauty_close, beauty_sticker_close
        // and beauty_vb_close.
        if (params && !params->curStickerName.isEmpty())
            BeautyTracking::track(QStringLiteral("beauty_sticker_open"));
        if (core->m_appConfig.virtualBackgroundEnabled)
            BeautyTracking::track(QStringLiteral("beauty_vb_open"));
    } else {
        BeautyTracking::track(QStringLiteral("beauty_close"));
        BeautyTracking::track(QStringLiteral("beauty_sticker_close"));
        BeautyTracking::track(QStringLiteral("beauty_vb_close"));
    }
}

// Covers each way of leaving the popup that hides it. On a normal close the destructor then saves
// a second time.
void CfaceBeauty::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FaceUnity::saveFaceUnityParams();
}
