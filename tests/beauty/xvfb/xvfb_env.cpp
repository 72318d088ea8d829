// Screenshots need a real X server: with DISPLAY set (the shared Xvfb under
// CTest), this binary runs on xcb instead of the offscreen platform.
#include "ktvotest.h"

#include <QtGlobal>

namespace {

const bool kXcbWhenDisplayed = [] {
    KtVoTest::adoptSharedDisplay();
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // The panel is a translucent popup: without this the xcb plug-in gives it
    // a GLX window, whose Mesa driver keeps one-time allocations to the end.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    return true;
}();

}  // namespace
