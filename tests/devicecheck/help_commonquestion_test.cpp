// The help centre's common questions page: its items from the session's
// list, one open at a time, ratings at the loopback service, answer
// pictures, the silent device check and its mark, and the rounded mask.
#include "helptest.h"

#include "expandcontractwidget.h"
#include "helpchecks.h"
#include "iconbutton.h"
#include "testpictures.h"
#include "widgettest.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

using namespace DeviceCheckTest;

// The answer text is derived from the title. An empty img stands for a question without a picture.
CommonQuestion question(int id, const QString& title, const QString& img = QString()) {
    CommonQuestion q;
    q.id = id;
    q.title = title;
    q.content = QStringLiteral("answer of ") + title;
    q.img = img;
    return q;
}

class HelpCommonQuestion : public HelpFixture {
protected:
    // Has to be called before a page is opened, because the page reads the core's list while it is
    // built.
    static void setQuestions(const QVector<CommonQuestion>& questions) {
        CKtVoCore::instance()->m_commonQuestions = questions;
    }
    // Returns the items in the order of the page, which the tests use as index into their own list
    // of questions.
    static QList<CExpandContractWidget*> items(const FormCommonQuestion& page) {
        return page.findChildren<CExpandContractWidget*>(QStringLiteral("question_item"));
    }
    // Only a press, without a release: that alone has to open or close an item.
    static void pressHead(CExpandContractWidget* item) {
        QTest::mousePress(item->headWidget(), Qt::LeftButton);
    }
    static QList<bool> expanded(const FormCommonQuestion& page) {
        QList<bool> open;
        for (CExpandContractWidget* item : items(page)) open << item->isExpanded();
        return open;
    }
    // The rating requests the service saw, as (question id, resolved).
    QList<QPair<int, bool>> ratings() {
        // Picks the ratings out of all requests by their path, as the service also sees others.
        // The body arrives as text and is parsed again here.
        QList<QPair<int, bool>> seen;
        for (const QJsonValue& v : service.requests()) {
            const QJsonObject r = v.toObject();
            if (r.value("path").toString() != "/vo-api/vo-lec/lessonHelp/feedback") continue;
            const QJsonObject body =
                QJsonDocument::fromJson(r.value("body").toString().toUtf8()).object();
            // A missing or non-numeric id becomes -1, which matches none of the ids used, so a
            // malformed request can't pass for a good one.
            seen << qMakePair(body.value("questionId").toInt(-1), body.value("resolved").toBool());
        }
        return seen;
    }
    // A held silent check of the page (its microphone and system verdicts in).
    FormCommonQuestion* heldCheck() {
        // The run must have started before it is held. Two verdicts are then in, and the tests
        // feed the other five by hand.
        FormCommonQuestion* page = openCommonQuestion();
        page->startCheck();
        EXPECT_TRUE(waitRunStarted(*page));
        HelpAccess::holdStill(*page);
        return page;
    }
};

