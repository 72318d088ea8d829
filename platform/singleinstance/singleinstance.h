#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

// Keeps the client to one instance per user: a lock file in the user's runtime
// folder, held for the life of the process, and a local server of the same
// name (this user only) through which a later start asks the holder to bring
// its window to the front.
namespace KtVoPlatform {
namespace SingleInstance {

// The fixed name of the product's instance: the same in every build.
QString instanceName();
// The user's runtime folder (XDG_RUNTIME_DIR), else the temporary folder.
QString defaultFolder();

enum class Claim {
    First,        // this process is the one instance
    FirstRaised,  // the running instance showed its window; this one should exit
    TookOver,     // the running instance did not answer or had no window: ended, lock taken
};

class Guard {
public:
    explicit Guard(const QString& name = instanceName(), const QString& folder = defaultFolder());
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    // Takes the lock. When another process holds it, asks it to raise its
    // window and waits at most `answerWaitMs` for the answer; with no window
    // or no answer, `endOthers` runs and the lock is taken over. As the one
    // instance, later starts are answered from the event loop through `raise`,
    // which says whether a window was found and raised.
    Claim claim(const std::function<bool()>& raise, const std::function<void()>& endOthers,
                int answerWaitMs = 3000);

    bool holdsLock() const;
    QString lockFilePath() const;
    QString serverPath() const;

private:
    void listen(const std::function<bool()>& raise);
    // True when the holder answered that it raised its window.
    bool askHolderToRaise(int waitMs);

    QString m_name;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

}  // namespace SingleInstance
}  // namespace KtVoPlatform
