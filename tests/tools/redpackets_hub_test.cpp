// The one owner of red-packet answers: every payload freed once, after every
// window that heard it, with no window too; and what the dialog does with
// answers a bad server gives.
#include "redpacketstest.h"

#include "chistoryleftbutton.h"
#include "core/csocketcontrol.h"
#include "cpopupselectwidget.h"
#include "credpacketsresponsehub.h"
#include "credpacketsresultitem.h"
#include "cselectbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <climits>
#include <functional>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

// The codes are raised one at a time in this order. Three of them carry a payload, a number the
// payload test checks at its end, so a new payload code here changes that number too.
const SignalEventType kCodes[] = {
    SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK,
    SignalEventType::RED_PACKET_LIST_ACK,
    SignalEventType::RED_PACKET_INFO_ACK,
    SignalEventType::RED_PACKET_STATE_ACK,
    SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK,
    SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK,
    SignalEventType::AWARD_RED_PACKET_ACK,
    SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK,
};

class RedPacketsHub : public RedPacketsFixture {};

}  // namespace

// With no window, with the dialog, and with the dialog, a second one and a
// listener that hears it queued: each code's payload is freed once, after
// the last of them read it.
TEST_F(RedPacketsHub, EveryPayloadIsFreedOnceAfterItsLastReader) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    struct Listener {
        int heard = 0;
        // Starts at -1 rather than 0, so a listener that never got a payload fails the later
        // comparison with 0.
        int freedBefore = -1;  // frees of the code when the listener read it
    };
    enum Scene { NoWindow, Dialog, Several };
    for (Scene scene : {NoWindow, Dialog, Several}) {
        SCOPED_TRACE(testing::Message() << "scene " << scene);
        // The free counts add up over calls to raise, and the checks below expect exactly 1 per
        // code, so the count starts again for each scene.
        m_hubFreed.clear();
        QPointer<CRedPacketsDialog> first, second;
        // The listener's connection is bound to this object and ends with it when the scene's
        // block ends. Without it the connection to the hub would outlive the scene and write to a
        // listener that is gone.
        QObject context;
        Listener listener;
        if (scene != NoWindow) first = new CRedPacketsDialog(window());
        if (scene == Several) {
            second = new CRedPacketsDialog(window());
            second->onBtSwitchHistoryClicked();
            QObject::connect(
                CRedPacketsResponseHub::instance(), &CRedPacketsResponseHub::sigRedPacketsResponse,
                &context,
                [&](SignalEventType code, QString, int, RedPacketsPayload payload) {
                    // Runs from the event loop, after raise has returned, because the connection
                    // is queued. Qt copies the arguments into the queued call, and that copy of
                    // the payload is what keeps the object alive until this point.
                    ++listener.heard;
                    if (payload) listener.freedBefore = hubFreed(code);
                },
                Qt::QueuedConnection);
        }
        for (SignalEventType code : kCodes) {
            SCOPED_TRACE(signalEventName(int(code)).toStdString());
            // Null for a code without a payload, which is why the expected number of frees below
            // depends on it. After raise the pointer is only compared with null, never followed,
            // because the object may already be freed.
            void* payload = newPayload(code);
            raise(code, QString(), 0, payload);
            if (scene == Several) {
                // Still held by the queued call.
                EXPECT_EQ(hubFreed(code), 0);
                // The wait lets the queued call be delivered. ASSERT stops here when it never
                // comes, since the free count checked below would mean nothing without it.
                ASSERT_TRUE(KtVoTest::waitFor([&] { return listener.heard == 1; }, 5000));
                if (payload) EXPECT_EQ(listener.freedBefore, 0);
                // Puts heard back to 0 and freedBefore back to -1, so the next code waits for its
                // own delivery instead of passing on this one's.
                listener = Listener();
            }
            // In the scenes without a queued listener nothing has run the event loop since raise,
            // so the payload must already be freed by the time raise returns.
            EXPECT_EQ(hubFreed(code), payload ? 1 : 0);
        }
        // The dialogs go before the next scene, or they would still hear its answers. QPointer
        // does not own them, and for a scene that made none it yields null, on which delete does
        // nothing.
        delete first.data();
        delete second.data();
    }
    // The codes with a payload: subjects, packets and a page.
    int withPayload = 0;
    // Had the list no payload code in it, the checks above would compare 0 with 0 and prove
    // nothing; the count of 3 rules that out.
    for (SignalEventType code : kCodes)
        withPayload += signalEventPayload(int(code)) != SignalPayload::None ? 1 : 0;
    EXPECT_EQ(withPayload, 3);
}

