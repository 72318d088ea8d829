#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "ktvosupporttool.h"

int main(int argc, char* argv[]) {
    // The tool reads no command-line options; Qt takes its own from argv.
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
