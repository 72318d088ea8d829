#pragma once

// Shared pieces of the QtAV tests: the process's settings file, Config back
// to its defaults, and a closer for the modal message boxes the widget shows.
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "config.h"

namespace QtAVTest {

// The settings file of this process (Config's location is fixed for it).
QString settingsFile();
// No file, every default loaded, no failure asked of the engine layer.
void resetSettings();
QByteArray readAll(const QString& path);
bool writeText(const QString& path, const QByteArray& text);

// Closes every modal message box as it appears, keeping "title|text|icon".
class BoxCloser {
public:
    BoxCloser();
    ~BoxCloser();
    QStringList seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

}  // namespace QtAVTest
