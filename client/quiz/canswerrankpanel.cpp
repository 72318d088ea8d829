/*
 * Builds and paints the round ranking: a foldable dark panel holding a title and one row per
 * group, each with a rank or medal, a name, a progress strip and a coin count. setAnswerRankInfo
 * drives everything: it builds the widgets, fills the rows in the order given and starts the timer
 * that ends the panel's life. Much of the look hangs on dynamic properties and object names that
 * the style sheets select by, so these must change together. The progress strip is painted by hand
 * and reads its shape from such a property too.
 */
#include "canswerrankpanel.h"

#include "elidedlabel.h"
#include "rankformat.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDefaultCloseSeconds = 15;
// Private-use code points, which have a shape only in the icon font that initUI sets on the switch
// button.
const QString kFoldGlyph = QString(QChar(0xE6EE));
const QString kUnfoldGlyph = QString(QChar(0xE6F0));

// The rounded strip of length `length` on a bar `height` high.
QPainterPath stripPath(bool striped, int length, int height) {
    // Both strips start 6 px above the middle: on the own group's 20 px bar the thick one covers y
    // 4 to 16, on a 12 px bar the thin one covers y 0 to 6.
    QPainterPath path;
    if (striped)
        path.addRoundedRect(QRectF(0, height / 2 - 6, length, 12), 6, 6);
    else
        path.addRoundedRect(QRectF(0, height / 2 - 6, length, 6), 3, 3);
    return path;
}

}  // namespace

// ---------------------------------------------------------------- bar

CPkProgressBar::CPkProgressBar(QWidget* parent) : QProgressBar(parent) {}

void CPkProgressBar::setProgressColor(const QColor& color) {
    m_progressColor = color;
    // This repaint also picks up a changed "color_strip", because setting a dynamic property
    // schedules no repaint by itself.
    update();
}

void CPkProgressBar::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

// Paints the track over the full width, then the filled part on top, then the stripes on the
// filled part. The base class is not called, so neither its text nor the style's own bar appears.
void CPkProgressBar::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int w = width();
    const int h = height();
    const bool striped = property("color_strip").toBool();

    painter.setClipPath(stripPath(striped, w, h), Qt::ReplaceClip);
    painter.fillRect(QRect(0, 0, w, h), m_backgroundColor);

    // The full width stays only for a striped bar at value 0. setProgress gives that bar the
    // track's colour, so it looks empty but still carries faint stripes along its whole length.
    int p = w;
    const int span = maximum() - minimum();
    if (!striped || value() != 0) {
        // An empty range gives 0 instead of a division by zero. The length is cut to an even
        // number: 37 percent of 150 is 55.5, which becomes 55 and then 54.
        p = span > 0 ? int(double(w) * (value() - minimum()) / span) : 0;
        p = p / 2 * 2;
    }
    // ReplaceClip drops the track's clip, so the filled part gets rounded ends of its own.
    painter.setClipPath(stripPath(striped, p, h), Qt::ReplaceClip);
    painter.fillRect(QRect(0, 0, p, h), m_progressColor);

    if (!striped) return;
    // One slanted stripe per 18 px, starting 6 px in. With p 54, (54 - 12) / 18 rounds to 2, so
    // stripes start at 6 and 24. Below 22 px n is 0 or negative and the loop draws nothing.
    const int n = int(std::round((p - 12) / 18.0));
    const int end = n * 18;
    QPainterPath stripes;
    for (int s = 6; s < end; s += 18) {
        // Each stripe is 6 px wide and leans right by 6 px from bottom to top; the clip set above
        // trims it to the strip.
        stripes.moveTo(s + 6, 0);
        stripes.lineTo(s + 12, 0);
        stripes.lineTo(s + 6, h);
        stripes.lineTo(s, h);
        stripes.lineTo(s + 6, 0);
    }
    painter.setBrush(QColor(255, 255, 255, 50));
    painter.drawPath(stripes);
}

// ---------------------------------------------------------------- row

CAnswerRankListItem::CAnswerRankListItem(QWidget* parent, bool isSelfGroup) : QWidget(parent) {
    // Must come before initUI, which reads the property to choose the spacing above the coin
    // count.
    setProperty("isSelfGroup", isSelfGroup);
    initUI();
    initStyleSheet();
}

