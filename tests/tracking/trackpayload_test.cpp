// The tracker body: one object per queued event, typed members, the detail as
// JSON text inside it and the parameters as JSON text inside that.
#include "trackpayload.h"

#include "tracking_testutil.h"

#include <QJsonValue>

using namespace TrackingTest;

namespace {

// Gives the payload tests a record with nearly every member filled. Left unset on purpose of the
// comparison are pid, puid and tid, which come out as empty texts, and the detail's event_id and
// two event times, which come out as JSON null.
TrackEvent fullEvent() {
    TrackEvent e;
    e.setAid("10000");
    e.setAppv("1.1.12");
    e.setCounter(41);
    e.setCsrc("pc");
    e.setCtid("c0ffee");
    e.setDid("did-1");
    e.setSid("sid-1");
    e.setEid("lgi");
    e.setP_time(1700000000123LL);
    e.setRole("teacher");
    e.setSytime(1700000000123LL);
    e.setTime(1700000000123LL);
    e.setTt(2);
    e.setTv("1.0.1");
    e.setUid("u-7");
    TrackEventDetail& d = e.detail();
    d.event_code = "lgi";
    d.cltVersion = "1.1.12";
    d.event_large_type = "0090";
    d.vo_biz_type = "0001";
    d.is_vo_event = "0000";
    d.push_source_type = "pc";
    d.role = "teacher";
    d.device_id = "00:11:22:33:44:55";
    d.user_id = "u-7";
    d.lesson_id = "88";
    d.class_id = "99";
    d.parent_event_id = "p-1";
    d.channelcode = "10000";
    d.vosource = "2000";
    d.deviceInformation = "windows";
    d.clientSystemVersion = "Debian GNU/Linux 12 (bookworm)";
    return e;
}

// No store hands out these nodes, so the event's counter fills the leading member of each one. The
// list order is kept.
QList<TrackEventNode> nodesOf(const QList<TrackEvent>& events) {
    QList<TrackEventNode> nodes;
    for (const TrackEvent& e : events) nodes.append(TrackEventNode{e.counter(), e});
    return nodes;
}

// Builds the body for one event and unwraps it. If the array were empty, at(0) would yield an
// undefined value and then an empty object, so callers see failed lookups instead of a crash.
QJsonObject onlyObject(const TrackEvent& e) {
    const QJsonArray array = parseArray(buildTrackPayload(nodesOf({e})));
    EXPECT_EQ(array.size(), 1);
    return array.at(0).toObject();
}

// The detail is parsed a second time because "ep" is text within the body. The string check
// matters: toString() on a nested object gives an empty text, which would parse to an empty object
// without telling why.
QJsonObject detailOf(const QJsonObject& object) {
    EXPECT_TRUE(object.value("ep").isString());
    return parseObject(object.value("ep").toString());
}

// Peels the third layer: body, then the text in "ep", then the text in "event_param". Each layer
// has its own escaping, so a mistake in one shows up as an empty object here.
QJsonObject paramsOf(const TrackEvent& e) {
    const QJsonValue param = detailOf(onlyObject(e)).value("event_param");
    EXPECT_TRUE(param.isString());
    return parseObject(param.toString());
}

}  // namespace

