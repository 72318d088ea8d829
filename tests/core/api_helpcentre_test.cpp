// Help centre, work-order, questionnaire and feedback requests as the service
// sees them, and their answer slots fed good and bad replies.
#include "api_shape_testutil.h"

#include "net_test_receiver.h"

using namespace ApiTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

// Fixture that puts a teacher named Mia into lesson 778899 before a test runs. The request
// builders read that session through core(), and results come back in three places: records held
// by core(), signals of the request object, and log lines. Some tests take the whole way, adding a
// rule to the local service, calling the API and waiting for the effect. Others hand a ready
// response straight to a finishing slot with feedSlot() and check at once, which suits replies
// that vary in one small detail.
class ApiHelpCentre : public ApiFixture {
protected:
    // The base set-up has to come first, because the lines below write into records reached
    // through core(). The ids differ from one another (778899, 4455, 3), so a body that mixes up
    // two members fails its comparison. The lesson name mixes Chinese and Latin text to show that
    // UTF-8 survives the trip.
    void SetUp() override {
        ApiFixture::SetUp();
        CourseInfo& course = core()->m_courseInfo;
        course.lessonId = 778899;
        course.classId = 4455;
        course.classType = 3;
        course.lessonName = QString::fromUtf8("第一课 Lesson");
        core()->m_loginInfo.selfUser.name = "Mia";
        core()->m_loginInfo.selfUser.role = "TEACHER";
    }

    // Replies arrive asynchronously, so tests poll a condition with a generous limit of 10000 and
    // assert the result. A check made directly after the call would run before the slot had a
    // chance to.
    static bool waitFor(const std::function<bool()>& done) {
        return HttpService::waitUntil(done, 10000);
    }
};

// ---- request shapes ----------------------------------------------------------

