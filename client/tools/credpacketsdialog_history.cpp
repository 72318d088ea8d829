// The history page of the red packets dialog: the lesson's packets in the
// left column, one page of the open packet's receivers on the right.
#include "credpacketsdialog.h"

#include "chistoryleftbutton.h"
#include "core/csocketcontrol.h"
#include "credpacketsresultitem.h"
#include "redpacketrules.h"
#include "scrollwidget.h"
#include "smoothimagelabel.h"
#include "toastmessage.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const char kHistoryLineLook[] = "QLabel{background-color:rgba(255,255,255,0.1);}";
// The slim bar is 3 px wide on a transparent track. The two line rules of height 0 take the arrow
// buttons away, so the handle is the part that stays visible.
const char kSlimBar[] =
    "QScrollBar:vertical{border-style:solid;border-width:0px;width:3px;background:transparent;}"
    "QScrollBar::handle:vertical{border-style:solid;border-width:0px;border-radius:2px;width:3px;"
    "height:66px;background:rgba(255,255,255,0.1);}"
    "QScrollBar::handle:vertical:hover{background:rgba(255,255,255,0.1);}"
    "QScrollBar::add-page:vertical{background:transparent;}"
    "QScrollBar::sub-page:vertical{background:transparent;}"
    "QScrollBar::add-line:vertical{height:0px;}"
    "QScrollBar::sub-line:vertical{height:0px;}";
// pagerButton replaces %1 with "left" or "right". QString::arg fills both places at once, so
// "right" gives border-top-right-radius and border-bottom-right-radius, and only the outer side of
// that button is rounded.
const char kPagerLook[] =
    "QPushButton{border-style:solid;border-top-%1-radius:4px;border-bottom-%1-radius:4px;"
    "background-color:rgba(255,255,255,0.2);font-size:13px;color:#FFFFFF;}"
    "QPushButton:disabled{color:rgb(138,139,142);}";

// The parent owns what these helpers make, so nothing here is deleted by hand.
QWidget* historyWidget(QWidget* parent, const char* name, const QRect& geometry) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

QLabel* historyLabel(QWidget* parent, const char* name, const QRect& geometry, const char* look) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setStyleSheet(QLatin1String(look));
    return label;
}

// The picture and its line of an empty page.
QWidget* emptyPanel(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
    QWidget* panel = historyWidget(parent, name, geometry);
    // Child coordinates are relative to the panel, so only its size counts here, not its position.
    // For the 480 by 295 page the picture lands at (187, 87) and ends at y 168; the text line
    // starts at y 178, 10 px below it.
    const int w = geometry.width();
    const int h = geometry.height();
    historyLabel(panel, "nodata_picture", QRect(w / 2 - 53, h / 2 - 60, 106, 81),
                 "QLabel{border-image:url(:res/images/message/nodata.png);}");
    QLabel* line = historyLabel(panel, "nodata_text", QRect(w / 2 - 100, h / 2 + 31, 200, 20),
                                "QLabel{font-size:12px;color:rgba(255,255,255,0.8);}");
    line->setAlignment(Qt::AlignCenter);
    line->setText(text);
    return panel;
}

// Callers place their rows by hand on m_contentWidget and then fix its height, which gives the
// vertical bar its range.
CScrollWidget* slimScroll(QWidget* parent, const char* name, const QRect& geometry) {
    auto* scroll = new CScrollWidget(parent);
    scroll->setObjectName(QLatin1String(name));
    scroll->setGeometry(geometry);
    scroll->m_scrollArea->verticalScrollBar()->setStyleSheet(QLatin1String(kSlimBar));
    scroll->m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

QPushButton* pagerButton(QWidget* parent, const char* name, const QString& text,
                         const QRect& geometry, const char* roundedSide) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // Both pager buttons start disabled; setResultPage enables them once it knows the page and the
    // total.
    button->setEnabled(false);
    button->setStyleSheet(QString::fromLatin1(kPagerLook).arg(QLatin1String(roundedSide)));
    return button;
}

// A count of an answer below 0 reads as 0, with a line.
int countOrZero(SignalEventType code, const char* field, int value) {
    if (value >= 0) return value;
    RedPacketRules::logBadField(code, field, QStringLiteral("is %1; read as 0").arg(value));
    return 0;
}

// The sample answers of the test mode.
constexpr qint64 kSampleTs = 1600000000000;

