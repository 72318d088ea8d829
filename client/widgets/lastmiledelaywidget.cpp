/*
 * Shows a delay as text and as up to four lit bars. A reading passes from onLastmileDelay through
 * levelForDelay to setLevel, which styles the label and bars from one table, and the width then
 * follows the new text. Losing the network resets the display to level 0 and blocks readings until
 * setNetworkAvailable(true).
 */
#include "lastmiledelaywidget.h"

#include "session/ktvocore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

const char kPrefix[] = "网络延时: ";
const QString kUnlitBar = QStringLiteral("QLabel{background-color:rgba(255,255,255,0.2);}");

// The look of one level. A null barStyle must go with litBars 0, so that it is never read.
struct LevelLook {
    const char* labelStyle;
    const char* barStyle;  // null: no bar lit
    int litBars;
};

// Index = level.
const LevelLook kLevels[] = {
    {"QLabel{background:transparent;font-size:12px;color:rgba(255,255,255,0.2);}", nullptr, 0},
    {"QLabel{background:transparent;font-size:12px;color:#E22D2B;}",
     "QLabel{background-color:#E22D2B;}", 1},
    {"QLabel{background:transparent;font-size:12px;color:#F5A622;}",
     "QLabel{background-color:#F5A622;}", 2},
    {"QLabel{background:transparent;font-size:12px;color:#0DA74B;}",
     "QLabel{background-color:#0DA74B;}", 3},
    {"QLabel{background:transparent;font-size:12px;color:#0DA74B;}",
     "QLabel{background-color:#0DA74B;}", 4},
};

}  // namespace

CLastmileDelayWidget::CLastmileDelayWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(130, 24);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(2);

    m_delayLabel = new QLabel(this);
    m_delayLabel->setStyleSheet(QString::fromUtf8(kLevels[0].labelStyle));
    m_delayLabel->setText(QString::fromUtf8(kPrefix) + QStringLiteral("0ms"));
    layout->addWidget(m_delayLabel);

    // The bars are 4, 7, 10 and 13 px high; the stretch above each pushes it down, so they share a
    // base line.
    for (int i = 0; i < 4; ++i) {
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 6);
        column->setSpacing(0);
        column->addStretch();
        auto* bar = new QLabel(this);
        bar->setFixedSize(2, 3 * i + 4);
        bar->setStyleSheet(kUnlitBar);
        column->addWidget(bar);
        layout->addLayout(column);
        m_bars << bar;
    }
    adjustWidth();
}

CLastmileDelayWidget::~CLastmileDelayWidget() = default;

// The bounds are inclusive: 10 gives 4, 11 gives 3, 100 gives 2 and 101 gives 1. It never returns
// 0, the level used when there is no reading.
int CLastmileDelayWidget::levelForDelay(int delayMs) {
    if (delayMs <= 10) return 4;
    if (delayMs <= 30) return 3;
    if (delayMs <= 100) return 2;
    return 1;
}

// Either value discards the last reading; after true, "0ms" with unlit bars stands until the next
// one arrives.
void CLastmileDelayWidget::setNetworkAvailable(bool available) {
    m_networkAvailable = available;
    m_delayLabel->setText(available ? QString::fromUtf8(kPrefix) + QStringLiteral("0ms")
                                    : QStringLiteral("无网络"));
    adjustWidth();
    setLevel(0);
}

void CLastmileDelayWidget::applyThemeColor() {
    // The 12 px radius is half the fixed height of 24, which makes the ends round.
    setStyleSheet(QStringLiteral("QWidget{background-color:%1;border-radius:12px;}")
                      .arg(CKtVoCore::instance()->m_appConfig.appTheme.lineColor));
}

void CLastmileDelayWidget::onLastmileDelay(int lastmileDelay) {
    if (!m_networkAvailable) return;
    setLevel(levelForDelay(lastmileDelay));
    m_delayLabel->setText(QString::fromUtf8(kPrefix) + QString::number(lastmileDelay) +
                          QStringLiteral("ms"));
    adjustWidth();
}

void CLastmileDelayWidget::setLevel(int level) {
    // Skips restyling when nothing changes. The constructor applies the level 0 look itself,
    // because m_level already starts at 0.
    if (level == m_level) return;
    m_level = level;
    // A level outside the table keeps the label's style and turns all bars off.
    const bool known = level >= 0 && level <= 4;
    if (known) m_delayLabel->setStyleSheet(QString::fromUtf8(kLevels[level].labelStyle));
    const int lit = known ? kLevels[level].litBars : 0;
    for (int i = 0; i < m_bars.size(); ++i)
        m_bars[i]->setStyleSheet(i < lit ? QString::fromUtf8(kLevels[level].barStyle) : kUnlitBar);
}

void CLastmileDelayWidget::adjustWidth() {
    // Margins of 16, four bars of 2 and four gaps of 2 make 32, so 34 leaves 2 px over.
    setFixedWidth(m_delayLabel->sizeHint().width() + 34);
}

// A plain QWidget subclass does not paint its style sheet background by itself; without this the
// colour from applyThemeColor would not show here.
void CLastmileDelayWidget::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
