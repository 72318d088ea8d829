// The pages of a running check: the microphone's volume bars, the device
// lists from the RTC stand-in's device INI, the volume sliders, the camera
// pictures, the pen tablet's board, and the advice bubbles.
#include "windowtest.h"

#include "commoncombobox.h"
#include "commonslider.h"
#include "devicetest.h"
#include "drawingboardwidget.h"
#include "speakerslider.h"
#include "tipswidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace {

using namespace DeviceCheckTest;
using T = DetectionType;
using R = DetectionResult;

class DeviceCheckPages : public WindowFixture {
protected:
    // Counts by style sheet, the one place a bar's state shows. A bar in neither colour fails the
    // test through the else branch. EXPECT is used since a failing ASSERT cannot return from a
    // function with a value.
    int litBars() const {
        int lit = 0;
        for (QLabel* bar : WindowAccess::bars(*window))
            if (bar->styleSheet() == "QLabel{border-radius:2px;background-color:#EF4C4F;}")
                ++lit;
            else
                EXPECT_EQ(bar->styleSheet(), "QLabel{border-radius:2px;background-color:#D8D8D8;}");
        return lit;
    }
    // "name=id" of each item; a name cut to the box's width counts as the name.
    static QStringList items(const CCommonComboBox* combo, const QStringList& names = {}) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) {
            QString shown = combo->itemText(i);
            const QString full = names.value(i);
            // With "Headset Microphone" as the full name, a shown "Headset Mic…" loses its last
            // character and "Headset Mic" matches the start, so the full name is listed. Without
            // names, value(i) is empty and the shown text stays as it is.
            if (shown.endsWith(QChar(0x2026)) && full.startsWith(shown.chopped(1))) shown = full;
            out << shown + "=" + combo->itemData(i).toString();
        }
        return out;
    }
    static QStringList namesOf(const QStringList& items) {
        QStringList names;
        // Takes the part before the first '=': "Speakers=spk-a" gives "Speakers".
        for (const QString& item : items) names << item.section('=', 0, 0);
        return names;
    }
};

TEST_F(DeviceCheckPages, VolumeBarsLightByTwentyFirsts) {
    open(false);
    clickCheck(T::MIC);
    const QList<QLabel*> bars = WindowAccess::bars(*window);
    ASSERT_EQ(bars.size(), 21);
    EXPECT_EQ(bars.first()->geometry(), QRect(0, 0, 4, 20));
    // 21 bars of width 4 stand 10 apart: the last starts at 20 * 10 = 200 and ends at 204, the
    // width of their parent.
    EXPECT_EQ(bars.last()->geometry(), QRect(200, 0, 4, 20));
    EXPECT_EQ(bars.first()->parentWidget()->geometry(), QRect(30, 22, 204, 20));
    EXPECT_EQ(litBars(), 0);
    // Through the engine, from the stand-in's callback thread.
    const struct {
        int volume;
        // The number lit is volume * 21 / 255 rounded down: 12 gives 252 / 255 = 0, 13 gives 273 /
        // 255 = 1, 128 gives 2688 / 255 = 10. Starting at full scale also shows that bars go out
        // again.
        int lit;
    } reported[] = {{255, 21}, {12, 0}, {13, 1}, {128, 10}, {0, 0}};
    for (const auto& row : reported) {
        ASSERT_TRUE(fireVolume(0, row.volume, true));
        drainEvents();
        EXPECT_EQ(litBars(), row.lit) << row.volume;
    }
    // Another user's volume is no microphone of ours.
    ASSERT_TRUE(fireVolume(77, 255, false));
    drainEvents();
    EXPECT_EQ(litBars(), 0);
    // Out of range: held to the scale, logged.
    LogCapture log;
    // Called on the window itself, past the engine: 300 is treated as 255 and -40 as 0, with one
    // log line each.
    window->onMicVolume(300);
    EXPECT_EQ(litBars(), 21);
    window->onMicVolume(-40);
    EXPECT_EQ(litBars(), 0);
    EXPECT_EQ(log.count("outside 0-255"), 2);
}

