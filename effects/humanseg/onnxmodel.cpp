#include "onnxmodel.h"

#include "seglog.h"

#include <opencv2/core/cuda.hpp>
#include <opencv2/imgproc.hpp>

#include <QFile>

#include <atomic>
#include <cstring>
#include <stdexcept>

float g_modelInput[kModelInputSize];

namespace {

constexpr int kMaskWidth = 320;
constexpr int kMaskHeight = 240;

// ImageNet means and deviations, R, G, B, held in single precision.
const float kMean[3] = {0.485f, 0.456f, 0.406f};
const float kStd[3] = {0.229f, 0.224f, 0.225f};

bool cudaTargetAvailable(int deviceId) {
    if (cv::cuda::getCudaEnabledDeviceCount() <= deviceId) return false;
    for (cv::dnn::Target t : cv::dnn::getAvailableTargets(cv::dnn::DNN_BACKEND_CUDA)) {
        if (t == cv::dnn::DNN_TARGET_CUDA) return true;
    }
    return false;
}

std::atomic<SegGpu::Check> g_gpuCheck{nullptr};

}  // namespace

namespace SegGpu {
void setCheckForTests(Check check) { g_gpuCheck = check; }
bool available(int deviceId) {
    const Check check = g_gpuCheck.load();
    return check ? check(deviceId) : cudaTargetAvailable(deviceId);
}
}  // namespace SegGpu

ONNX_Model::ONNX_Model(const QString& firstPath, const QString& secondPath, bool gpu,
                       bool highCpu, bool micro)
    : m_useGpu(gpu), m_highCpu(highCpu) {
    SEG_LOG_INFO("ONNX_Model constructor begin");
    if (m_useGpu) {
        try {
            SEG_LOG_INFO("ONNX_Model constructor, will use GPU");
            // Device 0 whichever adapter the probe matched, as the runtime's
            // provider was always asked.
            m_sessionOptions.deviceId = 0;
            if (!SegGpu::available(m_sessionOptions.deviceId))
                throw std::runtime_error("no CUDA target on device 0");
            m_sessionOptions.gpuProvider = true;
            SEG_LOG_INFO("ONNX_Model constructor, can use GPU");
            SEG_LOG_INFO("ONNX_Model constructor, will SetIntraOpNumThreads");
            cv::setNumThreads(1);
            m_sessionOptions.threads = 1;
            SEG_LOG_INFO("ONNX_Model constructor, will create m_session");
            createSession(firstPath, true);
            SEG_LOG_INFO("ONNX_Model constructor, create m_session success");
        } catch (...) {
            SEG_LOG_ERROR("can not use GPU, will use CPU as instead ...");
            m_useGpu = false;
        }
    }
    try {
        if (!m_useGpu) {
            SEG_LOG_INFO("ONNX_Model constructor, will use CPU");
            m_sessionOptions.gpuProvider = false;
            SEG_LOG_INFO("ONNX_Model constructor, will SetIntraOpNumThreads");
            cv::setNumThreads(1);
            m_sessionOptions.threads = 1;
            SEG_LOG_INFO("ONNX_Model constructor, will create m_session");
            if (m_highCpu) {
                createSession(firstPath, false);
                SEG_LOG_INFO("ONNX_Model constructor, has high CPU,will use small model");
            } else {
                createSession(secondPath, false);
                if (micro)
                    SEG_LOG_INFO("ONNX_Model constructor, has normal CPU,will use micro model");
                else
                    SEG_LOG_INFO("ONNX_Model constructor, has normal CPU,will use little model");
            }
            SEG_LOG_INFO("ONNX_Model constructor, create m_session success");
        }
        // The dnn module has no graph level to set; the line stays for readers
        // of the log who know its steps.
        SEG_LOG_INFO("ONNX_Model constructor, will SetGraphOptimizationLevel");
        const int height = micro ? 13 : 25;
        const int width = micro ? 16 : 32;
        m_outputShape[2] = height;
        m_outputShape[3] = width;
        m_outputMask = cv::Mat::zeros(height, width, CV_32F);
        SEG_LOG_INFO("ONNX_Model constructor, will CreateCpu");
        m_inputTensor = cv::Mat(4, m_inputShape, CV_32F, g_modelInput);
        m_outputTensor = cv::Mat(4, m_outputShape, CV_32F, m_outputMask.data);
        SEG_LOG_INFO("ONNX_Model constructor end");
    } catch (const std::exception& e) {
        SEG_LOG_ERROR("exception in ONNX_Model constructor:%s", e.what());
    }
}

ONNX_Model::~ONNX_Model() = default;

void ONNX_Model::createSession(const QString& path, bool onGpu) {
    m_hasSession = false;
    m_session = cv::dnn::readNetFromONNX(QFile::encodeName(path).toStdString());
    if (m_session.empty()) throw std::runtime_error("empty network");
    m_session.setPreferableBackend(onGpu ? cv::dnn::DNN_BACKEND_CUDA : cv::dnn::DNN_BACKEND_OPENCV);
    m_session.setPreferableTarget(onGpu ? cv::dnn::DNN_TARGET_CUDA : cv::dnn::DNN_TARGET_CPU);
    m_hasSession = true;
}

bool ONNX_Model::ready() const {
    return m_hasSession && !m_inputTensor.empty() && !m_outputTensor.empty();
}

void ONNX_Model::run() {
    if (!ready()) throw std::runtime_error("model without session");
    m_session.setInput(m_inputTensor, m_inputNames.front());
    // The dnn module owns its output blob; one copy lands it in the bound mask.
    const cv::Mat out = m_session.forward(m_outputNames.front());
    if (out.type() != CV_32F || out.total() != m_outputMask.total())
        throw std::runtime_error("model output does not match the mask grid");
    std::memcpy(m_outputMask.data, out.ptr<float>(), m_outputMask.total() * sizeof(float));
}

void normalizeToModelInput(const cv::Mat& rgb) {
    CV_Assert(rgb.type() == CV_8UC3 && rgb.cols == kModelInputWidth &&
              rgb.rows == kModelInputHeight);
    const int plane = kModelInputWidth * kModelInputHeight;
    for (int y = 0; y < rgb.rows; ++y) {
        const uchar* row = rgb.ptr<uchar>(y);
        for (int x = 0; x < rgb.cols; ++x) {
            const int at = y * kModelInputWidth + x;
            for (int c = 0; c < 3; ++c) {
                const double v = row[3 * x + c] / 255.0;
                g_modelInput[c * plane + at] = static_cast<float>((v - kMean[c]) / kStd[c]);
            }
        }
    }
}

cv::Mat logitsToModelSize(const cv::Mat& logits) {
    cv::Mat resized;
    cv::resize(logits, resized, cv::Size(kModelInputWidth, kModelInputHeight), 0, 0,
               cv::INTER_LINEAR);
    return resized;
}

cv::Mat finishPersonMask(const cv::Mat& logits) {
    cv::Mat e;
    cv::exp(-logits, e);
    cv::Mat probability = 255.0 / (1.0 + e);
    cv::Mat mask;
    probability.convertTo(mask, CV_8U);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    cv::morphologyEx(mask, mask, cv::MORPH_OPEN, kernel, cv::Point(-1, -1), 1,
                     cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    cv::GaussianBlur(mask, mask, cv::Size(3, 3), 0, 0, cv::BORDER_DEFAULT);
    cv::Mat out;
    cv::resize(mask, out, cv::Size(kMaskWidth, kMaskHeight), 0, 0, cv::INTER_LINEAR);
    return out;
}
