#pragma once

#include "records/courseinfo.h"
#include "records/ktuserinfo.h"

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

// The student list's bookkeeping that needs no widget: who is counted as
// online, how an incoming group list merges into the stored one (and which
// records that frees), where a joining user moves, how a tutor's class is
// regrouped, and which group rows meet the visible area. The stored groups
// own their records; incoming lists hand theirs over.
namespace StudentListRules {

// Height of one group row; the content is this times the groups shown.
constexpr int kRowHeight = 111;

// A tutor's online count takes `delta` (the tutor strip keeps them).
using TutorCountSink = std::function<void(const QString& tutorId, int delta)>;

// Online, not a robot, not null.
bool countsAsOnline(const KtUserInfo* user);
// The online students of the groups; each counted one is also reported to
// `tutors` with +1 when given.
int countOnline(const QList<StudentGroup>& groups, const TutorCountSink& tutors = {});
int countOnline(const StudentGroup& group, const TutorCountSink& tutors = {});

// The change a stored record's replacement by `incoming` makes to the count:
// -1, 0 or +1; 0 when either is null or the new one is a robot.
int onlineChange(const KtUserInfo* stored, const KtUserInfo* incoming);

// Frees every record of the groups and empties them.
void freeGroups(QList<StudentGroup>& groups);

// Makes a handed-over list fit to store: null slots go, a user id met again
// in the list is freed (the first kept), and one warning names each kind of
// fault (`students`, `userId`, `seq`, `name`).
void settleIncoming(QList<StudentGroup>& incoming);

// Merges `incoming` into `stored`. A stored group with an incoming seq takes
// the alias when not empty and the users: a known user id (exact) takes the
// incoming contents and the incoming record is freed, a new one is appended.
// A new seq is appended whole. Every incoming slot is emptied: the caller's
// list holds nothing the store owns or freed. The groups end sorted by seq,
// groups of equal seq in their stored order. Returns the online delta.
int mergeGroups(QList<StudentGroup>& stored, QList<StudentGroup>& incoming,
                const TutorCountSink& tutors = {});
void sortGroups(QList<StudentGroup>& groups);

// Takes the first record of `userId` out and puts it after the first
// remaining `aheadUserId` ("-1": first); an unknown ahead id puts it back.
// False when no record has that id.
bool moveUserAfter(QList<KtUserInfo*>& students, const QString& userId,
                   const QString& aheadUserId);

// One tutor's class regrouped by the students' tutor realm seq, in stored
// order; the groups point at the stored records and own none.
QList<StudentGroup> tutorGroups(const QList<StudentGroup>& stored, const QString& tutorId);

// The groups meeting `visible` (content coordinates), as rows: group index
// and row top. Rows are (0, i * kRowHeight, width, kRowHeight).
struct RowPlace {
    int group = 0;
    int y = 0;
};
}  // namespace StudentListRules

// Held in the list's own slots, not one allocation per row.
Q_DECLARE_TYPEINFO(StudentListRules::RowPlace, Q_PRIMITIVE_TYPE);

namespace StudentListRules {
QList<RowPlace> visibleRows(int groupCount, int width, const QRect& visible);

// The shown figures: a negative online count is 0, the total raised to it
// (a negative total is warned about, naming `stuCount`).
struct Figures {
    int online = 0;
    int total = 0;
};
Figures settleFigures(int online, int total);
QString countText(const Figures& figures);

}  // namespace StudentListRules