TEST_F(DeviceCheckPages, DeviceListsFollowTheMachine) {
    struct Row {
        T check;
        KtRtcTest::DeviceKind kind;
        // A function and not a pointer to the box, so that each box is fetched after its own page
        // has been opened.
        CCommonComboBox* (*combo)(const CDeviceDetectWidget&);
        QStringList items;
        const char* otherCase;  // the second device's id as the bridge may report it
        const char* setting;    // where a pick is remembered
    } rows[] = {
        {T::MIC,
         KtRtcTest::DeviceKind::Recording,
         &WindowAccess::micCombo,
         {"Desk Microphone=mic-a", "Headset Microphone=mic-b"},
         "MIC-B",
         "device/audioindevice"},
        {T::LOUDSPEAKER,
         KtRtcTest::DeviceKind::Playback,
         &WindowAccess::speakerCombo,
         {"Speakers=spk-a", "Headphones=spk-b"},
         "Spk-B",
         "device/audiooutdevice"},
        {T::CAMERA,
         KtRtcTest::DeviceKind::Video,
         &WindowAccess::cameraCombo,
         {"Front Camera=cam-a", "USB Camera=cam-b"},
         "CAM-b",
         nullptr},
    };
    open(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.items.join(' ').toStdString());
        clickCheck(row.check);
        CCommonComboBox* combo = row.combo(*window);
        ASSERT_TRUE(combo);
        EXPECT_EQ(combo->geometry().size(), QSize(180, 32));
        EXPECT_EQ(combo->maxVisibleItems(), 3);
        // The names are passed along so that an entry cut to fit the box still compares equal.
        EXPECT_EQ(items(combo, namesOf(row.items)), row.items);
        EXPECT_EQ(combo->currentIndex(), 0);

        // The current id in another case, then one the list lacks; a refill
        // chooses nothing.
        QSignalSpy changed(combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
        const QString settingBefore =
            row.setting ? AgoraTest::userSetting(row.setting).toString() : QString();
        // The id differs from the listed one in case alone ("MIC-B" for "mic-b") and must still
        // find the second entry.
        KtRtcTest::setCurrentDevice(row.kind, row.otherCase);
        // The current device is read again on a visit, so the page has to be left and reopened for
        // the change to show.
        clickCheck(T::HANDWRITING);
        clickCheck(row.check);
        EXPECT_EQ(combo->currentIndex(), 1);
        KtRtcTest::setCurrentDevice(row.kind, "gone");
        clickCheck(T::HANDWRITING);
        clickCheck(row.check);
        EXPECT_EQ(combo->currentIndex(), 0);
        // The index went from 0 to 1 and back without a signal. A signal here would act as a pick
        // and switch the device, as setCurrentIndex() does below.
        EXPECT_EQ(changed.count(), 0);
        // The box falls back to its first entry for display, but the device in use stays the
        // unknown one.
        EXPECT_EQ(QString::fromStdString(KtRtcTest::deviceState(row.kind).current), "gone");
        if (row.setting) EXPECT_EQ(AgoraTest::userSetting(row.setting).toString(), settingBefore);

        // A pick: the bridge switches, and remembers microphones and speakers.
        combo->setCurrentIndex(1);
        const QString picked = row.items.value(1).section('=', 1);
        EXPECT_EQ(QString::fromStdString(KtRtcTest::deviceState(row.kind).current), picked);
        // The camera row has no setting, so for it the switched device is the whole check.
        if (row.setting) EXPECT_EQ(AgoraTest::userSetting(row.setting).toString(), picked);
    }
}

TEST_F(DeviceCheckPages, EmptyListsNamelessAndRepeatedDevices) {
    // The list is replaced before the window opens, so the first fill of each box already sees it.
    ASSERT_TRUE(
        AgoraTest::useDevices("[recording]\n"
                              "[playback]\n"
                              "spk-a = Speakers\n"
                              "spk-a = Speakers again\n"
                              "[video]\n"
                              "cam-x =\n"
                              "cam-a = Front Camera\n"));
    open(false);
    clickCheck(T::MIC);
    CCommonComboBox* mic = WindowAccess::micCombo(*window);
    EXPECT_EQ(mic->count(), 0);
    EXPECT_EQ(mic->currentIndex(), -1);
    // The box's empty state: a press asks for its toast instead of a list.
    QSignalSpy toast(mic, &CCommonComboBox::sigToastWidgetVisible);
    QTest::mouseClick(mic, Qt::LeftButton);
    EXPECT_EQ(toast.count(), 1);
    clickCheck(T::LOUDSPEAKER);
    // Two lines with the same id make one entry.
    EXPECT_EQ(WindowAccess::speakerCombo(*window)->count(), 1);
    // A camera without a name is not offered.
    clickCheck(T::CAMERA);
    EXPECT_EQ(items(WindowAccess::cameraCombo(*window)), QStringList{"Front Camera=cam-a"});
}

