// Display gamma on Linux: the X server's per-CRTC RandR gamma. libX11 gives
// the screen context (a display connection), libXrandr the gamma functions.
// Both are opened with dlopen, so the program needs no X library to start.
#include "gamma.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <cmath>
#include <type_traits>

namespace KtVoGamma {
namespace {

// The versioned runtime names; the plain ".so" links usually come only with development packages.
constexpr char kX11Library[] = "libX11.so.6";
constexpr char kXrandrLibrary[] = "libXrandr.so.2";

// Kept mapped after the last dlclose: closing a display calls back into the
// extension code of libXrandr, whichever of the two is released first.
void* openLibrary(const char* name) {
    // RTLD_NOW makes an unresolvable symbol fail here instead of at a later call, and RTLD_LOCAL
    // keeps the library's symbols out of other libraries' lookups.
    return dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

// The cast takes its type from the field passed in, so the name and the field must be matched by
// hand: the compiler can't notice a wrong pair. The field becomes null when the symbol is missing.
template <typename Fn>
bool bind(void* library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(library, name));
    return fn != nullptr;
}

// decltype uses the header's declarations for their types alone, so these fields create no
// link-time need for libX11.
struct X11Functions {
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XDefaultRootWindow) defaultRootWindow = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;

    // Stops at the first missing symbol and leaves the later fields null, so a struct that failed
    // here must not be used.
    bool bindAll(void* lib) {
        return bind(lib, "XOpenDisplay", openDisplay) && bind(lib, "XCloseDisplay", closeDisplay) &&
               bind(lib, "XDefaultRootWindow", defaultRootWindow) && bind(lib, "XSync", sync) &&
               bind(lib, "XSetErrorHandler", setErrorHandler);
    }
};

// Owns the library handle and the connection together. Copying is off because a second owner would
// close both twice.
class X11Screen final : public ScreenContext {
public:
    X11Screen(void* library, const X11Functions& functions, Display* display)
        : m_library(library), x(functions), display(display) {}
    ~X11Screen() override {
        // closeDisplay is code of the library, so it is called before the handle is given up.
        x.closeDisplay(display);
        dlclose(m_library);
    }
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

private:
    void* m_library;

public:
    const X11Functions x;
    Display* const display;
};

// Xlib's default error handler ends the process; while a ramp is read or
// loaded, errors are only noted. Main thread only, like the callers.
bool g_xErrorSeen = false;
// Runs inside Xlib, which ignores the return value; the flag is the only way the error reaches
// failed().
int noteXError(Display*, XErrorEvent*) {
    g_xErrorSeen = true;
    return 0;
}

// Swaps the error handler for the length of a scope. The handler is process-wide and the flag is
// shared, so traps must not be nested: an inner one would clear what the outer one had noted.
class XErrorTrap {
public:
    explicit XErrorTrap(const X11Screen& screen) : m_screen(screen) {
        g_xErrorSeen = false;
        m_previous = m_screen.x.setErrorHandler(noteXError);
    }
    // Errors that arrive after this point go to the previous handler, so once a request without a
    // reply was sent, failed() has to run before the trap ends.
    ~XErrorTrap() { m_screen.x.setErrorHandler(m_previous); }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server's answers to everything sent so far.
    bool failed() {
        // A gamma load has no reply, so its error may show up only after this round trip. False
        // keeps the queued events.
        m_screen.x.sync(m_screen.display, False);
        return g_xErrorSeen;
    }

private:
    const X11Screen& m_screen;
    XErrorHandler m_previous = nullptr;
};

// Linear resampling between the 256 levels and a CRTC's own ramp size; equal
// sizes copy the entries unchanged.
void resample(const unsigned short* in, int inSize, unsigned short* out, int outSize) {
    if (inSize <= 0 || outSize <= 0) return;
    // One output entry would divide by zero below, and one input entry has no neighbour to blend
    // with.
    if (outSize == 1 || inSize == 1) {
        for (int j = 0; j < outSize; ++j) out[j] = in[0];
        return;
    }
    for (int j = 0; j < outSize; ++j) {
        // Maps the first and last entries onto each other. From 256 to 1024 levels, j = 1023 gives
        // x = 255, and j = 512 gives about 127.62; on an identity ramp that blends 32639 and 32896
        // into 32800.
        const double x = double(j) * (inSize - 1) / (outSize - 1);
        const int i = int(x);
        const double f = x - i;
        double v = in[i];
        // The last output entry lands on the last input entry, which has no successor to read.
        if (i + 1 < inSize) v += (double(in[i + 1]) - double(in[i])) * f;
        out[j] = static_cast<unsigned short>(std::lround(v));
    }
}

struct XrandrFunctions {
    decltype(&XRRQueryExtension) queryExtension = nullptr;
    decltype(&XRRQueryVersion) queryVersion = nullptr;
    decltype(&XRRGetScreenResources) getScreenResources = nullptr;
    decltype(&XRRGetScreenResourcesCurrent) getScreenResourcesCurrent = nullptr;  // RandR 1.3
    decltype(&XRRFreeScreenResources) freeScreenResources = nullptr;
    decltype(&XRRGetCrtcInfo) getCrtcInfo = nullptr;
    decltype(&XRRFreeCrtcInfo) freeCrtcInfo = nullptr;
    decltype(&XRRGetCrtcGammaSize) getCrtcGammaSize = nullptr;
    decltype(&XRRGetCrtcGamma) getCrtcGamma = nullptr;
    decltype(&XRRSetCrtcGamma) setCrtcGamma = nullptr;
    decltype(&XRRAllocGamma) allocGamma = nullptr;
    decltype(&XRRFreeGamma) freeGamma = nullptr;
};

class XrandrLibrary final : public GammaLibrary {
public:
    explicit XrandrLibrary(void* library) : m_library(library) {
        // Optional, so its result is ignored; screenResources() falls back to the older call when
        // this stays null.
        bind(library, "XRRGetScreenResourcesCurrent", r.getScreenResourcesCurrent);
        // The single & is deliberate in effect: unlike &&, it runs each bind even after one has
        // failed, so the fields are filled independently.
        const bool common = bind(library, "XRRQueryExtension", r.queryExtension) &
                            bind(library, "XRRQueryVersion", r.queryVersion) &
                            bind(library, "XRRGetScreenResources", r.getScreenResources) &
                            bind(library, "XRRFreeScreenResources", r.freeScreenResources) &
                            bind(library, "XRRGetCrtcGammaSize", r.getCrtcGammaSize);
        // freeGamma is needed by setHelpers too. With &&, a missing XRRGetCrtcInfo would leave it
        // unbound and disable setting along with reading.
        const bool getHelpers = bind(library, "XRRGetCrtcInfo", r.getCrtcInfo) &
                                bind(library, "XRRFreeCrtcInfo", r.freeCrtcInfo) &
                                bind(library, "XRRFreeGamma", r.freeGamma);
        const bool setHelpers = bind(library, "XRRAllocGamma", r.allocGamma) && r.freeGamma;
        // A function counts as found only with the helpers it needs.
        void* get = dlsym(library, "XRRGetCrtcGamma");
        void* set = dlsym(library, "XRRSetCrtcGamma");
        r.getCrtcGamma = reinterpret_cast<decltype(r.getCrtcGamma)>(get);
        r.setCrtcGamma = reinterpret_cast<decltype(r.setCrtcGamma)>(set);
        // These two, not the raw pointers in r, decide whether getRamp and setRamp may run. A
        // library without XRRAllocGamma can thus still read ramps while setFunction() is null.
        m_get = common && getHelpers ? get : nullptr;
        m_set = common && setHelpers ? set : nullptr;
    }
    ~XrandrLibrary() override { dlclose(m_library); }
    XrandrLibrary(const XrandrLibrary&) = delete;
    XrandrLibrary& operator=(const XrandrLibrary&) = delete;