RedPacketResults sampleReceiver() {
    RedPacketResults r;
    r.bestLuck = true;
    r.grabCoin = 2;
    r.grabTS = kSampleTs;
    r.username = QStringLiteral("dfadfadf");
    return r;
}

}  // namespace

// Builds the widgets with their connections and leaves the parts that depend on an answer hidden.
// Packet buttons and receiver rows are not made here: setRedPacketList and setResultPage add them
// as answers need them.
void CRedPacketsDialog::initHistoryPage() {
    // Each switch to the history tab calls this, so the guard keeps a second set of widgets and
    // connections from being made.
    if (m_historyPage) return;
    m_historyPage = historyWidget(m_mainWidget, "history_page", QRect(0, 105, 480, 295));
    const int W = m_historyPage->width();
    const int H = m_historyPage->height();

    m_noRecordPanel = emptyPanel(m_historyPage, "no_record", QRect(0, 0, W, H),
                                 QStringLiteral("暂无红包记录"));
    // The split of the 480 px width: the packet column takes x 0 to 86, the dividing line x 87,
    // and the right side the 392 px from x 88 on.
    m_historyContent = historyWidget(m_historyPage, "history_content", QRect(0, 0, W, H));
    historyLabel(m_historyContent, "top_line", QRect(0, 5, W, 1), kHistoryLineLook);
    historyLabel(m_historyContent, "column_line", QRect(87, 5, 1, H - 5), kHistoryLineLook);
    m_leftColumn = slimScroll(m_historyContent, "left_column", QRect(0, 5, 87, H - 5));
    m_noReceiverPanel = emptyPanel(m_historyContent, "no_receiver", QRect(88, 5, W - 88, H - 5),
                                   QStringLiteral("暂无领取记录"));

    // Covers the same area as the no_receiver panel. setResultPage shows one of the two and hides
    // the other.
    m_rightContent = historyWidget(m_historyPage, "right_content", QRect(88, 5, W - 88, H - 5));
    m_receiversLabel = historyLabel(m_rightContent, "receivers_label", QRect(65, 10, 140, 16), "");
    m_coinsLabel = historyLabel(m_rightContent, "coins_label", QRect(200, 10, 200, 16), "");
    QWidget* header = historyWidget(m_rightContent, "receivers_header", QRect(30, 36, 332, 28));
    header->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.2);}"));
    // The captions start at x 30, 142 and 254, each 60 px wide, so the last ends at 314 inside the
    // 332 px header. Their own transparent background is needed because the header's QWidget rule
    // also reaches its children.
    int x = 30;
    for (const char* caption : {"学生姓名", "领取时间", "领取数量"}) {
        QLabel* label = historyLabel(
            header, "header_caption", QRect(x, 0, 60, 28),
            "QLabel{background:transparent;font-size:12px;color:rgba(255,255,255,0.5);}");
        label->setText(QString::fromUtf8(caption));
        x += 112;
    }
    m_receiversList = slimScroll(m_rightContent, "receivers_list", QRect(30, 64, 332, 190));
    m_pagerBar = historyWidget(m_rightContent, "pager_bar", QRect(30, 264, 332, 20));
    m_nextPageButton =
        pagerButton(m_pagerBar, "next_page", QStringLiteral(">"), QRect(314, 0, 18, 16), "right");
    m_prevPageButton =
        pagerButton(m_pagerBar, "prev_page", QStringLiteral("<"), QRect(293, 0, 18, 16), "left");
    connect(m_nextPageButton, &QPushButton::clicked, this, &CRedPacketsDialog::onBtNextPageClicked);
    connect(m_prevPageButton, &QPushButton::clicked, this, &CRedPacketsDialog::onBtPrePageClicked);
    m_pageLabel = historyLabel(
        m_pagerBar, "page_label", QRect(190, 0, 100, 16),
        "QLabel{background:transparent;font-size:11px;color:rgba(255,255,255,0.5);}");
    m_pageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pageLabel->setText(QStringLiteral("1/1") + QStringLiteral("页"));

    // A sibling of the contents, not their parent: once raised it lies over them and mouse clicks
    // no longer reach the packet and pager buttons below while a request is out.
    m_loadingCover = historyWidget(m_historyPage, "loading_cover", QRect(0, 5, W, H));
    m_loadingCover->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(69,69,69,0.1);}"));
    auto* spinner = new CSmoothImageLabel(m_loadingCover);
    spinner->setObjectName(QStringLiteral("loading_spinner"));
    spinner->setGeometry(W / 2 - 20, H / 2 - 40, 40, 40);
    // Without its own rule the spinner would take the cover's QWidget background a second time.
    spinner->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    // QLabel::setMovie does not take ownership, so the movie gets the spinner as its parent and
    // goes with it.
    m_loadingMovie = new QMovie(QStringLiteral(":res/gif/wait.gif"), QByteArray(), spinner);
    m_loadingMovie->setScaledSize(QSize(40, 40));
    spinner->setMovie(m_loadingMovie);
    m_loadingMovie->start();

    // The group is exclusive by default, so checking one packet unchecks the one before. It starts
    // empty; setRedPacketList adds the buttons.
    m_leftGroup = new QButtonGroup(m_mainWidget);
    connect(m_leftGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CRedPacketsDialog::onHistoryLeftButtonClicked);

    // Children that were never hidden explicitly would appear together with the page when it is
    // shown. The cast gives the braced list a single element type, since m_leftColumn is a
    // CScrollWidget pointer and the others are QWidget pointers.
    for (QWidget* w : {static_cast<QWidget*>(m_leftColumn), m_noReceiverPanel, m_rightContent,
                       m_pagerBar, m_loadingCover, m_noRecordPanel, m_historyContent})
        w->hide();
}

