// Screenshots need a real X server: with DISPLAY set, this binary runs on
// xcb (Xvfb in CI) instead of the offscreen platform the test main picks.
// QtWebEngine composites in software there too.
#include <QByteArray>
#include <QtGlobal>

#include "ktvotest.h"

namespace {

const bool kXcbWhenDisplayed = [] {
    KtVoTest::adoptSharedDisplay();
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_QUICK_BACKEND", "software");
    return true;
}();

}  // namespace
