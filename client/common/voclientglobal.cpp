// Icon font, screens, window placement and grabs, folder emptying.
#include "voclientglobal.h"
#include "voclientglobal_p.h"

#include "api/ktnetworkrequest.h"
#include "clientresources.h"
#include "records/courseinfo.h"
#include "records/grouprecords.h"
#include "session/ktvocore.h"
#include "session/ktvopaths.h"
#include "session/makefolder.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace VoClientGlobal {

namespace {

QFont& sharedIconFont() {
    static QFont font;
    return font;
}

bool& useQtScaleFlag() {
    static bool flag = true;
    return flag;
}

QWidget* classroomMainWindow() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

// One grab that Qt may answer with a null picture; nothing is expected to
// throw, but a failing platform grab must not take the client down.
QPixmap guardedGrab(QScreen* screen, WId window, int x, int y, int w, int h, const char* failure) {
    try {
        return screen->grabWindow(window, x, y, w, h);
    } catch (...) {
        qDebug() << failure;
        return QPixmap();
    }
}

}  // namespace

namespace Internal {

QString programFolder() {
    return KtVoCore::joinPath(CKtVoCore::instance()->getDataPath(), QStringLiteral("./.."));
}

}  // namespace Internal

void loadIconFont() {
    // Callers load before every use; one registration of the file is enough.
    static int loadedId = -1;
    if (loadedId != -1) return;
    KtVoClientResources::init();
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":res/font/iconfont.ttf"));
    if (id == -1) return;
    loadedId = id;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return;
    sharedIconFont() = QFont(families.first());
}

QFont& iconFont(int pixelSize) {
    QFont& font = sharedIconFont();
    font.setPixelSize(pixelSize);
    return font;
}

namespace {
struct ScreenGeometry {
    QRect available;
    QRect full;
};
ScreenGeometry& screenGeometryForTests() {
    static ScreenGeometry geometry;
    return geometry;
}
}  // namespace

void setScreenGeometryForTests(const QRect& available, const QRect& full) {
    screenGeometryForTests() = {available, full};
}

