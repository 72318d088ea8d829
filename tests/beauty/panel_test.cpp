// The beauty panel: parameter rows and their sliders, the switch with the
// session flags, the bridge and the settings file, the tabs, and saving.
#include "beauty_testutil.h"

#include "cbackground.h"
#include "cfacebeauty.h"
#include "cfaceitem.h"
#include "cfaceslider.h"
#include "csliderpanel.h"
#include "faceunity.h"
#include "faceunityinternal.h"
#include "session/ktvocore.h"
#include "switchbutton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

using namespace BeautyTest;

namespace {

// Cases write straight into the process-wide record and session config before they build a widget,
// because the widgets take their starting state from both while they are constructed.
class BeautyPanel : public BeautyCase {
protected:
    static AppConfig& config() { return CKtVoCore::instance()->m_appConfig; }
    // The handle's rectangle in the slider's own coordinates, as the current style draws it. The
    // option is filled by hand because QSlider keeps its own filling method protected. The result
    // goes stale once the slider moves or is resized.
    static QRect handleRect(CfaceSlider* s) {
        QStyleOptionSlider option;
        option.initFrom(s);
        option.orientation = s->orientation();
        option.minimum = s->minimum();
        option.maximum = s->maximum();
        option.sliderPosition = s->sliderPosition();
        option.sliderValue = s->value();
        option.subControls = QStyle::SC_All;
        return s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
    }
    // Null means the page built no row for the key, which some cases expect, so callers check
    // before they use the result.
    static CfaceItem* row(CSliderPanel* page, const QString& key) {
        for (CfaceItem* item : page->findChildren<CfaceItem*>())
            if (item->key() == key) return item;
        return nullptr;
    }
    // Indexing the map adds a missing key, so this can create a parameter as well as change one.
    // Fields other than these three keep their values.
    static void setParam(const QString& key, double cur, double max) {
        FaceUnity::BeautyParam& p = record()->beautyParams[key];
        p.name = key;
        p.curValue = cur;
        p.maxValue = max;
    }
    // A real click in the middle, so that the switch's own mouse handling and its signal run,
    // which setting the checked state directly might bypass.
    static void clickSwitch(CfaceBeauty* panel) {
        CSwitchButton* sw = panel->faceSwitch();
        QTest::mouseClick(sw, Qt::LeftButton, {}, sw->rect().center());
    }
};

// A row shows cur * 100 / max cut down to a whole step: 0.559 of 1 gives 55, not 56, and 2.5 of 6
// is 41.67 and gives 41. A maximum of 0 has no percentage and gets no row.
TEST_F(BeautyPanel, RowsShowTheTruncatedPercentage) {
    struct Row {
        const char* key;
        double cur;
        double max;
        int slider;  // -1: no row
        const char* label;
    };
    const Row rows[] = {
        {"color_level", 1.0, 1.0, 100, "亮度调整"},    {"red_level", 0.0, 1.0, 0, "红润调整"},
        {"eye_enlarging", 0.559, 1.0, 55, "大眼调整"}, {"cheek_thinning", 0.0, 0.0, -1, nullptr},
        {"blur_level", 2.5, 6.0, 41, "磨皮调整"},
    };
    // The page is built after this loop because it reads the record while it is constructed.
    for (const Row& r : rows) setParam(r.key, r.cur, r.max);
    auto page = std::make_unique<CSliderPanel>(nullptr);
    const QList<CfaceItem*> items = page->findChildren<CfaceItem*>();
    QStringList keys;
    for (CfaceItem* item : items) keys << item->key();
    // The order is the page's own: sorting by key would put blur_level first.
    EXPECT_EQ(keys, (QStringList{"color_level", "red_level", "eye_enlarging", "blur_level"}));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        CfaceItem* item = row(page.get(), r.key);
        if (r.slider < 0) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->slider()->value(), r.slider);
        // The row's value is worked out again from the slider step, so 2.5 of 6 comes back as 41 *
        // 6 / 100 = 2.46.
        EXPECT_DOUBLE_EQ(item->curValue(), r.slider * r.max / 100);
        EXPECT_EQ(item->findChild<QLabel*>("label_name")->text(), QString::fromUtf8(r.label));
    }

    // A missing key and damaged stored values.
    record()->beautyParams.remove("red_level");
    // Too large, negative and not-a-number values must be brought into 0 to 100 before the
    // conversion to int, which C++ leaves undefined for a double out of range. The maxima stay
    // valid, so these rows still exist.
    setParam("color_level", 1e300, 1.0);
    setParam("eye_enlarging", -3, 1.0);
    setParam("blur_level", std::nan(""), 6.0);
    auto damaged = std::make_unique<CSliderPanel>(nullptr);
    EXPECT_EQ(row(damaged.get(), "red_level"), nullptr);
    EXPECT_EQ(row(damaged.get(), "color_level")->slider()->value(), 100);
    EXPECT_EQ(row(damaged.get(), "eye_enlarging")->slider()->value(), 0);
    EXPECT_EQ(row(damaged.get(), "blur_level")->slider()->value(), 0);
}

