#pragma once

#include <QString>
#include <QStringList>

// What the stand-ins were asked to do, one line per call ("Class::method args").
namespace StandinCalls {

void record(const QString& call);
QStringList all();
// Lines starting with `prefix`.
QStringList matching(const QString& prefix);
void clear();

}  // namespace StandinCalls
