#pragma once

// The exact version of the running system in four numbers, compared field by
// field in this order.
struct WindowsVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;

    bool operator<(const WindowsVersion& other) const;
    bool operator==(const WindowsVersion& other) const;
};

// Copies the version into `out` (nothing without it). Computed on the first
// call from three sources, the greatest winning: the registry's current
// version values, the kernel's own numbers and the kernel file's version.
// Main thread.
void getWindowsVersion(WindowsVersion* out);

// The choice of the three sources, exposed for tests.
WindowsVersion chooseWindowsVersion(const WindowsVersion& registry, const WindowsVersion& kernelCall,
                                    const WindowsVersion& kernelFile);
// The registry's part: "CurrentMajorVersionNumber", "CurrentMinorVersionNumber",
// "UBR" and the text "CurrentBuildNumber"; missing values stay 0.
WindowsVersion registryWindowsVersion();
