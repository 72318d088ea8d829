// The chat emotion panel over the loopback service API: the lists come from
// scripted emotion replies, the pictures from the same service (made here as
// PNG), and a click reaches the npm Socket.IO server as a chat message.
#include "webpanelstest.h"

#include "api/ktnetworkrequest.h"
#include "cchatemotionpanel.h"
#include "classroomwindowdouble.h"
#include "labelhead.h"
#include "loadingwidget.h"
#include "packedbody.h"
#include "reloadwidget.h"
#include "session/ktvocore.h"
#include "testpictures.h"
#include "widgettest.h"

#include <QGridLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace WebPanelsTest;

namespace {

// The panel fetches two lists from two paths: onReload() asks this one for the Default emotions,
// and requestMineEmotion() asks the one below for the user's own. The tests tell the requests
// apart by path alone.
const QString kAllPath = QStringLiteral("/vo-lec/chat/findAllEmoticonList");
const QString kMinePath = QStringLiteral("/vo-lec/chat/findOperationEmoticonList");
// The value must be one that cannot turn up in a log line by chance, because a test searches the
// whole captured log for it.
const QString kToken = QStringLiteral("tok-Secret-9");

// id and series are JSON values rather than ints so that a row can pass a wrong type, such as the
// text "4". An empty preview leaves the key out altogether instead of sending an empty string.
QJsonObject record(const QJsonValue& id, const QJsonValue& series, const QString& content,
                   const QString& alt, const QString& preview = QString()) {
    QJsonObject o{{"id", id}, {"seriesId", series}, {"content", content}, {"alt", alt}};
    if (!preview.isEmpty()) o.insert("previewContent", preview);
    return o;
}

// Success is told by the code "0" in the body. The "failed" row below also comes with HTTP status
// 200 and differs just in that code.
KtVoTest::HttpReply ok(const QJsonValue& data) {
    return KtVoTest::HttpReply(200).json(
        QJsonObject{{"code", "0"}, {"message", "ok"}, {"data", data}});
}

template <class Page>
class EmotionBase : public Page {
protected:
    void SetUp() override {
        Page::SetUp();
        ASSERT_TRUE(api.start()) << api.errorString().toStdString();
        // The two narrow prefixes are added before the plain "/pic/", which matches their paths as
        // well. Keep that order when adding another special picture.
        api.addRule(KtVoTest::HttpMatch().pathPrefix("/pic/huge"),
                    KtVoTest::HttpReply(200).contentType("image/png").body(
                        KtVoTest::monoPng(5000, 4000)));
        api.addRule(KtVoTest::HttpMatch().pathPrefix("/pic/broken"),
                    KtVoTest::HttpReply(200).contentType("image/png").body("not a picture"));
        api.addRule(KtVoTest::HttpMatch().pathPrefix("/pic/"),
                    KtVoTest::HttpReply(200)
                        .contentType("image/png")
                        .body(WidgetTest::pngBytes(Qt::red, 40, 30)));
        // The core is shared by the whole process, so values left by an earlier test are removed
        // first. The address and token are written after the reset, which therefore cannot undo
        // them.
        resetEmotionSession();
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.apiUrl = api.baseUrl();
        core->m_loginInfo.accessToken = kToken;
        // When the page fixture has already brought a request object, none is made here; `request`
        // stays null and its reset in TearDown() does nothing.
        if (!CKtNetworkRequest::instance()) request = std::make_unique<CKtNetworkRequest>();
    }
    void TearDown() override {
        // The panel is a child of the window and is not deleted here. Clearing the pointer first
        // makes pageWidget() return null while the page is torn down. The request object goes
        // after the page, so it is still there for anything the page does on its way out.
        panel = nullptr;
        Page::TearDown();
        request.reset();
        resetEmotionSession();
    }
    QWidget* pageWidget() const override { return panel; }