// A press changes the slider alone. The record and the event report follow on release, so both are
// checked after either half of the click.
TEST_F(BeautyPanel, TheLibraryHearsAValueOnlyWhenTheButtonIsReleased) {
    setParam("blur_level", 2.5, 6.0);
    setParam("eye_enlarging", 0.5, 1.0);
    auto page = std::make_unique<CSliderPanel>(nullptr);
    page->show();
    // The layout has to run before the handle and groove positions below mean anything.
    QApplication::processEvents();

    // On the handle, without moving: the shown step goes back.
    CfaceSlider* blur = row(page.get(), "blur_level")->slider();
    const QPoint onHandle = handleRect(blur).center();
    QTest::mousePress(blur, Qt::LeftButton, {}, onHandle);
    EXPECT_EQ(record()->beautyParams.value("blur_level").curValue, 2.5);
    QTest::mouseRelease(blur, Qt::LeftButton, {}, onHandle);
    // Letting go without moving still stores the shown step, so the record goes from 2.5 to 2.46.
    EXPECT_DOUBLE_EQ(record()->beautyParams.value("blur_level").curValue, 41 * 6.0 / 100);
    // One event with an empty id, which is not the same as no event. Taking the events also
    // empties the list for the next check.
    EXPECT_EQ(takeEvents(), QStringList{""});

    // On the groove: the handle jumps at once, the library waits for the release.
    CfaceSlider* eye = row(page.get(), "eye_enlarging")->slider();
    // Three pixels from the right edge, far from a handle standing at 50. The assertion below
    // stops the case if a style draws the handle that wide.
    const QPoint onGroove(eye->width() - 3, eye->height() / 2);
    ASSERT_FALSE(handleRect(eye).contains(onGroove));
    // The jump follows the pointer's share of the width in whole numbers: at a width of 200, x is
    // 197 and 197 * 100 / 200 gives 98.
    const int expected = onGroove.x() * 100 / eye->width();
    QTest::mousePress(eye, Qt::LeftButton, {}, onGroove);
    EXPECT_EQ(eye->value(), expected);
    EXPECT_EQ(record()->beautyParams.value("eye_enlarging").curValue, 0.5);
    EXPECT_EQ(takeEvents(), QStringList());
    QTest::mouseRelease(eye, Qt::LeftButton, {}, onGroove);
    EXPECT_DOUBLE_EQ(record()->beautyParams.value("eye_enlarging").curValue, expected / 100.0);
    EXPECT_EQ(takeEvents(), QStringList{"zbj_tea_my_dy"});

    // The keyboard moves the slider; the next release carries it.
    eye->setFocus();
    QTest::keyClick(eye, Qt::Key_Home);
    EXPECT_EQ(eye->value(), 0);
    EXPECT_DOUBLE_EQ(record()->beautyParams.value("eye_enlarging").curValue, expected / 100.0);
    // No press comes before this release: the release by itself hands over the value. The handle's
    // rectangle is asked for again because Home moved it to the left end.
    QTest::mouseRelease(eye, Qt::LeftButton, {}, handleRect(eye).center());
    EXPECT_EQ(record()->beautyParams.value("eye_enlarging").curValue, 0.0);
}

