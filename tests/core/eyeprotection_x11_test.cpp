// Eye protection through the real X11 back end: without a display it fails
// cleanly; on an Xvfb server of the test's own it loads and restores ramps.
#include <gtest/gtest.h>

#include "../../platform/gamma/gamma.h"
#include "session/gammaramp.h"
#include "session/ktvocore.h"
#include "theme_logcapture.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <memory>

namespace {

// Sets or removes an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // The old state is read in the initializer list, before the body changes anything. Whether the
    // variable existed is kept apart from its value, because qgetenv gives an empty array both for
    // an unset variable and for one set to nothing.
    ScopedEnv(const char* name, const QByteArray& value, bool set = true)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class RealBackendTest : public ::testing::Test {
protected:
    // The core is one instance for the whole process, so the flag and the saved ramp are cleared
    // directly. Going through setEyeProtectionMode would involve the display.
    void SetUp() override {
        KtVoCore::Internal::setGammaPlatformFactoryForTests({});
        KtVoCore::Internal::resetSavedGammaRampForTests();
        core->m_eyeProtection = false;
    }
    // Runs after a failed ASSERT too, so a test that stopped with the mode on does not leave it on
    // for the next.
    void TearDown() override {
        KtVoCore::Internal::resetSavedGammaRampForTests();
        core->m_eyeProtection = false;
    }
    CKtVoCore* core = CKtVoCore::instance();
};

TEST_F(RealBackendTest, NoDisplayFailsCleanly) {
    // Qt's offscreen platform needs no X server, so taking DISPLAY away touches the gamma back end
    // alone.
    ASSERT_EQ(qgetenv("QT_QPA_PLATFORM"), "offscreen");
    ScopedEnv noDisplay("DISPLAY", QByteArray(), false);
    ThemeLogCapture log;
    EXPECT_FALSE(core->setEyeProtectionMode(true));
    EXPECT_FALSE(core->isEyeProtectionModeEnabled());
    EXPECT_EQ(log.count("GetDC is null"), 1) << log.all().join('\n').toStdString();
    // Off while off is refused before the display is asked.
    EXPECT_FALSE(core->setEyeProtectionMode(false));
}

// An X server of the test's own: Xvfb picks a free display number and writes
// it to its standard output once it accepts clients.
class Xvfb {
public:
    bool start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) return false;
        m_process.setProgram(program);
        // With -displayfd 1 the number arrives on standard output; the separate channels keep the
        // server's messages out of it.
        m_process.setArguments(
            {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000)) return false;
        QByteArray out;
        // At most 60 turns of 250 ms. Waiting for the line break matters because a number may
        // arrive in pieces: "1", then "02\n" is display 102, not 1. Output is read before the
        // state is checked, so the last words of an ending server are kept.
        for (int waited = 0; waited < 15000 && !out.contains('\n'); waited += 250) {
            m_process.waitForReadyRead(250);
            out += m_process.readAllStandardOutput();
            if (m_process.state() != QProcess::Running) break;
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (!ok) return false;
        display = ":" + QByteArray::number(number);
        return true;
    }
    ~Xvfb() {
        // A polite stop comes first, so the server can remove its own lock and socket; kill
        // follows after five seconds.
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QByteArray display;

private:
    QProcess m_process;
};

// The channels differ so that a swap shows: at level 128 red is about 37,800, green 32,896 and
// blue about 28,700. All three meet at 0 and 65535.
KtVoGamma::Ramp curve() {
    KtVoGamma::Ramp ramp;
    for (int i = 0; i < KtVoGamma::kRampLevels; ++i) {
        const double x = i / 255.0;
        ramp.red[i] = std::uint16_t(std::lround(65535 * std::pow(x, 0.8)));
        ramp.green[i] = std::uint16_t(std::lround(65535 * x));
        ramp.blue[i] = std::uint16_t(std::lround(65535 * std::pow(x, 1.2)));
    }
    return ramp;
}

// Entry by entry; a server whose ramps are not 256 long resamples a little.
void expectNear(const KtVoGamma::Ramp& actual, const KtVoGamma::Ramp& expected) {
    for (int i = 0; i < KtVoGamma::kRampLevels; ++i) {
        ASSERT_NEAR(actual.red[i], expected.red[i], 64) << i;
        ASSERT_NEAR(actual.green[i], expected.green[i], 64) << i;
        ASSERT_NEAR(actual.blue[i], expected.blue[i], 64) << i;
    }
}

TEST_F(RealBackendTest, XvfbTakesTheDimmedRampAndGetsItsOwnBack) {
    Xvfb server;
    if (!server.start()) GTEST_SKIP() << "no Xvfb on this machine";
    // Declared after the server and so undone before it: library, screen and platform go first,
    // then DISPLAY is restored, then the server stops.
    ScopedEnv display("DISPLAY", server.display);

    auto platform = KtVoCore::Internal::createSystemGammaPlatformForTests();
    auto screen = platform->screenContext();
    ASSERT_TRUE(screen) << "cannot open " << server.display.constData();
    auto library = platform->loadLibrary();
    ASSERT_TRUE(library);
    ASSERT_TRUE(library->getFunction());
    ASSERT_TRUE(library->setFunction());
    if (library->setRamp(*screen, curve()) != 1) GTEST_SKIP() << "this Xvfb has no CRTC gamma";

    KtVoGamma::Ramp read;
    ASSERT_EQ(library->getRamp(*screen, read), 1);
    expectNear(read, curve());

    ASSERT_TRUE(core->setEyeProtectionMode(true));
    ASSERT_EQ(library->getRamp(*screen, read), 1);
    KtVoGamma::Ramp dimmed;
    // The top level is 178 * 255 = 45390, about 69 percent of 65535, so the product fits 16 bits.
    for (int i = 0; i < KtVoGamma::kRampLevels; ++i)
        dimmed.red[i] = dimmed.green[i] = dimmed.blue[i] = std::uint16_t(178 * i);
    expectNear(read, dimmed);

    // A repeated "on" is refused. Had it saved the current ramp again, that would be the dimmed
    // one, and switching off could not bring curve() back.
    EXPECT_FALSE(core->setEyeProtectionMode(true));
    ASSERT_TRUE(core->setEyeProtectionMode(false));
    ASSERT_EQ(library->getRamp(*screen, read), 1);
    expectNear(read, curve());
}

}  // namespace
