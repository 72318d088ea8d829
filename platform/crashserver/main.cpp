// KtVoCrashServer: the crash service the client starts with its program
// folder. Dumps are written inside the crashing client on this platform, so
// the service keeps the dump folder ready and runs until the client sets the
// quit event "KtVoClient_QuitCrashServer".
#include "namedevent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QStringList>

namespace {
const char kQuitEvent[] = "KtVoClient_QuitCrashServer";
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args.at(1).isEmpty()) {
        qWarning("usage: KtVoCrashServer <program folder>");
        return 2;
    }
    const QString dumpFolder = QDir::cleanPath(args.at(1) + "/logs/crashes");
    if (!QDir().mkpath(dumpFolder)) qWarning() << "crash service: cannot create" << dumpFolder;

    KtVoPlatform::NamedEvent quit(QString::fromLatin1(kQuitEvent));
    switch (quit.create()) {
        case KtVoPlatform::NamedEvent::CreateResult::AlreadyExists:
            // One service per user is enough; the running one ends at the next quit.
            qDebug("crash service already running");
            return 0;
        case KtVoPlatform::NamedEvent::CreateResult::Failed:
            qWarning("crash service: cannot create the quit event");
            return 1;
        case KtVoPlatform::NamedEvent::CreateResult::Created:
            break;
    }
    quit.wait(-1);
    qDebug("crash service quit");
    return 0;
}