    QString pic(const QString& name) const { return api.url("/pic/" + name); }
    // Valid Default emotions 1..n.
    QVector<ChatEmotion> defaults(int n) const {
        QVector<ChatEmotion> out;
        for (int i = 1; i <= n; ++i) {
            ChatEmotion e;
            e.id = i;
            e.seriesId = 1;
            e.content = pic(QStringLiteral("d%1.png").arg(i));
            e.alt = QStringLiteral("默认%1").arg(i);
            out << e;
        }
        return out;
    }
    // Ids start at 101 so they cannot be mistaken for the Default ids: mine(2) ends with id 102,
    // full picture full2.png and preview m2.png. The differing file names let a test see which of
    // the two pictures was asked for or sent.
    QList<ChatEmotion> mine(int n) const {
        QList<ChatEmotion> out;
        for (int i = 1; i <= n; ++i) {
            ChatEmotion e;
            e.id = 100 + i;
            e.seriesId = 9;
            e.content = pic(QStringLiteral("full%1.png").arg(i));
            e.previewContent = pic(QStringLiteral("m%1.png").arg(i));
            e.alt = QStringLiteral("我的%1").arg(i);
            out << e;
        }
        return out;
    }
    // Builds the reply from the same emotions as mine(), so the expected ids and addresses hold
    // for both. With n = 0 it is an empty array, which is how a user who owns nothing is scripted.
    QJsonArray mineRecords(int n) const {
        QJsonArray out;
        for (const ChatEmotion& e : mine(n))
            out << record(e.id, e.seriesId, e.content, e.alt, e.previewContent);
        return out;
    }
    // A shown panel in a window of its own; the Mine request of the show is answered.
    CChatEmotionPanel* makePanel() {
        // A test may call this more than once. The panel belongs to its window, so the pointer is
        // simply replaced and nothing is deleted by hand.
        this->freshWindow();
        this->m_window->show();
        panel = new CChatEmotionPanel(this->m_window.get());
        panel->show();
        return panel;
    }
    // The requests of one path since `since`.
    QJsonArray requestsTo(const QString& path, int since = 0) {
        // `since` is an index into the service's record of requests: take api.requests().size()
        // before the action and pass it here to leave out what came earlier.
        QJsonArray out;
        for (const QJsonValue& r : api.requests(since))
            if (r.toObject().value("path").toString() == path) out << r;
        return out;
    }
    // Returns at once if the loading page is not showing, so it proves nothing unless the panel is
    // already loading. The callers check for LoadingPage just before.
    bool waitLoaded() {
        return KtVoTest::waitFor(
            [&] { return panel->currentPage() != CChatEmotionPanel::LoadingPage; },
            KtVoTest::scaledMs(10000));
    }
    // A request that has already arrived counts too. Pass `since` when the same path may have been
    // asked for earlier in the test.
    bool waitRequest(const QString& path, int since = 0) {
        return KtVoTest::waitFor([&] { return !requestsTo(path, since).isEmpty(); },
                                 KtVoTest::scaledMs(10000));
    }
    // Shows the panel's lists as the classroom does and waits for the answer
    // to its Mine request (every usable answer replaces the own list).
    bool showAndAnswer() {
        CKtVoCore* core = CKtVoCore::instance();
        ChatEmotion marker;
        marker.id = -99;
        // The marker shows when the answer has come in: an empty answer changes the size to 0, and
        // a single record has another id than -99. A request that leaves the list alone ends in
        // the time-out and false. As this overwrites the own list, tests must script that list
        // with a rule for kMinePath rather than assign it.
        core->m_mineChatEmotions = {marker};
        panel->requestMineEmotion();
        return KtVoTest::waitFor(
            [&] {
                return core->m_mineChatEmotions.size() != 1 ||
                       core->m_mineChatEmotions.first().id != -99;
            },
            KtVoTest::scaledMs(10000));
    }

