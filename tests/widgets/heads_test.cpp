// Student heads with pictures from a loopback server, the drop target of a
// dragged head, and the two button variants of the head area.
#include "api/ktnetworkrequest.h"
#include "cachedpictureeffect.h"
#include "checkmarkbutton.h"
#include "dragdropwidget.h"
#include "httpservice.h"
#include "ktmimedata.h"
#include "labelhead.h"
#include "session/ktvocore.h"
#include "specifystylebutton.h"
#include "studentheadwidget.h"
#include "tablemiccontroller.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QSignalSpy>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <memory>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using WidgetTest::flushEvents;
using WidgetTest::waitUntil;

namespace {

// One colour throughout, so the centre pixel stays the same however a label scales the picture.
QByteArray png(const QColor& colour) {
    return WidgetTest::pngBytes(colour, 8, 8);
}

// pixmap() is null until a picture is set. The invalid QColor returned then equals no real colour,
// so a wait for a download simply polls on.
QColor centreOf(const QLabel* label) {
    const QPixmap* p = label->pixmap();
    if (!p || p->isNull()) return QColor();
    const QImage i = p->toImage();
    return QColor(i.pixel(i.width() / 2, i.height() / 2));
}

// The local pictures as the heads load them.
QColor resourceCentre(const char* path) {
    const QImage i(QString::fromLatin1(path));
    return i.isNull() ? QColor() : QColor(i.pixel(i.width() / 2, i.height() / 2));
}

class StudentHead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start()) << service.errorString().toStdString();
        service.trustCa();  // head pictures are fetched over https only
        api = std::make_unique<CKtNetworkRequest>();
        // A teacher's client: heads follow the online and robot flags.
        CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
    }
    // The widget goes first, then the request object, then the server, so nothing is torn down
    // while its user still lives. The login info belongs to a shared instance; without the reset
    // the role would leak into later tests.
    void TearDown() override {
        head.reset();
        api.reset();
        service.stop();
        CKtVoCore::instance()->m_loginInfo = LoginInfo();
        flushEvents();
    }
    int requestsFor(const QString& path) {
        int n = 0;
        for (const QJsonValue& v : service.requests())
            if (v.toObject()["path"].toString() == path) ++n;
        return n;
    }

    KtVoTest::HttpService service{KtVoTest::HttpService::Mode::Https};
    std::unique_ptr<CKtNetworkRequest> api;
    // Built with the fixture, so before SetUp() sets the role and creates the request object. That
    // works because the role is read when setHead() is called; the student test changes it on an
    // existing head.
    std::unique_ptr<CStudentHeadWidget> head = std::make_unique<CStudentHeadWidget>();
};

}  // namespace

// Two calls with the same address race: the online one starts a download that the server holds
// back for 300 ms, the offline one follows at once. The reply's address still matches when it
// lands, so the address alone cannot decide whether the picture is shown.
TEST_F(StudentHead, OfflineAfterOnlineKeepsTheOfflinePictureWhenTheDownloadLandsLater) {
    service.addRule(HttpMatch().path("/head/late.png"),
                    HttpReply(200).body(png(Qt::blue)).contentType("image/png").delay(300));
    head->setHead(service.url("/head/late.png"), true, false);
    head->setHead(service.url("/head/late.png"), false, false);
    ASSERT_TRUE(service.waitForRequests(1));
    // Let the late reply arrive and be handled.
    ASSERT_TRUE(KtVoTest::HttpService::waitUntil(
        [&] { return service.requests()[0].toObject()["state"].toString() != "in_flight"; },
        10000));
    // The server's state only tells that it is done with the request; the client needs this extra
    // time to receive and handle the reply.
    QTest::qWait(WidgetTest::scaled(300));
    EXPECT_EQ(centreOf(head->headLabel()), resourceCentre(":res/images/headoffline.png"));
    // The head is never shown, which makes isVisible() false for its children. isVisibleTo() tells
    // whether the frame would appear if the head did.
    EXPECT_FALSE(head->frameLabel()->isVisibleTo(head.get()));
}

