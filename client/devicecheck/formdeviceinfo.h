#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class IClientUpdateCheck;
class CHelpListItem;
class CPUInfo;
class MemoryInfo;
class NetworkInfo;
class QPushButton;
class QThread;
class QVBoxLayout;

// The help centre's "Device Info" page: seven rows that measure the machine
// and the client against the service's work-order requirement each time the
// page is shown (startCheck), report the outcome to event tracking and, for
// teachers and tutors, unlock online help. It asks for other pages by signal
// and never switches pages itself. Main thread; the two pings run on threads
// of their own, which a new run or the page's end lets go without waiting.
class FormDeviceInfo : public QWidget {
    Q_OBJECT

public:
    explicit FormDeviceInfo(QWidget* parent = nullptr);
    ~FormDeviceInfo() override;

    // A fresh run of all seven checks; what the last run still sends is dropped.
    void startCheck();
    // True unless a recorded verdict is Bad (also before any).
    bool isAllPassed() const;

signals:
    void sigGotoCommonQuestion(bool ok);
    void sigGotoOnlineHelp(bool ok);
    void sigClose();

public slots:
    void onUpdateCPUInfo(QString value);
    void onUpdateMemInfo(QString value);
    void getNetworkDelay(double delay);
    void getServiceDelay(double delay);
    void onCheckUpdateResult(bool bUpdate, bool bEnterClass);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend struct HelpPagesTestAccess;

    void initUi();
    void runChecks();
    void stopCheck();
    void checkMicrophone();
    void checkSystemVersion();
    void showClientVersionResult(bool ok);
    // One of the four rows judged against a limit, with its texts.
    void showThresholdRow(CHelpListItem* row, const char* key, bool pass, const QString& value,
                          const QString& successTip, const QString& builtInSuggestion);
    void recordResult(const QString& key, bool pass, const QString& figure);
    void setOnlineHelpEnabled(bool enabled);

    QPointer<CPUInfo> m_cpuInfo;
    CHelpListItem* m_cpuItem = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QPushButton* m_onlineHelpButton = nullptr;  // none for students
    QPointer<MemoryInfo> m_memInfo;
    CHelpListItem* m_memItem = nullptr;
    CHelpListItem* m_netItem = nullptr;
    CHelpListItem* m_serviceItem = nullptr;
    CHelpListItem* m_micItem = nullptr;
    CHelpListItem* m_osItem = nullptr;
    CHelpListItem* m_versionItem = nullptr;
    QThread* m_netThread = nullptr;
    QThread* m_serviceThread = nullptr;
    QPointer<NetworkInfo> m_netWorker;
    QPointer<NetworkInfo> m_serviceWorker;
    QMap<QString, bool> m_verdicts;
    QMap<QString, QString> m_figures;
    IClientUpdateCheck* m_clientUpdate = nullptr;
    // Which run the late answers of the pings and the start timer belong to.
    quint64 m_run = 0;
};
