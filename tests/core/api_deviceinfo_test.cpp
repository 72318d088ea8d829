// The device information report: its body with fixture system files and
// interfaces, the logging of the call and of its answer, and the readers of
// the system files.
#include "api_shape_testutil.h"

#include "api/deviceinfosystem.h"

#include <QFile>
#include <QSysInfo>

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;
using TestInterface = KtVoCore::Internal::TestNetworkInterface;

namespace {

const char kCpuInfo[] =
    "processor\t: 0\n"
    "vendor_id\t: GenuineIntel\n"
    "cpu family\t: 6\n"
    "model\t\t: 126\n"
    "model name\t: Intel(R) Core(TM) i7-1065G7 CPU @ 1.30GHz\n"
    "cpu MHz\t\t: 1497.600\n"
    "\n"
    "processor\t: 1\n"
    "model name\t: Second Processor Name\n";

const char kMemInfo[] =
    "MemTotal:       16777216 kB\n"
    "MemFree:         1234567 kB\n"
    "MemAvailable:    7654321 kB\n";

TestInterface iface(bool up, bool running, bool loopback, const QString& address) {
    TestInterface t;
    t.up = up;
    t.running = running;
    t.loopback = loopback;
    t.hardwareAddress = address;
    return t;
}

DeviceInfo device(const QString& id, const QString& name, const QMap<QString, QString>& devices) {
    DeviceInfo d;
    d.currentId = id;
    d.currentName = name;
    d.devices = devices;
    return d;
}

class ApiDeviceInfo : public ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        cpuFile = KtVoTest::tempRoot() + "/cpuinfo";
        memFile = KtVoTest::tempRoot() + "/meminfo";
        write(cpuFile, kCpuInfo);
        write(memFile, kMemInfo);
        KtVoCore::Internal::setSystemInfoFilesForTests(cpuFile, memFile);
        setInterfaces({iface(true, true, true, "00:00:00:00:00:00"),
                       iface(false, false, false, "11:11:11:11:11:11"),
                       iface(true, false, false, "22:22:22:22:22:22"),
                       iface(true, true, false, "AA:BB:CC:DD:EE:0F"),
                       iface(true, true, false, "33:33:33:33:33:33")});
        CourseInfo& course = core()->m_courseInfo;
        course.lessonId = 778899;
        course.classType = 4;
        core()->m_loginInfo.selfUser.role = "STUDENT";
    }
    void TearDown() override {
        KtVoCore::Internal::setSystemInfoFilesForTests(QString(), QString());
        KtVoCore::Internal::setNetworkInterfacesForTests(nullptr);
        core()->m_mainWindow = nullptr;
        ApiFixture::TearDown();
    }

    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static void setInterfaces(const QList<TestInterface>& list) {
        KtVoCore::Internal::setNetworkInterfacesForTests(&list);
    }

    // Sends a report and returns the logged request.
    QJsonObject push(const DeviceInfo& voice = DeviceInfo(),
                     const DeviceInfo& speaker = DeviceInfo(),
                     const DeviceInfo& video = DeviceInfo()) {
        api->pushDeviceInfo(voice, speaker, video);
        return onlyRequest();
    }

    QString cpuFile;
    QString memFile;
};

TEST_F(ApiDeviceInfo, BodyWithFixtureSystem) {
    const DeviceInfo voice =
        device("mic-2", "USB Mic", {{"mic-2", "USB Mic"}, {"mic-1", "Built-in"}});
    const DeviceInfo speaker = device("spk-1", "Speakers", {{"spk-1", "Speakers"}});
    const DeviceInfo video = device("cam-9", "HD Camera", {});
    const QJsonObject r = push(voice, speaker, video);
    expectTokenPost(r, "/vo-api/vo-device/device/pushDeviceInfo", kToken);
    EXPECT_FALSE(r["body"].toString().contains('\n'));

    const QJsonObject body = requestBody(r);
    const QJsonObject expectedData{
        {"access_token", kToken},
        {"bu", "5"},
        {"classType", 4},
        {"cltVersion", "1.1.12"},
        {"demandVersion", "2.4"},
        {"lessonId", "778899"},
        {"pid", "11783"},
        {"uuid", "AA:BB:CC:DD:EE:0F"},
        {"cpuInfo", "Intel(R) Core(TM) i7-1065G7 CPU @ 1.30GHz"},
        {"memInfo", "16.00G"},
        {"operateSys", QSysInfo::productType()},
        {"operateSysVersion", QSysInfo::productVersion()},
        {"pingtime", "12"},
        {"platform", "Windows_NT"},
        {"speakerInfo",
         QJsonObject{{"currentid", "spk-1"},
                     {"currentname", "Speakers"},
                     {"devices", QJsonArray{QJsonObject{{"id", "spk-1"}, {"name", "Speakers"}}}}}},
        // An empty device map keeps the current device.
        {"videoInfo",
         QJsonObject{
             {"currentid", "cam-9"}, {"currentname", "HD Camera"}, {"devices", QJsonArray()}}},
        // Devices in ascending id order.
        {"voiceInfo",
         QJsonObject{{"currentid", "mic-2"},
                     {"currentname", "USB Mic"},
                     {"devices", QJsonArray{QJsonObject{{"id", "mic-1"}, {"name", "Built-in"}},
                                            QJsonObject{{"id", "mic-2"}, {"name", "USB Mic"}}}}}},
    };
    expectBody(body,
               QJsonObject{{"cltVersion", "1.1.12"},
                           {"demandVersion", "2.4"},
                           {"event", "OPEN_APP"},
                           {"pid", "11783"},
                           {"platform", "Windows_NT"},
                           {"voSource", "1040"},
                           {"data", expectedData}},
               {"timestamp"});
}