TEST_F(ApiHelpCentre, RequestShapes) {
    // One request with everything expected of it on the wire. The body is compared as a whole, so
    // a member that is added, renamed or changes its JSON type needs a matching change in its row.
    struct Row {
        const char* name;
        // The receiver is used by the two calls that take a caller's object and slot,
        // confirmTicket and submitQuestionDesc; the other lambdas leave it unnamed.
        std::function<void(CKtNetworkRequest*, NetTestReceiver*)> call;
        QString path;
        QJsonObject body;  // for the teacher; voSource is filled per role
        bool voSourceByRole;
        // Members that follow the clock. No fixed value can be written for them in body, so they
        // are named here and passed to expectBody() separately.
        QStringList secondsKeys;
        // True when the reply must also reach the slot handed in by the caller, which the loop
        // then waits for.
        bool answersCaller;
        bool direct;
    };
    // The version goes out under two spellings: ctlVersion in most bodies that carry it,
    // cltVersion in those of submitQuestionDesc and submitFeedback. Both are part of the wire
    // format checked here, so making them uniform in a row breaks the comparison.
    const QString v = "1.1.12";
    // Ids held as numbers in the session are expected as text, so lesson 778899 becomes "778899",
    // under lessonId or lessonUid depending on the request. classType stays the number 3. The
    // comparison tells the two kinds apart.
    const Row rows[] = {
        {"getWorkOrderEnvRequire",
         [](CKtNetworkRequest* a, NetTestReceiver*) { a->getWorkOrderEnvRequire(); },
         "/vo-api/vo-device/workOrder/graySwitch",
         QJsonObject{{"ctlVersion", v},
                     {"currUserId", "12345"},
                     {"lessonId", "778899"},
                     {"role", "TEACHER"},
                     {"source", 4}},
         false,
         {},
         false,
         false},
        {"getTicketDetail",
         [](CKtNetworkRequest* a, NetTestReceiver*) { a->getTicketDetail(); },
         "/vo-api/vo-device/workOrder/getTicketDetail",
         QJsonObject{
             {"classType", 3}, {"lessonUid", "778899"}, {"userId", "12345"}, {"platform", "QT"}},
         true,
         {},
         false,
         false},
        {"getConfirmCategory",
         [](CKtNetworkRequest* a, NetTestReceiver*) { a->getConfirmCategory(); },
         "/vo-api/vo-device/workOrder/saveScreenShot",
         QJsonObject{{"ctlVersion", v}, {"pid", "11783"}, {"platform", "QT"}},
         true,
         {"timestamp"},
         false,
         false},
        {"getUnconfirmTicket",
         [](CKtNetworkRequest* a, NetTestReceiver*) { a->getUnconfirmTicket(); },
         "/vo-api/vo-device/workOrder/getUnconfirmTicket",
         QJsonObject{{"ctlVersion", v},
                     {"lessonUid", "778899"},
                     {"pid", "11783"},
                     {"platform", "QT"},
                     {"userId", "12345"}},
         true,
         {"timestamp"},
         false,
         false},
        {"confirmTicket",
         [](CKtNetworkRequest* a, NetTestReceiver* r) {
             // Argument order is answer, score, ticket: 3, 5 and 901 must land in answerId, score
             // and ticketId. Three different numbers make a swapped pair visible.
             a->confirmTicket(3, 5, 901, r, kDoneSlot);
         },
         "/vo-api/vo-device/workOrder/confirmTicket",
         QJsonObject{{"answerId", 3},
                     {"score", 5},
                     {"ticketId", 901},
                     {"pid", "11783"},
                     {"platform", "QT"},
                     {"role", "TEACHER"},
                     {"userId", "12345"}},
         true,
         {"timestamp"},
         true,
         false},
        {"queryAllIndexQuestion",
         [](CKtNetworkRequest* a, NetTestReceiver*) { a->queryAllIndexQuestion(); },
         "/vo-api/vo-lec/lessonHelp/queryAllIndexQuestion",
         QJsonObject{{"ctlVersion", v},
                     {"pid", "11783"},
                     {"platform", "QT"},
                     {"lessonUid", "778899"},
                     {"userId", "12345"}},
         true,
         {},
         false,
         false},
        {"lessonHelpFeedback",
         [](CKtNetworkRequest* a, NetTestReceiver*) { a->lessonHelpFeedback(17, true); },
         "/vo-api/vo-lec/lessonHelp/feedback",
         QJsonObject{{"classId", "4455"},
                     {"ctlVersion", v},
                     {"demandVersion", "2.4"},
                     {"lessonId", "778899"},
                     {"lessonName", QString::fromUtf8("第一课 Lesson")},
                     {"pid", "11783"},
                     {"platform", "QT"},
                     {"questionId", 17},
                     {"resolved", true},
                     {"studentName", "Mia"}},
         true,
         {"timestamp"},
         false,
         false},
        {"submitQuestionDesc",
         [](CKtNetworkRequest* a, NetTestReceiver* r) {
             // The quotation marks inside the text must be escaped in the body so that it parses
             // back to the same string, next to characters outside ASCII.
             a->submitQuestionDesc(6, QString::fromUtf8("没有声音 \"quoted\""), r, kDoneSlot);
         },
         "/vo-api/vo-device/workOrder/applyAssist",
         QJsonObject{{"abnormalUsers", QJsonArray{"12345"}},
                     {"channel", "Agora"},
                     {"channelType", "Agora SDK"},
                     {"classType", 3},
                     {"cltVersion", v},
                     {"demandVersion", "2.4"},
                     {"imageURL", ""},
                     {"lessonUid", "778899"},
                     {"question", 6},
                     {"questionDesc", QString::fromUtf8("没有声音 \"quoted\"")},
                     {"userId", "12345"}},
         true,
         {},
         true,
         false},
        {"getQuestionnaireTrigger",
         [](CKtNetworkRequest* a, NetTestReceiver*) { a->getQuestionnaireTrigger(); },
         "/vo-api/vo-vantis/questionnaire/getQuestionnaireTrigger",
         QJsonObject{{"voSource", "1040"}},
         false,
         {},
         false,
         true},
        {"submitFeedback",
         [](CKtNetworkRequest* a, NetTestReceiver*) {
             // The caller's scores become top-level members beside the fixed ones. A score of 0 is
             // an answer like any other and must still be sent.
             a->submitFeedback({{"teacherScore", 5}, {"zeroScore", 0}}, "more games");
         },
         "/vo-api/vo-vantis/questionnaire/postResult",
         QJsonObject{{"lessonId", "778899"},
                     {"platform", "QT"},
                     {"voSource", "1040"},
                     {"suggestions", "more games"},
                     {"cltVersion", v},
                     {"teacherScore", 5},
                     {"zeroScore", 0}},
         false,
         {},
         false,
         false},
    };
    // The ten rows run once per role, giving twenty requests. The session role is changed in
    // place, since the builders take it from there.
    for (const char* selfRole : {"TEACHER", "STUDENT"}) {
        core()->m_loginInfo.selfUser.role = selfRole;
        const bool student = QLatin1String(selfRole) == QLatin1String("STUDENT");
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " as " + selfRole);
            // onlyRequest() below expects a single request on record, so what the previous row
            // sent has to be cleared first.
            ASSERT_TRUE(service.reset());
            NetTestReceiver receiver;
            row.call(api.get(), &receiver);
            const QJsonObject r = onlyRequest();
            expectTokenPost(r, row.path, kToken);
            // The row holds the teacher's body and is const, so the role-dependent members are set
            // on a copy.
            QJsonObject body = row.body;
            // A teacher sends "1039" and a student "1040". The rows without this flag either
            // expect no voSource or, for the two questionnaire calls, "1040" in both passes.
            if (row.voSourceByRole) body.insert("voSource", student ? "1040" : "1039");
            // Of the two bodies with a role member, this one follows the session. The row for
            // getWorkOrderEnvRequire is left alone, so "TEACHER" is expected there in the student
            // pass as well.
            if (QLatin1String(row.name) == QLatin1String("confirmTicket"))
                body.insert("role", selfRole);
            expectBody(requestBody(r), body, row.secondsKeys);
            // Transport bodies are compact; the direct post is indented.
            EXPECT_EQ(r["body"].toString().contains('\n'), row.direct);
            // The service records a request before the caller's slot has run, so the answer needs
            // a wait of its own. The size is asserted because the next line indexes the list.
            if (row.answersCaller) {
                ASSERT_TRUE(waitFor([&] { return receiver.answers.size() == 1; }));
                EXPECT_EQ(receiver.answers.at(0).response.code(), 0);
            }
        }
    }
}

