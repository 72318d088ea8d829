#include "session/ktvocore.h"

#include "dataprotection.h"
#include "reportkey.h"

#include <QDebug>
#include <QSettings>
#include <QUuid>

namespace {

QString loginGroup(bool teacherClient) {
    return teacherClient ? QStringLiteral("teacher_login") : QStringLiteral("student_login");
}

// Marker of the protected form; ':' never occurs in Base64 text.
const QLatin1String kProtectedMarker("ktdp1:");

// The remembered password as stored in the per-user file. The protected form
// is the only one written; the scrambled form of older clients is only read.
QString decodeStoredPassword(const QString& stored, const QByteArray& legacyKey) {
    if (stored.isEmpty()) return QString();
    if (stored.startsWith(kProtectedMarker)) {
        const QByteArray sealed = QByteArray::fromBase64(stored.mid(kProtectedMarker.size()).toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
        QByteArray plain;
        if (sealed.isEmpty() || !KtVoDataProtection::unprotect(sealed, &plain)) {
            qWarning() << "stored password cannot be opened; it must be typed again";
            return QString();
        }
        return QString::fromUtf8(plain);
    }
    bool ok = false;
    const QString legacy = KtVoReportKey::unscramble(stored, legacyKey, &ok);
    if (!ok) qWarning() << "stored password has an unknown form; it must be typed again";
    return ok ? legacy : QString();
}

QString encodeStoredPassword(const QString& password) {
    QByteArray sealed;
    if (!KtVoDataProtection::protect(password.toUtf8(), &sealed)) {
        // Never fall back to a readable form: the password is just not kept.
        qWarning() << "password protection is unavailable; the password is not remembered";
        return QString();
    }
    return kProtectedMarker + QString::fromLatin1(sealed.toBase64());
}

}  // namespace

void CKtVoCore::readUserLoginData() {
    QSettings s(getUserInfoFilePath(), QSettings::IniFormat);
    s.beginGroup(loginGroup(isTeacherClient()));
    LoginInfo& l = m_loginInfo;
    l.mobile = s.value(QStringLiteral("mobile"), l.mobile).toString();
    l.deviceId = QUuid::createUuid().toString(QUuid::Id128);
    l.password = decodeStoredPassword(s.value(QStringLiteral("password")).toString(),
                                      KtVoReportKey::scrambleKeyFromSettings(getLocalSettingsFilePath()));
    l.rememberPassword = s.value(QStringLiteral("remember_pw"), l.rememberPassword).toBool();
    l.uuid = s.value(QStringLiteral("lastLoginUid"), l.uuid).toString();
    if (l.selfUser.userId.isEmpty()) l.selfUser.userId = l.uuid;
    s.endGroup();
}

void CKtVoCore::saveUserLoginData() {
    QSettings s(getUserInfoFilePath(), QSettings::IniFormat);
    s.beginGroup(loginGroup(isTeacherClient()));
    const LoginInfo& l = m_loginInfo;
    s.setValue(QStringLiteral("mobile"), l.mobile);
    s.setValue(QStringLiteral("remember_pw"), l.rememberPassword);
    s.setValue(QStringLiteral("password"), l.rememberPassword ? encodeStoredPassword(l.password) : QString());
    s.setValue(QStringLiteral("lastLoginUid"), l.uuid);
    s.endGroup();
    s.sync();
}
