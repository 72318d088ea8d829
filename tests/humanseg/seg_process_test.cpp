// The composite of one frame, its helpers, release, the log and the export.
#include "frameops.h"
#include "segenginefixture.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QRegularExpression>

#include <functional>
#include <set>
#include <thread>
#include <vector>

// Checks how the engine turns a camera frame into a composite, first through the free helpers for
// cropping, brightness and blending, then through whole engines. A frame passed to processVideo is
// changed in place: where the mask is full the camera pixels stay, where it is zero a picture or
// the blurred frame shows, and the two mix along the edge. When something fails the frame must
// come back untouched. The frame counter and the log file outlive a single engine, so the tests
// note their state first and compare the difference. The last tests cover release, the log format
// and the exported function declared here.
extern "C" IHumanSegPlugin* createHumanSegPlugin();

namespace {

using SegProcessTest = SegEngineTest;

// The two ranges are the rows and columns that the crop must keep, with the end exclusive as in
// cv::Range.
struct CropRow {
    int width, height;
    cv::Range rows, cols;
};

// Ratios from 1.27 to 1.29 pass untouched; beyond them the longer side is cut to a ratio of 1.28.
// For 320 x 240 the width wanted is 240 x 1.28 = 307.2, and half the surplus, 6.4, rounds to 6 a
// side: columns 6 to 313. For 100 x 100 the height wanted is 100 / 1.28 = 78.1, so 11 rows go at
// the top and 11 at the bottom.
TEST(SegFrameOps, CropToModelAspectKeepsTheCentre) {
    const CropRow rows[] = {
        {320, 240, {0, 240}, {6, 314}},    // 4:3
        {640, 480, {0, 480}, {13, 627}},   // 4:3, larger
        {640, 360, {0, 360}, {90, 550}},   // wide
        {130, 100, {0, 100}, {1, 129}},    // just above 1.29
        {129, 100, {0, 100}, {0, 129}},    // 1.29 itself stays
        {128, 100, {0, 100}, {0, 128}},    // the model's own
        {127, 100, {0, 100}, {0, 127}},    // 1.27 itself stays
        {240, 320, {66, 254}, {0, 240}},   // tall
        {100, 100, {11, 89}, {0, 100}},    // square
    };
    for (const CropRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
        cv::Mat frame(row.height, row.width, CV_8UC3);
        for (int y = 0; y < frame.rows; ++y)
            for (int x = 0; x < frame.cols; ++x)
                frame.at<cv::Vec3b>(y, x) = cv::Vec3b(x % 256, y % 256, 0);
        const cv::Mat crop = cropToModelAspect(frame);
        EXPECT_EQ(crop.rows, row.rows.size());
        EXPECT_EQ(crop.cols, row.cols.size());
        // A view into the frame, starting at the first kept pixel.
        EXPECT_EQ(crop.data, frame.ptr(row.rows.start, row.cols.start));
    }
}

TEST(SegFrameOps, BrightnessStepIsBoundedAndSaturates) {
    struct Row {
        double value;
        int grey, expected;
    };
    // The rows fit a shift of (value - 0.5) x 256, with value first held to 0..1: 0.75 adds 64,
    // and 1.5 adds the same 128 as 1.0. Results stop at the ends of a byte, so 200 + 64 gives 255
    // and 100 - 128 gives 0. These are greys; coloured pixels may change even at 0.5, as the image
    // mode test relies on.
    const Row rows[] = {
        {0.5, 100, 100},  {0.75, 100, 164}, {0.75, 200, 255}, {1.0, 100, 228},
        {1.5, 100, 228},  {0.25, 100, 36},  {0.0, 200, 72},   {-1.0, 200, 72},
        {0.0, 100, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.value << " on " << row.grey);
        const cv::Mat image(8, 8, CV_8UC3, cv::Scalar::all(row.grey));
        const cv::Mat out = adjustBackgroundBrightness(image, row.value);
        ASSERT_EQ(out.type(), CV_8UC3);
        // NORM_INF is the largest difference in any channel of any pixel, so 0 means the images
        // are equal.
        EXPECT_EQ(cv::norm(out, cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(row.expected)),
                           cv::NORM_INF),
                  0);
    }
}

