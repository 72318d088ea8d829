// The update window's pages, sizes, texts, link and drag strip, and the
// prompt logic of CClientUpdate around it (forced cancel, retry, progress).
#include "updatewindow.h"
#include "ktmessagebox.h"
#include "logcapture.h"
#include "updatetest.h"
#include "widgettest.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using namespace UpdateTest;

namespace {

QPushButton* button(QWidget* window, const QString& text) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QLabel* errorLabel(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->wordWrap()) return label;
    return nullptr;
}

QString longText() {
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("%1. 新的课堂工具和更稳定的音视频连接").arg(i + 1);
    return lines.join('\n');
}

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
    const QPoint local = w->mapFromGlobal(global);
    QMouseEvent event(type, local, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

}  // namespace

TEST(UpdateWindow, PromptSizesFollowTheText) {
    struct Row {
        const char* name;
        QString content;
        int textHeight;
        int windowHeight;
    };
    const Row rows[] = {{"short", QStringLiteral("修复了一些问题"), 155, 430},
                        {"long", longText(), 245, 520},
                        {"rich", QStringLiteral("<p>新版本</p><p>更快</p>"), 155, 430}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CUpdateWindow window(row.content, false, nullptr, false);
        window.showPrompt();
        auto* edit = window.findChild<QTextEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->height(), row.textHeight);
        EXPECT_EQ(edit->geometry().topLeft(), QPoint(20, 180));
        EXPECT_EQ(window.height(), row.windowHeight);
        EXPECT_EQ(window.width(), 380);
        QPushButton* cancel = button(&window, "取消");
        QPushButton* update = button(&window, "立即更新");
        ASSERT_TRUE(cancel && update);
        EXPECT_FALSE(cancel->isHidden());
        EXPECT_EQ(cancel->geometry(), QRect(60, row.windowHeight - 20 - 25 - 36, 110, 36));
        EXPECT_EQ(update->geometry(), QRect(190, row.windowHeight - 20 - 25 - 36, 110, 36));
        // Every paragraph carries the 10 px line distance.
        const QTextBlockFormat format = edit->document()->begin().blockFormat();
        EXPECT_EQ(format.lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
        EXPECT_EQ(format.lineHeight(), 10);
    }
}

TEST(UpdateWindow, ForcedPromptHasOneCentredButton) {
    CUpdateWindow window(QStringLiteral("必须更新"), true, nullptr, false);
    window.showPrompt();
    EXPECT_TRUE(button(&window, "取消")->isHidden());
    EXPECT_EQ(button(&window, "立即更新")->x(), 180 - 55);
    // The close glyph stays.
    QPushButton* close = button(&window, QString(QChar(0xE653)));
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isHidden());
}

TEST(UpdateWindow, DownloadAndErrorPages) {
    CUpdateWindow window(QStringLiteral("x"), false, nullptr, false);
    window.showDownload();
    EXPECT_EQ(window.height(), 310);
    window.setProgress(42);
    EXPECT_EQ(window.findChild<QProgressBar*>()->value(), 42);
    bool percentShown = false;
    for (QLabel* l : window.findChildren<QLabel*>()) percentShown |= l->text() == "42%";
    EXPECT_TRUE(percentShown);

    struct Row {
        QString code;
        QString url;
        QString text;
    };
    const QString apology = QStringLiteral("非常抱歉，更新不成功，您可重新尝试更新哦");
    const Row rows[] = {
        {"", "", apology},
        {"100011", "", apology + "(100011)"},
        {"100011", "http://127.0.0.1:9/setup",
         apology + "(100011)<a href = \"http://127.0.0.1:9/setup\">点击这里使用浏览器打开</a>"},
    };
    for (const Row& row : rows) {
        window.showError(row.code, row.url);
        EXPECT_EQ(window.height(), 238);
        EXPECT_EQ(errorLabel(&window)->text(), row.text);
        EXPECT_TRUE(button(&window, QString(QChar(0xE653)))->isHidden());
    }
}

