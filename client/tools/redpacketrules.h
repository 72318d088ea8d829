#pragma once

#include "core/signaleventtype.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

// The rules the red-packet windows share: amounts, texts and the subject
// table, pure so that tables can test them, and the one form of a log line
// about a bad answer.
namespace RedPacketRules {

// Packet types.
inline QString lucky() { return QStringLiteral("RANDOM"); }
inline QString ordinary() { return QStringLiteral("EQUALITY"); }

// Bound of the rows a window builds from one answer: the subjects, the packets
// of a lesson, the receivers of a page. Past it an answer is cut and logged.
constexpr int kMaxRows = 200;

// The amount edit's text as an int; false for an empty text or one that is
// not a valid int (too many digits).
bool parseAmount(const QString& text, int& amount);

// Whether `amount` may be sent to `count` students with a per-student
// maximum: a lucky amount is the packet's total (each gets at least one
// coin), an ordinary one what each receives. In 64 bits: count x maximum
// passes an int.
bool isAmountValid(bool isLucky, qint64 count, qint64 amount, qint64 maxPerStudent);

// The tip shown over an amount that may not be sent.
QString amountTipText(bool isLucky, qint64 count, qint64 maxPerStudent);
// The tip of an amount outside minimum..maximum.
QString rangeTipText(qint64 maximum, qint64 minimum);

// The total label of an ordinary packet: amount x count.
QString totalText(qint64 amount, qint64 count);

// The toast of a refused send, chosen by the server's description.
QString sendRefusalText(const QString& description);
// The same for a packet to one student, who may have left.
QString specificSendRefusalText(const QString& description);

// Display text of a subject, empty for a name the table does not know.
QString subjectText(const QString& subject);
bool isKnownSubject(const QString& subject);
// Where a subject's row goes in the chooser: its table place, else the length
// of the list it came in.
int subjectRow(const QString& subject, int listLength);

// A time stamp (ms since the epoch) as local "hh:mm"; "--:--" for none.
QString timeText(qint64 msSinceEpoch);

// A state answer's numbers, each named by its field: the sends left (the
// answer's value; below 0 reads 0) and the most coins (its text). False, with
// a line ending in `otherwise`, when the text is no number; a maximum below 0
// reads 0, one past an int INT_MAX.
int readSendsLeft(SignalEventType code, const char* field, int value);
bool readMaximum(SignalEventType code, const char* field, const QString& text, int& maximum,
                 const char* otherwise);

// Announces a sent packet to the chat page: `message` with the own role and
// role name and the answer's time stamp `tsText` (as a decimal string),
// indented, as a "RED_PACKET" chat message on the facade; then tracks
// "rsrpack".
void announceSent(QJsonObject message, const QString& tsText);
// The same for a packet to a subject of the class: its subject, the total
// and the number of students as strings, and the answer's seq.
void announceClassPacket(const QString& subject, int coinAmount, int packetQuantity, int seq,
                         const QString& tsText);

// One warning line about a field of an answer: code, its name, the field and
// what was wrong and done.
void logBadField(SignalEventType code, const char* field, const QString& what);

// The first kMaxRows of a list an answer brought in `field`; a longer one is
// cut with a line that counts its `rows` ("packets", "rows").
template <class T>
QList<T> capped(SignalEventType code, const char* field, const QList<T>& list, const char* rows) {
    if (list.size() <= kMaxRows) return list;
    logBadField(code, field,
                QStringLiteral("has %1 %2; the first %3 are shown")
                    .arg(list.size())
                    .arg(QLatin1String(rows))
                    .arg(kMaxRows));
    return list.mid(0, kMaxRows);
}

}  // namespace RedPacketRules
