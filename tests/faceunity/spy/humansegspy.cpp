// A segmentation plug-in that records what the beauty library asks of it.
// Tests copy it into the program folder under the real plug-in's name.
#include "ikthumansegplugin.h"

#include <QColor>
#include <QStringList>

#include <mutex>

#define SPY_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex& callsMutex() {
    static std::mutex m;
    return m;
}
QStringList& calls() {
    static QStringList c;
    return c;
}
void note(const QString& call) {
    std::lock_guard<std::mutex> lock(callsMutex());
    calls().append(call);
}

class HumanSegSpy : public IKtHumanSegPlugin {
public:
    HumanSegSpy() { note(QStringLiteral("create")); }
    ~HumanSegSpy() override { note(QStringLiteral("destroy")); }
    bool init() override {
        note(QStringLiteral("init"));
        return true;
    }
    void setMode(int mode) override { note(QStringLiteral("setMode(%1)").arg(mode)); }
    void setBackground(const QString& path) override { note(QStringLiteral("setBackground(%1)").arg(path)); }
    void setValue(double value) override { note(QStringLiteral("setValue(%1)").arg(value)); }
    // Composites a flat colour, so callers can tell the plug-in's picture.
    bool process(QImage& out, uchar* rgba, int width, int height) override {
        note(QStringLiteral("process(%1x%2)").arg(width).arg(height));
        if (!rgba || width <= 0 || height <= 0) return false;
        out = QImage(width, height, QImage::Format_RGBA8888);
        out.fill(QColor(0, 128, 255));
        return true;
    }
    void release() override { note(QStringLiteral("release")); }
};

}  // namespace

SPY_EXPORT IKtHumanSegPlugin* createKtHumanSegPlugin() { return new HumanSegSpy; }

// The calls so far; taking them empties the record.
SPY_EXPORT void ktHumanSegSpyTakeCalls(QStringList* out) {
    std::lock_guard<std::mutex> lock(callsMutex());
    *out = calls();
    calls().clear();
}