void CAnswerRankListItem::initUI() {
    setFixedSize(248, 40);
    auto* rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    m_backgroundWidget = new QWidget(this);
    m_backgroundWidget->setObjectName(QStringLiteral("background_widget"));
    rowLayout->addWidget(m_backgroundWidget);

    auto* layout = new QHBoxLayout(m_backgroundWidget);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(0);

    m_numLabel = new QLabel(m_backgroundWidget);
    m_numLabel->setObjectName(QStringLiteral("num_label"));
    m_numLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_numLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // A child of the number label and outside the layout, so the medal lies exactly over the place
    // of the number. setRankNo therefore has to empty the number when it shows a medal.
    m_numIconLabel = new QLabel(m_numLabel);
    m_numIconLabel->setObjectName(QStringLiteral("num_icon_label"));
    m_numIconLabel->setGeometry(0, 0, 22, 22);
    m_numIconLabel->setAlignment(Qt::AlignCenter);
    layout->addSpacing(9);

    auto* nameColumn = new QVBoxLayout;
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(0);
    nameColumn->addSpacing(4);
    m_nameLabel = new CElidedLabel(m_backgroundWidget);
    m_nameLabel->setObjectName(QStringLiteral("name_label"));
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setContextMenuPolicy(Qt::NoContextMenu);
    nameColumn->addWidget(m_nameLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    nameColumn->addSpacing(3);
    m_progressBar = new CPkProgressBar(m_backgroundWidget);
    // The range matches the percent in the data, so setProgress can pass it on unscaled.
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setValue(0);
    nameColumn->addWidget(m_progressBar, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addLayout(nameColumn);
    layout->addSpacing(10);

    auto* coinColumn = new QVBoxLayout;
    coinColumn->setContentsMargins(0, 0, 0, 0);
    coinColumn->setSpacing(0);
    // The own group's name and bar are taller, so its coin count starts lower.
    coinColumn->addSpacing(property("isSelfGroup").toBool() ? 14 : 8);
    m_coinCountLabel = new QLabel(m_backgroundWidget);
    m_coinCountLabel->setObjectName(QStringLiteral("coin_count_label"));
    m_coinCountLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    coinColumn->addWidget(m_coinCountLabel);
    layout->addLayout(coinColumn);
    layout->addSpacing(10);
}

void CAnswerRankListItem::initStyleSheet() {
    // A sheet without a selector reaches the child widgets as well, so the labels get their sizes
    // and colours from sheets of their own, which take precedence.
    const QString clear = QStringLiteral("background:transparent;border:none;");
    setStyleSheet(clear);
    m_backgroundWidget->setStyleSheet(clear);
    m_numLabel->setStyleSheet(QStringLiteral(
        "QLabel{min-width:22px;max-width:22px;min-height:22px;max-height:22px;"
        "background:transparent;border:none;font-size:12px;"
        "font-family:\"PingFangSC-Regular, PingFang SC\";font-weight:400;"
        "color:rgba(255,255,255,0.5);line-height:12px;}"));
    m_numIconLabel->setStyleSheet(QStringLiteral(
        "QLabel{min-width:22px;max-width:22px;min-height:22px;max-height:22px;border:none;}"
        "QLabel[signed=\"1\"]{image:url(:res1/images1/pk/gold_medal.png);}"
        "QLabel[signed=\"2\"]{image:url(:res1/images1/pk/silver_medal.png);}"
        "QLabel[signed=\"3\"]{image:url(:res1/images1/pk/bronze_medal.png);}"));
    m_nameLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border:none;}"
        "QLabel[is_self=false]{min-width:140px;max-width:140px;min-height:20px;"
        "font-size:14px;font-family:\"Microsoft YaHei\";font-weight:400;line-height:20px;"
        "color:rgba(135,138,139,1);}"
        "QLabel[is_self=true]{min-width:140px;max-width:140px;min-height:22px;"
        "font-size:16px;font-family:\"Microsoft YaHei\";font-weight:400;line-height:22px;"
        "color:white;}"));
    m_coinCountLabel->setStyleSheet(QStringLiteral(
        "QLabel{min-width:40px;max-width:40px;min-height:28px;max-height:28px;"
        "background:transparent;border:none;font-size:14px;font-family:\"Microsoft YaHei\";"
        "font-weight:400;line-height:20px;color:rgba(135,138,139,1);}"));
}

