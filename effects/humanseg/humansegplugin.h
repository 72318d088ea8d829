#pragma once

// The one segmentation engine object: model choice, the mode switch, and the
// background composite of one camera frame.
#include "ihumansegplugin.h"
#include "onnxmodel.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class HumanSegPlugin final : public IHumanSegPlugin {
public:
    // Opens "KT_Human_Seg.log" in the current directory.
    HumanSegPlugin();
    // The exported object is never destroyed; objects made by tests are.
    ~HumanSegPlugin();
    HumanSegPlugin(const HumanSegPlugin&) = delete;
    HumanSegPlugin& operator=(const HumanSegPlugin&) = delete;

    bool load(const char* modelDir) override;
    void setAlgrithmModule(int mode) override;
    void release() override;
    void setBackground(const char* path) override;
    void setValue(double value) override;
    bool processVideo(cv::Mat& frame) override;

    // The model slots, in release order.
    enum Slot { GpuSmall, CpuSmall, CpuLittle, CpuMicro, SlotCount };

    // Views for tests.
    ONNX_Model* modelInUse() const { return m_pModel.load(); }
    ONNX_Model* slotModel(Slot slot) const { return slotRef(slot).get(); }
    int modeType() const { return m_modeType.load(); }
    bool switching() const { return m_bSwitching.load(); }
    bool loaded() const { return m_bLoaded; }
    static int frameCounter();

    // Test seams. The switch pause replaces the 50 ms settle of a switch, so a
    // test can hold a switch open; the load fault runs at the named stage of a
    // load ("probe", "model") and may throw. Empty functions restore.
    static void setSwitchPauseForTests(std::function<void()> pause);
    static void setLoadFaultForTests(std::function<void(const char* stage)> fault);

private:
    std::unique_ptr<ONNX_Model>& slotRef(Slot slot);
    const std::unique_ptr<ONNX_Model>& slotRef(Slot slot) const;
    // The slot's object, made from its file when empty and the file exists;
    // null when the file is missing.
    ONNX_Model* ensureSlot(Slot slot);
    QString modelPath(const char* fileName) const;
    void chooseAtLoad();
    void applyOsRule();

    std::atomic<ONNX_Model*> m_pModel{nullptr};
    std::unique_ptr<ONNX_Model> m_pModel_gpu;
    std::unique_ptr<ONNX_Model> m_pModel_cpu_small;
    std::unique_ptr<ONNX_Model> m_pModel_cpu_little;
    std::unique_ptr<ONNX_Model> m_pModel_cpu_ddr;
    std::mutex m_backgroundMutex;
    std::string m_backgroundPath;
    std::string m_modelDir;
    std::atomic<double> m_backgroundValue{0.5};
    std::atomic<int> m_modeType{0};
    bool m_bLoaded = false;
    std::atomic<bool> m_bSwitching{false};
    bool m_bGoodGpu = false;
    bool m_bGoodCpu = false;
};
