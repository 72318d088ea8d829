// The help centre's pages on a real X display, in Chinese: the device info
// page after its seven verdicts and the common questions with one answer
// open; the frame on each role's first page and the online help page with a
// refused description's toast. Sampled colours; screenshots in test-output.
#include "chineseonx.h"
#include "helpcentertest.h"

#include "expandcontractwidget.h"
#include "ktvotest.h"
#include "widgettest.h"

#include <QTest>

namespace {

using namespace DeviceCheckTest;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

const QColor kGoodGreen(34, 216, 161);
const QColor kBadRed(239, 76, 79);
const QColor kHelpBlue(51, 146, 255);
const QColor kMarkRed(0xF3, 0x27, 0x35);

class HelpPagesXvfb : public ChineseOnX<HelpFixture> {};
class HelpCenterXvfb : public ChineseOnX<HelpCenterFixture> {};

TEST_F(HelpPagesXvfb, DeviceInfoAfterItsVerdictsAndAnOpenQuestion) {
    KTVO_ON_X_DISPLAY();
    setRequirement({{"cpuUtility", {"80", ""}}});
    FormDeviceInfo* info = openDeviceInfo();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    info->startCheck();
    ASSERT_TRUE(waitRunStarted(*info));
    HelpAccess::holdStill(*info);
    info->onUpdateCPUInfo(QStringLiteral("35.20"));
    info->onUpdateMemInfo(QStringLiteral("6.25"));
    info->getNetworkDelay(23);
    info->getServiceDelay(512);
    info->onCheckUpdateResult(false, true);
    const QImage page = shot(info);
    keepScreenshot(page, QStringLiteral("help_device_info"));
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("title_label"))->text(), "设备信息");
    const QList<CHelpListItem*> rows = HelpAccess::rows(*info);
    EXPECT_EQ(HelpAccess::tip(*rows.at(ServiceRow))->text(), "请检查网络，或使用其他网络连接");
    // Good figures green, the slow service red, icons and the unlocked button blue.
    EXPECT_GT(pixelsNear(page, areaOf(info, HelpAccess::value(*rows.at(CpuRow))), kGoodGreen, 40), 20);
    EXPECT_EQ(pixelsNear(page, areaOf(info, HelpAccess::value(*rows.at(CpuRow))), kBadRed, 40), 0);
    EXPECT_GT(pixelsNear(page, areaOf(info, HelpAccess::value(*rows.at(ServiceRow))), kBadRed, 40),
              20);
    EXPECT_GT(pixelsNear(page, areaOf(info, HelpAccess::result(*rows.at(ServiceRow))), kBadRed, 40),
              20);
    EXPECT_GT(pixelsNear(page, areaOf(info, HelpAccess::icon(*rows.at(MicRow))), kHelpBlue, 40), 40);
    EXPECT_GT(pixelsNear(page, areaOf(info, HelpAccess::onlineHelp(*info)), kHelpBlue, 40), 20);
    // Every row lies inside the page.
    EXPECT_LE(areaOf(info, rows.at(VersionRow)).bottom(), info->height());

    CKtVoCore::instance()->m_commonQuestions = {};
    CommonQuestion first;
    first.id = 3;
    first.title = QStringLiteral("上课听不到声音怎么办？");
    first.content = QStringLiteral("请检查扬声器是否打开，音量是否调到合适的大小。");
    CommonQuestion second;
    second.id = 4;
    second.title = QStringLiteral("摄像头打不开怎么办？");
    second.content = QStringLiteral("请关闭其他使用摄像头的程序。");
    CKtVoCore::instance()->m_commonQuestions = {first, second};
    FormCommonQuestion* questions = openCommonQuestion();
    const QList<CExpandContractWidget*> items =
        questions->findChildren<CExpandContractWidget*>(QStringLiteral("question_item"));
    ASSERT_EQ(items.size(), 2);
    QTest::mousePress(items.at(0)->headWidget(), Qt::LeftButton);
    questions->setDeviceErrorVisible(true);
    // The arrow turns for 180 ms.
    QTest::qWait(300);
    const QImage list = shot(questions);
    keepScreenshot(list, QStringLiteral("help_common_questions"));
    EXPECT_TRUE(items.at(0)->isExpanded());
    EXPECT_FALSE(items.at(1)->isExpanded());
    EXPECT_EQ(questions->findChild<QLabel*>(QStringLiteral("title_label"))->text(), "常见问题");
    EXPECT_GT(pixelsNear(list, areaOf(questions, HelpAccess::deviceError(*questions)), kMarkRed, 40),
              10);
    // The open answer's rating buttons show, under the first question.
    QWidget* useful = items.at(0)->usefulButton();
    EXPECT_TRUE(useful->isVisible());
    EXPECT_GT(areaOf(questions, useful).top(), areaOf(questions, items.at(0)->headWidget()).bottom());
    EXPECT_GT(areaOf(questions, items.at(1)).top(), areaOf(questions, useful).bottom());
    // The close glyph sits at the header's right end, the title in the middle.
    QWidget* close = questions->findChild<QWidget*>(QStringLiteral("close_button"));
    EXPECT_GT(areaOf(questions, close).left(), 600);
    QWidget* title = questions->findChild<QWidget*>(QStringLiteral("title_label"));
    EXPECT_NEAR(areaOf(questions, title).center().x(), 325, 30);
}

