/*
 * Supplies the surroundings in which the tool's tests run and the means to look at its effects.
 * SetUp makes the program folder the current directory, works out the settings paths and starts
 * two observers, one for message boxes and one for opened URLs; TearDown undoes this. The window
 * runs as usual in between, and the tests compare the observers' lists, the raw INI text or a
 * snapshot of both folders.
 */
#include "supporttooltest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "ktvotest.h"

namespace SupportToolTest {

// A timer is used because a modal box blocks the code that opened it. Its nested event loop still
// fires timers, so poll() can run and close the box.
MessageBoxReader::MessageBoxReader() {
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxReader::poll);
    m_timer.start(5);
}

QStringList MessageBoxReader::texts() const {
    QStringList t;
    for (const SeenBox& b : boxes) t << b.text;
    return t;
}

// Records a box before closing it. Once closed it is no longer visible, so the next tick does not
// record it again. A box without an OK button is rejected, so that it cannot block the test.
void MessageBoxReader::poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible()) continue;
        SeenBox seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.parent = box->parentWidget();
        boxes << seen;
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }
}

// Qt keeps one handler per scheme for the whole process and calls it by method name, so openUrl
// has to stay a slot taking a QUrl.
UrlCatcher::UrlCatcher() {
    QDesktopServices::setUrlHandler("file", this, "openUrl");
}
// The handler must go before the object does, or Qt would keep a pointer to a destroyed receiver.
UrlCatcher::~UrlCatcher() {
    QDesktopServices::unsetUrlHandler("file");
}
void UrlCatcher::openUrl(const QUrl& url) {
    urls << url;
}

// Reads the text without QSettings, so escapes and quotes stay visible. A file that cannot be
// opened gives an empty map, and for a repeated key the last value counts.
RawIni readRawIni(const QString& path) {
    RawIni ini;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ini;
    QString group;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        // QSettings stores keys without a group under [General], so that name is dropped. A key
        // before any section header gets an empty group and is listed as "/key".
        const QString name = group == QLatin1String("General") ? key : group + '/' + key;
        ini.insert(name, line.mid(eq + 1).trimmed());
    }
    return ini;
}

QMap<QString, QByteArray> snapshot(const QString& root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray contents;
        // Links are tested first because isDir() follows them, and a link to a folder would pass
        // as a folder.
        if (info.isSymLink()) {
            contents = "-> " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            contents = "<dir>";
        } else {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) contents = f.readAll();
        }
        files.insert(base.relativeFilePath(path), contents);
    }
    return files;
}

void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(contents);
}

void Fixture::SetUp() {
    m_oldCurrent = QDir::currentPath();
    m_program = KtVoTest::programDir();
    ASSERT_TRUE(QDir::setCurrent(m_program));
    m_data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Checked before any test writes, as resetFiles() deletes this folder with all its contents.
    ASSERT_EQ(m_data, KtVoTest::dataHome());
    m_clientData = m_data + "/KtVoClient";
    m_userInfo = m_clientData + "/config/userinfo.ini";
    m_recorder = m_clientData + "/config/obsrecord_local.ini";
    m_settingCore = m_program + "/config/setting_core.ini";
    m_boxes = std::make_unique<MessageBoxReader>();
    m_urls = std::make_unique<UrlCatcher>();
}

void Fixture::TearDown() {
    m_urls.reset();
    m_boxes.reset();
    QDir::setCurrent(m_oldCurrent);
}

std::unique_ptr<KtVoSupportTool> Fixture::makeWindow() {
    return std::make_unique<KtVoSupportTool>(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QMap<QString, QByteArray> Fixture::state() const {
    QMap<QString, QByteArray> all;
    for (const QString& root : {m_data, m_program}) {
        const auto part = snapshot(root);
        // The root is put in front because both folders may hold the same relative path, such as
        // "config".
        for (auto it = part.begin(); it != part.end(); ++it)
            all.insert(root + '/' + it.key(), it.value());
    }
    return all;
}

void Fixture::resetFiles() {
    for (const QString& root : {m_data, m_program}) {
        QDir(root).removeRecursively();
        QDir().mkpath(root);
    }
    // The program folder was the current directory and has just been deleted and created anew, so
    // the process has to enter the new one.
    QDir::setCurrent(m_program);
}

QWidget* Fixture::cover(KtVoSupportTool* w) const {
    for (QObject* o : w->children()) {
        auto* widget = qobject_cast<QWidget*>(o);
        // The exact class is compared because qobject_cast also accepts labels, buttons and other
        // subclasses. The size then tells the cover from other plain widgets.
        if (widget && widget->metaObject() == &QWidget::staticMetaObject &&
            widget->geometry() == QRect(0, 0, 370, 580))
            return widget;
    }
    return nullptr;
}

}  // namespace SupportToolTest