TEST(TrackPayload, OneRecordParsedBackKeyByKey) {
    const QString text = buildTrackPayload(nodesOf({fullEvent()}));
    EXPECT_FALSE(text.contains('\n'));
    const QJsonObject o = onlyObject(fullEvent());

    const QJsonObject top{
        {"aid", "10000"}, {"appv", "1.1.12"}, {"counter", 41}, {"csrc", "pc"}, {"ctid", "c0ffee"},
        {"did", "did-1"}, {"sid", "sid-1"}, {"eid", "lgi"}, {"p_time", 1700000000123LL}, {"pid", ""},
        {"puid", ""}, {"role", "teacher"}, {"sytime", 1700000000123LL}, {"tid", ""}, {"time", 1700000000123LL},
        {"tt", 2}, {"tv", "1.0.1"}, {"uid", "u-7"},
    };
    // The loop below visits just the expected keys, so a surplus member is caught by the size: 18
    // listed members plus "ep" make 19.
    EXPECT_EQ(o.size(), top.size() + 1);  // and "ep"
    for (auto it = top.constBegin(); it != top.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(o.contains(it.key()));
        // Tells a number sent as text, "41", from the number 41 before the values are compared.
        EXPECT_EQ(o.value(it.key()).type(), it.value().type());
        EXPECT_EQ(o.value(it.key()), it.value());
    }

    const QJsonObject ep = detailOf(o);
    const QJsonObject detail{
        {"channelcode", "10000"}, {"device_id", "00:11:22:33:44:55"}, {"event_code", "lgi"},
        {"cltVersion", "1.1.12"}, {"deviceInformation", "windows"},
        {"clientSystemVersion", "Debian GNU/Linux 12 (bookworm)"}, {"event_id", QJsonValue::Null},
        {"event_large_type", "0090"}, {"event_time_end", QJsonValue::Null}, {"event_time_start", QJsonValue::Null},
        {"is_vo_event", "0000"}, {"lesson_id", "88"}, {"class_id", "99"}, {"parent_event_id", "p-1"},
        {"push_source_type", "pc"}, {"role", "teacher"}, {"vo_biz_type", "0001"}, {"vosource", "2000"},
        {"user_id", "u-7"}, {"event_param", "{}"},
    };
    // The 20 members here are the whole detail of an event without an extra page field, so a stray
    // member fails the count.
    EXPECT_EQ(ep.size(), detail.size());
    for (auto it = detail.constBegin(); it != detail.constEnd(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(ep.contains(it.key()));
        EXPECT_EQ(ep.value(it.key()).type(), it.value().type());
        EXPECT_EQ(ep.value(it.key()), it.value());
    }
}

TEST(TrackPayload, TypedParameterValues) {
    struct Row {
        const char* value;
        QJsonValue expected;  // Undefined: left out
    };
    // The tag is found in any letter case and also behind other text, as in "count:json_int|5".
    // Exactly one "|" must follow the scheme, otherwise the parameter is left out. A number that
    // doesn't parse becomes 0, and 3000000000 needs more than 32 bits. For booleans the exact text
    // "false" alone gives false, so "False" gives true. Text without a tag passes through
    // unchanged, even "a|b".
    const Row rows[] = {
        {"json_int|12", 12},
        {"JSON_INT|7", 7},
        {"count:json_int|5", 5},
        {"json_int|x", 0},
        {"json_int|", 0},
        {"json_int|3000000000", 3000000000LL},
        {"json_int|1|2", QJsonValue::Undefined},
        {"json_int", QJsonValue::Undefined},
        {"jsonbool|false", false},
        {"jsonbool|False", true},
        {"jsonbool|true", true},
        {"jsonbool|yes", true},
        {"JsonBool|", true},
        {"jsonbool", QJsonValue::Undefined},
        {"jsonbool|a|b", QJsonValue::Undefined},
        {"json_int|1 and jsonbool|false", QJsonValue::Undefined},
        {"plain text", "plain text"},
        {"", ""},
        {"a|b", "a|b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        TrackEvent e = fullEvent();
        e.params().insert("p", row.value);
        const QJsonObject params = paramsOf(e);
        // Undefined is the table's mark for a parameter that must be missing, which differs from
        // one sent as null or as an empty text.
        if (row.expected.isUndefined()) {
            EXPECT_FALSE(params.contains("p")) << QJsonDocument(params).toJson().toStdString();
        } else {
            ASSERT_TRUE(params.contains("p"));
            EXPECT_EQ(params.value("p").type(), row.expected.type());
            EXPECT_EQ(params.value("p"), row.expected);
        }
    }
}

TEST(TrackPayload, ParameterTextInKeyOrderAndItsFallbacks) {
    TrackEvent e = fullEvent();
    e.setParamText("{\"page\":3}");
    // Inserted as b, a, d, c, the members come out as a, b, c, d, which lets the whole text be
    // compared literally. "jsonbool|x" turns into true.
    e.params() = {{"b", "jsonbool|false"}, {"a", "json_int|12"}, {"d", "plain"}, {"c", "jsonbool|x"}};
    // The parameter map wins over the page's text, members in key order.
    EXPECT_EQ(detailOf(onlyObject(e)).value("event_param").toString(),
              "{\"a\":12,\"b\":false,\"c\":true,\"d\":\"plain\"}");

    // With the map empty the page's text goes through as it is; with that gone too, the member
    // becomes "{}" and is not dropped.
    e.params().clear();
    EXPECT_EQ(detailOf(onlyObject(e)).value("event_param").toString(), "{\"page\":3}");
    e.setParamText(QString());
    EXPECT_EQ(detailOf(onlyObject(e)).value("event_param").toString(), "{}");
}

TEST(TrackPayload, ExtraDetailFieldFromThePage) {
    struct Row {
        const char* key;
        const char* value;
        const char* member;      // detail member to look at
        const char* detailWant;  // null: member absent
    };
    // A key the detail already has is replaced, a new one is added, and an empty key or an empty
    // value adds nothing. "event_param" can't be set this way: it still shows "{}", made from the
    // event's own parameters.
    const Row rows[] = {
        {"role", "observer", "role", "observer"},
        {"source", "banner", "source", "banner"},
        {"source", "", "source", nullptr},
        {"", "banner", "", nullptr},
        {"event_param", "overwritten", "event_param", "{}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + "=" + row.value);
        TrackEvent e = fullEvent();
        e.setExtentionKey(row.key);
        e.setExtentionValue(row.value);
        const QJsonObject o = onlyObject(e);
        const QJsonObject ep = detailOf(o);
        if (row.detailWant)
            EXPECT_EQ(ep.value(row.member), QString(row.detailWant));
        else
            EXPECT_FALSE(ep.contains(row.member));
        // The event's own role stays the emitter's.
        EXPECT_EQ(o.value("role"), "teacher");
    }
}

TEST(TrackPayload, NodesInQueueOrder) {
    TrackEvent first = fullEvent();
    TrackEvent second = fullEvent();
    // 7 comes after 41 in the list, so a body sorted by counter would fail the order checks below.
    second.setCounter(7);
    second.setEid("lgo");
    const QString text = buildTrackPayload(nodesOf({first, second}));
    EXPECT_TRUE(text.startsWith("[{"));
    EXPECT_TRUE(text.endsWith("}]"));
    EXPECT_TRUE(text.contains("},{"));
    const QJsonArray array = parseArray(text);
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(field(array, "eid"), (QStringList{"lgi", "lgo"}));
    // field() turns numbers into text by way of QVariant, hence "41" for the number 41.
    EXPECT_EQ(field(array, "counter"), (QStringList{"41", "7"}));
    EXPECT_EQ(buildTrackPayload({}), "[]");
}

TEST(TrackPayload, NewRecordHasEmptyTextsAndOneTry) {
    const TrackEvent e;
    EXPECT_EQ(e.retryCount(), 1);
    EXPECT_EQ(e.counter(), 0);
    EXPECT_EQ(e.time(), 0);
    EXPECT_TRUE(e.params().isEmpty());
    const QJsonObject o = onlyObject(e);
    // A missing member would be undefined and unequal to "", so this also proves that each key is
    // present.
    for (const char* key : {"aid", "pid", "puid", "tid", "uid", "eid"}) EXPECT_EQ(o.value(key), "") << key;
    EXPECT_EQ(detailOf(o).value("event_param"), "{}");
}
