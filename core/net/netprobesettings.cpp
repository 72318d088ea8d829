#include "net/netprobesettings.h"

#include "net.h"
#include "net/networkdetection.h"

#include "internal/programdir.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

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
    {
        QMutexLocker lock(&g_mutex);
        if (g_override) return *g_override;
    }
    // A deployment (or the local demo) may name its own probe targets in the
    // group "network_probe" of the program settings file.
    NetworkProbeSettings settings = builtInNetworkProbeSettings();
    const QString file = programDir() + QStringLiteral("/config/setting_core.ini");
    if (!QFile::exists(file)) return settings;
    QSettings local(file, QSettings::IniFormat);
    local.beginGroup(QStringLiteral("network_probe"));
    settings.searchHost =
        local.value(QStringLiteral("search_host"), settings.searchHost).toString();
    settings.imageHost = local.value(QStringLiteral("image_host"), settings.imageHost).toString();
    settings.confirmationUrl =
        local.value(QStringLiteral("confirmation_url"), settings.confirmationUrl).toString();
    return settings;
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