// The rank shown comes from the data, while the row only picks the colour. Two groups sharing rank
// 2 in rows 2 and 3 both get the silver medal but differently coloured bars.
void CAnswerRankListItem::setData(const GroupAnswerRankInfo& info, int row) {
    setRankNo(info.rankNo);
    setGroupName(info.groupName, info.myGroup);
    setCoinCount(info.coinCount);
    setProgress(info, row);
}

void CAnswerRankListItem::setRankNo(int rankNo) {
    const QSignalBlocker numBlock(m_numLabel);
    const QSignalBlocker iconBlock(m_numIconLabel);
    if (rankNo >= 1 && rankNo <= 3) {
        m_numLabel->setText(QString());
        m_numIconLabel->setProperty("signed", rankNo);
        // Style sheet attribute selectors are not evaluated again when a property changes; without
        // the repolish the label would keep its former medal.
        RankFormat::repolish(m_numIconLabel);
        m_numIconLabel->show();
    } else {
        m_numLabel->setText(QString::number(rankNo));
        m_numIconLabel->hide();
    }
}

void CAnswerRankListItem::setGroupName(const QString& name, bool isSelf) {
    const QSignalBlocker block(m_nameLabel);
    // Set before the repolish, as the sheet chooses the 14 px grey or the 16 px white text by it.
    m_nameLabel->setProperty("is_self", isSelf);
    RankFormat::repolish(m_nameLabel);
    m_nameLabel->setText(name);
}

void CAnswerRankListItem::setCoinCount(int coins) {
    const QSignalBlocker block(m_coinCountLabel);
    m_coinCountLabel->setText(QLatin1Char('+') + RankFormat::countText(coins));
}

QColor CAnswerRankListItem::rowColor(int row) {
    static const char* const kColors[10] = {"#FF6767", "#8567FF", "#FF8B47", "#93D607",
                                            "#F13737", "#F137B9", "#67BEFF", "#25CB84",
                                            "#007ED4", "#FFC267"};
    // The double modulo keeps the index in 0 to 9 even for a negative row, as % keeps the sign in
    // C++: -3 gives 7. Row 1 takes the second colour, row 10 the first, and row 11 repeats row 1.
    return QColor(QLatin1String(kColors[((row % 10) + 10) % 10]));
}

// The percent is bounded first because QProgressBar ignores a value outside its range and would
// keep the old one: 130 shows as 100, -5 as 0.
void CAnswerRankListItem::setProgress(const GroupAnswerRankInfo& info, int row) {
    const QSignalBlocker block(m_progressBar);
    // The bar's range clamps a percent from outside 0..100.
    m_progressBar->setValue(qBound(0, info.percent, 100));
    const QColor dark(QStringLiteral("#282828"));
    m_progressBar->setBackgroundColor(dark);
    if (info.myGroup) {
        m_progressBar->setFixedSize(150, 20);
        m_progressBar->setProperty("color_strip", true);
        // At value 0 paintEvent fills the whole strip, so the fill takes the track's colour here;
        // the row colour would make an empty bar look full.
        if (m_progressBar->value() == 0) {
            m_progressBar->setProgressColor(dark);
            return;
        }
    } else {
        m_progressBar->setFixedSize(150, 12);
        m_progressBar->setProperty("color_strip", false);
    }
    m_progressBar->setProgressColor(rowColor(row));
}

// ---------------------------------------------------------------- panel

CAnswerRankPanel::CAnswerRankPanel(QWidget* parent) : QWidget(parent) {
    // Qt::Tool makes the panel a window of its own even with a parent, so whoever places it must
    // then use screen coordinates rather than the parent's.
    if (CKtVoCore::instance()->isUseCefSelfRendering())
        setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing destroys the panel, so a pointer kept elsewhere has to be a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    // Only a starting value: setAnswerRankInfo passes the real time to start(), which replaces it.
    m_closeTimer->setInterval(5000);
    connect(m_closeTimer, &QTimer::timeout, this, &CAnswerRankPanel::onCloseTimerTimeout);
}

