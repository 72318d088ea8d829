// The help centre's pages on a real X display, in Chinese: the device info
// page after its seven verdicts and the common questions with one answer
// open; the frame on each role's first page and the online help page with a
// refused description's toast. Sampled colours; screenshots in test-output.
#include "chineseonx.h"
#include "helpcentertest.h"

#include "cfeedbackwidget.h"
#include "commontextedit.h"
#include "devicecheckforms.h"
#include "expandcontractwidget.h"
#include "ktvotest.h"
#include "widgettest.h"

#include <QButtonGroup>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace DeviceCheckTest;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

// These are compared with a tolerance and counted within one widget's area. Small lower bounds
// prove that a colour is there without fixing the exact pixels of a font.
const QColor kGoodGreen(34, 216, 161);
const QColor kBadRed(239, 76, 79);
const QColor kHelpBlue(51, 146, 255);
const QColor kMarkRed(0xF3, 0x27, 0x35);

// The first fixture shows single pages in a host window, the second the whole frame over a
// classroom window.
class HelpPagesXvfb : public ChineseOnX<HelpFixture> {};
class HelpCenterXvfb : public ChineseOnX<HelpCenterFixture> {};

// The figures are handed to the page's own slots, so the verdicts and colours do not depend on the
// machine. The second half opens the common questions with one answer unfolded.
TEST_F(HelpPagesXvfb, DeviceInfoAfterItsVerdictsAndAnOpenQuestion) {
    KTVO_ON_X_DISPLAY();
    // With a limit of 80 the CPU figure of 35.20 passes and must be drawn green.
    setRequirement({{"cpuUtility", {"80", ""}}});
    FormDeviceInfo* info = openDeviceInfo();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    info->startCheck();
    ASSERT_TRUE(waitRunStarted(*info));
    // The run is held once it has started and before the figures are given, so that the screenshot
    // shows the values set here.
    HelpAccess::holdStill(*info);
    info->onUpdateCPUInfo(QStringLiteral("35.20"));
    info->onUpdateMemInfo(QStringLiteral("6.25"));
    info->getNetworkDelay(23);
    // 512 is the one figure here that is checked as bad: its row turns red and carries the tip to
    // check the network.
    info->getServiceDelay(512);
    info->onCheckUpdateResult(false, true);
    const QImage page = shot(info);
    keepScreenshot(page, QStringLiteral("help_device_info"));
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("title_label"))->text(), "设备信息");
    const QList<CHelpListItem*> rows = HelpAccess::rows(*info);
    EXPECT_EQ(HelpAccess::tip(*rows.at(ServiceRow))->text(), "请检查网络，或使用其他网络连接");
    // Good figures green, the slow service red, icons and the unlocked button blue.
    EXPECT_GT(pixelsNear(page, areaOf(info, HelpAccess::value(*rows.at(CpuRow))), kGoodGreen, 40),
              20);
    // Not one red pixel may show, which rules out a figure drawn in both colours or in the wrong
    // row's state.
    EXPECT_EQ(pixelsNear(page, areaOf(info, HelpAccess::value(*rows.at(CpuRow))), kBadRed, 40), 0);
    EXPECT_GT(pixelsNear(page, areaOf(info, HelpAccess::value(*rows.at(ServiceRow))), kBadRed, 40),
              20);
    EXPECT_GT(pixelsNear(page, areaOf(info, HelpAccess::result(*rows.at(ServiceRow))), kBadRed, 40),
              20);
    EXPECT_GT(pixelsNear(page, areaOf(info, HelpAccess::icon(*rows.at(MicRow))), kHelpBlue, 40),
              40);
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
    // Filled before the page is opened, as its two items are looked up right after that.
    CKtVoCore::instance()->m_commonQuestions = {first, second};
    FormCommonQuestion* questions = openCommonQuestion();
    const QList<CExpandContractWidget*> items =
        questions->findChildren<CExpandContractWidget*>(QStringLiteral("question_item"));
    // Stops the test on a wrong count, because the items are then taken by index.
    ASSERT_EQ(items.size(), 2);
    // The press alone opens the answer; no release is sent.
    QTest::mousePress(items.at(0)->headWidget(), Qt::LeftButton);
    questions->setDeviceErrorVisible(true);
    // The arrow turns for 180 ms.
    QTest::qWait(300);
    const QImage list = shot(questions);
    keepScreenshot(list, QStringLiteral("help_common_questions"));
    EXPECT_TRUE(items.at(0)->isExpanded());
    EXPECT_FALSE(items.at(1)->isExpanded());
    EXPECT_EQ(questions->findChild<QLabel*>(QStringLiteral("title_label"))->text(), "常见问题");
    // The red mark shows because setDeviceErrorVisible was called above; it does not come from the
    // device check of the first half.
    EXPECT_GT(
        pixelsNear(list, areaOf(questions, HelpAccess::deviceError(*questions)), kMarkRed, 40), 10);
    // The open answer's rating buttons show, under the first question.
    QWidget* useful = items.at(0)->usefulButton();
    EXPECT_TRUE(useful->isVisible());
    EXPECT_GT(areaOf(questions, useful).top(),
              areaOf(questions, items.at(0)->headWidget()).bottom());
    // Together with the check before it, this fixes the order from top to bottom: first head, its
    // rating buttons, second question. The open answer pushes the next item down rather than
    // covering it.
    EXPECT_GT(areaOf(questions, items.at(1)).top(), areaOf(questions, useful).bottom());
    // The close glyph sits at the header's right end, the title in the middle.
    QWidget* close = questions->findChild<QWidget*>(QStringLiteral("close_button"));
    EXPECT_GT(areaOf(questions, close).left(), 600);
    QWidget* title = questions->findChild<QWidget*>(QStringLiteral("title_label"));
    // 325 is half the page's width of 650; 30 pixels of play are left.
    EXPECT_NEAR(areaOf(questions, title).center().x(), 325, 30);
}