// Two calls are made with the lesson id changed in between. If the body were put together later,
// at sending time, both requests could carry "2"; expecting "1" and "2" pins the reading to the
// call itself.
TEST_F(ApiHelpCentre, ValuesAreReadWhenTheRequestIsBuilt) {
    core()->m_courseInfo.lessonId = 1;
    api->getTicketDetail();
    core()->m_courseInfo.lessonId = 2;
    api->getTicketDetail();
    ASSERT_TRUE(service.waitForRequests(2));
    QStringList seen;
    for (const QJsonValue& r : service.requests())
        seen << requestBody(r.toObject())["lessonUid"].toString();
    // The two requests may reach the service in either order, so the ids are sorted before they
    // are compared.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"1", "2"}));
}

// Scores are merged into the same object as the fixed members, so a score key can collide with one
// of those. The fixed value must win, while a key that collides with nothing passes through.
TEST_F(ApiHelpCentre, FeedbackScoresNeverReplaceFixedMembers) {
    LogCapture log;
    // Five of these six keys belong to fixed members and carry numbers that would show up in the
    // body if they got through; mood is the one that may be sent.
    api->submitFeedback({{"platform", 9},
                         {"voSource", 1},
                         {"lessonId", 2},
                         {"suggestions", 3},
                         {"cltVersion", 4},
                         {"mood", 5}},
                        "ok");
    const QJsonObject body = requestBody(onlyRequest());
    expectBody(body, QJsonObject{{"lessonId", "778899"},
                                 {"platform", "QT"},
                                 {"voSource", "1040"},
                                 {"suggestions", "ok"},
                                 {"cltVersion", "1.1.12"},
                                 {"mood", 5}});
    // One log line is due per refused key, five in all, so a dropped score leaves a trace.
    EXPECT_EQ(log.all().filter("names a fixed member").size(), 5) << log.text().toStdString();
}

// ---- work-order switch --------------------------------------------------------

