// The settings pages (Misc, Capture, AVFormat, AVFilter, Shader), the
// slider they share and the picture panel with the player widget's picture
// slots. Each page: Config set, applyToUi, controls edited, apply, Config read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

#include "avfilterconfigpage.h"
#include "avformatconfigpage.h"
#include "avplayer.h"
#include "captureconfigpage.h"
#include "config.h"
#include "ktvotest.h"
#include "miscpage.h"
#include "qtav_libavfilter.h"
#include "qtav_testcontrol.h"
#include "qtav_videorenderer.h"
#include "qtavtest.h"
#include "shaderpage.h"
#include "slider.h"
#include "videoeqconfigpage.h"

using namespace QtAVTest;

namespace {

// Config is one instance for the whole process, so the settings are reset both before and after a
// test; a value left behind would otherwise show up in the next test's page.
class PagesTest : public ::testing::Test {
protected:
    void SetUp() override { resetSettings(); }
    void TearDown() override {
        // The chooser hook is static and the capture test gives it a lambda that refers to its
        // local variables. It must be gone once that test has ended, even when an ASSERT left the
        // body early.
        CaptureConfigPage::setFolderChooserForTesting(nullptr);
        resetSettings();
    }
    Config& c = Config::instance();
};

// Looks a control up by type and object name, so renaming a control in a page breaks these tests.
// A fatal ASSERT needs a function returning void, so a missing control is reported with EXPECT and
// a null pointer is returned.
template <typename T>
T* child(QWidget& page, const char* name) {
    T* w = page.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Opens URLs handed to the desktop, instead of a file browser.
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls the handler by its slot name, here "open", so this has to stay a slot
    // with a QUrl argument in a Q_OBJECT class.
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

TEST_F(PagesTest, MiscTable) {
    // One round trip: store fills Config, shown checks the controls after applyToUi(), and applied
    // checks Config after apply(). The shown functions get the page as an argument because it is
    // created later, in the loop.
    struct Row {
        const char* what;
        std::function<void()> store;
        std::function<void(MiscPage&)> shown;
        std::function<void()> applied;
    };
    // Text that matches no entry leaves its combo box at index -1, and apply() then leaves an
    // empty string in Config: "vulkan" and "info" both end as "". An OpenGL type outside the list,
    // here 7, ends as 0.
    const std::vector<Row> rows = {
        {"ANGLE lower case", [&] { c.setANGLEPlatform("d3d11"); },
         [](MiscPage& p) {
             // The entry is in capitals while Config keeps the name in lower case, so the lookup
             // must ignore case and the way back must convert.
             EXPECT_EQ(child<QComboBox>(p, "ANGLEPlatform")->currentText(), "D3D11");
         },
         [&] { EXPECT_EQ(c.ANGLEPlatform(), "d3d11"); }},
        {"ANGLE upper case", [&] { c.setANGLEPlatform("WARP"); },
         [](MiscPage& p) {
             EXPECT_EQ(child<QComboBox>(p, "ANGLEPlatform")->currentText(), "WARP");
         },
         [&] { EXPECT_EQ(c.ANGLEPlatform(), "warp"); }},
        {"ANGLE unknown", [&] { c.setANGLEPlatform("vulkan"); },
         [](MiscPage& p) { EXPECT_EQ(child<QComboBox>(p, "ANGLEPlatform")->currentIndex(), -1); },
         [&] { EXPECT_EQ(c.ANGLEPlatform(), ""); }},
        {"log unknown", [&] { c.setLogLevel("info"); },
         [](MiscPage& p) { EXPECT_EQ(child<QComboBox>(p, "logLevel")->currentIndex(), -1); },
         [&] { EXPECT_EQ(c.logLevel(), ""); }},
        {"log empty", [&] { c.setLogLevel(""); },
         [](MiscPage& p) { EXPECT_EQ(child<QComboBox>(p, "logLevel")->currentIndex(), -1); },
         [&] { EXPECT_EQ(c.logLevel(), ""); }},
        {"log any case", [&] { c.setLogLevel("DEBUG"); },
         [](MiscPage& p) { EXPECT_EQ(child<QComboBox>(p, "logLevel")->currentText(), "debug"); },
         [&] { EXPECT_EQ(c.logLevel(), "debug"); }},
        {"OpenGL type 7", [&] { c.setOpenGLType(Config::OpenGLType(7)); },
         [](MiscPage& p) { EXPECT_EQ(child<QComboBox>(p, "openGLType")->currentIndex(), -1); },
         [&] { EXPECT_EQ(int(c.openGLType()), 0); }},
        {"OpenGL software", [&] { c.setOpenGLType(Config::Software); },
         [](MiscPage& p) {
             EXPECT_EQ(child<QComboBox>(p, "openGLType")->currentText(), "Software");
         },
         [&] { EXPECT_EQ(c.openGLType(), Config::Software); }},
        {"clamped sizes",
         [&] {
             c.setPreviewWidth(0);
             c.setPreviewHeight(2000);
         },
         [](MiscPage& p) {
             // Both ends are tried with one value each: a width of 0 shows as 1, a height of 2000
             // as 1080. Apply stores what is shown, so the out-of-range numbers are gone from
             // Config afterwards.
             EXPECT_EQ(child<QSpinBox>(p, "previewWidth")->value(), 1);
             EXPECT_EQ(child<QSpinBox>(p, "previewHeight")->value(), 1080);
         },
         [&] {
             EXPECT_EQ(c.previewWidth(), 1);
             EXPECT_EQ(c.previewHeight(), 1080);
         }},
        {"clamped time-out and buffer",
         [&] {
             c.setTimeout(-3);
             c.setBufferValue(-5);
         },
         [](MiscPage& p) {
             // Negative input stops at the lowest value of each control: -3 becomes -0.5 and -5
             // becomes -1.
             EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(p, "timeout")->value(), -0.5);
             EXPECT_EQ(child<QSpinBox>(p, "bufferValue")->value(), -1);
         },
         [&] {
             EXPECT_DOUBLE_EQ(c.timeout(), -0.5);
             EXPECT_EQ(c.bufferValue(), -1);
         }},
        {"fps decimals", [&] { c.setForceFrameRate(29.976); },
         [](MiscPage& p) {
             // The spin box keeps two decimals, so 29.976 is rounded to 29.98, and merely showing
             // and applying the page stores the rounded number.
             EXPECT_DOUBLE_EQ(child<QDoubleSpinBox>(p, "forceFrameRate")->value(), 29.98);
         },
         [&] { EXPECT_DOUBLE_EQ(c.forceFrameRate(), 29.98); }},
        {"flags",
         [&] {
             c.setPreviewEnabled(false);
             c.setAbortOnTimeout(false);
             c.setEGL(true);
         },
         [](MiscPage& p) {
             EXPECT_FALSE(child<QCheckBox>(p, "previewEnabled")->isChecked());
             EXPECT_FALSE(child<QCheckBox>(p, "abortOnTimeout")->isChecked());
             EXPECT_TRUE(child<QCheckBox>(p, "EGL")->isChecked());
             // The EGL box is disabled but still shows the stored state, and apply() must carry
             // that state through instead of dropping it.
             EXPECT_FALSE(child<QCheckBox>(p, "EGL")->isEnabled());
             EXPECT_FALSE(child<QSpinBox>(p, "notifyInterval")->isEnabled());
             EXPECT_EQ(child<QSpinBox>(p, "notifyInterval")->value(), 0);
         },
         [&] {
             EXPECT_FALSE(c.previewEnabled());
             EXPECT_FALSE(c.abortOnTimeout());
             EXPECT_TRUE(c.EGL());
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // SetUp() runs once for the whole table, so each row needs its own reset to keep the
        // previous row's values out.
        resetSettings();
        r.store();
        MiscPage page;
        page.applyToUi();
        // The controls are checked before apply(), since apply() may rewrite the very values that
        // the row stored.
        r.shown(page);
        page.apply();
        r.applied();
    }
}

TEST_F(PagesTest, MiscWritesNothingBeforeApply) {
    MiscPage page;
    EXPECT_EQ(page.name(), "Misc");
    page.applyToUi();
    // The spy starts after applyToUi(), so it counts what the edits below cause and nothing from
    // filling the page.
    QSignalSpy changed(&c, &Config::changed);
    child<QSpinBox>(page, "previewWidth")->setValue(77);
    child<QComboBox>(page, "logLevel")->setCurrentText("all");
    child<QCheckBox>(page, "previewEnabled")->toggle();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_NE(c.previewWidth(), 77);
    // The next applyToUi (Cancel) shows Config again.
    page.cancel();
    // The edit to 77 is dropped because cancelling reads Config again; nothing had to be undone in
    // Config itself.
    EXPECT_EQ(child<QSpinBox>(page, "previewWidth")->value(), c.previewWidth());
    // Apply of an unchanged page changes nothing.
    page.apply();
    // The page now equals Config, so apply() writes equal values, and these must not raise the
    // changed signal. The count covers the whole test, edits and cancel included.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PagesTest, CaptureFormatDirAndQuality) {
    c.setCaptureFormat("jpg");
    CaptureConfigPage page;
    EXPECT_EQ(page.name(), "Capture");
    auto* format = child<QComboBox>(page, "captureFormat");
    EXPECT_EQ(format->itemText(0), "Original");
    // Index 0 is taken by "Original", so an image format can only be found from index 1 on.
    ASSERT_GE(format->findText("png"), 1);
    page.applyToUi();
    EXPECT_EQ(format->currentText(), "jpg");
    // A stored format in another case keeps the entry, and Apply stores that entry.
    c.setCaptureFormat("PNG");
    page.applyToUi();
    // The lookup minds the case here, unlike the log level on the Misc page, where "DEBUG" finds
    // "debug". "png" is in the list, so "PNG" misses it by case alone and the earlier selection
    // stays.
    EXPECT_EQ(format->currentText(), "jpg");
    page.apply();
    EXPECT_EQ(c.captureFormat(), "jpg");
    format->setCurrentIndex(0);
    page.apply();
    EXPECT_EQ(c.captureFormat(), "Original");

    // Config's own changes reach the page at once.
    c.setCaptureQuality(42);
    // No applyToUi() lies between the setter and this check: the page follows Config's signals for
    // quality and folder.
    EXPECT_EQ(child<Slider>(page, "captureQuality")->value(), 42);
    c.setCaptureDir("/pictures/a");
    auto* dir = child<QLineEdit>(page, "captureDir");
    EXPECT_EQ(dir->text(), "/pictures/a");
    // The folder cannot be typed in; on the page it changes through the dialog button.
    EXPECT_FALSE(dir->isEnabled());

    // The folder dialog: cancelled keeps the text; a choice waits for Apply.
    QStringList asked;
    QString answer;
    // The hook replaces the modal dialog, which would block the test until someone closed it. The
    // answer is captured by reference, so assigning to it changes what the next click returns.
    // Title and start folder are recorded together, to check that the dialog opens at the folder
    // shown.
    CaptureConfigPage::setFolderChooserForTesting([&](const QString& title, const QString& start) {
        asked << title + "|" + start;
        return answer;
    });
    // The answer is still a null string here, which stands for a cancelled dialog.
    child<QToolButton>(page, "selectSaveDir")->click();
    EXPECT_EQ(asked, QStringList{"Save dir|/pictures/a"});
    EXPECT_EQ(dir->text(), "/pictures/a");
    answer = "/pictures/b";
    child<QToolButton>(page, "selectSaveDir")->click();
    EXPECT_EQ(dir->text(), "/pictures/b");
    // The line edit already shows the new folder, but Config keeps the old one until apply().
    EXPECT_EQ(c.captureDir(), "/pictures/a");
    page.apply();
    EXPECT_EQ(c.captureDir(), "/pictures/b");

    // Browse hands the folder to the desktop as a local-file URL.
    UrlSink sink;
    QDesktopServices::setUrlHandler("file", &sink, "open");
    child<QToolButton>(page, "browseCaptureDir")->click();
    // The handler is removed while the sink is still alive. The URL has arrived by then, because
    // the click runs the slot directly.
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(sink.urls, QList<QUrl>{QUrl("file:///pictures/b")});
}

TEST_F(PagesTest, AVFormatRangesAndBinding) {
    AVFormatConfigPage page;
    EXPECT_EQ(page.objectName(), "avformat");
    EXPECT_EQ(page.name(), "AVFormat");
    auto* probe = child<QSpinBox>(page, "probeSize");
    auto* analyze = child<QSpinBox>(page, "analyzeDuration");
    EXPECT_EQ(probe->minimum(), 0);
    // This is the largest int, and so the most a QSpinBox can hold. Config keeps the probe size
    // unsigned, so the upper half of the unsigned range has no place in the control.
    EXPECT_EQ(probe->maximum(), 2147483647);
    EXPECT_EQ(analyze->maximum(), 2147483647);
    c.setAvformatOptionsEnabled(true);
    // The two numbers start at opposite ends and are swapped by the edits below: probe size goes
    // from the maximum to 0, analyze duration from 0 to the maximum. Mixing up the two controls
    // would show at once.
    c.setProbeSize(2147483647u);
    c.setAnalyzeDuration(0);
    c.setAvioDirect(true);
    c.setAvformatExtra("fflags=nobuffer");
    page.applyToUi();
    EXPECT_EQ(probe->value(), 2147483647);
    EXPECT_TRUE(child<QCheckBox>(page, "avioDirect")->isChecked());
    EXPECT_EQ(child<QLineEdit>(page, "avformatExtra")->text(), "fflags=nobuffer");
    probe->setValue(0);
    analyze->setValue(2147483647);
    child<QCheckBox>(page, "avformatOptionsEnabled")->setChecked(false);
    child<QLineEdit>(page, "avformatExtra")->setText("a=1 b=2");
    page.apply();
    EXPECT_EQ(c.probeSize(), 0u);
    EXPECT_EQ(c.analyzeDuration(), 2147483647);
    EXPECT_FALSE(c.avformatOptionsEnabled());
    EXPECT_EQ(c.avformatExtra(), "a=1 b=2");
}

TEST_F(PagesTest, AVFilterListsDescribesAndStoresTheOptionsText) {
    const QStringList video = QtAV::LibAVFilter::videoFilters();
    const QStringList audio = QtAV::LibAVFilter::audioFilters();
    ASSERT_FALSE(video.isEmpty());
    ASSERT_FALSE(audio.isEmpty());
    // The lists depend on how the installed FFmpeg was built, so only two common filters are
    // named, one of each kind. "volume" must be missing from the video list, which shows that the
    // kinds are kept apart.
    EXPECT_TRUE(video.contains("negate"));
    EXPECT_TRUE(audio.contains("volume"));
    EXPECT_FALSE(video.contains("volume"));
    EXPECT_EQ(QtAV::LibAVFilter::filterDescription("nothere"), QString());

    AVFilterConfigPage page;
    EXPECT_EQ(page.objectName(), "avfilter");
    EXPECT_EQ(page.name(), "AVFilter");
    // The first filter's description shows at once.
    EXPECT_EQ(child<QLabel>(page, "videoDescription")->text(),
              QtAV::LibAVFilter::filterDescription(video.first()));
    // Without this check the comparison above would also pass with two empty texts.
    EXPECT_FALSE(child<QLabel>(page, "videoDescription")->text().isEmpty());
    EXPECT_EQ(child<QLabel>(page, "audioDescription")->text(),
              QtAV::LibAVFilter::filterDescription(audio.first()));
    // Choosing a filter updates the description at once; no apply() is involved.
    child<QComboBox>(page, "videoFilters")->setCurrentText("negate");
    EXPECT_EQ(child<QLabel>(page, "videoDescription")->text(),
              QtAV::LibAVFilter::filterDescription("negate"));

    c.setAvfilterVideoOptions("negate");
    c.setAvfilterVideoEnable(true);
    page.applyToUi();
    EXPECT_EQ(child<QTextEdit>(page, "videoOptions")->toPlainText(), "negate");
    EXPECT_TRUE(child<QCheckBox>(page, "videoEnable")->isChecked());
    child<QTextEdit>(page, "audioOptions")->setPlainText("volume=volume=2.0");
    child<QCheckBox>(page, "audioEnable")->setChecked(true);
    // Chosen after the options text was typed, so the checks below also show that picking a filter
    // does not overwrite that text.
    child<QComboBox>(page, "audioFilters")->setCurrentText("volume");
    page.apply();
    EXPECT_EQ(c.avfilterAudioOptions(), "volume=volume=2.0");
    EXPECT_TRUE(c.avfilterAudioEnable());
    // The video options were shown but never edited, and must come back from the page as they
    // were.
    EXPECT_EQ(c.avfilterVideoOptions(), "negate");
}

TEST_F(PagesTest, ShaderTextsStayPlain) {
    ShaderPage page;
    EXPECT_EQ(page.name(), "Shader");
    // QTextEdit can guess that text with tags is HTML. The "<b>" pair would then vanish from
    // toPlainText(), and "&&" or "<" could change. Shader code needs each character kept, so the
    // page has to set and read it as plain text.
    const QString header = "uniform float u; // a<b && c>d <b>not bold</b>";
    c.setFragHeader(header);
    c.setFragSample("vec4 sample2d(sampler2D tex, vec2 pos, int p) { return vec4(1.0); }");
    c.setFragPostProcess("gl_FragColor.rgb = vec3(0.5);");
    c.setUserShaderEnabled(true);
    c.setIntermediateFBO(true);
    page.applyToUi();
    EXPECT_EQ(child<QTextEdit>(page, "fragHeader")->toPlainText(), header);
    EXPECT_TRUE(child<QCheckBox>(page, "intermediateFBO")->isChecked());
    child<QTextEdit>(page, "fragPostProcess")->setPlainText("gl_FragColor.r = 1.0;");
    child<QCheckBox>(page, "userShaderEnabled")->setChecked(false);
    page.apply();
    // The header was not edited, so this compares a full trip from Config through the page and
    // back.
    EXPECT_EQ(c.fragHeader(), header);
    EXPECT_EQ(c.fragPostProcess(), "gl_FragColor.r = 1.0;");
    EXPECT_FALSE(c.userShaderEnabled());
    EXPECT_TRUE(c.intermediateFBO());
}

// ---- Slider -------------------------------------------------------------------------

namespace {

// Asks the style where the handle is drawn. The option is filled by hand because
// QSlider::initStyleOption() is protected. initFrom() comes first and sets only what all widgets
// share; the slider's fields follow. The result holds for the current value only, so call it again
// after the value has changed.
QRect handleRect(Slider& s) {
    QStyleOptionSlider opt;
    opt.initFrom(&s);
    opt.orientation = s.orientation();
    opt.minimum = s.minimum();
    opt.maximum = s.maximum();
    opt.sliderPosition = s.sliderPosition();
    opt.sliderValue = s.value();
    opt.subControls = QStyle::SC_All;
    return s.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &s);
}

// Delivers the event directly and returns when the widget has handled it. "button" is the one that
// changed and "buttons" are those held afterwards: left and left for a press, none and left for a
// drag, left and none for a release.
void send(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

}  // namespace

TEST_F(PagesTest, SliderJumpsDragsAndHovers) {
    Slider s;
    s.setRange(0, 100);
    s.resize(220, 30);
    s.show();
    EXPECT_EQ(s.orientation(), Qt::Horizontal);
    // Without tracking, Qt reports mouse moves to a widget only while a button is held. The events
    // sent below go round that rule, so tracking needs a check of its own.
    EXPECT_TRUE(s.hasMouseTracking());
    QStringList order;
    // Both signals write into one list, because their order matters and two separate spies could
    // not show it.
    QObject::connect(&s, &QSlider::sliderMoved,
                     [&](int v) { order << QString("moved %1").arg(v); });
    QObject::connect(&s, &QSlider::sliderPressed, [&] { order << "pressed"; });
    QSignalSpy hover(&s, &Slider::onHover);

    // A groove click far right of the handle jumps there: moved, then pressed.
    send(s, QEvent::MouseButtonPress, QPoint(200, 15), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(order.size(), 2);
    EXPECT_TRUE(order.at(0).startsWith("moved "));
    EXPECT_EQ(order.at(1), "pressed");
    // The exact value depends on the handle width of the style in use. At x 200 of 220 it is well
    // above 80 in any case.
    EXPECT_GT(s.value(), 80);
    // The jump emits sliderPressed but does not start a drag, so the slider does not count as held
    // down.
    EXPECT_FALSE(s.isSliderDown());
    send(s, QEvent::MouseButtonRelease, QPoint(200, 15), Qt::LeftButton, Qt::NoButton);

    // A press on the handle is the ordinary one: a drag follows the mouse.
    s.setValue(0);
    order.clear();
    const QPoint onHandle = handleRect(s).center();
    send(s, QEvent::MouseButtonPress, onHandle, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(s.isSliderDown());
    // No "moved" entry here: that is what tells an ordinary press on the handle from a jump.
    EXPECT_EQ(order, QStringList{"pressed"});
    send(s, QEvent::MouseMove, onHandle + QPoint(100, 0), Qt::NoButton, Qt::LeftButton);
    // 100 of 220 pixels are about 45 percent of the width, so a value above 30 leaves room for
    // differences between styles.
    EXPECT_GT(s.value(), 30);
    send(s, QEvent::MouseButtonRelease, onHandle + QPoint(100, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(s.isSliderDown());

    // Hover without a button reports the position and the value under it.
    hover.clear();
    // Kept to show that hovering only reports and never moves the slider.
    const int value = s.value();
    send(s, QEvent::MouseMove, QPoint(5, 15), Qt::NoButton, Qt::NoButton);
    send(s, QEvent::MouseMove, QPoint(215, 15), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(hover.count(), 2);
    // The signal carries the x position first, then the value there. Close to either end the value
    // reaches the limit: x 5 gives 0 and x 215 gives 100.
    EXPECT_EQ(hover.at(0).at(0).toInt(), 5);
    EXPECT_EQ(hover.at(0).at(1).toInt(), 0);
    EXPECT_EQ(hover.at(1).at(0).toInt(), 215);
    EXPECT_EQ(hover.at(1).at(1).toInt(), 100);
    EXPECT_EQ(s.value(), value);

    QSignalSpy enter(&s, &Slider::onEnter);
    QSignalSpy leave(&s, &Slider::onLeave);
    QEvent in(QEvent::Enter);
    QEvent out(QEvent::Leave);
    QApplication::sendEvent(&s, &in);
    QApplication::sendEvent(&s, &out);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(leave.count(), 1);
}

// ---- Picture panel and the player's picture slots -----------------------------------

TEST_F(PagesTest, PicturePanelEnginesValuesAndReset) {
    VideoEQConfigPage eq;
    auto* engine = child<QComboBox>(eq, "engine");
    EXPECT_EQ(engine->count(), 1);
    EXPECT_EQ(engine->itemText(0), "libswscale");
    // The engines are passed as GLSL, then software, yet the list starts with "libswscale": the
    // page uses its own order, not the caller's.
    eq.setSupportedEngines({VideoEQConfigPage::EngineGLSL, VideoEQConfigPage::EngineSoftware});
    ASSERT_EQ(engine->count(), 2);
    EXPECT_EQ(engine->itemText(0), "libswscale");
    EXPECT_EQ(engine->itemText(1), "GLSL");

    QSignalSpy engineChanged(&eq, &VideoEQConfigPage::engineChanged);
    // Setting the engine that is already chosen must stay silent.
    eq.setEngine(eq.engine());
    EXPECT_EQ(engineChanged.count(), 0);
    engine->setCurrentIndex(1);
    EXPECT_EQ(eq.engine(), VideoEQConfigPage::EngineGLSL);
    EXPECT_GE(engineChanged.count(), 1);

    QSignalSpy b(&eq, &VideoEQConfigPage::brightnessChanged);
    QSignalSpy h(&eq, &VideoEQConfigPage::hueChanegd);
    QSignalSpy s(&eq, &VideoEQConfigPage::saturationChanged);
    QSignalSpy ct(&eq, &VideoEQConfigPage::contrastChanged);
    QPushButton* reset = eq.findChild<QPushButton*>("reset");
    ASSERT_NE(reset, nullptr);
    reset->click();
    // All sliders stand at 0, so this reset changes no value and emits nothing.
    EXPECT_EQ(b.count() + h.count() + s.count() + ct.count(), 0);
    child<Slider>(eq, "brightness")->setValue(50);
    child<Slider>(eq, "hue")->setValue(-100);
    // The sliders hold whole numbers, and the getters divide them by 100: 50 reads as 0.5 and -100
    // as -1.0. The signals carry the undivided slider value.
    EXPECT_DOUBLE_EQ(eq.brightness(), 0.5);
    EXPECT_DOUBLE_EQ(eq.hue(), -1.0);
    EXPECT_EQ(b.count(), 1);
    EXPECT_EQ(b.at(0).at(0).toInt(), 50);
    EXPECT_EQ(h.at(0).at(0).toInt(), -100);
    reset->click();
    // Brightness and hue each changed twice, once by the edit and once by the reset. Contrast
    // never left 0, so it has no signal at all.
    EXPECT_EQ(b.count(), 2);
    EXPECT_EQ(h.count(), 2);
    EXPECT_EQ(ct.count(), 0);
    EXPECT_DOUBLE_EQ(eq.brightness(), 0.0);
    QCheckBox* global = eq.findChild<QCheckBox*>("global");
    ASSERT_NE(global, nullptr);
    EXPECT_FALSE(global->isEnabled());
}

TEST_F(PagesTest, PlayerPictureSlotsTable) {
    // One call of the engine slot: the chosen engine, whether picture settings are accepted, the
    // renderer, and the calls expected on both sides.
    struct Row {
        VideoEQConfigPage::Engine engine;
        bool accepts;
        QtAV::VideoRendererId rendererId;
        QStringList renderer;  // the picture calls of the renderer
        QStringList engineCalls;
    };
    // The correction must act in one place only. Software: the engine gets 50 and -20, the
    // renderer zeros. GLSL accepted: the renderer gets 0.5 and -0.2, the engine zeros. GLSL
    // refused: each renderer value is followed by a 0, and the engine gets the values instead.
    // With the X11 renderer, the software engine does not force a pixel format.
    const std::vector<Row> rows = {
        {VideoEQConfigPage::EngineSoftware,
         true,
         QtAV::VideoRendererId_Widget,
         {"forcePreferredPixelFormat(true)", "setPreferredPixelFormat(4)", "setBrightness(0)",
          "setContrast(0)", "setHue(0)", "setSaturation(0)"},
         {"setBrightness(50)", "setContrast(0)", "setHue(-20)", "setSaturation(0)"}},
        {VideoEQConfigPage::EngineGLSL,
         true,
         QtAV::VideoRendererId_Widget,
         {"forcePreferredPixelFormat(false)", "setBrightness(0.5)", "setContrast(0)",
          "setHue(-0.2)", "setSaturation(0)"},
         {"setBrightness(0)", "setContrast(0)", "setHue(0)", "setSaturation(0)"}},
        {VideoEQConfigPage::EngineGLSL,
         false,
         QtAV::VideoRendererId_Widget,
         {"forcePreferredPixelFormat(false)", "setBrightness(0.5)", "setBrightness(0)",
          "setContrast(0)", "setContrast(0)", "setHue(-0.2)", "setHue(0)", "setSaturation(0)",
          "setSaturation(0)"},
         {"setBrightness(50)", "setContrast(0)", "setHue(-20)", "setSaturation(0)"}},
        {VideoEQConfigPage::EngineSoftware,
         false,
         QtAV::VideoRendererId_X11,
         {"forcePreferredPixelFormat(false)", "setBrightness(0)", "setContrast(0)", "setHue(0)",
          "setSaturation(0)"},
         {"setBrightness(50)", "setContrast(0)", "setHue(-20)", "setSaturation(0)"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString("engine %1 accepts %2 renderer %3")
                         .arg(int(r.engine))
                         .arg(r.accepts)
                         .arg(r.rendererId)
                         .toStdString());
        QtAV::TestControl::setPictureAccepted(r.accepts);
        AvPlayer p(nullptr, 0);
        // The player's engine is not there right after construction, so the test waits for it, for
        // up to ten seconds.
        ASSERT_TRUE(KtVoTest::waitFor([&] { return p.engine() != nullptr; }, 10000));
        // A new player already has the widget renderer, so only another kind has to be put in.
        if (r.rendererId != QtAV::VideoRendererId_Widget) {
            ASSERT_TRUE(p.setRenderer(QtAV::TestControl::createWidgetRenderer(r.rendererId)));
        }
        VideoEQConfigPage eq;
        eq.setSupportedEngines({VideoEQConfigPage::EngineSoftware, VideoEQConfigPage::EngineGLSL});
        eq.setEngine(r.engine);
        // Set before the page is attached to the player, so the slot has to read the page's
        // current state instead of relying on signals.
        child<Slider>(eq, "brightness")->setValue(50);
        child<Slider>(eq, "hue")->setValue(-20);

        // Without a page the slots do nothing.
        const QStringList before = QtAV::TestControl::journal(p.renderer());
        p.onVideoEQEngineChanged();
        p.onBrightnessChanged(10);
        EXPECT_EQ(QtAV::TestControl::journal(p.renderer()), before);

        p.setVideoEQForTesting(&eq);
        QtAV::TestControl::clearJournal(p.engine());
        p.onVideoEQEngineChanged();
        // The renderer's journal is not cleared; skipping the entries counted in "before" leaves
        // only what this slot call added.
        EXPECT_EQ(QtAV::TestControl::journal(p.renderer()).mid(before.size()), r.renderer);
        // The engine may log other calls, so only the four picture setters are kept. The bracket
        // in the pattern makes the names match in full.
        EXPECT_EQ(QtAV::TestControl::journal(p.engine())
                      .filter(QRegularExpression("^set(Brightness|Contrast|Hue|Saturation)\\(")),
                  r.engineCalls);
        // Only the second row, GLSL with settings accepted, leaves the brightness in the renderer.
        EXPECT_DOUBLE_EQ(p.renderer()->brightness(),
                         r.accepts && r.engine != VideoEQConfigPage::EngineSoftware ? 0.5 : 0.0);
        // "eq" is declared after "p" and so is destroyed first; the player must let go of the page
        // before that.
        p.setVideoEQForTesting(nullptr);
        QtAV::TestControl::setPictureAccepted(false);
    }
}

#include "pages_test.moc"
