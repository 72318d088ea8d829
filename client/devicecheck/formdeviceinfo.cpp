/*
 * Builds a page of seven check rows and runs one round of measurements over them at a time.
 * startCheck ends the previous run, sets the rows loading, asks for the client version at once and
 * begins the other checks after a short delay. Each answer fills its row and passes through
 * recordResult, which counts verdicts until every row has one. Only then is the outcome tracked
 * and, where the page has the button, online help unlocked. The run number m_run ties delayed
 * answers to the run that asked for them.
 */
#include "formdeviceinfo.h"

#include "chelplistitem.h"
#include "clientupdatecheck.h"
#include "cpuinfo.h"
#include "helpchecks.h"
#include "helppageparts.h"
#include "memoryinfo.h"
#include "networkinfo.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kDeviceInfoWidth = 650;
constexpr int kDeviceInfoHeight = 502;
// Time between the rows starting to load and the measurements starting; the client version check
// does not wait for it.
constexpr int kDeviceInfoStartMs = 200;

// The tracking parameter of each figure; the client version has none.
struct TrackedHelpFigure {
    const char* key;
    const char* parameter;
};
// Each key is looked up in m_figures, so it must be one that recordResult is called with. A key
// with no stored figure is left out of the parameters without notice.
constexpr TrackedHelpFigure kTrackedHelpFigures[] = {
    {HelpChecks::kCpu, "cpu"},           {HelpChecks::kMemory, "mem"},
    {HelpChecks::kNetDelay, "net"},      {HelpChecks::kServerDelay, "service"},
    {HelpChecks::kMicrophone, "mic"},    {HelpChecks::kSystemVersion, "os"},
};

}  // namespace

FormDeviceInfo::FormDeviceInfo(QWidget* parent) : QWidget(parent) {
    initUi();
    setStyleSheet(QStringLiteral(
        "FormDeviceInfo{background:#FFFFFF;border-radius:8px;}"
        "QLabel#title_label{font-size:16px;color:#333333;}"
        "QLabel#head_separator,QLabel#bottom_separator{background:#EEEEEE;}"
        "QPushButton#back_button,QPushButton#close_button"
        "{border:none;background:transparent;color:#999999;}"
        "QLabel#tip_label{font-size:12px;color:#999999;}"
        "QPushButton#online_help{border:none;background:transparent;font-size:14px;"
        "color:rgba(51,146,255,1);}"
        "QPushButton#online_help:disabled{color:rgba(153,153,153,1);}"));
}

// The child widgets still exist in this body, as ~QWidget deletes them later, so stopCheck can
// still reach the online help button.
FormDeviceInfo::~FormDeviceInfo() {
    stopCheck();
}

