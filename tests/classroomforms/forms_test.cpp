// The hand-over forms: the lecturer's waiting list (rows of three, the size
// it grows to, who counts as accepted) and the tutor's agreement form, whose
// one click reaches the loopback Socket.IO server once and deletes the form.
#include "cformagreeswitchtotutor.h"
#include "cformswitchtotutor.h"
#include "clientresources.h"
#include "core/csocketcontrol.h"
#include "core/socketquittype.h"
#include "cswitchtotutoritem.h"
#include "cswitchtotutorlistitem.h"
#include "elidedlabel.h"
#include "ktvotest.h"
#include "loadingexlabel.h"
#include "session/ktvocore.h"
#include "sessionserver.h"
#include "sio_harness.h"
#include "sioevents.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include <memory>

namespace {

// Delivers pending events, then the deferred deletes. deleteLater() called outside a running event
// loop is not carried out by processEvents() alone, so the second call is what really destroys
// closed widgets. Handling one event can post another, hence several rounds instead of one.
void drain() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The client's Chinese texts, for the cases that read what a user sees.
class Chinese {
public:
    // The resources must be registered before load(), because the .qm file is read from a ":/"
    // path. Declare this object before the form under test: the translator is then installed while
    // the form builds its texts, and it outlives the form.
    Chinese() {
        KtVoClientResources::init();
        m_loaded = m_zh.load(QStringLiteral(":/res/language/zh.qm"));
        if (m_loaded) QCoreApplication::installTranslator(&m_zh);
    }
    ~Chinese() {
        if (m_loaded) QCoreApplication::removeTranslator(&m_zh);
    }
    // Tests assert this first, so a missing translation stops them here and not at a text
    // comparison further down.
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_zh;
    bool m_loaded = false;
};

// Items per row of the form, in order.
QList<int> rowSizes(const CFormSwitchToTutor& form) {
    QList<int> sizes;
    // A missing row is recorded as -1, which no real count can equal, so the comparison fails with
    // a readable list and nothing dereferences null.
    for (int r = 0; r < form.rowCount(); ++r)
        sizes << (form.rowAt(r) ? form.rowAt(r)->count() : -1);
    return sizes;
}

// Left edges of a row's items within the row.
QList<int> itemLefts(CSwitchToTutorListItem* row) {
    QList<int> lefts;
    for (int i = 0; i < row->count(); ++i) lefts << row->itemAt(i)->geometry().left();
    return lefts;
}

// Builds a form with tutors numbered from 1: formWith(2) holds "tu-1" and "tu-2". With no status
// given, the tutors are added with a null string, which leaves them waiting.
std::unique_ptr<CFormSwitchToTutor> formWith(int tutors, const QString& status = QString()) {
    auto form = std::make_unique<CFormSwitchToTutor>();
    for (int i = 1; i <= tutors; ++i)
        form->addTutor(QStringLiteral("tu-%1").arg(i), QStringLiteral("班主任%1").arg(i), status);
    return form;
}

}  // namespace

TEST(WaitingForm, BuiltHiddenAt330By190WithItsTexts) {
    Chinese zh;
    ASSERT_TRUE(zh.loaded());
    CFormSwitchToTutor form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.size(), QSize(330, 190));
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(form.testAttribute(Qt::WA_DeleteOnClose));
    // The labels are reached by object name, so renaming them breaks this lookup. Both pointers
    // are asserted before use.
    auto* title = form.findChild<QLabel*>(QStringLiteral("title_label"));
    auto* prompt = form.findChild<QLabel*>(QStringLiteral("prompt_label"));
    ASSERT_TRUE(title && prompt);
    EXPECT_EQ(title->text(), QStringLiteral("正在等待多个班主任确认"));
    EXPECT_EQ(prompt->text(), QStringLiteral("如无班主任确认，可直接结束课程"));
    QListWidget* list = form.tutorList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->objectName(), "switch_to_tutor_list");
    EXPECT_FALSE(list->hasAutoScroll());
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.rowCount(), 0);
    EXPECT_TRUE(form.isAllSwitched());  // nothing held, nothing waiting
    EXPECT_EQ(form.findTutorItem(QStringLiteral("tu-1")), nullptr);
}

