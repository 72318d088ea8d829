#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class IClientUpdateCheck;
class CExpandContractWidget;
class CIconButton;
class CPUInfo;
class MemoryInfo;
class NetworkInfo;
class QLabel;
class QThread;
class QVBoxLayout;

// The help centre's "Common Question" page: the service's questions as items
// that open one at a time and can be rated, and the ways on to online help
// and to the device info page. For a student it also runs the device info
// page's seven checks silently and marks the Device Info button when one
// fails. It asks for other pages by signal and never switches pages itself.
// Main thread; the two pings run on threads of their own, let go without
// waiting when the page ends.
class FormCommonQuestion : public QWidget {
    Q_OBJECT

public:
    explicit FormCommonQuestion(QWidget* parent = nullptr);
    ~FormCommonQuestion() override;

    // The silent check; runs once in the page's life.
    void startCheck();
    void setDeviceErrorVisible(bool visible);
    // True unless a recorded verdict is Bad (also before any).
    bool isAllPassed() const;

signals:
    void sigGotoOnlineHelp(bool ok);
    void sigGotoDeviceInfo();
    void sigClose();

public slots:
    void getNetworkDelay(double delay);
    void getServiceDelay(double delay);
    void onCheckUpdateResult(bool bUpdate, bool bEnterClass);
    void onUpdateCPUInfo(QString value);
    void onUpdateMemInfo(QString value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend struct HelpPagesTestAccess;

    void initUi();
    void addQuestions();
    void expandOnly(CExpandContractWidget* item);
    void runChecks();
    void stopCheck();
    void recordResult(const QString& key, bool pass);

    QVBoxLayout* m_questionLayout = nullptr;
    CIconButton* m_onlineHelpButton = nullptr;
    CIconButton* m_deviceInfoButton = nullptr;
    QLabel* m_deviceErrorLabel = nullptr;
    QPointer<CPUInfo> m_cpuInfo;
    QPointer<MemoryInfo> m_memInfo;
    QThread* m_netThread = nullptr;
    QThread* m_serviceThread = nullptr;
    QPointer<NetworkInfo> m_netWorker;
    QPointer<NetworkInfo> m_serviceWorker;
    IClientUpdateCheck* m_clientUpdate = nullptr;
    QMap<QString, bool> m_verdicts;
    bool m_checkStarted = false;
};