void FormDeviceInfo::initUi() {
    setFixedSize(kDeviceInfoWidth, kDeviceInfoHeight);
    const bool student = CKtVoCore::instance()->isSelfStudent();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    QPushButton* back = nullptr;
    QPushButton* close = nullptr;
    page->addLayout(HelpPageParts::headerRow(tr("Device Info"), this, &back, &close));
    back->setVisible(student);
    page->addWidget(HelpPageParts::separatorLine("head_separator", this));

    // The item count of this layout is the number of verdicts recordResult waits for. A spacer or
    // separator added here would raise it from 7 to 8 and no run would complete, so those belong
    // in the outer layout.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 12, 0, 10);
    m_rowsLayout->setSpacing(13);
    // Each entry carries the address of a row member, so the loop both creates the row and sets
    // the member the checks use later. A new row also needs a place in startCheck's list and a
    // check that records a verdict for it.
    const struct {
        CHelpListItem** row;
        QString title;
        const char* icon;
    } rows[] = {
        {&m_cpuItem, tr("CPU Utilization"), ":/res/images/help_center/test_cpu.png"},
        {&m_memItem, tr("Memory Avaliable"), ":/res/images/help_center/test_mem.png"},
        {&m_netItem, tr("Network Delay"), ":/res/images/help_center/test_net.png"},
        {&m_serviceItem, tr("Service Delay"), ":/res/images/help_center/test_service.png"},
        {&m_micItem, tr("Microphone"), ":/res/images/help_center/test_mic.png"},
        {&m_osItem, tr("System Version"), ":/res/images/help_center/test_os.png"},
        {&m_versionItem, tr("Exe Version"), ":/res/images/help_center/test_version.png"},
    };
    for (const auto& r : rows) {
        *r.row = new CHelpListItem(r.title, this);
        (*r.row)->setIcon(QLatin1String(r.icon));
        m_rowsLayout->addWidget(*r.row);
    }
    page->addLayout(m_rowsLayout);
    page->addStretch();
    page->addWidget(HelpPageParts::separatorLine("bottom_separator", this));

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(20, 15, 20, 15);
    bottom->setSpacing(0);
    auto* tip = new QLabel(tr("You can also try to re-enter the classroom"), this);
    tip->setObjectName(QStringLiteral("tip_label"));
    // Students get no online help button: m_onlineHelpButton stays null for them, and code using
    // it must allow for that.
    if (student) {
        bottom->addStretch();
        bottom->addWidget(tip);
        bottom->addStretch();
    } else {
        m_onlineHelpButton = new QPushButton(tr("Online"), this);
        m_onlineHelpButton->setObjectName(QStringLiteral("online_help"));
        m_onlineHelpButton->setFlat(true);
        m_onlineHelpButton->setFocusPolicy(Qt::NoFocus);
        // State and cursor are set as a pair here because setOnlineHelpEnabled returns early when
        // the state already matches, and would then not put the cursor right.
        m_onlineHelpButton->setEnabled(false);
        m_onlineHelpButton->setCursor(Qt::ForbiddenCursor);
        bottom->addWidget(tip);
        bottom->addStretch();
        bottom->addWidget(m_onlineHelpButton);
        connect(m_onlineHelpButton, &QPushButton::clicked, this,
                [this] { emit sigGotoOnlineHelp(isAllPassed()); });
    }
    page->addLayout(bottom);

    connect(back, &QPushButton::clicked, this,
            [this] { emit sigGotoCommonQuestion(isAllPassed()); });
    connect(close, &QPushButton::clicked, this, &FormDeviceInfo::sigClose);
}

// Qt does not by itself draw a style sheet's background for a QWidget subclass, so the white
// rounded page set in the constructor depends on this override.
void FormDeviceInfo::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event)
    HelpPageParts::paintStyledBackground(this);
}

// Looks only at the verdicts recorded so far, so the answer can change during a run: with CPU
// passed and the rest open it is true, and a failed memory check then turns it false.
bool FormDeviceInfo::isAllPassed() const {
    return !m_verdicts.values().contains(false);
}

// ---- A run ---------------------------------------------------------------------------

void FormDeviceInfo::startCheck() {
    // Has to come before the setup below, since it clears the verdicts and lets go of the old
    // checkers whose members are about to be filled again.
    stopCheck();
    // With two starts inside 200 ms, the first timer holds 1 while m_run is already 2, so just the
    // second one reaches runChecks.
    const quint64 run = ++m_run;
    for (CHelpListItem* row : {m_cpuItem, m_memItem, m_netItem, m_serviceItem, m_micItem,
                               m_osItem, m_versionItem})
        row->startLoading();
    m_clientUpdate = IClientUpdateCheck::create();
    if (m_clientUpdate) {
        // The member is set, the row is loading and the slot is connected before checkUpdate is
        // called, so even an answer given during that call is accepted and is not covered by a
        // later startLoading.
        connect(m_clientUpdate, &IClientUpdateCheck::sigCheckUpdateResult, this,
                &FormDeviceInfo::onCheckUpdateResult);
        m_clientUpdate->checkUpdate(false);
    }
    // An earlier run's timer still pending starts nothing.
    QTimer::singleShot(kDeviceInfoStartMs, this, [this, run] {
        if (run == m_run) runChecks();
    });
}

void FormDeviceInfo::runChecks() {
    const quint64 run = m_run;
    // Answers already on their way when their run ended are not this run's.
    const auto ofThisRun = [this, run](void (FormDeviceInfo::*slot)(double)) {
        // Run number and slot are captured by value because an answer may come after runChecks has
        // returned. An answer holding run 3 while m_run is 4 is logged and dropped; otherwise the
        // delay goes on to the slot.
        return [this, run, slot](double delay) {
            if (run != m_run) {
                qInfo() << "FormDeviceInfo: a ping of an ended run answered" << delay
                        << "ms, dropped";
                return;
            }
            (this->*slot)(delay);
        };
    };
    HelpChecks::startPing(m_netThread, m_netWorker, HelpChecks::webHost(), this,
                          ofThisRun(&FormDeviceInfo::getNetworkDelay));
    HelpChecks::startPing(m_serviceThread, m_serviceWorker, HelpChecks::serviceHost(), this,
                          ofThisRun(&FormDeviceInfo::getServiceDelay));
    m_cpuInfo = new CPUInfo(this);
    connect(m_cpuInfo, &CPUInfo::sigSendCPUInfo, this, &FormDeviceInfo::onUpdateCPUInfo);
    m_memInfo = new MemoryInfo(this);
    connect(m_memInfo, &MemoryInfo::sigSendMemoryInfo, this, &FormDeviceInfo::onUpdateMemInfo);
    // These two checks answer within the call, so their rows are settled when runChecks returns;
    // the pings and samplers report through callbacks.
    checkMicrophone();
    checkSystemVersion();
}

