// The skin chooser over the loopback service: its size, the swatches' states,
// package downloads with their MD5, hostile packages, and theme choices.
#include "toolstest.h"

#include "cskinitem.h"
#include "cskinpeelerwidget.h"
#include "httpservice.h"
#include "session/ktvocore.h"
#include "session/skinconfig.h"
#include "skinpackage.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <sys/inotify.h>
#include <unistd.h>

using KtGlobal::ThemeColor;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;

namespace {

const char kListPath[] = "/vo-lec/mgmt/virtual_commodity/queryUserUsingSkin";

struct Entry {
    QString name;
    QByteArray data;
    quint32 unixMode = 0100644;  // a link: 0120777, data its target
};

QByteArray makeZip(const QList<Entry>& entries) {
    const QString path = KtVoTest::tempRoot() + "/made.zip";
    QFile::remove(path);
    {
        QuaZip zip(path);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate)) return QByteArray();
        for (const Entry& e : entries) {
            QuaZipNewInfo info(e.name);
            info.externalAttr = e.unixMode << 16;
            QuaZipFile out(&zip);
            if (!out.open(QIODevice::WriteOnly, info)) return QByteArray();
            out.write(e.data);
            out.close();
        }
        zip.close();
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray config(const QJsonObject& extra = {}) {
    QJsonObject root{{"darkStyle", false},
                     {"colorConfig", QJsonObject{{"color1", "#112233"}}},
                     {"backgroundImg", "bg.png"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) root.insert(it.key(), it.value());
    return QJsonDocument(root).toJson();
}

QByteArray goodPackage() {
    return makeZip({{"config.json", config()}, {"bg.png", QByteArray(300, 'p')}});
}

QString md5Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

class SkinChooser : public ToolsTest::ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        ASSERT_TRUE(startHttp());
        core()->m_loginInfo.accessToken = QStringLiteral("tok-secret-9");
        skinRoot = core()->getSkinPath();
        QDir(skinRoot).removeRecursively();
        QDir().mkpath(skinRoot);
        core()->changeAppTheme(ThemeColor::BLACK, -1, true);
        SkinPackage::setLimitsForTests(SkinPackage::Limits());
    }
    void TearDown() override {
        chooser.reset();
        parent.reset();
        SkinPackage::setLimitsForTests(SkinPackage::Limits());
        QDir(skinRoot).removeRecursively();
        ToolsFixture::TearDown();
    }
    static CKtVoCore* core() { return CKtVoCore::instance(); }

    QJsonObject skin(int id, const QString& url, const QString& md5) const {
        return QJsonObject{{"goodsId", id},           {"goodsKey", QString("k%1").arg(id)},
                           {"color1", "rgb(1,2,3)"}, {"goodsName", QString("皮肤%1").arg(id)},
                           {"skinUrl", url},         {"skinMd5", md5}};
    }
    void serveList(const QJsonArray& skins) {
        http->addRule(HttpMatch().pathPrefix(kListPath),
                      HttpReply(200).json(QJsonObject{{"code", "0"}, {"message", "ok"},
                                                      {"data", skins}}));
    }
    QString servePackage(int id, const QByteArray& bytes, int times = -1) {
        const QString path = QString("/skins/%1.zip").arg(id);
        http->addRule(HttpMatch().path(path),
                      HttpReply(200).body(bytes).contentType("application/zip"), times);
        return http->url(path);
    }
    // A shown chooser with the service's list read.
    CSkinPeelerWidget* open(int expected) {
        chooser = std::make_unique<CSkinPeelerWidget>(parent.get());
        chooser->move(200, 500);
        chooser->show();
        EXPECT_TRUE(KtVoTest::HttpService::waitUntil(
            [&] { return chooser->skinList().size() == expected; }, KtVoTest::scaledMs(5000)));
        return chooser.get();
    }
    CSkinItem* item(int goodsId, ThemeColor theme = ThemeColor::SKIN) const {
        chooser->listWidget()->refreshList(chooser->listWidget()->scrollPosition());
        for (CSkinItem* i : chooser->listWidget()->itemWidgets())
            if (!i->isHidden() && i->info() && i->info()->goodsId == goodsId &&
                i->info()->spareNumber1 == int(theme))
                return i;
        return nullptr;
    }
    QSharedPointer<userSkinInfo> entry(int goodsId, ThemeColor theme = ThemeColor::SKIN) const {
        for (const auto& s : chooser->skinList())
            if (s->goodsId == goodsId && s->spareNumber1 == int(theme)) return s;
        return {};
    }
    void click(int goodsId, ThemeColor theme = ThemeColor::SKIN) {
        CSkinItem* i = item(goodsId, theme);
        ASSERT_TRUE(i) << goodsId;
        i->colorButton()->click();
    }
    // The overlay's glyph, "" when hidden.
    QString overlay(int goodsId) const {
        CSkinItem* i = item(goodsId);
        if (!i || i->stateLabel()->isHidden()) return QString();
        return i->stateLabel()->text().isEmpty() ? QStringLiteral("ring") : i->stateLabel()->text();
    }
    // An installed folder with that stamp.
    void install(int id, const QByteArray& configText) {
        const QString folder = skinRoot + QString("/%1").arg(id);
        QDir().mkpath(folder);
        QFile f(folder + "/config.json");
        f.open(QIODevice::WriteOnly);
        f.write(configText);
    }
    bool download(int goodsId, bool* success) {
        QSignalSpy done(chooser.get(), &CSkinPeelerWidget::sigDownloadFinished);
        click(goodsId);
        if (!done.wait(KtVoTest::scaledMs(8000))) return false;
        *success = done.first().first().toBool();
        return true;
    }
    QJsonObject stamp(int id) const {
        QFile f(skinRoot + QString("/%1/config.json").arg(id));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    // Gone before the fixture deletes the windows left over.
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    std::unique_ptr<CSkinPeelerWidget> chooser;
    QString skinRoot;
};

}  // namespace