TEST(WaitingForm, RowsOfThreeAndTheSizeTheyTake) {
    // One row fits in the initial 190 px and a second raises the height to 260. Seven tutors need
    // a third row, yet the height stays 260, so the growth ends at two rows.
    struct Row {
        int tutors;
        QList<int> rows;
        QSize size;
    } rows[] = {
        {1, {1}, {330, 190}},    {3, {3}, {330, 190}},       {4, {3, 1}, {330, 260}},
        {6, {3, 3}, {330, 260}}, {7, {3, 3, 1}, {330, 260}},
    };
    for (const Row& row : rows) {
        // Names the failing table entry by its tutor count.
        SCOPED_TRACE(row.tutors);
        auto form = formWith(row.tutors);
        EXPECT_EQ(rowSizes(*form), row.rows);
        EXPECT_EQ(form->size(), row.size);
        for (int r = 0; r < form->rowCount(); ++r) EXPECT_EQ(form->rowAt(r)->capacity(), 3);
        // Every tutor is found by its id, in the order added.
        for (int i = 1; i <= row.tutors; ++i) {
            CSwitchToTutorItem* item = form->findTutorItem(QStringLiteral("tu-%1").arg(i));
            ASSERT_TRUE(item) << i;
            EXPECT_EQ(item->tutorName(), QStringLiteral("班主任%1").arg(i));
            // The row index counts from 0 while tutors count from 1: tutor 3 gives (3 - 1) / 3 =
            // 0, the first row, and tutor 4 gives (4 - 1) / 3 = 1, the second.
            EXPECT_EQ(item->parentWidget(), form->rowAt((i - 1) / 3));
        }
    }
}

TEST(WaitingForm, FourTutorsFirstRowCentredSecondAtTheLeftMargin) {
    auto form = formWith(4);
    // Showing the form and draining lets the layouts place the items; before that the left edges
    // read below have no settled values.
    form->show();
    drain();
    ASSERT_EQ(form->rowCount(), 2);
    EXPECT_EQ(form->size(), QSize(330, 260));
    // Three items fill the centred first row exactly; the fourth starts at
    // the 33 px margin.
    EXPECT_EQ(itemLefts(form->rowAt(0)), (QList<int>{33, 125, 217}));
    // The second row is left-aligned although it holds a single item, unlike a lone first row,
    // which is centred. Items are 80 px wide and start 92 px apart, so the gap is 12 and three of
    // them take 3 * 80 + 2 * 12 = 264, leaving 66, or 33 on each side.
    EXPECT_EQ(itemLefts(form->rowAt(1)), QList<int>{33});
    for (int r = 0; r < 2; ++r) {
        QListWidgetItem* listItem = form->tutorList()->item(r);
        // A row's 70 px is also the amount the form grows by for its second row: 190 + 70 = 260.
        EXPECT_EQ(form->tutorList()->visualItemRect(listItem).height(), 70) << r;
        EXPECT_EQ(form->rowAt(r)->width(), 330) << r;
    }
    // Both rows lie inside the list.
    EXPECT_LE(form->tutorList()->visualItemRect(form->tutorList()->item(1)).bottom(),
              form->tutorList()->viewport()->height());

    // A lone tutor sits in the middle.
    auto one = formWith(1);
    one->show();
    drain();
    // One 80 px item centred in 330 px: (330 - 80) / 2 = 125.
    EXPECT_EQ(itemLefts(one->rowAt(0)), QList<int>{125});
}