    KtVoTest::HttpService api;
    std::unique_ptr<CKtNetworkRequest> request;
    // Not owned: the window passed as parent deletes it. Null before makePanel() and during the
    // teardown of the page.
    CChatEmotionPanel* panel = nullptr;
};

// TEST_F needs a plain class name, so the template gets its page fixture here. These tests talk to
// the HTTP service and need no signalling session.
class EmotionPanel : public EmotionBase<PageFixture> {
protected:
    QWidget* pageWidget() const override { return panel; }
};

// Every Item of the Mine list that is shown lies in the view.
void expectOnlyRowsInView(CChatEmotionList* list) {
    // The rectangle is in the coordinates of the scrolled content, like the Items' geometry, so
    // its top is the scroll position. With the row sizes given below, row tops lie at 20, 147, 274
    // and 401. Scrolled to 126, the view covers 126 to 415 and touches all four of those rows,
    // which is where the ceiling of sixteen Items comes from.
    const QRect view(0, list->scrollPosition(), list->scrollArea()->viewport()->width(),
                     list->scrollArea()->viewport()->height());
    int shown = 0;
    for (CChatEmotionItem* item : list->itemWidgets()) {
        // Hidden Items are spare ones with no row to show at the moment; their geometry says
        // nothing about the view.
        if (item->isHidden()) continue;
        ++shown;
        EXPECT_TRUE(item->geometry().intersects(view)) << item->emotion().id;
    }
    // Rows of 107 + 20 with 20 above: a 290-pixel view meets three rows of four.
    EXPECT_LE(list->itemWidgets().size(), 16);
    // Without this check a list with no Items, or with all of them hidden, would pass the loop
    // above.
    EXPECT_GT(shown, 0);
}

TEST_F(EmotionPanel, TheMineListMakesItemsOnlyForTheRowsInView) {
    CKtVoCore* core = CKtVoCore::instance();
    // One Default emotion is enough to bring up the content page. With none the panel would end on
    // the reload page instead.
    core->m_chatEmotionSeries = defaults(1);
    api.addRule(KtVoTest::HttpMatch().path(kMinePath),
                ok(QJsonObject{{"emoticons", mineRecords(40)}}), 1);
    makePanel();
    ASSERT_TRUE(showAndAnswer());
    ASSERT_EQ(core->m_mineChatEmotions.size(), 40);
    panel->mineTab()->click();
    ASSERT_TRUE(panel->mineList()->isVisible());
    CChatEmotionList* list = panel->mineList();
    EXPECT_EQ(list->infoList().size(), 40);
    expectOnlyRowsInView(list);
    // m1.png is the preview address of the first record; the full picture would be full1.png. The
    // wait therefore also shows that the list asks for previews.
    ASSERT_TRUE(waitRequest("/pic/m1.png"));

    // Scrolling to the end fills the Items with the last records, whose
    // previews follow.
    const int since = api.requests().size();
    // setValue() emits its signal directly, and the check follows with no event loop turn between,
    // so the Items must be refilled within the scroll itself.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    expectOnlyRowsInView(list);
    // mine() numbers from 101, so the last of the 40 records has id 140.
    bool lastShown = false;
    for (CChatEmotionItem* item : list->itemWidgets())
        lastShown |= !item->isHidden() && item->emotion().id == 140;
    EXPECT_TRUE(lastShown);
    EXPECT_TRUE(waitRequest("/pic/m40.png", since));

    // 10,000 records make no more Items.
    const int items = list->itemWidgets().size();
    KtVoTest::LogCapture log;
    // The earlier rule for this path was given for one use, so this one answers the next request.
    api.addRule(KtVoTest::HttpMatch().path(kMinePath),
                ok(QJsonObject{{"emoticons", mineRecords(10000)}}), 1);
    ASSERT_TRUE(showAndAnswer());
    // showAndAnswer() watches the list in the core; this waits for the list widget to have taken
    // it over as well.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return list->infoList().size() == 10000; },
                                  KtVoTest::scaledMs(10000)));
    // The number of Items follows from the height of the view, so going from 40 to 10,000 records
    // must leave it as it was.
    EXPECT_EQ(list->itemWidgets().size(), items);
    expectOnlyRowsInView(list);
}

