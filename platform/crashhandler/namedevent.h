#pragma once

#include <QString>

// A named event between programs of one user: one program owns it and waits,
// any other sets it. Backed by a local socket in the user's runtime folder
// (XDG_RUNTIME_DIR, or a private folder under the temporary folder).
namespace KtVoPlatform {

class NamedEvent {
public:
    enum class CreateResult { Created, AlreadyExists, Failed };

    explicit NamedEvent(const QString& name);
    // Gives the name up when this object owns it.
    ~NamedEvent();

    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    // Becomes the owner. AlreadyExists: a running program owns the name.
    CreateResult create();
    // Owner only: true once another program sets the event; false on time-out
    // (timeoutMs < 0 waits for ever) or when this object owns nothing.
    bool wait(int timeoutMs);

    // Sets the event `name`. False at once when nobody owns it; waits at most
    // timeoutMs for a busy owner to take the connection.
    static bool set(const QString& name, int timeoutMs = 2000);

    // The socket file behind `name` (characters outside [A-Za-z0-9._-] become
    // "_"); empty when no private folder is available.
    static QString socketPath(const QString& name);

private:
    QString m_name;
    QString m_path;
    int m_fd = -1;
    unsigned long long m_inode = 0;
};

}  // namespace KtVoPlatform
