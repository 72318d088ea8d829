// The device check window's left column: the buttons each role sees, their
// styles, which clicks turn into checks, the highlight and the result
// pictures.
#include "windowtest.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace DeviceCheckTest;

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class DeviceCheckButtons : public DeviceCheckFixture {};

// The button's own rule, as it styles itself.
QString buttonRule(int radius, bool checked) {
    // Style sheets are compared as whole strings, so spacing and order count too. Radius 20 and
    // unchecked ends in "border-radius:20px;background-color:transparent;}".
    return QStringLiteral(
               "QPushButton{border: 0px solid #EF4C4F;border-radius:%1px;"
               "background-color:%2;}")
        .arg(radius)
        .arg(checked ? QStringLiteral("#EF4C4F") : QStringLiteral("transparent"));
}

TEST_F(DeviceCheckButtons, EachRoleAndModeSeesItsButtons) {
    struct Row {
        Role role;
        bool automatic;
        int visible;
        int radius;
    } rows[] = {
        {Role::Teacher, true, 6, 4},  {Role::Teacher, false, 6, 4},  {Role::Tutor, false, 6, 4},
        {Role::Student, true, 5, 20}, {Role::Student, false, 5, 20},
    };
    // The glyphs are code points from Unicode's private use area, so they only show as pictures in
    // a font that defines them. The test compares the label's character, not what is drawn.
    const struct {
        DetectionType type;
        ushort glyph;
        const char* name;
    } table[] = {
        {DetectionType::PERFORMANCE, 0xE752, "设备性能"},
        {DetectionType::MIC, 0xE754, "麦克风"},
        {DetectionType::LOUDSPEAKER, 0xE756, "扬声器"},
        {DetectionType::CAMERA, 0xE753, "摄像头"},
        {DetectionType::HANDWRITING, 0xE755, "手写板"},
        {DetectionType::NETWORK, 0xE751, "网络环境"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(roleName(row.role)) + (row.automatic ? " automatic" : " manual"));
        // The role is set before the group is built, as the expected button count and corner
        // radius both depend on it.
        setRole(row.role);
        CDeviceDetectButtonGroup group(row.automatic);
        group.resize(180, 480);
        group.show();
        // One spy covers the whole row, so its count adds up: the check at the end of the row
        // still includes the click on the microphone.
        QSignalSpy clicked(&group, &CDeviceDetectButtonGroup::sigDeviceBtClicked);
        int visible = 0;
        for (const auto& entry : table) {
            CDeviceDetectButton* bt = WindowAccess::groupButton(group, entry.type);
            // The handwriting button exists for students too and is merely hidden. Looking it up
            // must work in each role, while the visible count drops from 6 to 5.
            ASSERT_NE(bt, nullptr);
            // isVisibleTo() asks whether the button would show if the group did, so the answer
            // doesn't depend on the state of the window.
            if (bt->isVisibleTo(&group)) ++visible;
            EXPECT_EQ(WindowAccess::iconLabel(*bt)->text(), QString(QChar(entry.glyph)));
            EXPECT_EQ(WindowAccess::textLabel(*bt)->text(), QString::fromUtf8(entry.name));
            EXPECT_EQ(bt->size(), QSize(140, 40));
            EXPECT_EQ(bt->isEnabled(), !row.automatic);
            const bool first = entry.type == DetectionType::PERFORMANCE;
            EXPECT_EQ(bt->isChecked(), first);
            EXPECT_EQ(bt->styleSheet(), buttonRule(row.radius, first));
            EXPECT_FALSE(WindowAccess::resultLabel(*bt)->isVisibleTo(bt));
        }
        EXPECT_EQ(visible, row.visible);
        EXPECT_EQ(WindowAccess::groupButton(group, DetectionType::HANDWRITING)->isVisibleTo(&group),
                  row.role != Role::Student);

        // A click: a check in manual mode, nothing at all in automatic mode.
        CDeviceDetectButton* mic = WindowAccess::groupButton(group, DetectionType::MIC);
        // A disabled button ignores mouse events, which is how automatic mode drops the click
        // before any signal is sent.
        QTest::mouseClick(mic, Qt::LeftButton);
        if (row.automatic) {
            EXPECT_EQ(clicked.count(), 0);
            EXPECT_FALSE(mic->isChecked());
        } else {
            ASSERT_EQ(clicked.count(), 1);
            // The spy stores arguments as QVariant, so this works only while the enum is known to
            // Qt's meta-type system.
            EXPECT_EQ(clicked.at(0).at(0).value<DetectionType>(), DetectionType::MIC);
            EXPECT_TRUE(mic->isChecked());
            EXPECT_EQ(mic->styleSheet(), buttonRule(row.radius, true));
            EXPECT_EQ(WindowAccess::textLabel(*mic)->styleSheet(),
                      "QLabel{background:transparent; font-size:16px; font-weight:400; "
                      "color:rgba(255, 255, 255, 1);}");
        }

        // The highlight follows the running check in both modes.
        group.selectButton(DetectionType::CAMERA);
        CDeviceDetectButton* camera = WindowAccess::groupButton(group, DetectionType::CAMERA);
        EXPECT_TRUE(camera->isChecked());
        EXPECT_EQ(camera->styleSheet(), buttonRule(row.radius, true));
        CDeviceDetectButton* performance =
            WindowAccess::groupButton(group, DetectionType::PERFORMANCE);
        // Only one button may be highlighted. The old one has to lose both its checked state and
        // its coloured rule, since the styling is set as text on each button.
        EXPECT_FALSE(performance->isChecked());
        EXPECT_EQ(performance->styleSheet(), buttonRule(row.radius, false));
        EXPECT_EQ(WindowAccess::iconLabel(*performance)->styleSheet(),
                  "QLabel{background:transparent; font-weight:400; color:rgba(153, 153, 153, 1);}");
        // Moving the highlight from code must not count as a click. The total stays at the single
        // click from above, or at 0 in automatic mode; a signal here would look like a request for
        // another check.
        EXPECT_EQ(clicked.count(), row.automatic ? 0 : 1);
    }
}