TEST_F(StudentHead, OnlineHeadShowsTheDownloadAndRobotTheLocalPicture) {
    service.addRule(HttpMatch().path("/head/a.png"),
                    HttpReply(200).body(png(Qt::green)).contentType("image/png"));
    head->setHead(service.url("/head/a.png"), true, false);
    ASSERT_TRUE(waitUntil([&] { return centreOf(head->headLabel()) == QColor(Qt::green); }, 10000));
    ASSERT_FALSE(head->headPixmap().isNull());
    EXPECT_EQ(head->headPixmap()->toImage().pixel(0, 0), QColor(Qt::green).rgb());

    // The robot flag wins over online and over a picture already downloaded. It takes effect
    // within the call, so no wait is needed.
    head->setHead(service.url("/head/a.png"), true, true);
    EXPECT_EQ(centreOf(head->headLabel()), resourceCentre(":res/images/background/ai.png"));
}

// The frame shows for an online head that is the user's own or has a frame address; the offline
// rows hide it even with both. A frame address beats the own-head picture: {true, true, true}
// expects the downloaded colour, {true, true, false} the local headmy.png.
TEST_F(StudentHead, FrameFollowsOnlineSelfAndFrameUrl) {
    service.addRule(HttpMatch().path("/frame/gold.png"),
                    HttpReply(200).body(png(QColor(255, 200, 0))).contentType("image/png"));
    struct Row {
        bool online;
        bool self;
        bool withFrame;
        bool frameShown;
        const char* picture;  // centre of the frame label, null: not checked
    } rows[] = {
        {true, false, false, false, nullptr}, {true, true, false, true, ":res/images/headmy.png"},
        {true, false, true, true, "frame"},   {true, true, true, true, "frame"},
        {false, true, true, false, nullptr},  {false, false, false, false, nullptr},
    };
    for (const Row& r : rows) {
        CStudentHeadWidget w;
        w.setSelf(r.self);
        w.setFrameUrl(r.withFrame ? service.url("/frame/gold.png") : QString());
        w.setHead(service.url("/head/none.png"), r.online, false);
        const std::string what =
            std::to_string(r.online) + std::to_string(r.self) + std::to_string(r.withFrame);
        EXPECT_EQ(w.frameLabel()->isVisibleTo(&w), r.frameShown) << what;
        if (!r.picture) continue;
        const QColor want = QLatin1String(r.picture) == QLatin1String("frame")
                                ? QColor(255, 200, 0)
                                : resourceCentre(r.picture);
        EXPECT_TRUE(waitUntil([&] { return centreOf(w.frameLabel()) == want; }, 10000)) << what;
    }
}

TEST_F(StudentHead, TheStoredFrameUrlIsNotRequestedAgain) {
    service.addRule(HttpMatch().path("/frame/f.png"),
                    HttpReply(200).body(png(Qt::red)).contentType("image/png"));
    head->setHead(QString(), true, false);
    head->setFrameUrl(service.url("/frame/f.png"));
    ASSERT_TRUE(waitUntil([&] { return centreOf(head->frameLabel()) == QColor(Qt::red); }, 10000));
    // The label is emptied so that a second delivery would show. The request count alone could not
    // tell, since a repeat answered from a cache would never reach the server.
    head->frameLabel()->clear();
    head->setFrameUrl(service.url("/frame/f.png"));
    flushEvents();
    EXPECT_EQ(head->frameLabel()->pixmap(), nullptr) << "asked again for the stored frame";
    EXPECT_EQ(requestsFor("/frame/f.png"), 1);
}

TEST_F(StudentHead, StudentsClientOnlyAsksForThePicture) {
    CKtVoCore::instance()->m_loginInfo.selfUser.role = QStringLiteral("STUDENT");
    head->setSelf(true);
    // Offline and robot are both set, and either would pick a local picture on a teacher's client.
    // No reply is prepared, so only the requested address is checked.
    head->setHead(service.url("/head/s.png"), false, true);
    // Neither the robot nor the offline picture replaces the request.
    EXPECT_EQ(head->headLabel()->requestUrl(), service.url("/head/s.png"));
}

