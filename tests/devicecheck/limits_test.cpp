// The limits of the performance and network verdicts: the server's limit text
// per role and lesson, its bad forms, and each verdict at the limit and one
// step past it.
#include "devicechecktest.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace DeviceCheckTest;
using Access = ProClassDetectionTestAccess;

struct Limits {
    int cpu;
    int ram;
    int delay;
};

// A block of each role and lesson state with the given members (a JSON text
// each, or null for none).
QString limitText(const char* cpu, const char* ram, const char* delay) {
    const auto block = [&](int n) {
        QStringList members;
        const auto add = [&](const char* key, const char* value) {
            if (!value) return;
            // A plain number per block, told apart by 10 n; other texts as given.
            const QString text = QString::fromLatin1(value);
            bool whole = false;
            const int number = text.toInt(&whole);
            members << QStringLiteral("\"%1\":%2")
                           .arg(QLatin1String(key), whole && number > 0 && number < 100000
                                                        ? QString::number(number + 10 * n)
                                                        : text);
        };
        add("cpu", cpu);
        add("ram", ram);
        add("delay", delay);
        return QStringLiteral("{%1}").arg(members.join(QLatin1Char(',')));
    };
    return QStringLiteral(
               "{\"teacherLimit\":{\"zuvevozg\":%1,\"proClass\":%2},"
               "\"studentLimit\":{\"zuvevozg\":%3,\"proClass\":%4}}")
        .arg(block(0), block(1), block(2), block(3));
}

class DetectionLimits : public DeviceCheckFixture {};

