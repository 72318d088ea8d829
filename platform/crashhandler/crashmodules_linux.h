#pragma once

#include <cstddef>
#include <cstdint>

// Not a public header: the build ids of the loaded ELF objects, so a dump names
// the very binaries that made it. The table is read from the loader
// (dl_iterate_phdr, which takes the loader's lock) when the handler is
// installed and again by the handler thread when objects come and go, never on
// the crash path; the dump writer only looks it up.
namespace KtVoPlatform {
namespace Internal {

struct LoadedObject {
    static constexpr int kMaxExecSegments = 4;
    static constexpr int kMaxBuildId = 64;
    std::uintptr_t execStart[kMaxExecSegments] = {};
    std::uintptr_t execEnd[kMaxExecSegments] = {};
    int execCount = 0;
    unsigned char buildId[kMaxBuildId] = {};
    int buildIdLength = 0;  // 0: the object carries no build-id note
};

// Reads every loaded object's executable segments and build id. Not for the
// signal path: it takes the loader's lock.
void refreshLoadedObjects();

// True when objects were loaded or unloaded since the last refresh (asks the
// loader for its counters only). Not for the signal path either.
bool loadedObjectsChanged();

// The object one of whose executable segments overlaps [start, end), or null.
const LoadedObject* loadedObjectOverlapping(std::uintptr_t start, std::uintptr_t end);

// The build id in a note area ("GNU" note of type NT_GNU_BUILD_ID); false when
// there is none. Every read stays inside [notes, notes + size).
bool findBuildIdNote(const unsigned char* notes, std::size_t size, std::size_t align,
                     const unsigned char** id, std::size_t* idLength);

}  // namespace Internal
}  // namespace KtVoPlatform
