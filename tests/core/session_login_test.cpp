/*
 * Checks how login data goes to the user info file and comes back, above all that a password is
 * stored sealed or not at all. Most tests fill the core's login info or write the file directly,
 * then have a child start afresh and report what it read. The child matters because this process
 * still holds the filled values in memory. The sealed value and the key file belong together: with
 * either one changed, the password reads as empty.
 */
#include "session_testutil.h"

#include "../../platform/reportkey/reportkey_testvector.h"

#include <QRegularExpression>
#include <QUrl>

#include <sys/stat.h>

using namespace SessionTest;

namespace {

// Marks a stored password as sealed; Base64 text follows it. This is the tests' own copy, so a new
// format has to be entered here too.
const QString kMarker = "ktdp1:";

QString keyFile() { return KtVoTest::dataHome() + "/KtVoClient/keys/dataprotection.key"; }

// The raw text in the file, still sealed, as against the password a child reports.
QString stored(const QString& group) { return readIniValue(userInfoFile(), group + "/password"); }

// Changes only the core in memory; saveUserLoginData then writes it to the group that the role
// selects.
void fillLogin(const QString& role, const QString& mobile, const QString& password, bool remember,
               const QString& uuid) {
    LoginInfo& l = core()->m_loginInfo;
    l.role = role;
    l.mobile = mobile;
    l.password = password;
    l.rememberPassword = remember;
    l.uuid = uuid;
}

}  // namespace

class SessionLogin : public SessionFixture {};

TEST_F(SessionLogin, TeacherAndStudentClientsKeepTheirOwnGroups) {
    // Stands before any setup, here and in each test that passes its own name to initInChild.
    SESSION_CHILD_ENTRY();
    fillLogin("TEACHER", "13800000001", "teacher-pw", true, "uid-t");
    core()->saveUserLoginData();
    fillLogin("STUDENT", "13800000002", "student-pw", true, "uid-s");
    core()->saveUserLoginData();

    QSettings s(userInfoFile(), QSettings::IniFormat);
    EXPECT_EQ(s.value("teacher_login/mobile").toString(), "13800000001");
    EXPECT_EQ(s.value("student_login/mobile").toString(), "13800000002");
    EXPECT_EQ(s.value("teacher_login/lastLoginUid").toString(), "uid-t");
    EXPECT_EQ(s.value("student_login/lastLoginUid").toString(), "uid-s");
    EXPECT_TRUE(s.value("teacher_login/remember_pw").toBool());

    // The flag picks the client: false reads the teacher's group, true the student's.
    const Dump t = initInChild(currentTestName(), false);
    EXPECT_EQ(t.value("mobile"), "13800000001");
    EXPECT_EQ(t.value("password"), "teacher-pw");
    EXPECT_EQ(t.value("rememberPassword"), "true");
    EXPECT_EQ(t.value("uuid"), "uid-t");
    // The stored last login uid fills both uuid and the own user's id.
    EXPECT_EQ(t.value("selfUserId"), "uid-t");

    const Dump st = initInChild(currentTestName(), true);
    EXPECT_EQ(st.value("mobile"), "13800000002");
    EXPECT_EQ(st.value("password"), "student-pw");
    EXPECT_EQ(st.value("uuid"), "uid-s");
}

TEST_F(SessionLogin, RememberOffWritesAnEmptyPassword) {
    SESSION_CHILD_ENTRY();
    fillLogin("TEACHER", "1", "first", true, "u");
    core()->saveUserLoginData();
    // The first save must leave a sealed value, otherwise the empty one below would not show that
    // it was overwritten.
    ASSERT_TRUE(stored("teacher_login").startsWith(kMarker));
    fillLogin("TEACHER", "1", "second", false, "u");
    core()->saveUserLoginData();
    QSettings s(userInfoFile(), QSettings::IniFormat);
    // A missing key would read as an empty string too, so its presence is checked first.
    ASSERT_TRUE(s.contains("teacher_login/password"));
    EXPECT_EQ(s.value("teacher_login/password").toString(), "");
    EXPECT_FALSE(s.value("teacher_login/remember_pw").toBool());

    const Dump d = initInChild(currentTestName(), false);
    EXPECT_EQ(d.value("password"), "");
    EXPECT_EQ(d.value("rememberPassword"), "false");
}

TEST_F(SessionLogin, ProtectedPasswordRoundTripsWithoutPlainText) {
    SESSION_CHILD_ENTRY();
    const QString password = QString::fromUtf8(u8"Pässwörd-密码-123456");
    fillLogin("TEACHER", "1", password, true, "u");
    core()->saveUserLoginData();

    const QString value = stored("teacher_login");
    ASSERT_TRUE(value.startsWith(kMarker)) << value.toStdString();
    const QByteArray file = fileBytes(userInfoFile());
    // The ASCII tail is searched for by itself because the ini format may escape the other
    // characters, which would hide the whole password from this search. The remaining entries are
    // encodings that anyone can reverse without a key.
    for (const QByteArray& leak : {password.toUtf8(), QByteArray("123456"), password.toUtf8().toBase64(),
                                   password.toUtf8().toHex(), QUrl::toPercentEncoding(password)}) {
        EXPECT_FALSE(file.contains(leak)) << leak.toStdString();
    }
    // The key is private to the user.
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const Dump d = initInChild(currentTestName(), false);
    EXPECT_EQ(d.value("password"), password);
    // Saving the same password again gives a new sealed value that still reads.
    core()->saveUserLoginData();
    // Sealing the same text twice gives different results, so stored values cannot be compared to
    // tell whether a password changed.
    EXPECT_NE(stored("teacher_login"), value);
    EXPECT_EQ(initInChild(currentTestName(), false).value("password"), password);
}