// The role is set before each frame is opened, as it decides the first page: the common questions
// for a student, the device info for a teacher. The refusal then uses the frame left by the last
// round.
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

    // This is the teacher's frame, since that row comes last. Its device info page is current, so
    // its signal can move the frame on.
    FormOnlineHelp* online = FrameAccess::onlineHelp(*frame);
    emit FrameAccess::deviceInfo(*frame)->sigGotoOnlineHelp(true);
    ASSERT_EQ(FrameAccess::current(*frame), online);
    // The space among Chinese characters breaks a built-in pattern; the fixture has cleared the
    // configured ones. The refusal comes before the device-OK dialog, so the flag of true raises
    // none.
    typeDescription(*online, QStringLiteral("摄像头 打不开了"));
    QTest::mouseClick(OnlineAccess::submit(*online), Qt::LeftButton);
    ASSERT_EQ(toasts(online), QStringList{"请正确描述您的问题"});
    // Taken right after the click: the toast goes after 2000 ms and the pale button after 1000 ms.
    const QImage refused = shot(online);
    keepScreenshot(refused, QStringLiteral("help_online_help_refused"));
    EXPECT_EQ(online->findChild<QLabel*>(QStringLiteral("title_label"))->text(), "在线帮助");
    // The same button reads "Offline Caton" without the translation.
    EXPECT_EQ(OnlineAccess::types(*online)->button(3)->text(), "掉线与卡顿");
    // Submit rests pale for its guard's second.
    EXPECT_FALSE(OnlineAccess::submit(*online)->isEnabled());
    EXPECT_GT(pixelsNear(refused, areaOf(online, OnlineAccess::submit(*online)),
                         QColor(0xB3, 0xD6, 0xFF), 30),
              100);
    // The dark toast lies over the middle of the page.
    QLabel* toast = nullptr;
    // The toast is found by its text, because findChildren cannot tell its class from other
    // labels. Looking at direct children only leaves out the labels nested deeper in the page.
    for (QLabel* l : online->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->text() == QStringLiteral("请正确描述您的问题")) toast = l;
    ASSERT_TRUE(toast);
    EXPECT_NEAR(areaOf(online, toast).center().x(), online->width() / 2, 2);
    EXPECT_GT(pixelsNear(refused, areaOf(online, toast), QColor(51, 51, 51), 40), 50);
}

}  // namespace