TEST_F(SkinChooser, SizeFollowsTheRowsAndKeepsTheBottomEdge) {
    struct Row {
        int skins;
        int height;
        bool scrolls;
    } rows[] = {{0, 97, false}, {1, 167, false}, {4, 167, false}, {5, 237, false},
                {9, 237, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.skins);
        http->reset();
        QJsonArray list;
        for (int i = 0; i < row.skins; ++i) list.append(skin(100 + i, http->url("/x.zip"), "m"));
        serveList(list);
        chooser.reset();
        chooser = std::make_unique<CSkinPeelerWidget>(parent.get());
        EXPECT_EQ(chooser->size(), QSize(300, 97));
        chooser->move(100, 600);
        const int bottom = chooser->geometry().bottom();
        chooser->show();
        ASSERT_TRUE(KtVoTest::HttpService::waitUntil(
            [&] { return chooser->skinList().size() == 4 + row.skins; }, KtVoTest::scaledMs(5000)));
        EXPECT_EQ(chooser->size(), QSize(300, row.height));
        EXPECT_EQ(chooser->geometry().bottom(), bottom);
        EXPECT_EQ(chooser->listWidget()->verticalScrollBar()->maximum() > 0, row.scrolls);
    }
}

TEST_F(SkinChooser, SwatchesShowWhatEachSkinNeeds) {
    install(11, QJsonDocument(QJsonObject{{"id", 11}, {"md5", "aaa"}}).toJson());
    install(12, QJsonDocument(QJsonObject{{"id", 12}, {"md5", "old"}}).toJson());
    install(14, "{not json");
    install(15, QJsonDocument(QJsonObject{{"md5", "aaa"}}).toJson());
    const QString url = http->url("/x.zip");
    serveList({skin(11, url, "aaa"), skin(12, url, "aaa"), skin(13, url, "aaa"),
               skin(14, url, "aaa"), skin(15, url, "aaa")});
    open(9);
    struct Row {
        int id;
        const char* overlay;
    } rows[] = {{11, ""}, {12, "\xee\x9d\x83"}, {13, "\xee\x9d\x82"}, {14, "\xee\x9d\x82"},
                {15, "\xee\x9d\x82"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(overlay(row.id), QString::fromUtf8(row.overlay));
    }
    // The applied built-in carries the check; the others do not.
    EXPECT_EQ(item(-1, ThemeColor::BLACK)->colorButton()->text(), QString(QChar(0xE60E)));
    EXPECT_EQ(item(-1, ThemeColor::PINK)->colorButton()->text(), QString());
    EXPECT_EQ(chooser->currentSkin(), entry(-1, ThemeColor::BLACK));
}

TEST_F(SkinChooser, ASwatchTakesOnlyAColour) {
    const QString url = http->url("/x.zip");
    QJsonObject hostile = skin(21, url, "aaa");
    hostile["color1"] = "red;}QPushButton{border-image:url(/dev/zero)";
    QJsonObject fine = skin(22, url, "aaa");
    fine["color1"] = "#12ab34";
    serveList({hostile, fine});
    open(6);
    ASSERT_TRUE(item(21));
    ASSERT_TRUE(item(22));
    const QString style = item(21)->colorButton()->styleSheet();
    EXPECT_FALSE(style.contains("url(")) << style.toStdString();
    EXPECT_TRUE(style.contains("background-color:transparent;")) << style.toStdString();
    EXPECT_TRUE(item(22)->colorButton()->styleSheet().contains("background-color:#12ab34;"));
    EXPECT_GE(m_log->lines().filter("has no colour").size(), 1);
}

TEST_F(SkinChooser, DownloadRingCancelRestartAndInstall) {
    const QByteArray package = goodPackage();
    const QString md5 = md5Of(package).toUpper();  // the case does not matter
    // The first request is held until the click cancels it.
    http->addRule(HttpMatch().path("/skins/21.zip"), HttpReply(200).body(package).hold(), 1);
    serveList({skin(21, servePackage(21, package), md5)});
    open(5);
    EXPECT_EQ(overlay(21), QString(QChar(0xE742)));
    click(21);
    EXPECT_EQ(entry(21)->spareNumber2, 0);
    EXPECT_EQ(overlay(21), QStringLiteral("ring"));
    EXPECT_EQ(chooser->downloadCount(), 1);
    EXPECT_TRUE(chooser->progressTimer());
    ASSERT_TRUE(http->waitForRequests(2));  // the list and the held package
    // The ring's percent, truncated, a whole package 100.
    ASSERT_EQ(chooser->downloads().size(), 1);
    QNetworkReply* reply = chooser->downloads().first();
    const struct {
        qint64 received, total;
        int percent;
    } steps[] = {{25, 100, 25}, {1, 3, 33}, {2, 3, 66}, {100, 100, 100}};
    for (const auto& s : steps) {
        emit reply->downloadProgress(s.received, s.total);
        EXPECT_EQ(entry(21)->spareNumber2, s.percent) << s.received << "/" << s.total;
    }
    click(21);  // cancels
    EXPECT_EQ(entry(21)->spareNumber2, -1);
    EXPECT_EQ(chooser->downloadCount(), 0);
    EXPECT_EQ(overlay(21), QString(QChar(0xE742)));
    // Again from 0 %, and through.
    QSignalSpy done(chooser.get(), &CSkinPeelerWidget::sigDownloadFinished);
    click(21);
    EXPECT_EQ(entry(21)->spareNumber2, 0);
    ASSERT_TRUE(done.wait(KtVoTest::scaledMs(8000)));
    const bool success = done.first().first().toBool();
    EXPECT_TRUE(success);
    EXPECT_FALSE(QFileInfo::exists(skinRoot + "/21.zip"));
    EXPECT_FALSE(QFileInfo::exists(skinRoot + "/21.unpacking"));
    EXPECT_TRUE(QFileInfo::exists(skinRoot + "/21/bg.png"));
    const QJsonObject stamped = stamp(21);
    EXPECT_TRUE(stamped.value("id").isDouble());
    EXPECT_EQ(stamped.value("id").toInt(), 21);
    EXPECT_EQ(stamped.value("md5").toString(), md5);
    QFile text(skinRoot + "/21/config.json");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains("\n    \"id\": 21"));  // indented
    EXPECT_FALSE(entry(21)->spareFlag2 || entry(21)->spareFlag3);
    EXPECT_EQ(entry(21)->spareNumber2, -1);
    EXPECT_EQ(overlay(21), QString());
    EXPECT_EQ(chooser->progressTimer(), nullptr);
}

