/*
 * Builds the background page from the FaceUnity record and turns clicks into background changes.
 * The constructor lays out the scroll area and the mode switch, then fillGrid() adds the entries
 * and marks the one in use. A click on an entry moves the selection, sets the session's
 * virtualBackgroundEnabled flag and hands the name to FaceUnity; the none entry clears that flag.
 * Usage events for these choices are sent only while beauty is enabled, whereas the mode switch
 * reports regardless.
 */
#include "cbackground.h"

#include "beautystyle.h"
#include "beautytracking.h"
#include "cbackgroundbt.h"
#include "faceunity.h"
#include "session/ktvocore.h"
#include "switchbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kPageWidth = 304;
constexpr int kPageHeight = 260;
// The none entry takes one of these places in the first row.
constexpr int kEntriesPerRow = 3;

}  // namespace

CBackGround::CBackGround(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kPageWidth, kPageHeight);
    setStyleSheet(QStringLiteral("CBackGround{background:transparent;border:none;}"));

    auto* mainWidget = new QWidget(this);
    mainWidget->setObjectName(QStringLiteral("mainWidget"));
    mainWidget->setAttribute(Qt::WA_StyledBackground);
    mainWidget->setFixedSize(kPageWidth, kPageHeight);
    mainWidget->setStyleSheet(QStringLiteral(
        "QWidget#mainWidget{background:#454545;}"
        "QLabel#swithLabel{background:transparent;font-family:'Microsoft YaHei';font-size:14px;"
        "font-weight:400;color:rgba(255,255,255,0.8);line-height:20px;}"
        "QLabel#tipsLabel{background:transparent;font-family:'Microsoft YaHei';font-size:12px;"
        "font-weight:400;color:rgba(255,255,255,0.5);line-height:17px;}"
        "QLabel#line{background:rgba(255,255,255,0.1);}"));
    auto* mainLayout = new QVBoxLayout(mainWidget);
    mainLayout->setContentsMargins(15, 0, 15, 0);

    auto* scrollArea = new QScrollArea(mainWidget);
    // Before a theme is loaded the colour is empty, which would void the whole
    // sheet and give the area the wide default bar.
    QString handleColour = CKtVoCore::instance()->m_appConfig.appTheme.borderColor;
    if (handleColour.trimmed().isEmpty()) handleColour = QStringLiteral("rgba(255,255,255,0.2)");
    BeautyStyle::styleScrollArea(
        scrollArea, 4, 50, handleColour, handleColour,
        QStringLiteral("border-top-left-radius:4px;border-top-right-radius:4px;"));
    auto* content = new QWidget(scrollArea);
    content->setObjectName(QStringLiteral("contentWidget"));
    content->setStyleSheet(QStringLiteral("QWidget#contentWidget{background:transparent;}"));
    m_gridLayout = new QVBoxLayout(content);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(10);
    // Qt wants the layout in place before setWidget(). Rows that fillGrid() adds later still
    // enlarge the content, because styleScrollArea() made it resizable.
    scrollArea->setWidget(content);

    auto* line = new QLabel(mainWidget);
    line->setObjectName(QStringLiteral("line"));
    // The 30 px are the layout's left and right margins of 15 each, so the line is 274 px wide.
    line->setFixedSize(kPageWidth - 30, 1);

    auto* switchRow = new QHBoxLayout;
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->setSpacing(0);
    auto* switchLabel = new QLabel(QStringLiteral("低性能模式 "), mainWidget);
    switchLabel->setObjectName(QStringLiteral("swithLabel"));
    m_lowPerformanceSwitch = new CSwitchButton(mainWidget);
    m_lowPerformanceSwitch->setObjectName(QStringLiteral("faceSwitch"));
    m_lowPerformanceSwitch->setCursor(Qt::PointingHandCursor);
    m_lowPerformanceSwitch->setTrackSize(24, 10);
    m_lowPerformanceSwitch->setSpace(1.0);
    m_lowPerformanceSwitch->setBgColorOff(QColor(40, 40, 40));
    m_lowPerformanceSwitch->setBgColorOn(QColor(40, 40, 40));
    m_lowPerformanceSwitch->setHandleColorOff(QColor(127, 127, 127));
    m_lowPerformanceSwitch->setHandleColorOn(QColor(239, 76, 79));
    m_lowPerformanceSwitch->setAutoToggle(true);
    const FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    // Set before toggled is connected below, so showing the stored mode neither changes it nor
    // sends an event. Without a record the switch stays off.
    m_lowPerformanceSwitch->setChecked(params &&
                                       params->backgroundMode == FaceUnity::LOW_PERFORMANCE);
    switchRow->addWidget(switchLabel, 0, Qt::AlignVCenter);
    switchRow->addWidget(m_lowPerformanceSwitch, 0, Qt::AlignVCenter);
    switchRow->addStretch();

    auto* tipsLabel =
        new QLabel(QStringLiteral("如使用背景引起卡顿，建议开启低性能模式"), mainWidget);
    tipsLabel->setObjectName(QStringLiteral("tipsLabel"));
    tipsLabel->setFixedSize(kPageWidth, 18);

    mainLayout->addWidget(scrollArea);
    mainLayout->addWidget(line, 0, Qt::AlignLeft);
    mainLayout->addLayout(switchRow);
    mainLayout->addWidget(tipsLabel);
    mainLayout->addStretch();

    connect(m_lowPerformanceSwitch, &CSwitchButton::toggled, this, &CBackGround::onModeToggled);
    // Comes last because it needs m_gridLayout and may already run onNoneClicked() through the
    // none entry's signal.
    fillGrid();
}

