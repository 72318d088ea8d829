// The peer of the start-up benchmark: a bare web view window that loads one
// page and stays until it is ended. It starts under the client's own default
// conditions (its application attributes and, for the default render mode,
// OpenGL ES), so that only the client's own work differs.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv) {
    for (Qt::ApplicationAttribute attribute :
         {Qt::AA_UseHighDpiPixmaps, Qt::AA_ShareOpenGLContexts,
          Qt::AA_DontCreateNativeWidgetSiblings, Qt::AA_UseOpenGLES})
        QCoreApplication::setAttribute(attribute);
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QWebEngineView view;
    view.resize(1366, 700);
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return QApplication::exec();
}
