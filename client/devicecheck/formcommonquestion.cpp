/*
 * Builds the question page in one pass from the constructor and collects pass or fail verdicts in
 * a single map with one entry per check. startCheck() asks for the update result at once and,
 * after a short delay, starts the pings and the two samplers. Their answers come back through
 * small slots that all end in recordResult(), which decides whether the error mark shows. The same
 * map is read when the user asks for online help. stopCheck(), run from the destructor, cuts every
 * source of late answers before the page goes away.
 */
#include "formcommonquestion.h"

#include "api/ktnetworkrequest.h"
#include "clientupdatecheck.h"
#include "cpuinfo.h"
#include "expandcontractwidget.h"
#include "helpchecks.h"
#include "helppageparts.h"
#include "iconbutton.h"
#include "memoryinfo.h"
#include "networkinfo.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kQuestionPageWidth = 650;
constexpr int kQuestionPageHeight = 502;
constexpr int kSilentCheckStartMs = 200;
// More would freeze the page for seconds while it is built; nobody reads them.
constexpr int kShownQuestions = 200;

// The object name is the key by which the page's style sheet finds the button, so a new name here
// needs a matching selector. Without focus, a click on the button leaves the keyboard with the
// scroll area.
CIconButton* pageButton(const char* name, ushort glyph, const QString& text, QWidget* parent) {
    auto* button = new CIconButton(parent, 1);
    button->setObjectName(QString::fromLatin1(name));
    button->setIconAndText(QChar(glyph), text);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// The selectors match object names given in initUi() and in the helpers it calls. A renamed widget
// raises no error; it just loses its look.
FormCommonQuestion::FormCommonQuestion(QWidget* parent) : QWidget(parent) {
    initUi();
    setStyleSheet(QStringLiteral(
        "FormCommonQuestion{background:#FFFFFF;}"
        "QLabel#title_label{font-size:16px;color:#333333;}"
        "QPushButton#close_button{border:none;background:transparent;color:#999999;}"
        "QLabel#head_separator,QLabel#bottom_separator,QLabel#separator_label"
        "{background:#EEEEEE;}"
        "QScrollArea#content_area{border:none;background:transparent;}"
        "QWidget#area_widget{background:transparent;}"
        "QScrollArea#content_area QScrollBar:vertical{width:4px;background:transparent;margin:0px;}"
        "QScrollArea#content_area QScrollBar::handle:vertical"
        "{background:#D8D8D8;border-radius:2px;min-height:20px;}"
        "QScrollArea#content_area QScrollBar::add-line:vertical,"
        "QScrollArea#content_area QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollArea#content_area QScrollBar::add-page:vertical,"
        "QScrollArea#content_area QScrollBar::sub-page:vertical{background:transparent;}"
        "QPushButton#online_help,QPushButton#device_info{border:none;background:transparent;}"
        "QPushButton#online_help QLabel,QPushButton#device_info QLabel"
        "{font-size:14px;color:#333333;background:transparent;}"
        "QLabel#device_error_label{color:#F32735;background:transparent;}"));
}

FormCommonQuestion::~FormCommonQuestion() {
    stopCheck();
}

void FormCommonQuestion::initUi() {
    setFixedSize(kQuestionPageWidth, kQuestionPageHeight);
    // Has to come before the first iconFont() call below.
    VoClientGlobal::loadIconFont();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 15, 20, 15);
    header->setSpacing(0);
    auto* title = new QLabel(tr("Common Question"), this);
    title->setObjectName(QStringLiteral("title_label"));
    title->setAlignment(Qt::AlignCenter);
    QPushButton* close = HelpPageParts::glyphButton("close_button", 0xE653, 16, this);
    // The 20 px spacer in front of the title stands against the close button behind it. Without it
    // the centred title would sit about 10 px further left.
    header->addSpacing(20);
    header->addWidget(title);
    header->addWidget(close);
    page->addLayout(header);
    page->addWidget(HelpPageParts::separatorLine("head_separator", this));

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 12, 10, 12);
    content->setSpacing(14);
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("content_area"));
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setContextMenuPolicy(Qt::NoContextMenu);
    area->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    area->viewport()->setAutoFillBackground(false);
    // The inner widget follows the viewport's width. As the horizontal bar is switched off,
    // anything wider than the viewport could not be scrolled to.
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::StrongFocus);
    auto* areaWidget = new QWidget(area);
    areaWidget->setObjectName(QStringLiteral("area_widget"));
    m_questionLayout = new QVBoxLayout(areaWidget);
    m_questionLayout->setContentsMargins(0, 0, 0, 0);
    m_questionLayout->setSpacing(16);
    // Filled before setWidget(), because QScrollArea expects the widget to have its layout by the
    // time it is handed over.
    addQuestions();
    area->setWidget(areaWidget);
    content->addWidget(area);
    page->addLayout(content);
    page->addWidget(HelpPageParts::separatorLine("bottom_separator", this));

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    m_onlineHelpButton = pageButton("online_help", 0xE707, tr("Online"), this);
    m_onlineHelpButton->setFixedSize(120, 30);
    auto* middle = new QLabel(this);
    middle->setObjectName(QStringLiteral("separator_label"));
    middle->setFixedSize(1, 59);
    auto* deviceInfoWidget = new QWidget(this);
    deviceInfoWidget->setObjectName(QStringLiteral("device_info_widget"));
    deviceInfoWidget->setFixedSize(120, 30);
    auto* deviceInfoRow = new QHBoxLayout(deviceInfoWidget);
    deviceInfoRow->setContentsMargins(0, 0, 0, 0);
    deviceInfoRow->setSpacing(0);
    m_deviceInfoButton = pageButton("device_info", 0xE703, tr("Device Info"), deviceInfoWidget);
    // Button and mark fill the box exactly: 104 + 16 = 120. While the mark is hidden the layout
    // skips it and the stretch takes its 16 px, so the button does not move when the mark appears.
    m_deviceInfoButton->setFixedSize(104, 30);
    m_deviceErrorLabel = new QLabel(deviceInfoWidget);
    m_deviceErrorLabel->setObjectName(QStringLiteral("device_error_label"));
    // The mark is a glyph of the icon font. Its style rule sets only colours, since a font given
    // there would win over this one.
    m_deviceErrorLabel->setFont(VoClientGlobal::iconFont(16));
    m_deviceErrorLabel->setText(QString(QChar(0xE6FF)));
    m_deviceErrorLabel->setFixedSize(16, 16);
    m_deviceErrorLabel->hide();
    deviceInfoRow->addWidget(m_deviceInfoButton);
    deviceInfoRow->addWidget(m_deviceErrorLabel);
    deviceInfoRow->addStretch();
    // Four equal stretches share what the fixed widths leave: 650 - 120 - 1 - 120 = 409 px, about
    // 102 px each. That keeps the divider in the middle of the page.
    bottom->addStretch();
    bottom->addWidget(m_onlineHelpButton);
    bottom->addStretch();
    bottom->addWidget(middle, 0, Qt::AlignCenter);
    bottom->addStretch();
    bottom->addWidget(deviceInfoWidget);
    bottom->addStretch();
    page->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &FormCommonQuestion::sigClose);
    // The verdict is read at the moment of the click. If checks are still running, it tells only
    // of failures recorded so far.
    connect(m_onlineHelpButton, &QPushButton::clicked, this,
            [this] { emit sigGotoOnlineHelp(isAllPassed()); });
    connect(m_deviceInfoButton, &QPushButton::clicked, this, &FormCommonQuestion::sigGotoDeviceInfo);
}