TEST_F(ApiHelpCentre, WorkOrderSwitchReplacesTheRecord) {
    // The earlier record is the opposite of the reply: the switch is off and it holds an item that
    // the reply lacks. If the new data were merged into the old, memoryOccupancy would still be
    // there afterwards.
    DeviceRequire old;
    old.openWorkOrder = false;
    old.checkItems.insert("memoryOccupancy", {{"threshold", "90"}, {"suggest", "old"}});
    core()->m_deviceRequire = old;
    // The reply mixes a number where text is expected, a good item, a plain string in place of an
    // object, an empty object and a name the parser does not take.
    service.addRule(
        HttpMatch().path("/vo-api/vo-device/workOrder/graySwitch"),
        HttpReply(200).json(QJsonObject{
            {"code", "0"},
            {"data",
             QJsonObject{{"openWorkOrder", true},
                         {"cpuUtility", QJsonObject{{"threshold", 80}, {"suggest", "close apps"}}},
                         {"netDelay", QJsonObject{{"threshold", "300"}, {"suggest", "wired"}}},
                         {"serverDelay", "not an object"},
                         {"sysVersion", QJsonObject{}},
                         {"otherItem", QJsonObject{{"threshold", "1"}}}}}}));
    api->getWorkOrderEnvRequire();
    // The switch was off before the call, so seeing it on proves that the reply has been handled
    // and the record can be inspected.
    ASSERT_TRUE(waitFor([&] { return core()->m_deviceRequire.openWorkOrder; }));
    const DeviceRequire& now = core()->m_deviceRequire;
    // Three things are settled at once. serverDelay is dropped because it is not an object,
    // otherItem is not taken over although it is one, and sysVersion stays even though its object
    // is empty. The names are compared in order, which is alphabetical here.
    EXPECT_EQ(now.checkItems.keys(), QStringList({"cpuUtility", "netDelay", "sysVersion"}));
    // A numeric threshold is not a text.
    EXPECT_EQ(now.checkItems["cpuUtility"]["threshold"], "");
    // The unusable threshold of 80 empties that one field; the rest of the item is still read.
    EXPECT_EQ(now.checkItems["cpuUtility"]["suggest"], "close apps");
    EXPECT_EQ(now.checkItems["netDelay"]["threshold"], "300");
    EXPECT_EQ(now.checkItems["netDelay"]["suggest"], "wired");
    // An empty object still gives both keys with empty text, so a reader finds threshold and
    // suggest in the item.
    EXPECT_EQ(now.checkItems["sysVersion"],
              (QMap<QString, QString>{{"threshold", ""}, {"suggest", ""}}));
}

// Separates two kinds of bad reply. When the code is "0" but the data is unusable, the record is
// replaced by an empty one with the switch off. When the server or the transport reports an error,
// the old record stays as it was.
TEST_F(ApiHelpCentre, WorkOrderSwitchBadReplies) {
    struct Row {
        const char* what;
        KtVoCore::Response response;
        // Whether the old check items are gone afterwards. In these rows a replaced record has no
        // items at all, so an empty list is the proof.
        bool replaced;
        bool openWorkOrder;
        // Text that the log must contain, or null when the log is not searched for a message. The
        // two rows with a flag of the wrong type use null: such a flag reads as false.
        const char* logPart;
    };
    const Row rows[] = {
        {"flag as text",
         replyResponse(
             QJsonObject{{"code", "0"}, {"data", QJsonObject{{"openWorkOrder", "true"}}}}),
         true, false, nullptr},
        {"flag as number",
         replyResponse(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"openWorkOrder", 1}}}}),
         true, false, nullptr},
        {"data an array", replyResponse(QJsonObject{{"code", "0"}, {"data", QJsonArray{1}}}), true,
         false, "data is not an object"},
        {"no data", replyResponse(QByteArray(R"({"code":"0"})")), true, false,
         "data is not an object"},
        {"server error", replyResponse(QJsonObject{{"code", "3"}, {"message", "nope"}}), false,
         true, "error : nope"},
        {"transport error", KtVoCore::Response(KtVoCore::Response::TransportError, "broken"), false,
         true, "error : broken"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Seeded with the switch on and one item, so that a kept record and a replaced one differ
        // in both checks below.
        DeviceRequire old;
        old.openWorkOrder = true;
        old.checkItems.insert("netDelay", {{"threshold", "1"}, {"suggest", "2"}});
        core()->m_deviceRequire = old;
        LogCapture log;
        // The slot is invoked by its name as text, so renaming it in the class breaks this at run
        // time and not when compiling. The assert catches that.
        ASSERT_TRUE(feedSlot(api.get(), "onRequestGetWorkOrderEnvRequireFinished", row.response));
        EXPECT_EQ(core()->m_deviceRequire.openWorkOrder, row.openWorkOrder);
        EXPECT_EQ(core()->m_deviceRequire.checkItems.isEmpty(), row.replaced);
        if (row.logPart) {
            EXPECT_TRUE(log.contains(row.logPart)) << log.text().toStdString();
            EXPECT_TRUE(log.contains("CKtNetworkRequest::onRequestGetWorkOrderEnvRequireFinished"));
        }
        // Runs for the rows without an expected log part too, since an unexpected line could leak
        // the text just as well.
        EXPECT_FALSE(log.contains("SECRET77")) << log.text().toStdString();
    }
}