// The virtual background stays on after the click only with a background chosen, the server's
// permission and a role other than student. The four rows take these conditions away in turn.
TEST_F(BeautyPanel, TheSwitchSetsTheFlagsAsksTheBridgeAndReports) {
    struct Row {
        const char* label;
        const char* sticker;
        const char* background;
        bool backgroundWin;
        QStringList onEvents;
        bool vbAfterOn;
        bool student;
    };
    const Row rows[] = {
        {"nothing chosen", "", "", true, {"beauty_open"}, false, false},
        {"sticker and background",
         "s1",
         "bg2",
         true,
         {"beauty_open", "beauty_sticker_open", "beauty_vb_open"},
         true,
         false},
        {"background switched off by the server", "", "bg2", false, {"beauty_open"}, false, false},
        {"a student's frames stay as they are", "", "bg2", true, {"beauty_open"}, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        config().beautyEnabled = false;
        config().serverConfig.openBackgroudWin = row.backgroundWin;
        record()->curStickerName = row.sticker;
        record()->curBackgroundName = row.background;
        // Set whenever a background is chosen, so the last two rows start from true and show the
        // click turning it off.
        config().virtualBackgroundEnabled = !QString(row.background).isEmpty();
        CKtVoCore::instance()->m_loginInfo.role = row.student ? "STUDENT" : "TEACHER";
        auto* panel = new CfaceBeauty(nullptr);
        EXPECT_FALSE(panel->faceSwitch()->isChecked());
        // Drops whatever building the panel reported, so that the lists below hold the click's
        // events alone.
        takeEvents();
        // The counter runs on through the whole case, so each row compares with its own starting
        // count.
        const int before = engineCreations();

        clickSwitch(panel);
        EXPECT_TRUE(config().beautyEnabled);
        EXPECT_EQ(config().virtualBackgroundEnabled, row.vbAfterOn) << "recomputed by the bridge";
        EXPECT_EQ(engineCreations(), before + (row.student ? 0 : 1));
        EXPECT_EQ(takeEvents(), row.onEvents);

        clickSwitch(panel);
        EXPECT_FALSE(config().beautyEnabled);
        // Switching off reports all three closings, even in rows where no sticker or background
        // was open.
        EXPECT_EQ(takeEvents(),
                  (QStringList{"beauty_close", "beauty_sticker_close", "beauty_vb_close"}));
        EXPECT_EQ(engineCreations(), before + (row.student ? 0 : 1)) << "no engine for beauty off";
        delete panel;
    }

    // The switch starts as the session flag, without a signal.
    config().beautyEnabled = true;
    auto* panel = new CfaceBeauty(nullptr);
    EXPECT_TRUE(panel->faceSwitch()->isChecked());
    EXPECT_TRUE(config().beautyEnabled);
    delete panel;
}

// The beauty flag starts off here, so the three clicks go on, off, on. The first finds no stored
// key and must not create one; the later two overwrite the existing key.
TEST_F(BeautyPanel, TheStoredSwitchIsWrittenOnlyWhereTheKeyExists) {
    const QString path = CKtVoCore::instance()->getUserInfoFilePath();
    {
        // The inner scope matters: QSettings writes its changes out when destroyed, which has to
        // happen before the click looks for the key.
        QSettings s(path, QSettings::IniFormat);
        s.setValue("user_data/other", 7);
    }
    auto* panel = new CfaceBeauty(nullptr);
    clickSwitch(panel);
    EXPECT_FALSE(QSettings(path, QSettings::IniFormat).contains("user_data/isBeautyOpen"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue("user_data/isBeautyOpen", true);
    }
    clickSwitch(panel);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("user_data/isBeautyOpen").toBool(),
              false);
    clickSwitch(panel);
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("user_data/isBeautyOpen").toBool(), true);
    // The neighbouring key has survived both writes.
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("user_data/other").toInt(), 7);
    delete panel;
}