    const void* getFunction() const override { return m_get; }
    const void* setFunction() const override { return m_set; }

    int getRamp(ScreenContext& context, Ramp& ramp) override {
        auto* screen = dynamic_cast<X11Screen*>(&context);
        // hasCrtcGamma also sets m_current, which screenResources reads, so it has to come first.
        if (!screen || !m_get || !hasCrtcGamma(*screen)) return 0;
        XErrorTrap trap(*screen);
        XRRScreenResources* resources = screenResources(*screen);
        if (!resources) return 0;
        // The first lit CRTC stands for the screen; an unlit one only when
        // nothing is lit.
        RRCrtc chosen = 0;
        for (int c = 0; c < resources->ncrtc; ++c) {
            const RRCrtc crtc = resources->crtcs[c];
            // A CRTC without a gamma table can't be chosen, not even as the fallback.
            if (r.getCrtcGammaSize(screen->display, crtc) <= 0) continue;
            if (!chosen) chosen = crtc;
            XRRCrtcInfo* info = r.getCrtcInfo(screen->display, resources, crtc);
            const bool lit = info && info->mode != None;
            if (info) r.freeCrtcInfo(info);
            if (lit) {
                chosen = crtc;
                break;
            }
        }
        int result = 0;
        if (chosen) {
            XRRCrtcGamma* gamma = r.getCrtcGamma(screen->display, chosen);
            if (gamma && gamma->size > 0 && gamma->red && gamma->green && gamma->blue) {
                Ramp read;
                resample(gamma->red, gamma->size, read.red.data(), kRampLevels);
                resample(gamma->green, gamma->size, read.green.data(), kRampLevels);
                resample(gamma->blue, gamma->size, read.blue.data(), kRampLevels);
                // Written only after all three channels were resampled; a CRTC that gives no gamma
                // leaves the caller's ramp alone. The return value, not the ramp, tells whether
                // the read counts.
                ramp = read;
                result = 1;
            }
            if (gamma) r.freeGamma(gamma);
        }
        r.freeScreenResources(resources);
        // The server is asked last, so an error from any request above turns the result into 0.
        return trap.failed() ? 0 : result;
    }

