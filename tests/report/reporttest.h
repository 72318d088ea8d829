#pragma once

// Shared pieces of the uploader's tests: the storage test server and the
// https credential service side by side, a program folder with the settings
// that point the uploader at them, and a capture of Qt's message output.
#include "httpservice.h"
#include "ossserver.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

// Readable QString values in test failures and messages.
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << '"' << text.toStdString() << '"';
}

namespace ReportTest {

constexpr char kKeyId[] = "KTVOREPORTKEYID01";
constexpr char kSecret[] = "Report/Secret+Value=0123456789abcdef";
constexpr char kSecurityToken[] = "ReportSecurityToken-0123456789-abcdefghij";
constexpr char kBucket[] = "test-bucket";
constexpr char kRegion[] = "r1";
constexpr char kCredentialPath[] = "/vo-vantis/ossSts/getQTToken";
// A token with the characters that break a query pasted together by hand.
constexpr char kToken[] = "acc+tok&x=1%25 \xe4\xbb\xa4/?#";

// A credential reply: {"code":"0","data":{...}} with `set` merged into "data"
// and the members named in `drop` left out.
QJsonObject credentialReply(const QJsonObject& set = {}, const QStringList& drop = {});
// The query items of a credential request that carries kToken alone.
QJsonArray tokenQueryItems();

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);
QString md5(const QByteArray& bytes);

// The storage server, the credential service and a CA file trusted for both.
class World {
public:
    World();
    ~World();
    bool start(QString* why);

    // "localhost:<port>": what follows the region in the storage endpoint.
    QString storageDomain() const;
    QString credentialUrl(const QString& scheme = QStringLiteral("https")) const;
    QString caBundle() const { return m_caBundle; }

    // Writes "config/setting_core.ini" into a program folder: storage domain,
    // CA file and any further keys ("group/key" -> value).
    bool writeSettings(const QString& programDir, const QMap<QString, QString>& extra = {}) const;

    // {exists, size, md5} of a stored object of the test bucket.
    QJsonObject object(const QString& key);
    // The storage server's request log, oldest first.
    QList<QJsonObject> storageRequests() const;
    // The keys of the stored objects in the order their PUTs arrived (successful ones only).
    QStringList storedKeys() const;

    KtVoTest::HttpService service{KtVoTest::HttpService::Mode::Https};
    KtVoOssTest::OssServer oss;

private:
    QString m_workDir;
    QString m_caBundle;
};

// Copies the uploader into a program folder (the program finds its settings
// and the logs beside itself); returns its path or empty.
QString installProgram(const QString& programDir);

// The Qt messages of this process from its construction on, one text per
// message (captures may nest).
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    QStringList lines() const;
    bool contains(const QString& text) const;

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message);
    int m_start = 0;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace ReportTest