TEST_F(SkinChooser, WrongMd5KeepsTheZipAndInstallsNothing) {
    const QByteArray package = goodPackage();
    serveList({skin(31, servePackage(31, package), "0123456789abcdef0123456789abcdef")});
    open(5);
    bool success = true;
    ASSERT_TRUE(download(31, &success));
    EXPECT_FALSE(success);
    EXPECT_TRUE(QFileInfo::exists(skinRoot + "/31.zip"));
    EXPECT_FALSE(QFileInfo::exists(skinRoot + "/31"));
    EXPECT_TRUE(entry(31)->spareFlag2);
    EXPECT_EQ(overlay(31), QString(QChar(0xE742)));
}

TEST_F(SkinChooser, NewPackageOfTheAppliedSkinIsAppliedAgainOnce) {
    const QByteArray package = goodPackage();
    const QString md5 = md5Of(package);
    install(41, QJsonDocument(QJsonObject{{"id", 41}, {"md5", "older"}}).toJson());
    core()->changeAppTheme(ThemeColor::SKIN, 41, true);
    ASSERT_EQ(core()->m_appConfig.appTheme.themeId, 41);
    serveList({skin(41, servePackage(41, package), md5), skin(42, servePackage(42, package), md5)});
    open(6);
    EXPECT_EQ(overlay(41), QString(QChar(0xE743)));
    QSignalSpy applied(core(), &CKtVoCore::sigAppThemeColorChanged);
    bool success = false;
    ASSERT_TRUE(download(41, &success));
    EXPECT_TRUE(success);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(core()->m_appConfig.appTheme.themeId, 41);
    EXPECT_EQ(core()->m_appConfig.appTheme.color1, QStringLiteral("#112233"));
    // Another skin's package is only installed: the applied one stays as it is.
    success = false;
    ASSERT_TRUE(download(42, &success));
    EXPECT_TRUE(success);
    EXPECT_TRUE(QFileInfo::exists(skinRoot + "/42/bg.png"));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(core()->m_appConfig.appTheme.themeId, 41);
}

