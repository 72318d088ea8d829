// The micro-lecture setting: the list reply, choosing, leaving and its
// placement, against the loopback service.
#include "studytaskfixture.h"

#include "iconbutton.h"
#include "limitmoveposwidget.h"
#include "logcapture.h"
#include "packedbody.h"
#include "pixmaplabel.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTest>

using namespace StudyTaskTest;

namespace {

// Wraps entries in the envelope of an accepted reply, code "0". EmptyListsAndFailedReplies shows
// the other side: code "7", or a status of 404 in the body, ends in a toast instead of a list.
QJsonObject listReply(const QJsonArray& data) {
    return QJsonObject{{"code", "0"}, {"message", "ok"}, {"data", data}};
}

}  // namespace

// Adds the two steps the cases share: opening the setting with a scripted list reply, and running
// the event queue after an action before its result is read. EmptyListsAndFailedReplies and the
// cover cases open the window themselves, as they need raw bodies or extra rules.
class MicroLectureSettingTest : public StudyTaskFixture {
protected:
    // Opens the setting over the classroom and waits for its list reply.
    CMicroLectureSetting* openWith(const QJsonObject& reply) {
        http->reset();
        replyTo(kListPath, reply);
        // Capturing starts before the window is shown, so the log line of a quick reply cannot be
        // missed.
        KtVoTest::LogCapture log;
        window()->showMicroLectureSetting(true);
        CMicroLectureSetting* setting = lectureSetting();
        // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void. The
        // setting may therefore come back null, and callers check it with ASSERT_TRUE before use.
        EXPECT_TRUE(setting);
        EXPECT_TRUE(KtVoTest::waitFor(
            [&] { return log.contains(QStringLiteral("CMicroLectureSetting::onGetMicroLectureList")); },
            KtVoTest::scaledMs(5000)));
        // The tiles are placed when the posted layout requests are taken,
        // which may come after the reply's log line.
        settle();
        return setting;
    }
    static void settle() {
        // The second pass takes what handling the first one left in the queue, such as a layout
        // request that follows from another.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

TEST_F(MicroLectureSettingTest, ListReplyBecomesTiles) {
    openLesson();
    QJsonObject noStatus = entry(4);
    noStatus.remove(QStringLiteral("joinStatus"));
    QJsonObject deleted = entry(5);
    // The field reads the other way round from its name: entry() writes true for a lecture that is
    // still there, and false marks a deleted one.
    deleted.insert(QStringLiteral("joinDelete"), false);
    deleted.insert(QStringLiteral("joinStatus"), true);
    QJsonObject noDelete = entry(6);
    noDelete.remove(QStringLiteral("joinDelete"));
    QJsonObject both = entry(7);
    both.insert(QStringLiteral("joinDelete"), false);
    both.insert(QStringLiteral("joinStatus"), false);
    // Seven entries go in and five tiles come out: the one with id 0 and the one with an empty
    // address are dropped. The tiles keep the reply's order, so index 0 is id 1, 1 is id 4 (no
    // status), 2 is id 5 (deleted), 3 is id 6 (no delete field) and 4 is id 7 (deleted and
    // invalid).
    CMicroLectureSetting* setting = openWith(
        listReply({entry(1), entry(0), entry(3, QString()), noStatus, deleted, noDelete, both}));
    ASSERT_TRUE(setting);
    const QList<CMicroLectureItem*> tiles = setting->items();
    ASSERT_EQ(tiles.size(), 5);
    EXPECT_EQ(setting->stack()->currentWidget(), static_cast<QWidget*>(setting->scrollArea()));
    for (CMicroLectureItem* tile : tiles) EXPECT_EQ(tile->objectName(), QStringLiteral("microLectureItem"));
    // One row of three.
    EXPECT_EQ(tiles.at(0)->y(), tiles.at(2)->y());
    EXPECT_LT(tiles.at(0)->x(), tiles.at(1)->x());
    EXPECT_FALSE(setting->confirmButton()->isEnabled()) << "nothing chosen yet";
    // entry() gives 60 seconds per id, so id 1 lasts one minute.
    EXPECT_EQ(tiles.at(0)->durationLabel()->text(), QStringLiteral("00:01:00"));
    EXPECT_EQ(tiles.at(0)->titleLabel()->text(), utf8("第1讲"));

    // Without "joinStatus": invalid, its box cannot be checked, a press is refused.
    CMicroLectureItem* invalid = tiles.at(1);
    // The flag label's property tells the three states apart: 0 for a usable lecture, 1 for a
    // deleted one, 2 for an invalid one. Invalid wins when both hold, as the last tile shows.
    EXPECT_EQ(invalid->flagLabel()->property("flag").toInt(), 2);
    EXPECT_FALSE(invalid->checkBox()->isCheckable());
    // The click is sent to the tile itself and not to its check box, so it is the tile's own press
    // handling that must refuse.
    QTest::mouseClick(invalid, Qt::LeftButton, Qt::NoModifier, QPoint(80, 120));
    settle();
    EXPECT_TRUE(toastLabels().contains(utf8("当前视频已作废，不可选择"))) << toastLabels().join('|').toStdString();
    EXPECT_FALSE(invalid->checkBox()->isChecked());
    EXPECT_TRUE(setting->chosen().isEmpty());

    CMicroLectureItem* gone = tiles.at(2);
    EXPECT_EQ(gone->flagLabel()->property("flag").toInt(), 1);
    QTest::mouseClick(gone, Qt::LeftButton, Qt::NoModifier, QPoint(80, 120));
    settle();
    EXPECT_TRUE(toastLabels().contains(utf8("当前视频已删除，不可选择")));

    // Deleted and invalid: the invalid refusal, not the deleted one.
    clearToasts();
    CMicroLectureItem* worst = tiles.at(4);
    EXPECT_EQ(worst->flagLabel()->property("flag").toInt(), 2);
    QTest::mouseClick(worst, Qt::LeftButton, Qt::NoModifier, QPoint(80, 120));
    settle();
    EXPECT_EQ(toastLabels(), QStringList{utf8("当前视频已作废，不可选择")});
    EXPECT_FALSE(worst->checkBox()->isChecked());

    // Without "joinDelete": not deleted, chosen like any other.
    CMicroLectureItem* kept = tiles.at(3);
    EXPECT_EQ(kept->flagLabel()->property("flag").toInt(), 0);
    QTest::mouseClick(kept, Qt::LeftButton, Qt::NoModifier, QPoint(80, 120));
    settle();
    EXPECT_TRUE(kept->checkBox()->isChecked());
    // Unchecked again so that nothing is chosen when the usable tile is tried. Left checked, it
    // would keep Confirm enabled after that tile is unchecked.
    kept->checkBox()->click();
    settle();
    EXPECT_TRUE(setting->chosen().isEmpty());

    // A usable tile: a press checks it and enables Confirm; unchecking the last disables it.
    QTest::mouseClick(tiles.at(0), Qt::LeftButton, Qt::NoModifier, QPoint(80, 120));
    settle();
    EXPECT_TRUE(tiles.at(0)->checkBox()->isChecked());
    EXPECT_TRUE(tiles.at(0)->titleLabel()->property("checked").toBool());
    EXPECT_TRUE(setting->confirmButton()->isEnabled());
    tiles.at(0)->checkBox()->click();
    settle();
    EXPECT_FALSE(setting->confirmButton()->isEnabled());
    EXPECT_TRUE(setting->chosen().isEmpty());
}

TEST_F(MicroLectureSettingTest, AtMostFiveAreChosen) {
    openLesson();
    QJsonArray six;
    // One more than the limit of five. Ids start at 1 because an entry with id 0 gets no tile.
    for (int id = 1; id <= 6; ++id) six.append(entry(id));
    CMicroLectureSetting* setting = openWith(listReply(six));
    ASSERT_TRUE(setting);
    const QList<CMicroLectureItem*> tiles = setting->items();
    ASSERT_EQ(tiles.size(), 6);
    // Index 3 is the fourth tile and so the first of the second row.
    EXPECT_GT(tiles.at(3)->y(), tiles.at(0)->y()) << "three a row";
    for (int i = 0; i < 5; ++i) tiles.at(i)->checkBox()->click();
    settle();
    EXPECT_EQ(setting->chosen().size(), 5);
    // The sixth check is undone rather than replacing an earlier one: its box ends unchecked, the
    // five stay chosen and Confirm stays enabled.
    tiles.at(5)->checkBox()->click();
    settle();
    EXPECT_TRUE(toastLabels().contains(utf8("最多可选5个内容哦~")));
    EXPECT_FALSE(tiles.at(5)->checkBox()->isChecked());
    EXPECT_EQ(setting->chosen().size(), 5);
    EXPECT_TRUE(setting->confirmButton()->isEnabled());

    // Confirm: the choice reaches the core and the task setting comes back.
    setting->confirmButton()->click();
    // An object given to deleteLater is not deleted while the test body runs, as control does not
    // return to an event loop. Sending the deferred deletions by hand completes the closing before
    // the windows are looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CKtVoCore::instance()->m_studyRoomData.size(), 5);
    EXPECT_TRUE(manager()->m_checkInfo.needMicroLesson);
    EXPECT_FALSE(lectureSetting());
    ASSERT_TRUE(taskSetting());
    // Ids 1 to 5 last 60, 120, 180, 240 and 300 seconds, 900 in all, which is 15 minutes.
    EXPECT_EQ(taskSetting()->choice(TASK_MICRO_LECTURE)->tipLabel()->text(), utf8("已选5个课程，总时长00:15:00"));
}

TEST_F(MicroLectureSettingTest, EmptyListsAndFailedReplies) {
    openLesson();
    // Each row is a raw body with the toast and the page it must lead to. A refusal puts the
    // service's message in the brackets, or the status number when the message is empty, and does
    // not show the empty page. A body that holds no list raises no toast and looks like an empty
    // list.
    struct Row {
        const char* what;
        QByteArray body;
        const char* toast;  // null: none
        bool emptyTip;
    } rows[] = {
        {"empty list", R"({"code":"0","message":"ok","data":[]})", nullptr, true},
        {"refused", R"({"code":"7","message":"课程不存在","data":[]})", "获取微课列表失败 [课程不存在]", false},
        {"status 404", R"({"code":"0","status":404,"message":"","data":[]})", "获取微课列表失败 [404]", false},
        // Parsed as no list: logged, shown as an empty one.
        {"not JSON", "<html>bad gateway</html>", nullptr, true},
        {"data not a list", R"({"code":"0","message":"ok","data":{"joinCourseId":1}})", nullptr, true},
        {"entries without ids, odd durations",
         R"({"code":"0","data":[{"joinCourseTitle":"x","joinVideoUrl":"https://v/1"},)"
         R"({"joinCourseId":2,"joinVideoUrl":"https://v/2","joinVideoDuration":-40,"joinStatus":true},)"
         R"({"joinCourseId":3,"joinVideoUrl":"https://v/3","joinVideoDuration":2147483647,"joinStatus":true},)"
         R"({"joinCourseId":4,"joinVideoUrl":"https://v/4","joinCourseTitle":"<b>粗体</b><img src=x>","joinStatus":true}]})",
         nullptr, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        clearToasts();
        http->reset();
        // The body is given as bytes, since replyTo takes only a JSON object and could not send
        // the row that is not JSON.
        http->addRule(KtVoTest::HttpMatch().pathPrefix(QLatin1String(kListPath)),
                      KtVoTest::HttpReply(200).body(r.body).contentType(QStringLiteral("application/json")));
        KtVoTest::LogCapture log;
        window()->showMicroLectureSetting(true);
        CMicroLectureSetting* setting = lectureSetting();
        ASSERT_TRUE(setting);
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] { return log.contains(QStringLiteral("CMicroLectureSetting::onGetMicroLectureList")); },
            KtVoTest::scaledMs(5000)));
        if (r.toast) {
            bool shown = false;
            // Only the start of the toast is compared, so text after the closing bracket does not
            // matter.
            for (const QString& t : toasts()) shown = shown || t.startsWith(utf8(r.toast));
            EXPECT_TRUE(shown) << toasts().join('|').toStdString();
        } else {
            EXPECT_TRUE(toasts().isEmpty()) << toasts().join('|').toStdString();
        }
        EXPECT_EQ(setting->stack()->currentWidget() == setting->emptyTip(), r.emptyTip);
        // Rows are picked by the start of their label here and below, so a renamed label must keep
        // its first word or its extra checks no longer run.
        if (QByteArray(r.what).startsWith("not") || QByteArray(r.what).startsWith("data"))
            EXPECT_TRUE(log.contains(QStringLiteral("the data is no list")));
        // The two buttons exclude each other: Back belongs to the empty page, Confirm to the list
        // and to a refused reply. isVisibleTo asks about the button within the setting, whether or
        // not the window itself is on screen.
        EXPECT_EQ(setting->backButton()->isVisibleTo(setting), r.emptyTip);
        EXPECT_EQ(setting->confirmButton()->isVisibleTo(setting), !r.emptyTip);
        if (QByteArray(r.what).startsWith("entries")) {
            const QList<CMicroLectureItem*> tiles = setting->items();
            // Four entries give three tiles, as the first has no id. Tile 0 is then id 2, whose
            // duration of -40 hides its label, and tile 2 is id 4, whose title must show its tags
            // as plain characters instead of rendering them.
            ASSERT_EQ(tiles.size(), 3);
            EXPECT_FALSE(tiles.at(0)->durationLabel()->isVisibleTo(tiles.at(0)));
            EXPECT_EQ(tiles.at(2)->titleLabel()->textFormat(), Qt::PlainText);
            EXPECT_TRUE(tiles.at(2)->titleLabel()->text().startsWith(QStringLiteral("<b>")));
        }
        // Closed and deleted before the next row, so that each row opens a new setting with its
        // own request.
        window()->showMicroLectureSetting(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MicroLectureSettingTest, LeavingAndShowingAgain) {
    openLesson();
    // Set before the setting opens, because the working copy starts from the core when the list
    // arrives. Lectures are matched by id: the 2 here checks the second tile.
    CKtVoCore::instance()->m_studyRoomData = {lecture(2, 120)};
    CMicroLectureSetting* setting = openWith(listReply({entry(1), entry(2)}));
    ASSERT_TRUE(setting);
    ASSERT_EQ(setting->items().size(), 2);
    EXPECT_TRUE(setting->items().at(1)->checkBox()->isChecked()) << "the core's choice is shown";
    EXPECT_TRUE(setting->confirmButton()->isEnabled());

    // Shown while open: the limit follows the new area, the list is asked
    // again, the window stays where it is.
    auto* limited = static_cast<CLimitMovePosWidget<CMicroLectureSetting>*>(setting);
    const QPoint placed = setting->pos();
    // Moved away from its first place, so that placing the window a second time would show in its
    // position.
    setting->move(placed + QPoint(30, 20));
    const int asked = requestsTo(kListPath).size();
    const QRect area(50, 60, 1000, 700);
    // A new capture, because the log line of the first reply would otherwise end the wait below at
    // once.
    KtVoTest::LogCapture log;
    manager()->showMicroLectureSetting(area, window());
    EXPECT_EQ(lectureSetting(), setting);
    EXPECT_EQ(setting->pos(), placed + QPoint(30, 20));
    EXPECT_EQ(limited->limitRect(), CStudyRoomManager::taskWindowLimit(area, setting->size()));
    EXPECT_TRUE(http->waitForRequests(asked + 1));
    // The new list's tiles first: its reply starts the working copy again
    // from the core, which would undo checks made before it.
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return log.contains(QStringLiteral("CMicroLectureSetting::onGetMicroLectureList")); },
        KtVoTest::scaledMs(5000)));

    // The head back button changes nothing in the core, even after checks.
    settle();
    ASSERT_EQ(setting->items().size(), 2);
    // The core holds id 2 only. These clicks check id 1 and uncheck id 2, so the working copy
    // differs from the core in both tiles and a leak through Back would show as id 1.
    setting->items().at(0)->checkBox()->click();
    setting->items().at(1)->checkBox()->click();
    settle();
    setting->headBackButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(CKtVoCore::instance()->m_studyRoomData.size(), 1);
    EXPECT_EQ(CKtVoCore::instance()->m_studyRoomData.at(0).videoId, 2);
    EXPECT_FALSE(lectureSetting());
    EXPECT_TRUE(taskSetting());
}

