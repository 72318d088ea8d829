// The cover and its panels as laid out on an 800 x 600 view (offscreen): the
// geometry, texts, styles and glyphs of both variants, the logo, the close
// button, the theme change and dragging by the top strip.
#include "webview_testutil.h"

#include "ktvotest.h"
#include "ktvowebview.h"
#include "logcapture.h"
#include "session/ktvocore.h"

#include <QMouseEvent>
#include <QMovie>
#include <QPixmap>

#include <thread>

using namespace KtVoWebViewTest;

namespace {

// The %1 takes the text colour. The compact variant uses this style from the start, and both
// variants use it after a theme change.
const QString kHint =
    QStringLiteral("QLabel{background:transparent;font-size:14px;font-weight:500;color:%1;}");
const QString kRound =
    QStringLiteral("QPushButton{border-radius:18px;background-color:rgba(0,0,0,0.1);color:%1;}");
const QString kTimeoutPicture = QStringLiteral(
    "QLabel{background:transparent;border-image:url(:res/images/message/webloadtimeout.png);}");
// No font of this name is loaded here: QFont::family() returns the name that was asked for, which
// is all these tests compare.
const QString kIconFamily = QStringLiteral("KtVoTestIcons");

// Covers labels and buttons; for another kind of widget, or a null pointer, the casts fail and the
// text is empty.
QString textOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
    return QString();
}

class WebViewPanels : public WebViewTest {
protected:
    // The icon font and the animation file are in place before a test opens its first view.
    void SetUp() override {
        WebViewTest::SetUp();
        KtVoWebView::setWebViewIconFont(QFont(kIconFamily));
        installLoadingAnimation();
    }

    // Fixes the size that the expected rectangles are computed for. The view must be shown as
    // well, since isVisible() is false for a child of a hidden window.
    Probe& openShown(const CKtVoWebViewConfig& config, const QString& url = kQuietPage) {
        Probe& p = open(url, config);
        p.view->resize(800, 600);
        p.view->show();
        return p;
    }
};

// `get` is a plain function pointer, so the lambdas in the table cannot capture anything. An empty
// style is not checked either, but an empty text is: the widget must then have none.
struct Element {
    const char* name;
    QWidget* (*get)(const CKtVoWebViewTestAccess&);
    QRect geometry;  // in its parent; an empty one: not checked
    bool visible;
    QString text;
    QString style;
};