TEST(WaitingForm, TheFormNeverShrinksBack) {
    auto form = formWith(4);
    // Accepting marks the tutor but does not remove the item. The later row sizes of 3 and 2 show
    // that tu-4 still takes its place when tu-5 arrives.
    form->setTutorStatus(QStringLiteral("tu-4"), QStringLiteral("SWITCHED"));
    EXPECT_EQ(form->size(), QSize(330, 260));
    form->addTutor(QStringLiteral("tu-5"), QStringLiteral("E"), QString());
    EXPECT_EQ(rowSizes(*form), (QList<int>{3, 2}));
    EXPECT_EQ(form->size(), QSize(330, 260));
}

TEST(WaitingForm, OnlyTheExactSwitchedWordCountsAsAccepted) {
    struct Row {
        const char* status;
        int loadingState;  // 1 loading, 2 done
    } rows[] = {
        {"SWITCHED", 2},  {"switched", 1}, {"Switched", 1},
        {"SWITCHED ", 1}, {"", 1},         {"WAITING", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        auto form = formWith(2);
        // The first tutor has already accepted, so the answer of isAllSwitched() below rests on
        // the second tutor alone.
        form->setTutorStatus(QStringLiteral("tu-1"), QStringLiteral("SWITCHED"));
        form->setTutorStatus(QStringLiteral("tu-2"), QString::fromLatin1(row.status));
        CSwitchToTutorItem* item = form->findTutorItem(QStringLiteral("tu-2"));
        ASSERT_TRUE(item);
        // The word is kept exactly as given, even when it does not count as accepted.
        EXPECT_EQ(item->status(), QString::fromLatin1(row.status));
        EXPECT_EQ(item->loadingState(), row.loadingState);
        EXPECT_EQ(form->isAllSwitched(), row.loadingState == 2);
    }
}

TEST(WaitingForm, ItemMarkFollowsTheLatestStatus) {
    // The item stands here without a form. The resources are needed because its loading animation
    // is read from a ":/" path.
    KtVoClientResources::init();
    CSwitchToTutorItem item;
    EXPECT_EQ(item.loadingState(), 1);  // loading from the start
    EXPECT_EQ(item.size(), QSize(80, 70));
    ASSERT_TRUE(item.loadingLabel() && item.nameLabel());
    EXPECT_EQ(item.loadingLabel()->objectName(), "loading_label");
    EXPECT_EQ(item.nameLabel()->objectName(), "name_label");
    EXPECT_TRUE(item.loadingLabel()->hasScaledContents());
    EXPECT_EQ(item.loadingLabel()->animation()->fileName(), ":/res/images/uifeatrue/loading.gif");

    // A status passed along with the name takes effect as if set by setStatus(), so an item can
    // start out accepted.
    item.setTutorInfo(QStringLiteral("tu-1"), QStringLiteral("王老师"), QStringLiteral("SWITCHED"));
    EXPECT_EQ(item.tutorId(), "tu-1");
    EXPECT_EQ(item.nameLabel()->text(), QStringLiteral("王老师"));
    // A short name is drawn whole, centred across the item; a long one is
    // shortened to it.
    item.show();
    drain();
    EXPECT_EQ(item.nameLabel()->width(), 80);
    EXPECT_EQ(item.nameLabel()->alignment(), Qt::AlignCenter);
    // grab() paints the label at once, so elidedText() is read after a paint with the current
    // text. An empty result means that nothing had to be cut.
    item.nameLabel()->grab();
    EXPECT_TRUE(item.nameLabel()->elidedText().isEmpty());
    item.setTutorInfo(QStringLiteral("tu-1"), QStringLiteral("非常非常长的班主任名字"), QString());
    item.nameLabel()->grab();
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(item.nameLabel()->elidedText().endsWith(QChar(0x2026)))
        << item.nameLabel()->elidedText().toStdString();
    item.setStatus(QStringLiteral("SWITCHED"));
    EXPECT_EQ(item.loadingState(), 2);
    // The done mark comes from the style sheet, while the loading mark is a movie on the same
    // label, so both have to be switched together.
    EXPECT_NE(item.loadingLabel()->styleSheet().indexOf("uifeatrue/right.png"), -1);
    // A later word other than "SWITCHED" turns it back to loading.
    item.setStatus(QStringLiteral("WAITING"));
    EXPECT_EQ(item.loadingState(), 1);
    EXPECT_EQ(item.loadingLabel()->animation()->state(), QMovie::Running);
    item.setStatus(QStringLiteral("SWITCHED"));
    // The movie must stop on acceptance; otherwise it would go on running behind the done mark.
    EXPECT_EQ(item.loadingLabel()->animation()->state(), QMovie::NotRunning);
}

TEST(WaitingForm, UnknownOrDifferentlyCasedIdsChangeNothing) {
    auto form = formWith(3);
    form->setTutorStatus(QStringLiteral("tu-1"), QStringLiteral("SWITCHED"));
    form->setTutorStatus(QStringLiteral("tu-2"), QStringLiteral("SWITCHED"));
    // The ids are compared exactly: neither reaches tu-3.
    form->setTutorStatus(QStringLiteral("TU-3"), QStringLiteral("SWITCHED"));
    form->setTutorStatus(QStringLiteral("tu-9"), QStringLiteral("SWITCHED"));
    EXPECT_EQ(form->findTutorItem(QStringLiteral("TU-3")), nullptr);
    EXPECT_EQ(form->findTutorItem(QStringLiteral("tu-3"))->loadingState(), 1);
    EXPECT_FALSE(form->isAllSwitched());
    // A status for an unknown id adds no tutor either: the single row still holds three.
    EXPECT_EQ(rowSizes(*form), QList<int>{3});
    // It completes once every tutor it holds has accepted.
    form->setTutorStatus(QStringLiteral("tu-3"), QStringLiteral("SWITCHED"));
    EXPECT_TRUE(form->isAllSwitched());
}

TEST(WaitingForm, RowKeepsItsItemsInOrderAndForgetsGoneOnes) {
    CSwitchToTutorListItem row;
    EXPECT_EQ(row.capacity(), 3);
    EXPECT_FALSE(row.isFull());
    // The row is the Qt parent of both items and deletes what is left of them. Deleting one
    // earlier is fine, since a QObject removes itself from its parent.
    auto* a = new CSwitchToTutorItem(&row);
    auto* b = new CSwitchToTutorItem(&row);
    row.addItem(a);
    row.addItem(b);
    // A null item is ignored and takes no place, so the count stays at two.
    row.addItem(nullptr);
    EXPECT_EQ(row.count(), 2);
    for (int index : {-1, 2, 99}) EXPECT_EQ(row.itemAt(index), nullptr) << index;
    EXPECT_EQ(row.itemAt(0), a);
    EXPECT_EQ(row.itemAt(1), b);
    // The capacity may be lowered after items were added; two items against a limit of two make
    // the row full.
    row.setCapacity(2);
    EXPECT_TRUE(row.isFull());
    delete a;
    // The deleted item's place reads as null and is not closed up: the second item keeps index 1.
    // Code walking a row must therefore expect null at a valid index.
    EXPECT_EQ(row.itemAt(0), nullptr);
    EXPECT_EQ(row.itemAt(1), b);
}

TEST(AgreementForm, BuiltWithTwoLinesAndTheAcceptButton) {
    Chinese zh;
    ASSERT_TRUE(zh.loaded());
    CFormAgreeSwitchToTutor form;
    EXPECT_TRUE(form.windowFlags() & Qt::Tool);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(form.testAttribute(Qt::WA_DeleteOnClose));
    QLabel* title = form.titleLabel();
    QPushButton* agree = form.agreeButton();
    ASSERT_TRUE(title && agree);
    EXPECT_EQ(title->objectName(), "title_label");
    EXPECT_EQ(agree->objectName(), "agree_button");
    EXPECT_EQ(title->text(), QStringLiteral("主讲老师申请\r\n将课堂权限交与您，请点击接受"));
    EXPECT_EQ(agree->text(), QStringLiteral("接受"));
    // Without focus the button cannot be triggered by a stray key press.
    EXPECT_EQ(agree->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(agree->cursor().shape(), Qt::PointingHandCursor);
    // Its size holds before it is shown: the window places it by its width.
    EXPECT_EQ(form.size(), QSize(280, 175));

    form.show();
    drain();
    EXPECT_EQ(form.size(), QSize(280, 175));
    EXPECT_EQ(agree->size(), QSize(110, 44));
    // The title holds both lines between its 24 px floor and 48 px ceiling,
    // and the button lies wholly inside the form.
    EXPECT_GE(title->height(), 2 * title->fontMetrics().height());
    EXPECT_LE(title->height(), 48);
    EXPECT_GE(title->minimumHeight(), 24);
    EXPECT_EQ(title->geometry().top(), 33);
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below it
    // and 30 is the gap. With a 48 px title the bottom is 33 + 48 - 1 = 80, the button starts at
    // 111 and ends at 154, inside the 175 px form.
    EXPECT_EQ(agree->geometry().top(), title->geometry().bottom() + 1 + 30);
    EXPECT_LE(agree->geometry().bottom(), form.height() - 1);
    // Centred between unequal margins of 31 and 25: 280 - 31 - 25 - 110 = 114, half of it is 57,
    // and the left edge is 31 + 57 = 88.
    EXPECT_EQ(agree->geometry().left(), 31 + (280 - 31 - 25 - 110) / 2);  // centred
}

// Gives each test its own server and an open session, so a click on the form travels the real
// client path and is judged by what the server recorded.
class AgreementRequest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(KtVoTest::openSession(m_server, KtVoSioTest::ServerOptions(), 4848, error))
            << error;
    }
    // The session is closed first; the drain then carries out deletions still pending from the
    // test.
    void TearDown() override {
        KtVoTest::closeSession(m_server);
        drain();
    }
    // The names of the events the server received since `from`.
    QStringList received(size_t from) const {
        QStringList names;
        // A Socket.IO event is an array whose first element is the event name; its arguments
        // follow.
        for (const KtVoTest::SioEvent& event : KtVoTest::sioEvents(m_server.records(), from))
            names << event.array().at(0).toString();
        return names;
    }
    // Taken before an action, this lets received() leave out whatever the connection itself had
    // already sent.
    size_t mark() const { return m_server.recordCount(); }

    // Mutable so that the const helpers above can query the server.
    mutable KtVoSioTest::NodeServer m_server;
};