// Drops the checkers and the results but leaves the rows as they look and m_run as it is;
// startCheck takes care of both.
void FormDeviceInfo::stopCheck() {
    if (m_clientUpdate) {
        // Cut off first so that nothing sent during deletion reaches the page.
        disconnect(m_clientUpdate, nullptr, this, nullptr);
        delete m_clientUpdate;
        m_clientUpdate = nullptr;
    }
    // Gone rather than kept: a sampler that never reports would sample on.
    for (QObject* sampler : {static_cast<QObject*>(m_cpuInfo), static_cast<QObject*>(m_memInfo)}) {
        if (!sampler) continue;
        // deleteLater keeps the object alive until the event loop gets to it, so its signals are
        // cut now; a last sample could otherwise land in the next run.
        disconnect(sampler, nullptr, nullptr, nullptr);
        sampler->deleteLater();
    }
    m_cpuInfo = nullptr;
    m_memInfo = nullptr;
    HelpChecks::releasePing(m_netThread, m_netWorker);
    HelpChecks::releasePing(m_serviceThread, m_serviceWorker);
    // Verdicts left over would count towards the next run, which could then complete with rows
    // still loading.
    m_verdicts.clear();
    m_figures.clear();
    setOnlineHelpEnabled(false);
}

// ---- The rows ------------------------------------------------------------------------

void FormDeviceInfo::onUpdateCPUInfo(QString value) {
    // A value of "37" is judged as it came and shown as "37%"; the closing percent sign of the
    // pattern is literal.
    showThresholdRow(m_cpuItem, HelpChecks::kCpu, HelpChecks::cpuUtility(value),
                     QStringLiteral("%1%").arg(value), tr("your CPU is ok, goto lesson"),
                     tr("Please close other applications or change to a better device."));
}

void FormDeviceInfo::onUpdateMemInfo(QString value) {
    showThresholdRow(m_memItem, HelpChecks::kMemory, HelpChecks::memoryOccupancy(value),
                     QStringLiteral("%1G").arg(value), tr("your memory is good, goto lesson"),
                     tr("Please close other applications, or reopen the application."));
}

void FormDeviceInfo::getNetworkDelay(double delay) {
    // The delay is judged unrounded and shown with up to six significant digits: 23.456789 becomes
    // "23.4568ms" and 5 becomes "5ms".
    showThresholdRow(m_netItem, HelpChecks::kNetDelay, HelpChecks::netDelay(delay),
                     QStringLiteral("%1ms").arg(QString::number(delay, 'g', 6)),
                     tr("your nerwork is good, goto lesson"), tr("Please turn off other devices."));
}

void FormDeviceInfo::getServiceDelay(double delay) {
    showThresholdRow(m_serviceItem, HelpChecks::kServerDelay, HelpChecks::serverDelay(delay),
                     QStringLiteral("%1ms").arg(QString::number(delay, 'g', 6)),
                     tr("your nerwork is good, goto lesson"), tr("Please check the network."));
}

// Settles one measured row and records it. A passing row shows successTip; a failing one shows the
// suggestion held for its key, or builtInSuggestion when that is empty. The displayed value, unit
// included, is also the figure recorded for tracking, so "37%" and not "37".
void FormDeviceInfo::showThresholdRow(CHelpListItem* row, const char* key, bool pass,
                                      const QString& value, const QString& successTip,
                                      const QString& builtInSuggestion) {
    row->stopLoading(pass);
    row->setValueText(value);
    row->setResultText(pass ? tr("Good") : tr("Bad"));
    row->setGood(pass);
    QString tip = successTip;
    if (!pass) {
        tip = HelpChecks::suggestion(QString::fromLatin1(key));
        if (tip.isEmpty()) tip = builtInSuggestion;
    }
    row->setTipText(tip);
    recordResult(QString::fromLatin1(key), pass, value);
}

