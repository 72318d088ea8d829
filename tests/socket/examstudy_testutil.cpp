#include "examstudy_testutil.h"

#include "session/ktvocore.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

namespace KtVoSocketTest {

namespace {

void writeSorted(const rapidjson::Value& v, rapidjson::Writer<rapidjson::StringBuffer>& w) {
    if (v.IsObject()) {
        std::vector<std::pair<std::string, const rapidjson::Value*>> members;
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
            members.emplace_back(std::string(it->name.GetString(), it->name.GetStringLength()),
                                 &it->value);
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        w.StartObject();
        for (const auto& m : members) {
            w.Key(m.first.data(), static_cast<rapidjson::SizeType>(m.first.size()));
            writeSorted(*m.second, w);
        }
        w.EndObject();
    } else if (v.IsArray()) {
        w.StartArray();
        for (const auto& e : v.GetArray()) writeSorted(e, w);
        w.EndArray();
    } else {
        v.Accept(w);
    }
}

std::string sortedValue(const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writeSorted(v, writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

const char kMarkerKey[] = "settleMarker";

}  // namespace

QString CodePageTrail::Item::describe() const {
    if (page) return QStringLiteral("page %1 %2").arg(name, text);
    return QStringLiteral("code %1 %2 %3").arg(code).arg(text).arg(value);
}

CodePageTrail::CodePageTrail() {
    CSocketControl* control = CSocketControl::instance();
    m_connections.push_back(QObject::connect(
        control, &CSocketControl::sigSignalResponse, control,
        [this](SignalEventType code, QString text, int value, void*) {
            Item item;
            item.code = static_cast<int>(code);
            item.text = text;
            item.value = value;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(item);
        },
        Qt::DirectConnection));
    m_connections.push_back(QObject::connect(
        control, &CSocketControl::sigWhiteboardDataEvent, control,
        [this](QString name, QString json) {
            Item item;
            item.page = true;
            item.name = name;
            item.text = json;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(item);
        },
        Qt::DirectConnection));
}

CodePageTrail::~CodePageTrail() {
    for (const auto& c : m_connections) QObject::disconnect(c);
}

std::vector<CodePageTrail::Item> CodePageTrail::items(size_t from) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (from >= m_items.size()) return {};
    return std::vector<Item>(m_items.begin() + static_cast<std::ptrdiff_t>(from), m_items.end());
}

size_t CodePageTrail::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.size();
}

QStringList describe(const std::vector<CodePageTrail::Item>& items) {
    QStringList out;
    for (const auto& item : items) out << item.describe();
    return out;
}

std::string sortedJson(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) return "<not JSON: " + json + ">";
    return sortedValue(doc);
}

void ExamStudyTest::SetUp() {
    SocketSessionTest::SetUp();
    if (HasFatalFailure()) return;
    trail = std::make_unique<CodePageTrail>();
    connectTo();
    if (HasFatalFailure()) return;
    // The recorder hears a code before the trail does: let the trail catch up.
    ASSERT_TRUE(eventually([this] {
        for (const auto& item : trail->items())
            if (item.code == static_cast<int>(SignalEventType::SERVER_CONNECTED)) return true;
        return false;
    }));
    cannedAck("doorexam_record", R"([{"success":true}])");
}

void ExamStudyTest::TearDown() {
    CKtVoCore::instance()->m_inSelfStudyRoomExam = false;
    CKtVoCore::instance()->m_studyRoomData.clear();
    trail.reset();
    SocketSessionTest::TearDown();
}

void ExamStudyTest::cannedAck(const std::string& event, const std::string& argsJson) {
    ASSERT_TRUE(
        server.command(R"({"cmd":"ack","event":")" + event + R"(","args":)" + argsJson + "}"))
        << event;
}

void ExamStudyTest::emitArgs(const std::string& event, const std::string& argsJson) {
    ASSERT_TRUE(
        server.command(R"({"cmd":"emit","event":")" + event + R"(","args":)" + argsJson + "}"))
        << event;
}

std::vector<std::string> ExamStudyTest::receivedNames(size_t from) const {
    std::vector<std::string> names;
    for (const auto& r : recordsOf("event", from)) names.push_back(r.str("name"));
    return names;
}

std::vector<std::string> ExamStudyTest::receivedArgs(const std::string& event, size_t from) const {
    std::vector<std::string> out;
    for (const auto& r : serverEvents(event, from)) {
        const rapidjson::Value* args = r.get("args");
        out.push_back(args ? sortedValue(*args) : std::string("<no args>"));
        EXPECT_TRUE(r.flag("ack")) << event << " was sent without an acknowledgement";
    }
    return out;
}

void ExamStudyTest::flushRequests(size_t from) {
    control()->getExamRecordInfo();
    ASSERT_TRUE(waitServerEvent("doorexam_record", from));
}

void ExamStudyTest::flushAcks() {
    const size_t mark = recorder->size();
    control()->getExamRecordInfo();
    ASSERT_GE(recorder->waitFor(SignalEventType::DOOREXAM_RECORD_ACK, 10000ms, mark), 0);
}

void ExamStudyTest::runAckRows(const std::vector<AckRow>& rows,
                               std::optional<SignalEventType> nothing) {
    for (const AckRow& row : rows) {
        SCOPED_TRACE(row.what);
        cannedAck(row.event, row.reply);
        const size_t mark = recorder->size();
        row.call(control());
        if (nothing && row.code == *nothing) {
            flushAcks();
            EXPECT_EQ(recorder->codes(mark),
                      std::vector<int>{static_cast<int>(SignalEventType::DOOREXAM_RECORD_ACK)});
            continue;
        }
        const int i = recorder->waitFor(row.code, 10000ms, mark);
        ASSERT_GE(i, 0);
        const auto e = recorder->entries()[i];
        EXPECT_EQ(e.text, QString::fromUtf8(row.text));
        EXPECT_EQ(e.value, row.value);
        if (row.check)
            row.check(*recorder, i);
        else
            EXPECT_EQ(e.payload, nullptr);
    }
}

std::vector<CodePageTrail::Item> ExamStudyTest::settle(size_t from) {
    const QString marker = QStringLiteral("{\"%1\":%2}").arg(kMarkerKey).arg(++m_marker);
    const size_t before = trail->size();
    emitArgs("doorexam_rank_close", "[" + marker.toStdString() + "]");
    size_t at = 0;
    const bool done = eventually(
        [&] {
            const auto items = trail->items();
            for (size_t i = std::max(before, from); i + 1 < items.size(); ++i) {
                if (items[i].page && items[i].text == marker &&
                    items[i + 1].code == static_cast<int>(SignalEventType::DOOREXAM_RANK_CLOSE)) {
                    at = i;
                    return true;
                }
            }
            return false;
        },
        10000ms);
    EXPECT_TRUE(done) << "the events were not handled in time";
    auto items = trail->items();
    if (!done) at = items.size();
    return std::vector<CodePageTrail::Item>(items.begin() + static_cast<std::ptrdiff_t>(from),
                                            items.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace KtVoSocketTest