TEST_F(WebViewPanels, GeometryTextsAndStylesTable) {
    struct Row {
        const char* label;
        int embedded;
        bool timedOut;
        QRect panel;
        std::vector<Element> elements;
    };
    using A = const CKtVoWebViewTestAccess&;
    // The hint and icon colour of a default configuration, with no theme applied.
    const QString grey = "rgba(0,0,0,0.5)";
    // Panels are centred in 800 x 600. The compact one, 200 x 70, starts at ((800-200)/2,
    // (600-70)/2) = (300, 265); the large time-out one, 250 x 300, at (275, 150). The close button
    // keeps 12 pixels from the right edge: 800-12-20 = 768.
    const Row rows[] = {
        {"compact loading",
         1,
         false,
         QRect(300, 265, 200, 70),
         {{"text", [](A a) -> QWidget* { return a.loadingText(); }, QRect(0, 40, 200, 20), true,
           "数据加载中，请稍后...", kHint.arg(grey)}}},
        {"large loading",
         0,
         false,
         QRect(300, 210, 200, 180),
         {{"text", [](A a) -> QWidget* { return a.loadingText(); }, QRect(), false, "", ""},
          {"close", [](A a) -> QWidget* { return a.closeButton(); }, QRect(768, 12, 20, 20), true,
           QString(QChar(0xE653)),
           "QPushButton{border-style:solid;border-width:0px;color:#999999;"
           "background-color:transparent;background-repeat:no-repeat;}"}}},
        {"compact time-out",
         1,
         true,
         QRect(300, 265, 200, 70),
         {{"picture", [](A a) -> QWidget* { return a.refreshImage(); }, QRect(), false, "",
           kTimeoutPicture},
          {"title", [](A a) -> QWidget* { return a.refreshTitle(); }, QRect(0, 46, 200, 20), true,
           "加载超时，请点击刷新重试", kHint.arg(grey)},
          {"subtitle", [](A a) -> QWidget* { return a.refreshSubtitle(); }, QRect(), false, "", ""},
          {"button", [](A a) -> QWidget* { return a.refreshButton(); }, QRect(82, 0, 36, 36), true,
           QString(QChar(0xE6FC)), kRound.arg(grey)}}},
        {"large time-out",
         0,
         true,
         QRect(275, 150, 250, 300),
         {{"picture", [](A a) -> QWidget* { return a.refreshImage(); }, QRect(37, 0, 176, 124),
           true, "", kTimeoutPicture},
          {"title", [](A a) -> QWidget* { return a.refreshTitle(); }, QRect(0, 134, 250, 20), true,
           "加载超时", "QLabel{background:transparent;font-size:16px;color:rgba(0,0,0,0.8);}"},
          {"subtitle", [](A a) -> QWidget* { return a.refreshSubtitle(); }, QRect(0, 160, 250, 20),
           true, "请点击重新加载", "QLabel{background:transparent;font-size:14px;color:#999999;}"},
          {"button", [](A a) -> QWidget* { return a.refreshButton(); }, QRect(70, 190, 110, 36),
           true, "刷新重试",
           "QPushButton{border-style:solid;background-color:#EF4C4F;border-radius:18px;"
           "font-size:16px;color:rgb(255,255,255);}"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Captures from before the view is opened, so the size line logged on the way is included.
        KtVoTest::LogCapture log;
        CKtVoWebViewConfig config;
        config.embedded = row.embedded;
        Probe& p = openShown(config);
        const CKtVoWebViewTestAccess a = p.access();
        // Runs the time-out step directly, so the row doesn't wait for the load timer.
        if (row.timedOut) a.loadTimeout();
        EXPECT_TRUE(log.contains("web view size: 800 600"));

        ASSERT_NE(a.cover(), nullptr);
        EXPECT_EQ(a.cover()->geometry(), QRect(0, 0, 800, 600));
        EXPECT_EQ(a.cover()->styleSheet(), "QWidget{background-color:rgba(255,255,255,1);}");
        EXPECT_EQ(a.browserView()->geometry(), QRect(0, 0, 800, 600));
        EXPECT_EQ(a.closeButton() != nullptr, row.embedded == 0);
        EXPECT_EQ(a.logo(), nullptr);
        QWidget* panel = row.timedOut ? a.refresh() : a.loading();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), a.cover());
        EXPECT_EQ(panel->geometry(), row.panel);
        EXPECT_TRUE(panel->isVisible());
        // The panel not in use may not have been created yet, so null is accepted; if it exists,
        // it must be hidden.
        QWidget* other = row.timedOut ? a.loading() : a.refresh();
        if (other) {
            EXPECT_FALSE(other->isVisible());
        }
        for (const Element& e : row.elements) {
            SCOPED_TRACE(e.name);
            QWidget* w = e.get(a);
            ASSERT_NE(w, nullptr);
            // Elements that stay hidden in a variant have no geometry in the table.
            if (!e.geometry.isEmpty()) {
                EXPECT_EQ(w->geometry(), e.geometry);
            }
            // True only if the panel, the cover and the view are visible too, so this also covers
            // the parents.
            EXPECT_EQ(w->isVisible(), e.visible);
            EXPECT_EQ(textOf(w), e.text);
            if (!e.style.isEmpty()) {
                EXPECT_EQ(w->styleSheet(), e.style);
            }
            // Only labels that show text must be centred. The picture label has no text, and
            // buttons fail the cast.
            if (auto* label = qobject_cast<QLabel*>(w); label && e.visible && !e.text.isEmpty()) {
                EXPECT_EQ(label->alignment(), Qt::AlignCenter);
            }
        }
        if (row.timedOut) {
            EXPECT_EQ(a.refreshButton()->cursor().shape(), Qt::PointingHandCursor);
            // Only the compact button shows a glyph from the icon font; the large one carries
            // ordinary text, so no icon family is expected of it.
            if (row.embedded) {
                EXPECT_EQ(a.refreshButton()->font().family(), kIconFamily);
                EXPECT_EQ(a.refreshButton()->font().pixelSize(), 24);
            }
        } else {
            // The animation is looked up by its object name, which is therefore part of what the
            // view must keep.
            auto* animation = panel->findChild<QLabel*>("webViewLoadingAnimation");
            ASSERT_NE(animation, nullptr);
            ASSERT_NE(animation->movie(), nullptr);
            EXPECT_EQ(animation->movie()->state(), QMovie::Running);
            EXPECT_EQ(animation->styleSheet(), "QLabel{background:transparent;}");
            if (row.embedded) {
                // Centred across the panel: (200-30)/2 = 85. The picture comes from the built-in
                // resources.
                EXPECT_EQ(animation->geometry(), QRect(85, 0, 30, 30));
                EXPECT_EQ(animation->movie()->fileName(), ":res/gif/wait.gif");
                EXPECT_EQ(animation->movie()->scaledSize(), QSize(30, 30));
            } else {
                // The large animation fills its panel and is read from a file under the data path,
                // which is why SetUp installs one.
                EXPECT_EQ(animation->geometry(), QRect(0, 0, 200, 180));
                EXPECT_EQ(animation->movie()->fileName(),
                          CKtVoCore::instance()->getDataPath() + "/gif/loading.gif");
            }
            // False if the file is missing or cannot be read as a movie, which a matching file
            // name alone would not show.
            EXPECT_TRUE(animation->movie()->isValid());
        }
        if (QPushButton* close = a.closeButton()) {
            EXPECT_EQ(close->font().family(), kIconFamily);
            EXPECT_EQ(close->font().pixelSize(), 14);
            EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
            EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);
            close->click();
            // Each row has its own probe, so the count starts at zero and one click must be
            // reported once.
            EXPECT_EQ(p.closeClicks, 1);
        }

        // Panels stay centred when the view is resized.
        p.view->resize(1000, 700);
        // The view grows by 200 x 100, so a centred panel moves by half of that. The compact one
        // goes from (300, 265) to (400, 315), its size unchanged.
        EXPECT_EQ(panel->geometry(), row.panel.translated(100, 50));
        if (QPushButton* close = a.closeButton()) {
            // The button stays at the right edge instead of moving with the centre: 1000-12-20 =
            // 968.
            EXPECT_EQ(close->geometry(), QRect(968, 12, 20, 20));
        }
        // Ends the row's view before the next one opens. The references and widget pointers taken
        // above must not be used after this.
        probes.clear();
    }
}

