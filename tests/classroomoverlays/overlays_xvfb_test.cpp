// Looks on a real X display: the sign-in prompt with its GIF, the wrong
// answer's view with its APNG frames (through the APNG plug-in), the red
// packet and a praise flight over the classroom window; sampled colours, screenshots in
// test-output.
#include "cbriefcoveredmsgwidget.h"
#include "clientresources.h"
#include "credpacketanimationbutton.h"
#include "ktvoapng.h"
#include "overlaytest.h"
#include "praiseflights.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>

KTVO_IMPORT_APNG_PLUGIN();

using namespace OverlayTest;
using WidgetTest::colourAt;
using WidgetTest::keepScreenshot;
using WidgetTest::pixelsNear;

namespace {

QRect areaIn(QWidget* top, QWidget* w) {
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

class OverlaysXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (KtVoTest::childRole() != QLatin1String("xcb")) return;
        KtVoClientResources::init();
        CKtVoCore::instance()->m_uiMessage = UIMessage();
        installMovies();
        m_window = classroomWindow(QSize(1366, 728));
        m_window->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    }
    void TearDown() override {
        delete m_overlay.data();
        m_window.reset();
        drain();
    }
    CBriefCoveredMsgWidget* show(int type, int value) {
        m_overlay = new CBriefCoveredMsgWidget(type, m_window.get());
        BriefCoveredMsg msg;
        msg.type = type;
        msg.value = value;
        m_overlay->showWidget(msg);
        // The answer view's countdown would close it before the shot.
        if (m_overlay->countdownTimer()) m_overlay->countdownTimer()->stop();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_overlay.data()));
        return m_overlay;
    }
    // The overlay as it lies over the classroom window.
    QImage overWindow() {
        drain();
        QImage sheet = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QPainter painter(&sheet);
        painter.drawImage(0, 0, WidgetTest::painted(m_overlay));
        return sheet;
    }
    static QMovie* movieOf(QWidget* w) {
        auto* label = w->findChild<QLabel*>(QStringLiteral("briefMovieLabel"));
        return label ? label->movie() : nullptr;
    }
    std::unique_ptr<QWidget> m_window;
    QPointer<CBriefCoveredMsgWidget> m_overlay;
};

}  // namespace

TEST_F(OverlaysXvfb, SignInPrompt) {
    KTVO_ON_X_DISPLAY();
    CBriefCoveredMsgWidget* w = show(0, 0);
    QMovie* movie = movieOf(w);
    ASSERT_TRUE(movie && movie->isValid());
    ASSERT_TRUE(KtVoTest::waitFor([&] { return movie->currentFrameNumber() >= 3; }, 10000));
    const QImage shot = overWindow();
    QWidget* view = w->findChild<QWidget*>(QStringLiteral("briefSignInView"));
    const QRect area = areaIn(w, view);
    EXPECT_EQ(area.center(), QRect(QPoint(0, 0), w->size()).center());
    // Dimmed window around the view: 70 % black over white.
    EXPECT_EQ(colourAt(shot, QPoint(40, 40)), std::string("#4D4D4D"));
    // The GIF: its background in the corner, the red disc in the middle.
    EXPECT_GT(pixelsNear(shot, QRect(area.topLeft() + QPoint(4, 4), QSize(40, 40)),
                         QColor(0x3A, 0x2A, 0x4A), 12),
              1500)
        << colourAt(shot, area.topLeft() + QPoint(10, 10));
    EXPECT_GT(pixelsNear(shot, QRect(area.topLeft() + QPoint(230, 110), QSize(60, 40)),
                         QColor(0xEF, 0x4C, 0x4F), 12),
              2000);
    // The button and the white text under the picture.
    auto* button = w->findChild<QWidget*>(QStringLiteral("briefSignInButton"));
    EXPECT_GT(pixelsNear(shot, areaIn(w, button).adjusted(20, 6, -20, -6), Qt::white, 60), 10);
    auto* text = w->findChild<QWidget*>(QStringLiteral("briefTextLabel"));
    EXPECT_GT(pixelsNear(shot, areaIn(w, text), Qt::white, 60), 40);
    keepScreenshot(shot.copy(area.adjusted(-20, -20, 20, 20)), QStringLiteral("brief_sign_in"));
}