TEST_F(HelpCommonQuestion, TheItemsComeFromTheSessionsList) {
    // The ids are out of order on purpose of the checks below: the captions count 1, 2, 3 by
    // position, not by id.
    setQuestions({question(41, "How do I enter?"), question(7, QString()), question(19, "Sound?")});
    LogCapture log;
    FormCommonQuestion* page = openCommonQuestion();
    const QList<CExpandContractWidget*> list = items(*page);
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0)->showLabel()->text(), "1.How do I enter?");
    EXPECT_EQ(list.at(1)->showLabel()->text(), "2.");
    EXPECT_EQ(list.at(2)->showLabel()->text(), "3.Sound?");
    EXPECT_EQ(expanded(*page), QList<bool>({false, false, false}));
    // The log names both numbers, position 2 and id 7, and the untitled question still gets its
    // item "2.".
    EXPECT_TRUE(log.contains("question 2 (id 7 ) has no title")) << log.text().toStdString();
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("title_label"))->text(), "Common Question");
    EXPECT_EQ(page->findChild<CIconButton*>(QStringLiteral("online_help"))->text(), "Online");
    EXPECT_EQ(page->findChild<CIconButton*>(QStringLiteral("device_info"))->text(), "Device Info");
    EXPECT_FALSE(HelpAccess::deviceError(*page)->isVisibleTo(page));
    // The list is read once: a later change reaches the next page only.
    setQuestions({});
    EXPECT_EQ(items(*page).size(), 3);
    // Opens a second page, which sees the emptied list, while the first one has kept its three
    // items.
    EXPECT_TRUE(items(*openCommonQuestion()).isEmpty());

    // Thousands of questions: the first 200 make the page, the rest are logged.
    QVector<CommonQuestion> many;
    for (int i = 0; i < 3000; ++i) many << question(i, QStringLiteral("Q%1").arg(i));
    setQuestions(many);
    page = openCommonQuestion();
    EXPECT_EQ(items(*page).size(), 200);
    // The last item is at index 199, so it is numbered 200 and titled "Q199".
    EXPECT_EQ(items(*page).last()->showLabel()->text(), "200.Q199");
    EXPECT_TRUE(log.contains("3000 questions, the first 200 shown"));
    // The limit applies to the page alone; the session's list stays whole.
    EXPECT_EQ(CKtVoCore::instance()->m_commonQuestions.size(), 3000);
}

// Opening an item closes the one that was open, and a press on the open item closes it, so there
// may also be none open.
TEST_F(HelpCommonQuestion, OneAnswerIsOpenAtATime) {
    setQuestions({question(1, "a"), question(2, "b"), question(3, "c")});
    FormCommonQuestion* page = openCommonQuestion();
    const QList<CExpandContractWidget*> list = items(*page);
    pressHead(list.at(0));
    EXPECT_EQ(expanded(*page), QList<bool>({true, false, false}));
    pressHead(list.at(1));
    EXPECT_EQ(expanded(*page), QList<bool>({false, true, false}));
    pressHead(list.at(1));
    EXPECT_EQ(expanded(*page), QList<bool>({false, false, false}));
}

TEST_F(HelpCommonQuestion, ARatingReachesTheServiceWithTheQuestionsId) {
    setQuestions({question(41, "a"), question(7, "b"), question(19, "c")});
    FormCommonQuestion* page = openCommonQuestion();
    const QList<CExpandContractWidget*> list = items(*page);
    // The item is opened first, because the rating buttons belong to its answer.
    pressHead(list.at(1));
    list.at(1)->usefulButton()->click();
    pressHead(list.at(2));
    list.at(2)->uselessButton()->click();
    ASSERT_TRUE(waitFor([&] { return ratings().size() == 2; })) << ratings().size();
    // Both requests are out at once: the service may see them either way round.
    QList<QPair<int, bool>> seen = ratings();
    // Pairs are ordered by id first, so 7 comes before 19 whichever request arrived first.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (QList<QPair<int, bool>>{{7, true}, {19, false}}));
}

