#pragma once

#include "log/logargtext.h"

#include <QImage>
#include <QLatin1String>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <type_traits>

// What the stand-ins were asked to do. Each call writes one line
// "stub <Class>::<member>(<arguments>)" to the client log (access tokens
// removed) and keeps "<Class>::<member> <arguments>" in memory for the tests
// that only want to count calls.
namespace StandinCalls {

void record(const QString& call);
QStringList all();
// Lines starting with `prefix`.
QStringList matching(const QString& prefix);
void clear();

// Logs and records one call; the arguments are already texts.
void call(const QString& cls, const QString& member, const QStringList& args);

// The log text of one argument (see logargtext.h).
template <typename T>
QString text(const T& v) {
    return KtVoCore::logArgText(v);
}

template <typename... A>
void stub(const char* cls, const char* member, const A&... args) {
    call(QLatin1String(cls), QLatin1String(member), QStringList{text(args)...});
}

// A stand-in window a person can open (device check, help centre, ...): it
// stays hidden, so no blank window covers the classroom, and a show logs
// one "stub <Class>::show()" line. True when the call is taken care of.
bool keepHidden(const char* cls, bool visible);

}  // namespace StandinCalls