TEST_F(OverlaysXvfb, WrongAnswerView) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore* core = CKtVoCore::instance();
    core->m_wrongAnswerInfo.normOptions = {QStringLiteral("C"), QStringLiteral("A")};
    core->m_wrongAnswerInfo.submittedOptions = {QStringLiteral("B")};
    CBriefCoveredMsgWidget* w = show(4, 120);
    QMovie* movie = movieOf(w);
    ASSERT_TRUE(movie && movie->isValid()) << movie->fileName().toStdString();
    EXPECT_EQ(movie->format(), QByteArray("apng"));
    EXPECT_EQ(movie->frameCount(), 10);
    // The frames play: the disc grows from frame to frame.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return movie->currentFrameNumber() >= 4; }, 10000));
    movie->setPaused(true);
    QWidget* answers = w->findChild<QWidget*>(QStringLiteral("briefAnswersPanel"));
    ASSERT_TRUE(KtVoTest::waitFor([&] { return answers->isVisible(); }, 3000));
    const QImage shot = overWindow();
    QWidget* view = w->findChild<QWidget*>(QStringLiteral("briefAnswerView"));
    const QRect area = areaIn(w, view);
    // The APNG's transparent corner shows the dimmed window; its disc is violet.
    EXPECT_EQ(colourAt(shot, area.topLeft() + QPoint(8, 8)), std::string("#4D4D4D"));
    EXPECT_GT(pixelsNear(shot, QRect(area.topLeft() + QPoint(200, 160), QSize(80, 60)),
                         QColor(0x7E, 0x57, 0xC2), 12),
              3000)
        << colourAt(shot, area.topLeft() + QPoint(240, 190));
    // The answers card, its green right answer and red own answer.
    const QRect card = areaIn(w, answers);
    EXPECT_GT(pixelsNear(shot, card, QColor(0xED, 0xF8, 0xFF), 6), 5000);
    auto* right = w->findChild<QWidget*>(QStringLiteral("briefRightAnswerLabel"));
    auto* own = w->findChild<QWidget*>(QStringLiteral("briefOwnAnswerLabel"));
    EXPECT_GT(pixelsNear(shot, areaIn(w, right), QColor(0x2A, 0xD7, 0x46), 60), 8);
    EXPECT_GT(pixelsNear(shot, areaIn(w, own), QColor(0xEF, 0x4C, 0x4F), 60), 4);
    // The coin count in blue, the coin picture from the resources and the
    // countdown box.
    auto* count = w->findChild<QWidget*>(QStringLiteral("briefCoinCountLabel"));
    EXPECT_GT(pixelsNear(shot, areaIn(w, count), QColor(0x44, 0xB7, 0xFD), 40), 20);
    auto* coin = w->findChild<QWidget*>(QStringLiteral("briefCoinPicture"));
    EXPECT_GT(pixelsNear(shot, areaIn(w, coin), QColor(0xFF, 0xB4, 0x00), 30), 300);
    auto* countdown = w->findChild<QWidget*>(QStringLiteral("briefCountdownLabel"));
    EXPECT_GT(pixelsNear(shot, areaIn(w, countdown), Qt::white, 80), 5);
    keepScreenshot(shot.copy(area.adjusted(-20, -20, 20, 20)),
                   QStringLiteral("brief_wrong_answer"));
}

// A sender too long for the packet is cut with an ellipsis; the message line
// below it stays whole (screenshot).
TEST_F(OverlaysXvfb, RedPacketWithALongSender) {
    KTVO_ON_X_DISPLAY();
    m_overlay = new CBriefCoveredMsgWidget(8, m_window.get());
    m_overlay->initRedPacketView();
    BriefCoveredMsg msg;
    msg.type = 8;
    msg.value = 1;
    msg.text = QString(40, QChar(0x738B)) + QStringLiteral("老师");
    msg.extraText = QStringLiteral("NORMAL");
    m_overlay->showWidget(msg);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_overlay.data()));
    const QString painted = m_overlay->redPacketButton()->paintedText();
    EXPECT_TRUE(painted.contains(QChar(0x2026)));
    EXPECT_TRUE(painted.endsWith(QStringLiteral("\r\n给你发了一个红包~")));
    // Stop the pulse at full size for the picture.
    for (QAbstractAnimation* a : m_overlay->findChildren<QAbstractAnimation*>()) a->stop();
    m_overlay->redPacketButton()->setGeometry(0, 0, 260, 300);
    const QImage shot = overWindow();
    QWidget* view = m_overlay->findChild<QWidget*>(QStringLiteral("briefRedPacketView"));
    const QRect area = areaIn(m_overlay, view);
    // The red packet and the pale text painted into it.
    EXPECT_GT(pixelsNear(shot, area, QColor(0xD3, 0x2F, 0x2F), 20), 20000);
    EXPECT_GT(pixelsNear(shot, area, QColor(0xFF, 0xEF, 0xD5), 40), 200);
    keepScreenshot(shot.copy(area.adjusted(-20, -20, 20, 20)),
                   QStringLiteral("brief_red_packet_long_sender"));
}

// A flower flies from the middle of the window and ends on its tile.
TEST_F(OverlaysXvfb, PraiseFlightEndsOnItsTile) {
    KTVO_ON_X_DISPLAY();
    auto* tile = new QWidget(m_window.get());
    tile->setGeometry(1100, 520, 200, 150);
    tile->setStyleSheet(QStringLiteral("background:#2A2A2A;"));
    tile->show();
    const QPoint target = tile->mapToGlobal(tile->rect().center());
    m_overlay = PraiseFlights::start(m_window.get(), m_window->mapToGlobal(QPoint(683, 364)),
                                     QStringLiteral("FLOWER"),
                                     {{target, QStringLiteral("s1"), nullptr, QByteArray()}}, true);
    ASSERT_TRUE(m_overlay);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_overlay.data()));
    QSignalSpy ends(m_overlay.data(), &CBriefCoveredMsgWidget::sigEndPraiseAnimation);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return ends.count() == 1; }, 15000));
    auto* label = m_overlay->findChild<QLabel*>(QStringLiteral("briefPraiseLabel"));
    ASSERT_TRUE(label);
    const QRect landed(label->mapToGlobal(QPoint(0, 0)), label->size());
    EXPECT_EQ(landed.size(), QSize(120, 120));
    // Centred on the target: half the flight size up and left of it.
    EXPECT_EQ(landed.topLeft(), target - QPoint(60, 60));
    const QImage shot = overWindow();
    const QRect onTile = areaIn(m_window.get(), tile);
    // The flower's last frame lies over the tile.
    EXPECT_GT(pixelsNear(shot, onTile, QColor(0xFF, 0x5C, 0x8A), 30), 300);
    keepScreenshot(shot.copy(onTile.adjusted(-40, -40, 40, 40)),
                   QStringLiteral("brief_praise_landed"));
}