int CAnswerRankPanel::closeTimeMs() {
    const int seconds = CKtVoCore::instance()->m_appConfig.serverConfig.groupsAswRankTime;
    // The upper limit, 2147483 s, keeps the product within an int. A setting of 20 gives 20000 ms;
    // 0, or a value past the limit, gives 15000.
    if (seconds > 0 && seconds <= INT_MAX / 1000) return seconds * 1000;
    qWarning().noquote() << QStringLiteral(
                                "round ranking: groupsAswRankTime %1 is not a usable time; "
                                "closing after %2 s")
                                .arg(seconds)
                                .arg(kDefaultCloseSeconds);
    return kDefaultCloseSeconds * 1000;
}

// Call it once for each panel: initUI creates the widgets and the main layout afresh, and Qt does
// not accept a second layout on a widget that has one.
void CAnswerRankPanel::setAnswerRankInfo(const AnswerRankInfo& info) {
    m_closeTimer->stop();
    // Set before initUI, which takes the height of the dark area from it: four groups give 276 px,
    // five give 480.
    m_isLongList = info.rankGroups.size() > 4;
    initUI();
    initStyleSheet();
    const int rows = std::min<int>(info.rankGroups.size(), kMaxRows);
    if (rows < info.rankGroups.size())
        qWarning().noquote() << QStringLiteral("round ranking: %1 groups, showing the first %2")
                                    .arg(info.rankGroups.size())
                                    .arg(rows);
    for (int i = 0; i < rows; ++i) {
        const GroupAnswerRankInfo& group = info.rankGroups.at(i);
        auto* row = new CAnswerRankListItem(m_rankList, group.myGroup);
        // Position in the list, counted from 1, not the group's rank.
        row->setData(group, i + 1);
        m_listLayout->addWidget(row);
        m_listLayout->addSpacing(9);
    }
    // Started last, so the time to build the rows does not count against the time shown.
    m_closeTimer->start(closeTimeMs());
}

void CAnswerRankPanel::onCloseTimerTimeout() {
    m_closeTimer->stop();
    // Deletion waits for the event loop, so the panel is not destroyed inside its own timer's
    // signal. It skips close(), so no close event is sent on this path.
    deleteLater();
}