// Five questions for five outcomes: a picture that loads, no picture, a failing download, a local
// file and a picture with too many pixels.
TEST_F(HelpCommonQuestion, AnswerPicturesFromTheServiceOnly) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    // Encodes the small picture in memory, so the service has real PNG bytes to send.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The replies have to be in place before the page opens, since that starts the downloads.
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path("/help/pic.png"),
                                KtVoTest::HttpReply(200).contentType("image/png").body(png)));
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path("/help/missing.png"),
                                KtVoTest::HttpReply(404).body("gone")));
    // The download itself succeeds here; 5000 x 4000 makes 20 million pixels, and the page has to
    // refuse it by its size.
    ASSERT_TRUE(service.addRule(KtVoTest::HttpMatch().path("/help/huge.png"),
                                KtVoTest::HttpReply(200).contentType("image/png").body(
                                    KtVoTest::monoPng(5000, 4000))));
    setQuestions({question(1, "served", service.url("/help/pic.png")), question(2, "none"),
                  question(3, "failing", service.url("/help/missing.png")),
                  question(4, "local", "file:///etc/hostname"),
                  question(5, "too large to decode", service.url("/help/huge.png"))});
    LogCapture log;
    FormCommonQuestion* page = openCommonQuestion();
    const QList<CExpandContractWidget*> list = items(*page);
    const auto hasPicture = [&](int i) {
        // Asking by value gives a null pixmap when the label has none, so no pointer needs
        // checking.
        return !list.at(i)->imageLabel()->pixmap(Qt::ReturnByValue).isNull();
    };
    // The three downloads may end in any order. Only after all three outcomes are in do the checks
    // for missing pictures below prove anything.
    ASSERT_TRUE(waitFor([&] { return hasPicture(0); }));
    ASSERT_TRUE(waitFor([&] { return log.contains("help picture download failed"); }));
    ASSERT_TRUE(waitFor([&] { return log.contains("help picture refused"); }));
    EXPECT_TRUE(log.contains("5000 x 4000")) << log.text().toStdString();
    EXPECT_FALSE(hasPicture(1));
    EXPECT_FALSE(hasPicture(2));
    EXPECT_FALSE(hasPicture(3));
    EXPECT_FALSE(hasPicture(4));
    EXPECT_TRUE(log.contains("refused to fetch"));
    QStringList paths;
    for (const QJsonValue& v : service.requests()) paths << v.toObject().value("path").toString();
    // Three requests for five questions: the one without a picture and the local file never reach
    // the service.
    EXPECT_EQ(paths.filter("/help/").size(), 3) << paths.join(' ').toStdString();
}

TEST_F(HelpCommonQuestion, TheSilentCheckMarksAStudentsFailure) {
    setRole(Role::Student);
    struct Row {
        const char* what;
        bool updateFound;
        bool mark;
    } rows[] = {{"an update waits", true, true}, {"all pass", false, false}};
    // Both rows feed the same good readings; only the update result differs, so it alone decides
    // the mark.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        FormCommonQuestion* page = heldCheck();
        QLabel* mark = HelpAccess::deviceError(*page);
        page->onUpdateCPUInfo(QStringLiteral("0.00"));
        page->onUpdateMemInfo(QStringLiteral("8.00"));
        page->getNetworkDelay(20);
        page->getServiceDelay(30);
        // Two verdicts came with the held check and four were fed above. The mark waits for the
        // seventh.
        EXPECT_FALSE(mark->isVisibleTo(page)) << "six verdicts";
        // The second argument is the opposite of the first, so an update that waits counts as a
        // failed verdict.
        page->onCheckUpdateResult(r.updateFound, !r.updateFound);
        EXPECT_EQ(mark->isVisibleTo(page), r.mark);
        EXPECT_EQ(page->isAllPassed(), !r.mark);
    }
    // One silent check a page.
    FormCommonQuestion* page = commonQuestion;
    // The page still has the check from the last row, so a second start must be turned down and
    // logged.
    LogCapture log;
    page->startCheck();
    EXPECT_TRUE(log.contains("the silent check runs already"));
}

// Feeds poor readings and a waiting update, which would mark a student's page, and expects no mark
// for either role.
TEST_F(HelpCommonQuestion, ATeachersPageNeverShowsTheMarkByItself) {
    for (Role role : {Role::Teacher, Role::Tutor}) {
        SCOPED_TRACE(roleName(role));
        setRole(role);
        FormCommonQuestion* page = heldCheck();
        page->onUpdateCPUInfo(QStringLiteral("99.00"));
        page->onUpdateMemInfo(QStringLiteral("80.00"));
        page->getNetworkDelay(800);
        page->getServiceDelay(800);
        page->onCheckUpdateResult(true, false);
        // Makes sure that the check is complete; otherwise the missing mark could just mean that a
        // verdict is still due.
        EXPECT_EQ(HelpAccess::verdicts(*page).size(), 7);
        EXPECT_FALSE(HelpAccess::deviceError(*page)->isVisibleTo(page));
        // The help centre sets it on the way back.
        page->setDeviceErrorVisible(true);
        EXPECT_TRUE(HelpAccess::deviceError(*page)->isVisibleTo(page));
        page->setDeviceErrorVisible(false);
        EXPECT_FALSE(HelpAccess::deviceError(*page)->isVisibleTo(page));
    }
}

