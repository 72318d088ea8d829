// The crash re-entry record: its stream form, the sealed file and the match
// of a crash restart's ids.
#include "dataprotection.h"
#include "ktvotest.h"
#include "log/dumpinfo.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Checks the record that takes a restarted client back into its lesson, from the raw bytes of a
// DumpInfo up to the sealed file on disk. The stream test needs nothing but a DumpInfo. The others
// use a fixture that fills the shared CKtVoCore with a known course and login, has saveDumpInfo
// write them out, wipes the core and asks restoreDumpInfo to refill it for a given user, token,
// class and lesson. The save has to come before the wipe, because the record is taken from the
// core's current values.
const char kToken[] = "tok-7f3a9c1e-SECRET";

// An empty result means either an empty file or one that could not be opened, so a caller that
// needs real content has to check for it.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves through a bare return. A failed open is reported and
// ends this helper, but the caller's loop goes on. The file is closed on return, so the bytes are
// on disk before a restore reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class DumpInfoFile : public ::testing::Test {
protected:
    void SetUp() override {
        CKtVoCore* core = CKtVoCore::instance();
        // The core is a singleton shared with other tests in the process, so both records are
        // copied before the references below start to overwrite them in place.
        m_savedCourse = core->m_courseInfo;
        m_savedLogin = core->m_loginInfo;
        CourseInfo& c = core->m_courseInfo;
        c.aiLessonNeedUpload = true;
        // The numbers from here to lessonId all differ, so two fields written or read in swapped
        // order would show in the round trip.
        c.playType = 1;
        c.classType = 3;
        c.courseMark = 2;
        c.grindingScenario = 4;
        c.classId = 12;
        c.lessonId = 3456;
        c.prodId = QStringLiteral("prod-9");
        c.lessonName = QStringLiteral("第三课 Fractions");
        c.enterParams = QStringLiteral(R"({"lessonId":3456})");
        LoginInfo& l = core->m_loginInfo;
        l.accessToken = QString::fromLatin1(kToken);
        l.mobile = QStringLiteral("13800000000");
        l.accountNumber = QStringLiteral("acct-1");
        l.selfUser.userId = QStringLiteral("u-100");
        l.selfUser.name = QStringLiteral("小明");
        l.selfUser.role = QStringLiteral("STUDENT");
        l.selfUser.roleName = QStringLiteral("学生");
        // The password member is there to be dropped: the round trip expects this same text back
        // with the uid alone.
        l.selfUser.clientRoleText = QStringLiteral(R"({"uid":"u-100","password":"pw-1"})");
    }
    void TearDown() override {
        CKtVoCore::instance()->m_courseInfo = m_savedCourse;
        CKtVoCore::instance()->m_loginInfo = m_savedLogin;
    }
    // Forgets what the record would bring back.
    static void clearCore() {
        // Without this wipe a restore that did nothing would still pass, since the core would hold
        // the values from SetUp.
        CKtVoCore* core = CKtVoCore::instance();
        core->m_courseInfo = CourseInfo();
        core->m_loginInfo = LoginInfo();
    }
    // The ids go in as text, so a test can also pass spellings such as "0012" that are equal as
    // numbers but not as strings.
    static bool restore(const char* user, const char* token, const char* classId, const char* lessonId) {
        return VoClientGlobal::restoreDumpInfo(QString::fromUtf8(user), QString::fromUtf8(token),
                                               QString::fromUtf8(classId), QString::fromUtf8(lessonId));
    }

    CourseInfo m_savedCourse;
    LoginInfo m_savedLogin;
};

}  // namespace