namespace {

// The largest difference of a channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    // Differing sizes count as the worst result, 255, which also skips the loops, so pixel() is
    // not called outside b. The result is the largest gap in one channel, not a sum: (10, 20, 30)
    // against (11, 20, 28) gives 2.
    int most = a.size() == b.size() ? 0 : 255;
    for (int y = 0; most < 255 && y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

// The window as the heads' own labels paint it, their kept pictures aside.
QImage paintedWithoutPictures(QWidget* window, const QList<CStudentHeadWidget*>& heads) {
    // setGraphicsEffect(nullptr) deletes the effect for good, so this has to run after the image
    // with the effects has been grabbed.
    for (CStudentHeadWidget* head : heads) head->setGraphicsEffect(nullptr);
    return window->grab().toImage();
}

}  // namespace

TEST_F(StudentHead, HeadsAlikeArePaintedFromOnePictureThatFollowsTheirChanges) {
    service.addRule(HttpMatch().path("/head/g.png"),
                    HttpReply(200).body(png(Qt::green)).contentType("image/png"));
    std::unique_ptr<QWidget> window(WidgetTest::showWindow(QRect(40, 40, 320, 120), QStringLiteral("#2A2C36")));
    QList<CStudentHeadWidget*> heads;
    for (int i = 0; i < 6; ++i) {
        auto* h = new CStudentHeadWidget(window.get());
        h->move(i * 52, 10);
        h->setHead(QString(), false, false);
        h->show();
        heads << h;
    }
    // The counter is shared by the heads and not reset, so the test works with a difference. It is
    // read before the first paint: repaint() draws at once, and six equal heads must add one
    // picture between them.
    const quint64 before = CCachedPictureEffect::picturesMade();
    window->repaint();
    EXPECT_EQ(CCachedPictureEffect::picturesMade() - before, 1u) << "six offline heads, one look";

    // A download lands on one, another is the own head with its frame, a
    // third pulses: each shows what its labels show.
    heads[1]->setHead(service.url("/head/g.png"), true, false);
    ASSERT_TRUE(waitUntil([&] { return centreOf(heads[1]->headLabel()) == QColor(Qt::green); }, 10000));
    heads[2]->setSelf(true);
    heads[2]->setHead(QString(), true, false);
    // The pulse is imitated by resizing the head label directly, past the head's own setters. The
    // kept picture has to follow this as well.
    heads[3]->headLabel()->setGeometry(2, 2, 46, 46);
    flushEvents();
    const QImage kept = window->grab().toImage();
    // geometry() is relative to the parent, here the window, so its centre can index the grabbed
    // image directly.
    EXPECT_EQ(QColor(kept.pixel(heads[1]->geometry().center())), QColor(Qt::green));
    const QImage plain = paintedWithoutPictures(window.get(), heads);
    // The picture drawn over the area rounds a translucent edge at most by one.
    EXPECT_LE(largestDifference(kept, plain), 1);
    if (largestDifference(kept, plain) > 1) {
        WidgetTest::keepScreenshot(kept, QStringLiteral("heads_kept"));
        WidgetTest::keepScreenshot(plain, QStringLiteral("heads_plain"));
    }
}

namespace {

class DropTarget : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout numbers live in a shared instance. They are put back to their defaults before
        // and after each test, so the edge computed below starts from known values.
        CKtVoCore::instance()->m_uiMessage = UIMessage();
        target.setGeometry(100, 50, 800, 600);
    }
    void TearDown() override { CKtVoCore::instance()->m_uiMessage = UIMessage(); }

    // Drops `data` at `pos`; whether the drop was accepted.
    bool drop(const QPoint& pos, QMimeData* data) {
        // A drop goes to the widget that accepted the drag's enter.
        QDragEnterEvent enter(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        // Qt delivers no drop after a refused enter, so the helper stops here too. Events are sent
        // synchronously, and data stays the caller's.
        if (!enter.isAccepted()) return false;
        QDropEvent event(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &event);
        return event.isAccepted();
    }

    CDragDropWidget target;
    QSignalSpy stepUps{&target, &CDragDropWidget::sigHeadDropped};
};

}  // namespace

