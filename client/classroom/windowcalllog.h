#pragma once

#include "log/logargtext.h"
#include "log/logexcerpt.h"

#include <QDebug>
#include <QStringList>

// One line per call of a window operation the event handlers use, in the form
// "CAulinMainWindow::<member>(<arguments>)", so a lesson's log shows what the
// server's events made the window do. The arguments come from the server: each
// is a bounded excerpt.
template <typename... A>
void logWindowCall(const char* member, const A&... args) {
    const QStringList texts{KtVoCore::logExcerpt(KtVoCore::logArgText(args), 256)...};
    qInfo().noquote() << QStringLiteral("CAulinMainWindow::%1(%2)")
                             .arg(QLatin1String(member), texts.join(QStringLiteral(", ")));
}
