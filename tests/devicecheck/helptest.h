#pragma once

// What the suites of the help centre's pages share: the pages over the
// media bridge with the RTC stand-in's synthetic devices, the loopback
// service (service address and update check), a fake ping program answering
// per host, the work-order requirement and question list of the session, the
// program settings of the ping targets, and the tracking events taken from
// the store.
#include "devicechecktest.h"
#include "ping_fake.h"
#include "windowtest.h"

#include "chelplistitem.h"
#include "clientupdate.h"
#include "cpuinfo.h"
#include "formcommonquestion.h"
#include "formdeviceinfo.h"
#include "helpchecks.h"
#include "loadinglabel.h"
#include "memoryinfo.h"
#include "networkinfo.h"
#include "trackevent.h"

#include <QLabel>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QThread>

#include <memory>

// The pages' insides that the tests look at or hold still.
struct HelpPagesTestAccess {
    // One row.
    static QLabel* value(const CHelpListItem& r) { return r.m_valueLabel; }
    static QLabel* result(const CHelpListItem& r) { return r.m_resultLabel; }
    static QLabel* tip(const CHelpListItem& r) { return r.m_tipLabel; }
    static QLabel* icon(const CHelpListItem& r) { return r.m_iconLabel; }
    static CLoadingLabel* loading(const CHelpListItem& r) { return r.m_loadingLabel; }

    // The device info page.
    using D = FormDeviceInfo;
    static QList<CHelpListItem*> rows(const D& p) {
        return {p.m_cpuItem, p.m_memItem,  p.m_netItem,    p.m_serviceItem,
                p.m_micItem, p.m_osItem,   p.m_versionItem};
    }
    static QPushButton* onlineHelp(const D& p) { return p.m_onlineHelpButton; }
    static QMap<QString, bool> verdicts(const D& p) { return p.m_verdicts; }
    static QMap<QString, QString> figures(const D& p) { return p.m_figures; }
    static bool holdsUpdateChecker(const D& p) { return p.m_clientUpdate; }
    static quint64 run(const D& p) { return p.m_run; }
    static QThread* netThread(const D& p) { return p.m_netThread; }
    static QThread* serviceThread(const D& p) { return p.m_serviceThread; }
    // The run's samplers, pings and update checker no longer reach the page,
    // so only the test's own calls decide the rows.
    static void holdStill(D& p) { holdSources(p, p.m_cpuInfo, p.m_memInfo, p.m_netWorker,
                                              p.m_serviceWorker, p.m_clientUpdate); }

    // The common questions page.
    using Q = FormCommonQuestion;
    static QLabel* deviceError(const Q& p) { return p.m_deviceErrorLabel; }
    static QPushButton* onlineHelp(const Q& p);
    static QMap<QString, bool> verdicts(const Q& p) { return p.m_verdicts; }
    static bool checkStarted(const Q& p) { return p.m_checkStarted; }
    static QThread* netThread(const Q& p) { return p.m_netThread; }
    static QThread* serviceThread(const Q& p) { return p.m_serviceThread; }
    static void holdStill(Q& p) { holdSources(p, p.m_cpuInfo, p.m_memInfo, p.m_netWorker,
                                              p.m_serviceWorker, p.m_clientUpdate); }

private:
    static void holdSources(QObject& page, QObject* cpu, QObject* memory, NetworkInfo* net,
                            NetworkInfo* service, QObject* update);
};

namespace DeviceCheckTest {

using HelpAccess = HelpPagesTestAccess;

// The rows in page order.
enum HelpRow { CpuRow, MemRow, NetRow, ServiceRow, MicRow, OsRow, VersionRow };

// What a row shows.
struct RowState {
    QString value;
    QString verdict;
    bool good = true;
    QString tip;
    bool loading = false;  // the animation shown
};
RowState rowState(const CHelpListItem& row);

class HelpFixture : public DeviceCheckFixture {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The work-order requirement: key to its "threshold" and "suggest" texts
    // (a null text leaves the entry out).
    void setRequirement(const QMap<QString, QPair<QString, QString>>& items);
    // A program setting of the client ("network_url/help_web_host"); a null
    // value removes it.
    void setProgramSetting(const QString& key, const QString& value);
    // The update check's answer at the loopback service: found, none, error,
    // or held until the case ends.
    enum class Update { Found, None, Error, Held };
    void answerUpdate(Update answer);
    // The own microphones gone from the synthetic machine.
    static bool dropMicrophones();

    // A page as the help centre makes it, over the host, shown.
    FormDeviceInfo* openDeviceInfo();
    FormCommonQuestion* openCommonQuestion();
    // Until the run's microphone and system verdicts are in; its ping
    // threads are then watched until the case's end.
    template <class Page>
    bool waitRunStarted(const Page& page, int ceilingMs = 5000) {
        const bool started = waitFor(
            [&] {
                const QMap<QString, bool> verdicts = HelpAccess::verdicts(page);
                return verdicts.contains(QString::fromLatin1(HelpChecks::kMicrophone)) &&
                       verdicts.contains(QString::fromLatin1(HelpChecks::kSystemVersion));
            },
            ceilingMs);
        watchPingThreads(HelpAccess::netThread(page), HelpAccess::serviceThread(page));
        return started;
    }
    void watchPingThreads(QThread* net, QThread* service) { m_pingThreads << net << service; }

    // The ping targets the pages use in these tests, and the fake program.
    static QString webHost() { return QStringLiteral("127.0.0.2"); }
    static QString serviceHost() { return QStringLiteral("127.0.0.1"); }
    std::unique_ptr<PingTest::FakePing> ping;

    std::unique_ptr<QWidget> host;
    QPointer<FormDeviceInfo> deviceInfo;
    QPointer<FormCommonQuestion> commonQuestion;

private:
    QStringList m_settingsSet;
    QList<QPointer<QThread>> m_pingThreads;
};

}  // namespace DeviceCheckTest
