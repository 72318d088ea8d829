/*
 * Finds students by name on data that a search thread can read without touching the live list.
 * takeSnapshot bundles the query with a copy of the records, and run() filters and sorts that copy
 * into guarded pointers. copyRecords reuses an earlier copy, whole or by group, as long as the
 * records have not changed.
 */
#include "studentsearchrules.h"

#include <algorithm>

namespace StudentSearchRules {

namespace {

// The copy still holds what the record holds: the same record and the very
// same strings (an assigned or edited string has other data), same flags.
bool stillCopies(const Candidate& c, const KtUserInfo* user) {
    // The candidate holds its own reference to each string's data, so an edit of the record has to
    // detach into new data and the sharing test fails. This costs a pointer comparison per string
    // instead of a text comparison.
    return c.user.data() == user && c.online == user->online && c.robot == user->robot &&
           c.name.isSharedWith(user->name) && c.userId.isSharedWith(user->userId) &&
           c.tutorId.isSharedWith(user->tutorId);
}

// `k` counts the non-null users only, as copyGroup leaves null slots out. The last test catches
// users removed from the end.
bool groupStillCopied(const StudentGroup& group, const QVector<Candidate>& copy) {
    int k = 0;
    for (const KtUserInfo* user : group.students) {
        if (!user) continue;
        if (k >= copy.size() || !stillCopies(copy.at(k), user)) return false;
        ++k;
    }
    return k == copy.size();
}

QVector<Candidate> copyGroup(const StudentGroup& group) {
    QVector<Candidate> members;
    members.reserve(group.students.size());
    for (KtUserInfo* user : group.students) {
        if (!user) continue;
        members.append(Candidate{user->userId, user->name, user->tutorId, user->online, user->robot,
                                 QPointer<KtUserInfo>(user)});
    }
    return members;
}

}  // namespace

// Groups are compared by position. One inserted at the front shifts the rest, so those are usually
// copied again.
QSharedPointer<const Records> copyRecords(const QList<StudentGroup>& groups,
                                          const QSharedPointer<const Records>& cached) {
    const int count = int(groups.size());
    const auto cachedGroup = [&](int g) -> const QVector<Candidate>* {
        return cached && g < cached->groups.size() ? &cached->groups.at(g) : nullptr;
    };
    if (cached && cached->groups.size() == count) {
        bool same = true;
        for (int g = 0; same && g < count; ++g)
            same = groupStillCopied(groups.at(g), *cachedGroup(g));
        if (same) return cached;
    }
    // Groups that still match are shared with the old copy, the others copied.
    auto fresh = QSharedPointer<Records>::create();
    // A new object is filled because a search may still be reading the cached one.
    fresh->groups.reserve(count);
    for (int g = 0; g < count; ++g) {
        const QVector<Candidate>* old = cachedGroup(g);
        if (old && groupStillCopied(groups.at(g), *old))
            fresh->groups.append(*old);
        else
            fresh->groups.append(copyGroup(groups.at(g)));
    }
    return fresh;
}

Snapshot takeSnapshot(const QList<StudentGroup>& groups, bool teacher, bool tutor,
                      const QString& selfId, const QString& text, bool sorted,
                      const QSharedPointer<const Records>& cached) {
    Snapshot snapshot;
    snapshot.teacher = teacher;
    snapshot.tutor = tutor;
    snapshot.selfId = selfId;
    snapshot.text = text;
    snapshot.sorted = sorted;
    // Without a teacher or tutor role nobody can match, so `records` stays null and run() returns
    // an empty result.
    if (!text.isEmpty() && (teacher || tutor)) snapshot.records = copyRecords(groups, cached);
    return snapshot;
}

QList<QPointer<KtUserInfo> > run(const Snapshot& snapshot, const std::function<bool()>& stop) {
    QList<QPointer<KtUserInfo> > result;
    if (snapshot.text.isEmpty() || !snapshot.records) return result;
    QVector<const Candidate*> found;
    for (const QVector<Candidate>& group : snapshot.records->groups) {
        if (stop && stop()) break;
        for (const Candidate& c : group) {
            if (c.robot) continue;
            // A teacher searches everyone, a tutor only the own students. The test for an empty
            // tutorId keeps students without a tutor from matching an empty selfId.
            const bool mine = snapshot.teacher || (snapshot.tutor && !c.tutorId.isEmpty() &&
                                                   c.tutorId == snapshot.selfId);
            if (!mine) continue;
            // Points into the snapshot's records, which stay unchanged and alive for the whole
            // run.
            if (c.name.contains(snapshot.text, Qt::CaseInsensitive)) found.append(&c);
        }
    }
    if (snapshot.sorted)
        std::stable_sort(found.begin(), found.end(), [](const Candidate* a, const Candidate* b) {
            if (a->online != b->online) return a->online;
            // Two offline students compare as equal both ways, which leaves them in walk order
            // under the stable sort.
            return a->online && a->name < b->name;
        });
    result.reserve(found.size());
    for (const Candidate* c : found) result.append(c->user);
    return result;
}

}  // namespace StudentSearchRules