TEST_F(HelpCommonQuestion, OnlineHelpCarriesTheVerdictsSoFar) {
    setRole(Role::Student);
    FormCommonQuestion* page = openCommonQuestion();
    QSignalSpy online(page, &FormCommonQuestion::sigGotoOnlineHelp);
    QSignalSpy deviceInfo(page, &FormCommonQuestion::sigGotoDeviceInfo);
    QSignalSpy closed(page, &FormCommonQuestion::sigClose);
    QPushButton* onlineButton = HelpAccess::onlineHelp(*page);
    // The first of three clicks, before the check has even started: with no verdict the flag is
    // true.
    onlineButton->click();
    page->startCheck();
    ASSERT_TRUE(waitRunStarted(*page));
    HelpAccess::holdStill(*page);
    // The check runs and its first two verdicts have passed, so the flag is still true.
    onlineButton->click();
    // One failed verdict is enough to turn the flag false, although others are still due.
    page->getNetworkDelay(351);
    onlineButton->click();
    page->findChild<CIconButton*>(QStringLiteral("device_info"))->click();
    page->findChild<QPushButton*>(QStringLiteral("close_button"))->click();
    // Each recorded signal is a list of arguments, so at(2).at(0) is the flag of the third click.
    ASSERT_EQ(online.count(), 3);
    EXPECT_TRUE(online.at(0).at(0).toBool()) << "before any verdict";
    EXPECT_TRUE(online.at(1).at(0).toBool());
    EXPECT_FALSE(online.at(2).at(0).toBool());
    EXPECT_EQ(deviceInfo.count(), 1);
    EXPECT_EQ(closed.count(), 1);
}

// The real sources, nothing held: the service host does not answer.
TEST_F(HelpCommonQuestion, AWholeSilentCheck) {
    setRole(Role::Student);
    useSamplerFiles();
    // Everything that the sources will answer is set before startCheck(), as the run asks for it
    // on its own.
    setRequirement({{"cpuUtility", {"80", ""}}});
    ping->reply(webHost(), QStringLiteral("time=23.4 ms"));
    // The web host answers in 23.4 ms while the service host stays silent, so the two delays must
    // get different verdicts.
    ping->lost(serviceHost());
    answerUpdate(Update::None);
    FormCommonQuestion* page = openCommonQuestion();
    page->startCheck();
    ASSERT_TRUE(waitRunStarted(*page));
    // A lost ping has to count as a verdict as well, or the seventh would never come.
    ASSERT_TRUE(waitFor([&] { return HelpAccess::verdicts(*page).size() == 7; }, scaled(15000)));
    const QMap<QString, bool> verdicts = HelpAccess::verdicts(*page);
    EXPECT_EQ(verdicts, (QMap<QString, bool>{{"cpuUtility", true},
                                             {"memoryOccupancy", true},
                                             {"netDelay", true},
                                             {"serverDelay", false},
                                             {"MICRO", true},
                                             {"sysVersion", true},
                                             {"cltVersion", true}}));
    // One failure among seven is enough for the mark.
    EXPECT_TRUE(HelpAccess::deviceError(*page)->isVisibleTo(page));
}

TEST_F(HelpCommonQuestion, ThePageIsMaskedToARoundedRectangle) {
    FormCommonQuestion* page = openCommonQuestion();
    ASSERT_EQ(page->size(), QSize(650, 502));
    // The last pixel of a 650 x 502 page is (649, 501), and both tested corners are cut off. At
    // (8, 1) the top edge is already inside, and at half height the left edge is whole, so only a
    // small piece of each corner is missing.
    const QRegion mask = page->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(649, 501)));
    EXPECT_TRUE(mask.contains(QPoint(325, 251)));
    EXPECT_TRUE(mask.contains(QPoint(8, 1)));
    EXPECT_TRUE(mask.contains(QPoint(0, 251)));
}

}  // namespace