// The colour at the tab's top-right pixel against its middle, in the panel's own drawing.
bool roundedTopRight(CfaceBeauty* panel, QPushButton* tab) {
    // Grabbing renders the widget itself, so no window on a screen is needed.
    const QImage shot = panel->grab().toImage();
    const QPoint corner = tab->mapTo(panel, QPoint(tab->width() - 1, 0));
    // Ten pixels in from the right at half height lies in the tab's plain fill. With a rounded
    // corner the outermost pixel shows what is behind the tab, and the two colours differ.
    const QPoint middle = tab->mapTo(panel, QPoint(tab->width() - 10, tab->height() / 2));
    return shot.pixelColor(corner) != shot.pixelColor(middle);
}

// The rightmost visible tab carries the rounded corner: the sticker tab while the background tab
// is hidden, the background tab otherwise.
TEST_F(BeautyPanel, TabsFollowTheServerSwitchAndTheLastChoice) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        config().serverConfig.openBackgroudWin = shown;
        auto* panel = new CfaceBeauty(nullptr);
        panel->show();
        QApplication::processEvents();
        EXPECT_EQ(panel->backgroundTab()->isHidden(), !shown);
        EXPECT_EQ(roundedTopRight(panel, panel->stickerTab()), !shown);
        if (shown) {
            EXPECT_TRUE(roundedTopRight(panel, panel->backgroundTab()));
        }
        delete panel;
    }

    config().serverConfig.openBackgroudWin = true;
    auto* panel = new CfaceBeauty(nullptr);
    EXPECT_EQ(panel->pageStack()->currentIndex(), 0);
    EXPECT_TRUE(panel->tabGroup()->button(0)->isChecked());
    takeEvents();
    const char* ids[] = {"zbj_tea_my_tz", "zbj_tea_my_bj", "zbj_tea_my_my", "zbj_tea_my_bj"};
    // No page follows itself, so each click is a real change, and the last one leaves page 2,
    // which a new panel could not show by default.
    const int order[] = {1, 2, 0, 2};
    for (int i = 0; i < 4; ++i) {
        panel->tabGroup()->button(order[i])->click();
        EXPECT_EQ(panel->pageStack()->currentIndex(), order[i]);
        EXPECT_EQ(CfaceBeauty::lastBeautyPage, order[i]);
        EXPECT_EQ(takeEvents(), QStringList{ids[i]});
    }
    EXPECT_EQ(panel->pageStack()->currentWidget(), panel->backgroundPage());
    delete panel;

    // The choice lives in a static member, so it outlasts the deleted panel and selects both page
    // and button here.
    auto* next = new CfaceBeauty(nullptr);
    EXPECT_EQ(next->pageStack()->currentIndex(), 2);
    EXPECT_TRUE(next->tabGroup()->button(2)->isChecked());
    EXPECT_FALSE(next->tabGroup()->button(0)->isChecked());
    delete next;
}

// The panel saves twice, on hiding and on deletion. Removing the file in between lets the test
// tell the two apart.
TEST_F(BeautyPanel, AClickOutsideClosesSavesAndDeletes) {
    const QString file = FaceUnity::Internal::faceUnityParamsFilePath();
    QPointer<CfaceBeauty> panel = new CfaceBeauty(nullptr);
    panel->move(200, 200);
    panel->show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), panel.data());
    // Changed after the panel was built, so finding "s3" in the file proves that the record was
    // read when saving.
    record()->curStickerName = "s3";
    ASSERT_FALSE(QFile::exists(file));

    // The position is relative to the panel, so (-20, -20) is outside it. An open popup still
    // receives such a press.
    QTest::mousePress(panel.data(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(panel.isNull()) << "deleted later";
    EXPECT_TRUE(panel->isHidden());
    ASSERT_TRUE(QFile::exists(file)) << "saved on hide";
    QFile::remove(file);
    // The deletion is still pending after the press; this lets it happen, and the guarded pointer
    // turns null.
    flush();
    EXPECT_TRUE(panel.isNull());
    ASSERT_TRUE(QFile::exists(file)) << "saved again when deleted";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(f.readAll()).object().value("curStickerName").toString(),
              "s3");
}

}  // namespace
