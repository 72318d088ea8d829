#pragma once

#include "logcapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace StandinTest {

// One call of a stand-in and the one log line it must write (empty: none).
struct CallRow {
    const char* line;
    std::function<void()> call;
};

inline bool anyWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

// Each call writes exactly its line and shows no window. Lines of other
// stand-ins reached through real code (the board tool bar's tool panel and
// its buttons) belong to those and are not counted here.
inline void expectLines(const std::vector<CallRow>& rows) {
    for (const CallRow& row : rows) {
        KtVoTest::LogCapture log;
        row.call();
        const QString own = QString::fromUtf8(row.line);
        const int scope = own.indexOf(QLatin1String("::"));
        const QString prefix = scope > 0 ? own.left(scope + 2) : QStringLiteral("stub ");
        QStringList stubs;
        for (const QString& line : log.lines())
            if (line.startsWith(prefix)) stubs.append(line);
        const QStringList want =
            QString(row.line).isEmpty() ? QStringList() : QStringList{QString::fromUtf8(row.line)};
        EXPECT_EQ(stubs, want) << row.line;
        EXPECT_FALSE(anyWindowShown()) << row.line;
    }
}

}  // namespace StandinTest
