#pragma once

// What the live push and AI-recording suites share (here and in the
// classroom's suites): the push control back at a fresh process's state, and
// a record directory of the test's own.
#include "cktvoobscontrol.h"
#include "cktvoobsmanager.h"
#include "cobspushcontrol.h"
#include "cobspushthread.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <QDir>
#include <QSettings>
#include <QString>

class CObsPushControlTestAccess {
public:
    // No worker (its two shots go with it), no AI recording, no follow-up
    // armed; the link ended and a recorder of ours gone. No quit is sent, so
    // none is left pending for the next case.
    static void fresh() {
        CObsPushControl* push = CObsPushControl::instance();
        delete push->m_worker;
        push->m_worker = nullptr;
        push->m_aiRecordDir.clear();
        push->m_aiRecordFileName.clear();
        push->m_aiRecordPath.clear();
        push->m_micTimer.stop();
        push->m_aiCheckTimer.stop();
        CKtVoOBSManager* manager = CKtVoOBSControl::instance()->manager();
        if (manager->isStarted()) manager->quitRecordProcess();
        manager->finishThreads();
        manager->killRecordProcess();
    }
    // The microphone follow-up shot taken out of its timer: the case runs its
    // slot itself.
    static void disarmMicFollowUp() { CObsPushControl::instance()->m_micTimer.stop(); }
};

namespace LivePushTest {

// "config/record_dir" of the per-user settings, in the test's temporary root.
inline QString useRecordDir() {
    const QString dir = KtVoTest::tempRoot() + QStringLiteral("/records");
    QDir().mkpath(dir);
    QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("config/record_dir"), dir);
    return dir;
}

}  // namespace LivePushTest
