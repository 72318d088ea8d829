/*
 * Gives the uploader's tests a local world to run against: a storage server and an https
 * credential service started side by side, settings that point a program at both, and a record of
 * Qt's messages. World::start() has to succeed before the rest of World is of use, since it brings
 * up the servers and sets the CA bundle path. Uploads are checked either by asking the storage
 * server for an object or by parsing its request log afresh on each call. Message captures share
 * one list behind one mutex, so a capture is little more than a start index into that list.
 */
#include "reporttest.h"

#include "ktvotest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSettings>

namespace ReportTest {

QJsonArray tokenQueryItems() {
    // One item, itself a [name, value] pair: QJsonArray({QJsonArray(...)}) reads
    // as a copy with some compilers.
    return QJsonArray{QJsonValue(QJsonArray{"access_token", QString::fromUtf8(kToken)})};
}

QJsonObject credentialReply(const QJsonObject& set, const QStringList& drop) {
    QJsonObject data{{"accessKeyId", kKeyId},
                     {"accessKeySecret", kSecret},
                     {"bucket", kBucket},
                     {"securityToken", kSecurityToken},
                     {"region", kRegion},
                     {"expiration", "2099-01-01T00:00:00Z"}};
    // insert() replaces a default of the same name, so {"region": "R1"} overrides "r1". Drops come
    // after the merge, so a name given in both ends up absent.
    for (auto it = set.begin(); it != set.end(); ++it) data.insert(it.key(), it.value());
    for (const QString& name : drop) data.remove(name);
    return QJsonObject{{"code", "0"}, {"message", "ok"}, {"data", data}};
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a caller cannot tell it from an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Truncate keeps the tail of a longer old file from surviving, and a short write counts as
    // failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString md5(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

World::World() = default;

// The credential service goes back to its pool for the next case (reset
// there); the storage server keeps its store in this case's folder.
World::~World() { oss.stop(); }

bool World::start(QString* why) {
    m_workDir = KtVoTest::tempRoot() + QStringLiteral("/servers");
    QDir().mkpath(m_workDir);
    KtVoOssTest::OssServer::Options options;
    options.workDir = (m_workDir + QStringLiteral("/oss")).toStdString();
    options.region = kRegion;
    // The same three values credentialReply() hands out by default, so an unchanged reply leads to
    // uploads this server accepts.
    options.creds = {{kKeyId, kSecret, kSecurityToken}};
    std::string error;
    if (!oss.start(options, error)) {
        *why = QString::fromStdString(error);
        return false;
    }
    if (!service.start()) {
        *why = service.errorString();
        return false;
    }
    m_caBundle = m_workDir + QStringLiteral("/trusted.pem");
    // The two servers have separate CA files. The newline keeps the first one's END line apart
    // from the next BEGIN line if that file lacks a final line break.
    const QByteArray bundle = readFile(QString::fromStdString(oss.pki().caCert)) + "\n" +
                              readFile(service.caFile());
    if (!writeFile(m_caBundle, bundle)) {
        *why = QStringLiteral("cannot write ") + m_caBundle;
        return false;
    }
    return true;
}

QString World::storageDomain() const {
    return QStringLiteral("localhost:%1").arg(oss.port());
}

QString World::credentialUrl(const QString& scheme) const {
    QString url = service.url(QString::fromLatin1(kCredentialPath));
    if (scheme != QLatin1String("https")) url.replace(0, 5, scheme);
    return url;
}

bool World::writeSettings(const QString& programDir, const QMap<QString, QString>& extra) const {
    QDir().mkpath(programDir + QStringLiteral("/config"));
    QSettings settings(programDir + QStringLiteral("/config/setting_core.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("report/storage_domain"), storageDomain());
    settings.setValue(QStringLiteral("report/ca_file"), m_caBundle);
    for (auto it = extra.begin(); it != extra.end(); ++it) settings.setValue(it.key(), it.value());
    // Writes the file now, so status() covers the write itself and a program started next finds
    // the settings on disk.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QJsonObject World::object(const QString& key) {
    const QJsonObject cmd{{"cmd", "object"}, {"bucket", kBucket}, {"key", key}};
    // A reply that is no JSON object gives an empty result, in which "exists" reads as false.
    const std::string reply =
        oss.command(QJsonDocument(cmd).toJson(QJsonDocument::Compact).toStdString());
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
}

QList<QJsonObject> World::storageRequests() const {
    QList<QJsonObject> out;
    // The log holds one JSON object per line; the final line break leaves an empty piece, which is
    // skipped. A log that cannot be read counts as no requests.
    for (const QByteArray& line : readFile(QString::fromStdString(oss.logPath())).split('\n'))
        if (!line.isEmpty()) out.append(QJsonDocument::fromJson(line).object());
    return out;
}

QStringList World::storedKeys() const {
    QStringList keys;
    for (const QJsonObject& r : storageRequests())
        if (r.value("op").toString() == QLatin1String("put") && r.value("status").toInt() == 200)
            keys.append(r.value("key").toString());
    return keys;
}

QString installProgram(const QString& programDir) {
    QDir().mkpath(programDir);
    const QString target = programDir + QStringLiteral("/KtVoReport");
    // QFile::copy() refuses to overwrite, so a program left from an earlier install has to go
    // first.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(KTVO_REPORT_PROGRAM), target)) return QString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return target;
}

namespace {
QMutex& captureMutex() {
    static QMutex m;
    return m;
}
// Every message since the first capture; each capture reads from its start.
QStringList& captured() {
    static QStringList lines;
    return lines;
}
int& captureDepth() {
    static int depth = 0;
    return depth;
}
}  // namespace

MessageCapture::MessageCapture() {
    QMutexLocker lock(&captureMutex());
    m_start = captured().size();
    // The outermost capture installs the handler and keeps the one it replaced. Nested captures
    // merely note their start, so captures have to end in reverse order.
    if (captureDepth()++ == 0) m_previous = qInstallMessageHandler(&MessageCapture::handler);
}

MessageCapture::~MessageCapture() {
    QMutexLocker lock(&captureMutex());
    if (--captureDepth() == 0) qInstallMessageHandler(m_previous);
}

// Qt calls this in whichever thread logs, hence the lock. The text is not passed on to the
// previous handler.
void MessageCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message) {
    QMutexLocker lock(&captureMutex());
    captured().append(message);
}

QStringList MessageCapture::lines() const {
    QMutexLocker lock(&captureMutex());
    // Hands out a copy, so callers can walk it unlocked while other threads go on logging.
    return captured().mid(m_start);
}

bool MessageCapture::contains(const QString& text) const {
    // lines() takes the mutex itself; holding it here as well would deadlock, because it is not
    // recursive.
    for (const QString& line : lines())
        if (line.contains(text)) return true;
    return false;
}

}  // namespace ReportTest
