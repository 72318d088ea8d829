#pragma once

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace KtVoBench {

// A file of `size` bytes (rounded up to 512 KiB) of seeded random data, so
// no compression or deduplication on the way flatters a transfer.
inline void writeRandomFile(const std::string& path, std::int64_t size) {
    std::ofstream f(path, std::ios::binary);
    std::mt19937_64 rng(42);
    std::vector<std::uint64_t> block(1 << 16);
    for (std::int64_t done = 0; done < size; done += block.size() * 8) {
        for (auto& v : block) v = rng();
        f.write(reinterpret_cast<const char*>(block.data()), block.size() * 8);
    }
}

}  // namespace KtVoBench
