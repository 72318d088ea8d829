// Every header of core/records in one translation unit, with the project's
// warnings turned into errors: a header that warns, depends on include order
// or clashes with another one fails this build.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wall"
#pragma GCC diagnostic error "-Wextra"
#include "records/configrecords.h"
#include "records/courseinfo.h"
#include "records/coursewarerecords.h"
#include "records/devicerecords.h"
#include "records/examrecords.h"
#include "records/grouprecords.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "records/metatypes.h"
#include "records/quizrecords.h"
#include "records/rankrecords.h"
#include "records/serverappconfig.h"
#include "records/studyroomrecords.h"
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include "ktvotest.h"

#include <QDir>
#include <QStringList>

namespace {

// Keep in step with the includes above.
const QStringList kIncludedHeaders = {
    "configrecords.h",    "courseinfo.h",   "coursewarerecords.h", "devicerecords.h",
    "examrecords.h",      "grouprecords.h", "ktglobal.h",          "ktuserinfo.h",
    "metatypes.h",        "quizrecords.h",  "rankrecords.h",       "serverappconfig.h",
    "studyroomrecords.h",
};

}  // namespace

// A new record header must join the translation unit above.
TEST(RecordHeaders, EveryRecordHeaderIsInTheAllHeadersUnit) {
    const QDir dir(KtVoTest::sourceDir() + "/core/records");
    ASSERT_TRUE(dir.exists()) << dir.path().toStdString();
    const QStringList onDisk = dir.entryList({"*.h"}, QDir::Files, QDir::Name);
    for (const QString& header : onDisk)
        EXPECT_TRUE(kIncludedHeaders.contains(header))
            << header.toStdString() << " is not included";
    for (const QString& header : kIncludedHeaders)
        EXPECT_TRUE(onDisk.contains(header)) << header.toStdString() << " no longer exists";
}