// Asks for the list anew at each switch, so a packet sent in between can appear. The page has to
// be built before it is shown and covered, as showLoadingCover does nothing without a cover.
void CRedPacketsDialog::onBtSwitchHistoryClicked() {
    closeAmountTip();
    m_sendTab->setChecked(false);
    m_historyTab->setChecked(true);
    m_sendPage->hide();
    initHistoryPage();
    m_historyPage->show();
    showLoadingCover();
    CSocketControl::instance()->red_packet_list();
    auto packets = std::make_shared<QList<RedPacketsInfo>>();
    // The five sample packets share seq 1, so whichever of them is picked, the same packet is
    // asked for.
    for (int i = 0; i < 5; ++i) {
        RedPacketsInfo packet;
        packet.seq = 1;
        packet.ts = kSampleTs;
        packet.redPacketType = RedPacketRules::lucky();
        packets->append(packet);
    }
    armSamples({{SignalEventType::RED_PACKET_LIST_ACK, QStringLiteral("error"), 0, packets}});
}

void CRedPacketsDialog::showLoadingCover() {
    // The cover is null until the history page is built, and an answer may be handled before that.
    if (!m_loadingCover) return;
    m_loadingCover->show();
    m_loadingCover->raise();
}

void CRedPacketsDialog::hideLoadingCover() {
    if (m_loadingCover) m_loadingCover->hide();
}

void CRedPacketsDialog::onPacketListAnswer(SignalEventType code, const QString& text, int value,
                                           const RedPacketsPayload& payload) {
    // Taken off before any check, so a failed or unreadable answer does not leave the page
    // blocked.
    hideLoadingCover();
    const auto* packets = CRedPacketsResponseHub::payloadAs<QList<RedPacketsInfo>>(code, payload);
    // readable has to stand first: it shows the failure toast or logs the missing payload, and a
    // null test before it would end the condition without either.
    if (!readable(code, text, value, payload, QStringLiteral("请求失败，请重新打开")) || !packets ||
        !m_historyPage)
        return;
    setRedPacketList(RedPacketRules::capped(code, "data", *packets, "packets"));
}

