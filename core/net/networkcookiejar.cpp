#include "net/networkcookiejar.h"

namespace KtVoCore {

NetworkCookieJar::NetworkCookieJar(QObject* parent) : QNetworkCookieJar(parent) {}

NetworkCookieJar::~NetworkCookieJar() = default;

}  // namespace KtVoCore
