// The overlays' tr() texts through the client's compiled-in Chinese
// translation.
#include "answerformbtn.h"
#include "clientresources.h"
#include "cslidemsgwidget.h"
#include "ctutorinlessontoolpanel.h"
#include "overlaytest.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTranslator>

using namespace OverlayTest;

// Texts are looked up when tr() runs, so the translator is installed before the widgets are built.
// The inner block destroys them before it is removed again.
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
            // Kind 0 comes before 6 and again before 7, so both are entered from the same state.
            hint.showWidget(0);
            hint.showWidget(kind);
            // isVisibleTo() asks whether the label would show if the hint did, so it works without
            // the hint on screen and leaves out texts of hidden parts.
            for (QLabel* l : hint.findChildren<QLabel*>())
                if (l->isVisibleTo(&hint)) shown << l->text();
            for (QPushButton* b : hint.findChildren<QPushButton*>())
                if (b->isVisibleTo(&hint) && !b->text().isEmpty()) shown << b->text();
        }
        // The list holds what both kinds showed, so a text passes whichever of the two it belongs
        // to.
        for (const char* text :
             {"答题器开启时间过长，是否需要结束？", "如不结束答题，系统将继续处于禁言状态",
              "立即结束", "稍后处理", "前去查看"})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;

        CTutorInLessonToolPanel bar;
        EXPECT_EQ(bar.musterRosterButton()->text(), QStringLiteral("花名册"));
        bar.setAnswerState(2);
        // The leading space is part of this button's text; the data text below has none.
        EXPECT_EQ(bar.answerButton()->text(), QStringLiteral(" 答题中"));
        bar.setAnswerState(3);
        EXPECT_EQ(bar.answerButton()->text(), QStringLiteral("答题数据"));
    }
    // The block above uses EXPECT only, so a wrong text still gets here; an ASSERT would return
    // first.
    QCoreApplication::removeTranslator(&zh);
    drain();
}

// The pictures and animations the build drew for the overlays, read back as
// the overlays read them (APNG through the plug-in).
TEST(OverlayArt, EveryDrawnPictureAndAnimationLoads) {
    KtVoClientResources::init();
    for (const auto& p : {std::make_pair(":res/images/close.png", QSize(15, 15)),
                          std::make_pair(":res/images/coin.png", QSize(32, 32))}) {
        // An image that fails to load has size 0 x 0, so the size check also catches a missing
        // resource.
        const QImage image(QString::fromLatin1(p.first));
        EXPECT_EQ(image.size(), p.second) << p.first;
    }
    const struct {
        const char* file;
        QSize size;
        const char* format;
    } movies[] = {
        {"gif/sign_in.gif", {520, 298}, "gif"},      {"gif/sign_in_success.gif", {520, 298}, "gif"},
        {"gif/sign_in_late.gif", {520, 298}, "gif"}, {"apng/right.apng", {480, 480}, "apng"},
        {"apng/wrong.apng", {480, 480}, "apng"},     {"apng/success.apng", {480, 480}, "apng"},
        {"apng/finish.apng", {480, 480}, "apng"},    {"apng/notAnswer.apng", {480, 480}, "apng"},
    };
    for (const auto& m : movies) {
        QMovie movie(QStringLiteral(KTVO_OVERLAY_MOVIE_DIR "/") + QLatin1String(m.file));
        ASSERT_TRUE(movie.isValid()) << m.file;
        EXPECT_EQ(movie.format(), QByteArray(m.format)) << m.file;
        EXPECT_EQ(movie.frameCount(), 10) << m.file;
        // currentImage() holds no frame until one has been read, so the jump comes before the size
        // check.
        ASSERT_TRUE(movie.jumpToFrame(0));
        EXPECT_EQ(movie.currentImage().size(), m.size) << m.file;
    }
}

// The clock of the end cover ("该课程已结束") is round in its 240 x 190
// picture: its ink spans as wide as it is tall.
TEST(OverlayArt, TheEndCoversClockIsRound) {
    KtVoClientResources::init();
    for (const char* path : {":res/images/message/time_dark.png", ":res/images/message/time_light.png"}) {
        SCOPED_TRACE(path);
        const QImage image = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(240, 190));
        QRect ink;
        // The box grows by each pixel that is more than half opaque (alpha 129 to 255). Pixels
        // (10,5) and (20,9) alone would give a box 11 wide and 5 high.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128) ink |= QRect(x, y, 1, 1);
        // An empty box is 0 by 0 and would pass the roundness check below.
        ASSERT_FALSE(ink.isEmpty());
        // Two pixels of difference are allowed: 100 x 98 passes, 100 x 97 does not.
        EXPECT_LE(std::abs(ink.width() - ink.height()), 2) << ink.width() << "x" << ink.height();
    }
}