TEST_F(HelpCenterXvfb, TheFrameOnEachFirstPageAndARefusal) {
    KTVO_ON_X_DISPLAY();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(classroom.get()));
    const struct {
        Role role;
        const char* shotName;
        const char* title;
    } roles[] = {
        {Role::Student, "help_center_student", "常见问题"},
        {Role::Teacher, "help_center_teacher", "设备信息"},
    };
    for (const auto& r : roles) {
        SCOPED_TRACE(r.shotName);
        setRole(r.role);
        FormHelpCenter* f = openFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        QWidget* page = FrameAccess::current(*f);
        const QImage image = shot(f);
        keepScreenshot(image, QString::fromLatin1(r.shotName));
        EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("title_label"))->text(),
                  QString::fromUtf8(r.title));
        // A page is as big as the frame: it fills it.
        EXPECT_EQ(areaOf(f, page), f->rect());
    }

    FormOnlineHelp* online = FrameAccess::onlineHelp(*frame);
    emit FrameAccess::deviceInfo(*frame)->sigGotoOnlineHelp(true);
    ASSERT_EQ(FrameAccess::current(*frame), online);
    typeDescription(*online, QStringLiteral("摄像头 打不开了"));
    QTest::mouseClick(OnlineAccess::submit(*online), Qt::LeftButton);
    ASSERT_EQ(toasts(online), QStringList{"请正确描述您的问题"});
    const QImage refused = shot(online);
    keepScreenshot(refused, QStringLiteral("help_online_help_refused"));
    EXPECT_EQ(online->findChild<QLabel*>(QStringLiteral("title_label"))->text(), "在线帮助");
    EXPECT_EQ(OnlineAccess::types(*online)->button(3)->text(), "掉线与卡顿");
    // Submit rests pale for its guard's second.
    EXPECT_FALSE(OnlineAccess::submit(*online)->isEnabled());
    EXPECT_GT(pixelsNear(refused, areaOf(online, OnlineAccess::submit(*online)),
                         QColor(0xB3, 0xD6, 0xFF), 30),
              100);
    // The dark toast lies over the middle of the page.
    QLabel* toast = nullptr;
    for (QLabel* l : online->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->text() == QStringLiteral("请正确描述您的问题")) toast = l;
    ASSERT_TRUE(toast);
    EXPECT_NEAR(areaOf(online, toast).center().x(), online->width() / 2, 2);
    EXPECT_GT(pixelsNear(refused, areaOf(online, toast), QColor(51, 51, 51), 40), 50);
}

}  // namespace