// What the Default reply does to the grid and the page shown after loading.
TEST_F(EmotionPanel, DefaultRepliesFillTheGridOrLeaveTheReloadPage) {
    // These addresses do not point at the scripted service: the grid is under test here, not the
    // pictures.
    QJsonArray thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen << record(i, 1, QStringLiteral("http://127.0.0.1:9/d%1.png").arg(i), "a");
    // Of these nine entries just the first and the last are usable. An id or series must be a
    // number above zero and the content must not be empty; the text "4" is not taken as a number.
    // A good record at the very end shows that a bad one is skipped and does not stop the reading.
    QJsonArray mixed{
        record(1, 1, "http://127.0.0.1:9/a.png", "ok"),
        record(0, 1, "http://127.0.0.1:9/b.png", "no id"),
        record(2, 0, "http://127.0.0.1:9/c.png", "no series"),
        record(-3, 1, "http://127.0.0.1:9/d.png", "negative id"),
        record(3, 1, "", "no picture"),
        record("4", 1, "http://127.0.0.1:9/e.png", "id as text"),
        QJsonObject{{"seriesId", 1}, {"content", "http://127.0.0.1:9/f.png"}},
        QJsonValue("not a record"),
        record(5, 2, "http://127.0.0.1:9/g.png", "ok too"),
    };
    // The rows separate two outcomes that are easy to mix up. A successful reply without usable
    // emotions empties the grid and leads to the reload page, while a failed reply keeps the old
    // grid and returns to the content page.
    struct Row {
        const char* name;
        KtVoTest::HttpReply reply;
        int items;  // Default items after the reply; -1: those shown before
        int page;
        const char* logged;  // a line that says so, "" for none
    } rows[] = {
        {"thirteen", ok(QJsonObject{{"emoticons", thirteen}}), 13, CChatEmotionPanel::ContentPage,
         ""},
        {"bad records skipped", ok(QJsonObject{{"emoticons", mixed}}), 2,
         CChatEmotionPanel::ContentPage, "are not shown"},
        {"empty list", ok(QJsonObject{{"emoticons", QJsonArray()}}), 0,
         CChatEmotionPanel::ReloadPage, ""},
        {"no list", ok(QJsonObject{{"other", 1}}), 0, CChatEmotionPanel::ReloadPage,
         "no \"emoticons\" array"},
        {"list not an array", ok(QJsonObject{{"emoticons", "x"}}), 0, CChatEmotionPanel::ReloadPage,
         "no \"emoticons\" array"},
        {"data not an object", ok(QJsonValue("x")), 0, CChatEmotionPanel::ReloadPage,
         "no \"emoticons\" array"},
        {"failed", KtVoTest::HttpReply(200).json(QJsonObject{{"code", "500"}, {"message", "busy"}}),
         -1, CChatEmotionPanel::ContentPage, "error : "},
    };
    CKtVoCore* core = CKtVoCore::instance();
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        core->m_chatEmotionSeries = defaults(2);
        makePanel();
        ASSERT_TRUE(showAndAnswer());
        ASSERT_EQ(panel->defaultItems().size(), 2);
        const QList<CEmotionItem*> before = panel->defaultItems();
        // Clears the service between rows, so that the rule of the row before cannot answer this
        // row's request.
        ASSERT_TRUE(api.reset());
        api.addRule(KtVoTest::HttpMatch().path(kAllPath), row.reply);
        // The capture begins after the panel is built and answered, so the lines looked for below
        // come from the reload.
        KtVoTest::LogCapture log;
        panel->onReload();
        // The loading page must be up by the time onReload() returns; waitLoaded() below depends
        // on it.
        EXPECT_EQ(panel->currentPage(), CChatEmotionPanel::LoadingPage);
        ASSERT_TRUE(waitLoaded());
        EXPECT_EQ(panel->currentPage(), row.page);
        if (row.items < 0) {
            // The lists hold pointers, so equality means the very same widgets are still in place,
            // not new ones with the same content.
            EXPECT_EQ(panel->defaultItems(), before);
            EXPECT_EQ(core->m_chatEmotionSeries.size(), 2);
        } else {
            EXPECT_EQ(panel->defaultItems().size(), row.items);
        }
        if (*row.logged) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(row.logged))) << log.text().toStdString();
        }
        EXPECT_FALSE(log.contains(kToken)) << "the token stays out of the log";
        // The failure line has to name the path, yet the request also carries the token in its
        // query. Logging the full address would satisfy this check and break the one above.
        if (row.items < 0) EXPECT_TRUE(log.contains(kAllPath));
        // The grid has six columns, filled row by row: index 12 lands at row 12 / 6 = 2, column 12
        // % 6 = 0, and index 11 at row 1, column 5, the last place of its row.
        if (row.items == 13) {
            int r = -1, c = -1, rs = 0, cs = 0;
            panel->defaultGrid()->getItemPosition(
                panel->defaultGrid()->indexOf(panel->defaultItems().at(12)), &r, &c, &rs, &cs);
            EXPECT_EQ(r, 2);
            EXPECT_EQ(c, 0);
            panel->defaultGrid()->getItemPosition(
                panel->defaultGrid()->indexOf(panel->defaultItems().at(11)), &r, &c, &rs, &cs);
            EXPECT_EQ(r, 1);
            EXPECT_EQ(c, 5);
        }
    }
}

