/*
 * Keeps a fixed table of the loaded ELF objects, with their executable address ranges and build
 * ids, and answers address lookups from it. A refresh empties the table and lets dl_iterate_phdr
 * call addObject for each object, which also saves the loader's load and unload counters. The
 * change check fetches those counters again and compares them with the saved ones, so it is
 * meaningful only after a refresh. Lookups return pointers into the table, whose entries the next
 * refresh overwrites.
 */
#include "crashmodules_linux.h"

#include <elf.h>
#include <link.h>
#include <cstring>

namespace KtVoPlatform {
namespace Internal {

namespace {

constexpr int kMaxObjects = 1024;
// Static: the table is written by one thread at a time (the installing thread
// before the handler thread starts, then the handler thread alone).
LoadedObject g_objects[kMaxObjects];
int g_objectCount = 0;
unsigned long long g_adds = 0;
unsigned long long g_subs = 0;

// The mask works only when align is a power of two: with align 4, 5 becomes 8 and 8 stays 8.
std::size_t alignUp(std::size_t v, std::size_t align) {
    return (v + align - 1) & ~(align - 1);
}

int addObject(struct dl_phdr_info* info, std::size_t size, void*) {
    // The loader passes the size of its own structure, so the counters are read only when they lie
    // within it.
    if (size >= offsetof(struct dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs)) {
        g_adds = info->dlpi_adds;
        g_subs = info->dlpi_subs;
    }
    // A non-zero return ends dl_iterate_phdr, so objects beyond the table's capacity are left out.
    if (g_objectCount == kMaxObjects) return 1;
    LoadedObject& o = g_objects[g_objectCount];
    // The slot may still hold an earlier refresh's entry or an object skipped for having no code,
    // so it is cleared before being filled in place.
    o = LoadedObject();
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        const std::uintptr_t at = std::uintptr_t(info->dlpi_addr + ph.p_vaddr);
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X) &&
            o.execCount < LoadedObject::kMaxExecSegments) {
            o.execStart[o.execCount] = at;
            o.execEnd[o.execCount] = at + ph.p_memsz;
            ++o.execCount;
        } else if (ph.p_type == PT_NOTE && !o.buildIdLength) {
            const unsigned char* id = nullptr;
            std::size_t idLength = 0;
            if (findBuildIdNote(reinterpret_cast<const unsigned char*>(at), ph.p_memsz,
                                ph.p_align == 8 ? 8 : 4, &id, &idLength) &&
                idLength <= std::size_t(LoadedObject::kMaxBuildId)) {
                std::memcpy(o.buildId, id, idLength);
                o.buildIdLength = int(idLength);
            }
        }
    }
    // Objects without code (the vDSO's data, a loader's stub) are of no use to a backtrace.
    if (o.execCount) ++g_objectCount;
    return 0;
}

int readCounters(struct dl_phdr_info* info, std::size_t size, void* out) {
    unsigned long long* counters = static_cast<unsigned long long*>(out);
    if (size >= offsetof(struct dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs)) {
        counters[0] = info->dlpi_adds;
        counters[1] = info->dlpi_subs;
    }
    return 1;  // the counters are the same in every entry
}

}  // namespace

bool findBuildIdNote(const unsigned char* notes, std::size_t size, std::size_t align,
                     const unsigned char** id, std::size_t* idLength) {
    std::size_t pos = 0;
    // pos never passes size, so this unsigned subtraction cannot wrap.
    while (size - pos >= sizeof(ElfW(Nhdr))) {
        ElfW(Nhdr) h;
        std::memcpy(&h, notes + pos, sizeof(h));
        pos += sizeof(h);
        const std::size_t nameSpan = alignUp(h.n_namesz, align);
        const std::size_t descSpan = alignUp(h.n_descsz, align);
        // A span smaller than its raw length means the rounding wrapped; the second test keeps the
        // name inside the area.
        if (nameSpan < h.n_namesz || nameSpan > size - pos) return false;
        const unsigned char* name = notes + pos;
        pos += nameSpan;
        if (descSpan < h.n_descsz || descSpan > size - pos) return false;
        // The name size of 4 counts the terminating null, which memcmp compares too.
        if (h.n_type == NT_GNU_BUILD_ID && h.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
            h.n_descsz > 0) {
            *id = notes + pos;
            *idLength = h.n_descsz;
            return true;
        }
        pos += descSpan;
    }
    return false;
}

void refreshLoadedObjects() {
    g_objectCount = 0;
    dl_iterate_phdr(addObject, nullptr);
}

bool loadedObjectsChanged() {
    // Starting from the saved values makes the answer false when the loader supplies no counters.
    unsigned long long counters[2] = {g_adds, g_subs};
    dl_iterate_phdr(readCounters, counters);
    return counters[0] != g_adds || counters[1] != g_subs;
}

const LoadedObject* loadedObjectOverlapping(std::uintptr_t start, std::uintptr_t end) {
    for (int i = 0; i < g_objectCount; ++i) {
        const LoadedObject& o = g_objects[i];
        // Both ranges are half-open: a segment ending at 0x2000 does not overlap a query starting
        // there.
        for (int s = 0; s < o.execCount; ++s)
            if (o.execStart[s] < end && start < o.execEnd[s]) return &o;
    }
    return nullptr;
}

}  // namespace Internal
}  // namespace KtVoPlatform