// Answers a bad server gives: one line naming the code and the field, a safe
// reading, the rest shown, nothing asked of the server because of them, every
// payload freed once.
TEST_F(RedPacketsHub, BadAnswers) {
    using D = CRedPacketsDialog;
    // Counts of 0 and 1 coin a row are good values, so the warnings a case gets come from the row
    // number, the name or the time it passes in, or from fields it spoils afterwards.
    const auto page = [](int rows, const QString& name, qint64 ts) {
        RedPacketResultsPage* out = newPage(1, 1, rows, ts);
        out->grabStuCount = out->awardStuCount = 0;
        for (RedPacketResults& r : out->results) {
            r.username = name;
            r.grabCoin = 1;
        }
        return out;
    };
    // One case of the table. It runs on a dialog of its own, so cases do not depend on each
    // other's order; text and value are handed to raise as they stand.
    struct Row {
        const char* name;
        bool history;  // on the history page, a packet open
        SignalEventType code;
        QString text;
        int value;
        // A factory rather than a pointer: the payload is made just before raise takes it over, so
        // cases that are not reached after a failed ASSERT leave nothing allocated.
        std::function<void*()> payload;
        // The number of entries must equal the number of new warnings, and entry i is looked for
        // in warning i, so a case with two bad fields lists them in the order they are logged.
        QStringList lines;  // parts of the warnings, in order
        std::function<void(D*)> check;
        int pagesAsked;  // the first packet of a list is opened, as always
    } rows[] = {
        {"an unknown subject", false, SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, "", 0,
         [&] { return newSubjects({{"WHOLE", 3}, {"TOP_GROUP", 4}}); },
         {"red packets answer 79 (WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK): field data has the "
          "unknown subject \"TOP_GROUP\""},
         [](D* d) {
             // ASSERT leaves only this lambda, which therefore has to return void, and keeps at(1)
             // from reading past a shorter list. The unknown subject still gets its row, with an
             // empty name and its count of 4.
             ASSERT_EQ(d->popup()->rows().size(), 2);
             EXPECT_EQ(d->popup()->rows().at(1)->textLabel()->text(), "");
             EXPECT_EQ(d->popup()->rows().at(1)->countLabel()->text(), "4人");
             EXPECT_EQ(d->subject().subjectType, "WHOLE");
         },
         0},
        {"a count below 0", false, SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, "", 0,
         [&] { return newSubjects({{"WHOLE", -3}}); },
         {"field data counts -3 students for \"WHOLE\"; read as 0"},
         [](D* d) {
             EXPECT_EQ(d->subject().spareNumber, 0);
             EXPECT_EQ(child<QPushButton>(d, "subject_chooser")->text(), "0人");
             EXPECT_FALSE(child<QPushButton>(d, "send_button")->isEnabled());
         },
         0},
        {"no subject list", false, SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, "", 0,
         [] { return nullptr; }, {"answer 79 (WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK): field data is missing"},
         [](D* d) { EXPECT_TRUE(d->popup()->rows().isEmpty()); }, 0},
        {"a maximum that is no number", false, SignalEventType::RED_PACKET_STATE_ACK, "many", 3,
         [] { return nullptr; },
         {"red packets answer 82 (RED_PACKET_STATE_ACK): field data[1] is \"many\", no number; read as 0"},
         [](D* d) {
             // The text carries data[1], the maximum, and the value carries data[0], the sends
             // left. Only the text is bad here, so the 3 stands, yet a maximum of 0 alone keeps
             // sending off.
             EXPECT_EQ(d->maxCoinPerStudent(), 0);
             EXPECT_EQ(d->remainingTimes(), 3);
             EXPECT_FALSE(child<QPushButton>(d, "send_button")->isEnabled());
         },
         0},
        {"a maximum past an int", false, SignalEventType::RED_PACKET_STATE_ACK, "3000000000", 3,
         [] { return nullptr; }, {"field data[1] is 3000000000; read as 2147483647"},
         [](D* d) { EXPECT_EQ(d->maxCoinPerStudent(), INT_MAX); }, 0},
        {"sends left below 0", false, SignalEventType::RED_PACKET_STATE_ACK, "5", -7,
         [] { return nullptr; }, {"field data[0] is -7; read as 0"},
         [](D* d) {
             EXPECT_EQ(d->remainingTimes(), 0);
             EXPECT_EQ(labelText(d, "remaining_label"), "你还可以发0次");
         },
         0},
        {"no packet list", true, SignalEventType::RED_PACKET_LIST_ACK, "", 0, [] { return nullptr; },
         {"red packets answer 80 (RED_PACKET_LIST_ACK): field data is missing"},
         [](D* d) {
             // The set-up showed the loading cover and one packet. A missing list must still take
             // the cover away, and it leaves that one button standing.
             EXPECT_FALSE(child<QWidget>(d, "loading_cover")->isVisibleTo(d));
             EXPECT_EQ(d->leftButtons().size(), 1);
         },
         0},
        {"10,000 packets", true, SignalEventType::RED_PACKET_LIST_ACK, "", 0,
         [&] { return newPackets(10000, 1700000000000, 500); },
         {"field data has 10000 packets; the first 200 are shown"},
         [](D* d) {
             // 10000 packets are cut to 200, and the first of them, 500, is opened, which accounts
             // for the one page this case asks for.
             EXPECT_EQ(d->leftButtons().size(), 200);
             EXPECT_EQ(d->openPacketSeq(), 500);
         },
         1},
        {"a packet without its time", true, SignalEventType::RED_PACKET_LIST_ACK, "", 0,
         [&] { return newPackets(1, 0, 500); }, {"field ts of packet 500 is 0; shown as --:--"},
         [](D* d) { EXPECT_EQ(d->leftButtons().first()->text(), "--:--"); }, 1},
        {"no page", true, SignalEventType::RED_PACKET_INFO_ACK, "", 0, [] { return nullptr; },
         {"red packets answer 81 (RED_PACKET_INFO_ACK): field data is missing"},
         [](D* d) { EXPECT_EQ(d->resultItems().size(), 1); }, 0},
        {"10,000 rows", true, SignalEventType::RED_PACKET_INFO_ACK, "", 0,
         [&] { return page(10000, "x", 1700000000000); },
         {"field redPacketResults has 10000 rows; the first 200 are shown"},
         [](D* d) { EXPECT_EQ(d->resultItems().size(), 200); }, 0},
        {"a row without name or time", true, SignalEventType::RED_PACKET_INFO_ACK, "", 0,
         [&] { return page(1, QString(), 0); },
         {"field username is empty; the row shows without a name", "field grabTS is 0; shown as --:--"},
         [](D* d) {
             EXPECT_EQ(d->resultItems().first()->nameLabel()->text(), "");
             EXPECT_EQ(d->resultItems().first()->timeLabel()->text(), "--:--");
         },
         0},
        {"counts and pages below 0", true, SignalEventType::RED_PACKET_INFO_ACK, "", 0,
         [&] {
             // Starts from a good page and spoils four fields, which gives four warnings.
             // awardStuCount stays 0, hence "0/0", and page 0 of -2 is read as page 1 of 1.
             RedPacketResultsPage* p = page(1, "y", 1700000000000);
             p->grabStuCount = -1;
             p->pageNum = 0;
             p->totalPage = -2;
             p->results[0].grabCoin = -5;
             return p;
         },
         {"field grabStuCount is -1; read as 0", "field pageNum is 0; read as 1",
          "field totalPage is -2; read as 1", "field grabCoin is -5; read as 0"},
         [](D* d) {
             EXPECT_TRUE(labelText(d, "receivers_label").contains(">0</span>/0人"));
             EXPECT_EQ(labelText(d, "page_label"), "1/1页");
             EXPECT_EQ(d->resultItems().first()->coinLabel()->text(), "0");
         },
         0},
    };
    connectedWindow();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CRedPacketsDialog* d = openDialog();
        // Good answers first, so that one packet is open with one row. The cases with a missing
        // list or page then find exactly that one button or row still there.
        if (r.history) {
            d->onBtSwitchHistoryClicked();
            raise(SignalEventType::RED_PACKET_LIST_ACK, QString(), 0, newPackets(1, 1700000000000, 500));
            raise(SignalEventType::RED_PACKET_INFO_ACK, QString(), 0, page(1, "z", 1700000000000));
            // Shown by hand, because the case without a list checks that the bad answer hides it.
            child<QWidget>(d, "loading_cover")->show();
        }
        // Whatever the set-up asked is at the server before the mark.
        sentSince(serverMark(), QString());
        // Drops the frees of the set-up's own list and page, which use the same codes as the cases
        // that follow.
        m_hubFreed.clear();
        const size_t mark = serverMark();
        // Warnings logged so far, the set-up's included. Only those after this position count, and
        // the filter then drops the ones that are not about red-packet answers.
        const int before = m_log->warnings().size();
        void* payload = r.payload();
        raise(r.code, r.text, r.value, payload);
        const QStringList warnings =
            m_log->warnings().mid(before).filter(QStringLiteral("red packets answer"));
        ASSERT_EQ(warnings.size(), r.lines.size()) << warnings.join("\n").toStdString();
        for (int i = 0; i < r.lines.size(); ++i)
            EXPECT_TRUE(warnings.at(i).contains(r.lines.at(i))) << warnings.at(i).toStdString();
        r.check(d);
        int pages = 0;
        for (const Sent& s : sentSince(mark, QString())) {
            // The connection may carry other traffic, which is passed over. Of the red-packet
            // requests only the one for a result page is allowed.
            const bool redPacket = s.name.contains(QLatin1String("red_packet")) ||
                                   s.name.contains(QLatin1String("interact_subject"));
            if (!redPacket) continue;
            EXPECT_EQ(s.name, "red_packet_result_page");
            ++pages;
        }
        EXPECT_EQ(pages, r.pagesAsked);
        EXPECT_EQ(hubFreed(r.code), payload ? 1 : 0);
        // Gone before the next case, so it neither hears that case's answers nor adds warnings and
        // requests of its own.
        delete m_dialog.data();
    }
}
