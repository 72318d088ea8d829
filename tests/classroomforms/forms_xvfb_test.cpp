// Looks on a real X display: the tutor's agreement form and the lecturer's
// waiting form with four tutors (two accepted) over a classroom-sized
// window; sampled colours, screenshots in test-output.
#include "cformagreeswitchtotutor.h"
#include "cformswitchtotutor.h"
#include "clientresources.h"
#include "cswitchtotutoritem.h"
#include "cswitchtotutorlistitem.h"
#include "elidedlabel.h"
#include "ktvotest.h"
#include "loadingexlabel.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

using WidgetTest::colourAt;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

namespace {

QRect areaIn(QWidget* top, QWidget* w) {
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

class FormsXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        KtVoClientResources::init();
        ASSERT_TRUE(m_zh.load(QStringLiteral(":/res/language/zh.qm")));
        QCoreApplication::installTranslator(&m_zh);
        m_window.reset(WidgetTest::showWindow(QRect(20, 30, 1366, 728), QStringLiteral("#FFFFFF")));
    }
    void TearDown() override {
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        delete m_form.data();
        m_window.reset();
        QCoreApplication::removeTranslator(&m_zh);
        WidgetTest::flushEvents();
    }
    // The form where the window puts it, under the title bar at the right.
    void place(QWidget* form) {
        m_form = form;
        form->move(m_window->mapToGlobal(QPoint(m_window->width() - form->width() - 60, 58)));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    // The form as it lies over the window, cut out with a margin.
    QImage overWindow(QWidget* form, QRect* formArea) {
        WidgetTest::flushEvents();
        QImage sheet = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = m_window->mapFromGlobal(form->mapToGlobal(QPoint(0, 0)));
        QPainter painter(&sheet);
        painter.drawImage(at, WidgetTest::painted(form));
        painter.end();
        const QRect area(at, form->size());
        *formArea = QRect(QPoint(20, 20), form->size());
        return sheet.copy(area.adjusted(-20, -20, 20, 20));
    }
    QTranslator m_zh;
    std::unique_ptr<QWidget> m_window;
    QPointer<QWidget> m_form;
};

}  // namespace

TEST_F(FormsXvfb, AgreementForm) {
    KTVO_ON_X_DISPLAY();
    auto* form = new CFormAgreeSwitchToTutor(m_window.get());
    place(form);
    QRect area;
    const QImage shot = overWindow(form, &area);
    keepScreenshot(shot, QStringLiteral("form_agree_switch_to_tutor"));
    // 80 % rgb(29, 30, 34) over white; the rounded corner shows the window.
    EXPECT_EQ(colourAt(shot, area.topLeft() + QPoint(40, 12)), std::string("#4A4B4E"));
    EXPECT_EQ(colourAt(shot, area.topLeft() + QPoint(1, 1)), std::string("#FFFFFF"));
    // The red button with its white text, and the two white lines above it.
    const QRect button = areaIn(form, form->agreeButton()).translated(area.topLeft());
    EXPECT_GT(pixelsNear(shot, button, QColor(0xEF, 0x4C, 0x4F), 4), 2500);
    EXPECT_GT(pixelsNear(shot, button.adjusted(30, 10, -30, -10), Qt::white, 60), 20);
    const QRect title = areaIn(form, form->titleLabel()).translated(area.topLeft());
    const QRect firstLine(title.topLeft(), QSize(title.width(), title.height() / 2));
    const QRect secondLine = firstLine.translated(0, title.height() / 2);
    EXPECT_GT(pixelsNear(shot, firstLine, Qt::white, 60), 30);
    EXPECT_GT(pixelsNear(shot, secondLine, Qt::white, 60), 60);
}

TEST_F(FormsXvfb, WaitingFormWithFourTutors) {
    KTVO_ON_X_DISPLAY();
    auto* form = new CFormSwitchToTutor(m_window.get());
    for (int i = 1; i <= 4; ++i)
        form->addTutor(QStringLiteral("tu-%1").arg(i), QStringLiteral("班主任%1").arg(i),
                       i % 2 ? QStringLiteral("SWITCHED") : QString());
    place(form);
    ASSERT_EQ(form->size(), QSize(330, 260));
    // The loading marks run; freeze one frame for the shot.
    CSwitchToTutorItem* waiting = form->findTutorItem(QStringLiteral("tu-2"));
    QMovie* movie = waiting->loadingLabel()->animation();
    ASSERT_TRUE(movie->isValid());
    ASSERT_TRUE(KtVoTest::waitFor([&] { return movie->currentFrameNumber() >= 2; }, 10000));
    movie->setPaused(true);
    form->findTutorItem(QStringLiteral("tu-4"))->loadingLabel()->animation()->setPaused(true);
    QRect area;
    const QImage shot = overWindow(form, &area);
    keepScreenshot(shot, QStringLiteral("form_switch_to_tutor"));
    // 80 % black over white.
    EXPECT_EQ(colourAt(shot, area.topLeft() + QPoint(20, 8)), std::string("#333333"));
    EXPECT_EQ(colourAt(shot, area.topLeft() + QPoint(1, 1)), std::string("#FFFFFF"));
    // Title in white, prompt in grey.
    const auto label = [&](const char* name) {
        return areaIn(form, form->findChild<QLabel*>(QString::fromLatin1(name)))
            .translated(area.topLeft());
    };
    EXPECT_GT(pixelsNear(shot, label("title_label"), Qt::white, 60), 60);
    EXPECT_GT(pixelsNear(shot, label("prompt_label"), QColor(153, 153, 153), 40), 30);
    // Accepted tutors show the green done mark, waiting ones the white
    // spinner; every name is drawn in white under its mark.
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        CSwitchToTutorItem* item = form->findTutorItem(QStringLiteral("tu-%1").arg(i));
        const QRect mark = areaIn(form, item->loadingLabel()).translated(area.topLeft());
        EXPECT_EQ(mark.size(), QSize(24, 24));
        const int green = pixelsNear(shot, mark, QColor(0x24, 0xCD, 0x40), 40);
        const int white = pixelsNear(shot, mark, Qt::white, 40);
        if (i % 2) {
            EXPECT_GT(green, 60);
            EXPECT_EQ(white, 0);
        } else {
            EXPECT_EQ(green, 0);
            EXPECT_GT(white, 40);
        }
        const QRect name = areaIn(form, item->nameLabel()).translated(area.topLeft());
        EXPECT_GE(name.top(), mark.bottom() + 6);
        EXPECT_GT(pixelsNear(shot, name, Qt::white, 60), 30);
    }
    // The second row starts at the left margin, under the first tutor.
    const QRect first = areaIn(form, form->findTutorItem(QStringLiteral("tu-1")));
    const QRect fourth = areaIn(form, form->findTutorItem(QStringLiteral("tu-4")));
    EXPECT_EQ(fourth.left(), first.left());
    EXPECT_EQ(fourth.top(), first.top() + 70);
    EXPECT_LE(fourth.bottom(), form->height() - 36);
}
