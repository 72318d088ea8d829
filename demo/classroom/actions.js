'use strict';
// What the server does by itself, on a scene's "server" step (the driver
// sends {"do": name, ...params} on the server's stdin): each action changes
// the lesson and sends the events a real room would. An action gets
// (lesson, params, ctx) and returns nothing, or a text naming why it could
// not run (the step then fails).
//
// To add one: `name(lesson, params, ctx) { ... }` below, then use it in a
// scene as {"server": "name", ...params}.

const { praiseEvent, chatEvent, openDrillRoom } = require('./answers');

const actions = {
  // The lesson's start by the server (the teacher's own start is the
  // "start_lesson" request): the students' clients ask again.
  start_lesson(lesson, params, ctx) {
    if (!lesson.start(ctx.now())) return lesson.ended ? 'the lesson has ended' : undefined;
    ctx.emit('start_lesson');
  },

  end_lesson(lesson, params, ctx) {
    lesson.end();
    ctx.emit('lesson_completed');
  },

  // The room closes: a small lesson's student then asks for the team ranks.
  close_room(lesson, params, ctx) {
    lesson.end();
    ctx.emit('close_room');
  },

  // A quiz of one single-choice question ({"answer": "C"}, B when none);
  // "end_question" ends it, "publish_question_answer" then shows the answers.
  start_question(lesson, params, ctx) {
    const quiz = lesson.startQuiz('SINGLE', [{
      type: 'SINGLE_CHOICE_QUESTION', options: ['A', 'B', 'C', 'D'], normOptions: [params.answer || 'B'],
    }], ctx.now());
    ctx.emit('start_question', quiz);
  },

  // The next student who has not answered submits ({"answer": "C"} to each
  // question, B when none): the class holder hears the quiz's statistics.
  submit_question(lesson, params, ctx) {
    if (!lesson.question) return 'no question runs';
    const s = lesson.nextToSubmit();
    if (!s) return 'every student has answered';
    const answers = {};
    for (const q of lesson.quiz.questionInfos) answers[q.index] = [params.answer || 'B'];
    lesson.submit(s.userId, answers, ctx.now());
    ctx.emit('submit_question', { seq: lesson.question, questionStat: lesson.quizStatistics(0) });
  },

  end_question(lesson, params, ctx) {
    if (!lesson.question) return 'no question runs';
    ctx.emit('end_question', lesson.question);
    lesson.question = 0;
  },

  // The teacher publishes the last quiz's answers, once it has ended.
  publish_question_answer(lesson, params, ctx) {
    if (!lesson.quiz || lesson.question) return 'no ended question';
    ctx.emit('publish_question_answer', lesson.quiz);
  },

  // The teacher praises students ({"users": [ids]}, the own user when none).
  praise(lesson, params, ctx) {
    const who = params.users && params.users.length ? params.users : [lesson.selfId];
    const praised = lesson.praise(who.map(String));
    if (!praised.length) return 'no such student';
    ctx.emit('praise', praiseEvent(lesson, praised, { praiseType: params.praiseType }, ctx));
    ctx.emit('update_praise_count', praised.map((s) => ({ userId: s.userId, count: s.thumbUp })));
  },

  // A red packet on offer ({"coins": N} for each grab).
  red_packet(lesson, params, ctx) {
    lesson.seq += 1;
    lesson.redPacket = { id: lesson.seq, type: params.type || 'RANDOM', coins: params.coins || 5 };
    lesson.grabbed.clear();
    const teacher = lesson.teacher;
    ctx.emit('give_red_packet', {
      supplyRole: teacher.role, supplyRoleName: teacher.roleName, supplyName: teacher.name,
      redPacketType: lesson.redPacket.type,
    }, {}, lesson.redPacket.id);
  },

  // The basic info of the exam's fill-in-blank question, as the server sends
  // it once students have answered: the teacher's correcting window opens.
  blank_answer_basic(lesson, params, ctx) {
    const blank = lesson.blankQuestion();
    if (!blank) return 'the scene has no blank question';
    ctx.emit('orx_fbquestion_answer_basic', {
      questionId: blank.questionId, title: blank.title, questionEnd: false,
      submitCount: blank.students.length, reviewedCount: Math.ceil(blank.students.length / 3),
      allUserCount: blank.classSize || blank.students.length,
    });
  },

  // The teacher opens a video PK of the own user against another student
  // ({"against": id}) and seats both: the room hears the PK and its seats.
  // The teacher's client takes everybody off the stage first.
  pk_ready(lesson, params, ctx) {
    if (!lesson.openPk([lesson.selfId], [String(params.against || '')], ctx.now()))
      return lesson.pk ? 'a PK stands' : 'no such student';
    const staged = lesson.onStage();
    const row = staged.filter((s) => s.position.position === 'table').map((s) => s.userId);
    const wall = staged.filter((s) => s.position.position === 'wall').map((s) => s.userId);
    if (row.length) ctx.emit('off_table', { offUsers: lesson.stepDown(row), groupSeq: -1 });
    if (wall.length) ctx.emit('off_wall', { offUsers: lesson.stepDown(wall) });
    ctx.emit('pk_ready', lesson.pkBasic());
    ctx.emit('pk_add_user', lesson.pkSides());
  },

  // The teacher starts the PK: it begins now.
  pk_start(lesson, params, ctx) {
    if (!lesson.pk || lesson.pk.state !== 'READY') return 'no PK stands ready';
    Object.assign(lesson.pk, { state: 'BEGIN', beginTime: ctx.now() });
    ctx.emit('pk_start', Object.assign(lesson.pkBasic(), lesson.pkSides()));
  },

  // A seated student earns coins ({"user": id, "coins": n}): the room hears
  // the new total.
  refresh_user_coin(lesson, params, ctx) {
    const s = lesson.student(String(params.user || lesson.selfId));
    if (!s) return 'no such student';
    s.coinCount += params.coins || 1;
    ctx.emit('refresh_user_coin', { userId: s.userId, totalCoinCount: s.coinCount });
  },

  // The teacher ends the PK: its result page opens.
  pk_end(lesson, params, ctx) {
    if (!lesson.pk || lesson.pk.state !== 'BEGIN') return 'no PK runs';
    Object.assign(lesson.pk, { state: 'CLOSE', uiState: 'UI_OPEN', endTime: ctx.now() });
    ctx.emit('pk_end', lesson.pkBasic());
  },

  // The teacher closes the result page: the PK is over.
  pk_result_page_close(lesson, params, ctx) {
    if (!lesson.pk) return 'no PK stands';
    const pkId = lesson.pk.pkId;
    lesson.pk = null;
    ctx.emit('pk_result_page_close', { pkId, uiForceClose: false });
  },

  // Someone writes in the chat ({"text": ..., "from": id}, the teacher when
  // no one is named).
  chat_message(lesson, params, ctx) {
    const from = params.from ? lesson.student(params.from) : lesson.teacher;
    if (!from) return 'no such user: ' + params.from;
    if (!params.text) return 'no text';
    ctx.emit('chat_message', chatEvent(lesson, from, { type: 'TEXT', content: String(params.text) },
                                       ctx));
  },

  // The class timer runs out (the server keeps its time).
  timer_complete(lesson, params, ctx) {
    if (!lesson.timer) return 'no timer runs';
    lesson.timer.status = 'complete';
    lesson.timer.remainSeconds = 0;
    ctx.emit('timer_complete', {});
  },

  // The class's board turns to a page ({"page": N}, from 1), as the
  // teacher's board does; with nothing loaded the teacher's client loads
  // the lesson's courseware first ("board" of the lesson).
  turn_page(lesson, params, ctx) {
    const page = Number(params.page);
    if (!Number.isInteger(page) || page < 1) return 'no page to turn to';
    const b = lesson.board;
    if (!b.currentLoad) {
      b.currentLoad = String(lesson.data.board || 'draftboard');
      ctx.emit('whiteboard_data', [0, 0, -1, '!load-slides', [b.currentLoad, 1, 1, b.currentLoad], true]);
    }
    b.pages[b.currentLoad] = page - 1;
    ctx.emit('whiteboard_data', [0, 0, -1, '!switch-slide', [page - 1], true]);
  },

  // The server takes students off the stage ({"users": [ids]}).
  step_down(lesson, params, ctx) {
    const off = lesson.stepDown((params.users || []).map(String));
    if (!off.length) return 'nobody of them is on stage';
    ctx.emit('off_table', { offUsers: off, groupSeq: -1 });
  },

  // The class holder starts a competitive answer ({"totalTime", "readyTime"}
  // in ms, 10000 and 3000 when none): the students' ready phase begins.
  competitive_answer_begin(lesson, params, ctx) {
    lesson.seq += 1;
    const totalTime = params.totalTime || 10000;
    lesson.competition = { version: 'c' + lesson.seq, winner: null };
    ctx.emit('competitive_answer_begin', {
      status: 'on', version: lesson.competition.version, totalTime,
      readyTime: params.readyTime || 3000, remainTime: totalTime,
    });
  },

  // The server begins a random selection over the class's names.
  selector_begin(lesson, params, ctx) {
    lesson.selector = { open: true, userId: '' };
    ctx.emit('selector_begin', { allUserNames: lesson.selectorNames() });
  },

  // The server picks a student ({"userId"}, the first other online student
  // when none): every wheel stops on that name.
  selector_student(lesson, params, ctx) {
    const picked = lesson.pickStudent(params.userId);
    if (!picked) return 'no student to pick';
    ctx.emit('selector_student', { userInfo: lesson.userRecord(picked), allUserNames: lesson.selectorNames() });
  },

  // The groups' ranking after the last quiz, as a small lesson's students
  // get it: the own group from its students' answers (2 coins a right one),
  // the other groups of the course as the step gives them ({"others":
  // [{"name", "percent", "coins"}]}), by coins.
  tool_question_rank(lesson, params, ctx) {
    if (!lesson.quiz || lesson.question) return 'no ended question';
    const self = lesson.student(lesson.selfId);
    const group = self && lesson.groups.find((g) => g.seq === self.groupSeq);
    if (!group) return 'the own user is in no group';
    const right = lesson.quiz.questionInfos.length;
    const gained = (s) => {
      const sub = lesson.submissions.find((x) => x.userId === s.userId);
      if (!sub) return 0;
      return 2 * lesson.quiz.questionInfos.filter((q) =>
        (sub.answers[q.index] || []).map(String).sort().join() === q.normOptions.slice().sort().join()).length;
    };
    const users = group.students.map((s) => ({ userId: s.userId, userName: s.name, userAvatar: '',
                                               coinCount: gained(s) }));
    const coins = users.reduce((sum, u) => sum + u.coinCount, 0);
    const most = 2 * right * group.students.length;
    const groups = [{ groupSeq: group.seq, groupName: group.name, coinCount: coins,
                      percent: most ? Math.round((100 * coins) / most) : 0 }];
    (params.others || []).forEach((o, i) => groups.push({
      groupSeq: 100 + i, groupName: String(o.name || '第' + (i + 2) + '组'),
      coinCount: Number.isInteger(o.coins) ? o.coins : 0,
      percent: Number.isInteger(o.percent) ? o.percent : 0,
    }));
    groups.sort((a, b) => b.coinCount - a.coinCount || b.percent - a.percent);
    groups.forEach((g, i) => { g.rankNo = i + 1; });
    ctx.emit('tool_question_rank', {
      rankGroupsCount: groups.length, rankGroups: groups, myUserGroupRanks: users,
      myGroupFullCoinAcquired: coins === most && most > 0,
    });
  },

  // The teacher switches the goods window ({"on": false} to switch it off):
  // every client shows the goods button and the box with the chosen goods.
  spu_window_switch(lesson, params, ctx) {
    const on = params.on !== false;
    if (on && !lesson.spuIds.length) return 'the scene has chosen no goods';
    lesson.spuOn = on;
    ctx.emit('spu_window_switch', { switchOn: on, spuIds: lesson.spuIds });
  },

  // A student joins ({"userId", "name", "groupSeq"}, the first group, seq 0,
  // when none; the groups' seqs count from 0 as the client reads them): he
  // goes into that group (a new one when no group has the seq) and the room
  // announces him with his realm group, as the student list sorts him in.
  user_connect(lesson, params, ctx) {
    const id = String(params.userId || '');
    if (!id || lesson.student(id)) return 'no new user id';
    const seq = Number.isInteger(params.groupSeq) ? params.groupSeq : 0;
    let group = lesson.groups.find((g) => g.seq === seq);
    if (!group) {
      group = { seq, name: params.groupName || `第${seq + 1}组`, students: [] };
      lesson.groups.push(group);
    }
    const student = Object.assign(lesson.person({ userId: id, name: params.name || id }, 'STUDENT'),
      { groupSeq: seq, groupName: group.name });
    group.students.push(student);
    ctx.emit('user_connect', Object.assign(lesson.userRecord(student), {
      teacherRealmGroupSeq: seq, teacherRealmGroupName: group.name,
      tutorRealmGroupSeq: seq, tutorRealmGroupName: group.name,
    }));
  },

  // A student raises a hand ({"userId"}): the room counts the raised hands
  // of its students and tells the class holder.
  hands_up(lesson, params, ctx) {
    const student = lesson.student(params.userId);
    if (!student) return 'no such student';
    student.onHand = true;
    const students = lesson.students();
    ctx.emit('hands_up', {
      userId: student.userId,
      handsUpCount: students.filter((s) => s.onHand).length,
      handsSum: students.length,
    });
  },

  // The teacher's little blackboard ({"seq"}, 1 when none), its page turns
  // ({"page"}, from 0 as on the wire, 0 to 49) and its close: the students
  // follow each event.
  open_blackboard(lesson, params, ctx) {
    const seq = params.seq === undefined ? 1 : Number(params.seq);
    if (!Number.isInteger(seq) || seq < 0) return 'no board number';
    lesson.blackboard = { seq, pageNum: 0, opened: true };
    ctx.emit('open_flexible_blackboard', { seq, pageNum: 0 });
  },
  turn_blackboard_page(lesson, params, ctx) {
    const board = lesson.blackboard;
    const page = Number(params.page);
    if (!board || !board.opened) return 'no little blackboard open';
    if (!Number.isInteger(page) || page < 0 || page > 49) return 'no page 0 to 49 to turn to';
    board.pageNum = page;
    ctx.emit('switch_flexible_blackboard_page', { seq: board.seq, pageNum: page });
  },
  close_blackboard(lesson, params, ctx) {
    const board = lesson.blackboard;
    if (!board || !board.opened) return 'no little blackboard open';
    board.opened = false;
    ctx.emit('close_flexible_blackboard', { seq: board.seq });
  },

  // Voice connections open for the lesson's students {"userIds": [...]}:
  // every client hears who, the holder's then asks for their microphones.
  open_rt_voice(lesson, params, ctx) {
    const users = (params.userIds || []).map((id) => lesson.student(id)).filter(Boolean);
    if (!users.length) return 'no student of the lesson to connect';
    for (const s of users) s.onRTVoice = true;
    ctx.emit('open_rt_voice', {
      openRTVoiceUserInfos: users.map((s) => ({ userId: s.userId, name: s.name, avatar: '' })),
    });
  },

  // The teacher opens a group room ({"seated": [ids], "capacity": n}, six
  // seats and 小明, 小红 by default): the room hears it with its seats.
  open_drill_room(lesson, params, ctx) {
    if (lesson.drillRoom) return 'a group room is open';
    const seated = Array.isArray(params.seated) ? params.seated.map(String) : ['10003', '10004'];
    ctx.emit('open_drill_room', openDrillRoom(lesson, seated, params.capacity || 6, ctx.now()));
  },
};

module.exports = { actions };