    int setRamp(ScreenContext& context, const Ramp& ramp) override {
        auto* screen = dynamic_cast<X11Screen*>(&context);
        if (!screen || !m_set || !hasCrtcGamma(*screen)) return 0;
        XErrorTrap trap(*screen);
        XRRScreenResources* resources = screenResources(*screen);
        if (!resources) return 0;
        // Every CRTC makes up the whole screen.
        int loaded = 0;
        bool allocated = true;
        for (int c = 0; c < resources->ncrtc; ++c) {
            const RRCrtc crtc = resources->crtcs[c];
            const int size = r.getCrtcGammaSize(screen->display, crtc);
            if (size <= 0) continue;
            XRRCrtcGamma* gamma = r.allocGamma(size);
            if (!gamma) {
                // The other CRTCs still get the ramp, but the call as a whole reports 0. A result
                // of 0 therefore doesn't mean that the screen is unchanged.
                allocated = false;
                continue;
            }
            // Each CRTC may have its own table size, so the ramp is resampled anew for each one.
            resample(ramp.red.data(), kRampLevels, gamma->red, size);
            resample(ramp.green.data(), kRampLevels, gamma->green, size);
            resample(ramp.blue.data(), kRampLevels, gamma->blue, size);
            r.setCrtcGamma(screen->display, crtc, gamma);
            // Xlib has copied the entries into its request by now, so the table can go before the
            // server has handled it.
            r.freeGamma(gamma);
            ++loaded;
        }
        r.freeScreenResources(resources);
        const bool failed = trap.failed();
        // loaded counts requests sent, not accepted; the trap supplies the server's verdict. With
        // no CRTC that has a gamma table, loaded stays 0 and so does the result.
        return loaded > 0 && allocated && !failed ? 1 : 0;
    }

private:
    // CRTC gamma came with RandR 1.2.
    bool hasCrtcGamma(X11Screen& screen) {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        if (!r.queryExtension(screen.display, &eventBase, &errorBase)) return false;
        if (!r.queryVersion(screen.display, &major, &minor)) return false;
        // Version 1.2 passes the check below but leaves m_current false; 1.3 and 2.0 set both.
        m_current = major > 1 || (major == 1 && minor >= 3);
        return major > 1 || (major == 1 && minor >= 2);
    }

    // The caller owns the result and must give it to freeScreenResources; null means the query
    // failed.
    XRRScreenResources* screenResources(X11Screen& screen) {
        const Window root = screen.x.defaultRootWindow(screen.display);
        // The current configuration needs no probe of the outputs.
        if (m_current && r.getScreenResourcesCurrent)
            return r.getScreenResourcesCurrent(screen.display, root);
        return r.getScreenResources(screen.display, root);
    }

    void* m_library;
    XrandrFunctions r;
    void* m_get = nullptr;
    void* m_set = nullptr;
    bool m_current = false;
};

// The context and the library come from separate dlopen calls and own their handles separately, so
// a caller may release them in either order.
class X11Platform final : public GammaPlatform {
public:
    std::unique_ptr<ScreenContext> screenContext() override {
        void* library = openLibrary(kX11Library);
        if (!library) return nullptr;
        X11Functions x;
        if (!x.bindAll(library)) {
            // Until an X11Screen exists nothing else owns the handle, so each early return has to
            // close it.
            dlclose(library);
            return nullptr;
        }
        Display* display = x.openDisplay(nullptr);
        if (!display) {
            dlclose(library);
            return nullptr;
        }
        return std::make_unique<X11Screen>(library, x, display);
    }

    std::unique_ptr<GammaLibrary> loadLibrary() override {
        void* library = openLibrary(kXrandrLibrary);
        if (!library) return nullptr;
        // Made even when functions are missing; the caller learns that from a null getFunction()
        // or setFunction().
        return std::make_unique<XrandrLibrary>(library);
    }
};

}  // namespace

// RandR's ramp entries and ours are one type.
static_assert(std::is_same<std::uint16_t, unsigned short>::value, "16-bit ramp entries");

// Opens nothing yet: a missing library or display shows only as null from the platform's own
// methods.
std::unique_ptr<GammaPlatform> createPlatform() {
    return std::make_unique<X11Platform>();
}

}  // namespace KtVoGamma