TEST_F(SkinChooser, HostilePackagesStayInsideAndLeaveTheAppliedSkin) {
    // The applied skin 51, whose server package is now hostile.
    install(51, QJsonDocument(QJsonObject{{"id", 51}, {"md5", "before"}, {"darkStyle", false}})
                    .toJson());
    core()->changeAppTheme(ThemeColor::SKIN, 51, true);
    ASSERT_EQ(core()->m_appConfig.appTheme.themeId, 51);
    const QString outside = KtVoTest::tempRoot() + "/outside";
    QDir(outside).removeRecursively();
    QByteArray good = goodPackage();
    QByteArray truncated = good.left(good.size() / 2);
    QList<Entry> many;
    for (int i = 0; i < 6; ++i) many.append({QString("f%1.png").arg(i), "x"});
    many.append({"config.json", config()});
    struct Row {
        const char* name;
        QByteArray package;
        bool installed;    // the hostile entry is skipped, the rest is whole
        const char* line;  // the one log line that names the case
    } rows[] = {
        {"parent", makeZip({{"../x", "evil"}, {"config.json", config()}}), true,
         "outside its folder ../x"},
        {"absolute", makeZip({{outside + "/x", "evil"}, {"config.json", config()}}), true,
         "outside its folder /"},
        {"climbs", makeZip({{"a/../../x", "evil"}, {"config.json", config()}}), true,
         "outside its folder a/../../x"},
        {"link", makeZip({{"lnk", outside.toUtf8(), 0120777}, {"config.json", config()}}), true,
         "link or special entry lnk"},
        {"truncated", truncated, false, "not installed"},
        {"no config", makeZip({{"bg.png", "p"}}), false, "has no"},
        {"too big", makeZip({{"config.json", config()}, {"big.png", QByteArray(4096, 'z')}}), false,
         "bytes by its listing, at big.png"},
        {"too many", makeZip(many), false, "more than 5 entries"},
    };
    SkinPackage::setLimitsForTests({2048, 5});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.package.isEmpty());
        // The folder as it was before this row.
        install(51, QJsonDocument(QJsonObject{{"id", 51}, {"md5", "before"}}).toJson());
        http->reset();
        serveList({skin(51, servePackage(51, row.package), md5Of(row.package))});
        chooser.reset();
        open(5);
        m_log.reset();
        m_log = std::make_unique<KtVoTest::LogCapture>();
        bool success = !row.installed;
        ASSERT_TRUE(download(51, &success));
        EXPECT_EQ(success, row.installed);
        EXPECT_FALSE(QFileInfo::exists(skinRoot + "/x"));
        EXPECT_FALSE(QFileInfo::exists(skinRoot + "/51/x"));
        EXPECT_FALSE(QFileInfo::exists(skinRoot + "/51/lnk"));
        EXPECT_FALSE(QFileInfo::exists(outside));
        EXPECT_FALSE(QFileInfo::exists(skinRoot + "/51.unpacking"));
        EXPECT_EQ(core()->m_appConfig.appTheme.themeId, 51);
        QString md5;
        int id = -1;
        EXPECT_TRUE(SkinPackage::readStamp(skinRoot + "/51", &md5, &id));
        EXPECT_EQ(id, 51);
        EXPECT_EQ(md5, row.installed ? md5Of(row.package) : QStringLiteral("before"));
        int naming = 0;
        for (const QString& l : m_log->lines()) naming += l.contains(QString::fromUtf8(row.line));
        EXPECT_EQ(naming, 1) << m_log->lines().join('\n').toStdString();
    }
}

