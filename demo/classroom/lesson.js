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
    this.seq = 0;                   // praise and packet sequence numbers
    this.question = 0;              // the running quiz's number, 0 for none
    this.quiz = null;               // the last quiz: {seq, category, questionInfos}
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
