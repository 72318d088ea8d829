#pragma once

#include "ktvocore_global.h"

#include <QNetworkCookieJar>

namespace KtVoCore {

// The jar a request queue takes over when a reply sets cookies.
class KTVOCORE_EXPORT NetworkCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    explicit NetworkCookieJar(QObject* parent = nullptr);
    ~NetworkCookieJar() override;

    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::setAllCookies;
};

}  // namespace KtVoCore
