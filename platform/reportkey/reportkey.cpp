#include "reportkey.h"

#include <QFileInfo>
#include <QSettings>

namespace KtVoReportKey {

namespace {

QByteArray effectiveKey(const QByteArray& key) {
    return key.isEmpty() ? defaultScrambleKey() : key;
}

QByteArray xorWith(QByteArray data, const QByteArray& key) {
    for (int i = 0; i < data.size(); ++i) data[i] = char(data.at(i) ^ key.at(i % key.size()));
    return data;
}

bool isLowerOrUpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// QByteArray::fromHex skips bad characters silently; a request key must be
// exact, so anything but pairs of hex digits is refused.
bool strictFromHex(const QByteArray& hex, QByteArray* out) {
    if (hex.size() % 2 != 0) return false;
    for (char c : hex)
        if (!isLowerOrUpperHex(c)) return false;
    *out = QByteArray::fromHex(hex);
    return true;
}

bool strictFromBase64(const QByteArray& text, QByteArray* out) {
    const QByteArray::FromBase64Result r =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!r) return false;
    *out = r.decoded;
    return true;
}

}  // namespace

QByteArray defaultScrambleKey() {
    return QByteArrayLiteral("kTv0r");
}

QString scrambleKeySetting() {
    return QStringLiteral("report/scramble_key");
}

QString requestKeyVariable() {
    return QStringLiteral("KTVO_REPORT_REQUEST_KEY");
}

QByteArray scrambleKeyFromSettings(const QString& settingsFile) {
    if (settingsFile.isEmpty() || !QFileInfo::exists(settingsFile)) return defaultScrambleKey();
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const QByteArray key = settings.value(scrambleKeySetting()).toString().toUtf8();
    return key.isEmpty() ? defaultScrambleKey() : key;
}

QString scramble(const QString& token, const QByteArray& key) {
    if (token.isEmpty()) return QString();
    const QByteArray hexTwice = token.toUtf8().toHex().toHex();
    const QByteArray masked = xorWith(hexTwice.toBase64(), effectiveKey(key));
    return QString::fromLatin1(masked.toBase64());
}

QString unscramble(const QString& requestKey, const QByteArray& key, bool* ok) {
    if (ok) *ok = true;
    if (requestKey.isEmpty()) return QString();
    QByteArray masked, inner, hexOnce, utf8;
    const bool good = strictFromBase64(requestKey.toLatin1(), &masked) &&
                      strictFromBase64(xorWith(masked, effectiveKey(key)), &inner) &&
                      strictFromHex(inner, &hexOnce) && strictFromHex(hexOnce, &utf8);
    if (!good) {
        if (ok) *ok = false;
        return QString();
    }
    return QString::fromUtf8(utf8);
}

}  // namespace KtVoReportKey
