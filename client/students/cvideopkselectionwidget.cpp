/*
 * Builds the frameless window in which the teacher picks a PK size, and hands that size on through
 * sigReadyPk. The constructor first creates the widgets, then sets one style sheet that finds them
 * by object name. The size buttons write m_pvpCount through their button group, and the start
 * button reads it. Both ways of closing end in deletion, so code that keeps a pointer to the
 * window needs one that clears itself, such as QPointer.
 */
#include "cvideopkselectionwidget.h"

#include "checkmarkbutton.h"
#include "climitdclickpushbutton.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QButtonGroup>
#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr ushort kGlyphClose = 0xE70C;
constexpr int kSizes = 3;

// The selectors match the object names given in initUI, so renaming a widget there silently drops
// its rule here. The size buttons share pvpButton and its checked border.
const char* const kSelectionStyle =
    "CVideoPkSelectionWidget{background:transparent;}"
    "QWidget#mainWidget{border-radius:8px;background-color:#454545;}"
    "QLabel#titleLabel{color:#FFFFFF;font-size:16px;font-weight:500;}"
    "QLabel#titleInfoLabel{color:rgba(255,255,255,0.5);font-size:12px;}"
    "QPushButton#closeButton{border:none;background:transparent;color:rgba(255,255,255,0.5);}"
    "QWidget#lineWidget{background-color:rgba(255,255,255,0.1);}"
    "QPushButton#pvpButton{border:none;border-radius:4px;background-color:rgba(255,255,255,0.1);"
    "color:#FFFFFF;font-size:24px;font-weight:500;}"
    "QPushButton#pvpButton:checked{border:2px solid #EF4C4F;}"
    "QPushButton#startButton{border-radius:20px;background-color:#EF4C4F;color:#FFFFFF;"
    "font-size:16px;font-weight:500;}";

}  // namespace

CVideoPkSelectionWidget::CVideoPkSelectionWidget(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // close() then also deletes the window, through deleteLater, so nothing may use it once
    // control is back in the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    initUI();
    initStyle();
}

CVideoPkSelectionWidget::~CVideoPkSelectionWidget() = default;

void CVideoPkSelectionWidget::initUI() {
    // The 10 px margins leave 480 by 266 for the visible panel. They match the shadow's blur
    // radius; without them the shadow would be cut off at the window edge.
    setFixedSize(500, 286);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setAttribute(Qt::WA_StyledBackground);
    auto* shadow = new QGraphicsDropShadowEffect(m_mainWidget);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(0, 0, 0, 28));
    shadow->setOffset(0);
    m_mainWidget->setGraphicsEffect(shadow);
    outer->addWidget(m_mainWidget);

    // The column uses 49 + 1 + 30 + 86 + 40 + 40 = 246 of the panel's 266 px; the closing stretch
    // takes the other 20.
    auto* column = new QVBoxLayout(m_mainWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* titleBar = new QWidget(m_mainWidget);
    titleBar->setFixedHeight(49);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(20, 14, 15, 14);
    titleRow->setSpacing(0);
    m_titleLabel = new QLabel(tr("Video PK"), titleBar);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleInfoLabel = new QLabel(tr("Students can PK with the answer tool"), titleBar);
    m_titleInfoLabel->setObjectName(QStringLiteral("titleInfoLabel"));
    m_closeButton = new QPushButton(titleBar);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFixedSize(20, 20);
    m_closeButton->setFont(VoClientGlobal::iconFont(12));
    m_closeButton->setText(QString(QChar(kGlyphClose)));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    titleRow->addWidget(m_titleLabel);
    titleRow->addSpacing(4);
    titleRow->addWidget(m_titleInfoLabel, 0, Qt::AlignBottom);
    titleRow->addStretch();
    titleRow->addWidget(m_closeButton);
    column->addWidget(titleBar);

    auto* line = new QWidget(m_mainWidget);
    line->setObjectName(QStringLiteral("lineWidget"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedHeight(1);
    column->addWidget(line);
    column->addSpacing(30);

    auto* sizeRow = new QHBoxLayout();
    sizeRow->setContentsMargins(0, 0, 0, 0);
    // Three buttons of 132 px and two gaps of 22 px take 440 of the 480 px, so the stretches leave
    // 20 px on each side.
    sizeRow->setSpacing(22);
    sizeRow->addStretch();
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    // The button id is the size itself, so a click on the third button yields 3 with no lookup.
    // Size 1 starts checked to agree with m_pvpCount's initial 1; setChecked does not emit
    // idClicked, so the two must be kept equal by hand.
    for (int size = 1; size <= kSizes; ++size) {
        auto* button = new CCheckMarkButton(m_mainWidget);
        button->setObjectName(QStringLiteral("pvpButton"));
        button->setCheckable(true);
        button->setFixedSize(132, 86);
        button->setMarkSize(38, 32);
        button->setMarkImage(QStringLiteral(":/res1/images1/pk/type_checked.png"), 4);
        // arg() replaces both places, giving 2 V 2 for size 2.
        button->setText(QStringLiteral("%1 V %1").arg(size));
        button->setChecked(size == 1);
        m_buttonGroup->addButton(button, size);
        sizeRow->addWidget(button);
    }
    sizeRow->addStretch();
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, [this](int id) { m_pvpCount = id; });
    column->addLayout(sizeRow);
    column->addSpacing(40);

    m_startButton = new QPushButton(tr("Start PK mode"), m_mainWidget);
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_startButton->setFixedSize(146, 40);
    m_startButton->setFocusPolicy(Qt::NoFocus);
    m_startButton->setCursor(Qt::PointingHandCursor);
    CLimitDClickPushButton::install(m_startButton, 1000);
    connect(m_startButton, &QPushButton::clicked, this, &CVideoPkSelectionWidget::onStartClicked);
    column->addWidget(m_startButton, 0, Qt::AlignHCenter);
    column->addStretch();
}

void CVideoPkSelectionWidget::initStyle() {
    setStyleSheet(QLatin1String(kSelectionStyle));
}

// The signal goes out before close(), so a directly connected receiver runs while the window is
// still open.
void CVideoPkSelectionWidget::onStartClicked() {
    CTrackReporter::instance()->track(QStringLiteral("tea_zbj_gjl_sppk_%1v%1").arg(m_pvpCount),
                                      QStringLiteral("0090"));
    emit sigReadyPk(m_pvpCount);
    close();
}