// ---- ticket detail --------------------------------------------------------------

TEST_F(ApiHelpCentre, TicketDetailWithStateRaisesTheChat) {
    service.addRule(
        HttpMatch().path("/vo-api/vo-device/workOrder/getTicketDetail"),
        HttpReply(200).json(QJsonObject{{"code", "0"},
                                        {"data", QJsonObject{{"ticketId", 901},
                                                             {"groupId", "g-7"},
                                                             {"state", 2},
                                                             {"userName", "Mia"},
                                                             {"categoryId", 12},
                                                             {"categoryName", "audio"},
                                                             {"description", "no sound"},
                                                             {"createdAt", 1700000000123LL}}}}));
    // The recorder has to be connected before the request goes out, or a quick reply could raise
    // the signal with nobody listening.
    SignalRecorder<GetTicketInfo> chat(api.get(), &CKtNetworkRequest::sigShowWorkChat);
    api->getTicketDetail();
    ASSERT_TRUE(waitFor([&] { return chat.count() == 1; }));
    const GetTicketInfo& info = std::get<0>(chat.calls.at(0));
    EXPECT_EQ(info.chatInfo.ticketId, 901);
    EXPECT_EQ(info.chatInfo.groupId, "g-7");
    EXPECT_EQ(info.chatInfo.state, 2);
    EXPECT_EQ(info.userName, "Mia");
    EXPECT_EQ(info.categoryId, 12);
    EXPECT_EQ(info.categoryName, "audio");
    EXPECT_EQ(info.description, "no sound");
    // The value does not fit in 32 bits, so it shows that the time is carried as a 64-bit integer
    // from the reply to the signal.
    EXPECT_EQ(info.createdAt, 1700000000123LL);
}

