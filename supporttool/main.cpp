#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "ktvosupporttool.h"
#include "programoptions.h"

int main(int argc, char* argv[]) {
    // The tool reads no options: --help, --version and any other argument
    // (but Qt's own) are answered before a window or a file is opened.
    namespace Options = KtVoPlatform::ProgramOptions;
    Options::Program program;
    program.name = QStringLiteral("KtVoSupportTool");
    program.version = QStringLiteral(KTVO_VERSION);
    program.description = QStringLiteral(
        "Edits the client's settings files: its role and server environment, display,\n"
        "rendering and recorder settings; it can empty the client's browser caches.");
    const Options::Answer answer =
        Options::answer(program, Options::withoutQtGuiOptions(Options::fromArgv(argc, argv)));
    if (answer.exitCode >= 0) {
        Options::print(answer);
        return answer.exitCode;
    }

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    const QString dataLocation =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QApplication app(argc, argv);
    // The client's program settings are named relative to the program folder.
    const QString programDir = QCoreApplication::applicationDirPath();
    if (!QDir::setCurrent(programDir))
        qWarning("KtVoSupportTool: cannot change to the program folder %s", qPrintable(programDir));
    KtVoSupportTool window(dataLocation);
    window.show();
    return app.exec();
}