void getScreenSize(int& width, int& availableHeight, int& fullHeight) {
    width = 1366;
    availableHeight = 768;
    fullHeight = 768;
    const ScreenGeometry& seam = screenGeometryForTests();
    if (!seam.available.isEmpty()) {
        width = seam.available.width();
        availableHeight = seam.available.height();
        fullHeight = seam.full.height();
        return;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return;
    const QScreen* first = screens.first();
    width = first->availableGeometry().width();
    availableHeight = first->availableGeometry().height();
    fullHeight = first->geometry().height();
}

QRect screenAvailableRect() {
    if (!screenGeometryForTests().available.isEmpty()) return screenGeometryForTests().available;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return QRect(0, 0, 1920, 1080);
    return screens.first()->availableGeometry();
}

double dpiScale() {
    if (useQtScaleFlag()) return 1.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

void setUseQtScale(bool use) {
    useQtScaleFlag() = use;
}

bool useQtScale() {
    return useQtScaleFlag();
}

int boundedPixels(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(qBound(-double(kMaxPixels), value, double(kMaxPixels)));
}

QPoint clampPosToRect(const QRect& rect, const QRect& bounds) {
    int x = rect.left();
    if (x < bounds.left())
        x = bounds.left();
    else if (x > bounds.left() + bounds.width() - rect.width())
        x = bounds.left() + bounds.width() - rect.width();
    int y = rect.top();
    if (y < bounds.top())
        y = bounds.top();
    else if (y > bounds.top() + bounds.height() - rect.height())
        y = bounds.top() + bounds.height() - rect.height();
    return QPoint(x, y);
}

QRect globalRect(const QWidget* widget) {
    if (!widget) return QRect();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString globalPlaceText(const QWidget* widget) {
    const QRect r = globalRect(widget);
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QPoint centerPosInMainWindow(int width, int height) {
    if (QWidget* main = classroomMainWindow()) {
        return main->mapToGlobal(QPoint(0, 0)) +
               QPoint((main->width() - width) / 2, (main->height() - height) / 2);
    }
    int screenWidth = 0, availableHeight = 0, fullHeight = 0;
    getScreenSize(screenWidth, availableHeight, fullHeight);
    return QPoint((screenWidth - width) / 2, (availableHeight - height) / 2);
}

QString currentTimestamp() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

bool hasTopLevelWidget(const QString& objectName) {
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (const QWidget* widget : widgets)
        if (widget->objectName() == objectName) return true;
    return false;
}

bool setUserStateIcon(const studentStatusInfo& status, QLabel* label) {
    if (!label) return false;
    const struct {
        bool set;
        ushort glyph;
    } flags[] = {{status.chatForbidden, 0xE739},
                 {status.stateB, 0xE73E},
                 {status.handsUp, 0xE67E},
                 {status.onTable, 0xE682},
                 {status.onRtVoice, 0xE681}};
    for (const auto& flag : flags) {
        if (!flag.set) continue;
        label->setText(QString(QChar(flag.glyph)));
        return true;
    }
    return false;
}

void setWidgetOpacity(QWidget* widget, float opacity) {
    if (!widget) return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

QString digitText(int number) {
    static const QStringList words = {QObject::tr("zero"), QObject::tr("one"),   QObject::tr("two"),
                                      QObject::tr("three"), QObject::tr("four"), QObject::tr("five"),
                                      QObject::tr("six"),  QObject::tr("seven"), QObject::tr("eight"),
                                      QObject::tr("nine")};
    if (number >= 0 && number <= 9) return words.at(number);
    return QString::number(number);
}

bool clearDir(const QString& path) {
    QDir dir(path);
    if (!dir.exists()) return true;
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // A link to a folder is removed as a link, never followed.
        if (entry.isDir() && !entry.isSymLink()) {
            clearDir(path + QLatin1Char('/') + entry.fileName());
            dir.rmdir(entry.fileName());
        } else {
            dir.remove(entry.fileName());
        }
    }
    return true;
}

QString grabWindowDir() {
    const QString dir =
        KtVoCore::joinPath(CKtVoCore::instance()->getDataPath(), QStringLiteral("./../userdata/grabwindow"));
    KtVoCore::makeFolder(dir);
    return dir;
}

QString grabWindowImage(QWidget* widget) {
    qDebug() << "grabWindowImage begin";
    do {
        if (!widget) {
            qDebug() << "grab window error: mainWindow is null";
            break;
        }
        QScreen* screen = widget->screen();
        if (!screen) {
            qDebug() << "grab window error: widget screen is null";
            screen = QGuiApplication::primaryScreen();
            if (!screen) {
                qDebug() << "grab window error: primaryScreen screen is null";
                break;
            }
        }
        qDebug() << "grab window : screen->grabWindow begin:";
        QPixmap pixmap = guardedGrab(screen, widget->winId(), 0, 0, -1, -1,
                                     "grab window : screen->grabWindow exception");
        qDebug() << "grab window : screen->grabWindow end";
        if (pixmap.isNull()) {
            // The system could not grab the window by its id: take the screen
            // area under it instead.
            qDebug() << "screen->grabWindow screen 0 begin";
            const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
            pixmap = guardedGrab(screen, 0, topLeft.x(), topLeft.y(), widget->width(), widget->height(),
                                 "grab window : screen->grabWindow screen 0 exception");
            qDebug() << "screen->grabWindow screen 0 end";
        }
        if (pixmap.isNull()) {
            qDebug() << "grab window error: grab pixMap is null";
            break;
        }
        const QString dir = grabWindowDir();
        if (!QFileInfo(dir).isDir()) {
            qDebug() << "grab window error: make path failed";
            break;
        }
        const QString path = dir + QLatin1Char('/') +
                             QDateTime::currentDateTime().toString(QStringLiteral("MMddhhmmsszzz")) +
                             QStringLiteral(".png");
        if (pixmap.save(path)) {
            qDebug() << "grabWindowImage end(true)";
            return path;
        }
        qDebug() << "grab window error: pixMap save failed";
    } while (false);
    qDebug() << "grabWindowImage end";
    return QString();
}

bool addMark(QWidget* widget, const CourseInfo& courseInfo, int progress) {
    const QString path = grabWindowImage(widget);
    if (path.isEmpty()) return false;
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    if (api && api->addTag(path, courseInfo, progress)) return true;  // the request reads the file
    QFile::remove(path);
    qDebug() << "add mark error: request addTag failed";
    return false;
}

}  // namespace VoClientGlobal
