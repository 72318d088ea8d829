// Pictures from outside: the header decides before anything is decoded, and
// a picture larger than it is shown is decoded only as large as needed.
#include "net/picturereader.h"
#include "ktvotest.h"
#include "testpictures.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using KtVoTest::colourPng;

TEST(PictureReader, TheHeaderDecidesAndLargePicturesAreDecodedToCoverTheirPlace) {
    struct Row {
        const char* what;
        QByteArray bytes;
        QSize shown;
        QSize result;       // invalid: refused
        const char* why;    // part of the reason when refused
    } rows[] = {
        {"a header claiming 20000 x 20000", KtVoTest::claimedPng(20000, 20000), QSize(),
         QSize(), "over"},
        {"a header claiming 70000 x 1", KtVoTest::claimedPng(70000, 1), QSize(), QSize(), "over"},
        {"a whole picture of 5000 x 4000 pixels", KtVoTest::monoPng(5000, 4000), QSize(36, 36),
         QSize(), "5000 x 4000"},
        {"as many pixels as the bound", KtVoTest::monoPng(8192, 2048), QSize(), QSize(8192, 2048),
         nullptr},
        {"no picture", QByteArray("<html>no picture</html>"), QSize(), QSize(), "no picture size"},
        {"nothing", QByteArray(), QSize(), QSize(), "no picture size"},
        {"small, shown larger", colourPng(4, 3), QSize(36, 36), QSize(4, 3), nullptr},
        {"wide, shown small: covers it", colourPng(2000, 1000), QSize(36, 36), QSize(72, 36),
         nullptr},
        {"shown as wide as an entry", colourPng(1200, 300), QSize(400, 1), QSize(400, 100),
         nullptr},
        {"narrower than its place in one side only", colourPng(1000, 10), QSize(36, 36),
         QSize(1000, 10), nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QString why;
        const QImage image = KtVoCore::readPicture(r.bytes, r.shown, &why);
        EXPECT_EQ(image.size(), r.result.isValid() ? r.result : QSize(0, 0));
        if (r.why) EXPECT_TRUE(why.contains(QLatin1String(r.why))) << why.toStdString();

        // The same from a file, and the header's size alone.
        const QString path = KtVoTest::tempRoot() + QStringLiteral("/picture.png");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(r.bytes);
        file.close();
        EXPECT_EQ(KtVoCore::readPictureFile(path, r.shown).size(), image.size());
        const QSize header = KtVoCore::pictureFileSize(path);
        EXPECT_EQ(header.isValid(), r.result.isValid());
        // Only a picture that would be refused keeps others from decoding the file.
        const bool decodable = !r.bytes.isEmpty() && !r.bytes.startsWith("<html>");
        EXPECT_EQ(KtVoCore::pictureFileFits(path), r.result.isValid() || !decodable);
    }
}

}  // namespace