// Feeds raw reply texts to the ticket slot. A state other than 0 is what raises the signal; the
// remaining fields fall back to 0 when they are missing or of the wrong type and do not hold the
// signal back.
TEST_F(ApiHelpCentre, TicketDetailFields) {
    struct Row {
        const char* what;
        // Kept as raw text because the spelling of the numbers matters. Built through a JSON
        // object, large digits could already be rounded before the slot saw them.
        QByteArray body;
        // When this is false, the three numbers that follow are not looked at.
        bool signal;
        int ticketId;
        int state;
        qint64 createdAt;
        const char* logPart;
    };
    // createdAt may come as a number or as plain digits in text. 9007199254740993 is 2^53 + 1,
    // which a double would round to ...992, so the digits must not pass through one. Null, words,
    // "12ab", "-12" and twenty nines, which overflow 64 bits, read as 0 and are logged. A missing
    // member reads as 0 without a log line.
    const Row rows[] = {
        {"state 0 raises nothing", R"({"code":"0","data":{"ticketId":5,"state":0}})", false, 0, 0,
         0, nullptr},
        {"no state raises nothing", R"({"code":"0","data":{"ticketId":5}})", false, 0, 0, 0,
         nullptr},
        {"state as text reads 0", R"({"code":"0","data":{"state":"2"}})", false, 0, 0, 0, nullptr},
        {"thirteen digits exactly", R"({"code":"0","data":{"state":1,"createdAt":1712345678901}})",
         true, 0, 1, 1712345678901LL, nullptr},
        {"digits as text", R"({"code":"0","data":{"state":1,"createdAt":"1712345678901"}})", true,
         0, 1, 1712345678901LL, nullptr},
        {"beyond a double's precision",
         R"({"code":"0","data":{"state":1,"createdAt":9007199254740993}})", true, 0, 1,
         9007199254740993LL, nullptr},
        {"missing createdAt reads 0", R"({"code":"0","data":{"state":1,"ticketId":7}})", true, 7, 1,
         0, nullptr},
        // A scan of the text would take the next member's digits here.
        {"null createdAt is not the next member",
         R"({"code":"0","data":{"createdAt":null,"state":3,"ticketId":42}})", true, 42, 3, 0,
         "createdAt"},
        {"text createdAt", R"({"code":"0","data":{"createdAt":"soon","state":3,"ticketId":42}})",
         true, 42, 3, 0, "createdAt"},
        {"mixed text", R"({"code":"0","data":{"createdAt":"12ab","state":3}})", true, 0, 3, 0,
         "createdAt"},
        {"signed text", R"({"code":"0","data":{"createdAt":"-12","state":3}})", true, 0, 3, 0,
         "createdAt"},
        {"digits too long", R"({"code":"0","data":{"createdAt":"99999999999999999999","state":3}})",
         true, 0, 3, 0, "createdAt"},
        {"data not an object", R"({"code":"0","data":[1,2]})", false, 0, 0, 0,
         "data is not an object"},
        {"ticket id as text reads 0", R"({"code":"0","data":{"ticketId":"9","state":4}})", true, 0,
         4, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The log and the recorder are made anew for each row, so the counts start at zero and no
        // line from an earlier row can satisfy a check.
        LogCapture log;
        SignalRecorder<GetTicketInfo> chat(api.get(), &CKtNetworkRequest::sigShowWorkChat);
        ASSERT_TRUE(
            feedSlot(api.get(), "onRequestGetTicketDetailFinished", replyResponse(row.body)));
        // Asserted and not merely expected, because the code below takes the first recorded call,
        // which must exist.
        ASSERT_EQ(chat.count(), row.signal ? 1 : 0);
        if (row.signal) {
            const GetTicketInfo& info = std::get<0>(chat.calls.at(0));
            EXPECT_EQ(info.chatInfo.ticketId, row.ticketId);
            EXPECT_EQ(info.chatInfo.state, row.state);
            EXPECT_EQ(info.createdAt, row.createdAt);
        }
        if (row.logPart) {
            EXPECT_TRUE(log.contains(row.logPart)) << log.text().toStdString();
        }
    }
}

TEST_F(ApiHelpCentre, FailedAnswersAreLoggedWithoutTheToken) {
    // The rule names no path, so it answers all four calls below. Its message carries a token-like
    // piece, which makes the log lines worth searching for it.
    service.addRule(
        HttpReply(500).json(QJsonObject{{"code", "500"}, {"message", "down access_token=abc"}}));
    LogCapture log;
    SignalRecorder<GetTicketInfo> chat(api.get(), &CKtNetworkRequest::sigShowWorkChat);
    SignalRecorder<QList<UnconfirmTicketInfo>> tickets(api.get(),
                                                       &CKtNetworkRequest::sigUnconfirmTickets);
    api->getTicketDetail();
    api->getUnconfirmTicket();
    api->getConfirmCategory();
    api->lessonHelpFeedback(1, false);
    // Each of the four calls ends in its own slot. The wait below goes by these names in the log,
    // since a failed answer raises neither of the recorded signals.
    const char* const slotNames[] = {
        "onRequestGetTicketDetailFinished", "onRequestGetUnconfirmTicketFinished",
        "onRequestGetConfirmCategoryFinished", "onRequestLessonHelpFeedbackFinished"};
    ASSERT_TRUE(waitFor([&] {
        for (const char* s : slotNames)
            if (!log.contains(QString("CKtNetworkRequest::") + s)) return false;
        // Reached when all four names have been found, in whatever order the answers came in.
        return true;
    })) << log.text().toStdString();
    // A failed request raises no signal. For unconfirmed tickets this differs from a successful
    // reply without usable data, which does signal, with an empty list.
    EXPECT_EQ(chat.count(), 0);
    EXPECT_EQ(tickets.count(), 0);
    // The confirm-category line spells its separator without the blank.
    EXPECT_EQ(log.all().filter("onRequestGetConfirmCategoryFinished").filter("error: down").size(),
              1)
        << log.text().toStdString();
    EXPECT_EQ(log.all().filter("onRequestGetTicketDetailFinished").filter("error : down").size(),
              1);
    EXPECT_FALSE(log.contains("secret")) << log.text().toStdString();
    // The message itself has to be logged, as the checks for "down" demand; what must be missing
    // is the value behind the equals sign.
    EXPECT_FALSE(log.contains("=abc")) << log.text().toStdString();
}

// ---- confirm categories, unconfirmed tickets, common questions -------------------

TEST_F(ApiHelpCentre, ConfirmCategoriesEndToEnd) {
    // The array holds an object, a bare number and an object whose members have the wrong types.
    // The number is skipped, which leaves two categories.
    service.addRule(HttpMatch().path("/vo-api/vo-device/workOrder/saveScreenShot"),
                    HttpReply(200).json(QJsonObject{
                        {"code", "0"},
                        {"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "solved"}}, 7,
                                            QJsonObject{{"id", "2"}, {"name", 3}}}}}));
    api->getConfirmCategory();
    ASSERT_TRUE(waitFor([&] { return core()->m_confirmCategories.size() == 2; }));
    EXPECT_EQ(core()->m_confirmCategories.at(0).id, 1);
    EXPECT_EQ(core()->m_confirmCategories.at(0).name, "solved");
    // The id "2" is text and the name 3 is a number. Neither is converted: the entry stays in the
    // list with 0 and an empty name.
    EXPECT_EQ(core()->m_confirmCategories.at(1).id, 0);
    EXPECT_EQ(core()->m_confirmCategories.at(1).name, "");
}