TEST_F(EmotionPanel, ShowingAgainAsksOnlyForTheOwnListAndReloadAsksTheDefaults) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_chatEmotionSeries = defaults(3);
    makePanel();
    EXPECT_EQ(panel->currentPage(), CChatEmotionPanel::LoadingPage) << "built loading";
    ASSERT_TRUE(showAndAnswer());
    const QList<CEmotionItem*> items = panel->defaultItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(panel->currentPage(), CChatEmotionPanel::ContentPage);
    const int since = api.requests().size();
    ASSERT_TRUE(showAndAnswer());
    QStringList paths;
    // Picture requests arrive at times of their own and are left out. The remaining paths must be
    // exactly one own-list request, which rules out both a Default request and a repeated one.
    for (const QJsonValue& r : api.requests(since)) {
        const QString path = r.toObject().value("path").toString();
        if (!path.startsWith("/pic/")) paths << path;
    }
    EXPECT_EQ(paths, QStringList{kMinePath});
    EXPECT_EQ(panel->defaultItems(), items) << "not rebuilt";

    // No Default emotion: the reload page, whose button asks again.
    core->m_chatEmotionSeries.clear();
    makePanel();
    ASSERT_TRUE(showAndAnswer());
    EXPECT_EQ(panel->currentPage(), CChatEmotionPanel::ReloadPage);
    EXPECT_EQ(panel->reloadWidget()->tipLabel()->text(), "No Emotion, please click to reload.");
    api.addRule(KtVoTest::HttpMatch().path(kAllPath),
                ok(QJsonObject{{"emoticons", QJsonArray{record(7, 1, pic("d7.png"), "七")}}}));
    // Taken just before the click, so the count below covers what the button causes and would show
    // a doubled request.
    const int mark = api.requests().size();
    panel->reloadWidget()->reloadButton()->click();
    EXPECT_EQ(panel->currentPage(), CChatEmotionPanel::LoadingPage);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(requestsTo(kAllPath, mark).size(), 1);
    // The token travels in the query string, which is why the log must not repeat a request's
    // address as it stands.
    const QString query = requestsTo(kAllPath, mark)[0].toObject().value("query").toString();
    EXPECT_TRUE(query.contains(kToken));
    EXPECT_EQ(panel->currentPage(), CChatEmotionPanel::ContentPage);
    ASSERT_EQ(panel->defaultItems().size(), 1);
    EXPECT_EQ(panel->defaultItems().at(0)->textLabel()->text(), "七");
}