TEST(SegFrameOps, BlendMixesByTheMask) {
    const cv::Vec3b fg(200, 100, 0), bg(0, 100, 200);
    // With 64 the weight is 64 / 255 = 0.251: the first channel becomes 200 x 0.251 = 50, the last
    // 200 x 0.749 = 150, and the middle one stays 100 because both images have 100 there.
    for (int alpha : {0, 64, 128, 255}) {
        SCOPED_TRACE(alpha);
        const cv::Mat out = blendWithBackground(cv::Mat(2, 2, CV_8UC3, cv::Scalar(200, 100, 0)),
                                                cv::Mat(2, 2, CV_8UC3, cv::Scalar(0, 100, 200)),
                                                cv::Mat(2, 2, CV_8U, cv::Scalar(alpha)));
        const double a = alpha / 255.0;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out.at<cv::Vec3b>(1, 1)[c], cvRound(fg[c] * a + bg[c] * (1 - a))) << c;
    }
    // The three images must have one size. A mismatch throws instead of being resized.
    EXPECT_ANY_THROW(blendWithBackground(cv::Mat(4, 4, CV_8UC3), cv::Mat(2, 2, CV_8UC3),
                                         cv::Mat(2, 2, CV_8U)));
}

// Gives the largest channel difference among the pixels where the mask is not zero. A mask that
// selects nothing also gives 0, so a region must not be empty for a check against 0 to mean
// anything.
double differenceIn(const cv::Mat& a, const cv::Mat& b, const cv::Mat& where) {
    return cv::norm(a, b, cv::NORM_INF, where);
}

TEST_F(SegProcessTest, ImageModeKeepsThePersonAndShowsThePicture) {
    auto engine = loadedEngine();
    const cv::Mat picture = SegTest::noiseImage(400, 300, 7);
    const QString file = m_root + "/background.png";
    // PNG keeps the pixels exactly, which the later comparison with a difference of 0 depends on.
    ASSERT_TRUE(cv::imwrite(QFile::encodeName(file).toStdString(), picture));
    engine->setBackground(QFile::encodeName(file).constData());
    cv::Mat expected;
    // The picture is stretched to the frame size with the same interpolation that the engine must
    // use; another one would break the exact match.
    cv::resize(picture, expected, cv::Size(320, 240), 0, 0, cv::INTER_LINEAR);
    // The brightness step would move these colours: 0.5 must skip it.
    ASSERT_GT(cv::norm(adjustBackgroundBrightness(expected, 0.5), expected, cv::NORM_INF), 0);

    const cv::Rect person = SegTest::standardPerson();
    const cv::Mat camera = SegTest::personFrame(320, 240, person);
    cv::Mat frame = camera.clone();
    ASSERT_TRUE(engine->processVideo(frame));
    ASSERT_EQ(frame.size(), cv::Size(320, 240));
    ASSERT_EQ(frame.type(), CV_8UC3);
    // The region stops 16 pixels short of the person's edge, and the next check starts as far
    // outside it, which leaves out the band where the soft mask mixes both images.
    EXPECT_EQ(differenceIn(frame, camera, SegTest::regionMask(frame.size(), person, 16, true)), 0);
    EXPECT_EQ(differenceIn(frame, expected, SegTest::regionMask(frame.size(), person, 16, false)), 0);
    // Along the edge the two mix.
    int mixed = 0;
    // Walks 32 pixels across the person's left edge in row 120 and counts those that equal neither
    // source. A hard-edged mask would leave none.
    for (int x = person.x - 16; x < person.x + 16; ++x) {
        const cv::Vec3b p = frame.at<cv::Vec3b>(120, x);
        if (p != camera.at<cv::Vec3b>(120, x) && p != expected.at<cv::Vec3b>(120, x)) ++mixed;
    }
    EXPECT_GT(mixed, 0);

    // A brighter background moves the picture, not the person.
    engine->setValue(0.75);
    frame = camera.clone();
    ASSERT_TRUE(engine->processVideo(frame));
    EXPECT_EQ(differenceIn(frame, camera, SegTest::regionMask(frame.size(), person, 16, true)), 0);
    EXPECT_EQ(differenceIn(frame, adjustBackgroundBrightness(expected, 0.75),
                           SegTest::regionMask(frame.size(), person, 16, false)),
              0);
}

TEST_F(SegProcessTest, BlurModeShowsTheBlurredFrameBehind) {
    auto engine = loadedEngine();
    engine->setBackground("");
    const cv::Rect person = SegTest::standardPerson();
    cv::Mat camera = SegTest::personFrame(320, 240, person);
    // Stripes on the ground, so the blur shows.
    for (int x = 0; x < 320; x += 8) camera.col(x).setTo(cv::Scalar(60, 30, 90));
    // The stripes were drawn over the whole frame, so the person is painted again to be one bright
    // block that the model can find.
    camera(person).setTo(cv::Scalar::all(240));
    cv::Mat expected;
    // Columns 6 to 313 are the model-aspect crop of a 320 x 240 frame, the same numbers as in the
    // crop test. The background is thus the cropped frame stretched back to full width, and only
    // then blurred.
    cv::resize(camera.colRange(6, 314), expected, cv::Size(320, 240), 0, 0, cv::INTER_LINEAR);
    cv::blur(expected, expected, cv::Size(20, 20));

    cv::Mat frame = camera.clone();
    ASSERT_TRUE(engine->processVideo(frame));
    EXPECT_EQ(differenceIn(frame, camera, SegTest::regionMask(frame.size(), person, 16, true)), 0);
    EXPECT_EQ(differenceIn(frame, expected, SegTest::regionMask(frame.size(), person, 24, false)), 0);
    // Guards against an engine that leaves the frame alone, which would also pass the check on the
    // person.
    EXPECT_GT(differenceIn(frame, camera, SegTest::regionMask(frame.size(), person, 24, false)), 0);
}

