#pragma once

#include "clientupdate.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "net/boundednetworkaccessmanager.h"
#include "registry.h"
#include "session/ktvocore.h"
#include "updatedesktop.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkReply>
#include <QStringList>
#include <QUrl>

#include <memory>

// Helpers of the update suites: one loopback update server per suite,
// the session's addresses pointed at it, and recording scripts in place of
// the installer and the launcher.
namespace UpdateTest {

inline QString md5Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program that writes "<cwd>\n<argc>\n<args…>" to "<itself>.rec" and exits.
inline QByteArray recorderScript() {
    return "#!/bin/sh\n"
           "{ pwd; echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\" && "
           "mv \"$0.tmp\" \"$0.rec\"\n";
}

inline bool writeScript(const QString& path) {
    if (!writeFile(path, recorderScript())) return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// What a recording script saw: working folder and arguments; empty when it
// did not run within the ceiling.
struct Recorded {
    bool ran = false;
    QString cwd;
    QStringList args;
};

inline Recorded waitForRecord(const QString& script, int timeoutMs = 10000) {
    Recorded r;
    const QString rec = script + QStringLiteral(".rec");
    r.ran = KtVoTest::HttpService::waitUntil([&] { return QFileInfo::exists(rec); }, timeoutMs);
    if (!r.ran) return r;
    QStringList lines = QString::fromUtf8(readFile(rec)).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    r.cwd = lines.value(0);
    const int argc = lines.value(1).toInt();
    r.args = lines.mid(2, argc);
    return r;
}

inline QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// Every file under a folder with its content, for "never touched" checks;
// the update's own "updates" folder is left out.
inline QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> files;
    const QDir dir(root);
    QStringList stack{root};
    while (!stack.isEmpty()) {
        const QString folder = stack.takeLast();
        for (const QFileInfo& info : QDir(folder).entryInfoList(
                 QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (folder == root && info.fileName() == QLatin1String("updates")) continue;
            if (info.isDir()) {
                files.insert(dir.relativeFilePath(info.filePath()) + QLatin1Char('/'),
                             QByteArray());
                stack.append(info.filePath());
            } else {
                files.insert(dir.relativeFilePath(info.filePath()), readFile(info.filePath()));
            }
        }
    }
    return files;
}

// A file download of `owner` (started on this thread): its one reply ends
// when the server falls silent (the transfer time-out) and its manager holds
// no file past the file limit.
inline void expectBoundedFileTransfer(const QObject& owner) {
    const QList<QNetworkReply*> replies = owner.findChildren<QNetworkReply*>();
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.first()->request().transferTimeout(), 20000);
    auto* manager = owner.findChild<KtVoCore::BoundedNetworkAccessManager*>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->replyLimit(), KtVoCore::kFileReplyLimit);
}

inline QJsonObject fullPackage(const QString& name, const QString& url, const QByteArray& bytes) {
    return QJsonObject{{"name", name}, {"url", url}, {"md5", md5Of(bytes)}, {"size", bytes.size()}};
}

// The server, the session's addresses and the test seams; everything back
// to the start after each case.
class Fixture : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        s_service = new KtVoTest::HttpService;
        s_started = s_service->start();
    }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_started) << s_service->errorString().toStdString();
        ASSERT_TRUE(service().reset());
        CKtVoCore* core = CKtVoCore::instance();
        m_savedVersion = core->m_appConfig.version;
        m_savedApi = core->m_appConfig.urls.apiUrl;
        m_savedCheck = core->m_appConfig.urls.checkUpdateUrl;
        m_savedLoginType = core->m_loginInfo.loginType;
        m_savedUuid = core->m_loginInfo.uuid;
        core->m_appConfig.version = QStringLiteral("5.0.0");
        core->m_appConfig.urls.apiUrl = service().url("/api");
        core->m_appConfig.urls.checkUpdateUrl = service().url("/check");
        core->m_loginInfo.loginType = QStringLiteral("STUDENT");
        core->m_loginInfo.uuid = QStringLiteral("uid-7");
        UpdateDesktop::setOpenerForTests([this](const QUrl& url) {
            m_opened.append(url);
            return m_openResult;
        });
    }

    void TearDown() override {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.version = m_savedVersion;
        core->m_appConfig.urls.apiUrl = m_savedApi;
        core->m_appConfig.urls.checkUpdateUrl = m_savedCheck;
        core->m_loginInfo.loginType = m_savedLoginType;
        core->m_loginInfo.uuid = m_savedUuid;
        KtVoPlatform::Registry::setRootFolderOverride(QString());
        CClientUpdate::setFolderClearerForTests({});
        UpdateDesktop::setOpenerForTests({});
    }

    static KtVoTest::HttpService& service() { return *s_service; }
    static QString programDir() { return KtVoTest::programDir(); }
    static QString parentDir() { return KtVoTest::tempRoot(); }
    static QString updatesDir() { return programDir() + QStringLiteral("/updates"); }

    // The check answer pointing at the version file, and the version file.
    void serveVersionFile(const QJsonObject& versionFile, bool forced = false) {
        service().addRule(
            KtVoTest::HttpMatch().path("/check"),
            KtVoTest::HttpReply(200).json(QJsonObject{
                {"code", "0"},
                {"data",
                 QJsonObject{{"deployment",
                              QJsonObject{{"forced", forced},
                                          {"packetUrl", service().url("/packet/v.json")}}}}}}));
        service().addRule(KtVoTest::HttpMatch().path("/packet/v.json"),
                          KtVoTest::HttpReply(200).json(versionFile));
    }

    static QJsonObject versionFile(const QJsonObject& roleObject,
                                   const QString& role = QStringLiteral("student")) {
        return QJsonObject{{"win", QJsonObject{{role, roleObject}}}};
    }

    struct CheckResult {
        bool got = false;
        bool update = false;
        bool enterClass = false;
        int count = 0;
    };

    // Runs one check to its result signal.
    static CheckResult runCheck(CClientUpdate& update, bool withGreyRelease) {
        CheckResult r;
        QObject::connect(&update, &CClientUpdate::sigCheckUpdateResult, [&r](bool u, bool e) {
            r.got = true;
            r.update = u;
            r.enterClass = e;
            ++r.count;
        });
        update.checkUpdate(withGreyRelease);
        KtVoTest::HttpService::waitUntil([&] { return r.got; }, 15000);
        QObject::disconnect(&update, &CClientUpdate::sigCheckUpdateResult, nullptr, nullptr);
        return r;
    }

    QList<QUrl> m_opened;
    bool m_openResult = false;

private:
    static inline KtVoTest::HttpService* s_service = nullptr;
    static inline bool s_started = false;
    QString m_savedVersion;
    QString m_savedApi;
    QString m_savedCheck;
    QString m_savedLoginType;
    QString m_savedUuid;
};

}  // namespace UpdateTest