void FormCommonQuestion::addQuestions() {
    QWidget* areaWidget = m_questionLayout->parentWidget();
    CKtNetworkRequest* service = CKtNetworkRequest::instance();
    // A copy, so the loop's references stay valid even if the core's list is replaced meanwhile.
    const QVector<CommonQuestion> questions = CKtVoCore::instance()->m_commonQuestions;
    // Without the service the questions still show and open; only the rating signal stays
    // unconnected. With no questions there is nothing to rate, so nothing is logged.
    if (!service && !questions.isEmpty())
        qWarning() << "FormCommonQuestion: no service object, ratings are not sent";
    // With 250 questions, 200 are built and the log names both numbers; with 30, all 30 are built
    // and nothing is logged.
    const int shown = std::min<int>(questions.size(), kShownQuestions);
    if (shown < questions.size())
        qWarning() << "FormCommonQuestion:" << questions.size() << "questions, the first"
                   << shown << "shown";
    for (int i = 0; i < shown; ++i) {
        const CommonQuestion& question = questions.at(i);
        // Only logged: a question without a title still gets its item, so positions in the log
        // (counted from 1) match those on the page.
        if (question.title.trimmed().isEmpty())
            qWarning() << "FormCommonQuestion: question" << i + 1 << "(id" << question.id
                       << ") has no title";
        auto* item = new CExpandContractWidget(i, areaWidget, question.id);
        item->setObjectName(QStringLiteral("question_item"));
        item->setQuestion(question.title);
        item->setContent(question.content);
        item->loadImage(question.img);
        m_questionLayout->addWidget(item);
        // The item reports what the user wants and the page sets the state, because opening one
        // item means closing others that the item knows nothing of.
        connect(item, &CExpandContractWidget::sigExpandContract, this, [this, item](bool expand) {
            if (expand)
                expandOnly(item);
            else
                item->setExpand(false);
        });
        // Straight to the service: the page has nothing to add to a rating.
        if (service)
            connect(item, &CExpandContractWidget::sigFeedback, service,
                    &CKtNetworkRequest::lessonHelpFeedback, Qt::UniqueConnection);
    }
    // Must stay last: it takes up the spare height, so a short list keeps to the top instead of
    // being spread over the area.
    m_questionLayout->addStretch(2);
}

