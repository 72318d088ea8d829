#include "hardwareprobe.h"

#include "seglog.h"
#include "sysinfo.h"

#include <QFile>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <thread>

namespace SysInfo = KtVoPlatform::SysInfo;

const std::vector<const char*> g_nvidiaGpuList = {
    "MX330", "MX350", "MX450", "MGTX",  "MRTX",  "GTX7",   "GTX8",   "GTX9",
    "GTX10", "GTX 7", "GTX 8", "GTX 9", "GTX 10", "GTX 16", "Titan", "RTX"};

const std::vector<const char*> g_amdGpuList = {"RX",     "Pro",   "R9M380", "R9M385",
                                               "R9M39", "R9M29", "HD79",   "HD89"};

const std::vector<const char*> g_intelCpuList = {
    "i7-10",    "i9",       "i7-8850H", "i7-8750H", "i7-9850H", "i7-9750H", "i7-11",
    "i7-7700",  "i7-8705",  "i7-8559U", "i7-8559U", "i7-8750",  "i7-8705",  "i7-8809",
    "i7-9750",  "i7-9850",  "i7-7700HQ", "i7-6700HQ", "i7-8750", "i5-9",    "i5-104",
    "i5-105",   "i5-106",   "i5-107",   "i5-10300", "i5-10200", "i5-1035",  "i5-1031",
    "i5-10210", "i3-1125",  "i3-10100", "i3-9100",  "i3-1125",  "i3-1125"};

const std::vector<const char*> g_amdCpuListStrong = {"59", "58", "57", "56",    "49",
                                                     "48", "47", "3600", "3500X", "3300X"};

const std::vector<const char*> g_amdCpuList = {"46",   "45",    "55",    "54",   "53",
                                               "3100", "3400G", "3550H", "3750H"};

namespace {

const char* firstContained(const std::string& name, const std::vector<const char*>& table) {
    for (const char* entry : table) {
        if (name.find(entry) != std::string::npos) return entry;
    }
    return nullptr;
}

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

std::vector<AdapterInfo> enumerateAdapters() {
    std::vector<AdapterInfo> list;
    for (const SysInfo::GraphicsAdapter& a : SysInfo::graphicsAdapters()) {
        AdapterInfo info;
        info.dedicatedSystemMemoryMB = a.dedicatedSystemMemory >> 20;
        info.dedicatedVideoMemoryMB = a.dedicatedVideoMemory >> 20;
        info.sharedSystemMemoryMB = a.sharedSystemMemory >> 20;
        info.description = a.description.toStdString();
        list.push_back(info);
    }
    return list;
}

// Checks one adapter; true when it is good (verdict filled in).
bool judgeAdapter(const std::string& description, HardwareVerdict* verdict) {
    const std::vector<const char*>* table = nullptr;
    if (contains(description, "NVIDIA")) {
        if (contains(description, "GTX 1050")) {
            SEG_LOG_INFO("Fetch_HardWare_Info_and_Setting,find the risk gpu:GTX 1050");
            return false;
        }
        table = &g_nvidiaGpuList;
    } else if (contains(description, "AMD")) {
        table = &g_amdGpuList;
    } else {
        SEG_LOG_INFO("Fetch_HardWare_Info_and_Setting,not find the good gpu");
        return false;
    }
    const char* entry = firstContained(description, *table);
    if (!entry) return false;
    verdict->goodGpu = true;
    verdict->gpuName = entry;
    SEG_LOG_INFO("Fetch_HardWare_Info_and_Setting,find the good gpu: %s", entry);
    return true;
}

}  // namespace

HardwareVerdict Fetch_HardWare_Info_and_Setting() {
    HardwareVerdict verdict;
    const std::vector<AdapterInfo> adapters = enumerateAdapters();
    if (adapters.empty()) {
        SEG_LOG_INFO("Fetch_HardWare_Info_and_Setting,after loop the gpuss,not find the good gpu");
    } else {
        for (size_t i = 0; i < adapters.size(); ++i) {
            SEG_LOG_INFO("Fetch_HardWare_Info_and_Setting,gpu_id: %d,gpu type:%s",
                         static_cast<int>(i), adapters[i].description.c_str());
            if (judgeAdapter(adapters[i].description, &verdict)) break;
        }
        if (!verdict.goodGpu)
            SEG_LOG_INFO(
                "Fetch_HardWare_Info_and_Setting,after loop the gpuss,not find the good gpu");
    }

    // About the clock in MHz; only the log reads it.
    const uint32_t before = static_cast<uint32_t>(SysInfo::timeStampCounter());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const uint32_t after = static_cast<uint32_t>(SysInfo::timeStampCounter());
    const int frequency = static_cast<int32_t>(after - before) / 51200;
    const int processors = SysInfo::logicalProcessorCount();
    const std::string brand = SysInfo::processorBrand().toStdString();
    SEG_LOG_INFO("Fetch_HardWare_Info_and_Setting,cpu fre: %d,cpu nums:%d,cpu type:%s", frequency,
                 processors, brand.c_str());

    if (!verdict.goodGpu) {
        const char* entry = nullptr;
        if (contains(brand, "Intel")) {
            entry = firstContained(brand, g_intelCpuList);
        } else if (contains(brand, "AMD")) {
            entry = firstContained(brand, g_amdCpuListStrong);
            if (entry) verdict.goodGpu = true;
            else entry = firstContained(brand, g_amdCpuList);
        }
        if (entry) {
            verdict.goodCpu = true;
            SEG_LOG_INFO("Fetch_HardWare_Info_and_Setting,find the good cpu: %s", entry);
        }
    }
    if (!verdict.goodCpu)
        SEG_LOG_INFO("Fetch_HardWare_Info_and_Setting,after loop cpu,not find the good cpu");
    verdict.threads = verdict.goodGpu ? 1 : processors / 2;
    return verdict;
}

std::string wideToAnsi(const QString& wide) {
    if (wide.isEmpty()) return std::string();
    const QByteArray narrow = QFile::encodeName(wide);
    if (QFile::decodeName(narrow) != wide) return std::string();
    return narrow.toStdString();
}

QString ansiToWide(const std::string& narrow) {
    if (narrow.empty()) return QString();
    return QFile::decodeName(QByteArray::fromStdString(narrow));
}

bool fileExists(const QString& path) {
    const std::string narrow = wideToAnsi(path);
    if (narrow.empty()) return false;
    struct stat info {};
    if (::stat(narrow.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::FILE* file = std::fopen(narrow.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}