// The expected bytes are put together by hand, so a change of field order, width or byte order
// fails here even when writer and reader still agree with each other.
TEST(DumpInfoStream, PlainBytesOfTheStreamForm) {
    DumpInfo info;
    info.aiLessonNeedUpload = true;
    info.playType = -1;
    info.classType = 2;
    // Four different bytes make the byte order visible: big-endian gives 01 02 03 04,
    // little-endian would give 04 03 02 01.
    info.courseMark = 0x01020304;
    info.grindingScenario = 5;
    info.classId = -2;  // stored as unsigned 32-bit
    info.lessonId = 7;
    info.prodId = QStringLiteral("A");
    info.lessonName = QString();  // null: 0xFFFFFFFF
    // Empty but not null. QDataStream keeps the two apart: an empty string has length 0, a null
    // one has the marker FFFFFFFF in place of a length.
    info.lessonTitle = QString("");
    info.userId = QStringLiteral("中");
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << info;
    }
    QByteArray expected;
    expected += QByteArray::fromHex("01");
    expected += QByteArray::fromHex("ffffffff" "00000002" "01020304" "00000005");
    // -2 wraps to 2^32 - 2, which is fffffffe. The read below has to turn it back into -2.
    expected += QByteArray::fromHex("fffffffe" "00000007");
    // A string is its length in bytes, then UTF-16 in big-endian order: "A" is one unit, so length
    // 2 and 0041.
    expected += QByteArray::fromHex("00000002" "0041");  // prodId
    expected += QByteArray::fromHex("ffffffff");         // lessonName
    expected += QByteArray::fromHex("00000000");         // lessonTitle
    expected += QByteArray::fromHex("ffffffff");         // accessToken
    expected += QByteArray::fromHex("00000002" "4e2d");  // userId
    // The six strings after userId were never set, so they are null and leave just their markers.
    for (int i = 0; i < 6; ++i) expected += QByteArray::fromHex("ffffffff");
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    DumpInfo back;
    QDataStream in(bytes);
    in >> back;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(back.classId, -2);
    EXPECT_EQ(back.courseMark, 0x01020304);
    EXPECT_EQ(back.userId, QStringLiteral("中"));
    // QString's == treats null and empty as equal, so the null state has to be asked for directly.
    EXPECT_TRUE(back.lessonName.isNull());
}

TEST_F(DumpInfoFile, RoundTripBringsTheLessonBack) {
    VoClientGlobal::saveDumpInfo();
    const QString path = VoClientGlobal::dumpInfoFilePath();
    EXPECT_EQ(path, KtVoTest::programDir() + QStringLiteral("/userdata/dumpinfo.data"));
    clearCore();
    ASSERT_TRUE(restore("u-100", kToken, "12", "3456"));
    const CKtVoCore* core = CKtVoCore::instance();
    EXPECT_TRUE(core->m_courseInfo.aiLessonNeedUpload);
    EXPECT_EQ(core->m_courseInfo.playType, 1);
    EXPECT_EQ(core->m_courseInfo.classType, 3);
    EXPECT_EQ(core->m_courseInfo.courseMark, 2);
    EXPECT_EQ(core->m_courseInfo.grindingScenario, 4);
    EXPECT_EQ(core->m_courseInfo.classId, 12);
    EXPECT_EQ(core->m_courseInfo.lessonId, 3456);
    EXPECT_EQ(core->m_courseInfo.prodId, QStringLiteral("prod-9"));
    EXPECT_EQ(core->m_courseInfo.lessonName, QStringLiteral("第三课 Fractions"));
    EXPECT_EQ(core->m_courseInfo.enterParams, QStringLiteral(R"({"lessonId":3456})"));
    EXPECT_EQ(core->m_loginInfo.accessToken, QString::fromLatin1(kToken));
    EXPECT_EQ(core->m_loginInfo.mobile, QStringLiteral("13800000000"));
    EXPECT_EQ(core->m_loginInfo.accountNumber, QStringLiteral("acct-1"));
    EXPECT_EQ(core->m_loginInfo.selfUser.userId, QStringLiteral("u-100"));
    EXPECT_EQ(core->m_loginInfo.selfUser.name, QStringLiteral("小明"));
    EXPECT_EQ(core->m_loginInfo.selfUser.role, QStringLiteral("STUDENT"));
    EXPECT_EQ(core->m_loginInfo.selfUser.roleName, QStringLiteral("学生"));
    // The login page's text comes back without its password.
    EXPECT_EQ(core->m_loginInfo.selfUser.clientRoleText, QStringLiteral(R"({"uid":"u-100"})"));
}

TEST_F(DumpInfoFile, MatchNeedsExactlyTheseIds) {
    VoClientGlobal::saveDumpInfo();
    // Apart from the exact row and the empty one, a row spoils a single id, so a wrong match
    // points at the comparison that let it through. "0012" and "+3456" would equal 12 and 3456 as
    // numbers; their refusal shows that the ids are compared as text.
    struct Row {
        const char* what;
        const char *user, *token, *classId, *lessonId;
        bool match;
    } rows[] = {
        {"exact ids", "u-100", kToken, "12", "3456", true},
        {"leading zero in the class id", "u-100", kToken, "0012", "3456", false},
        {"other access token", "u-100", "tok-other", "12", "3456", false},
        {"other user", "u-101", kToken, "12", "3456", false},
        {"user id in another case", "U-100", kToken, "12", "3456", false},
        {"other lesson", "u-100", kToken, "12", "3457", false},
        {"lesson id with a sign", "u-100", kToken, "12", "+3456", false},
        {"empty arguments", "", "", "", "", false},
    };
    for (const Row& r : rows) {
        clearCore();
        EXPECT_EQ(restore(r.user, r.token, r.classId, r.lessonId), r.match) << r.what;
        // A refused restore has to leave the core as clearCore made it, with lesson id 0 and no
        // token.
        EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.lessonId, r.match ? 3456 : 0) << r.what;
        EXPECT_EQ(CKtVoCore::instance()->m_loginInfo.accessToken.isEmpty(), !r.match) << r.what;
    }
}

