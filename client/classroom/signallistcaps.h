#pragma once

#include "canswerrankpanel.h"
#include "core/signaleventtype.h"

// The lists a server event fills, cut to what the classroom can show before
// any view sees them: a server that lists 100,000 users, groups or questions
// would otherwise have a widget, a record and a search made per entry.
// Dropped records a payload owns are freed. A list that is cut writes one log
// line the first time its event is cut.
namespace SignalListCaps {

// Students (and their ids, coins, hands, voices, answers, seats) of one
// class: more than any class the student list, its group rows and counters
// hold.
constexpr int kStudents = 2000;
// Groups of one class, each shown as one row of the student list or of a
// rank list.
constexpr int kGroups = 200;
// Rows of a round's group ranking: as many as the rank panel builds.
constexpr int kRankRows = CAnswerRankPanel::kMaxRows;
// Questions of one quiz.
constexpr int kQuestions = 100;
// Tutors of a lesson, goods of the shop window, red packets, exam papers and
// the other short lists of one lesson.
constexpr int kShortList = 200;

// Cuts the lists of the payload that `code` carries; other payloads and null
// stay as they are. Main thread.
void capPayload(SignalEventType code, void* payload);

}  // namespace SignalListCaps