// Closes whatever is open, the item itself included, and only then opens the item, so two are
// never left open. The stretch at the end of the layout has no widget; the cast then gives null
// and the entry is skipped.
void FormCommonQuestion::expandOnly(CExpandContractWidget* item) {
    for (int i = 0; i < m_questionLayout->count(); ++i) {
        auto* other = qobject_cast<CExpandContractWidget*>(m_questionLayout->itemAt(i)->widget());
        if (other && other->isExpanded()) other->setExpand(false);
    }
    item->setExpand(true);
}

void FormCommonQuestion::setDeviceErrorVisible(bool visible) {
    m_deviceErrorLabel->setVisible(visible);
}

bool FormCommonQuestion::isAllPassed() const {
    return !m_verdicts.values().contains(false);
}

// A QWidget subclass does not paint its style sheet background by itself; the white page
// background depends on this override.
void FormCommonQuestion::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    HelpPageParts::paintStyledBackground(this);
}

void FormCommonQuestion::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    HelpPageParts::roundCorners(this);
}

// ---- The silent check ----------------------------------------------------------------

void FormCommonQuestion::startCheck() {
    if (m_checkStarted) {
        qInfo() << "FormCommonQuestion: the silent check runs already";
        return;
    }
    // Nothing clears this flag, so a second call is dropped even after all verdicts are in. A
    // second runChecks() would overwrite the pointers to the samplers and pings still in use.
    m_checkStarted = true;
    if (!m_clientUpdate) {
        m_clientUpdate = IClientUpdateCheck::create();
        if (m_clientUpdate)
            connect(m_clientUpdate, &IClientUpdateCheck::sigCheckUpdateResult, this,
                    &FormCommonQuestion::onCheckUpdateResult);
    }
    // Called after the connect above, so a result raised during the call itself is not missed.
    if (m_clientUpdate) m_clientUpdate->checkUpdate(false);
    // With the page as context, Qt drops the timer if the page is destroyed within the 200 ms.
    QTimer::singleShot(kSilentCheckStartMs, this, &FormCommonQuestion::runChecks);
}

