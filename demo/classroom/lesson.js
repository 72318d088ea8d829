'use strict';
// The state of the one demo lesson: its stage (not started, started, ended),
// who sits on the stage row or the wall, microphones, praise counts, coins,
// sign-in, the red packet on offer, the question running, the class timer,
// the board's pages and the chat. Answers and events are built from it
// (answers.js, actions.js), so a request gets the same answer whenever it
// comes, and what the client did before shows in it.

// What the room keeps of the board's strokes.
const MAX_STROKES = 500;
const MAX_POINTS = 2000;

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
    this.signedOn = new Set((data.signedOn || []).map(String));
    this.lateSignedOn = new Set((data.lateSignedOn || []).map(String));
    this.redPacket = null;          // {id, type, coins} while one is on offer
    this.grabbed = new Set();
    // The class holder's packets of this lesson, each with who grabbed what.
    this.sentPackets = [];
    this.redPacketSends = data.redPacketSends === undefined ? 5 : data.redPacketSends;
    // Packets to one student (tile, student list, chat): how many a lesson allows.
    this.specificSends = data.specificRedPacketSends === undefined ? 10 : data.specificRedPacketSends;
    this.specificSent = 0;
    this.seq = 0;                   // praise and packet sequence numbers
    this.question = 0;              // the running quiz's number, 0 for none
    this.quiz = null;               // the last quiz: {seq, category, questionInfos}
    // The classroom exams of this lesson, the newest first.
    this.exams = ((data.exam && data.exam.records) || []).map((e) => Object.assign({}, e));
    this.submissions = [];          // its answers: {userId, answers: {index: [options]}, duration}
    this.pk = null;                 // the video PK while it stands (openPk)
    this.nextQuestion = data.firstQuestionSeq || 1;
    // The class timer, running from the lesson's start:
    // {status: "on" | "pause" | "complete" | "close", remainSeconds, duration}.
    this.timer = data.timer ? Object.assign({}, data.timer) : null;
    // The random selection while it is open: {open, userId of the last pick}.
    this.selector = data.selector ? Object.assign({ userId: '' }, data.selector) : null;
    // The room's board: the key of what is loaded ('' before the teacher
    // loads anything) and each board's page, counted from 0.
    this.board = { currentLoad: '', pages: {}, strokes: [] };
    // The little blackboard, once opened: {seq, pageNum (from 0), opened}.
    this.blackboard = null;
    this.chat = [];                 // the chat's messages, oldest first
    this.teacher = this.person(data.teacher, 'TEACHER');
    this.tutors = (data.tutors || []).map((t) => this.person(t, 'TUTOR'));
    this.groups = (data.groups || []).map((g) => ({
      seq: g.seq,
      name: g.name,
      aliasName: g.aliasName || '',
      students: (g.students || []).map((s) =>
        Object.assign(this.person(s, 'STUDENT'), { groupSeq: g.seq, groupName: g.name })),
    }));
    // A scene's coins of students at the start ({"10002": 36}).
    for (const [id, coins] of Object.entries(data.coins || {})) {
      const s = this.student(id);
      if (s && Number.isInteger(coins)) s.coinCount = coins;
    }
    // The goods the teacher has chosen (their ids, texts on the wire) and
    // whether the goods window is switched on.
    this.spuIds = Array.isArray(data.spuIds) ? data.spuIds.map(String) : [];
    this.spuOn = false;
  }

  // The course's students of other classes, for the whole course's rank
  // list: made up for the scene's "classRank" ({"size": 30, "ownPlace": 12}),
  // so that the list has `size` rows with the own student at `ownPlace`
  // (ahead of them more coins, behind fewer); none without it.
  classmates() {
    const want = this.data.classRank;
    const self = this.student(this.selfId);
    if (!want || !self) return [];
    const ahead = Math.max(0, (want.ownPlace || 1) - 1 -
                           this.students().filter((s) => s.coinCount > self.coinCount).length);
    const behind = Math.max(0, (want.size || 0) - this.students().length - ahead);
    const names = ['李想', '王悦', '张晨', '刘洋', '陈可', '杨帆', '赵一鸣', '黄蕾', '周舟', '吴桐',
                   '徐静', '孙阳', '胡晓', '朱琳', '高远', '林夕', '何田', '郭佳', '马骁', '罗兰',
                   '梁晨', '宋雨', '郑好', '谢安', '韩梅', '唐宁', '冯程', '于乐'];
    const mates = [];
    for (let i = 0; i < ahead + behind; i += 1) {
      const coins = i < ahead ? self.coinCount + 1 + 3 * (ahead - 1 - i)
                              : Math.max(0, self.coinCount - 1 - 2 * (i - ahead));
      mates.push({ userId: String(20001 + i), name: names[i % names.length] +
                   (i < names.length ? '' : String(i)), coinCount: coins, thumbUp: (i * 7) % 5 });
    }
    return mates;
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
      ua: p.ua || 'QT_PC',
      version: p.version || '',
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

  // The names the selection's wheels show.
  selectorNames() {
    return this.students().map((s) => s.name);
  }

  // The student a pick names: the one asked for, else the first online
  // student other than the own user; remembered as the last pick.
  pickStudent(userId) {
    const picked = userId ? this.student(userId)
      : this.students().find((s) => s.online && s.userId !== this.selfId) || null;
    if (picked) this.selector = { open: true, userId: picked.userId };
    return picked;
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
    if (this.timer) this.timer.since = now;
    return true;
  }

  // The class timer as a client entering finds it (null before the start
  // or without one): a running timer counts down from the lesson's start.
  timerNow(now) {
    if (!this.timer || !this.started) return null;
    const t = this.timer;
    let remain = t.remainSeconds || 0;
    if (t.status === 'on') remain = Math.max(0, remain - Math.floor((now - (t.since || now)) / 1000));
    return { status: t.status, remainSeconds: remain, duration: t.duration || 0 };
  }

  // The sign-in state of a student as the roster names it.
  signOnState(userId) {
    if (!this.signedOn.has(userId)) return 'NO_SIGN_ON';
    return this.lateSignedOn.has(userId) ? 'LATE_SIGN_ON' : 'PUNCTUAL_SIGN_ON';
  }

  end() {
    if (this.ended) return false;
    this.stage = 'ended';
    this.redPacket = null;
    this.signInOpen = false;
    return true;
  }

  // Keeps a stroke the board page shared ({tool, points, board, page}):
  // at most MAX_STROKES, the oldest go first; false for no stroke.
  keepStroke(s) {
    if (!s || typeof s !== 'object' || !Array.isArray(s.points) || s.points.length < 2) return false;
    const kept = { tool: s.tool && typeof s.tool === 'object' ? s.tool : {},
                   points: s.points.filter((p) => Array.isArray(p) && p.length === 2 &&
                                                  p.every(Number.isFinite)).slice(0, MAX_POINTS) };
    if (typeof s.board === 'string') kept.board = s.board;
    if (Number.isInteger(s.page) && s.page > 0) kept.page = s.page;
    this.board.strokes.push(kept);
    if (this.board.strokes.length > MAX_STROKES) this.board.strokes.shift();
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

  // A new quiz of these questions (numbered 1..n in their order), running.
  startQuiz(category, questions, now) {
    this.question = this.nextQuestion;
    this.nextQuestion += 1;
    this.quizStartedAt = now;
    this.submissions = [];
    this.quiz = {
      seq: this.question, category,
      questionInfos: questions.map((q, i) => ({
        index: i + 1, type: String(q.type || 'SINGLE_CHOICE_QUESTION'),
        options: (q.options || []).map(String), normOptions: (q.normOptions || []).map(String),
      })),
    };
    return this.quiz;
  }

  // A student's answers to the last quiz ({index: [options]}), the first
  // ones kept; the submission, or null for no such student.
  submit(userId, answers, now) {
    const s = this.student(userId);
    if (!s || !this.quiz) return null;
    let kept = this.submissions.find((x) => x.userId === s.userId);
    if (!kept) {
      kept = { userId: s.userId, answers, duration: Math.max(1, Math.round((now - (this.quizStartedAt || now)) / 1000)) };
      this.submissions.push(kept);
    }
    return kept;
  }

  // The first student who has not answered the last quiz, or null.
  nextToSubmit() {
    return this.students().find((s) => !this.submissions.some((x) => x.userId === s.userId)) || null;
  }

  // The statistics of the last quiz, of one question (by its number) or of
  // all (0): per question who answered what, and the submissions' share.
  quizStatistics(index) {
    const students = this.students().length;
    let right = 0;
    let answered = 0;
    const results = this.quiz.questionInfos.filter((q) => !index || q.index === index).map((q) => {
      const counts = {};
      for (const o of q.options) counts[o] = 0;
      let complete = 0;
      let correct = 0;
      for (const sub of this.submissions) {
        const chosen = sub.answers[q.index] || [];
        if (!chosen.length) continue;
        complete += 1;
        for (const o of chosen) counts[o] = (counts[o] || 0) + 1;
        if (sameOptions(chosen, q.normOptions)) correct += 1;
      }
      counts.UNANSWERED = students - complete;
      right += correct;
      answered += complete;
      return {
        index: q.index, type: q.type, options: q.options, normOptions: q.normOptions,
        completeStuCount: complete, correctRate: percent(correct, complete), questionOptionStat: counts,
      };
    });
    return {
      stuCount: students, averCorrectRate: percent(right, answered),
      activeSubmitStuCount: this.submissions.length,
      activeSubmitRate: percent(this.submissions.length, students), questionStatResults: results,
    };
  }

  // One row a student for the result pages, of one question (by its
  // number) or of the whole quiz (0): the quickest first, then who has not
  // answered.
  quizResultRows(index) {
    const asked = this.quiz.questionInfos.filter((q) => !index || q.index === index);
    const rows = this.students().map((s) => {
      const sub = this.submissions.find((x) => x.userId === s.userId);
      const chosen = sub ? asked.map((q) => sub.answers[q.index] || []) : [];
      const answeredCount = chosen.filter((c) => c.length).length;
      const rightCount = asked.filter((q, i) => sub && sameOptions(chosen[i] || [], q.normOptions)).length;
      const row = {
        userId: s.userId, username: s.name, online: s.online, onRTVoice: false,
        duration: sub ? sub.duration : 0, submitQuestionCount: answeredCount,
        individualCorrectRate: percent(rightCount, asked.length),
        correct: !!sub && rightCount === asked.length,
        resultOptions: index && sub ? (sub.answers[index] || []) : [],
      };
      if (s.position) row.position = { position: s.position.position, x: s.position.x || 0, y: s.position.y || 0 };
      return row;
    });
    const quick = (r) => (r.duration > 0 ? r.duration : Number.MAX_SAFE_INTEGER);
    return rows.sort((a, b) => quick(a) - quick(b));
  }

  // The teacher's packet to one student: the coins go to the student's
  // record at once; the packet's {seq, ts}, or the server's refusal text.
  awardSpecificRedPacket(userId, coins, now) {
    const max = this.data.redPacketMaxCoins || 10;
    const student = this.student(String(userId));
    if (!student || !student.online) return 'user_offline';
    if (this.specificSent >= this.specificSends) return 'red_packet_remain_quantity_deficiency';
    if (!Number.isInteger(coins) || coins < 1 || coins > max) return 'red_packet_amount_excess';
    this.specificSent += 1;
    this.seq += 1;
    student.coinCount += coins;
    return { seq: this.seq, ts: now };
  }

  // A video PK of `left` against `right` (user ids, one group each), ready
  // with both groups seated; false when a PK stands or a user is unknown.
  openPk(left, right, now) {
    if (this.pk) return false;
    const seat = (ids) => ids.map((id, i) => {
      const s = this.student(id);
      return s && { userId: s.userId, seat: i + 1, joinTime: now + i, initCoinCount: s.coinCount,
                    initThumbUpCount: s.thumbUp };
    });
    const groups = [seat(left), seat(right)];
    if (groups.some((g) => !g.length || g.includes(null))) return false;
    this.seq += 1;
    this.pk = { pkId: 700 + this.seq, vsCount: left.length, state: 'READY', uiState: '',
                beginTime: 0, endTime: 0, left: groups[0], right: groups[1] };
    return true;
  }

  // The PK's basic record as the server sends it, with `extra` keys.
  pkBasic(extra) {
    const pk = this.pk;
    return Object.assign({ pkId: pk.pkId, vsCount: pk.vsCount, state: pk.state,
                           uiState: pk.uiState, beginTime: pk.beginTime, endTime: pk.endTime,
                           leftGroupName: '红队', rightGroupName: '蓝队' }, extra || {});
  }

  // The seated users as the server lists them: their counts now, at the
  // start, and what they gained since.
  pkUsers(group) {
    return group.map((seated) => {
      const s = this.student(seated.userId);
      return {
        userId: s.userId, name: s.name, avatar: '', online: s.online, onMic: s.onMic,
        onVideo: s.onVideo, seat: seated.seat, joinTime: seated.joinTime,
        coinCount: s.coinCount, thumbUp: s.thumbUp, initCoinCount: seated.initCoinCount,
        initThumbUpCount: seated.initThumbUpCount,
        incStarBean: s.coinCount - seated.initCoinCount,
        incThumbUp: s.thumbUp - seated.initThumbUpCount,
      };
    });
  }

  pkSides() {
    return { pkId: this.pk.pkId, leftUsers: this.pkUsers(this.pk.left),
             rightUsers: this.pkUsers(this.pk.right) };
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

function sameOptions(a, b) {
  return a.map(String).sort().join() === b.map(String).sort().join();
}

function percent(part, whole) {
  return whole > 0 ? Math.round((100 * part) / whole) : 0;
}

module.exports = { Lesson };
