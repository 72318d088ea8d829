#include "net/response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace KtVoCore {

namespace {
const char kUnstableNetworkText[] = "当前网络状态不稳定，请检查您的网络连接状态";
const char kServiceDownText[] = "当前服务异常，请退出客户端重新登录";
}  // namespace

Response::Response() : m_code(Success), m_data(QJsonValue::Null) {}

Response::Response(int code, const QString& message)
    : m_code(code), m_message(message), m_data(QJsonValue::Null) {}

Response::Response(const QByteArray& raw, int code, const QString& message, QNetworkReply* reply)
    : m_code(code), m_message(message), m_raw(raw), m_data(QJsonValue::Null), m_reply(reply) {
    readBody();
}

void Response::readBody() {
    const QJsonDocument doc = QJsonDocument::fromJson(m_raw);
    if (doc.isArray()) {
        m_data = doc.array();
        return;
    }
    if (!doc.isObject()) return;
    const QJsonObject obj = doc.object();
    if (obj.isEmpty()) return;

    if (m_code == Success) {
        const QString text = obj.value(QLatin1String("code")).toString();
        if (text.contains(QLatin1String("err"), Qt::CaseInsensitive)) {
            m_code = ServerError;
        } else {
            bool ok = false;
            const int value = text.toInt(&ok, 10);
            m_code = ok ? value : Success;
        }
    }

    const QString message = obj.value(QLatin1String("message")).toString();
    if (!message.isEmpty()) {
        if (message.contains(QLatin1String("timeout"), Qt::CaseInsensitive))
            m_message = QString::fromUtf8(kUnstableNetworkText);
        else if (message.contains(QLatin1String("Network access is disabled."), Qt::CaseInsensitive))
            m_message = QString::fromUtf8(kServiceDownText);
        else
            m_message = message;
    }

    if (obj.contains(QLatin1String("status"))) {
        const QJsonValue status = obj.value(QLatin1String("status"));
        const double d = status.toDouble(0.5);
        const bool whole = status.isDouble() && std::floor(d) == d &&
                           d >= std::numeric_limits<int>::min() &&
                           d <= std::numeric_limits<int>::max();
        m_status = whole ? static_cast<int>(d) : 0;
    }

    m_data = obj.contains(QLatin1String("data")) ? obj.value(QLatin1String("data"))
                                                 : QJsonValue(QJsonValue::Null);
}

}  // namespace KtVoCore
