// The fixed ids of tracking come from the program settings, over placeholder
// defaults; the session reads them once, so a child process does it.
#include "tracking_testutil.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

// The child writes this file and the parent reads it, so the path has to come out the same in both
// processes.
QString dumpFile() { return KtVoTest::tempRoot() + "/tracking-ids.ini"; }

// Does the child's half of the test. In the parent it returns false at once and the caller goes on
// to its checks; in the child it dumps the ids and returns true, so the caller stops there and
// starts no children of its own.
bool runAsChild() {
    if (KtVoTest::childRole() != "init") return false;
    CKtVoCore* core = CKtVoCore::instance();
    core->init(false);
    QSettings out(dumpFile(), QSettings::IniFormat);
    const AppConfig& c = core->m_appConfig;
    out.setValue("ids/product", c.trackProductId);
    out.setValue("ids/channel", c.trackChannelCode);
    out.setValue("ids/student", c.trackStudentSource);
    out.setValue("ids/teacher", c.trackTeacherSource);
    out.setValue("ids/tracker", c.urls.trackerUrl);
    // Puts the values on disk before the parent opens the file.
    out.sync();
    return true;
}

QStringList idsInChild(const QString& test) {
    // Without this, a child that wrote nothing would leave the ids of the previous round to be
    // read as its own.
    QFile::remove(dumpFile());
    const KtVoTest::ChildResult r = KtVoTest::runChild(test, "init");
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QSettings in(dumpFile(), QSettings::IniFormat);
    QStringList ids;
    for (const char* key : {"ids/product", "ids/channel", "ids/student", "ids/teacher", "ids/tracker"})
        ids << in.value(key).toString();
    return ids;
}

}  // namespace

TEST(TrackingSettings, FixedIdsAreProgramSettingsOverPlaceholders) {
    if (runAsChild()) return;
    const QString name = "TrackingSettings.FixedIdsAreProgramSettingsOverPlaceholders";

    const QStringList defaults = idsInChild(name);
    ASSERT_EQ(defaults.size(), 5);
    // Lengths of product, channel, student and teacher, in the key order of idsInChild; index 4 is
    // an address and is checked by its ending.
    const int digits[] = {5, 5, 4, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(defaults.at(i).size(), digits[i]) << defaults.at(i).toStdString();
        bool number = false;
        defaults.at(i).toUInt(&number);
        EXPECT_TRUE(number) << defaults.at(i).toStdString();
    }
    EXPECT_TRUE(defaults.at(4).endsWith("/tracker/recordBatch")) << defaults.at(4).toStdString();

    QDir().mkpath(KtVoTest::programDir() + "/config");
    {
        // The inner scope destroys this object, which writes the keys out before the second child
        // starts.
        QSettings program(KtVoTest::programDir() + "/config/setting_core.ini", QSettings::IniFormat);
        program.setValue("app_config/track_product_id", "24680");
        program.setValue("app_config/track_channel_code", "13579");
        program.setValue("app_config/track_student_source", "3001");
        program.setValue("app_config/track_teacher_source", "3002");
        program.setValue("network_url/tracker_url", "http://127.0.0.1:1/t");
    }
    EXPECT_EQ(idsInChild(name), (QStringList{"24680", "13579", "3001", "3002", "http://127.0.0.1:1/t"}));
}