TEST_F(AgreementRequest, AcceptSendsOnceAndDeletesTheForm) {
    Chinese zh;
    ASSERT_TRUE(zh.loaded());
    const size_t from = mark();
    // The form deletes itself on closing, so it is held through a QPointer, which turns null at
    // that moment.
    QPointer<CFormAgreeSwitchToTutor> form = new CFormAgreeSwitchToTutor();
    form->show();
    QPushButton* agree = form->agreeButton();
    ASSERT_EQ(agree->text(), QStringLiteral("接受"));
    agree->click();
    // The form is hidden at once but destroyed later, so the button pointer is still valid for the
    // second click. Draining events between the clicks would leave it dangling.
    EXPECT_FALSE(form->isVisible());
    // A second click on the closing form sends nothing more.
    agree->click();
    ASSERT_TRUE(KtVoTest::waitFor([&] { return form.isNull(); }, 5000));
    // The server records the event asynchronously, so its arrival is waited for and not checked
    // directly.
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return received(from).contains(QStringLiteral("agree_switch_to_tutor")); }, 5000));
    // A later request as a fence: a second acceptance would have come before it.
    CSocketControl::instance()->lecturerStatus();
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return received(from).contains(QStringLiteral("lecturer_status")); }, 5000));
    // Both requests use the same connection and arrive in order, so once the fence is there the
    // count is final.
    EXPECT_EQ(received(from).count(QStringLiteral("agree_switch_to_tutor")), 1);
}