TEST_F(MicroLectureSettingTest, CoversLoadOverTheWebOnly) {
    openLesson();
    QImage red(16, 9, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    http->reset();
    http->addRule(KtVoTest::HttpMatch().path(QStringLiteral("/cover.png")),
                  KtVoTest::HttpReply(200).body(png).contentType(QStringLiteral("image/png")));
    http->addRule(KtVoTest::HttpMatch().path(QStringLiteral("/broken.png")),
                  KtVoTest::HttpReply(200).body("not a picture").contentType(QStringLiteral("image/png")));
    // Red too, but over the pixels any picture may have: never decoded.
    QImage huge(5000, 4000, QImage::Format_Indexed8);
    // One byte per pixel keeps 5000 x 4000, 20 million pixels, at about 20 MB in memory, and a
    // single colour packs into a small PNG. It is thus the pixel count and not the size of the
    // file that is tested.
    huge.setColorTable({qRgb(255, 0, 0)});
    huge.fill(0);
    QByteArray hugePng;
    QBuffer hugeBuffer(&hugePng);
    hugeBuffer.open(QIODevice::WriteOnly);
    huge.save(&hugeBuffer, "PNG");
    http->addRule(KtVoTest::HttpMatch().path(QStringLiteral("/huge.png")),
                  KtVoTest::HttpReply(200).body(hugePng).contentType(QStringLiteral("image/png")));
    QJsonObject good = entry(1), broken = entry(2), local = entry(3), large = entry(4);
    good.insert(QStringLiteral("joinVideoImage"), http->url(QStringLiteral("/cover.png")));
    broken.insert(QStringLiteral("joinVideoImage"), http->url(QStringLiteral("/broken.png")));
    // A local file must not be read through a cover address. This one is refused with its own log
    // line and so is not among the two counted as no picture.
    local.insert(QStringLiteral("joinVideoImage"), QStringLiteral("file:///etc/hostname"));
    large.insert(QStringLiteral("joinVideoImage"), http->url(QStringLiteral("/huge.png")));
    KtVoTest::LogCapture log;
    replyTo(kListPath, listReply({good, broken, local, large}));
    window()->showMicroLectureSetting(true);
    CMicroLectureSetting* setting = lectureSetting();
    ASSERT_TRUE(setting);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return setting->items().size() == 4; }, KtVoTest::scaledMs(5000)));
    // Exactly two: the broken file and the oversized one. Waiting for both also means that the
    // checks for a cover that is not red look at a settled refusal and not at a picture still
    // loading.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return log.count(QStringLiteral("is no picture")) == 2; },
                                  KtVoTest::scaledMs(5000)));
    EXPECT_TRUE(log.contains(QStringLiteral("5000 x 4000"))) << log.text().toStdString();
    EXPECT_NE(setting->items().at(3)->cover()->grab().toImage().pixelColor(80, 46), QColor(Qt::red));
    // Waited for separately, since nothing ties the arrival of the good cover to the log lines of
    // the refused ones.
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return setting->items().at(0)->cover()->grab().toImage().pixelColor(80, 46) == QColor(Qt::red); },
        KtVoTest::scaledMs(5000)));
    EXPECT_NE(setting->items().at(1)->cover()->grab().toImage().pixelColor(80, 46), QColor(Qt::red));
    EXPECT_TRUE(log.contains(QStringLiteral("refused to fetch")));
    for (const QJsonValue& r : http->requests())
        EXPECT_NE(r.toObject().value(QStringLiteral("path")).toString(), QStringLiteral("/etc/hostname"));
}

