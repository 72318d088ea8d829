// Screenshots of the voice strip over a student's classroom on the shared X
// server: open with three voice heads, then folded to its "连麦" tab.
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "crealtimevoicewidget.h"
#include "cstudentheaditem.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>

using namespace StudentsTest;

namespace {

class VoicePanelXvfb : public StudentsFixture {};

}  // namespace

TEST_F(VoicePanelXvfb, OpenWithThreeVoicesThenFoldedToItsTab) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    CAulinMainWindow* w = classroom(Role::Student);
    w->createRealTimeVoiceWidget();
    CRealTimeVoiceWidget* p = w->realTimeVoiceWidget();
    ASSERT_NE(p, nullptr);
    QList<KtSimpleUserInfo> users;
    for (const char* id : {"10003", "10004", "10005"}) {
        KtSimpleUserInfo user;
        user.userId = QLatin1String(id);
        user.name = QStringLiteral("学员") + user.userId.right(1);
        users.append(user);
    }
    p->updateVoiceUsers(users);
    p->show();
    ASSERT_TRUE(WidgetTest::waitUntil([p] { return p->isVisible(); }));
    const QColor strip(CKtVoCore::instance()->m_appConfig.appTheme.color2);

    const QImage open = shotOfWindow(w);
    WidgetTest::keepScreenshot(open, QStringLiteral("voice_panel_open"));
    EXPECT_EQ(p->width(), 214);
    // The strip's colour between the heads' names and its bottom edge.
    EXPECT_TRUE(nearColour(shownAt(open, w, p->content(), QPoint(200, 68)), strip, 12))
        << shownAt(open, w, p->content(), QPoint(200, 68)).name().toStdString();

    // The middle head's picture, in window pixels.
    CStudentHeadItem* middle = p->findVoiceItem(QStringLiteral("10004"));
    ASSERT_NE(middle, nullptr);
    const QPoint headAt = middle->mapTo(w, QPoint(25, 20));
    const QColor head = open.pixelColor(headAt * w->devicePixelRatioF());
    EXPECT_FALSE(nearColour(head, strip, 4)) << head.name().toStdString();

    p->stretchButton()->click();
    p->sizeAnimation()->setCurrentTime(200);
    ASSERT_EQ(p->content()->width(), 32);
    const QImage folded = shotOfWindow(w);
    WidgetTest::keepScreenshot(folded, QStringLiteral("voice_panel_folded"));
    EXPECT_TRUE(nearColour(shownAt(folded, w, p->content(), QPoint(2, 66)), strip, 12))
        << shownAt(folded, w, p->content(), QPoint(2, 66)).name().toStdString();
    // Where the heads stood the classroom shows again.
    EXPECT_FALSE(nearColour(folded.pixelColor(headAt * w->devicePixelRatioF()), head, 4));
    // The green dot of the tab.
    QLabel* dot = nullptr;
    for (QLabel* label : p->stretchButton()->findChildren<QLabel*>())
        if (label->size() == QSize(4, 4)) dot = label;
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->isVisible());
    EXPECT_TRUE(nearColour(shownAt(folded, w, dot, QPoint(2, 2)), QColor(0, 200, 0), 40))
        << shownAt(folded, w, dot, QPoint(2, 2)).name().toStdString();
}
