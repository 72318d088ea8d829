#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "ktvosupporttool.h"
#include "unprivileged.h"

namespace SupportToolTest {

// One message box as the user saw it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* parent = nullptr;
};

// Reads every message box that opens and closes it with its OK button.
class MessageBoxReader : public QObject {
    Q_OBJECT
public:
    MessageBoxReader();
    QList<SeenBox> boxes;
    QStringList texts() const;

private:
    void poll();
    QTimer m_timer;
};

// Takes the URLs the tool asks the desktop to open ("file" scheme).
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl& url);
};

// INI file as written: "group/key" -> text after '=' (no unescaping).
using RawIni = QMap<QString, QString>;
RawIni readRawIni(const QString& path);

// Every file below `root`: relative path -> contents ("<dir>" for folders,
// "-> target" for links).
QMap<QString, QByteArray> snapshot(const QString& root);

void writeFile(const QString& path, const QByteArray& contents);

// Direct child of `parent` of type T whose top-left corner is (x, y).
template <class T>
T* controlAt(QWidget* parent, int x, int y) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<T*>(o);
        if (w && w->geometry().topLeft() == QPoint(x, y)) return w;
    }
    return nullptr;
}

// For tests of permission bits (tests/common/unprivileged.h).
using KtVoTest::runUnprivileged;
using KtVoTest::Unprivileged;

class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<KtVoSupportTool> makeWindow();
    // The basic page that covers the window.
    QWidget* cover(KtVoSupportTool* w) const;
    // Everything under the data location and the program folder.
    QMap<QString, QByteArray> state() const;
    // Empties the data location and the program folder.
    void resetFiles();

    QString m_program;      // program folder (current directory)
    QString m_data;         // generic data location
    QString m_clientData;   // m_data + "/KtVoClient"
    QString m_userInfo;     // per-user settings
    QString m_recorder;     // recorder settings
    QString m_settingCore;  // program settings
    std::unique_ptr<MessageBoxReader> m_boxes;
    std::unique_ptr<UrlCatcher> m_urls;

private:
    QString m_oldCurrent;
};

}  // namespace SupportToolTest