void CAnswerRankPanel::initUI() {
    setObjectName(QStringLiteral("pk_rank_widget"));
    // The width is the 260 px dark area plus the 30 px switch button. The size stays the same for
    // a short list and when folded.
    setFixedSize(290, 480);
    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    // Left alignment moves the button to the panel's left edge once the dark area is hidden;
    // vertical centring places the 276 px area of a short list in the 480 px panel.
    m_mainLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_detailWidget = new QWidget(this);
    m_detailWidget->setObjectName(QStringLiteral("pk_rank_detail_widget"));
    m_detailWidget->setAttribute(Qt::WA_StyledBackground);
    // The title block takes 7 + 25 + 18 = 50 px and each row 40 + 9 = 49. Four rows need 246 px
    // and fit in 276; in 480 px eight rows need 442 and fit, while a ninth makes 491 and brings
    // the scroll bar.
    m_detailWidget->setFixedSize(260, m_isLongList ? 480 : 276);

    m_scrollArea = new QScrollArea(m_detailWidget);
    // initStyleSheet selects by this exact spelling, as it does for the other object names here;
    // change both or the style is lost.
    m_scrollArea->setObjectName(QStringLiteral("scrool_area"));
    m_scrollArea->setGeometry(0, 0, 260, m_detailWidget->height());
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rows are added after setWidget, so the content has to follow its layout's size;
    // otherwise it would not grow with them.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical{width:5px;border:none;background:transparent;}"
            "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
            "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
            "QScrollBar::handle:vertical{width:5px;min-height:50px;max-height:50px;"
            "border-radius:2px;padding:0px;margin:0px;background:%1;}"
            "QScrollBar::handle:vertical:hover{background:%1;}")
            .arg(CKtVoCore::instance()->m_appConfig.appTheme.borderColor));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("rand_detail"));
    // The scroll area takes ownership of the content, which was made without a parent.
    m_scrollArea->setWidget(content);
    m_detailLayout = new QVBoxLayout(content);
    m_detailLayout->setContentsMargins(0, 7, 0, 0);
    m_detailLayout->setSpacing(0);
    m_detailLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* title = new QLabel(QStringLiteral("本轮互动排行情况"), content);
    title->setObjectName(QStringLiteral("desc_label"));
    title->setAlignment(Qt::AlignHCenter);
    m_detailLayout->addWidget(title);
    m_detailLayout->addSpacing(18);
    m_rankList = new QWidget(content);
    m_rankList->setObjectName(QStringLiteral("pk_rank_list"));
    m_rankList->setFixedWidth(248);
    m_listLayout = new QVBoxLayout(m_rankList);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_listLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_detailLayout->addWidget(m_rankList);

    m_btSwitch = new QPushButton(this);
    m_btSwitch->setObjectName(QStringLiteral("switch_button"));
    m_btSwitch->setFont(VoClientGlobal::iconFont(15));
    m_btSwitch->setText(kFoldGlyph);
    m_btSwitch->setCursor(Qt::PointingHandCursor);
    m_btSwitch->setFlat(true);
    m_btSwitch->setFocusPolicy(Qt::NoFocus);
    // Holds the fold state, true while the dark area is visible; onSwitchClicked reads and flips
    // it.
    m_btSwitch->setProperty("show_panel", true);
    connect(m_btSwitch, &QPushButton::clicked, this, &CAnswerRankPanel::onSwitchClicked);

    m_mainLayout->addWidget(m_detailWidget);
    m_mainLayout->addWidget(m_btSwitch);
}

void CAnswerRankPanel::initStyleSheet() {
    // Set on the panel, this sheet also reaches the rows added later, whose own sheets win where
    // both apply.
    setStyleSheet(QStringLiteral(
        "QWidget#pk_rank_widget,QWidget#rand_detail,QWidget#pk_rank_list"
        "{background:transparent;border:none;}"
        "QScrollArea#scrool_area{background:transparent;border:none;border-radius:4px;}"
        // The owner's style must not paint the viewport over the dark area.
        "QWidget#qt_scrollarea_viewport{background:transparent;}"
        "QWidget#pk_rank_detail_widget{background:rgba(0,0,0,0.9);border:none;"
        "border-top-left-radius:0px;border-top-right-radius:16px;"
        "border-bottom-left-radius:0px;border-bottom-right-radius:16px;}"
        "QPushButton#switch_button{min-width:30px;max-width:30px;min-height:90px;max-height:90px;"
        "background:rgba(0,0,0,0.9);border:none;"
        "border-top-left-radius:0px;border-top-right-radius:16px;"
        "border-bottom-left-radius:0px;border-bottom-right-radius:16px;"
        "font-size:16px;font-weight:400;color:rgba(180,185,197,1);line-height:22px;}"
        "QLabel#desc_label{min-width:220px;max-width:220px;min-height:25px;max-height:25px;"
        "font-size:18px;font-family:\"Microsoft YaHei\";font-weight:500;color:white;"
        "line-height:25px;}"));
}

// Folds or unfolds the dark area only. The close timer keeps running, so a folded panel still
// disappears on time.
void CAnswerRankPanel::onSwitchClicked() {
    const bool shown = m_btSwitch->property("show_panel").toBool();
    // Reports the state after the click: folding a visible panel sends "false".
    CTrackReporter::instance()->trackWithParams(
        QStringLiteral("stu_zbj_blph_sq"),
        {{QStringLiteral("show_panel"), shown ? QStringLiteral("false") : QStringLiteral("true")}},
        QStringLiteral("0090"));
    m_btSwitch->setProperty("show_panel", !shown);
    m_detailWidget->setVisible(!shown);
    m_btSwitch->setText(shown ? kUnfoldGlyph : kFoldGlyph);
    m_mainLayout->update();
}
