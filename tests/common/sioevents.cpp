/*
 * Splits a Socket.IO event packet into its acknowledgement mark and its JSON text, which is parsed
 * on request.
 */
#include "sioevents.h"

#include <QByteArray>
#include <QJsonDocument>

#include <cctype>

namespace KtVoTest {

QJsonArray SioEvent::array() const {
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).array();
}

bool parseSioEvent(const std::string& data, SioEvent& out) {
    if (data.size() < 2 || data[0] != '2') return false;
    size_t start = 1;
    while (start < data.size() && std::isdigit(static_cast<unsigned char>(data[start]))) ++start;
    out.json = data.substr(start);
    // For 217["join"] the digits end at 3, so ack is true.
    out.ack = start > 1;
    return true;
}

}  // namespace KtVoTest