TEST_F(EmotionPanel, TabsShowTheOwnListOrItsTipAndKeepTheChoice) {
    CKtVoCore* core = CKtVoCore::instance();
    struct Row {
        const char* name;
        int owned;
    } rows[] = {{"none owned", 0}, {"some owned", 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The chosen tab is kept in the core, 0 for Default and 1 for the own list, and so
        // outlives the panel. Each row sets it back before building one.
        core->m_chatEmotionState = 0;
        core->m_chatEmotionSeries = defaults(2);
        ASSERT_TRUE(api.reset());
        api.addRule(KtVoTest::HttpMatch().path(kMinePath),
                    ok(QJsonObject{{"emoticons", mineRecords(row.owned)}}));
        makePanel();
        EXPECT_TRUE(panel->defaultTab()->isChecked());
        ASSERT_TRUE(showAndAnswer());
        panel->mineTab()->click();
        EXPECT_EQ(core->m_chatEmotionState, 1);
        EXPECT_FALSE(panel->defaultArea()->isVisible());
        EXPECT_EQ(panel->mineEmptyTip()->isVisible(), row.owned == 0);
        EXPECT_EQ(panel->mineList()->isVisible(), row.owned > 0);
        auto* picture = panel->mineEmptyTip()->findChild<QLabel*>("mineEmptyPicture");
        auto* text = panel->mineEmptyTip()->findChild<QLabel*>("mineEmptyText");
        ASSERT_TRUE(picture && text);
        EXPECT_TRUE(picture->styleSheet().contains(":/res/images/emotion/mine_empty.png"));
        EXPECT_EQ(text->text(), QString::fromUtf8("可以前往星豆商品兑换表情包哦～"));

        // The next panel starts on the tab chosen; a layout request puts the
        // indicator centred under it.
        makePanel();
        EXPECT_TRUE(panel->mineTab()->isChecked());
        // Pending events are delivered first, then a layout request is sent directly, so the
        // indicator's place can be checked without waiting for the event loop.
        QCoreApplication::sendPostedEvents();
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(panel, &layout);
        const QRect tab = panel->mineTab()->geometry();
        const QRect bar = panel->tabIndicator()->geometry();
        // Half of the spare width goes to the left: a tab at 100 that is 80 wide with a bar 20
        // wide gives 100 + 60 / 2 = 130.
        EXPECT_EQ(bar.left(), tab.left() + (tab.width() - bar.width()) / 2);
        // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1. A tab
        // covering rows 0 to 39 and a bar 4 high give 39 - 4 + 1 = 36, so the bar covers rows 36
        // to 39.
        EXPECT_EQ(bar.top(), tab.bottom() - bar.height() + 1);
        panel->defaultTab()->click();
        EXPECT_EQ(core->m_chatEmotionState, 0);
        // isHidden() reads the widget's own flag, whereas isVisible() also needs every parent to
        // be shown. This second panel has had no answer awaited and may still be on its loading
        // page, where isVisible() would be false for all three widgets.
        EXPECT_FALSE(panel->defaultArea()->isHidden());
        EXPECT_TRUE(panel->mineList()->isHidden());
        EXPECT_TRUE(panel->mineEmptyTip()->isHidden());
    }
}

// Pictures: the Default items fetch theirs, a Mine item its preview or its
// full picture; one that does not decode, or is not on http(s), leaves the
// text alone.
TEST_F(EmotionPanel, PicturesComeOnlyFromTheServiceAndBrokenOnesLeaveTheText) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_chatEmotionSeries = defaults(1);
    ChatEmotion broken;
    broken.id = 2;
    broken.seriesId = 1;
    broken.content = pic("broken.png");
    broken.alt = QStringLiteral("坏图");
    // Copied from `broken` to keep its valid series; with a zero series the record could be
    // dropped before its address was ever looked at.
    ChatEmotion local = broken;
    local.id = 3;
    local.content = QStringLiteral("file:///etc/hostname");
    local.alt = QStringLiteral("本地");
    core->m_chatEmotionSeries << broken << local;
    // The first record has no preview, so its full picture has to be fetched instead. The second
    // has a file address in both places, so neither choice may lead to a request.
    QJsonArray own{record(201, 9, pic("full-only.png"), "无预览"),
                   record(202, 9, "file:///etc/hostname", "本地", "file:///etc/passwd")};
    api.addRule(KtVoTest::HttpMatch().path(kMinePath), ok(QJsonObject{{"emoticons", own}}));
    KtVoTest::LogCapture log;
    makePanel();
    ASSERT_TRUE(showAndAnswer());
    ASSERT_EQ(panel->defaultItems().size(), 3);
    CEmotionItem* good = panel->defaultItems().at(0);
    CEmotionItem* bad = panel->defaultItems().at(1);
    CEmotionItem* file = panel->defaultItems().at(2);
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return good->imageLabel()->pixmap() && !good->imageLabel()->pixmap()->isNull(); },
        KtVoTest::scaledMs(10000)));
    // 40 x 30 scaled to the 50-pixel label at its own aspect (into 50 x 37).
    EXPECT_EQ(good->imageLabel()->pixmap()->size(), QSize(49, 37));
    // The bad picture's reply must have been handled before its label is checked; otherwise the
    // label would be empty merely because nothing had arrived yet.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return log.contains("does not decode"); },
                                  KtVoTest::scaledMs(10000)));
    // pixmap() returns a pointer that is null when no pixmap was set, so a null pointer and a null
    // pixmap both count as no picture.
    EXPECT_TRUE(!bad->imageLabel()->pixmap() || bad->imageLabel()->pixmap()->isNull());
    EXPECT_EQ(bad->textLabel()->text(), QStringLiteral("坏图"));
    EXPECT_EQ(file->textLabel()->text(), QStringLiteral("本地"));
    EXPECT_TRUE(!file->imageLabel()->pixmap() || file->imageLabel()->pixmap()->isNull());

    panel->mineTab()->click();
    ASSERT_TRUE(waitRequest("/pic/full-only.png"));
    QList<CChatEmotionItem*> items = panel->mineList()->itemWidgets();
    ASSERT_EQ(items.size(), 2);
    // Waiting for the first Item's picture gives the second the same time to show one before it is
    // checked to have none.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !items.at(0)->imageLabel()->picture().isNull(); },
                                  KtVoTest::scaledMs(10000)));
    EXPECT_TRUE(items.at(1)->imageLabel()->picture().isNull());
    EXPECT_EQ(items.at(1)->emotion().alt, QStringLiteral("本地"));
    // One line comes from the Default item and one from the own Item. The own Item has two file
    // addresses but tries just one of them, so the count is two and not three.
    EXPECT_EQ(log.count("not an http(s) address"), 2) << log.text().toStdString();
    for (const QJsonValue& r : api.requests())
        EXPECT_FALSE(r.toObject().value("path").toString().contains("etc"));
}

