// The model object, the model input and the person mask.
#include "segenginefixture.h"

#include <opencv2/imgproc.hpp>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

using SegModelTest = SegEngineTest;

// Checks a model from construction to finished person mask, on the fixture's made-up machine and
// temporary model files. Data takes one path: a frame is shrunk, turned to RGB and normalised into
// one shared input buffer, run() turns that into a coarse grid of logits, logitsToModelSize brings
// the grid to 128 x 100, and finishPersonMask makes a 320 x 240 8-bit mask of it. The buffer is
// shared between calls, so it must be filled before run() and copied out before the next frame.
// The constructor tests read the log back, which makes the wording and order of its lines part of
// what they pin.
struct GridRow {
    const char* slot;
    bool gpu, highCpu, micro;
    int width, height;
};

// Grid sizes follow from the 128 x 100 model size: a step of 4 gives 32 x 25, while the micro
// model's step of 8 gives 16 x 12.5, rounded up to 13 rows. The gpu and highCpu flags vary across
// the first three rows without moving the grid.
TEST_F(SegModelTest, OutputGridFollowsTheMicroArgumentOnly) {
    const GridRow rows[] = {
        {"gpu", true, true, false, 32, 25},
        {"cpu small", false, true, false, 32, 25},
        {"cpu little", false, false, false, 32, 25},
        {"cpu micro", false, false, true, 16, 13},
    };
    for (const GridRow& row : rows) {
        SCOPED_TRACE(row.slot);
        const QString second = modelPath(row.micro ? "ddr_op13_0602.dll" : "best_little_0427.dll");
        ONNX_Model model(modelPath("small_0426.dll"), second, row.gpu, row.highCpu, row.micro);
        ASSERT_TRUE(model.ready());
        EXPECT_EQ(model.outputMask().cols, row.width);
        EXPECT_EQ(model.outputMask().rows, row.height);
        EXPECT_EQ(model.outputMask().type(), CV_32F);
        EXPECT_NO_THROW(model.run());
    }
}

// No check is installed here, so the constructor asks for the GPU, fails to get it and goes on
// down the CPU path. The fallback is logged as an error, yet the object still ends up ready.
TEST_F(SegModelTest, GpuWithoutCudaFallsBackToTheSmallFileOnTheCpu) {
    ONNX_Model model(modelPath("small_0426.dll"), modelPath("best_little_0427.dll"), true, true,
                     false);
    EXPECT_TRUE(model.ready());
    EXPECT_FALSE(model.usesGpu());
    QStringList levels;
    const QStringList lines = messages(&levels);
    const QStringList expected = {
        "ONNX_Model constructor begin",
        "ONNX_Model constructor, will use GPU",
        "can not use GPU, will use CPU as instead ...",
        "ONNX_Model constructor, will use CPU",
        "ONNX_Model constructor, will SetIntraOpNumThreads",
        "ONNX_Model constructor, will create m_session",
        "ONNX_Model constructor, has high CPU,will use small model",
        "ONNX_Model constructor, create m_session success",
        "ONNX_Model constructor, will SetGraphOptimizationLevel",
        "ONNX_Model constructor, will CreateCpu",
        "ONNX_Model constructor end",
    };
    EXPECT_EQ(lines, expected);
    // Stops here on a count mismatch, since at(2) below needs that element; index 2 is the "can
    // not use GPU" line.
    ASSERT_EQ(levels.size(), expected.size());
    EXPECT_EQ(levels.at(2), "ERR");
}

// Starts at -1 so that a recorded 0 proves the check was called with device 0, not that it was
// never called.
std::atomic<int> g_askedDevice{-1};
bool gpuPresent(int device) {
    g_askedDevice = device;
    return true;
}

TEST_F(SegModelTest, GpuBranchWhenTheProviderIsThere) {
    // Replaces the real provider check until the fixture's TearDown puts it back. The log then has
    // 9 lines instead of the fallback's 11: "can use GPU" takes the place of the error, and the
    // two lines on the CPU and the small model drop out.
    SegGpu::setCheckForTests(&gpuPresent);
    ONNX_Model model(modelPath("small_0426.dll"), modelPath("best_little_0427.dll"), true, true,
                     false);
    EXPECT_TRUE(model.ready());
    EXPECT_TRUE(model.usesGpu());
    EXPECT_EQ(g_askedDevice.load(), 0);
    const QStringList expected = {
        "ONNX_Model constructor begin",
        "ONNX_Model constructor, will use GPU",
        "ONNX_Model constructor, can use GPU",
        "ONNX_Model constructor, will SetIntraOpNumThreads",
        "ONNX_Model constructor, will create m_session",
        "ONNX_Model constructor, create m_session success",
        "ONNX_Model constructor, will SetGraphOptimizationLevel",
        "ONNX_Model constructor, will CreateCpu",
        "ONNX_Model constructor end",
    };
    EXPECT_EQ(messages(), expected);
}

