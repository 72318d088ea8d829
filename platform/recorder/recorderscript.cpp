/*
 * Turns the script text into a Script, one line at a time. Each line loses its comment, is split
 * into words and is matched by its first word and its word count. Numbers are range-checked before
 * anything is stored, so a refused line leaves the Script as it was and parsing goes on with the
 * next.
 */
#include "recorderscript.h"

#include <QRegularExpression>

namespace KtVoRecorder {

namespace {

bool number(const QString& word, qint64 min, qint64 max, qint64* value) {
    bool ok = false;
    // A word that is no decimal number gives 0 here, so only the flag tells it from a real 0.
    const qint64 v = word.toLongLong(&ok);
    if (!ok || v < min || v > max) return false;
    *value = v;
    return true;
}

}  // namespace

Script parseScript(const QString& text, QStringList* problems) {
    Script script;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also drops a carriage return and leading blanks, which would otherwise give an
        // empty first word.
        const QString line = lines.at(i).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty()) continue;
        const QStringList w = line.split(QRegularExpression(QStringLiteral("\\s+")));
        const QString& rule = w.first();
        qint64 a = 0;
        qint64 b = 0;
        // Stays false for an unknown rule or a wrong word count, so both end up in the problems
        // list below.
        bool ok = false;
        if (rule == QLatin1String("fail") && w.size() == 2) {
            ok = number(w[1], 0, 255, &a);
            if (ok) script.failing.insert(int(a));
        } else if (rule == QLatin1String("send") && (w.size() == 2 || w.size() == 3)) {
            // Without a third word b keeps its 0, so "send 4" queues type 4 with value1 0.
            // Repeated sends add up in script order, while a repeated delay or exit replaces the
            // earlier one.
            ok = number(w[1], 0, 255, &a) && (w.size() == 2 || number(w[2], 0, 0xFFFFFFFFLL, &b));
            if (ok) script.sends.append({int(a), quint32(b)});
        } else if (rule == QLatin1String("delay") && w.size() == 3) {
            ok = number(w[1], 0, 255, &a) && number(w[2], 0, 600000, &b);
            if (ok) script.delaysMs.insert(int(a), int(b));
        } else if (rule == QLatin1String("silent") && w.size() == 1) {
            ok = script.silent = true;
        } else if (rule == QLatin1String("unread") && w.size() == 1) {
            ok = script.unread = true;
        } else if (rule == QLatin1String("badlength") && w.size() == 2) {
            ok = number(w[1], -0x80000000LL, 0x7FFFFFFFLL, &a);
            if (ok) {
                // The flag is needed because 0 and negative lengths are valid here, so no value
                // could mean "not given".
                script.hasBadLength = true;
                script.badLength = qint32(a);
            }
        } else if (rule == QLatin1String("exit") && w.size() == 3) {
            ok = number(w[1], 0, 255, &a) && number(w[2], 0, 255, &b);
            if (ok) script.exitOnType.insert(int(a), int(b));
        } else if (rule == QLatin1String("exitafter") && w.size() == 3) {
            ok = number(w[1], 0, 600000, &a) && number(w[2], 0, 255, &b);
            if (ok) {
                script.exitAfterMs = int(a);
                script.exitAfterCode = int(b);
            }
        } else if (rule == QLatin1String("idle") && w.size() == 2) {
            ok = number(w[1], 1, 3600000, &a);
            if (ok) script.idleMs = int(a);
        }
        if (!ok && problems) problems->append(QStringLiteral("line %1: %2").arg(i + 1).arg(line));
    }
    return script;
}

}  // namespace KtVoRecorder