// A successful reply replaces the list even if nothing usable is in it, so old categories do not
// linger. A failed one leaves the list untouched.
TEST_F(ApiHelpCentre, ConfirmCategoriesReplacedEvenWhenEmpty) {
    struct Row {
        const char* what;
        QByteArray body;
        int size;
    };
    // The last row also has an empty array as its data. That the list survives shows that the code
    // is judged before the data is applied.
    const Row rows[] = {
        {"empty array", R"({"code":"0","data":[]})", 0},
        {"object data", R"({"code":"0","data":{"id":1}})", 0},
        {"only non-objects", R"({"code":"0","data":[1,"a",null]})", 0},
        {"server error keeps the list", R"({"code":"7","data":[]})", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A single entry is put in beforehand, so a size of 1 afterwards means kept and 0 means
        // replaced.
        ConfirmCategoryInfo kept;
        kept.id = 99;
        core()->m_confirmCategories = {kept};
        ASSERT_TRUE(
            feedSlot(api.get(), "onRequestGetConfirmCategoryFinished", replyResponse(row.body)));
        EXPECT_EQ(core()->m_confirmCategories.size(), row.size);
    }
}

// A successful reply raises the signal once whether or not it holds tickets, so a listener waiting
// for the answer hears back in both cases.
TEST_F(ApiHelpCentre, UnconfirmedTicketsAlwaysSignalled) {
    // Two members are renamed on the way in: qcategoryName becomes categoryName and qresultName
    // becomes resultName. The string element is not an object and is left out of the list.
    service.addRule(HttpMatch().path("/vo-api/vo-device/workOrder/getUnconfirmTicket"),
                    HttpReply(200).json(QJsonObject{
                        {"code", "0"},
                        {"data", QJsonArray{QJsonObject{{"ticketId", 8},
                                                        {"lessonUid", "778899"},
                                                        {"qcategoryName", "video"},
                                                        {"qresultName", "fixed"},
                                                        {"createTime", "2024-01-02 10:00"}},
                                            "skip me"}}}));
    SignalRecorder<QList<UnconfirmTicketInfo>> tickets(api.get(),
                                                       &CKtNetworkRequest::sigUnconfirmTickets);
    api->getUnconfirmTicket();
    ASSERT_TRUE(waitFor([&] { return tickets.count() == 1; }));
    const auto list = std::get<0>(tickets.calls.at(0));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).ticketId, 8);
    EXPECT_EQ(list.at(0).lessonUid, "778899");
    EXPECT_EQ(list.at(0).categoryName, "video");
    EXPECT_EQ(list.at(0).resultName, "fixed");
    EXPECT_EQ(list.at(0).createTime, "2024-01-02 10:00");

    // Data that is an object, no data at all, and a body that is itself an array. All three must
    // end in one signal with an empty list.
    for (const QByteArray& body : {QByteArray(R"({"code":"0","data":{"ticketId":8}})"),
                                  QByteArray(R"({"code":"0"})"), QByteArray("[]")}) {
        SCOPED_TRACE(body.toStdString());
        SignalRecorder<QList<UnconfirmTicketInfo>> empty(api.get(),
                                                         &CKtNetworkRequest::sigUnconfirmTickets);
        ASSERT_TRUE(
            feedSlot(api.get(), "onRequestGetUnconfirmTicketFinished", replyResponse(body)));
        ASSERT_EQ(empty.count(), 1);
        EXPECT_TRUE(std::get<0>(empty.calls.at(0)).isEmpty());
    }
}