TEST_F(DeviceCheckPages, SlidersDriveTheMicrophoneAndTheSystemVolume) {
    open(false);
    clickCheck(T::MIC);
    CSpeakerSlider* mic = WindowAccess::micSlider(*window);
    // Its own layout decides the height.
    EXPECT_EQ(mic->pos(), QPoint(60, 112));
    EXPECT_EQ(mic->width(), 200);
    EXPECT_FALSE(mic->iconLabel()->isVisibleTo(mic));
    EXPECT_EQ(mic->slider()->value(),
              CKtAgoraControl::instance()->getDeviceVolume(KtGlobal::MediaType::MIC));
    mic->slider()->setValue(40);
    // The slider counts to 100 and the device to 255: 40 * 255 / 100 = 102.
    EXPECT_EQ(KtRtcTest::deviceState(KtRtcTest::DeviceKind::Recording).volume, 40 * 255 / 100);

    clickCheck(T::LOUDSPEAKER);
    CSpeakerSlider* speaker = WindowAccess::speakerSlider(*window);
    EXPECT_EQ(speaker->pos(), QPoint(60, 72));
    EXPECT_EQ(speaker->width(), 200);
    EXPECT_EQ(speaker->slider()->value(), CKtAgoraControl::instance()->getSystemVolume());
    const int before = speaker->slider()->value();
    // setValue() with the value already set emits nothing, so if the system volume happens to be
    // 30 the test moves to 31 to get a change.
    speaker->slider()->setValue(before == 30 ? 31 : 30);
    EXPECT_EQ(CKtAgoraControl::instance()->getSystemVolume(), speaker->slider()->value());
    // Moving the speaker's slider must leave the microphone at its 102.
    EXPECT_EQ(KtRtcTest::deviceState(KtRtcTest::DeviceKind::Recording).volume, 40 * 255 / 100);
}

TEST_F(DeviceCheckPages, CameraPicturesFillTheLabel) {
    open(false);
    clickCheck(T::CAMERA);
    QLabel* label = WindowAccess::cameraLabel(*window);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->geometry(), QRect(0, 10, 120, 90));
    // The cache key changes with the pixmap's content, so comparing keys tells whether a new
    // picture was set.
    const qint64 placeholder = label->pixmap(Qt::ReturnByValue).cacheKey();
    // The camera test's own pictures and one from the engine thread.
    ASSERT_TRUE(firePicture(0, QSize(640, 360)));
    drainEvents();
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    EXPECT_NE(shown.cacheKey(), placeholder);
    // Keeping its proportions, a 640x360 picture would be 120x67; the full 120x90 shows that it is
    // stretched.
    EXPECT_EQ(shown.size(), QSize(120, 90));
    // Straight from the engine's signal: stretched to the label.
    QImage tall(90, 300, QImage::Format_RGB32);
    tall.fill(Qt::darkCyan);
    window->onCamareImage(tall);
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), QSize(120, 90));
    // With proportions kept, 90x300 would shrink to 27x90. Centred in the label, it would not
    // reach the point 5,5, so the colour there shows that the picture fills the width.
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::darkCyan));
    // Pictures of no size are skipped, logged once.
    const qint64 before = label->pixmap(Qt::ReturnByValue).cacheKey();
    LogCapture log;
    window->onCamareImage(QImage());
    window->onCamareImage(QImage(0, 5, QImage::Format_RGB32));
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).cacheKey(), before);
    // Two bad pictures came in, a null one and one of width 0, but the second adds no line.
    EXPECT_EQ(log.count("camera picture of size"), 1);
}

