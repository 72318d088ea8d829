#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

class QLibrary;

// The Hanvon tablet over the KTTablet library, loaded at run time: each
// connect opens the tablet on a thread of its own (KTOpen may block), one
// attempt after another. A hidden window on a message thread hears the
// tablet side ask for a new open. Connect and close run on the main thread;
// the window sends its reconnect there.
class CHanvonPenHandler : public QObject {
    Q_OBJECT

public:
    static CHanvonPenHandler* instance();

    void connect();
    // -10 when the tablet was never opened or KTClose is missing, else KTClose's result.
    int close();
    // 0 loaded with both entries, -1 no library, -2 an entry missing (released).
    int loadLibrary();

    int openResult() const { return m_openResult.load(); }

private:
    struct Attempt;

    CHanvonPenHandler();
    ~CHanvonPenHandler() override;
    friend struct TabletTestAccess;

    static void openThread(const std::shared_ptr<Attempt>& attempt);
    // Queued by name from the open and message threads: Qt makes the call's
    // event itself, handed over under its own locks.
    Q_INVOKABLE void onAttemptEnded();
    Q_INVOKABLE void onReopenAsked() { connect(); }
    void startMessageThread();

    using EntryFunc = int (*)(const char*);
    std::unique_ptr<QLibrary> m_library;
    EntryFunc m_KTOpenFunc = nullptr;
    EntryFunc m_KTCloseFunc = nullptr;
    // Written by the open thread.
    std::atomic<int> m_openResult{-2};
    std::shared_ptr<std::thread> m_openThread;
    std::shared_ptr<Attempt> m_attempt;  // the running attempt, if any
    bool m_pending = false;              // a connect came while an attempt ran
    std::thread m_messageThread;
    // Looked for beside the program first, then on the system's search path.
    static QString s_libraryName;
};
