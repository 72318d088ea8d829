// The answer chart under real pointer moves on the shared X server (the tip
// beside the cursor over a bar and over its column's gap, gone when the
// pointer moves onto it or leaves the chart), and screenshots of the chart
// with its tip and of a question's answer list.
#include "resultviewstest.h"

#include "canswerclasshistogram.h"
#include "canswerdetailinfo.h"
#include "canswerlistrow.h"
#include "cansweroptiontip.h"
#include "widgettest.h"

#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

using namespace QuizTest;

namespace {

class QuizResultXvfb : public ResultViewsFixture {};

// Counts the hides of a watched widget.
class HideCounter : public QObject {
public:
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) ++hides;
        return false;
    }
};

// Moves the real pointer and lets the window system's events arrive.
bool pointTo(const QPoint& global, const std::function<bool()>& done) {
    QCursor::setPos(global);
    return WidgetTest::waitUntil(done, 3000);
}

}  // namespace

TEST_F(QuizResultXvfb, TheTipFollowsThePointer) {
    KTVO_ON_X_DISPLAY();
    QCursor::setPos(0, 0);
    CAnswerClassHistogram chart;
    chart.setGeometry(200, 150, 400, 250);
    chart.setOptionStatistics({{"A", 3}, {"B", 5}, {"C", 1}, {"UNANSWERED", 2}}, question({"B"}),
                              true);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    WidgetTest::flushEvents();
    ASSERT_EQ(chart.bars().size(), 4);
    CAnswerOptionTip* tip = chart.optionTip();
    ASSERT_TRUE(tip);
    HideCounter hides;
    tip->installEventFilter(&hides);
    const auto tipReads = [tip](const char* label, const char* count) {
        return tip->isVisible() && tip->optionLabel()->text() == QString::fromUtf8(label) &&
               tip->countLabel()->text() == QLatin1String(count);
    };

    // Over bar B: the pointing hand, the tip 10 px right of the cursor.
    const HistogramBar b = chart.bars().value("B");
    ASSERT_TRUE(pointTo(chart.mapToGlobal(b.barRect.center()), [&] { return tipReads("B", "5"); }));
    EXPECT_EQ(chart.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(tip->pos(), QCursor::pos() + QPoint(10, 0));
    EXPECT_EQ(tip->markLabel()->property("isCorrect").toString(), QStringLiteral("1"));
    EXPECT_GT(pixelsOf(tip->markLabel(), kGreen, 12), 20);
    // Fitted to its texts, 50 px high.
    EXPECT_EQ(tip->height(), 50);
    EXPECT_LT(tip->width(), 80);

    // The gap beside the bar in the same column: the arrow, the same tip.
    const QPoint gap(b.barRect.left() - 4, b.barRect.center().y());
    ASSERT_TRUE(b.columnRect.contains(gap));
    ASSERT_TRUE(pointTo(chart.mapToGlobal(gap), [&] {
        return chart.cursor().shape() == Qt::ArrowCursor &&
               tip->pos() == QCursor::pos() + QPoint(10, 0);
    }));
    EXPECT_TRUE(tipReads("B", "5"));

    // The screenshot: the chart with its shaded column and the tip on it.
    QImage shot = chart.grab().toImage();
    {
        QPainter painter(&shot);
        painter.drawImage(tip->pos() - chart.pos(), tip->grab().toImage());
    }
    WidgetTest::keepScreenshot(shot, QStringLiteral("answer_histogram_tip"));
    // The shade darkens the hovered column's background.
    EXPECT_EQ(WidgetTest::colourAt(shot, QPoint(gap.x() - 2, 20)), std::string("#3E3E3E"));

    // Onto the tip: it hides.
    const int before = hides.hides;
    ASSERT_TRUE(pointTo(tip->geometry().center(), [&] { return hides.hides > before; }));

    // The grey bar's tip, then away from the chart: hidden.
    const HistogramBar grey = chart.bars().value(QStringLiteral("未答"));
    ASSERT_TRUE(
        pointTo(chart.mapToGlobal(grey.barRect.center()), [&] { return tipReads("未答", "2"); }));
    EXPECT_EQ(tip->markLabel()->property("isCorrect").toString(), QStringLiteral("2"));
    EXPECT_GT(pixelsOf(tip->markLabel(), kGrey, 12), 20);
    ASSERT_TRUE(pointTo(QPoint(20, 20), [&] { return !tip->isVisible(); }));
}

TEST_F(QuizResultXvfb, AQuestionsAnswerList) {
    KTVO_ON_X_DISPLAY();
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, kChart);
    window.setPalette(palette);
    window.setGeometry(100, 100, 360, 240);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* list = new CAnswerDetailInfo(&window);
    layout->addWidget(list);

    StudentAnswerDetail right = student("s1", "王小明");
    right.resultOptions = {"B"};
    right.correct = true;
    right.position.name = QStringLiteral("table");
    right.answer.duration = 75;
    StudentAnswerDetail wrong = student("s2", "Lily");
    wrong.resultOptions = {"A", "C"};
    wrong.onRtVoice = true;
    wrong.answer.duration = 3725;
    StudentAnswerDetail away = student("s3", "A very long student name");
    away.online = false;
    list->setResultPage(resultPage(1, 2, {right, wrong, away}));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WidgetTest::flushEvents();

    const QImage shot = window.grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("answer_detail_page"));
    // The right answer in green, the take-off buttons in red.
    EXPECT_GT(WidgetTest::pixelsNear(shot, shot.rect(), kGreen, 40), 5);
    EXPECT_GT(WidgetTest::pixelsNear(shot, shot.rect(), kRed, 40), 10);
    // The rows' own background, one per row.
    EXPECT_GT(WidgetTest::pixelsNear(shot, shot.rect(), QColor(46, 47, 48), 1), 3 * 200);
    EXPECT_EQ(list->listView()->count(), 3);
    // Each row fits the list: its voice button is inside the view.
    for (QWidget* w : list->rowWidgets()) {
        auto* row = static_cast<CAnswerListRow*>(w);
        const QRect mic(row->micButton()->mapTo(list->listView()->viewport(), QPoint(0, 0)),
                        row->micButton()->size());
        EXPECT_TRUE(list->listView()->viewport()->rect().contains(mic))
            << row->detail().answer.userId.toStdString();
    }
    EXPECT_TRUE(list->pageLabel()->isVisible());
}