TEST_F(EmotionPanel, APictureTooLargeToDecodeLeavesTheText) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_chatEmotionSeries = defaults(1);
    core->m_chatEmotionSeries.first().content = pic("huge.png");
    api.addRule(KtVoTest::HttpMatch().path(kMinePath), ok(QJsonObject{{"emoticons", QJsonArray{}}}));
    KtVoTest::LogCapture log;
    makePanel();
    ASSERT_TRUE(showAndAnswer());
    ASSERT_EQ(panel->defaultItems().size(), 1);
    CEmotionItem* item = panel->defaultItems().at(0);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return log.contains("does not decode"); },
                                  KtVoTest::scaledMs(10000)));
    // A damaged picture logs "does not decode" as well. The dimensions in the line are what tie
    // this refusal to the size of the picture.
    EXPECT_TRUE(log.contains("5000 x 4000")) << log.text().toStdString();
    EXPECT_TRUE(!item->imageLabel()->pixmap() || item->imageLabel()->pixmap()->isNull());
    EXPECT_EQ(item->textLabel()->text(), QStringLiteral("默认1"));
}

// The service API's own requests fetch the pictures: replies bounded, and
// a time-out on each.
TEST_F(EmotionPanel, PicturesComeThroughTheBoundedTimedRequests) {
    // Paths of their own: the fixture's rule answers every "/pic/" at once.
    api.addRule(KtVoTest::HttpMatch().path("/held/bomb.png"),
                KtVoTest::HttpReply(200)
                    .contentType("image/png")
                    .header("Content-Encoding", "gzip")
                    .body(KtVoTest::packedZeros(64 * 1024 * 1024)));
    // The delay keeps this reply unfinished long enough for the test to find it among the running
    // requests below.
    api.addRule(KtVoTest::HttpMatch().path("/held/slow.png"),
                KtVoTest::HttpReply(200).contentType("image/png").body("x").delay(3000));
    CKtVoCore* core = CKtVoCore::instance();
    core->m_chatEmotionSeries = defaults(2);
    // The body is 64 * 1024 * 1024 = 67,108,864 zero bytes once unpacked but very small on the
    // wire. A limit that looked at the packed length alone would let it through.
    core->m_chatEmotionSeries[0].content = api.url("/held/bomb.png");
    core->m_chatEmotionSeries[1].content = api.url("/held/slow.png");
    api.addRule(KtVoTest::HttpMatch().path(kMinePath), ok(QJsonObject{{"emoticons", QJsonArray{}}}));
    KtVoTest::LogCapture log;
    makePanel();
    ASSERT_TRUE(showAndAnswer());
    ASSERT_TRUE(waitRequest("/held/slow.png"));
    // A QNetworkReply is a child of the manager that made it. Finding the slow picture among this
    // manager's children proves that it went through the service API's requests and not through a
    // manager of the panel's own.
    QNetworkAccessManager* manager = CKtNetworkRequest::instance()->getNetworkAccessManager();
    QNetworkReply* slow = nullptr;
    // Finished replies may still be waiting for deletion, so just a running one is accepted.
    for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>())
        if (reply->request().url().path() == "/held/slow.png" && !reply->isFinished()) slow = reply;
    ASSERT_NE(slow, nullptr) << "the slow picture is not a request of the service API";
    // In milliseconds, and well above the 3000 of the scripted delay, so the slow reply is not cut
    // off by the limit being checked.
    EXPECT_EQ(slow->request().transferTimeout(), 20000);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return log.contains("body larger than"); },
                                  KtVoTest::scaledMs(10000)));
    const QLabel* bomb = panel->defaultItems().at(0)->imageLabel();
    EXPECT_TRUE(!bomb->pixmap() || bomb->pixmap()->isNull());
}