// One way to make a frame fail. setUp must create the engine, as it is handed an empty pointer.
// The result alone does not tell success: after an exception processVideo returns true with the
// frame unchanged, and only the log line shows it.
struct FailureRow {
    const char* what;
    std::function<void(SegProcessTest&, std::unique_ptr<HumanSegPlugin>&)> setUp;
    cv::Size size;  // empty: an empty frame
    bool result;
    const char* errorLine;  // nullptr: no error written
};

TEST_F(SegProcessTest, FailuresLeaveTheFrameAsItWas) {
    const char* kException = "HumanSegPlugin::processVideo exception";
    const auto loaded = [](SegProcessTest& t, std::unique_ptr<HumanSegPlugin>& e) {
        e = t.loadedEngine();
    };
    // Two kinds of failure are told apart. An empty frame or an engine with no usable model
    // returns false and logs nothing; a bad background or a frame that is not 320 x 240 gets as
    // far as an exception, which is logged, and returns true.
    const std::vector<FailureRow> rows = {
        {"empty frame", loaded, cv::Size(), false, nullptr},
        {"never loaded", [](SegProcessTest&, std::unique_ptr<HumanSegPlugin>& e) {
             e = std::make_unique<HumanSegPlugin>();
         }, cv::Size(320, 240), false, nullptr},
        {"after release", [](SegProcessTest& t, std::unique_ptr<HumanSegPlugin>& e) {
             e = t.loadedEngine();
             e->release();
         }, cv::Size(320, 240), false, nullptr},
        {"model without session", [](SegProcessTest& t, std::unique_ptr<HumanSegPlugin>& e) {
             t.replaceModel("best_little_0427.dll", "not_a_model.dll");
             e = t.loadedEngine();
         }, cv::Size(320, 240), false, nullptr},
        {"background missing", [](SegProcessTest& t, std::unique_ptr<HumanSegPlugin>& e) {
             e = t.loadedEngine();
             e->setBackground(QFile::encodeName(t.m_root + "/absent.png").constData());
         }, cv::Size(320, 240), true, kException},
        {"background not an image", [](SegProcessTest& t, std::unique_ptr<HumanSegPlugin>& e) {
             e = t.loadedEngine();
             e->setBackground(
                 QFile::encodeName(SegTest::generatedModels() + "/not_a_model.dll").constData());
         }, cv::Size(320, 240), true, kException},
        {"640 x 480", loaded, cv::Size(640, 480), true, kException},
        {"318 x 240", loaded, cv::Size(318, 240), true, kException},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Puts the models back for each row, because the "model without session" row overwrites
        // the little model and the rows after it need a working one.
        ASSERT_TRUE(SegTest::copyModels(m_modelDir, SegTest::allModelFiles()));
        std::unique_ptr<HumanSegPlugin> engine;
        row.setUp(*this, engine);
        // Taken after setUp, so that the lines written by loading and releasing do not count as
        // output of processVideo.
        const int linesBefore = messages().size();
        const int counterBefore = HumanSegPlugin::frameCounter();
        cv::Mat frame;
        if (!row.size.empty()) frame = SegTest::personFrame(row.size.width, row.size.height,
                                                            SegTest::standardPerson());
        const cv::Mat before = frame.clone();
        // Three frames show that the failure repeats in the same way: one error line per frame,
        // and no state left behind that changes the result.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(engine->processVideo(frame), row.result);
            EXPECT_EQ(frame.data == nullptr, before.data == nullptr);
            if (!before.empty()) {
                EXPECT_EQ(cv::norm(frame, before, cv::NORM_INF), 0);
            }
        }
        // The counter is shared by all engines, hence the difference. Frames that are refused or
        // fail still count; empty ones do not.
        EXPECT_EQ(HumanSegPlugin::frameCounter() - counterBefore, row.size.empty() ? 0 : 3);
        QStringList levels;
        const QStringList after = messages(&levels).mid(linesBefore);
        if (row.errorLine) {
            EXPECT_EQ(after, QStringList({row.errorLine, row.errorLine, row.errorLine}));
            EXPECT_EQ(levels.last(), "ERR");
        } else {
            EXPECT_TRUE(after.isEmpty()) << after.join('\n').toStdString();
        }
    }
}

