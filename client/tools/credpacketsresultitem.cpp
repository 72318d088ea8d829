/*
 * Lays out one 332 x 28 result row at fixed positions and refills it through setResult. The
 * best-luck mark and its tip are made only when first needed and then kept for later refills.
 * Hovering the mark reaches the row through an event filter, which shows or closes the tip.
 */
#include "credpacketsresultitem.h"

#include "redpacketrules.h"
#include "redpackettips.h"
#include "tipswidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace {
const char kResultCellLook[] = "QLabel{font-weight:400;font-size:12px;color:#ffffff;}";

QLabel* resultCell(QWidget* parent, const char* name, const QRect& geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QLatin1String(kResultCellLook));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}
}  // namespace

CRedPacketsResultItem::CRedPacketsResultItem(QWidget* parent) : QWidget(parent) {
    setFixedSize(332, 28);
    setStyleSheet(QStringLiteral("QWidget{background-color:transparent;}"));
    m_nameLabel = resultCell(this, "name_label", QRect(10, 0, 90, 28));
    m_timeLabel = resultCell(this, "time_label", QRect(142, 0, 50, 28));
    m_coinLabel = resultCell(this, "coin_label", QRect(254, 0, 50, 28));
    auto* line = new QLabel(this);
    line->setStyleSheet(QStringLiteral("QLabel{background-color:rgba(255,255,255,0.1);}"));
    line->setGeometry(0, 27, 332, 1);
}

CRedPacketsResultItem::~CRedPacketsResultItem() = default;

void CRedPacketsResultItem::setResult(const RedPacketResults& result) {
    // The text is measured at the 12 px of kResultCellLook, set by hand so that the widths do not
    // depend on the style sheet having reached the label's font yet.
    QFont font = m_nameLabel->font();
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString name =
        metrics.elidedText(result.username, Qt::ElideRight, m_nameLabel->width());
    m_nameLabel->setText(name);
    if (result.bestLuck) {
        if (!m_bestLuckMark) {
            m_bestLuckMark = new QLabel(this);
            m_bestLuckMark->setObjectName(QStringLiteral("best_luck_mark"));
            m_bestLuckMark->setStyleSheet(
                QStringLiteral("QLabel{border-image:url(:res/images/best.png);}"));
            m_bestLuckMark->resize(14, 14);
            m_bestLuckMark->installEventFilter(this);
        }
        // The name is centred in its cell, so its right end is the left margin plus the text
        // width; the mark follows 2 px later. A 40 px name gives 10 + (90 - 40) / 2 + 40 + 2 = 77,
        // and a full 90 px one gives 102, still clear of the time cell at 142.
        const int textWidth = metrics.horizontalAdvance(name);
        const QRect label = m_nameLabel->geometry();
        m_bestLuckMark->move(label.x() + (label.width() - textWidth) / 2 + textWidth + 2,
                             height() / 2 - 7);
        m_bestLuckMark->show();
    } else if (m_bestLuckMark) {
        // A refill can come while the tip is up, so the tip is closed along with the mark it
        // points to.
        m_bestLuckMark->hide();
        showBestLuckTip(false);
    }
    m_timeLabel->setText(RedPacketRules::timeText(result.grabTS));
    m_coinLabel->setText(QString::number(result.grabCoin));
}

// Does nothing on show before a best-luck receiver has made the mark, since the tip needs it as
// its anchor.
void CRedPacketsResultItem::showBestLuckTip(bool show) {
    if (!show) {
        if (m_bestLuckTip) m_bestLuckTip->close();
        return;
    }
    if (!m_bestLuckMark) return;
    if (!m_bestLuckTip) m_bestLuckTip = RedPacketTips::make(this);
    RedPacketTips::showAbove(m_bestLuckTip, QStringLiteral("手气最佳"), m_bestLuckMark);
}

bool CRedPacketsResultItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_bestLuckMark) {
        if (event->type() == QEvent::Enter) showBestLuckTip(true);
        if (event->type() == QEvent::Leave) showBestLuckTip(false);
    }
    return QWidget::eventFilter(watched, event);
}
