#pragma once

// The seam of the handler suites: the window fixture plus what the handlers
// leave behind: the window operations' call lines
// ("CAulinMainWindow::<member>(<arguments>)"), the window's message tips,
// with the Chinese translation installed.
#include "classroomtest.h"
#include "logcapture.h"

#include <QTranslator>

#include <memory>

namespace ClassroomTest {

class HandlerFixture : public ClassroomFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Forgets the log lines seen so far.
    void clearCalls();
    // The argument texts of each logged call of a window operation, in order.
    QStringList calls(const char* member) const;
    bool logged(const QString& part) const { return m_log->contains(part); }
    int loggedCount(const QString& part) const { return m_log->count(part); }
    // The window's message tip while it shows, else empty.
    QString tipText() const;
    // The shared tip in the middle of the window while it shows, else empty.
    QString centerTipText() const;
    // Every visible toast goes (toasts() then finds only the new ones).
    static void dropToasts();
    // The answer tool's windows that exist, of "setting", "result", "panel",
    // "published" and "bar", each made with the fixture's window as owner.
    QStringList answerWindows() const;
    // The competitive answer's window: its status as a number, "none" without
    // one; it is made with the fixture's window as parent.
    QString competitiveWindow() const;

    std::unique_ptr<KtVoTest::LogCapture> m_log;

private:
    QTranslator m_zh;
    bool m_zhLoaded = false;
};

}  // namespace ClassroomTest