TEST_F(SessionLogin, TamperedOrForeignProtectedValuesReadAsEmpty) {
    SESSION_CHILD_ENTRY();
    fillLogin("TEACHER", "1", "correct horse", true, "u");
    core()->saveUserLoginData();
    const QString good = stored("teacher_login");
    ASSERT_TRUE(good.startsWith(kMarker));

    // Puts one raw value into the teacher's group and reads it through a new child, so the result
    // depends on the key file as it is at that moment.
    auto readBack = [&](const QString& value) {
        writeIni(userInfoFile(), {{"teacher_login/password", value}});
        return initInChild(currentTestName(), false).value("password");
    };
    // One changed Base64 character inside the sealed value.
    QString flipped = good;
    const int at = kMarker.size() + 20;
    // Any other character becomes A, and A becomes B, so the value is sure to change yet stays
    // within the Base64 alphabet and has to be refused for its content.
    flipped[at] = flipped[at] == QChar('A') ? QChar('B') : QChar('A');
    EXPECT_EQ(readBack(flipped), "");
    EXPECT_EQ(readBack(good.left(good.size() - 4)), "");
    EXPECT_EQ(readBack(kMarker + "!!not base64!!"), "");
    EXPECT_EQ(readBack(kMarker), "");
    // The untouched value still reads, so the empty results above came from the altered values and
    // not from a lost key.
    EXPECT_EQ(readBack(good), "correct horse");

    // A value made under another user's key.
    const QByteArray ownKey = fileBytes(keyFile());
    // The own key was read into memory first, as its file is overwritten here and removed further
    // on.
    writeRaw(keyFile(), QByteArray(32, '\x5a'));
    EXPECT_EQ(readBack(good), "");
    // No key at all: nothing is created by reading.
    QFile::remove(keyFile());
    EXPECT_EQ(readBack(good), "");
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
    writeRaw(keyFile(), ownKey);
    // The failed reads did no lasting harm: with the old key back, the same value opens again.
    EXPECT_EQ(readBack(good), "correct horse");
}

TEST_F(SessionLogin, LegacyScrambledPasswordIsReadAndRewrittenProtected) {
    SESSION_CHILD_ENTRY();
    // A matching pair from the test vector: the scrambled text must read back as the plain one.
    const QString legacy = QString::fromLatin1(KtVoReportKey::TestVector::kScrambledDefaultKey);
    const QString plain = QString::fromUtf8(KtVoReportKey::TestVector::kToken);
    writeIni(userInfoFile(), {{"teacher_login/password", legacy},
                              {"teacher_login/remember_pw", true},
                              {"teacher_login/mobile", "m"}});
    const Dump first = initInChild(currentTestName(), false);
    EXPECT_EQ(first.value("password"), plain);

    // The next save (here inside a child, right after reading) writes the protected form.
    const Dump saved = initInChild(currentTestName(), false, /*saveAfter=*/true);
    EXPECT_EQ(saved.value("password"), plain);
    const QString now = stored("teacher_login");
    EXPECT_TRUE(now.startsWith(kMarker)) << now.toStdString();
    EXPECT_NE(now, legacy);
    // One more start reads the rewritten value, to show that the change of form kept the password.
    EXPECT_EQ(initInChild(currentTestName(), false).value("password"), plain);

    // Text that is neither form gives an empty password.
    writeIni(userInfoFile(), {{"teacher_login/password", "%%%not-a-password%%%"}});
    EXPECT_EQ(initInChild(currentTestName(), false).value("password"), "");
}

TEST_F(SessionLogin, UnavailableProtectionNeverStoresThePassword) {
    // A folder where the key file belongs: no key can be made.
    ASSERT_TRUE(QDir().mkpath(keyFile()));
    // The save has to go through without a key: the password is left empty while the mobile number
    // is still written.
    fillLogin("TEACHER", "1", "do-not-leak", true, "u");
    core()->saveUserLoginData();
    EXPECT_EQ(stored("teacher_login"), "");
    EXPECT_FALSE(fileBytes(userInfoFile()).contains("do-not-leak"));
    EXPECT_EQ(readIniValue(userInfoFile(), "teacher_login/mobile"), "1");
}

TEST_F(SessionLogin, DeviceIdIsNewAtEveryStart) {
    SESSION_CHILD_ENTRY();
    const QRegularExpression hex32("^[0-9a-f]{32}$");
    const QString a = initInChild(currentTestName(), false).value("deviceId");
    const QString b = initInChild(currentTestName(), false).value("deviceId");
    EXPECT_TRUE(hex32.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(hex32.match(b).hasMatch()) << b.toStdString();
    // Each child is a new start, so an id kept between runs would show up as equal values here.
    EXPECT_NE(a, b);
    // Not stored anywhere.
    EXPECT_FALSE(fileBytes(userInfoFile()).contains(a.toLatin1()));
}

TEST_F(SessionLogin, MissingFileKeepsDefaultsAndLastUidFillsTheOwnUser) {
    SESSION_CHILD_ENTRY();
    const Dump none = initInChild(currentTestName(), false);
    EXPECT_EQ(none.value("mobile"), "");
    EXPECT_EQ(none.value("password"), "");
    EXPECT_EQ(none.value("rememberPassword"), "false");
    EXPECT_EQ(none.value("uuid"), "");
    EXPECT_EQ(none.value("selfUserId"), "");
    // Starting without stored data must not make a key either.
    EXPECT_FALSE(QFileInfo::exists(keyFile()));

    // The uid is stored without a password or mobile number, which is enough to fill the own
    // user's id.
    writeIni(userInfoFile(), {{"teacher_login/lastLoginUid", "last-77"}});
    EXPECT_EQ(initInChild(currentTestName(), false).value("selfUserId"), "last-77");
}
