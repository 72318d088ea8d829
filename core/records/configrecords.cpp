#include "records/configrecords.h"

namespace {

// Addresses of the deployment's detection hosts until a look-up replaces them.
const char kDefaultImageHostAddress[] = "192.0.2.10";
const char kDefaultSearchHostAddress[] = "192.0.2.20";

}  // namespace

UrlSelector::UrlSelector() = default;
UrlSelector::UrlSelector(const UrlSelector& other) = default;
UrlSelector::UrlSelector(UrlSelector&& other) noexcept = default;
UrlSelector::~UrlSelector() = default;
UrlSelector& UrlSelector::operator=(const UrlSelector& other) = default;
UrlSelector& UrlSelector::operator=(UrlSelector&& other) noexcept = default;

AppTheme::AppTheme() = default;
AppTheme::AppTheme(const AppTheme& other) = default;
AppTheme::AppTheme(AppTheme&& other) noexcept = default;
AppTheme::~AppTheme() = default;
AppTheme& AppTheme::operator=(const AppTheme& other) = default;
AppTheme& AppTheme::operator=(AppTheme&& other) noexcept = default;

QString AppTheme::backImageQSS(QString url, bool backgroundType) const {
    const QString pattern = backgroundType ? QStringLiteral("background-image:url(%1)")
                                           : QStringLiteral("border-image:url(%1)");
    return pattern.arg(url);
}

AppConfig::AppConfig() = default;
AppConfig::~AppConfig() = default;

networkDetectInfo::networkDetectInfo()
    : imageHostAddress(QString::fromLatin1(kDefaultImageHostAddress)),
      searchHostAddress(QString::fromLatin1(kDefaultSearchHostAddress)) {}
networkDetectInfo::networkDetectInfo(const networkDetectInfo& other) = default;
networkDetectInfo::networkDetectInfo(networkDetectInfo&& other) noexcept = default;
networkDetectInfo::~networkDetectInfo() = default;
networkDetectInfo& networkDetectInfo::operator=(const networkDetectInfo& other) = default;
networkDetectInfo& networkDetectInfo::operator=(networkDetectInfo&& other) noexcept = default;

LoginInfo::LoginInfo() = default;
LoginInfo::LoginInfo(const LoginInfo& other) = default;
LoginInfo::LoginInfo(LoginInfo&& other) = default;
LoginInfo::~LoginInfo() = default;
LoginInfo& LoginInfo::operator=(const LoginInfo& other) = default;
LoginInfo& LoginInfo::operator=(LoginInfo&& other) = default;

UIMessage::UIMessage() = default;

UIWebView::UIWebView() = default;