TEST_F(EmotionPanel, ThemeColoursTheTipsOfBothPages) {
    CKtVoCore::instance()->m_appConfig.appTheme.textColor = QStringLiteral("#123456");
    makePanel();
    panel->updateTheme();
    EXPECT_TRUE(panel->loadingWidget()->styleSheet().contains(
        "CLoadingWidget QLabel#tipLabel{background:transparent;border:none;font-family:\"Microsoft "
        "YaHei\";color:#123456;"));
    EXPECT_TRUE(panel->reloadWidget()->styleSheet().contains("CReloadWidget QLabel#tipLabel"));
    EXPECT_TRUE(panel->reloadWidget()->styleSheet().contains("color:#123456"));
    EXPECT_TRUE(
        panel->reloadWidget()->styleSheet().contains(":/res/images/refresh_courseware.png"));
    EXPECT_EQ(panel->size(), QSize(448, 348));
    EXPECT_TRUE(panel->windowFlags() & Qt::Popup);
    // The core outlives this test, so the colour is taken out again for those that follow.
    CKtVoCore::instance()->m_appConfig.appTheme.textColor.clear();
}

// A click sends the emotion as a chat message and hides the panel through
// the classroom window.
class EmotionPanelSession : public EmotionBase<SessionFixture<PageFixture>> {
protected:
    QWidget* pageWidget() const override { return panel; }
};

TEST_F(EmotionPanelSession, AClickSendsTheEmotionAndHidesThePanel) {
    // Stands in for the classroom window and notes the value of each request to show or hide the
    // emotion panel. It has to exist before the first click.
    CAulinMainWindow classroom;
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.accessToken = kToken;
    core->m_chatEmotionSeries = defaults(3);
    api.addRule(KtVoTest::HttpMatch().path(kMinePath),
                ok(QJsonObject{{"emoticons", mineRecords(2)}}));
    makePanel();
    ASSERT_TRUE(showAndAnswer());

    // Marks the place in what the server has received, so that the checks after the click see
    // nothing from the log-in.
    size_t from = mark();
    QTest::mouseClick(panel->defaultItems().at(2), Qt::LeftButton);
    ASSERT_TRUE(waitReceived("chat_message", from));
    // Waiting for the message shows that one arrived; reading up to the sentinel shows that no
    // second one followed it.
    std::vector<std::string> sent = receivedBeforeSentinel(from);
    ASSERT_EQ(sent.size(), 1u);
    // The ids are ints in the client but go out as quoted text, and the type tells a Default
    // emotion from an own one.
    EXPECT_NE(sent[0].find(R"("type":"CHAT_EMOTICON")"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(R"("emoticonId":"3")"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(R"("emoticonSeriesId":"1")"), std::string::npos) << sent[0];
    // A Default emotion is sent by its ids alone. The picture address belongs to own emotions, as
    // the second half of the test checks.
    EXPECT_EQ(sent[0].find("specialContent"), std::string::npos) << sent[0];
    EXPECT_EQ(classroom.emotionPanelAsks, QList<bool>{false});

    panel->mineTab()->click();
    // Guards the access by index below, which would be out of range on an empty list.
    ASSERT_FALSE(panel->mineList()->itemWidgets().isEmpty());
    from = mark();
    QTest::mouseClick(panel->mineList()->itemWidgets().at(1), Qt::LeftButton);
    ASSERT_TRUE(waitReceived("chat_message", from));
    sent = receivedBeforeSentinel(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find(R"("type":"CHAT_OPERATION_EMOTICON")"), std::string::npos) << sent[0];
    // The Item at index 1 is the second own emotion, 100 + 2.
    EXPECT_NE(sent[0].find(R"("emoticonId":"102")"), std::string::npos) << sent[0];
    // specialContent is a JSON text inside a JSON message, so its inner quotes arrive escaped. The
    // address in it is the preview m2.png, not full2.png.
    const std::string preview =
        QString(R"("specialContent":"{\"img_url\":\"%1\"}")").arg(pic("m2.png")).toStdString();
    EXPECT_NE(sent[0].find(preview), std::string::npos) << sent[0];
    // The notes add up over the test: one false, meaning hide, for each of the two clicks.
    EXPECT_EQ(classroom.emotionPanelAsks, (QList<bool>{false, false}));
}

}  // namespace
