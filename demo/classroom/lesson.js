'use strict';
// The state of the one demo lesson: its stage (not started, started, ended),
// who sits on the stage row or the wall, microphones, praise counts, coins,
// sign-in and the red packet on offer. Answers and events are built from it
// (answers.js, actions.js), so a request gets the same answer whenever it
// comes, and what the client did before shows in it.

const ROLE_NAMES = { TEACHER: '老师', TUTOR: '辅导老师', STUDENT: '学生' };

class Lesson {
  // `data`: demo/lesson.json with the scene's changes; `role`: the client's
  // role ("STUDENT" or "TEACHER"); `selfId`: the client's own user id.
  constructor(data, role, selfId) {
    this.data = data;
    this.role = role;
    this.selfId = String(selfId);
    this.lessonId = data.lessonId;
    this.stage = 'not_started';     // 'not_started' | 'started' | 'ended'
    this.startedAt = 0;
    this.signInOpen = !!data.signIn;
    this.signedOn = new Set();
    this.redPacket = null;          // {id, type, coins} while one is on offer
    this.grabbed = new Set();
    // The class holder's packets of this lesson, each with who grabbed what.
    this.sentPackets = [];
    this.redPacketSends = data.redPacketSends === undefined ? 5 : data.redPacketSends;
    this.seq = 0;                   // praise and packet sequence numbers
    this.question = 0;              // the running quiz's number, 0 for none
    this.quiz = null;               // the last quiz: {seq, category, questionInfos}
    // The classroom exams of this lesson, the newest first.
    this.exams = ((data.exam && data.exam.records) || []).map((e) => Object.assign({}, e));
    this.teacher = this.person(data.teacher, 'TEACHER');
    this.tutors = (data.tutors || []).map((t) => this.person(t, 'TUTOR'));
    this.groups = (data.groups || []).map((g) => ({
      seq: g.seq,
      name: g.name,
      students: (g.students || []).map((s) =>
        Object.assign(this.person(s, 'STUDENT'), { groupSeq: g.seq, groupName: g.name })),
    }));
  }

  person(p, role) {
    return {
      userId: String(p.userId),
      name: p.name,
      role,
      roleName: ROLE_NAMES[role],
      online: p.online !== false,
      onMic: p.onMic !== false,
      onVideo: p.onVideo !== false,
      onChat: true,
      position: p.position ? Object.assign({}, p.position) : null,
      thumbUp: p.thumbUp || 0,
      coinCount: p.coinCount || 0,
    };
  }

  // The exam's fill-in-blank question of the scene, or null.
  blankQuestion() {
    const blank = this.data.exam && this.data.exam.blank;
    return blank && blank.questionId && Array.isArray(blank.students) ? blank : null;
  }

  get started() { return this.stage === 'started'; }
  get ended() { return this.stage === 'ended'; }

  students() {
    return [].concat(...this.groups.map((g) => g.students));
  }

  student(userId) {
    return this.students().find((s) => s.userId === String(userId)) || null;
  }

  // Students on the stage row or on the wall.
  onStage() {
    return this.students().filter((s) => s.position);
  }

  // The users the client sees on video: everyone but itself and the tutors
  // (the RTC stand-in's demo users).
  remoteUserIds() {
    const ids = [this.teacher.userId].concat(this.students().map((s) => s.userId));
    return ids.filter((id) => id !== this.selfId);
  }

  // A user record as the client reads it.
  userRecord(u) {
    const r = {
      userId: u.userId, name: u.name, role: u.role, roleName: u.roleName,
      online: u.online, onMic: u.onMic, onVideo: u.onVideo, onChat: u.onChat,
      coinCount: u.coinCount, praiseCountMap: { thumbUp: u.thumbUp },
    };
    if (u.groupSeq !== undefined) {
      r.groupSeq = u.groupSeq;
      r.groupName = u.groupName;
    }
    if (u.position) r.position = Object.assign({}, u.position);
    return r;
  }

  start(now) {
    if (this.stage !== 'not_started') return false;
    this.stage = 'started';
    this.startedAt = now;
    return true;
  }

  end() {
    if (this.ended) return false;
    this.stage = 'ended';
    this.redPacket = null;
    this.signInOpen = false;
    return true;
  }

  // Takes users off the stage; the ids that were on it.
  stepDown(ids) {
    const off = [];
    for (const id of ids) {
      const s = this.student(id);
      if (s && s.position) {
        s.position = null;
        off.push(s.userId);
      }
    }
    return off;
  }

  // Puts a user on the row or the wall at `position`; false for no student.
  place(userId, position) {
    const s = this.student(userId);
    if (!s || !position || (position.position !== 'table' && position.position !== 'wall')) return false;
    s.position = Object.assign({}, position);
    return true;
  }

  // Adds one to each known student's thumbs; the students praised.
  praise(ids) {
    const praised = [];
    for (const id of ids) {
      const s = this.student(id);
      if (!s) continue;
      s.thumbUp += 1;
      praised.push(s);
    }
    return praised;
  }

  // The students a red-packet subject names: the whole class, or those the
  // lesson's data lists for an answer subject.
  subjectStudents(subject) {
    if (subject === 'WHOLE') return this.students();
    const ids = (this.data.redPacketSubjects || {})[subject];
    return Array.isArray(ids) ? ids.map((id) => this.student(id)).filter(Boolean) : null;
  }

  // The teacher's packet to a subject, grabbed at once by its students
  // (lucky: a total split at random, each at least one coin; ordinary: the
  // amount each); the packet, or the server's refusal text.
  awardRedPacket(subject, type, coins, now) {
    const max = this.data.redPacketMaxCoins || 10;
    const receivers = this.subjectStudents(subject);
    if (!receivers || !receivers.length) return 'red_packet_subject_empty';
    if (this.sentPackets.length >= this.redPacketSends) return 'red_packet_remain_quantity_deficiency';
    const last = this.sentPackets[this.sentPackets.length - 1];
    if (last && now - last.ts < 60000) return 'red_packet_too_frequent';
    const n = receivers.length;
    const lucky = type === 'RANDOM';
    if (!Number.isInteger(coins) || (lucky ? coins < n || coins > n * max : coins < 1 || coins > max))
      return 'red_packet_amount_excess';
    const shares = receivers.map(() => (lucky ? 1 : coins));
    let seed = coins * 7919 + n;
    for (let rest = lucky ? coins - n : 0; rest > 0;) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      const k = seed % n;
      if (shares[k] < max) {
        shares[k] += 1;
        rest -= 1;
      }
    }
    // The best luck is the one who got most, when not all got the same.
    const most = Math.max(...shares);
    const best = lucky && most > Math.min(...shares) ? shares.indexOf(most) : -1;
    this.seq += 1;
    const packet = {
      seq: this.seq, ts: now, redPacketType: type, subject, coins,
      results: receivers.map((s, i) => ({
        username: s.name, grabTS: now + 1500 * (i + 1), grabCoin: shares[i], bestLuck: i === best,
      })),
    };
    receivers.forEach((s, i) => { s.coinCount += shares[i]; });
    this.sentPackets.push(packet);
    return packet;
  }

  setMic(ids, on) {
    const changed = [];
    for (const id of ids) {
      const s = this.student(id);
      if (s) {
        s.onMic = on;
        changed.push(s.userId);
      }
    }
    return changed;
  }
}

module.exports = { Lesson };
