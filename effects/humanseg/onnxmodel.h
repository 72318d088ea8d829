#pragma once

// One segmentation model: an OpenCV dnn network read from an ONNX file, with
// one float input "input" (1 x 3 x 100 x 128) and one float output "output"
// (1 x 1 x H x W) copied into m_outputMask after every run.
#include <opencv2/core/mat.hpp>
#include <opencv2/dnn/dnn.hpp>

#include <QString>

#include <string>
#include <vector>

constexpr int kModelInputWidth = 128;
constexpr int kModelInputHeight = 100;
constexpr int kModelInputSize = 3 * kModelInputWidth * kModelInputHeight;

// The model input of the frame in progress, three planes R, G, B, shared by
// every model: one frame is prepared and run at a time.
extern float g_modelInput[kModelInputSize];

class ONNX_Model {
public:
    // gpu: try the CUDA target on device 0 first; highCpu: the CPU runs the
    // first file, else the second; micro: the 16 x 13 output grid, else 32 x 25.
    // Failures are logged and leave an object that is not ready().
    ONNX_Model(const QString& firstPath, const QString& secondPath, bool gpu, bool highCpu,
               bool micro);
    ~ONNX_Model();
    ONNX_Model(const ONNX_Model&) = delete;
    ONNX_Model& operator=(const ONNX_Model&) = delete;

    // Runs g_modelInput through the network into m_outputMask; throws on a
    // runtime error or an output of the wrong size.
    void run();

    // Has its session and both tensors; never run a model that is not.
    bool ready() const;
    bool usesGpu() const { return m_useGpu; }
    const cv::Mat& outputMask() const { return m_outputMask; }

private:
    // What the dnn module keeps of a runtime's session options.
    struct SessionOptions {
        bool gpuProvider = false;
        int deviceId = 0;
        int threads = 0;
    };

    void createSession(const QString& path, bool onGpu);

    cv::dnn::Net m_session;
    bool m_hasSession = false;
    SessionOptions m_sessionOptions;
    std::vector<std::string> m_inputNames{"input"};
    std::vector<std::string> m_outputNames{"output"};
    cv::Mat m_inputTensor;  // header over g_modelInput
    int m_inputShape[4] = {1, 3, kModelInputHeight, kModelInputWidth};
    cv::Mat m_outputTensor;  // header over m_outputMask's data
    int m_outputShape[4] = {1, 1, 0, 0};
    bool m_useGpu = false;
    bool m_highCpu = false;
    cv::Mat m_outputMask;  // H x W logits
};

// Fills g_modelInput from an R,G,B image of 128 x 100: planes R, G, B, each
// value (v / 255 - mean) / std with the ImageNet constants.
void normalizeToModelInput(const cv::Mat& rgb);

// The logits grid enlarged to 128 x 100 (bilinear).
cv::Mat logitsToModelSize(const cv::Mat& logits);
// Logits of 128 x 100 to the 320 x 240 person mask: logistic x 255, 8 bits,
// opening 3 x 3, Gaussian 3 x 3, bilinear enlargement. 255 is the person.
cv::Mat finishPersonMask(const cv::Mat& logits);

// The GPU seam: whether the dnn module can run on the CUDA target of a device.
// This build's OpenCV has no CUDA, so the CPU fallback runs; tests put in a
// check of their own to reach the GPU branch. Null restores the real check.
namespace SegGpu {
using Check = bool (*)(int deviceId);
void setCheckForTests(Check check);
bool available(int deviceId);
}  // namespace SegGpu