TEST_F(ApiDeviceInfo, EventAiLessonAndRole) {
    struct Row {
        const char* what;
        bool classroom;
        int playType;
        const char* selfRole;
        const char* event;
        bool aiLesson;
        const char* voSource;
    };
    const Row rows[] = {
        {"home window", false, 0, "STUDENT", "OPEN_APP", false, "1040"},
        {"classroom", true, 0, "STUDENT", "IN_LESSON", false, "1040"},
        {"AI lesson", true, 1, "TEACHER", "IN_LESSON", true, "1039"},
        {"AI lesson outside the classroom", false, 1, "TUTOR", "OPEN_APP", true, "1039"},
    };
    QObject classroom;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        core()->m_mainWindow = row.classroom ? &classroom : nullptr;
        core()->m_courseInfo.playType = row.playType;
        core()->m_loginInfo.selfUser.role = row.selfRole;
        const QJsonObject body = requestBody(push());
        EXPECT_EQ(body["event"], QJsonValue(row.event));
        EXPECT_EQ(body["voSource"], QJsonValue(row.voSource));
        const QJsonObject data = body["data"].toObject();
        EXPECT_EQ(data.contains("aiLesson"), row.aiLesson);
        if (row.aiLesson) {
            EXPECT_EQ(data["aiLesson"], QJsonValue(true));
        }
        EXPECT_TRUE(data["lessonId"].isString());
        EXPECT_TRUE(data["classType"].isDouble());
        EXPECT_TRUE(isSecondsNow(body["timestamp"]));
    }
}

TEST_F(ApiDeviceInfo, DeviceIdentifierChoice) {
    const QString userUuid = core()->getUserUuid();
    struct Row {
        const char* what;
        QList<TestInterface> list;
        QString uuid;
    };
    const Row rows[] = {
        {"only the loopback runs", {iface(true, true, true, "00:00:00:00:00:00")}, userUuid},
        {"no interfaces", {}, userUuid},
        {"up but not running", {iface(true, false, false, "22:22:22:22:22:22")}, userUuid},
        {"running but not up", {iface(false, true, false, "22:22:22:22:22:22")}, userUuid},
        // The first that qualifies decides, even without an address.
        {"first qualifying has no address",
         {iface(true, true, false, ""), iface(true, true, false, "44:44:44:44:44:44")},
         userUuid},
        {"first qualifying in system order",
         {iface(true, true, false, "55:55:55:55:55:55"),
          iface(true, true, false, "44:44:44:44:44:44")},
         "55:55:55:55:55:55"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        setInterfaces(row.list);
        EXPECT_EQ(requestBody(push())["data"].toObject()["uuid"].toString(), row.uuid);
    }
}

TEST_F(ApiDeviceInfo, MissingSystemFilesGiveEmptyValues) {
    KtVoCore::Internal::setSystemInfoFilesForTests(KtVoTest::tempRoot() + "/absent-cpu",
                                                   KtVoTest::tempRoot() + "/absent-mem");
    LogCapture log;
    const QJsonObject data = requestBody(push())["data"].toObject();
    EXPECT_EQ(data["cpuInfo"], QJsonValue(""));
    EXPECT_EQ(data["memInfo"], QJsonValue("0.00G"));
    EXPECT_TRUE(log.contains("no processor name")) << log.text().toStdString();
    EXPECT_TRUE(log.contains("no memory size")) << log.text().toStdString();
}

TEST_F(ApiDeviceInfo, TheMachineItself) {
    // Without fixtures the Linux body reads this machine.
    KtVoCore::Internal::setSystemInfoFilesForTests(QString(), QString());
    KtVoCore::Internal::setNetworkInterfacesForTests(nullptr);
    const QJsonObject data = requestBody(push())["data"].toObject();
    const QString mem = data["memInfo"].toString();
    EXPECT_TRUE(mem.endsWith('G')) << mem.toStdString();
    EXPECT_GT(mem.chopped(1).toDouble(), 0.0) << mem.toStdString();
    EXPECT_FALSE(data["uuid"].toString().isEmpty());
    EXPECT_EQ(data["cpuInfo"].toString(), KtVoCore::Internal::parseCpuInfoForTests([] {
                  QFile f("/proc/cpuinfo");
                  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
              }()));
}

TEST_F(ApiDeviceInfo, CallLogLeavesTheTokenOut) {
    LogCapture log;
    push();
    const QStringList lines = log.all().filter("CKtNetworkRequest::pushDeviceInfo");
    ASSERT_EQ(lines.size(), 1) << log.text().toStdString();
    EXPECT_TRUE(lines.at(0).contains("\"access_token\"")) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).contains("Intel(R) Core(TM)")) << lines.at(0).toStdString();
    EXPECT_FALSE(log.contains("secret")) << log.text().toStdString();
}

