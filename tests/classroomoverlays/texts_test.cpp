// The overlays' tr() texts through the client's compiled-in Chinese
// translation.
#include "clientresources.h"
#include "cslidemsgwidget.h"
#include "ctutorinlessontoolpanel.h"
#include "answerformbtn.h"
#include "overlaytest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

using namespace OverlayTest;

TEST(OverlayTexts, ChineseTranslation) {
    KtVoClientResources::init();
    QTranslator zh;
    ASSERT_TRUE(zh.load(QStringLiteral(":/res/language/zh.qm")));
    QCoreApplication::installTranslator(&zh);
    {
        auto window = classroomWindow();
        CSlideMsgWidget hint(window.get());
        QStringList shown;
        for (int kind : {6, 7}) {
            hint.showWidget(0);
            hint.showWidget(kind);
            for (QLabel* l : hint.findChildren<QLabel*>())
                if (l->isVisibleTo(&hint)) shown << l->text();
            for (QPushButton* b : hint.findChildren<QPushButton*>())
                if (b->isVisibleTo(&hint) && !b->text().isEmpty()) shown << b->text();
        }
        for (const char* text : {"答题器开启时间过长，是否需要结束？", "如不结束答题，系统将继续处于禁言状态",
                                 "立即结束", "稍后处理", "前去查看"})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;

        CTutorInLessonToolPanel bar;
        EXPECT_EQ(bar.musterRosterButton()->text(), QStringLiteral("花名册"));
        bar.setAnswerState(2);
        EXPECT_EQ(bar.answerButton()->text(), QStringLiteral(" 答题中"));
        bar.setAnswerState(3);
        EXPECT_EQ(bar.answerButton()->text(), QStringLiteral("答题数据"));
    }
    QCoreApplication::removeTranslator(&zh);
    drain();
}