TEST(UpdateWindow, LinkOpensOnlyWebAddresses) {
    QList<QUrl> opened;
    UpdateDesktop::setOpenerForTests([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    struct Row {
        const char* url;
        bool opens;
    };
    const Row rows[] = {{"https://cdn.example.com/setup.exe", true},
                        {"http://127.0.0.1:9/setup", true},
                        {"file:///usr/bin/xterm", false},
                        {"javascript:alert(1)", false},
                        {"ftp://example.com/setup", false},
                        {"", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        opened.clear();
        CUpdateWindow window(QStringLiteral("x"), false, nullptr, false);
        window.showError("7", row.url);
        int quits = 0;
        QObject::connect(&window, &CUpdateWindow::sigQuitApp,
                         [&](bool quit) { quits += quit ? 1 : 100; });
        KtVoTest::LogCapture log;
        emit errorLabel(&window)->linkActivated(QString::fromUtf8(row.url));
        EXPECT_EQ(opened.size(), row.opens ? 1 : 0);
        EXPECT_EQ(quits, row.opens ? 1 : 0);
        if (!row.opens)
            EXPECT_TRUE(log.contains("update link refused")) << log.text().toStdString();
    }
    UpdateDesktop::setOpenerForTests({});
}

TEST(UpdateWindow, OnlyThePressInTheTopStripDrags) {
    struct Row {
        int pressY;  // in the window
        bool moves;
    };
    const Row rows[] = {{20, true}, {49, true}, {50, false}, {120, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pressY);
        CUpdateWindow window(QStringLiteral("x"), false, nullptr, false);
        window.move(100, 100);
        window.show();
        window.showPrompt();
        const QPoint start = window.pos();
        const QPoint press = window.mapToGlobal(QPoint(200, row.pressY));
        sendMouse(&window, QEvent::MouseButtonPress, press, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseMove, press + QPoint(30, 40), Qt::LeftButton);
        EXPECT_EQ(window.pos(), row.moves ? start + QPoint(30, 40) : start);
        sendMouse(&window, QEvent::MouseButtonRelease, press + QPoint(30, 40), Qt::NoButton);
        sendMouse(&window, QEvent::MouseMove, press + QPoint(60, 60), Qt::LeftButton);
        EXPECT_EQ(window.pos(), row.moves ? start + QPoint(30, 40) : start);
    }
}

TEST(UpdateWindow, PlacedOnTheParentOrTheScreen) {
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    struct Row {
        QRect parent;
        bool onParent;
    };
    // The offscreen screen is 800 x 600: the first parent keeps the dialog on it.
    const Row rows[] = {{QRect(100, 50, 800, 600), true},
                        {QRect(-700, 50, 800, 600), false},
                        {QRect(100, screen.height() - 100, 800, 600), false}};
    for (const Row& row : rows) {
        QWidget parent;
        parent.setGeometry(row.parent);
        CUpdateWindow window(QStringLiteral("x"), false, &parent, false);
        const QPoint expected = row.onParent
                                    ? QPoint(row.parent.x() + 400 - 180, row.parent.y() + 300 - 205)
                                    : QPoint(screen.width() / 2 - 180, screen.height() / 2 - 205);
        EXPECT_EQ(window.pos(), expected);
        EXPECT_TRUE(window.isWindow());
    }
}

TEST(UpdateWindowXvfb, ThreePagesOnScreen) {
    KTVO_ON_X_DISPLAY();
    CUpdateWindow window(longText(), false, nullptr, false);
    window.show();
    window.showPrompt();
    ASSERT_TRUE(
        WidgetTest::waitUntil([&] { return window.isVisible() && window.height() == 520; }));
    WidgetTest::flushEvents();
    QImage prompt = window.grab().toImage();
    WidgetTest::keepScreenshot(prompt, "update_prompt");
    const QPoint updateCentre = button(&window, "立即更新")->mapTo(&window, QPoint(55, 5));
    EXPECT_EQ(WidgetTest::colourAt(prompt, updateCentre), "#F32735");

    window.showDownload();
    window.setStatusText(QStringLiteral("正在下载更新包"));
    window.setProgress(60);
    WidgetTest::flushEvents();
    QImage download = window.grab().toImage();
    WidgetTest::keepScreenshot(download, "update_download");
    EXPECT_EQ(download.height(), 310);
    EXPECT_EQ(WidgetTest::colourAt(download, QPoint(10 + 30 + 60, 10 + 215)), "#FF5353");
    EXPECT_EQ(WidgetTest::colourAt(download, QPoint(10 + 30 + 280, 10 + 215)), "#F0F0F0");

    window.showError("100011", "http://127.0.0.1:9/setup");
    WidgetTest::flushEvents();
    QImage error = window.grab().toImage();
    WidgetTest::keepScreenshot(error, "update_error");
    EXPECT_EQ(error.height(), 238);
}

class UpdatePrompt : public Fixture {
public:
    QJsonObject entry(const QString& type, bool forced) {
        return QJsonObject{
            {"updateVersion", "5.1.0"},
            {"forcedToUpdate", forced},
            {"updateType", type},
            {"updateContent", "what is new"},
            {"installType", "FULL"},
            {"fullUpdate", fullPackage("setup", service().url("/full/setup"), recorderScript())}};
    }
    bool check(CClientUpdate& update, const QJsonObject& e) {
        serveVersionFile(versionFile({{"default", e}}));
        const CheckResult r = runCheck(update, false);
        return r.got && r.update;
    }
};

TEST_F(UpdatePrompt, ForceRemindOpensThePromptInsteadOfDownloading) {
    CClientUpdate update;
    ASSERT_TRUE(check(update, entry("SILENCE", false)));
    update.promptUpdate(true, false);
    ASSERT_NE(update.window(), nullptr);
    EXPECT_TRUE(update.window()->isVisible());
    EXPECT_TRUE(update.window()->findChild<QTextEdit*>()->isVisible());
    EXPECT_EQ(update.window()->height(), 430);
    EXPECT_EQ(service().requests().size(), 2);
}

TEST_F(UpdatePrompt, CancelAsksFirstWhenForced) {
    struct Row {
        bool forced;
        bool confirm;
    };
    const Row rows[] = {{false, false}, {true, true}, {true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.forced);
        ASSERT_TRUE(service().reset());
        CClientUpdate update;
        ASSERT_TRUE(check(update, entry("REMIND", row.forced)));
        int finished = 0;
        bool quit = false;
        QObject::connect(&update, &CClientUpdate::sigUpdateFinished, [&](bool q) {
            ++finished;
            quit = q;
        });
        update.promptUpdate(false, false);
        QPointer<CUpdateWindow> window = update.window();
        ASSERT_TRUE(window);
        button(window, QString(QChar(0xE653)))->click();
        if (!row.forced) {
            EXPECT_EQ(finished, 1);
            EXPECT_FALSE(quit);
            EXPECT_EQ(update.window(), nullptr);
            WidgetTest::waitUntil([&] { return window.isNull(); });
            EXPECT_TRUE(window.isNull());
            continue;
        }
        EXPECT_EQ(finished, 0);
        auto* box = window->findChild<CKtMessageBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        bool asked = false;
        for (QLabel* l : box->findChildren<QLabel*>())
            asked |=
                l->text() ==
                QStringLiteral("本次更新为强制更新版本，您必须更新后才可以进入软件，确认退出？");
        EXPECT_TRUE(asked);
        // The kit's right button says "确定" (older boxes "确认").
        QPushButton* answer =
            row.confirm ? (button(box, "确定") ? button(box, "确定") : button(box, "确认"))
                        : button(box, "取消");
        ASSERT_NE(answer, nullptr);
        answer->click();
        EXPECT_EQ(finished, row.confirm ? 1 : 0);
        EXPECT_EQ(quit, row.confirm);
        EXPECT_EQ(update.window() == nullptr, row.confirm);
    }
}

TEST_F(UpdatePrompt, ProgressAndRetryAfterAnError) {
    const QByteArray installer = recorderScript();
    service().addRule(HttpMatch().path("/full/setup"), HttpReply(500).body("busy"), 1);
    service().addRule(HttpMatch().path("/full/setup"), HttpReply(200).body(installer));
    CClientUpdate update;
    ASSERT_TRUE(check(update, entry("REMIND", false)));
    bool finished = false;
    bool quit = false;
    QObject::connect(&update, &CClientUpdate::sigUpdateFinished, [&](bool q) {
        finished = true;
        quit = q;
    });
    update.promptUpdate(false, false);
    CUpdateWindow* window = update.window();
    ASSERT_NE(window, nullptr);
    auto* bar = window->findChild<QProgressBar*>();
    // A total of 0 keeps the percentage at 0; otherwise it is truncated.
    update.onDownloadProgress(5, 0);
    EXPECT_EQ(bar->value(), 0);
    update.onDownloadProgress(1, 3);
    EXPECT_EQ(bar->value(), 33);

    KtVoTest::LogCapture log;
    button(window, "立即更新")->click();
    ASSERT_TRUE(
        WidgetTest::waitUntil([&] { return log.contains("processUpdateError : 100011"); }, 20000));
    EXPECT_TRUE(errorLabel(window)->isVisible());
    EXPECT_FALSE(finished);
    button(window, "重新更新")->click();
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return finished; }, 20000)) << log.text().toStdString();
    EXPECT_TRUE(quit);
    EXPECT_EQ(bar->value(), 100);
    EXPECT_EQ(waitForRecord(updatesDir() + "/setup").args, QStringList{"/client_start"});
}