// Buttons are reused by position, not deleted. After a list of 5, a list of 3 refills buttons 0 to
// 2 and hides 3 and 4; a later list of 6 refills all 5 and makes one more. Ends by opening the
// first packet, which sends the next request.
void CRedPacketsDialog::setRedPacketList(const QList<RedPacketsInfo>& packets) {
    if (!m_historyPage) return;
    if (packets.isEmpty()) {
        m_noRecordPanel->show();
        m_historyContent->hide();
        return;
    }
    m_noRecordPanel->hide();
    m_historyContent->show();
    QWidget* column = m_leftColumn->m_contentWidget;
    for (int i = 0; i < packets.size(); ++i) {
        const RedPacketsInfo& packet = packets.at(i);
        if (packet.ts <= 0)
            RedPacketRules::logBadField(SignalEventType::RED_PACKET_LIST_ACK, "ts",
                                        QStringLiteral("of packet %1 is %2; shown as --:--")
                                            .arg(packet.seq)
                                            .arg(packet.ts));
        CHistoryLeftButton* button = nullptr;
        if (i < m_leftButtons.size()) {
            button = m_leftButtons.at(i);
        } else {
            button = new CHistoryLeftButton(column);
            // Buttons stand 34 px apart: the third is at y 78, and three packets make the column
            // 112 px high.
            button->move(15, 10 + 34 * i);
            m_leftGroup->addButton(button);
            m_leftButtons.append(button);
        }
        button->setRedPacket(packet);
        // Needed for both kinds of button: a new child of a visible parent starts hidden, and a
        // reused one may have been hidden by a shorter list.
        button->show();
    }
    for (int i = packets.size(); i < m_leftButtons.size(); ++i) m_leftButtons.at(i)->hide();
    column->setFixedHeight(34 * packets.size() + 10);
    m_leftColumn->show();
    if (!m_leftGroup->buttons().isEmpty()) {
        // Buttons join the group in list order, so its first one holds packets.at(0).
        QAbstractButton* first = m_leftGroup->buttons().first();
        first->setChecked(true);
        // setChecked does not make the group emit buttonClicked, so the slot is called directly;
        // otherwise the packet would look picked without its receivers being asked for.
        onHistoryLeftButtonClicked(first);
    }
}

// Reached by a user's click and from setRedPacketList. The cast also turns away a null button.
void CRedPacketsDialog::onHistoryLeftButtonClicked(QAbstractButton* button) {
    if (!qobject_cast<QPushButton*>(button)) return;
    // Stored before the request, which reads the id from this member, as do later page turns. It
    // is read as 64 bits because an int would cut large ids.
    m_openPacketSeq = button->property(CHistoryLeftButton::kSeqProperty).toLongLong();
    requestResultPage(1, 1, true);
}

// m_openPacketSeq must already name the packet. pageNum goes to the server, while samplePage only
// numbers the test answer, so the two may differ at the ends.
void CRedPacketsDialog::requestResultPage(int pageNum, int samplePage, bool opening) {
    CSocketControl::instance()->red_packet_info(m_openPacketSeq, pageNum);
    showLoadingCover();
    // The test mode's answer: a first page with its totals, or a turned one.
    auto page = std::make_shared<RedPacketResultsPage>();
    page->pageNum = samplePage;
    page->totalPage = 3;
    if (opening)
        page->grabStuCount = page->awardStuCount = page->grabCoinAmount = page->awardCoinAmount =
            1000;
    // A just opened packet gets 6 sample rows, a turned page 3, so the two can be told apart and
    // the reuse of rows is exercised.
    for (int i = 0; i < (opening ? 6 : 3); ++i) page->results.append(sampleReceiver());
    armSamples({{SignalEventType::RED_PACKET_INFO_ACK, QStringLiteral("error"), 0, page}});
}

// The request stops at the ends; the test mode's sample is the page beside
// the current one whatever it is.
void CRedPacketsDialog::onBtNextPageClicked() {
    // The current page is the last one shown, not the last one asked for. If page 3 fails to
    // arrive while page 2 is shown, the next click asks for 3 again. On page 3 of 3 the request is
    // min(4, 3) = 3.
    const int current = m_resultPage.pageNum;
    requestResultPage(qMin(current + 1, m_resultPage.totalPage), current + 1, false);
}

void CRedPacketsDialog::onBtPrePageClicked() {
    // On page 1 the request stays max(0, 1) = 1, while the sample is numbered 0, which
    // onResultPageAnswer then reads as 1.
    const int current = m_resultPage.pageNum;
    requestResultPage(qMax(current - 1, 1), current - 1, false);
}