void FormCommonQuestion::runChecks() {
    // Each ping has its own thread and worker, so a slow answer from one host does not hold up the
    // other. releasePing() later needs the same pairs.
    HelpChecks::startPing(m_netThread, m_netWorker, HelpChecks::webHost(), this,
                          [this](double delay) { getNetworkDelay(delay); });
    HelpChecks::startPing(m_serviceThread, m_serviceWorker, HelpChecks::serviceHost(), this,
                          [this](double delay) { getServiceDelay(delay); });
    // The samplers belong to the page as Qt children; the QPointer members only watch them and
    // turn null if they go first.
    m_cpuInfo = new CPUInfo(this);
    connect(m_cpuInfo, &CPUInfo::sigSendCPUInfo, this, &FormCommonQuestion::onUpdateCPUInfo);
    m_memInfo = new MemoryInfo(this);
    connect(m_memInfo, &MemoryInfo::sigSendMemoryInfo, this, &FormCommonQuestion::onUpdateMemInfo);
    // These two verdicts are known on the spot. The other five arrive later, in no fixed order.
    recordResult(QString::fromLatin1(HelpChecks::kMicrophone),
                 HelpChecks::microphone(HelpChecks::microphones()));
    recordResult(QString::fromLatin1(HelpChecks::kSystemVersion), HelpChecks::systemVersion());
}

void FormCommonQuestion::stopCheck() {
    if (m_clientUpdate) {
        // deleteLater() keeps the checker alive until the event loop runs again, possibly longer
        // than the page, so its signals are cut first.
        disconnect(m_clientUpdate, nullptr, this, nullptr);
        m_clientUpdate->deleteLater();
        m_clientUpdate = nullptr;
    }
    // The samplers are deleted by the QWidget base destructor, after this class's members are
    // gone. Once disconnected, a last signal cannot reach a slot that would write to m_verdicts.
    // Both are null if the check never ran.
    for (QObject* sampler : {static_cast<QObject*>(m_cpuInfo), static_cast<QObject*>(m_memInfo)})
        if (sampler) disconnect(sampler, nullptr, nullptr, nullptr);
    m_cpuInfo = nullptr;
    m_memInfo = nullptr;
    HelpChecks::releasePing(m_netThread, m_netWorker);
    HelpChecks::releasePing(m_serviceThread, m_serviceWorker);
}

// Like the slots below, it keeps no reading: HelpChecks holds the limits and turns the value into
// a verdict, and only that is stored.
void FormCommonQuestion::getNetworkDelay(double delay) {
    recordResult(QString::fromLatin1(HelpChecks::kNetDelay), HelpChecks::netDelay(delay));
}

void FormCommonQuestion::getServiceDelay(double delay) {
    recordResult(QString::fromLatin1(HelpChecks::kServerDelay), HelpChecks::serverDelay(delay));
}

// stopCheck() clears m_clientUpdate, so a result delivered after it is ignored.
void FormCommonQuestion::onCheckUpdateResult(bool bUpdate, bool bEnterClass) {
    Q_UNUSED(bEnterClass)
    if (!m_clientUpdate) return;
    recordResult(QString::fromLatin1(HelpChecks::kClientVersion), HelpChecks::clientVersion(bUpdate));
}

void FormCommonQuestion::onUpdateCPUInfo(QString value) {
    recordResult(QString::fromLatin1(HelpChecks::kCpu), HelpChecks::cpuUtility(value));
}

void FormCommonQuestion::onUpdateMemInfo(QString value) {
    recordResult(QString::fromLatin1(HelpChecks::kMemory), HelpChecks::memoryOccupancy(value));
}

void FormCommonQuestion::recordResult(const QString& key, bool pass) {
    // A repeated sample replaces the earlier verdict and leaves the map's size alone, so the size
    // counts different checks, not answers. The mark waits until all are in and then follows every
    // change: a failed CPU sample shows it, and a later good one hides it if nothing else failed.
    m_verdicts[key] = pass;
    // A teacher's mark changes only when the help centre comes back here.
    if (CKtVoCore::instance()->isSelfStudent() && m_verdicts.size() == HelpChecks::kCheckCount)
        setDeviceErrorVisible(!isAllPassed());
}
