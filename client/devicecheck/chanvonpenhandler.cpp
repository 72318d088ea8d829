#include "chanvonpenhandler.h"

#include "kttablet_codes.h"
#include "winmsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QtDebug>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr char kWindowClass[] = "ktHanvonTablet";
constexpr char kMessageName[] = "HanvonKelmar1dui1_2017";
constexpr intptr_t kReopen = 255;
constexpr int kCloseNotOpen = -10;
constexpr auto kExitWait = std::chrono::milliseconds(2000);

std::atomic<unsigned> g_messageId{0};

}  // namespace

QString CHanvonPenHandler::s_libraryName = QStringLiteral("KTTablet");

// One open attempt, shared with its thread so that a thread outliving the
// handler at exit touches nothing of it.
struct CHanvonPenHandler::Attempt {
    EntryFunc open = nullptr;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    CHanvonPenHandler* owner = nullptr;  // null once the handler is gone
};

CHanvonPenHandler* CHanvonPenHandler::instance() {
    static CHanvonPenHandler handler;
    return &handler;
}

CHanvonPenHandler::CHanvonPenHandler() {
    startMessageThread();
}

CHanvonPenHandler::~CHanvonPenHandler() {
    WinMsg::quit(kWindowClass);
    if (m_messageThread.joinable()) m_messageThread.join();
    bool detached = false;
    if (m_attempt) {
        std::unique_lock<std::mutex> lock(m_attempt->mutex);
        m_attempt->ended.wait_for(lock, kExitWait, [&] { return m_attempt->done; });
        m_attempt->owner = nullptr;
        if (!m_attempt->done) detached = true;
    }
    if (m_openThread && m_openThread->joinable()) {
        if (detached) {
            // A KTOpen that never returns must not hold up the exit.
            qWarning().noquote() << "[CHanvonPenHandler] open attempt still running at exit, left";
            m_openThread->detach();
        } else {
            m_openThread->join();
        }
    }
    m_openThread.reset();
    // The library stays loaded under a running KTOpen.
    if (m_library && !detached) m_library->unload();
}

void CHanvonPenHandler::startMessageThread() {
    m_messageThread = std::thread([this] {
        // RegAndCreateWndClass: the hidden window, then the message id.
        const bool made = WinMsg::createWindow(kWindowClass, [this](unsigned message, intptr_t lParam) {
            if (message == 0 || message != g_messageId.load()) return;
            // onHanvonTabletMessage: only 255 asks for a new open.
            if (lParam != kReopen) return;
            QMetaObject::invokeMethod(this, "onReopenAsked", Qt::QueuedConnection);
        });
        if (!made) {
            qWarning().noquote() << QStringLiteral("[%1]  CreateWindow failed")
                                        .arg(QStringLiteral("RegAndCreateWndClass"));
            return;
        }
        unsigned id = WinMsg::registerWindowMessage(kMessageName);
        if (id == 0) id = WinMsg::registerWindowMessage(kMessageName);
        g_messageId.store(id);
        WinMsg::runMessageLoop(kWindowClass);
    });
}

int CHanvonPenHandler::loadLibrary() {
    const QString where = QStringLiteral("CHanvonPenHandler::loadLibrary");
    if (!m_library) {
        auto library = std::make_unique<QLibrary>(
            QDir(QCoreApplication::applicationDirPath()).filePath(s_libraryName));
        if (!library->load()) {
            library->setFileName(s_libraryName);
            if (!library->load()) {
                qWarning().noquote() << QStringLiteral("[%1] load KTTablet.dll fail").arg(where);
                return -1;
            }
        }
        m_library = std::move(library);
    }
    bool missing = false;
    if (!m_KTOpenFunc) {
        m_KTOpenFunc = reinterpret_cast<EntryFunc>(m_library->resolve("KTOpen"));
        if (!m_KTOpenFunc) {
            qWarning().noquote() << QStringLiteral("[%1] m_KTOpenFunc fail").arg(where);
            missing = true;
        } else {
            qInfo().noquote() << QStringLiteral("[%1] m_KTOpenFunc Ok").arg(where);
        }
    }
    if (!missing && !m_KTCloseFunc) {
        m_KTCloseFunc = reinterpret_cast<EntryFunc>(m_library->resolve("KTClose"));
        if (!m_KTCloseFunc) {
            qWarning().noquote() << QStringLiteral("[%1]  m_KTCloseFunc   fail").arg(where);
            missing = true;
        }
    }
    if (!missing) {
        qInfo().noquote() << QStringLiteral("[%1]  m_KTCloseFunc   ok").arg(where);
        return 0;
    }
    // Forgotten whole, so a later connect loads it afresh.
    m_library->unload();
    m_library.reset();
    m_KTOpenFunc = nullptr;
    m_KTCloseFunc = nullptr;
    return -2;
}

void CHanvonPenHandler::connect() {
    if (loadLibrary() != 0) return;
    if (m_attempt) {
        // Attempts follow one another; the main thread does not wait for this one.
        m_pending = true;
        return;
    }
    if (m_openThread && m_openThread->joinable()) m_openThread->join();
    m_openThread.reset();
    auto attempt = std::make_shared<Attempt>();
    attempt->open = m_KTOpenFunc;
    attempt->owner = this;
    m_attempt = attempt;
    m_openThread = std::make_shared<std::thread>([attempt] { openThread(attempt); });
}

void CHanvonPenHandler::openThread(const std::shared_ptr<Attempt>& attempt) {
    const QString where = QStringLiteral("CHanvonPenHandler::openThread");
    const int result = attempt->open(KtTabletCodes::kOpenCode);
    if (result == 0) qInfo().noquote() << QStringLiteral("[%1] : connect suc").arg(where);
    qInfo().noquote() << QStringLiteral("<%1> m_KTOpenFunc :  nRet:%2").arg(where).arg(result);
    std::lock_guard<std::mutex> lock(attempt->mutex);
    attempt->done = true;
    if (CHanvonPenHandler* owner = attempt->owner) {
        owner->m_openResult.store(result);
        QMetaObject::invokeMethod(owner, "onAttemptEnded", Qt::QueuedConnection);
    }
    attempt->ended.notify_all();
}

void CHanvonPenHandler::onAttemptEnded() {
    if (m_openThread && m_openThread->joinable()) m_openThread->join();
    m_openThread.reset();
    m_attempt.reset();
    if (m_pending) {
        m_pending = false;
        connect();
    }
}

int CHanvonPenHandler::close() {
    if (!m_KTCloseFunc || m_openResult.load() != 0) return kCloseNotOpen;
    return m_KTCloseFunc(KtTabletCodes::kCloseCode);
}