TEST_F(ApiDeviceInfo, AnswerLogging) {
    struct Row {
        const char* what;
        HttpReply reply;
        const char* line;  // null: no line at all
        const char* bodyPart;
    };
    const Row rows[] = {
        {"data true", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", true}}),
         "push device info success. ", "\"data\":true"},
        {"data false", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", false}}), nullptr,
         nullptr},
        // A success without data is no failure.
        {"no data", HttpReply(200).json(QJsonObject{{"code", "0"}, {"message", "ok"}}),
         "push device info success. ", "\"message\":\"ok\""},
        {"data null", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", QJsonValue()}}),
         "push device info success. ", "\"data\":null"},
        {"data a string", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", "true"}}),
         "push device info failed. ", "\"data\":\"true\""},
        {"data an object",
         HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"ok", 1}}}}),
         "push device info failed. ", "\"ok\":1"},
        {"server error", HttpReply(200).json(QJsonObject{{"code", "2"}, {"message", "bad device"}}),
         "push device info failed :", "error : bad device"},
        {"HTTP 500", HttpReply(500).body("oops"), "push device info failed :", "error : "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(service.reset());
        service.addRule(HttpMatch().path("/vo-api/vo-device/device/pushDeviceInfo"), row.reply);
        LogCapture log;
        api->pushDeviceInfo(DeviceInfo(), DeviceInfo(), DeviceInfo());
        if (row.line) {
            ASSERT_TRUE(HttpService::waitUntil([&] { return log.contains(row.line); }, 10000))
                << log.text().toStdString();
            const QStringList lines = log.all().filter(row.line);
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.at(0).contains(row.bodyPart)) << lines.at(0).toStdString();
        } else {
            ASSERT_TRUE(service.waitForRequests(1));
            settle(300);
            EXPECT_TRUE(log.all().filter("push device info").isEmpty()) << log.text().toStdString();
        }
        EXPECT_FALSE(log.contains("secret")) << log.text().toStdString();
    }
}

TEST(ApiDeviceInfoReaders, ProcessorName) {
    struct Row {
        const char* what;
        QByteArray text;
        QString name;
    };
    const Row rows[] = {
        {"x86", kCpuInfo, "Intel(R) Core(TM) i7-1065G7 CPU @ 1.30GHz"},
        {"older ARM", "Processor\t: ARMv7 Processor rev 4 (v7l)\nBogoMIPS\t: 38.40\n",
         "ARMv7 Processor rev 4 (v7l)"},
        {"model name wins over later keys", "Hardware\t: BCM2835\nmodel name\t: ARMv7 rev 4\n",
         "ARMv7 rev 4"},
        {"an empty model name is skipped", "model name\t:\nmodel name\t: Real Name  \n",
         "Real Name"},
        {"no name at all", "processor\t: 0\nBogoMIPS\t: 50.00\n", ""},
        {"similar keys do not count", "cpu model name x\t: no\nmodel names\t: no\n", ""},
        {"empty", "", ""},
        {"binary", QByteArray("\0\xff\xfe:\n", 5), ""},
        {"CRLF lines", "model name\t: Windowsish\r\n", "Windowsish"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(KtVoCore::Internal::parseCpuInfoForTests(row.text), row.name);
    }
}

TEST(ApiDeviceInfoReaders, MemoryTotal) {
    struct Row {
        const char* what;
        QByteArray text;
        quint64 bytes;
    };
    const Row rows[] = {
        {"kB", kMemInfo, 17179869184ULL},
        {"no unit", "MemTotal: 1024\n", 1024},
        {"other unit", "MemTotal: 5 MB\n", 0},
        {"not a number", "MemTotal: lots kB\n", 0},
        {"negative", "MemTotal: -5 kB\n", 0},
        {"missing", "MemFree: 5 kB\n", 0},
        {"extra words", "MemTotal: 5 kB more\n", 0},
        {"overflow", "MemTotal: 18446744073709551615 kB\n", 0},
        {"empty", "", 0},
        {"later line", "MemFree: 1 kB\nMemTotal:\t 2 kB\n", 2048},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(KtVoCore::Internal::parseMemInfoForTests(row.text), row.bytes);
    }
}

TEST(ApiDeviceInfoReaders, MemoryText) {
    EXPECT_EQ(KtVoCore::Internal::formatInstalledMemory(17179869184ULL), "16.00G");
    EXPECT_EQ(KtVoCore::Internal::formatInstalledMemory(0), "0.00G");
    EXPECT_EQ(KtVoCore::Internal::formatInstalledMemory(1610612736ULL), "1.50G");
    EXPECT_EQ(KtVoCore::Internal::formatInstalledMemory(8589934592ULL - 1048576ULL), "8.00G");
    EXPECT_EQ(KtVoCore::Internal::formatInstalledMemory(16712527872ULL), "15.56G");
}

}  // namespace