struct BrokenRow {
    const char* what;
    const char* file;  // under program/models, or a missing name
};

// A bad file must not throw out of the constructor: the error is logged, ready() stays false, and
// the exception comes only when run() is called.
TEST_F(SegModelTest, UnreadableFileLeavesAnObjectThatNeverRuns) {
    const BrokenRow rows[] = {{"not a model", "not_a_model.dll"}, {"missing", "absent.dll"}};
    ASSERT_TRUE(SegTest::copyModels(m_modelDir, {"not_a_model.dll"}));
    for (const BrokenRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The same path goes in both file arguments, so the choice between them cannot pick a good
        // model. The log grows from row to row, which is why the checks look at its last line.
        ONNX_Model model(modelPath(row.file), modelPath(row.file), false, true, false);
        EXPECT_FALSE(model.ready());
        EXPECT_THROW(model.run(), std::exception);
        QStringList levels;
        const QStringList lines = messages(&levels);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().startsWith("exception in ONNX_Model constructor:")) << lines.last().toStdString();
        EXPECT_EQ(levels.last(), "ERR");
    }
}

// The model input as processVideo leaves it: an engine without a model
// prepares the input, then refuses the frame.
std::vector<float> preparedInput(const cv::Mat& frame) {
    HumanSegPlugin engine;
    // A cv::Mat copy shares its pixels, so the clone keeps processVideo away from the caller's
    // frame.
    cv::Mat copy = frame.clone();
    EXPECT_FALSE(engine.processVideo(copy));
    // Copied out because the next call writes over the same global buffer; without this, two
    // prepared inputs could not be compared.
    return std::vector<float>(g_modelInput, g_modelInput + kModelInputSize);
}

TEST_F(SegModelTest, InputPlanesAreNormalisedRThenGThenB) {
    struct Row {
        const char* what;
        cv::Scalar bgr;
        float r, g, b;
    };
    // The colours are given in BGR order, the expected values in RGB. A full channel gives 2.2489,
    // 2.4286 or 2.64 and an empty one -2.1179, -2.0357 or -1.8044, so each plane has its own
    // scale. Swapped planes would show: red must put 2.2489 in the first plane and the low values
    // in the other two.
    const Row rows[] = {
        {"white", cv::Scalar(255, 255, 255), 2.2489f, 2.4286f, 2.64f},
        {"red", cv::Scalar(0, 0, 255), 2.2489f, -2.0357f, -1.8044f},
        {"blue", cv::Scalar(255, 0, 0), -2.1179f, -2.0357f, 2.64f},
    };
    // Planes lie one after another, so element i of channel c is at c * plane + i. The first,
    // middle and last elements are sampled, which catches an offset error at either end of a
    // plane.
    const int plane = kModelInputWidth * kModelInputHeight;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<float> input = preparedInput(cv::Mat(240, 320, CV_8UC3, row.bgr));
        const float expected[3] = {row.r, row.g, row.b};
        for (int c = 0; c < 3; ++c) {
            for (int i : {0, plane / 2, plane - 1})
                EXPECT_NEAR(input[c * plane + i], expected[c], 1e-4) << "plane " << c;
        }
    }
}

TEST_F(SegModelTest, FramesOfAnyAspectAreStretchedToOneInput) {
    // Left half white, right half black: a stretch keeps the edge in the middle.
    auto halves = [](int width, int height) {
        cv::Mat frame(height, width, CV_8UC3, cv::Scalar::all(0));
        frame.colRange(0, width / 2).setTo(cv::Scalar::all(255));
        return frame;
    };
    const std::vector<float> fourThree = preparedInput(halves(320, 240));
    const std::vector<float> sixteenNine = preparedInput(halves(640, 360));
    ASSERT_EQ(fourThree.size(), sixteenNine.size());
    for (size_t i = 0; i < fourThree.size(); ++i)
        ASSERT_NEAR(fourThree[i], sixteenNine[i], 1e-6) << "element " << i;
    // Both indices are in the first row of the R plane: the last white column and the first black
    // one. Half the frame width lands on half the input width at any frame size.
    EXPECT_NEAR(fourThree[kModelInputWidth / 2 - 1], 2.2489f, 1e-4);
    EXPECT_NEAR(fourThree[kModelInputWidth / 2], -2.1179f, 1e-4);
}

