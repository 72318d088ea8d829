// What the video PK stage does with input no PK should bring: each fault
// leaves one warning that names its field and a stage that keeps working.
#include "studentstest.h"

#include "ccameradisplaywidget.h"
#include "cimagewidget.h"
#include "cvsdispatcher.h"
#include "cvsgrouppanel.h"
#include "cvsmemberseat.h"
#include "logcapture.h"

#include <functional>

using namespace StudentsTest;

namespace {

// Runs a table of faulty inputs through a teacher's stage and checks that each leaves a single
// warning containing the row's field text. A row may first seat users outside the capture, then it
// acts on the stage, the warnings are read, and an optional check looks at the state left behind.
// The capture has to be open before the faulty step, which is the building of the stage itself in
// rows without a prepare step. Acts that are not about users or joinTime then run again on the
// same stage and must stay silent.
class PkStageBadInput : public StudentsFixture {};

QList<PKUserExtraInfo> users(std::initializer_list<const char*> ids, int joinTime = 0) {
    QList<PKUserExtraInfo> out;
    for (const char* id : ids) out << pkUser(QString::fromLatin1(id), joinTime);
    return out;
}

CCameraDisplayWidget* firstTile(CVSDispatcher* stage) {
    return stage->panel(true)->seats().at(0)->videoTile();
}

}  // namespace

TEST_F(PkStageBadInput, EachFaultIsOneWarningAndASafeDefault) {
    struct Row {
        const char* name;
        int pkType;
        // Seats the stage before the capture starts.
        std::function<void(CVSDispatcher*)> prepare;
        // Null in the PK type rows, where making the stage is already the fault.
        std::function<void(CVSDispatcher*)> act;
        const char* field;
        std::function<void(CVSDispatcher*)> check;
    } rows[] = {
        {"PK type 0", 0, nullptr, nullptr, "PK type 0",
         [](CVSDispatcher* s) {
             EXPECT_FALSE(s->hasStage());
             EXPECT_FALSE(s->centerWidget());
             EXPECT_FALSE(s->panel(true));
             // Nothing to act on, nothing breaks.
             s->applyState(false);
             s->setMembers(users({"a"}), users({"b"}));
             bool left = true;
             int seat = 3;
             // The out values start at true and 3, so the checks below prove that they are
             // overwritten and not merely left alone.
             s->matchDropSeat(QRect(), left, seat);
             EXPECT_FALSE(left);
             EXPECT_EQ(seat, 0);
             EXPECT_TRUE(s->getUserIds().isEmpty());
             EXPECT_FALSE(s->isAllSeatsTaken());
         }},
        {"PK type 7", 7, nullptr, nullptr, "PK type 7",
         [](CVSDispatcher* s) {
             EXPECT_FALSE(s->hasStage());
             EXPECT_FALSE(s->progressWidget());
         }},
        {"more users than seats", 1, nullptr,
         [](CVSDispatcher* s) {
             // PK type 1 has one seat a group, so only a fits on the left. One warning covers both
             // b and c.
             s->setMembers(users({"a", "b", "c"}), users({"d"}));
         },
         "users",
         [](CVSDispatcher* s) {
             EXPECT_EQ(s->getUserIds(), QStringList({"a", "d"}));
             EXPECT_TRUE(s->isAllSeatsTaken());
         }},
        {"equal join times on every seat", 2,
         [](CVSDispatcher* s) {
             s->setMembers(users({"a", "b"}, 5), users({"c", "d"}, 5));
         },
         [](CVSDispatcher* s) {
             bool left = false;
             int seat = 0;
             // No seat is free and the rectangle is empty, so the earliest join decides. All four
             // joined at 5, and the tie goes to the left group's first seat.
             s->matchDropSeat(QRect(), left, seat);
             EXPECT_TRUE(left);
             EXPECT_EQ(seat, 1);
         },
         "joinTime", nullptr},
        {"empty frame", 2, [](CVSDispatcher* s) { s->setMembers(users({"a"}), {}); },
         [](CVSDispatcher* s) {
             // A null image and a 0 by 0 image are both sent, yet the two together may leave only
             // one warning.
             s->renderVideoFrame(QStringLiteral("a"), QImage());
             s->renderVideoFrame(QStringLiteral("a"), QImage(0, 0, QImage::Format_RGB32));
         },
         "frame",
         [](CVSDispatcher* s) { EXPECT_TRUE(firstTile(s)->frameView()->image().isNull()); }},
        {"huge frame", 2, [](CVSDispatcher* s) { s->setMembers(users({"a"}), {}); },
         [](CVSDispatcher* s) {
             // One bit a pixel keeps the test's own frame small.
             QImage huge(8000, 8000, QImage::Format_Mono);
             // A new QImage has undefined pixels, so it is filled before use.
             huge.fill(1);
             s->renderVideoFrame(QStringLiteral("a"), huge);
         },
         "frame",
         [](CVSDispatcher* s) {
             const QImage shown = firstTile(s)->frameView()->image();
             ASSERT_FALSE(shown.isNull());
             // The big frame is still shown, but what the view holds is no wider than the tile.
             EXPECT_LE(shown.width(), firstTile(s)->width());
         }},
        {"volume out of range", 2, [](CVSDispatcher* s) { s->setMembers(users({"a"}), {}); },
         [](CVSDispatcher* s) {
             s->setAudioVolume(QStringLiteral("a"), 300);
             // The second call repeats the fault inside the same capture, so a warning for each
             // call would fail the row.
             s->setAudioVolume(QStringLiteral("a"), 300);
         },
         "volume", [](CVSDispatcher* s) { EXPECT_EQ(firstTile(s)->volumeLevel(), 10); }},
    };
    classroom(Role::Teacher);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CVSDispatcher* stage = nullptr;
        QStringList warnings;
        {
            std::unique_ptr<KtVoTest::LogCapture> log;
            // Opened before makeStage, so that a warning given while the stage is built is caught.
            if (!row.prepare) log = std::make_unique<KtVoTest::LogCapture>();
            stage = makeStage(row.pkType);
            if (row.prepare) {
                row.prepare(stage);
                // Opened only after the seating, so that its warnings are not counted as the
                // act's.
                log = std::make_unique<KtVoTest::LogCapture>();
            }
            if (row.act) row.act(stage);
            warnings = log->warnings();
        }
        // Fatal, because the next line reads the first entry.
        ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(warnings.at(0).contains(QLatin1String(row.field)))
            << warnings.at(0).toStdString();
        if (row.check) row.check(stage);
        // A fault seen once in a stage is not repeated on every frame.
        if (row.act && QByteArray(row.field) != "users" && QByteArray(row.field) != "joinTime") {
            KtVoTest::LogCapture again;
            row.act(stage);
            EXPECT_TRUE(again.warnings().isEmpty());
        }
    }
}
