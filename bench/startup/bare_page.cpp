// The peer of the start-up benchmark: a bare web view window that loads the
// pages the client shows on its way to home, each after the last has loaded
// (the login page, then the home page), and stays until it is ended. It
// starts under the client's own default conditions (its application
// attributes and, for the default render mode, OpenGL ES), so that only the
// client's own work differs.
#include <QApplication>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv) {
    for (Qt::ApplicationAttribute attribute :
         {Qt::AA_UseHighDpiPixmaps, Qt::AA_ShareOpenGLContexts,
          Qt::AA_DontCreateNativeWidgetSiblings, Qt::AA_UseOpenGLES})
        QCoreApplication::setAttribute(attribute);
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QStringList pages;
    for (int i = 1; i < argc; ++i) pages << QString::fromLocal8Bit(argv[i]);
    QWebEngineView view;
    view.resize(1366, 700);
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&](bool) {
        if (!pages.isEmpty()) view.load(QUrl(pages.takeFirst()));
    });
    view.load(QUrl(pages.takeFirst()));
    view.show();
    return QApplication::exec();
}