TEST_F(DropTarget, RowOfSeatsOrSmallPanel) {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // The last y that still counts as the row of seats. Were tileHeight 100 and margin 10, edge
    // would be 120: y = 120 gives TABLE and 121 gives WALL.
    const int edge = ui.tileHeight + 2 * ui.margin;
    struct Row {
        QPoint pos;
        VoClientGlobal::StepUpType type;
    } rows[] = {{QPoint(300, edge), VoClientGlobal::TABLE},
                {QPoint(300, edge + 1), VoClientGlobal::WALL},
                {QPoint(10, 0), VoClientGlobal::TABLE}};
    for (const Row& r : rows) {
        KtMimeData data;
        data.m_userInfo.userId = QStringLiteral("u-77");
        data.setData(QString::fromLatin1(KtMimeData::kFormat), QByteArray("u-77"));
        stepUps.clear();
        EXPECT_TRUE(drop(r.pos, &data));
        ASSERT_EQ(stepUps.size(), 1) << r.pos.y();
        const QPoint global = target.mapToGlobal(r.pos);
        // TABLE reports a single pixel at the drop point, WALL the small panel's size centred on
        // it, both in global coordinates. The halves are integer divisions, so a panel 101 wide
        // would start 50 to the left.
        const QRect want =
            r.type == VoClientGlobal::TABLE
                ? QRect(global, QSize(1, 1))
                : QRect(global.x() - ui.smallPanelWidth / 2, global.y() - ui.smallPanelHeight / 2,
                        ui.smallPanelWidth, ui.smallPanelHeight);
        EXPECT_EQ(stepUps[0][0].toString(), QStringLiteral("u-77"));
        EXPECT_EQ(stepUps[0][1].toBool(), r.type == VoClientGlobal::WALL) << r.pos.y();
        EXPECT_EQ(stepUps[0][2].toRect(), want) << r.pos.y();
        EXPECT_EQ(stepUps[0][2].toRect().center(), want.center());
    }
}

TEST_F(DropTarget, RefusesForeignData) {
    // Without the format: refused at enter.
    QMimeData plain;
    plain.setText(QStringLiteral("u-1"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &plain, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QCoreApplication::sendEvent(&target, &enter);
    EXPECT_FALSE(enter.isAccepted());

    KtMimeData head;
    head.setData(QString::fromLatin1(KtMimeData::kFormat), QByteArray("u-1"));
    QDragEnterEvent headEnter(QPoint(5, 5), Qt::MoveAction, &head, Qt::LeftButton, Qt::NoModifier);
    headEnter.setAccepted(false);
    QCoreApplication::sendEvent(&target, &headEnter);
    EXPECT_TRUE(headEnter.isAccepted());

    // The format on data that is no head record: no stage request.
    QMimeData forged;
    // The right format is not enough for a drop; plain QMimeData carries no user record. The event
    // is sent without an enter before it, so the drop handler has to refuse on its own.
    forged.setData(QString::fromLatin1(KtMimeData::kFormat), QByteArray("u-1"));
    QDropEvent event(QPoint(300, 400), Qt::MoveAction, &forged, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(&target, &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(stepUps.size(), 0);
}

TEST(CheckMarkButton, MarkAtTheCornerOnlyWhileChecked) {
    CCheckMarkButton button;
    button.resize(200, 80);
    button.setMarkOffset(QPoint(4, 4));
    button.show();
    flushEvents();
    // The offset counts from the right and top edges: 200 - 4 - 174 leaves 22 for the mark's
    // width, and at width 300 the same sum gives 300 - 4 - 22 = 274.
    EXPECT_EQ(button.markLabel()->pos(), QPoint(174, 4));
    EXPECT_FALSE(button.markLabel()->isVisible());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(button.markLabel()->isVisible());
    // setChecked() emits no clicked(), so the mark must follow the checked state and not the
    // clicks.
    button.setChecked(false);
    EXPECT_FALSE(button.markLabel()->isVisible());
    button.setChecked(true);
    EXPECT_TRUE(button.markLabel()->isVisible());
    // The mark keeps its corner when the button grows.
    button.resize(300, 80);
    EXPECT_EQ(button.markLabel()->pos(), QPoint(274, 4));
}

TEST(SpecifyStyleButton, InactiveStaysEnabledAndDeaf) {
    CSpecifyStyleButton button;
    button.resize(60, 30);
    button.setToolTip(QStringLiteral("白板"));
    button.show();
    flushEvents();
    QSignalSpy clicks(&button, &QPushButton::clicked);
    button.setInactive(true);
    EXPECT_FALSE(button.isActive());
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.cursor().shape(), Qt::ForbiddenCursor);
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(button.graphicsEffect());
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(dim->opacity(), 0.3, 1e-6);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 0);
    // Enabled, so the tool tip event still reaches it.
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QCoreApplication::sendEvent(&button, &tip));
    EXPECT_TRUE(WidgetTest::waitUntil([] { return QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("白板"));
    QToolTip::hideText();

    button.setActive(true);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NEAR(qobject_cast<QGraphicsOpacityEffect*>(button.graphicsEffect())->opacity(), 1.0,
                1e-6);
    QTest::mouseClick(&button, Qt::LeftButton);
    // One in total, so the click made while inactive was dropped and not delivered late.
    EXPECT_EQ(clicks.size(), 1);
}