// The service API's own requests fetch the covers: replies bounded, and a
// time-out on each.
TEST_F(MicroLectureSettingTest, CoversComeThroughTheBoundedTimedRequests) {
    openLesson();
    http->reset();
    // 64 MiB of zeros travel as a small gzip body and grow only when unpacked, so the bound has to
    // hold for the unpacked size.
    http->addRule(KtVoTest::HttpMatch().path(QStringLiteral("/bomb.png")),
                  KtVoTest::HttpReply(200)
                      .contentType(QStringLiteral("image/png"))
                      .header(QStringLiteral("Content-Encoding"), QStringLiteral("gzip"))
                      .body(KtVoTest::packedZeros(64 * 1024 * 1024)));
    // The delay keeps this reply unfinished long enough to be found in flight below.
    http->addRule(KtVoTest::HttpMatch().path(QStringLiteral("/slow.png")),
                  KtVoTest::HttpReply(200).body("x").delay(3000));
    QJsonObject bomb = entry(1), slow = entry(2);
    bomb.insert(QStringLiteral("joinVideoImage"), http->url(QStringLiteral("/bomb.png")));
    slow.insert(QStringLiteral("joinVideoImage"), http->url(QStringLiteral("/slow.png")));
    KtVoTest::LogCapture log;
    replyTo(kListPath, listReply({bomb, slow}));
    window()->showMicroLectureSetting(true);
    ASSERT_TRUE(lectureSetting());
    QNetworkReply* pending = nullptr;
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] {
            QNetworkAccessManager* manager = CKtNetworkRequest::instance()->getNetworkAccessManager();
            // Replies are children of the access manager that made them, so finding the cover here
            // proves that it went through the service API's manager and not one of the window's
            // own.
            for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>())
                if (reply->request().url().path() == QStringLiteral("/slow.png") &&
                    !reply->isFinished())
                    pending = reply;
            return pending != nullptr;
        },
        KtVoTest::scaledMs(5000)))
        << "the slow cover is not a request of the service API";
    // In milliseconds, and well above the 3-second delay, so the slow cover is not cut off while
    // it is examined. The reply is read straight after the wait, before further events could
    // delete it.
    EXPECT_EQ(pending->request().transferTimeout(), 20000);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return log.contains(QStringLiteral("body larger than")); },
                                  KtVoTest::scaledMs(10000)));
}