// The ticket result dialog with a ticket and a score, and the after-lesson
// feedback rated, in Chinese: the translated texts, the chosen faces and the
// red send button.
namespace {

class TicketFeedbackXvfb : public ChineseOnX<HelpCenterFixture> {};

// Two windows in turn over one classroom window; the first is deleted before the second is shown,
// so they cannot overlap in a screenshot.
TEST_F(TicketFeedbackXvfb, TheTicketDialogWithAScoreAndTheRatedFeedback) {
    KTVO_ON_X_DISPLAY();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(classroom.get()));
    // The pointer clears itself if the window is deleted elsewhere, so the delete at the end
    // cannot free it twice.
    QPointer<FormFeedbackResult> dialog = new FormFeedbackResult(41, classroom.get());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    UnconfirmTicketInfo ticket;
    // The same 41 the dialog was made with, so that this ticket is the one it shows.
    ticket.ticketId = 41;
    ticket.createTime = QStringLiteral("2026-12-19 20:15");
    ticket.categoryName = QStringLiteral("声音问题");
    ticket.resultName = QStringLiteral("已远程调整麦克风");
    emit api->sigUnconfirmTickets({ticket});
    auto* rating = dialog->findChild<CWorkOrderServiceEvaluate*>();
    rating->buttonGroup()->button(4)->click();
    // Lets the click's repaint happen before the picture is taken.
    QTest::qWait(50);
    const QImage ticketShot = shot(dialog);
    keepScreenshot(ticketShot, QStringLiteral("ticket_result"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("title_label"))->text(),
              "技术支持服务结果确认");
    EXPECT_EQ(dialog->findChild<QRadioButton*>(QStringLiteral("solved_option"))->text(), "已解决");
    auto* submit = dialog->findChild<QPushButton*>(QStringLiteral("submit_button"));
    EXPECT_EQ(submit->text(), "提交");
    // A filled button gives far more red than text or an icon would, hence 500 here and 20
    // elsewhere.
    EXPECT_GT(pixelsNear(ticketShot, areaOf(dialog, submit), kBadRed, 30), 500);
    // Four "okay" faces in green, the fifth grey.
    EXPECT_GT(pixelsNear(ticketShot, areaOf(dialog, rating->buttonGroup()->button(4)),
                         QColor(0x7B, 0xC9, 0x6F), 30),
              20);
    // The fourth face was clicked, so the colour must end exactly between buttons 4 and 5.
    EXPECT_EQ(pixelsNear(ticketShot, areaOf(dialog, rating->buttonGroup()->button(5)),
                         QColor(0x7B, 0xC9, 0x6F), 30),
              0);
    delete dialog;

    QPointer<CFeedbackWidget> feedback = new CFeedbackWidget(classroom.get());
    feedback->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(feedback));
    const QList<CStarScoreWidget*> rows = feedback->findChildren<CStarScoreWidget*>();
    ASSERT_EQ(rows.size(), 5);
    // Row i gets 5 - i stars: the first row 5, the last 1. The two texts below are thus the best
    // and the worst rating.
    for (int i = 0; i < rows.size(); ++i) rows[i]->starGroup()->button(5 - i)->click();
    feedback->findChild<CCommonTextEdit*>()->setPlainText(QStringLiteral("老师讲得很清楚"));
    QTest::qWait(50);
    const QImage feedbackShot = shot(feedback);
    keepScreenshot(feedbackShot, QStringLiteral("feedback"));
    EXPECT_EQ(rows[0]->evaluateLabel()->text(), "超赞哦");
    EXPECT_EQ(rows[4]->evaluateLabel()->text(), "太差了");
    auto* send = feedback->findChild<QPushButton*>(QStringLiteral("send_button"));
    EXPECT_TRUE(send->isEnabled());
    EXPECT_GT(pixelsNear(feedbackShot, areaOf(feedback, send), kBadRed, 30), 500);
    // Five gold stars in the first row, one in the last.
    EXPECT_GT(pixelsNear(feedbackShot, areaOf(feedback, rows[0]->starGroup()->button(5)),
                         QColor(0xFF, 0xB4, 0x00), 40),
              20);
    // The second star is the first one that must stay unlit after a rating of 1.
    EXPECT_EQ(pixelsNear(feedbackShot, areaOf(feedback, rows[4]->starGroup()->button(2)),
                         QColor(0xFF, 0xB4, 0x00), 40),
              0);
    delete feedback;
}

}  // namespace