TEST_F(SegProcessTest, TimingLineEveryHundredFramesUpToAThousand) {
    auto engine = loadedEngine();
    engine->setBackground("");
    engine->setAlgrithmModule(1);  // a completed switch starts the count again
    const QString timing = "Run the model,the latest 100 frames average predict time is :";
    const cv::Mat camera = SegTest::personFrame(320, 240, SegTest::standardPerson());
    QList<int> writtenAt;
    int seen = 0;
    // Runs 100 frames past the last line expected, to show that the eleventh hundred writes none.
    for (int n = 1; n <= 1100; ++n) {
        cv::Mat frame = camera.clone();
        ASSERT_TRUE(engine->processVideo(frame));
        // The log is read back at frame 1 and at each full hundred. A line written in between
        // would be noticed at the next hundred, and the limit of one new line per reading catches
        // an extra one.
        if (n % 100 == 0 || n == 1) {
            const int now = messages().filter(timing).size();
            if (now > seen) writtenAt.append(n);
            ASSERT_LE(now - seen, 1);
            seen = now;
        }
    }
    EXPECT_EQ(writtenAt, QList<int>({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    const QString line = messages().filter(timing).last();
    static const QRegularExpression average("^Run the model,.*:\\d+\\.\\d{6}$");
    EXPECT_TRUE(average.match(line).hasMatch()) << line.toStdString();
}

TEST_F(SegProcessTest, ReleaseDropsEveryModelAndEndsProcessing) {
    auto engine = loadedEngine();
    // Brings in a second model beside the little one, so that release has two to drop and logs a
    // line for each.
    engine->setAlgrithmModule(1);
    const int before = messages().size();
    engine->release();
    const QStringList lines = messages().mid(before);
    EXPECT_EQ(lines, QStringList({"HumanSegPlugin::release begin",
                                  "HumanSegPlugin::release,release m_pModel_cpu_little",
                                  "HumanSegPlugin::release,release m_pModel_cpu_ddr",
                                  "HumanSegPlugin::release suncess"}));
    EXPECT_EQ(engine->modelInUse(), nullptr);
    for (int s = 0; s < HumanSegPlugin::SlotCount; ++s)
        EXPECT_EQ(engine->slotModel(static_cast<HumanSegPlugin::Slot>(s)), nullptr);
    // Release is final: load() refuses afterwards, although loaded() still answers true. That flag
    // therefore does not tell whether a model is there to run.
    EXPECT_FALSE(engine->load(modelDirBytes().constData()));
    EXPECT_TRUE(engine->loaded());
}

TEST_F(SegProcessTest, LogLinesCarryThePreambleAndTheFileAppends) {
    {
        HumanSegPlugin engine;
        engine.setAlgrithmModule(0);
    }
    // Moves the log to another file, so that the next engine has to open the first one again.
    SegLog::open("other.log");
    HumanSegPlugin again;  // reopens KT_Human_Seg.log
    again.setAlgrithmModule(0);
    QFile file(m_root + "/KT_Human_Seg.log");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> raw = file.readAll().split('\n');
    // The header is written when the file is opened: once by SetUp, where the first engine adds
    // none for a file already open, and once by the second engine. Finding both proves that
    // reopening appends instead of truncating.
    EXPECT_EQ(raw.count("File verbosity level: 9"), 2);
    const QStringList lines = messages();
    EXPECT_EQ(lines.count(switchLine(0, 0)), 2);
    // Pins the layout of a line: date and time to the millisecond, seconds in round brackets, a
    // number in square ones, source file and line, level, then the message. The pattern ends in
    // the start of the switch message, so just the two switch lines match.
    static const QRegularExpression preamble(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \(\s*\d+\.\d{3}s\) \[\s*\d+\] +humansegplugin\.cpp:\d+ +INFO\| OpenCVUnity)");
    int withPreamble = 0;
    for (const QByteArray& line : raw)
        if (preamble.match(QString::fromUtf8(line)).hasMatch()) ++withPreamble;
    EXPECT_EQ(withPreamble, 2);
}

TEST_F(SegProcessTest, ExportGivesOneEngineToConcurrentCallers) {
    std::vector<std::thread> callers;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // moves; no lock is needed. The results are read after the joins.
    std::vector<IHumanSegPlugin*> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i)
        callers.emplace_back([&seen, i] { seen[i] = createHumanSegPlugin(); });
    for (std::thread& t : callers) t.join();
    EXPECT_NE(seen.front(), nullptr);
    // One distinct pointer among eight means that the callers shared one engine, and with the
    // first one not null, none of them is.
    EXPECT_EQ(std::set<IHumanSegPlugin*>(seen.begin(), seen.end()).size(), 1u);
}

}  // namespace
