// Sanitizer defaults of every program and test binary of the project, so a
// program started by a test reports like the test itself. Harmless in a build
// without sanitizers: nothing calls these hooks there.
#define KTVO_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*

#if defined(__SANITIZE_ADDRESS__)
#define KTVO_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KTVO_ASAN_BUILD 1
#endif
#endif

#if defined(KTVO_ASAN_BUILD)
#include <dlfcn.h>
#include <link.h>

#include <cstring>

// The runtime's own dlclose (it refreshes its module list), when it has one.
extern "C" int __interceptor_dlclose(void*) __attribute__((weak));

namespace {

bool isMesaDriver(const char* path) {
    const size_t n = path ? std::strlen(path) : 0;
    return n > 7 && std::strstr(path, "/dri/") && std::strcmp(path + n - 7, "_dri.so") == 0;
}

}  // namespace

// Mesa's DRI driver keeps one-time allocations in its own globals (on AMD
// processors its cache topology, for one). EGL and GLX unload the driver with
// their last display, and the leak check at exit then finds those blocks
// unreachable in a module it can no longer name: the driver stays mapped.
extern "C" __attribute__((visibility("default"), used)) int dlclose(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && isMesaDriver(map->l_name))
        dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (__interceptor_dlclose) return __interceptor_dlclose(handle);
    static auto next = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_NEXT, "dlclose"));
    return next ? next(handle) : -1;
}
#endif
KTVO_SANITIZER_HOOK __asan_default_options() {
    // Allocation stacks by frame pointer: the unwinder by unwind tables took
    // more than half of the tests' time. The leak suppressions below name the
    // library that called malloc, which such a stack still holds.
    // The __tls_get_addr hook misreads this glibc's dynamic TLS blocks: with
    // many libraries loaded at run time the leak scan at exit crashed on a
    // bogus block. Those blocks stay reachable through each thread's own
    // vector, which the scan still walks.
    // Freed blocks are filled with 0xbe up to 4 KB: a stale call through a
    // freed Qt object runs inside uninstrumented Qt, where the quarantine
    // alone keeps the old vtable and d-pointer working; filled, they point
    // nowhere and such a call crashes under the sanitizer too.
    return "detect_leaks=1:strict_string_checks=1:fast_unwind_on_malloc=1:"
           "intercept_tls_get_addr=0:max_free_fill_size=4096:free_fill_byte=190";
}
KTVO_SANITIZER_HOOK __asan_default_suppressions() {
    // xkbcommon-x11 hands strndup() atom names that are not NUL-terminated,
    // which is legal but trips the strict string checks under a real X server.
    return "interceptor_via_lib:libxkbcommon-x11.so\n";
}
KTVO_SANITIZER_HOOK __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
KTVO_SANITIZER_HOOK __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }
KTVO_SANITIZER_HOOK __tsan_default_suppressions() {
    // OpenCV's image reader hands files it cannot place to GDAL, which takes
    // its own locks in an order TSan reports as an inversion inside GDAL.
    // libcrypto is not instrumented: its certificate objects, shared by two
    // transfers at once under its own locks, read as a race in its memcmp.
    return "deadlock:libgdal.so\n"
           "called_from_lib:libcrypto.so.3\n";
}
KTVO_SANITIZER_HOOK __lsan_default_suppressions() {
    // One-time allocations of system libraries and Qt's offscreen platform
    // plug-in, which never deletes its screen; QtWebEngine's Chromium leaves
    // its process-wide objects to the end of the process by design (only
    // allocations made inside that library are covered). Mesa's EGL keeps
    // its driver's one-time set-up after the display is terminated, and
    // its software renderer the code generator's. glibc's resolver makes
    // one block per name server address (28 bytes) for a resolver state and
    // keeps it there; a host lookup of Qt's at the end of a run left one with
    // no pointer to it (seen once, in a classroom start-up suite).
    return "leak:libqoffscreen.so\n"
           "leak:__res_context_send\n"
           "leak:libEGL_mesa.so\n"
           "leak:libLLVM-\n"
           "leak:libQt5WebEngineCore.so\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}

