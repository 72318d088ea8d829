#pragma once

// The hardware probe that picks processor and model: graphics adapters and the
// processor brand matched by name against five fixed tables.
#include <QString>

#include <string>
#include <vector>

struct HardwareVerdict {
    bool goodGpu = false;
    bool goodCpu = false;
    int threads = 1;      // only logged
    std::string gpuName;  // the table fragment that matched
};

struct AdapterInfo {
    unsigned long long dedicatedSystemMemoryMB = 0;
    unsigned long long dedicatedVideoMemoryMB = 0;
    unsigned long long sharedSystemMemoryMB = 0;
    std::string description;
};

// Fragments matched anywhere in a name, case-sensitive, first entry wins.
extern const std::vector<const char*> g_nvidiaGpuList;
extern const std::vector<const char*> g_amdGpuList;
extern const std::vector<const char*> g_intelCpuList;
extern const std::vector<const char*> g_amdCpuListStrong;  // good CPU and good GPU
extern const std::vector<const char*> g_amdCpuList;

// Adapters, processor brand, clock and count; logs every finding.
HardwareVerdict Fetch_HardWare_Info_and_Setting();

// Paths cross the engine as narrow strings in the file-name encoding; these
// turn them into Qt's wide strings and back. Empty in, empty out; a wide string
// the encoding cannot carry gives empty too.
std::string wideToAnsi(const QString& wide);
QString ansiToWide(const std::string& narrow);
// The file can be opened for reading.
bool fileExists(const QString& path);
