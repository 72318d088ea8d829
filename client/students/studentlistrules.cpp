/*
 * Keeps the student list's records and figures: what arrives is cleaned, merged into the stored
 * groups and sorted, while the change in online students is added up along the way. mergeGroups
 * drives this, with settleIncoming first, then a merge per group, then sortGroups. Records are raw
 * pointers that the stored groups own, so each incoming record ends either stored or deleted. The
 * remaining functions move a record within its list, regroup one tutor's students, or work out row
 * positions and the count text.
 */
#include "studentlistrules.h"

#include <QDebug>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>
#include <vector>

namespace StudentListRules {

bool countsAsOnline(const KtUserInfo* user) {
    return user && user->online && !user->robot;
}

// The sink is an empty std::function when the caller gave none, so it is tested before each call;
// calling an empty one throws.
int countOnline(const StudentGroup& group, const TutorCountSink& tutors) {
    int count = 0;
    for (const KtUserInfo* user : group.students) {
        if (!countsAsOnline(user)) continue;
        ++count;
        if (tutors) tutors(user->tutorId, 1);
    }
    return count;
}

int countOnline(const QList<StudentGroup>& groups, const TutorCountSink& tutors) {
    int count = 0;
    for (const StudentGroup& group : groups) count += countOnline(group, tutors);
    return count;
}

// Compares the two online flags only. A stored online user replaced by an offline one gives -1,
// the reverse +1, and two equal flags 0.
int onlineChange(const KtUserInfo* stored, const KtUserInfo* incoming) {
    if (!stored || !incoming || incoming->robot) return 0;
    if (stored->online && !incoming->online) return -1;
    if (!stored->online && incoming->online) return 1;
    return 0;
}

// Only for lists that own their records. Groups made by tutorGroups point at stored records, and
// freeing those would leave the stored list with dangling pointers.
void freeGroups(QList<StudentGroup>& groups) {
    for (StudentGroup& group : groups) {
        qDeleteAll(group.students);
        group.students.clear();
    }
    groups.clear();
}

namespace {

// The ids seen so far, by their place in the records (which outlive the
// check): one table of twice their number, open addressing, instead of a
// node and a string copy each.
class SeenIds {
public:
    // The size is a power of two, so `& m_mask` can stand in for a modulo. With 17 expected ids
    // the room grows 16, 32, 64, as 32 is still below 34. At most half the slots fill up, which
    // guarantees insert() an empty slot to stop at.
    explicit SeenIds(int expected) {
        std::size_t room = 16;
        while (room < std::size_t(expected) * 2) room *= 2;
        m_slots.assign(room, nullptr);
        m_mask = room - 1;
    }
    // False when the id was there already.
    bool insert(const QString* id) {
        // Starts at the hash's slot and walks on, wrapping at the end, until it meets the same id
        // or an empty slot. Different ids may share a hash, so the strings themselves are
        // compared.
        for (std::size_t at = qHash(*id) & m_mask;; at = (at + 1) & m_mask) {
            const QString* slot = m_slots[at];
            if (!slot) {
                m_slots[at] = id;
                return true;
            }
            if (*slot == *id) return false;
        }
    }

private:
    std::vector<const QString*> m_slots;
    std::size_t m_mask = 0;
};

}  // namespace

// Works across all groups of the list, so a user repeated in a later group counts as repeated too.
// Groups with a negative seq or no name are only warned about and stay in the list.
void settleIncoming(QList<StudentGroup>& incoming) {
    bool nullSlots = false, doubled = false, badSeq = false, noName = false;
    // A merge brings a handful of users: they are compared in a row, and only a
    // whole list gets a table.
    int total = 0;
    for (const StudentGroup& group : incoming) total += group.students.size();
    const bool hashed = total > 16;
    std::optional<SeenIds> seen;
    if (hashed) seen.emplace(total);
    QVarLengthArray<const QString*, 16> few;
    // Whether the id came before; remembers it when not.
    const auto known = [&](const QString& id) {
        // Both stores keep the address of the record's own userId. An id is remembered only when
        // it is new, and such a record is kept, so deleting a repeated one never leaves a dangling
        // address here.
        if (hashed) return !seen->insert(&id);
        for (const QString* other : few)
            if (*other == id) return true;
        few.append(&id);
        return false;
    };
    for (int g = 0; g < incoming.size(); ++g) {
        // Read as it is: a clean list (the usual) is neither copied nor written.
        const StudentGroup& group = incoming.at(g);
        if (group.seq < 0) badSeq = true;
        if (group.name.isEmpty() && group.aliasName.isEmpty()) noName = true;
        int bad = 0;
        // Calling known() also remembers the id, so each user may be asked about once. The scan
        // stops on the first bad slot, and the loop below continues one past it.
        while (bad < group.students.size() && group.students.at(bad) && !known(group.students.at(bad)->userId))
            ++bad;
        if (bad == group.students.size()) continue;
        // Slots are dropped in place, from the first empty or repeated one on.
        QList<KtUserInfo*>& students = incoming[g].students;
        if (KtUserInfo* user = students.at(bad)) {
            doubled = true;
            delete user;
        } else {
            nullSlots = true;
        }
        // `out` is the next slot to fill and never passes `i`. For slots A, null, B, A it starts
        // at 1, B moves there, the second A is freed, and the erase leaves A, B.
        int out = bad;
        for (int i = bad + 1; i < students.size(); ++i) {
            KtUserInfo* user = students.at(i);
            if (!user) {
                nullSlots = true;
                continue;
            }
            if (known(user->userId)) {
                doubled = true;
                delete user;
                continue;
            }
            students[out++] = user;
        }
        students.erase(students.begin() + out, students.end());
    }
    if (nullSlots) qWarning() << "student list: empty slots in students left out";
    if (doubled) qWarning() << "student list: a userId in two groups; the first kept";
    if (badSeq) qWarning() << "student list: a group with a negative seq";
    if (noName) qWarning() << "student list: a group without a name";
}

namespace {

// Takes each record out of the incoming group and either copies it over the stored one with the
// same id or appends it. The caller's list is left empty.
int mergeGroupUsers(StudentGroup& stored, StudentGroup& incoming, const TutorCountSink& tutors) {
    int delta = 0;
    for (KtUserInfo*& slot : incoming.students) {
        KtUserInfo* user = slot;
        // Emptied before the record is deleted or stored, so the incoming list never points at
        // something it no longer owns.
        slot = nullptr;
        if (!user) continue;
        KtUserInfo* known = nullptr;
        for (KtUserInfo* kept : stored.students)
            if (kept && kept->userId == user->userId) {
                known = kept;
                break;
            }
        if (known) {
            // Has to be worked out before the contents are overwritten, since it needs the old
            // online flag.
            const int change = onlineChange(known, user);
            delta += change;
            if (change && tutors) tutors(user->tutorId, change);
            *known = *user;
            delete user;
        } else {
            // A new user changes the count only when counted as online; offline users and robots
            // are stored without touching it.
            if (countsAsOnline(user)) {
                ++delta;
                if (tutors) tutors(user->tutorId, 1);
            }
            stored.students.append(user);
        }
    }
    incoming.students.clear();
    return delta;
}

}  // namespace

void sortGroups(QList<StudentGroup>& groups) {
    const auto bySeq = [](const StudentGroup& a, const StudentGroup& b) { return a.seq < b.seq; };
    // A merge into known seqs leaves the order as it was; moving 170 groups
    // about would cost more than the merge itself.
    if (std::is_sorted(groups.begin(), groups.end(), bySeq)) return;
    // Stable, so groups with equal seq keep the order in which they were stored.
    std::stable_sort(groups.begin(), groups.end(), bySeq);
}

// New groups are appended to `stored` at once, so a second incoming group with the same seq merges
// into the first instead of being stored beside it.
int mergeGroups(QList<StudentGroup>& stored, QList<StudentGroup>& incoming,
                const TutorCountSink& tutors) {
    if (incoming.isEmpty()) return 0;
    settleIncoming(incoming);
    int delta = 0;
    for (StudentGroup& group : incoming) {
        bool matched = false;
        for (StudentGroup& kept : stored) {
            if (kept.seq != group.seq) continue;
            if (!group.aliasName.isEmpty()) kept.aliasName = group.aliasName;
            // Later stored groups of the seq see what the first one left.
            delta += mergeGroupUsers(kept, group, tutors);
            matched = true;
        }
        if (!matched) {
            delta += countOnline(group, tutors);
            stored.append(group);
            // The stored copy has the pointers now. Clearing the incoming list leaves that copy as
            // it is and ends the caller's hold on the records.
            group.students.clear();
        }
    }
    sortGroups(stored);
    return delta;
}

// With A, B, C, D, moving D behind A takes D out, finds A at 0 and inserts at 1, giving A, D, B,
// C.
bool moveUserAfter(QList<KtUserInfo*>& students, const QString& userId,
                   const QString& aheadUserId) {
    int from = -1;
    for (int i = 0; i < students.size(); ++i)
        if (students.at(i) && students.at(i)->userId == userId) {
            from = i;
            break;
        }
    if (from < 0) return false;
    KtUserInfo* user = students.takeAt(from);
    if (aheadUserId == QLatin1String("-1")) {
        students.prepend(user);
        return true;
    }
    for (int i = 0; i < students.size(); ++i)
        if (students.at(i) && students.at(i)->userId == aheadUserId) {
            students.insert(i + 1, user);
            return true;
        }
    // The list is one shorter than when `from` was found, so `from` is at most its size and
    // restores the old place.
    students.insert(from, user);
    return true;
}

// Each matching student is put into the group of its tutorRealmGroupSeq. That group is made at the
// first student with the seq and takes its name from that student.
QList<StudentGroup> tutorGroups(const QList<StudentGroup>& stored, const QString& tutorId) {
    QList<StudentGroup> out;
    for (const StudentGroup& group : stored)
        for (KtUserInfo* user : group.students) {
            if (!user || user->tutorId != tutorId) continue;
            auto it = std::find_if(out.begin(), out.end(), [user](const StudentGroup& g) {
                return g.seq == user->tutorRealmGroupSeq;
            });
            if (it == out.end()) {
                StudentGroup fresh;
                fresh.seq = user->tutorRealmGroupSeq;
                fresh.name = user->tutorRealmGroupName;
                fresh.students.append(user);
                out.append(fresh);
            } else {
                it->students.append(user);
            }
        }
    return out;
}

// For an area from y 250 to 449 the walk starts at 250 / 111 = 2 and gives rows at 222, 333 and
// 444; the row at 555 lies below and ends it. An area starting above the content begins at row 0.
QList<RowPlace> visibleRows(int groupCount, int width, const QRect& visible) {
    QList<RowPlace> rows;
    if (groupCount <= 0 || visible.isEmpty()) return rows;
    // Only the band the area meets is walked, so 10,000 groups cost nothing.
    const int first = std::max(0, visible.top() / kRowHeight);
    for (int i = first; i < groupCount; ++i) {
        const QRect row(0, i * kRowHeight, width, kRowHeight);
        if (row.top() > visible.bottom()) break;
        if (row.intersects(visible)) rows.append({i, row.top()});
    }
    return rows;
}

// Online 5 with total 3 gives 5 of 5, so the text never shows more students online than in all.
Figures settleFigures(int online, int total) {
    if (total < 0) qWarning() << "student list: stuCount" << total << "taken as 0";
    Figures f;
    f.online = std::max(0, online);
    f.total = std::max(total, f.online);
    return f;
}

QString countText(const Figures& figures) {
    // Made on every recount: one string, no temporaries, no locale.
    QChar text[2 * 11 + 3];
    // Filled from the end backwards, as digits come out lowest first. The room is two numbers of
    // up to 11 characters, such as -2147483648, plus two brackets and the slash.
    QChar* end = text + sizeof text / sizeof *text;
    QChar* at = end;
    const auto put = [&at](int value) {
        // Widened before the sign is turned, because the lowest int has no positive counterpart in
        // 32 bits.
        qint64 n = value < 0 ? -qint64(value) : qint64(value);
        // A do loop, so that 0 still writes one digit.
        do *--at = QLatin1Char(char('0' + n % 10)); while (n /= 10);
        if (value < 0) *--at = QLatin1Char('-');
    };
    *--at = QLatin1Char(')');
    put(figures.total);
    *--at = QLatin1Char('/');
    put(figures.online);
    *--at = QLatin1Char('(');
    return QString(at, int(end - at));
}

}  // namespace StudentListRules