CBackGround::~CBackGround() = default;

// The row has no parent yet; it and its entries come under the content widget when fillGrid() adds
// it to m_gridLayout.
QHBoxLayout* CBackGround::newRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(15);
    return row;
}

// Without a record the grid stays empty and m_noneButton and m_currentButton remain null, which
// users of the accessors must expect.
void CBackGround::fillGrid() {
    const FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    if (!params) return;

    QHBoxLayout* row = newRow();
    m_noneButton = new CBackGroundBt(this);
    m_noneButton->setImagePath(QStringLiteral(":res/images/beauty/nullbg.png"));
    m_noneButton->setTitle(QStringLiteral("无"));
    row->addWidget(m_noneButton);
    // Connected before the loop, since the end of this method emits the signal itself when no
    // entry matches.
    connect(m_noneButton, &CBackGroundBt::sigBtClicked, this, &CBackGround::onNoneClicked);
    // The none entry is already in the row.
    int inRow = 1;

    bool matched = false;
    for (auto it = params->backgrounds.cbegin(); it != params->backgrounds.cend(); ++it) {
        auto* entry = new CBackGroundBt(this);
        entry->setPath(it->pngPath);
        entry->setImagePath(it->pngPath);
        entry->setName(it->name);
        entry->setTitle(it->pngName);
        connect(entry, &CBackGroundBt::sigBtClicked, this, &CBackGround::onBackgroundClicked);
        // Only the mark is set here. The record already names this background, so neither
        // SetBackground() nor an event is needed.
        if (it->name == params->curBackgroundName) {
            setCurrentButton(entry);
            matched = true;
        }
        // A full row is closed when the next entry arrives, not when it fills up, so the last row
        // is still open after the loop and is added exactly once. Five backgrounds give rows of
        // none, 1, 2 and 3, 4, 5; a sixth starts a third row.
        if (inRow == kEntriesPerRow) {
            row->addStretch();
            m_gridLayout->addLayout(row);
            m_gridLayout->addSpacing(10);
            row = newRow();
            inRow = 0;
        }
        row->addWidget(entry);
        ++inRow;
    }
    // Keeps the entries of a short last row at the left; the stretch added to the grid below keeps
    // the rows at the top.
    row->addStretch();
    m_gridLayout->addLayout(row);
    m_gridLayout->addStretch();

    // A stored name whose folder is gone (or none at all) clears the
    // background and the session flag now.
    if (!matched) emit m_noneButton->sigBtClicked(QString(), QString());
}

// The old entry is cleared before the new one is marked, so choosing the current entry again still
// ends with it selected. A null button leaves nothing selected.
void CBackGround::setCurrentButton(CBackGroundBt* button) {
    if (m_currentButton) m_currentButton->setSelected(false);
    m_currentButton = button;
    if (m_currentButton) m_currentButton->setSelected(true);
}

// The entry is found through sender(), so this works only as a slot of an entry's signal; a direct
// call returns without any change. The path is ignored because FaceUnity is addressed by name.
void CBackGround::onBackgroundClicked(const QString& name, const QString&) {
    auto* entry = qobject_cast<CBackGroundBt*>(sender());
    if (!entry) return;
    setCurrentButton(entry);
    AppConfig& config = CKtVoCore::instance()->m_appConfig;
    if (config.beautyEnabled) {
        // Reads the flag before it is set below: beauty_vb_open marks the step from no background
        // to one, while moving between backgrounds sends only beauty_vb_switch.
        if (!config.virtualBackgroundEnabled)
            BeautyTracking::track(QStringLiteral("beauty_vb_open"));
        BeautyTracking::trackChoice(QStringLiteral("beauty_vb_switch"), name);
    }
    // The flag and the background change even while beauty is off; only the events are held back.
    config.virtualBackgroundEnabled = true;
    FaceUnity::SetBackground(name);
}

// Runs for a click and also when fillGrid() finds no match, so opening the page in that state
// sends beauty_vb_close too if beauty is on. The signal's name and path are dropped.
void CBackGround::onNoneClicked() {
    FaceUnity::SetBackground(QString());
    setCurrentButton(m_noneButton);
    AppConfig& config = CKtVoCore::instance()->m_appConfig;
    config.virtualBackgroundEnabled = false;
    if (config.beautyEnabled) BeautyTracking::track(QStringLiteral("beauty_vb_close"));
}

void CBackGround::onModeToggled(bool on) {
    FaceUnity::changeVirtualBackgroundMode(on ? FaceUnity::LOW_PERFORMANCE : FaceUnity::NORMAL);
    BeautyTracking::track(on ? QStringLiteral("beauty_vb_low_model_open")
                             : QStringLiteral("beauty_vb_low_model_close"));
}