TEST_F(ApiHelpCentre, CommonQuestions) {
    service.addRule(
        HttpMatch().path("/vo-api/vo-lec/lessonHelp/queryAllIndexQuestion"),
        HttpReply(200).json(QJsonObject{
            {"code", "0"},
            {"data",
             QJsonArray{QJsonObject{{"id", 3}, {"title", "t"}, {"content", "c"}, {"img", "i.png"}},
                        5}}}));
    api->queryAllIndexQuestion();
    // Waits for two entries although one element is the number 5. Here a non-object is not
    // skipped, unlike in the category and ticket lists, so the positions match those in the reply.
    ASSERT_TRUE(waitFor([&] { return core()->m_commonQuestions.size() == 2; }));
    const CommonQuestion& q = core()->m_commonQuestions.at(0);
    EXPECT_EQ(q.id, 3);
    EXPECT_EQ(q.title, "t");
    EXPECT_EQ(q.content, "c");
    EXPECT_EQ(q.img, "i.png");
    // A non-object element takes its place with empty fields.
    EXPECT_EQ(core()->m_commonQuestions.at(1).id, 0);
    EXPECT_TRUE(core()->m_commonQuestions.at(1).title.isEmpty());

    // A server error keeps the questions.
    ASSERT_TRUE(feedSlot(api.get(), "onRequestQueryIndexQuestionFinished",
                         replyResponse(QByteArray(R"({"code":"500","data":[]})"))));
    // The failed reply carried an empty array; had it been applied, the size would be 0.
    EXPECT_EQ(core()->m_commonQuestions.size(), 2);
}

// ---- questionnaire trigger ----------------------------------------------------------

TEST_F(ApiHelpCentre, QuestionnaireTrigger) {
    // The answer is yes for one combination alone: a successful HTTP status, the code as the text
    // "0" and data as the number 1. Apart from the first, the rows spoil one of these or the reply
    // as a whole.
    struct Row {
        const char* what;
        HttpReply reply;
        bool need;
    };
    const Row rows[] = {
        {"code text 0, data 1", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", 1}}), true},
        {"data as text 1", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", "1"}}), false},
        {"code as number 0", HttpReply(200).json(QJsonObject{{"code", 0}, {"data", 1}}), false},
        {"data 2", HttpReply(200).json(QJsonObject{{"code", "0"}, {"data", 2}}), false},
        {"no data", HttpReply(200).json(QJsonObject{{"code", "0"}}), false},
        {"not JSON", HttpReply(200).body("<html>"), false},
        {"an array", HttpReply(200).json(QJsonArray{1}), false},
        {"HTTP 500", HttpReply(500).json(QJsonObject{{"code", "0"}, {"data", 1}}), false},
        {"connection closed", HttpReply(200).close("before_reply"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The rules of this loop share one path, so the previous row's rule must be gone before
        // the next is added.
        ASSERT_TRUE(service.reset());
        service.addRule(HttpMatch().path("/vo-api/vo-vantis/questionnaire/getQuestionnaireTrigger"),
                        row.reply);
        SignalRecorder<bool> need(api.get(), &CKtNetworkRequest::sigNeedSubmitFeedback);
        api->getQuestionnaireTrigger();
        // A signal is due even when the connection is closed without a reply, so whoever asked is
        // told false and is not left waiting.
        ASSERT_TRUE(waitFor([&] { return need.count() == 1; }));
        // A short pause before counting again, so that a second signal for the same request would
        // be noticed.
        settle(50);
        ASSERT_EQ(need.count(), 1);
        EXPECT_EQ(std::get<0>(need.calls.at(0)), row.need);
    }
}

}  // namespace
