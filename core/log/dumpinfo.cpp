#include "log/dumpinfo.h"

DumpInfo::DumpInfo() = default;
DumpInfo::DumpInfo(const DumpInfo& other) = default;
DumpInfo::DumpInfo(DumpInfo&& other) noexcept = default;
DumpInfo::~DumpInfo() = default;
DumpInfo& DumpInfo::operator=(const DumpInfo& other) = default;
DumpInfo& DumpInfo::operator=(DumpInfo&& other) noexcept = default;