TEST_F(DeviceCheckPages, TheTabletBoardIsClearedOnALaterVisit) {
    open(false);
    clickCheck(T::HANDWRITING);
    EXPECT_EQ(runningTexts(),
              (QStringList{"手写板检测", "1.用手写笔点击按钮试试，是否正常？", "正常", "不正常"}));
    CDrawingBoardWidget* board = WindowAccess::board(*window);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->geometry(), QRect(0, 82, 240, 65));
    // A press, moves and a release make a stroke, which gives the board something to clear.
    QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(board, QPoint(60, 30));
    QTest::mouseMove(board, QPoint(120, 40));
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, QPoint(120, 40));
    EXPECT_FALSE(board->shapes().isEmpty());
    clickCheck(T::CAMERA);
    // Leaving the page keeps the drawing; it is the return that clears it.
    EXPECT_FALSE(board->shapes().isEmpty());
    clickCheck(T::HANDWRITING);
    EXPECT_TRUE(board->shapes().isEmpty());
    // The same widget comes back, so the board is emptied and not rebuilt.
    EXPECT_EQ(WindowAccess::board(*window), board);
}

TEST_F(DeviceCheckPages, AdviceTextsAndTheirBubble) {
    const QStringList lines{"1.建议关闭其他程序和应用，以提升电脑性能；",
                            "2.建议对电脑进行定期清理，关闭其它开机启动项；",
                            "3.建议更换电脑或切换到移动端上进行上课；"};
    // The role is set before each opening. The part after the loop works on the last window, the
    // student's.
    for (Role role : {Role::Teacher, Role::Tutor, Role::Student}) {
        setRole(role);
        open(false);
        const QStringList advice =
            WindowAccess::solutionText(*window, T::PERFORMANCE).split("\r\n");
        // A teacher gets the first two lines; the third, about changing the computer or going
        // mobile, is for the tutor and the student.
        EXPECT_EQ(advice, role == Role::Teacher ? QStringList(lines.mid(0, 2)) : lines)
            << roleName(role);
        EXPECT_EQ(WindowAccess::solutionText(*window, T::MIC).split("\r\n").size(), 4);
        EXPECT_EQ(WindowAccess::solutionText(*window, T::LOUDSPEAKER).split("\r\n").size(), 3);
        EXPECT_EQ(WindowAccess::solutionText(*window, T::CAMERA).split("\r\n").size(), 4);
        EXPECT_EQ(WindowAccess::solutionText(*window, T::HANDWRITING).split("\r\n").size(), 3);
        EXPECT_EQ(WindowAccess::solutionText(*window, T::NETWORK).split("\r\n").size(), 3);
        // A value outside the known types must give an empty text, not another check's advice.
        EXPECT_TRUE(WindowAccess::solutionText(*window, static_cast<T>(9)).isEmpty());
    }

    clickCheck(T::MIC);
    // The link is shown for a result that is not WELL, so the microphone is judged bad first.
    answer(false);
    QPushButton* link = WindowAccess::itemSolution(*window);
    ASSERT_TRUE(link->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    QList<CTipsWidget*> tips = window->findChildren<CTipsWidget*>("solutionTip");
    ASSERT_EQ(tips.size(), 1);
    CTipsWidget* tip = tips.first();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->textLabel()->text(), WindowAccess::solutionText(*window, T::MIC));
    // Centred above the link, its bottom on the link's top.
    const QRect anchor(link->mapToGlobal(QPoint(0, 0)), link->size());
    const QRect bubble = tip->frameGeometry();
    // Centres are whole pixels, so an odd and an even width can differ by one.
    EXPECT_LE(std::abs(bubble.center().x() - anchor.center().x()), 1)
        << bubble.center().x() << " " << anchor.center().x();
    // QRect::bottom() is the last row inside the rectangle: a link whose top is 300 needs a bubble
    // whose bottom is 299.
    EXPECT_EQ(bubble.bottom() + 1, anchor.top());
    // Every click makes a bubble of its own.
    QTest::mouseClick(link, Qt::LeftButton);
    tips = window->findChildren<CTipsWidget*>("solutionTip");
    // The first bubble may or may not still exist, so the size has just a lower bound, and the old
    // pointer is compared below without being dereferenced.
    EXPECT_GE(tips.size(), 1);
    EXPECT_NE(tips.last(), tip);
}

}  // namespace