TEST_F(WebViewPanels, TheLogoNamesTheLessonKind) {
    CKtVoWebViewConfig config;
    config.showLogo = true;
    struct Row {
        int courseMark;
        int scenario;
        const char* picture;
    };
    // The second picture needs both values: mark 4 with scenario 4 selects it, while mark 4 with
    // scenario 5 falls back to the first.
    for (const Row row : {Row{0, 0, "logo_vo"}, Row{4, 4, "logo_kelmar"}, Row{4, 5, "logo_vo"}}) {
        SCOPED_TRACE(row.picture);
        // Written before the view is opened, so both values are in place whenever the picture is
        // chosen.
        CKtVoCore::instance()->m_courseInfo.courseMark = row.courseMark;
        CKtVoCore::instance()->m_courseInfo.grindingScenario = row.scenario;
        Probe& p = openShown(config);
        ASSERT_NE(p.access().logo(), nullptr);
        // Set 20 pixels from the top and the right edge: 800-20-141 = 639.
        EXPECT_EQ(p.access().logo()->geometry(), QRect(639, 20, 141, 33));
        EXPECT_EQ(p.access().logo()->styleSheet(),
                  QString("QLabel{border-image:url(:res/images/%1.png);}").arg(row.picture));
        probes.clear();
    }
}

TEST_F(WebViewPanels, TheProjectsOwnPicturesAreThere) {
    struct Row {
        const char* path;
        QSize size;
    };
    for (const Row row :
         {Row{":res/images/logo_vo.png", {141, 33}}, Row{":res/images/logo_kelmar.png", {141, 33}},
          Row{":res/images/message/webloadtimeout.png", {176, 124}},
          Row{":res/gif/wait.gif", {30, 30}}}) {
        SCOPED_TRACE(row.path);
        // A missing or unreadable picture loads as a null pixmap of size 0 x 0, so the size check
        // also proves that the file is there. The sizes are those of the widgets that show them,
        // so nothing is scaled.
        EXPECT_EQ(QPixmap(row.path).size(), row.size);
    }
    // Beside the built program, where the data path points when installed.
    QMovie loading(KtVoTest::binaryDir() + "/bin/Resources/gif/loading.gif");
    EXPECT_TRUE(loading.isValid());
    // More than one frame: a still picture would not pass as the animation.
    EXPECT_GT(loading.frameCount(), 1);
}

