/*
 * Supplies the segmentation tests with model files, synthetic frames and masks, and a parser for
 * the engine's log. The models come from a Python script run on first use, and copyModels places
 * them where a test needs them. The frame and mask helpers share the same person rectangle, so a
 * mask can select the pixels of a matching frame.
 */
#include "segtestutil.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace SegTest {

QStringList allModelFiles() {
    return {"small_0426.dll", "best_little_0427.dll", "ddr_op13_0602.dll"};
}

QString generatedModels() {
    // The static initialiser runs the script once, and a failure is remembered as an empty path
    // without another try. The inner static directory lives until the process exits and is then
    // removed with its files.
    static const QString folder = [] {
        static QTemporaryDir dir(QDir::tempPath() + "/ktvo-segmodels-XXXXXX");
        QProcess python;
        python.start("/usr/bin/python3",
                     {QStringLiteral(KTVO_SOURCE_DIR "/tests/humanseg/make_seg_models.py"),
                      dir.path()});
        if (!python.waitForFinished(60000) || python.exitCode() != 0) {
            std::fprintf(stderr, "make_seg_models.py failed: %s\n",
                         python.readAllStandardError().constData());
            return QString();
        }
        return dir.path();
    }();
    return folder;
}

bool copyModels(const QString& folder, const QStringList& names) {
    const QString source = generatedModels();
    if (source.isEmpty() || !QDir().mkpath(folder)) return false;
    for (const QString& name : names) {
        // QFile::copy refuses to replace an existing file, so an old copy goes first.
        QFile::remove(folder + '/' + name);
        if (!QFile::copy(source + '/' + name, folder + '/' + name)) return false;
    }
    return true;
}

cv::Mat personFrame(int width, int height, const cv::Rect& person, int ground, int personLevel) {
    cv::Mat frame(height, width, CV_8UC3, cv::Scalar::all(ground));
    // Clipped to the frame, because OpenCV throws on a region that reaches outside the matrix.
    frame(person & cv::Rect(0, 0, width, height)).setTo(cv::Scalar::all(personLevel));
    return frame;
}

cv::Rect standardPerson() { return cv::Rect(96, 48, 128, 144); }

cv::Mat noiseImage(int width, int height, unsigned seed) {
    cv::Mat image(height, width, CV_8UC3);
    cv::RNG rng(seed);
    // The upper bound is exclusive, so values run from 0 to 255.
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

cv::Mat regionMask(const cv::Size& size, const cv::Rect& person, int margin, bool inside) {
    cv::Mat keep(size, CV_8U, cv::Scalar(inside ? 0 : 255));
    // With standardPerson() and margin 10, inside gives (106,58) 108 x 124 and outside gives
    // (86,38) 148 x 164. The band between them stays out of both masks, which leaves room for a
    // soft edge.
    const cv::Rect r = inside ? cv::Rect(person.x + margin, person.y + margin,
                                         person.width - 2 * margin, person.height - 2 * margin)
                              : cv::Rect(person.x - margin, person.y - margin,
                                         person.width + 2 * margin, person.height + 2 * margin);
    keep(r & cv::Rect(cv::Point(), size)).setTo(cv::Scalar(inside ? 255 : 0));
    return keep;
}

QStringList logMessages(const QString& file, QStringList* levels) {
    static const QRegularExpression line(
        QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \(\s*\d+\.\d{3}s\) )"
                       R"(\[\s*\d+\] +[^ :]+:\d+ +(INFO|ERR)\| (.*)$)"));
    QFile f(file);
    QStringList messages;
    // A log that does not exist reads as no messages.
    if (!f.open(QIODevice::ReadOnly)) return messages;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        // Lines without the full preamble are skipped, as is the empty piece after the last
        // newline.
        if (!m.hasMatch()) continue;
        messages.append(m.captured(2));
        if (levels) levels->append(m.captured(1));
    }
    return messages;
}

}  // namespace SegTest
