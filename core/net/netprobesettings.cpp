#include "net/netprobesettings.h"

#include "net.h"
#include "net/networkdetection.h"

#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace KtVoCore {
namespace Internal {

namespace {
QMutex g_mutex;
std::unique_ptr<NetworkProbeSettings> g_override;
}  // namespace

NetworkProbeSettings builtInNetworkProbeSettings() {
    NetworkProbeSettings settings;
    // Deployment values: one public web site, one server of the system.
    settings.searchHost = QStringLiteral("www.example.com");
    settings.imageHost = QStringLiteral("img.example.invalid");
    settings.confirmationUrl = QStringLiteral("http://www.example.com");
    return settings;
}

NetworkProbeSettings networkProbeSettings() {
    QMutexLocker lock(&g_mutex);
    return g_override ? *g_override : builtInNetworkProbeSettings();
}

void setNetworkProbeSettingsForTests(const NetworkProbeSettings* settings) {
    QMutexLocker lock(&g_mutex);
    g_override.reset(settings ? new NetworkProbeSettings(*settings) : nullptr);
}

void setPingProgramForTests(const QString& path) {
    KtVoPlatform::Net::setPingProgram(path);
}

void setNetworkAliveForTests(int state) {
    KtVoPlatform::Net::setNetworkAliveOverride(state);
}

CNetworkDetection* NetworkDetectionTestAccess::create(const NetworkProbeSettings& settings) {
    return new CNetworkDetection(settings);
}

int NetworkDetectionTestAccess::failCount(const CNetworkDetection* detection) {
    return detection->m_failCount;
}

bool NetworkDetectionTestAccess::isPaused(const CNetworkDetection* detection) {
    return detection->m_pauseDetection;
}

}  // namespace Internal
}  // namespace KtVoCore