void FormDeviceInfo::checkMicrophone() {
    const QStringList devices = HelpChecks::microphones();
    m_micItem->stopLoading(true);
    if (HelpChecks::microphone(devices)) {
        // first() needs a non-empty list, so this relies on HelpChecks::microphone turning down an
        // empty one.
        const QString device = devices.first();
        m_micItem->setValueText(device);
        m_micItem->setResultText(tr("Good"));
        m_micItem->setGood(true);
        m_micItem->setTipText(tr("your microphone is good, goto lesson"));
        recordResult(QString::fromLatin1(HelpChecks::kMicrophone), true, device);
        return;
    }
    // The verdict word stands in the value's place.
    const QString bad = tr("Bad");
    m_micItem->setValueText(bad);
    m_micItem->setResultText(QString());
    m_micItem->setGood(false);
    m_micItem->setTipText(tr("your microphone connection is not good. Please try again."));
    // The recorded figure is the translated verdict word, so the tracked "mic" parameter carries
    // that in place of a device name.
    recordResult(QString::fromLatin1(HelpChecks::kMicrophone), false, bad);
}

void FormDeviceInfo::checkSystemVersion() {
    const QString product = QSysInfo::prettyProductName();
    const bool pass = HelpChecks::systemVersion();
    m_osItem->stopLoading(pass);
    m_osItem->setValueText(product);
    m_osItem->setResultText(tr("Good"));
    m_osItem->setGood(pass);
    m_osItem->setTipText(tr("your system version normal."));
    recordResult(QString::fromLatin1(HelpChecks::kSystemVersion), pass, product);
}

void FormDeviceInfo::onCheckUpdateResult(bool bUpdate, bool bEnterClass) {
    Q_UNUSED(bEnterClass)
    // Only the running check's own update checker is heard.
    if (!m_clientUpdate) return;
    showClientVersionResult(HelpChecks::clientVersion(bUpdate));
}

void FormDeviceInfo::showClientVersionResult(bool ok) {
    m_versionItem->stopLoading(ok);
    m_versionItem->setValueText(CKtVoCore::instance()->m_appConfig.version);
    m_versionItem->setGood(ok);
    m_versionItem->setResultText(ok ? tr("Good") : tr("Bad"));
    QString tip = tr("your exe version normal.");
    if (!ok) {
        tip = HelpChecks::suggestion(QString::fromLatin1(HelpChecks::kClientVersion));
        if (tip.isEmpty()) tip = tr("Your current client version is lower, please update.");
    }
    m_versionItem->setTipText(tip);
    // The empty figure keeps the version out of m_figures, while its verdict still counts towards
    // completion.
    recordResult(QString::fromLatin1(HelpChecks::kClientVersion), ok, QString());
}

// ---- Recording -----------------------------------------------------------------------

void FormDeviceInfo::recordResult(const QString& key, bool pass, const QString& figure) {
    // Keyed by check, so a repeated answer replaces the earlier verdict and does not raise the
    // count.
    m_verdicts[key] = pass;
    if (!figure.isEmpty()) m_figures[key] = figure;
    // Seven rows need seven different keys: after six the run is still open, and the seventh goes
    // on to tracking.
    const bool complete = m_verdicts.size() == m_rowsLayout->count();
    if (!CKtVoCore::instance()->isSelfStudent()) setOnlineHelpEnabled(complete);
    if (!complete) return;
    QMap<QString, QString> params;
    for (const TrackedHelpFigure& f : kTrackedHelpFigures) {
        // Hides the parameter of the same name inside this loop; from here on it is the table's
        // key, not the one just recorded.
        const QString key = QString::fromLatin1(f.key);
        if (m_figures.contains(key)) params.insert(QString::fromLatin1(f.parameter), m_figures.value(key));
    }
    const bool passed = isAllPassed();
    qInfo() << "FormDeviceInfo: all checks in, passed:" << passed;
    CTrackReporter::instance()->trackWithParams(
        passed ? QStringLiteral("tdtestpass") : QStringLiteral("tdtestfailure"), params,
        QStringLiteral("0090"));
}

void FormDeviceInfo::setOnlineHelpEnabled(bool enabled) {
    // The button is null for students. The early return also spares a cursor change on each result
    // that leaves the state as it was.
    if (!m_onlineHelpButton || m_onlineHelpButton->isEnabled() == enabled) return;
    m_onlineHelpButton->setEnabled(enabled);
    m_onlineHelpButton->setCursor(enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}