TEST_F(DumpInfoFile, SealedPrivateAndWithoutTokenText) {
    VoClientGlobal::saveDumpInfo();
    const QString path = VoClientGlobal::dumpInfoFilePath();
    const QByteArray onDisk = readFile(path);
    // The searches below expect to find nothing, which an empty or unreadable file would satisfy
    // too.
    ASSERT_FALSE(onDisk.isEmpty());
    const QString token = QString::fromLatin1(kToken);
    EXPECT_FALSE(onDisk.contains(token.toUtf8()));
    // Looks for the token as UTF-16 in the host's order. On a little-endian host this would still
    // hit an unsealed big-endian stream, one byte in: the high bytes of ASCII text are zero, and
    // so is the first byte of the next field's length.
    EXPECT_FALSE(onDisk.contains(QByteArray(reinterpret_cast<const char*>(token.utf16()), token.size() * 2)));
    EXPECT_FALSE(onDisk.contains(QStringLiteral("u-100").toUtf8()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits, leaving read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A record written earlier with wider rights is made private again.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    VoClientGlobal::saveDumpInfo();
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The sealed bytes open to exactly the stream form.
    QByteArray plain;
    // These bytes come from the first save, so this also shows that the second save did not
    // replace the key that opens them.
    ASSERT_TRUE(KtVoDataProtection::unprotect(onDisk, &plain));
    DumpInfo info;
    QDataStream in(plain);
    in >> info;
    EXPECT_EQ(info.accessToken, token);
}

TEST_F(DumpInfoFile, DamagedShortOrForeignRecordIsNoMatch) {
    VoClientGlobal::saveDumpInfo();
    const QString path = VoClientGlobal::dumpInfoFilePath();
    const QByteArray good = readFile(path);
    // The cuts below take off ten bytes or keep five, so the record must be long enough for them
    // to differ from the whole and from the empty row.
    ASSERT_GT(good.size(), 40);
    QByteArray plain;
    ASSERT_TRUE(KtVoDataProtection::unprotect(good, &plain));

    QByteArray flipped = good;
    // The length stays the same, so the damage can be noticed by the content alone.
    flipped[flipped.size() / 2] = char(flipped.at(flipped.size() / 2) ^ 0x01);
    QByteArray foreign;
    ASSERT_TRUE(KtVoDataProtection::protect(plain, &foreign, KtVoTest::tempRoot() + "/other-user.key"));
    // The last field is a string and takes at least four bytes, so three fewer leave it
    // unfinished. The seal is valid here; the refusal has to come from reading the stream.
    QByteArray shortPlain = plain.left(plain.size() - 3);  // sealed fine, but the stream stops early
    QByteArray sealedShort;
    ASSERT_TRUE(KtVoDataProtection::protect(shortPlain, &sealedShort));

    struct Row {
        const char* what;
        QByteArray bytes;
        bool remove;
    } rows[] = {
        {"one bit changed", flipped, false},
        {"cut short", good.left(good.size() - 10), false},
        {"only a few bytes", good.left(5), false},
        {"empty", QByteArray(), false},
        {"plain stream, not sealed", plain, false},
        {"sealed for another user", foreign, false},
        {"sealed but incomplete", sealedShort, false},
        {"missing", QByteArray(), true},
    };
    for (const Row& r : rows) {
        if (r.remove)
            QFile::remove(path);
        else
            writeFile(path, r.bytes);
        clearCore();
        // Set after clearCore, which would reset it. It tells a restore that wrote nothing from
        // one that wrote default values before it gave up.
        CKtVoCore::instance()->m_courseInfo.prodId = QStringLiteral("untouched");
        EXPECT_FALSE(restore("u-100", kToken, "12", "3456")) << r.what;
        EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.prodId, QStringLiteral("untouched")) << r.what;
        EXPECT_TRUE(CKtVoCore::instance()->m_loginInfo.accessToken.isEmpty()) << r.what;
    }
}
