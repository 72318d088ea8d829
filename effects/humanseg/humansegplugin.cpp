#include "humansegplugin.h"

#include "frameops.h"
#include "hardwareprobe.h"
#include "seglog.h"
#include "sysinfo.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <thread>

namespace {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;

const char kSmallFile[] = "small_0426.dll";
const char kLittleFile[] = "best_little_0427.dll";
const char kMicroFile[] = "ddr_op13_0602.dll";

// How each slot builds its model: the file it needs, then the constructor's
// arguments (first file, second file, GPU, high CPU, micro grid).
struct SlotSpec {
    const char* name;
    const char* needs;
    const char* second;
    bool gpu;
    bool highCpu;
    bool micro;
};
const SlotSpec kSlots[HumanSegPlugin::SlotCount] = {
    {"m_pModel_gpu", kSmallFile, kLittleFile, true, true, false},
    {"m_pModel_cpu_small", kSmallFile, kLittleFile, false, true, false},
    {"m_pModel_cpu_little", kLittleFile, kLittleFile, false, false, false},
    {"m_pModel_cpu_ddr", kMicroFile, kMicroFile, false, false, true},
};

std::atomic<int> g_frameCounter{0};
double g_predictSeconds = 0;

std::mutex g_seamMutex;
std::function<void()> g_switchPause;
std::function<void(const char*)> g_loadFault;

void loadStage(const char* stage) {
    std::function<void(const char*)> fault;
    {
        std::lock_guard<std::mutex> lock(g_seamMutex);
        fault = g_loadFault;
    }
    if (fault) fault(stage);
}

// The folder of the host program with a trailing separator, until load()
// names the model folder.
std::string programFolder() {
    char path[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    std::string folder(path, static_cast<size_t>(n));
    return folder.substr(0, folder.rfind('/') + 1);
}

const char* yesNo(bool value) { return value ? "Yes" : "No"; }

}  // namespace

HumanSegPlugin::HumanSegPlugin() : m_modelDir(programFolder()) {
    SegLog::open("KT_Human_Seg.log");
}

HumanSegPlugin::~HumanSegPlugin() = default;

int HumanSegPlugin::frameCounter() { return g_frameCounter.load(); }

void HumanSegPlugin::setSwitchPauseForTests(std::function<void()> pause) {
    std::lock_guard<std::mutex> lock(g_seamMutex);
    g_switchPause = std::move(pause);
}

void HumanSegPlugin::setLoadFaultForTests(std::function<void(const char*)> fault) {
    std::lock_guard<std::mutex> lock(g_seamMutex);
    g_loadFault = std::move(fault);
}

std::unique_ptr<ONNX_Model>& HumanSegPlugin::slotRef(Slot slot) {
    std::unique_ptr<ONNX_Model>* models[SlotCount] = {&m_pModel_gpu, &m_pModel_cpu_small,
                                                      &m_pModel_cpu_little, &m_pModel_cpu_ddr};
    return *models[slot];
}

const std::unique_ptr<ONNX_Model>& HumanSegPlugin::slotRef(Slot slot) const {
    return const_cast<HumanSegPlugin*>(this)->slotRef(slot);
}

QString HumanSegPlugin::modelPath(const char* fileName) const {
    return ansiToWide(m_modelDir + fileName);
}

ONNX_Model* HumanSegPlugin::ensureSlot(Slot slot) {
    std::unique_ptr<ONNX_Model>& held = slotRef(slot);
    if (held) return held.get();
    const SlotSpec& spec = kSlots[slot];
    if (!fileExists(modelPath(spec.needs))) return nullptr;
    held = std::make_unique<ONNX_Model>(modelPath(kSmallFile), modelPath(spec.second), spec.gpu,
                                        spec.highCpu, spec.micro);
    return held.get();
}

void HumanSegPlugin::applyOsRule() {
    namespace SysInfo = KtVoPlatform::SysInfo;
    SysInfo::OsVersion version = SysInfo::osVersion();
    if (version.ok) {
        SEG_LOG_INFO("osMajorVersion:%d, osMinorVersion:%d", version.major, version.minor);
    } else {
        SEG_LOG_INFO("GetVersionEx() failed,will use assembly language to get os version");
        version = SysInfo::osVersionFromProcessBlock();
    }
    if (version.ok && version.major <= 6) {
        m_bGoodGpu = false;
        m_bGoodCpu = false;
        SEG_LOG_INFO("the os is under win10");
    }
}

void HumanSegPlugin::chooseAtLoad() {
    loadStage("probe");
    const HardwareVerdict verdict = Fetch_HardWare_Info_and_Setting();
    SEG_LOG_INFO("HumanSegPlugin::load, omp_nums:%d", verdict.threads);
    m_bGoodGpu = verdict.goodGpu;
    m_bGoodCpu = verdict.goodCpu;
    SEG_LOG_INFO(
        "HumanSegPlugin::load, after Fetch_HardWare_Info_and_Setting,has good GPU:%s,has good "
        "CPU:%s",
        yesNo(m_bGoodGpu), yesNo(m_bGoodCpu));
    const std::string processor = m_bGoodGpu ? "GPU:" + verdict.gpuName : std::string("CPU");
    SEG_LOG_INFO("The GPU and CPU judge result is:processor:%s,model:%s", processor.c_str(),
                 (m_bGoodGpu || m_bGoodCpu) ? "small" : "little");
    // One worker thread for the whole process; the verdict's count is advice only.
    cv::setNumThreads(1);
    applyOsRule();
    const Slot slot = m_bGoodGpu ? GpuSmall : m_bGoodCpu ? CpuSmall : CpuLittle;
    ONNX_Model* model = ensureSlot(slot);
    if (model) {
        m_pModel = model;
        loadStage("model");
    }
}

bool HumanSegPlugin::load(const char* modelDir) {
    if (m_bLoaded) return false;
    try {
        SEG_LOG_INFO("HumanSegPlugin::load begin");
        m_modelDir = modelDir ? modelDir : "";
        chooseAtLoad();
        if (!m_pModel.load()) return false;
        m_bLoaded = true;
        SEG_LOG_INFO("HumanSegPlugin::load end");
        return true;
    } catch (...) {
        SEG_LOG_ERROR("HumanSegPlugin::load exception");
        // Loaded only when a model came up before the failure; otherwise a
        // later load may try again.
        m_bLoaded = m_pModel.load() != nullptr;
        return m_bLoaded;
    }
}

void HumanSegPlugin::setAlgrithmModule(int mode) {
    const int previous = m_modeType.load();
    SEG_LOG_INFO("OpenCVUnityPlugin::setAlgrithmModule,m_modeType:%d,modeType:%d", previous, mode);
    if (previous == mode) return;
    try {
        SEG_LOG_INFO("OpenCVUnityPlugin::setAlgrithmModule,will switch mode");
        m_modeType = mode;
        m_bSwitching = true;
        Slot slot = CpuMicro;
        const char* message = "OpenCVUnityPlugin::setAlgrithmModule,switch model:processor:CPU,model:micro";
        if (mode == 0 && m_bGoodGpu) {
            slot = GpuSmall;
            message = "OpenCVUnityPlugin::setAlgrithmModule,switch model:processor:GPU,model:small";
        } else if (mode == 0 && m_bGoodCpu) {
            slot = CpuSmall;
            message = "OpenCVUnityPlugin::setAlgrithmModule,switch model:processor:CPU,model:small";
        } else if (mode == 0) {
            slot = CpuLittle;
            message = "OpenCVUnityPlugin::setAlgrithmModule,switch model:processor:CPU,model:little";
        }
        ONNX_Model* model = ensureSlot(slot);
        if (!model) {
            // Abandon the switch: the previous model goes on and a retry with
            // the same mode is not taken for a no-op.
            m_modeType = previous;
            m_bSwitching = false;
            SEG_LOG_ERROR("OpenCVUnityPlugin::setAlgrithmModule,model file missing:%s,switch abandoned",
                          kSlots[slot].needs);
            return;
        }
        m_pModel = model;
        SEG_LOG_INFO("%s", message);
        std::function<void()> pause;
        {
            std::lock_guard<std::mutex> lock(g_seamMutex);
            pause = g_switchPause;
        }
        if (pause) pause();
        else std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_bSwitching = false;
        g_frameCounter = 0;
        SEG_LOG_INFO("OpenCVUnityPlugin::setAlgrithmModule end");
    } catch (...) {
        SEG_LOG_ERROR("OpenCVUnityPlugin::setAlgrithmModule exception");
        m_modeType = previous;
        m_bSwitching = false;
    }
}

void HumanSegPlugin::release() {
    SEG_LOG_INFO("HumanSegPlugin::release begin");
    {
        std::lock_guard<std::mutex> lock(m_backgroundMutex);
        m_backgroundPath.clear();
    }
    m_modelDir.clear();
    // No frame may reach a model about to go.
    m_pModel = nullptr;
    for (int i = 0; i < SlotCount; ++i) {
        std::unique_ptr<ONNX_Model>& held = slotRef(static_cast<Slot>(i));
        if (!held) continue;
        held.reset();
        SEG_LOG_INFO("HumanSegPlugin::release,release %s", kSlots[i].name);
    }
    SEG_LOG_INFO("HumanSegPlugin::release suncess");
}

void HumanSegPlugin::setBackground(const char* path) {
    std::lock_guard<std::mutex> lock(m_backgroundMutex);
    m_backgroundPath = path ? path : "";
}

void HumanSegPlugin::setValue(double value) { m_backgroundValue = value; }

bool HumanSegPlugin::processVideo(cv::Mat& frame) {
    if (frame.empty()) return false;
    const int frameNumber = ++g_frameCounter;
    try {
        std::string backgroundPath;
        {
            std::lock_guard<std::mutex> lock(m_backgroundMutex);
            backgroundPath = m_backgroundPath;
        }
        const cv::Size compositeSize(kFrameWidth, kFrameHeight);
        cv::Mat background;
        if (!backgroundPath.empty()) {
            const cv::Mat picture = cv::imread(backgroundPath, cv::IMREAD_COLOR);
            if (picture.empty()) throw std::runtime_error("background image unreadable");
            cv::resize(picture, background, compositeSize, 0, 0, cv::INTER_LINEAR);
            const double value = m_backgroundValue.load();
            if (value != 0.5) background = adjustBackgroundBrightness(background, value);
        } else {
            cv::resize(cropToModelAspect(frame), background, compositeSize, 0, 0, cv::INTER_LINEAR);
            cv::blur(background, background, cv::Size(20, 20), cv::Point(-1, -1), cv::BORDER_DEFAULT);
        }

        cv::Mat small, rgb;
        cv::resize(frame, small, cv::Size(kModelInputWidth, kModelInputHeight), 0, 0,
                   cv::INTER_LINEAR);
        cv::cvtColor(small, rgb, cv::COLOR_BGR2RGB);
        normalizeToModelInput(rgb);
        const int64 start = cv::getTickCount();

        ONNX_Model* model = m_pModel.load();
        if (!model || !model->ready() || m_bSwitching.load()) return false;
        model->run();
        const cv::Mat logits = logitsToModelSize(model->outputMask().clone());
        const double seconds =
            static_cast<double>(cv::getTickCount() - start) / cv::getTickFrequency();
        const cv::Mat mask = finishPersonMask(logits);

        g_predictSeconds += seconds;
        if (frameNumber % 100 == 0 && frameNumber < 1001) {
            SEG_LOG_INFO("Run the model,the latest 100 frames average predict time is :%f",
                         g_predictSeconds / 100);
            g_predictSeconds = 0;
        }
        cv::Mat composite = blendWithBackground(frame, background, mask);
        frame = composite;
        return !frame.empty();
    } catch (...) {
        SEG_LOG_ERROR("HumanSegPlugin::processVideo exception");
        return true;
    }
}
