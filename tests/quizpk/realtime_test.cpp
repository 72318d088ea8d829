// The one run in real time (2.5 s): the result page's flowers start one
// second after it was built, never on a page deleted sooner; the opening
// pages, with and without their animation, signal once 2400 ms after they
// were built and are gone.
#include "cpkresultwidget.h"
#include "ctransitionpagewidget.h"
#include "logcapture.h"
#include "pktest.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMovie>
#include <QPointer>
#include <QTimer>

#include <memory>

using namespace PkTest;

namespace {

class PkRealTime : public Fixture {};

// When something happened, in ms since the clock started; -1: not yet.
struct Moments {
    qint64 first = -1;
    int count = 0;
    void mark(const QElapsedTimer& clock) {
        if (first < 0) first = clock.elapsed();
        ++count;
    }
};

}  // namespace

TEST_F(PkRealTime, FlowersAfterOneSecondAndTheOpeningEndsAt2400Ms) {
    installMovie();
    auto parent = WidgetTest::window(QRect(0, 0, 1024, 576));
    parent->show();
    const PkShowInfo shown = info(false, {user(2, 0)}, {user(1, 0)});
    const int slack = WidgetTest::scaled(1500);
    QElapsedTimer clock;
    clock.start();

    // Moments are taken before each page is built: its timers start inside.
    const qint64 resultBuilt = clock.elapsed();
    auto* result = new CPkResultWidget(1024, 576, false, shown, parent.get());
    Moments flowers;
    QObject::connect(result->flowerMovie(), &QMovie::stateChanged, [&](QMovie::MovieState s) {
        if (s == QMovie::Running) flowers.mark(clock);
    });
    QPointer<CPkResultWidget> early = new CPkResultWidget(1024, 576, false, shown, parent.get());
    Moments earlyFlowers;
    QObject::connect(early->flowerMovie(), &QMovie::stateChanged, [&](QMovie::MovieState s) {
        if (s == QMovie::Running) earlyFlowers.mark(clock);
    });
    QTimer::singleShot(500, parent.get(), [&] { delete early.data(); });

    struct Opening {
        QPointer<CTransitionPageWidget> page;
        qint64 built = 0;
        Moments timeout;
        Moments destroyed;
    } openings[2];
    int warnings[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (i == 1) ASSERT_TRUE(QFile::remove(moviePath()));  // the second has none
        KtVoTest::LogCapture log;
        Opening& o = openings[i];
        o.built = clock.elapsed();
        o.page = new CTransitionPageWidget(shown, parent.get());
        o.page->show();
        QObject::connect(o.page, &CTransitionPageWidget::sigMovieTimeout,
                         [&o, &clock] { o.timeout.mark(clock); });
        QObject::connect(o.page, &QObject::destroyed, [&o, &clock] { o.destroyed.mark(clock); });
        warnings[i] = log.count(QStringLiteral("CTransitionPageWidget"));
    }
    EXPECT_EQ(warnings[0], 0);
    EXPECT_EQ(warnings[1], 1);  // the missing animation, once
    EXPECT_TRUE(openings[0].page->movie()->isValid());
    EXPECT_FALSE(openings[1].page->movie()->isValid());

    // Flowers are not out before their second.
    EXPECT_TRUE(KtVoTest::waitFor([&] { return flowers.count > 0; }, 5000));
    EXPECT_TRUE(KtVoTest::waitFor(
        [&] { return openings[0].destroyed.count && openings[1].destroyed.count; }, 8000));
    KtVoTest::runEventsFor(100);  // nothing more comes

    // Whole milliseconds on both ends: one may be lost to the rounding.
    EXPECT_GE(flowers.first - resultBuilt, 999);
    EXPECT_LE(flowers.first - resultBuilt, 1000 + slack);
    EXPECT_EQ(flowers.count, 1);
    EXPECT_TRUE(early.isNull());
    EXPECT_EQ(earlyFlowers.count, 0);
    for (const Opening& o : openings) {
        EXPECT_EQ(o.timeout.count, 1);
        EXPECT_GE(o.timeout.first - o.built, 2399);
        EXPECT_LE(o.timeout.first - o.built, 2400 + slack);
        EXPECT_EQ(o.destroyed.count, 1);
        EXPECT_GE(o.destroyed.first, o.timeout.first);  // it asked first, then signalled
        EXPECT_TRUE(o.page.isNull());
    }
    delete result;
}
