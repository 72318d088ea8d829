// Text from servers, pages and classmates is shown as it is. Markup in it
// would make the widget load the pictures it names: "/dev/zero" reads until
// memory runs out, a FIFO without a writer holds the GUI thread for ever.
// Every widget that shows such text, in one table (this binary links all
// their libraries).
#include "autoelidedlabel.h"
#include "cemotionitems.h"
#include "cskinitem.h"
#include "cuploadermanager.h"
#include "elidedlabel.h"
#include "ktmessagebox.h"
#include "ktvotest.h"
#include "progressboard.h"
#include "toastmessage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolTip>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// A FIFO that notes every reader that opens it and lets it go at once (its
// writer's end closes, the reader sees the end of the file).
class FifoWatch {
public:
    explicit FifoWatch(const QString& path) : m_path(QFile::encodeName(path)) {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made) m_thread = std::thread([this] { watch(); });
    }
    ~FifoWatch() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        ::unlink(m_path.constData());
    }
    bool made() const { return m_made; }
    int readers() const { return m_readers.load(); }

private:
    void watch() {
        while (!m_stop) {
            // Opens for writing only while somebody waits to read.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++m_readers;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_readers{0};
    std::thread m_thread;
};

// Paints a widget and what it opened, as a person would see them.
void render(QWidget* widget) {
    widget->adjustSize();
    (void)widget->grab();
    QCoreApplication::processEvents();
}

// Shows a label's whole text as its tip, as a resting mouse would.
template <class Label>
void hover(Label* label) {
    label->showToolTip();
    QCoreApplication::processEvents();
    QToolTip::hideText();
}

struct Shown {
    const char* widget;
    // Shows `text` the way the client does.
    std::function<void(const QString& text, QWidget* window)> show;
};

}  // namespace

TEST(OutsideText, NoWidgetTakesItAsMarkup) {
    QTemporaryDir records;
    CUploaderManager::instance()->resetForTests();
    CUploaderManager::instance()->loadLessonFiles(records.path());
    const QString fifoPath = KtVoTest::tempRoot() + QStringLiteral("/pipe.png");
    FifoWatch fifo(fifoPath);
    ASSERT_TRUE(fifo.made());
    QWidget window;
    window.resize(800, 600);
    window.show();

    const auto narrow = [](QLabel* label) { label->setFixedWidth(24); };
    const auto emotion = [](const QString& alt) {
        ChatEmotion e;
        e.alt = alt;
        return e;
    };
    const Shown widgets[] = {
        {"elided label",
         [](const QString& t, QWidget* w) {
             auto* label = new CElidedLabel(w);
             label->setText(t);
             render(label);
         }},
        {"elided label's tool tip",
         [&](const QString& t, QWidget* w) {
             auto* label = new CElidedLabel(w);
             narrow(label);
             label->setText(t);
             render(label);
             hover(label);
         }},
        {"elided label's tip bubble",
         [&](const QString& t, QWidget* w) {
             auto* label = new CElidedLabel(w);
             narrow(label);
             label->setUseTipWidget(true);
             label->setText(t);
             render(label);
             label->showToolTip();
             if (label->tipWidget()) render(label->tipWidget());
         }},
        {"name label and its tool tip",
         [&](const QString& t, QWidget* w) {
             auto* label = new CAutoElidedLabel(w);
             narrow(label);
             label->setText(t);
             render(label);
             hover(label);
         }},
        {"emoticon's alt text",
         [&](const QString& t, QWidget* w) {
             auto* item = new CEmotionItem(w);
             item->setEmotion(emotion(t));
             render(item);
         }},
        {"own emoticon's alt text",
         [&](const QString& t, QWidget* w) {
             auto* item = new CChatEmotionItem(w);
             item->setItemInfo(emotion(t));
             render(item);
         }},
        {"toast",
         [](const QString& t, QWidget* w) {
             CToastMessage::showToast(t, 0, w, 3000);
             for (auto* toast : w->findChildren<CToastMessage*>()) render(toast);
         }},
        {"message box",
         [](const QString& t, QWidget* w) {
             auto* box = new CKtMessageBox(w);
             box->setTitle(t);
             box->setContent(t);
             box->setTip(t);
             render(box);
         }},
        {"upload board's lesson name and status",
         [](const QString& t, QWidget* w) {
             auto* board = new ProgressBoard(w);
             board->addUploadItem(QStringLiteral("1"), QStringLiteral("ai"), t);
             board->bars().value(0)->statusLabel()->setText(t);
             render(board);
         }},
        {"skin name",
         [](const QString& t, QWidget* w) {
             auto* item = new CSkinItem(w);
             QSharedPointer<userSkinInfo> info(new userSkinInfo);
             info->goodsId = 3;
             info->goodsName = t;
             item->setInfo(info);
             render(item);
             // The name is shortened in its place; the whole name is its tip.
             for (CElidedLabel* name : item->findChildren<CElidedLabel*>()) hover(name);
         }},
    };
    // The FIFO first: a widget that reads it is not given /dev/zero.
    const QString texts[] = {
        QStringLiteral("<img src=\"%1\">").arg(fifoPath),
        QStringLiteral("<b>name</b><img src=\"/dev/zero\">"),
    };
    for (const Shown& w : widgets) {
        SCOPED_TRACE(w.widget);
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            const int before = fifo.readers();
            QElapsedTimer clock;
            clock.start();
            QWidget holder(&window);
            holder.resize(600, 400);
            holder.show();
            w.show(text, &holder);
            EXPECT_LT(clock.elapsed(), KtVoTest::scaledMs(3000));
            if (fifo.readers() != before) {
                ADD_FAILURE() << "the widget opened the picture its text names";
                break;
            }
        }
    }
    CUploaderManager::instance()->resetForTests();
}