TEST_F(SegModelTest, ZeroLogitsGiveHalfEverywhere) {
    for (const cv::Size grid : {cv::Size(32, 25), cv::Size(16, 13)}) {
        // A logit of 0 means a probability of one half: 0.5 x 255 = 127.5, which rounds to 128.
        // The mask is flat, so neither the clean-up nor the enlargement may change it, whichever
        // grid it came from.
        const cv::Mat logits = logitsToModelSize(cv::Mat::zeros(grid, CV_32F));
        EXPECT_EQ(logits.size(), cv::Size(128, 100));
        const cv::Mat mask = finishPersonMask(logits);
        ASSERT_EQ(mask.size(), cv::Size(320, 240));
        ASSERT_EQ(mask.type(), CV_8U);
        double low = 0, high = 0;
        cv::minMaxLoc(mask, &low, &high);
        EXPECT_EQ(low, 128);
        EXPECT_EQ(high, 128);
    }
}

// The mask's clean-up: the opening removes a speck smaller than its 3x3
// element, and the blur softens an edge before the mask is enlarged.
TEST_F(SegModelTest, OpeningRemovesSpecksAndTheBlurSoftensEdges) {
    const cv::Size model(128, 100);
    // Certain background (0) everywhere but one certain person pixel.
    cv::Mat speck(model, CV_32F, cv::Scalar(-20.0));
    // at() takes the row first, so this is column 64, row 50; the 3x3 block further down is
    // centred on the same pixel.
    speck.at<float>(50, 64) = 20.0f;
    double low = 0, high = 0;
    cv::minMaxLoc(finishPersonMask(speck), &low, &high);
    EXPECT_EQ(high, 0) << "a one-pixel speck is no person";

    // A 3x3 block survives the opening: only the speck goes.
    cv::Mat block(model, CV_32F, cv::Scalar(-20.0));
    block(cv::Rect(63, 49, 3, 3)).setTo(20.0);
    cv::minMaxLoc(finishPersonMask(block), &low, &high);
    // The bound is 200 rather than 255 because the blur and the enlargement may lower the peak of
    // so small a block.
    EXPECT_GT(high, 200);

    // Left half person, right half background: the blur leaves a soft band
    // several enlarged pixels wide (a hard edge would leave one or two).
    cv::Mat halves(model, CV_32F, cv::Scalar(-20.0));
    // 64 of 128 columns put the edge near x = 160 of the 320-wide mask, where one model column
    // covers 2.5 pixels. The upper bound of 12 soft pixels is therefore under five model columns,
    // and x = 10 and x = 310 lie far outside the band.
    halves.colRange(0, 64).setTo(20.0);
    const cv::Mat mask = finishPersonMask(halves);
    ASSERT_EQ(mask.type(), CV_8U);
    int soft = 0;
    for (int x = 0; x < mask.cols; ++x) {
        const uchar v = mask.at<uchar>(120, x);
        if (v > 0 && v < 255) ++soft;
    }
    EXPECT_GE(soft, 5);
    EXPECT_LE(soft, 12);
    EXPECT_EQ(mask.at<uchar>(120, 10), 255);
    EXPECT_EQ(mask.at<uchar>(120, 310), 0);
}

TEST_F(SegModelTest, BrightRectangleIsThePerson) {
    const struct {
        const char* file;
        bool micro;
    } rows[] = {{"small_0426.dll", false}, {"ddr_op13_0602.dll", true}};
    const cv::Rect person = SegTest::standardPerson();
    const cv::Mat frame = SegTest::personFrame(320, 240, person);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        ONNX_Model model(modelPath(row.file), modelPath(row.file), false, true, row.micro);
        ASSERT_TRUE(model.ready());
        cv::Mat small, rgb;
        cv::resize(frame, small, cv::Size(128, 100));
        cv::cvtColor(small, rgb, cv::COLOR_BGR2RGB);
        // Fills the shared input that run() reads, so it has to come before it. The steps above it
        // matter too: the size must be the model's and the channels RGB.
        normalizeToModelInput(rgb);
        model.run();
        const cv::Mat mask = finishPersonMask(logitsToModelSize(model.outputMask().clone()));
        // Away from the edges, where the grid and the enlargement blur it.
        const int margin = row.micro ? 32 : 16;
        // The margin is 1.6 grid cells across: a cell is 320 / 32 = 10 pixels wide, or 320 / 16 =
        // 20 for the micro model, against margins of 16 and 32. It is taken off both sides, hence
        // the factor 2.
        const cv::Rect inside(person.x + margin, person.y + margin, person.width - 2 * margin,
                              person.height - 2 * margin);
        double low = 0, high = 0;
        cv::minMaxLoc(mask(inside), &low, &high);
        EXPECT_EQ(low, 255);
        // Blanks the person and the margin around it, so whatever is still above 0 is background
        // taken for a person. The widened rectangle must stay inside the mask, or OpenCV throws;
        // the person therefore has to stand at least 32 pixels from each border.
        cv::Mat outside = mask.clone();
        outside(cv::Rect(person.x - margin, person.y - margin, person.width + 2 * margin,
                         person.height + 2 * margin))
            .setTo(0);
        cv::minMaxLoc(outside, &low, &high);
        EXPECT_EQ(high, 0);
    }
}

}  // namespace