TEST_F(DeviceCheckButtons, ResultPicturesAndTypesOutOfRange) {
    CDeviceDetectButtonGroup group(false);
    // The checks below use isVisible(), which is true only if the parents are shown as well.
    group.show();
    CDeviceDetectButton* mic = WindowAccess::groupButton(group, DetectionType::MIC);
    QLabel* picture = WindowAccess::resultLabel(*mic);
    // Centred vertically in the button's height of 40: 12 above, 16 for the picture and 12 below.
    EXPECT_EQ(picture->geometry(), QRect(1, 12, 16, 16));
    const QString pass = QStringLiteral(":res1/images1/devicedetect/detect_pass.png");
    group.setButtonResultIcon(DetectionType::MIC, pass);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->styleSheet(),
              "QLabel{background:transparent;border-image:url(" + pass + ");}");
    // An empty path hides it again, as a repeat does.
    group.setButtonResultIcon(DetectionType::MIC, QString());
    EXPECT_FALSE(picture->isVisible());

    QSignalSpy clicked(&group, &CDeviceDetectButtonGroup::sigDeviceBtClicked);
    // -1 and 6 lie just outside the six types and 99 lies far outside. The checks after the loop
    // show that such a value moves no highlight and brings up no picture.
    for (int type : {-1, 6, 99}) {
        group.selectButton(static_cast<DetectionType>(type));
        group.setButtonResultIcon(static_cast<DetectionType>(type), pass);
    }
    EXPECT_TRUE(WindowAccess::groupButton(group, DetectionType::PERFORMANCE)->isChecked());
    for (DetectionType t : allTypes())
        EXPECT_FALSE(WindowAccess::resultLabel(*WindowAccess::groupButton(group, t))->isVisible())
            << static_cast<int>(t);
    // A button that is none of the six says nothing.
    QPushButton other;
    group.onButtonClicked(&other);
    group.onButtonClicked(nullptr);
    EXPECT_EQ(clicked.count(), 0);
}

}  // namespace
