#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The recorder's test mode: a file named by KTVO_RECORD_TEST_SCRIPT, one rule
// a line ("#" starts a comment):
//   fail <type>             answer requests of that type with success false
//   send <type> [<value1>]  send a message of that type once, after the ready
//   delay <type> <ms>       answer that type only after so long
//   silent                  write nothing at all
//   unread                  never take the client's messages
//   badlength <n>           put this length word into the recorder block and write nothing
//   exit <type> <code>      end at once (no clean-up, as a crash) on receiving that type
//   exitafter <ms> <code>   end at once that long after the start
//   idle <ms>               how long without a client message before it exits (30000)
namespace KtVoRecorder {

struct Script {
    QSet<int> failing;
    QVector<QPair<int, quint32>> sends;
    QHash<int, int> delaysMs;
    bool silent = false;
    bool unread = false;
    bool hasBadLength = false;
    qint32 badLength = 0;
    QHash<int, int> exitOnType;  // type -> exit code
    int exitAfterMs = -1;
    int exitAfterCode = 0;
    int idleMs = 30000;
};

// Lines that are no rule are listed in `problems` and skipped.
Script parseScript(const QString& text, QStringList* problems);

}  // namespace KtVoRecorder