TEST_F(SkinChooser, OnlyWebAddressesAreFetched) {
    struct Row {
        const char* url;
    } rows[] = {{"file:///etc/passwd"}, {"qrc:/res/x.zip"}, {"ftp://127.0.0.1/x.zip"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        http->reset();
        serveList({skin(61, QString::fromLatin1(row.url), "abc")});
        chooser.reset();
        open(5);
        const int before = http->requests().size();
        m_log.reset();
        m_log = std::make_unique<KtVoTest::LogCapture>();
        click(61);
        EXPECT_EQ(chooser->downloadCount(), 0);
        EXPECT_EQ(chooser->progressTimer(), nullptr);
        EXPECT_EQ(overlay(61), QString(QChar(0xE742)));
        EXPECT_EQ(m_log->lines().filter("refused the package address").size(), 1);
        ClassroomFixture::pump(100);
        EXPECT_EQ(http->requests().size(), before);
    }
}

TEST_F(SkinChooser, ListFailureIsLoggedWithoutTheToken) {
    http->addRule(HttpMatch().pathPrefix(kListPath),
                  HttpReply(200).json(QJsonObject{{"code", "500"}, {"message", "busy"}}));
    chooser = std::make_unique<CSkinPeelerWidget>(parent.get());
    chooser->show();
    ASSERT_TRUE(KtVoTest::HttpService::waitUntil(
        [&] { return !m_log->lines().filter("onSkinInfoCallBack").isEmpty(); },
        KtVoTest::scaledMs(5000)));
    const QString line = m_log->lines().filter("onSkinInfoCallBack").first();
    EXPECT_TRUE(line.contains("queryUserUsingSkin")) << line.toStdString();
    EXPECT_FALSE(line.contains("tok-secret-9")) << line.toStdString();
    EXPECT_EQ(chooser->skinList().size(), 4);
}

TEST_F(SkinChooser, ChoosingThemes) {
    serveList({});
    open(4);
    clearTracked();
    QSignalSpy applied(core(), &CKtVoCore::sigAppThemeColorChanged);
    click(-1, ThemeColor::BLACK);  // the applied one
    EXPECT_EQ(applied.count(), 0);
    EXPECT_TRUE(trackedIds().isEmpty());
    click(-1, ThemeColor::PINK);
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(core()->m_appConfig.appTheme.themeColor, int(ThemeColor::PINK));
    EXPECT_EQ(trackedIds(), QStringList{"smkthp"});
    EXPECT_EQ(chooser->currentSkin(), entry(-1, ThemeColor::PINK));
    EXPECT_FALSE(entry(-1, ThemeColor::BLACK)->spareFlag1);
    EXPECT_EQ(item(-1, ThemeColor::PINK)->colorButton()->text(), QString(QChar(0xE60E)));
}

TEST_F(SkinChooser, BadListEntriesNeedTheirDownloadAndFetchNothing) {
    QJsonArray list{QJsonObject{{"goodsId", "abc"}, {"skinUrl", http->url("/a.zip")},
                                {"skinMd5", "m"}},
                    QJsonObject{{"goodsId", 71}, {"skinUrl", 5}},
                    QJsonValue(7)};
    serveList(list);
    open(7);
    EXPECT_EQ(m_log->lines().filter("skin list: skin 0 has no goods id").size(), 2);
    for (const auto& s : chooser->skinList())
        if (s->spareNumber1 == int(ThemeColor::SKIN)) EXPECT_TRUE(s->spareFlag2);
    const int before = http->requests().size();
    click(0);
    click(71);
    ClassroomFixture::pump(100);
    EXPECT_EQ(http->requests().size(), before);
    EXPECT_EQ(chooser->downloadCount(), 0);
}

namespace {

// Every name made in a folder while it lives.
class MadeNames {
public:
    explicit MadeNames(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK)) {
        if (m_fd >= 0) inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE);
    }
    ~MadeNames() {
        if (m_fd >= 0) ::close(m_fd);
    }
    QStringList names() {
        QStringList out;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) out << QString::fromUtf8(event->name);
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return out;
    }
    bool watching() const { return m_fd >= 0; }

