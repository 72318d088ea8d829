// A library loaded by the crash handler tests after the handler's installation.
extern "C" int ktvoCrashProbe() {
    return 42;
}