TEST_F(DetectionLimits, RoleLessonAndLimitTextGiveTheVerdicts) {
    struct Text {
        const char* what;
        QString text;
        // The block's own values (teacher in lesson; each later block adds
        // 10 to each number), or -1 for the built-in value.
        Limits own;
    };
    const Text texts[] = {
        {"none", QString(), {-1, -1, -1}},
        {"not JSON", QStringLiteral("x"), {-1, -1, -1}},
        {"not an object", QStringLiteral("[]"), {-1, -1, -1}},
        {"only cpu", limitText("40", nullptr, nullptr), {40, -1, -1}},
        {"full", limitText("50", "1000", "150"), {50, 1000, 150}},
        {"a fraction", limitText("80.5", "80.5", "80.5"), {-1, -1, -1}},
        {"negative", limitText("-1", "-1", "-1"), {-1, -1, -1}},
        {"beyond int", limitText("99999999999", "99999999999", "99999999999"), {-1, -1, -1}},
        {"text values", limitText("\"70\"", "true", "null"), {-1, -1, -1}},
        {"blocks of the wrong type",
         QStringLiteral(
             "{\"teacherLimit\":[1],\"studentLimit\":{\"zuvevozg\":5,\"proClass\":\"x\"}}"),
         {-1, -1, -1}},
    };
    struct Who {
        Role role;
        bool inLesson;
        Limits builtIn;
        int block;  // offset of the block in limitText
    };
    const Who whos[] = {
        {Role::Teacher, true, {89, 600, 100}, 0}, {Role::Teacher, false, {65, 900, 100}, 1},
        {Role::Tutor, true, {89, 400, 100}, 2},   {Role::Tutor, false, {70, 700, 100}, 3},
        {Role::Student, true, {89, 400, 100}, 2}, {Role::Student, false, {70, 700, 100}, 3},
    };

    struct Case {
        std::string what;
        Limits expected;
        std::unique_ptr<CProClassDetection> engine;
    };
    std::vector<Case> cases;
    // Every engine reads its limits when made; they initialise side by side.
    dropService();
    for (const Who& who : whos) {
        for (const Text& t : texts) {
            setRole(who.role);
            setLimits(t.text);
            const auto pick = [&](int own, int builtIn) {
                return own < 0 ? builtIn : own + 10 * who.block;
            };
            Case c;
            c.what = std::string(roleName(who.role)) +
                     (who.inLesson ? " in a lesson, " : " before, ") + t.what;
            c.expected = {pick(t.own.cpu, who.builtIn.cpu), pick(t.own.ram, who.builtIn.ram),
                          pick(t.own.delay, who.builtIn.delay)};
            c.engine = std::make_unique<CProClassDetection>(false, who.inLesson);
            cases.push_back(std::move(c));
        }
    }
    ASSERT_TRUE(waitFor([&] {
        for (const Case& c : cases)
            if (!Access::inited(*c.engine)) return false;
        return true;
    }));

    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProClassDetection& e = *c.engine;
        EXPECT_EQ(Access::cpuLimit(e), c.expected.cpu);
        EXPECT_EQ(Access::ramLimit(e), c.expected.ram);
        EXPECT_EQ(Access::delayLimit(e), c.expected.delay);

        // Performance: the load at the limit is not high, free memory at the
        // limit is not low; one step past either is.
        struct Run {
            double cpu;
            int ram;  // thousandths of a GiB
            DetectionResult result;
        };
        const Limits& l = c.expected;
        const Run runs[] = {
            {double(l.cpu), l.ram, DetectionResult::WELL},
            {l.cpu + 1.0, l.ram, DetectionResult::CPU_HIGH},
            {l.cpu + 0.01, l.ram, DetectionResult::CPU_HIGH},
            {double(l.cpu), l.ram - 10, DetectionResult::RAM_LOW},
            {l.cpu + 1.0, l.ram - 10, DetectionResult::PROBLEM_CPU_RAM},
        };
        for (const Run& run : runs) {
            e.startDetection(DetectionType::PERFORMANCE);
            Access::holdStill(e);
            e.onCPUTotalUsage(run.cpu);
            e.onUpdateMemInfo(QString::number(run.ram / 1000.0, 'f', 2));
            e.onDetectionCPUTimeout();
            EXPECT_EQ(e.getDetectionResult(DetectionType::PERFORMANCE), run.result)
                << run.cpu << " " << run.ram;
        }

        // Network: a last-mile delay at the limit passes, one past it fails
        // (the maximum is kept from one run to the next).
        e.startDetection(DetectionType::NETWORK);
        Access::holdStill(e);
        e.onLastmileDelay(l.delay);
        e.onDetectionNetworkTimeout();
        EXPECT_EQ(e.getDetectionResult(DetectionType::NETWORK), DetectionResult::WELL);
        e.startDetection(DetectionType::NETWORK);
        Access::holdStill(e);
        e.onLastmileDelay(l.delay + 1);
        e.onDetectionNetworkTimeout();
        EXPECT_EQ(e.getDetectionResult(DetectionType::NETWORK), DetectionResult::BAD_NETWORK);
    }
}

TEST_F(DetectionLimits, BadLimitTextsAreLogged) {
    const struct {
        const char* text;
        const char* logged;
    } rows[] = {
        {"x", "no JSON object"},
        {"[]", "no JSON object"},
        {R"({"teacherLimit":{"proClass":{"cpu":80.5}}})", "cpu is no whole number"},
        {R"({"teacherLimit":{"proClass":{"ram":-1}}})", "ram is no whole number"},
        {R"({"teacherLimit":{"proClass":{"delay":99999999999}}})", "delay is no whole number"},
        {R"({"teacherLimit":{"proClass":7}})", "proClass is no object"},
    };
    dropService();
    setRole(Role::Teacher);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        setLimits(QString::fromUtf8(row.text));
        LogCapture log;
        CProClassDetection e(false, false);
        EXPECT_TRUE(log.contains(QString::fromUtf8(row.logged))) << log.text().toStdString();
        EXPECT_EQ(Access::cpuLimit(e), 65);
        EXPECT_EQ(Access::ramLimit(e), 900);
        EXPECT_EQ(Access::delayLimit(e), 100);
    }
}

}  // namespace