TEST_F(WebViewPanels, AThemeChangeRestylesWithTheCompactStylesInBothVariants) {
    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // A copy, whereas `theme` refers to the live configuration that the views read. It is put back
    // after the loop, because the core is shared with the other tests.
    const AppTheme saved = theme;
    // Three different colours, so that a mix-up between cover, icon and hint text shows in the
    // checks below.
    theme.color2 = "#222222";
    theme.textColor = "rgba(1,2,3,1)";
    theme.textColorMedium = "rgba(4,5,6,1)";
    for (int embedded : {0, 1}) {
        SCOPED_TRACE(embedded);
        CKtVoWebViewConfig config;
        config.embedded = embedded;
        Probe& p = openShown(config);
        const CKtVoWebViewTestAccess a = p.access();
        // Brings up the time-out panel first, so that its title and button exist when the theme
        // changes.
        a.loadTimeout();
        // From a worker thread it is queued to the view's own.
        std::thread([&p] { p.view->appThemeColorChanged(); }).join();
        // The join only shows that the call was made; the change runs once this thread handles its
        // events. The other two colours are checked without a further wait, so they must be set in
        // the same step.
        ASSERT_TRUE(waitFor([&] { return a.config().coverColor == "#222222"; }, 5000));
        EXPECT_EQ(a.config().refreshIconColor, "rgba(1,2,3,1)");
        EXPECT_EQ(a.config().hintTextColor, "rgba(4,5,6,1)");
        EXPECT_EQ(a.cover()->styleSheet(), "QWidget{background-color:#222222;}");
        // Holds for the large variant too, whose title had a 16 pixel style of its own before the
        // change.
        EXPECT_EQ(a.refreshTitle()->styleSheet(), kHint.arg("rgba(4,5,6,1)"));
        EXPECT_EQ(a.refreshButton()->styleSheet(), kRound.arg("rgba(1,2,3,1)"));
        // Goes back to the loading panel, then changes the theme again. This call comes from the
        // view's own thread, so the style is checked at once.
        a.refreshClicked();
        p.view->appThemeColorChanged();
        EXPECT_EQ(a.loadingText()->styleSheet(), kHint.arg("rgba(4,5,6,1)"));
        probes.clear();
    }
    theme = saved;
}

TEST_F(WebViewPanels, DraggingByTheTopStripTable) {
    struct Row {
        const char* label;
        int embedded;
        Qt::MouseButton button;
        int pressY;
        bool drags;
    };
    // The strip covers the rows 0 to 39, so 39 still drags and 40 does not. Only the large variant
    // has it, and only the left button works.
    const Row rows[] = {
        {"large, left press in the strip", 0, Qt::LeftButton, 10, true},
        {"large, last row of the strip", 0, Qt::LeftButton, 39, true},
        {"large, below the strip", 0, Qt::LeftButton, 40, false},
        {"large, right press", 0, Qt::RightButton, 10, false},
        {"compact, left press in the strip", 1, Qt::LeftButton, 10, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CKtVoWebViewConfig config;
        config.embedded = row.embedded;
        Probe& p = openShown(config);
        CKtVoWebView* v = p.view.get();
        // Away from the screen's corner, so a position given in the view's own coordinates would
        // differ from a global one.
        v->move(120, 80);
        const QPoint local(50, row.pressY);
        const QPoint origin = v->mapToGlobal(QPoint(0, 0));
        // Delivers the event straight to the view and returns once it is handled, so the positions
        // can be read without waiting. The global position is worked out anew for each event.
        auto send = [v](QEvent::Type type, QPoint localPos, Qt::MouseButton button,
                        Qt::MouseButtons buttons) {
            QMouseEvent e(type, localPos, v->mapToGlobal(localPos), button, buttons,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(v, &e);
        };
        send(QEvent::MouseButtonPress, local, row.button, row.button);
        // A move names no button as its cause; the held one appears only in the button set.
        send(QEvent::MouseMove, local + QPoint(30, 20), Qt::NoButton, row.button);
        send(QEvent::MouseButtonRelease, local + QPoint(30, 20), row.button, Qt::NoButton);
        // Comes after the release but still claims a held left button. It must add no position, so
        // the drag has to end with the release and not depend on the button set alone.
        send(QEvent::MouseMove, local + QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
        if (row.drags)
            EXPECT_EQ(p.positions, QList<QPoint>{origin + QPoint(30, 20)});
        else
            EXPECT_TRUE(p.positions.isEmpty());
        probes.clear();
    }
}

// Opened with an empty URL, so that a URL appearing later can only come from the worker's call.
TEST_F(WebViewPanels, OperationsFromAWorkerThreadRunOnTheViewsThread) {
    Probe& p = openShown(CKtVoWebViewConfig(), QString());
    const CKtVoWebViewTestAccess a = p.access();
    std::thread([&p] { p.view->loadUrl(kQuietPage); }).join();
    EXPECT_TRUE(a.url().isEmpty()) << "nothing runs on the caller's thread";
    // Waiting lets this thread handle its events, and only then does the queued load run, starting
    // the timer and showing the panel.
    ASSERT_TRUE(waitFor([&] { return a.url() == kQuietPage; }, 5000));
    EXPECT_TRUE(a.loadTimer().isActive());
    EXPECT_TRUE(a.loading()->isVisible());
    std::thread([&p] { p.view->releaseWebView(); }).join();
    // The release takes the same way: the browser view is gone only after this thread has handled
    // the queued call.
    ASSERT_TRUE(waitFor([&] { return a.browserView() == nullptr; }, 5000));
}

}  // namespace
