// Bad PK data from the server: each fault gives one warning naming the field
// on each page built from it, and a safe page (ASan and UBSan watch).
#include "c2v2widgetitem.h"
#include "cpkprogresswidget.h"
#include "cpkresultwidget.h"
#include "ctransitionpagewidget.h"
#include "labelhead.h"
#include "logcapture.h"
#include "pktest.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <climits>
#include <functional>
#include <memory>

using namespace PkTest;

namespace {

class PkBadInput : public Fixture {};

QLabel* labelStarting(QWidget* root, const QString& start) {
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->text().startsWith(start)) return label;
    return nullptr;
}

}  // namespace

TEST_F(PkBadInput, EachFaultIsOneWarningNamingTheField) {
    constexpr qint64 kT0 = 1700000000000;
    constexpr qint64 kYear = 365LL * 24 * 3600 * 1000;
    QList<PkShowUser> crowd;
    for (int i = 0; i < 500; ++i) crowd.append(user(1, 1, QStringLiteral("u%1").arg(i)));
    const QString hugeName(10000, QLatin1Char('x'));
    using Check = std::function<void(CPkResultWidget&)>;
    struct Row {
        const char* what;
        PkShowInfo info;
        const char* field;
        Check check;
    } rows[] = {
        {"a side with no users", info(true, {}, {user(5, 5)}), "PkShowInfo::leftUsers",
         [](CPkResultWidget& page) {
             EXPECT_TRUE(page.leftGroupWidget()->findChildren<C2V2WidgetItem*>().isEmpty());
             EXPECT_EQ(labelTexts(page.leftGroupWidget()).count(QStringLiteral("0")), 2);
         }},
        {"a side of 500", info(true, {user(1, 1)}, crowd), "PkShowInfo::rightUsers",
         [](CPkResultWidget& page) {
             EXPECT_EQ(page.rightGroupWidget()->findChildren<C2V2WidgetItem*>().size(), 3);
             EXPECT_TRUE(labelTexts(page.rightGroupWidget()).contains(QStringLiteral("3")));
         }},
        {"coin sums beyond the int range",
         info(true, {user(INT_MAX, 0), user(INT_MAX, 0)}, {user(INT_MAX - 1, 0), user(1, 0)}),
         "PkShowUser::coinCount",
         [](CPkResultWidget& page) {
             EXPECT_TRUE(labelTexts(page.leftGroupWidget()).contains(QStringLiteral("4294967294")));
             EXPECT_EQ(showing(page.leftGroupWidget(), "crownwingroup.png").size(), 1);
         }},
        {"a name of 10,000 characters", info(false, {user(1, 0, hugeName)}, {user(0, 0)}),
         "PkShowUser::name",
         [](CPkResultWidget& page) {
             QLabel* name = labelStarting(page.leftGroupWidget(), QStringLiteral("xxx"));
             ASSERT_NE(name, nullptr);
             EXPECT_LT(name->text().size(), 40);
             EXPECT_TRUE(name->text().endsWith(QChar(0x2026)));
         }},
        {"a head picture that is no web address",
         info(false, {user(1, 0, "a", QStringLiteral("file:///etc/hostname"))}, {user(0, 0)}),
         "PkShowUser::avatarUrl",
         [this](CPkResultWidget& page) {
             WidgetTest::flushEvents();
             EXPECT_TRUE(requestedPaths().isEmpty());
             for (CLabelHead* head : headsIn(&page)) EXPECT_FALSE(head->picture());
         }},
        {"a begin a year ahead", info(false, {user(1, 0)}, {user(0, 0)}, kT0 + kYear, kT0),
         "PkShowInfo::beginTime",
         [](CPkResultWidget& page) {
             QLabel* duration = labelStarting(page.resultWidget(), QStringLiteral("时长"));
             ASSERT_NE(duration, nullptr);
             EXPECT_EQ(duration->text(), QStringLiteral("时长: 00:00"));
         }},
    };
    installMovie();
    auto parent = WidgetTest::window(QRect(0, 0, 1366, 768));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString field = QLatin1String(row.field);
        {
            KtVoTest::LogCapture log;
            CPkResultWidget page(1366, 768, true, row.info);
            EXPECT_EQ(log.count(field), 1) << log.text().left(2000).toStdString();
            row.check(page);
        }
        {
            KtVoTest::LogCapture log;
            auto* page = new CTransitionPageWidget(row.info, parent.get());
            EXPECT_EQ(log.count(field), 1) << log.text().left(2000).toStdString();
            delete page;
        }
        {
            KtVoTest::LogCapture log;
            CPkProgressWidget bar(471, 60);
            bar.updateScore(row.info);
            EXPECT_EQ(log.count(field), 1) << log.text().left(2000).toStdString();
        }
    }
}

TEST_F(PkBadInput, ClockStartAfterItsEnd) {
    constexpr qint64 kT0 = 1700000000000;
    struct Row {
        const char* what;
        qint64 start, end;
        const char* shown;
        int warnings;
    } rows[] = {
        {"a start a year ahead", kT0 + 365LL * 24 * 3600 * 1000, kT0, "00:00", 1},
        {"a start below 0 (far ahead, unsigned)", -5, kT0, "00:00", 1},
        {"the whole range", 0, LLONG_MAX, "596523:14:07", 1},
        {"start and end equal", kT0, kT0, "00:00", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KtVoTest::LogCapture log;
        CPkProgressWidget bar(471, 60);
        bar.startPkClock(row.start, row.end);
        EXPECT_EQ(bar.timeLabel()->text(), QLatin1String(row.shown));
        EXPECT_EQ(log.count(QStringLiteral("CPkProgressWidget::startPkClock")), row.warnings)
            << log.text().toStdString();
        bar.onTimerTimeout();
    }
}