// Repairs the numbers of an answer before anything is shown, so setResultPage can rely on counts
// of at least 0 and page numbers of at least 1.
void CRedPacketsDialog::onResultPageAnswer(SignalEventType code, const QString& text, int value,
                                           const RedPacketsPayload& payload) {
    hideLoadingCover();
    const auto* received = CRedPacketsResponseHub::payloadAs<RedPacketResultsPage>(code, payload);
    if (!readable(code, text, value, payload, QStringLiteral("请求失败")) || !received ||
        !m_historyPage)
        return;
    // A copy, because the payload is read through a const pointer and the repairs below write into
    // the page.
    RedPacketResultsPage page = *received;
    page.grabStuCount = countOrZero(code, "grabStuCount", page.grabStuCount);
    page.awardStuCount = countOrZero(code, "awardStuCount", page.awardStuCount);
    page.grabCoinAmount = countOrZero(code, "grabCoinAmount", page.grabCoinAmount);
    page.awardCoinAmount = countOrZero(code, "awardCoinAmount", page.awardCoinAmount);
    // Writes through the reference into the copied page. An answer with pageNum 0 and totalPage 0
    // becomes page 1 of 1, for which the pager is hidden.
    const auto atLeastOne = [code](const char* field, int& number) {
        if (number >= 1) return;
        RedPacketRules::logBadField(code, field, QStringLiteral("is %1; read as 1").arg(number));
        number = 1;
    };
    atLeastOne("pageNum", page.pageNum);
    atLeastOne("totalPage", page.totalPage);
    // Capped before the loop, so only rows that will be shown are checked and logged.
    page.results = RedPacketRules::capped(code, "redPacketResults", page.results, "rows");
    for (RedPacketResults& row : page.results) {
        if (row.username.isEmpty())
            RedPacketRules::logBadField(code, "username",
                                        QStringLiteral("is empty; the row shows without a name"));
        if (row.grabTS <= 0)
            RedPacketRules::logBadField(code, "grabTS",
                                        QStringLiteral("is %1; shown as --:--").arg(row.grabTS));
        row.grabCoin = countOrZero(code, "grabCoin", row.grabCoin);
    }
    setResultPage(page);
}

// Fills the right side from one repaired page. Rows are reused by position as in setRedPacketList.
void CRedPacketsDialog::setResultPage(const RedPacketResultsPage& page) {
    if (!m_historyPage) return;
    // The pager is a child of m_rightContent and disappears with it, so no page can be turned from
    // the empty panel. The stored page numbers stay as they were.
    if (page.results.isEmpty()) {
        m_noReceiverPanel->show();
        m_rightContent->hide();
        return;
    }
    m_noReceiverPanel->hide();
    m_rightContent->show();
    // These two numbers are what the pager slots count from; the rows and totals go straight into
    // the widgets.
    m_resultPage.pageNum = page.pageNum;
    m_resultPage.totalPage = page.totalPage;
    m_receiversLabel->setText(
        QStringLiteral("<div style='color:#f0f0f0;font-size:12px;font-weight:400;'>领取人数: <span "
                       "style='color:#44D27D; font-size:12px;'>%1</span>/%2人</div>")
            .arg(page.grabStuCount)
            .arg(page.awardStuCount));
    m_coinsLabel->setText(
        QStringLiteral("<div style='color:#f0f0f0;font-size:12px;font-weight:400;'>领取金额: <span "
                       "style='color:#44D27D; font-size:12px;'>%1</span>/%2星豆</div>")
            .arg(page.grabCoinAmount)
            .arg(page.awardCoinAmount));
    QWidget* list = m_receiversList->m_contentWidget;
    for (int i = 0; i < page.results.size(); ++i) {
        CRedPacketsResultItem* item = nullptr;
        if (i < m_resultItems.size()) {
            item = m_resultItems.at(i);
        } else {
            item = new CRedPacketsResultItem(list);
            item->move(0, 28 * i);
            m_resultItems.append(item);
        }
        item->setResult(page.results.at(i));
        item->show();
    }
    for (int i = page.results.size(); i < m_resultItems.size(); ++i) m_resultItems.at(i)->hide();
    // Rows take 28 px each and the view is 190 px high: 6 rows need 168 and fit, 7 need 196 and
    // scroll.
    list->setFixedHeight(28 * page.results.size());
    m_receiversList->show();
    // The list widget is kept between pages, so without this a new page would open at the old
    // scroll offset.
    m_receiversList->m_scrollArea->verticalScrollBar()->setValue(0);
    m_pageLabel->setText(QStringLiteral("%1/%2").arg(page.pageNum).arg(page.totalPage) +
                         QStringLiteral("页"));
    if (page.totalPage < 2) {
        m_pagerBar->hide();
    } else {
        m_pagerBar->show();
        // On page 1 of 3 only next is enabled, on 2 of 3 both, on 3 of 3 only previous.
        m_nextPageButton->setEnabled(page.pageNum < page.totalPage);
        m_prevPageButton->setEnabled(page.pageNum > 1);
    }
}