private:
    int m_fd;
};

}  // namespace

// The listing decides first: a package over a cap writes nothing at all, not
// even the folder it would unpack into.
TEST(SkinPackageListing, APackageOverACapWritesNothing) {
    QList<Entry> sevenEntries;
    for (int i = 0; i < 6; ++i) sevenEntries.append({QString("f%1.png").arg(i), "x"});
    sevenEntries.append({"config.json", config()});
    QList<Entry> manyEntries;
    for (int i = 0; i < SkinPackage::kMaxEntries; ++i) manyEntries.append({QString("%1.png").arg(i), ""});
    manyEntries.append({"config.json", config()});
    const QByteArray bigConfig = config() + QByteArray(int(KtVoCore::kMaxSkinConfigBytes), ' ');
    struct Row {
        const char* what;
        QByteArray package;
        SkinPackage::Limits limits;
        const char* line;
    } rows[] = {
        {"more entries than the cap, config.json last", makeZip(sevenEntries), {2048, 5},
         "has more than 5 entries"},
        {"more entries than the default cap", makeZip(manyEntries), {},
         "has more than 1000 entries"},
        {"a listing of more bytes than the cap", makeZip({{"config.json", config()},
                                                          {"big.png", QByteArray(4096, 'z')}}),
         {2048, 5}, "by its listing, at big.png"},
        {"a config.json over its own cap", makeZip({{"config.json", bigConfig}}), {},
         "more than 1048576"},
    };
    const QString root = KtVoTest::tempRoot() + "/skins";
    QDir().mkpath(root);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_FALSE(r.package.isEmpty());
        const QString zipPath = KtVoTest::tempRoot() + "/package.zip";
        QFile zip(zipPath);
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly | QIODevice::Truncate));
        zip.write(r.package);
        zip.close();
        SkinPackage::setLimitsForTests(r.limits);
        MadeNames made(root);
        ASSERT_TRUE(made.watching());
        KtVoTest::LogCapture log;
        EXPECT_FALSE(SkinPackage::install(zipPath, root + "/51", 51, "m"));
        SkinPackage::setLimitsForTests(SkinPackage::Limits());
        EXPECT_EQ(made.names(), QStringList()) << "made in the skin folder";
        EXPECT_FALSE(QFileInfo::exists(root + "/51"));
        EXPECT_EQ(log.lines().filter(QString::fromUtf8(r.line)).size(), 1)
            << log.text().toStdString();
    }
}

// A config.json that is there already is read only up to its cap.
TEST(SkinPackageListing, AConfigOverItsCapIsNotRead) {
    const QString folder = KtVoTest::tempRoot() + "/skins/52";
    QDir().mkpath(folder);
    QFile file(folder + "/config.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(config() + QByteArray(int(KtVoCore::kMaxSkinConfigBytes), ' '));
    file.close();
    KtVoTest::LogCapture log;
    QString md5;
    int id = 0;
    EXPECT_FALSE(SkinPackage::readStamp(folder, &md5, &id));
    EXPECT_FALSE(SkinPackage::writeStamp(folder, 52, "m"));
    EXPECT_EQ(log.lines().filter("more than 1048576 bytes").size(), 2) << log.text().toStdString();
}

