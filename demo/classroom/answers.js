'use strict';
// The answer builders: one for each request the client sends, named as the
// request's event. A builder gets (lesson, body, ctx) and returns the
// acknowledgement's argument (the usual {"success", "data"} object, see ok()
// and fail()); it may change the lesson and send events with ctx.emit(name,
// ...args), which go out after the acknowledgement. A request that needs no
// answer (a relay) returns ok(). A request with no builder here is recorded
// as unknown and refused (classroom_server.js); tests/e2e fails on it.
//
// To answer a new request: add `name(lesson, body, ctx) { ... }` below,
// building the reply from the lesson's state (lesson.js) in the shape the
// client's acknowledgement handler reads.

function ok(data) {
  return data === undefined ? { success: true } : { success: true, data };
}

function fail(desc) {
  return { success: false, desc };
}

// The quiz's queries and number-only requests read a refusal's text from "msg".
function refuse(msg) {
  return { success: false, msg };
}

function ids(value) {
  return Array.isArray(value) ? value.map(String) : [];
}

// Whom a stage request names: its user, or every student on stage of its group.
function named(lesson, body) {
  if (body && body.userId) return [String(body.userId)];
  if (body && body.groupSeq !== undefined && body.groupSeq !== null)
    return lesson.onStage().filter((s) => s.groupSeq === body.groupSeq).map((s) => s.userId);
  return [];
}

function studentGroups(lesson) {
  return lesson.groups.map((g) => ({
    seq: g.seq, name: g.name, aliasName: g.aliasName || '', onMic: true, onVideo: true, onChat: true,
    students: g.students.map((s) => lesson.userRecord(s)),
  }));
}

// The teams of a team lesson as the allocation status lists them.
function teamGroups(lesson) {
  return lesson.data.teamClass.teams.map((t) => ({
    seq: t.seq, name: t.name, aliasName: '', onMic: true, onVideo: true, onChat: true,
    students: t.students.map((id) => {
      const s = lesson.student(id);
      return Object.assign(lesson.userRecord(s || { userId: id, name: id }),
                           { avatar: '', occupyStatus: 'ASSIGNED', groupSeq: t.seq });
    }),
  }));
}

// The own student gains coins: "update_coin" carries the new total.
function gainCoins(lesson, coins, ctx) {
  const self = lesson.student(lesson.selfId);
  if (!self || !(coins > 0)) return;
  self.coinCount += coins;
  ctx.emit('update_coin', [{ userId: self.userId, coinCount: self.coinCount }]);
}

// Rows by coins, the most first, numbered from 1.
function rankRows(rows) {
  return rows.sort((a, b) => b.coinCount - a.coinCount).map((r, i) => Object.assign(r, { rankNo: i + 1 }));
}

const builders = {
  // A team lesson ("teamClass" of a scene) asks for the team choice panel
  // with its teams, the lesson "startInMs" ahead; else no panel.
  group_allocate_status(lesson, body, ctx) {
    const team = lesson.data.teamClass;
    if (!team) {
      return ok({
        showGroupPanel: false, openManualChooseGroup: false,
        groupStudentCapacity: lesson.data.groupStudentCapacity || 6,
        standardStartTime: ctx.now(), time: ctx.now(),
      });
    }
    const groups = teamGroups(lesson);
    const own = groups.find((g) => g.students.some((s) => s.userId === lesson.selfId)) || groups[0];
    return ok({
      showGroupPanel: true, openManualChooseGroup: team.manual !== false,
      groupStudentCapacity: team.capacity || 3,
      allocatedStudentGroups: groups, selectedStudentGroup: own,
      standardStartTime: ctx.now() + (team.startInMs || 0), time: ctx.now(),
    });
  },

  // The own student moves to the team chosen, on the seat after its last member.
  choose_allocated_group(lesson, body) {
    const team = lesson.data.teamClass;
    const seq = body && Number(body.allocatedGroupSeq);
    const to = team && team.teams.find((t) => t.seq === seq);
    if (!to) return fail('manual_choose_group_closed');
    if (to.students.length >= (team.capacity || 3)) return fail('choose_allocated_group_member_exceed');
    for (const t of team.teams) t.students = t.students.filter((id) => id !== lesson.selfId);
    to.students.push(lesson.selfId);
    return ok({ allocatedGroupSeatIndex: to.students.length });
  },

  confirm_allocated_group() {
    return ok({});
  },

  // The room, the lesson's state, the buttons of the own role and who is on
  // stage; an ended lesson answers with its closed state only.
  init_connect(lesson, body, ctx) {
    const room = {
      roomId: lesson.data.rtcRoom.roomId, uid: Number(lesson.selfId),
      appId: lesson.data.rtcRoom.appId, token: ctx.rtcToken,
    };
    if (lesson.ended) return ok({ rtcRoom: room, progress: 'CLOSE_LESSON', realmStage: 'LESSON_STARTED' });
    const teacher = lesson.role === 'TEACHER';
    const timer = lesson.timerNow(ctx.now());
    const timerKeys = timer ? { timerStatus: timer.status, timerRemainSeconds: timer.remainSeconds,
                                timerSettingDuration: timer.duration } : {};
    const sel = lesson.selector;
    const selectorKeys = sel && sel.open ? { selectorOpen: true, selectorUserId: sel.userId,
                                              selectorUserAllNames: lesson.selectorNames() } : {};
    return ok(Object.assign({
      rtcRoom: room,
      progress: 'IN_LESSON',
      realmStage: lesson.started ? 'LESSON_STARTED' : 'LESSON_NOT_START',
      holderName: lesson.teacher.name,
      enterTime: ctx.now(),
      showStartBtn: teacher && !lesson.started,
      showFinishBtn: teacher && lesson.started,
      showSwitchTutorBtn: false,
      flexibleRoom: false,
      onWallStudents: lesson.onStage().map((s) => lesson.userRecord(s)),
    }, timerKeys, selectorKeys, lesson.started && lesson.spuIds.length ? { spuIds: lesson.spuIds } : {}));
  },

  lecturer_status(lesson, body, ctx) {
    if (lesson.ended) return { success: false, msg: 'lesson_destroyed' };
    return ok({
      time: ctx.now(), teacherOnline: lesson.teacher.online,
      tutorOnline: lesson.tutors.some((t) => t.online),
      lecturerStartTime: lesson.startedAt, groupStudentCapacity: lesson.data.groupStudentCapacity || 6,
      tutors: lesson.tutors.map((t) => lesson.userRecord(t)),
    });
  },

  // What runs now: the sign-in, while it is open for a student who has not
  // signed in.
  current_activity(lesson) {
    const data = {};
    if (lesson.signInOpen && lesson.role === 'STUDENT' && !lesson.signedOn.has(lesson.selfId))
      data.currSignOn = { signOnCount: lesson.signedOn.size };
    if (lesson.pk) data.currPK = { pkId: lesson.pk.pkId, state: lesson.pk.state };
    if (lesson.drillRoom) data.currDrillRoom = drillRoomState(lesson);
    return ok(data);
  },

  current_user_connect(lesson) {
    return ok({
      teacher: lesson.userRecord(lesson.teacher),
      tutors: lesson.tutors.map((t) => lesson.userRecord(t)),
      totalPage: 1, currPageNum: 1,
      studentGroups: studentGroups(lesson),
      stuCount: lesson.students().length,
    });
  },

  off_chat_list(lesson) {
    return ok(lesson.students().map((s) => ({ userId: s.userId, onChat: s.onChat })));
  },

  // The room's board as the teacher's commands left it.
  current_whiteboard_data(lesson) {
    const b = lesson.board;
    return ok({ currentLoad: b.currentLoad, sliderCurrentPage: { ...b.pages } });
  },

  get_reputations(lesson) {
    return ok(lesson.students().map((s) => ({ userId: s.userId, reputations: [] })));
  },

  virtual_commodity_list() {
    return ok({ userVirtualCommodities: [] });
  },

  // The class holder's random selection: begun over the class's names, a
  // pick of an online student, closed. The answer carries what the room's
  // event would.
  selector_begin(lesson) {
    lesson.selector = { open: true, userId: '' };
    return ok({ allUserNames: lesson.selectorNames() });
  },

  selector_student(lesson) {
    if (!lesson.selector || !lesson.selector.open) return fail('随机选人未开始');
    const picked = lesson.pickStudent();
    if (!picked) return fail('没有在线的学生');
    return ok({ userInfo: lesson.userRecord(picked), allUserNames: lesson.selectorNames() });
  },

  selector_close(lesson) {
    lesson.selector = null;
    return ok();
  },

  // Relays to the other clients of the room: there are none.
  emit_to_role() {
    return ok();
  },
  emit_to_room_without_self() {
    return ok();
  },
  // Board commands go to the room's other clients; the loaded board, its
  // page and the strokes are kept: [0, 0, -1, command, payload, true].
  whiteboard_data(lesson, body) {
    const b = lesson.board;
    const payload = Array.isArray(body) ? body[4] : null;
    if (Array.isArray(payload) && body[3] === '!load-slides' && typeof payload[0] === 'string') {
      b.currentLoad = payload[0];
      if (!(b.currentLoad in b.pages)) b.pages[b.currentLoad] = 0;
    } else if (Array.isArray(payload) && body[3] === '!switch-slide' && b.currentLoad &&
               Number.isInteger(payload[0]) && payload[0] >= 0) {
      b.pages[b.currentLoad] = payload[0];
    } else if (body && body[3] === '!stroke') {
      lesson.keepStroke(payload);
    }
    return ok();
  },

  // The board page's own request as it loads: the strokes drawn so far,
  // each with its board and page, the oldest first.
  whiteboard_history(lesson) {
    return ok({ strokes: lesson.board.strokes.slice() });
  },

  // The chat page's own request as it loads: the lesson's messages so far,
  // the oldest first.
  chat_history(lesson) {
    return ok({ messages: lesson.chat.slice(-CHAT_HISTORY) });
  },

  // One page of the roll call, filtered and sorted as asked.
  muster_roster_list(lesson, body) {
    return ok(rosterPage(lesson, body || {}));
  },

  // A message of the page's own: kept, and the room hears it from the
  // sender.
  chat_message(lesson, body, ctx) {
    if (!body || typeof body.content !== 'string' || !body.content) return fail('消息为空');
    const self = lesson.role === 'TEACHER' ? lesson.teacher : lesson.student(lesson.selfId);
    if (!self) return fail('没有这个用户');
    const message = chatEvent(lesson, self, body, ctx);
    ctx.emit('chat_message', message);
    return ok({ msgId: message.msgId, time: message.time });
  },

  // The live push goes to the driver's loopback receiver ("pushUrl" of the
  // lesson, signed as a real address is); without one to a loopback port
  // nobody listens on.
  push_addr(lesson) {
    const url = lesson.data.pushUrl || 'rtmp://127.0.0.1/demo/' + lesson.lessonId;
    return ok({ liveSupplier: 'demo', livepushUrl: url, resolveIPS: ['127.0.0.1'] });
  },

  start_lesson(lesson, body, ctx) {
    if (lesson.role !== 'TEACHER') return fail('只有老师可以开始上课');
    if (lesson.ended) return fail('课程已结束');
    lesson.start(ctx.now());
    return ok({});
  },

  end_lesson(lesson) {
    lesson.end();
    return ok({});
  },
  close_room(lesson) {
    lesson.end();
    return ok({});
  },

  normal_disconnect() {
    return ok();
  },

  // Coins gained go to the own student's total, which the room then hears.
  sign_on(lesson, body, ctx) {
    if (!lesson.signInOpen) return fail('签到未开始');
    const first = !lesson.signedOn.has(lesson.selfId);
    lesson.signedOn.add(lesson.selfId);
    const coins = first ? lesson.data.signInCoins || 0 : 0;
    gainCoins(lesson, coins, ctx);
    return ok({ awardCoin: coins, late: false, onTimeCoin: lesson.data.signInCoins || 0 });
  },

  grab_red_packet(lesson, body, ctx) {
    const packet = lesson.redPacket;
    if (!packet) return fail('红包已结束');
    if (lesson.grabbed.has(lesson.selfId)) return ok(0);
    lesson.grabbed.add(lesson.selfId);
    gainCoins(lesson, packet.coins, ctx);
    return ok(packet.coins);
  },

  // The class holder's red packets: sends left and the most coins a student
  // may get, the students each subject names, the award (the students grab
  // it at once), the lesson's packets and one page of a packet's receivers.
  red_packet_state(lesson) {
    const left = Math.max(0, lesson.redPacketSends - lesson.sentPackets.length);
    return ok([left, lesson.data.redPacketMaxCoins || 10]);
  },

  whole_interact_subject_target_user(lesson) {
    const data = {};
    for (const subject of ['WHOLE', 'EXAM_RECENT_CORRECT', 'EXAM_CORRECT_RATE_100', 'EXAM_CORRECT_RATE_80']) {
      const students = lesson.subjectStudents(subject);
      if (students) data[subject] = students.map((s) => s.userId);
    }
    return ok(data);
  },

  'award_red_packet#1.9.0'(lesson, body, ctx) {
    const b = body || {};
    const packet = lesson.awardRedPacket(String(b.redPacketSubject), String(b.redPacketType),
                                         b.coinAmount, ctx.now());
    if (typeof packet === 'string') return fail(packet);
    return ok([packet.ts, packet.seq]);
  },

  red_packet_list(lesson) {
    return ok(lesson.sentPackets.map((p) => ({ seq: p.seq, ts: p.ts, redPacketType: p.redPacketType })));
  },

  red_packet_result_page(lesson, body) {
    const packet = lesson.sentPackets.find((p) => body && p.seq === body.seq);
    if (!packet) return fail('red_packet_not_found');
    const size = 5;
    const totalPage = Math.max(1, Math.ceil(packet.results.length / size));
    const pageNum = Math.min(Math.max(1, Number(body.pageNum) || 1), totalPage);
    const coins = packet.results.reduce((sum, r) => sum + r.grabCoin, 0);
    return ok({
      grabStuCount: packet.results.length, awardStuCount: packet.results.length,
      grabCoinAmount: coins, awardCoinAmount: coins, pageNum, totalPage,
      redPacketResults: packet.results.slice((pageNum - 1) * size, pageNum * size),
    });
  },

  // A packet to one student: sends left and the most coins, then the award
  // (the student id and the coins are the request's two arguments).
  specific_red_packet_state(lesson) {
    return ok({ remainAwardQuantity: Math.max(0, lesson.specificSends - lesson.specificSent),
                maxCoinAmount: lesson.data.redPacketMaxCoins || 10 });
  },

  award_specific_red_packet(lesson, body, ctx) {
    const packet = lesson.awardSpecificRedPacket(body, ctx.args[1], ctx.now());
    if (typeof packet === 'string') return fail(packet);
    return ok([packet.ts, packet.seq]);
  },

  // Stage: the answer names who went where, the same event follows for the room.
  on_table(lesson, body, ctx) {
    const who = named(lesson, body);
    const row = lesson.onStage().filter((s) => s.position.position === 'table').length;
    for (const id of who) lesson.place(id, { position: 'table', x: row, y: 0 });
    ctx.emit('on_table', { groupSeq: body && body.groupSeq !== undefined ? body.groupSeq : -1 });
    return ok({ groupSeq: body && body.groupSeq !== undefined ? body.groupSeq : -1 });
  },

  off_table(lesson, body, ctx) {
    const off = lesson.stepDown(named(lesson, body));
    const groupSeq = body && body.groupSeq !== undefined ? body.groupSeq : -1;
    if (off.length) ctx.emit('off_table', { offUsers: off, groupSeq });
    return ok({ offUsers: off, groupSeq });
  },

  on_wall(lesson, body, ctx) {
    if (!body || !lesson.place(body.userId, body.position)) return fail('没有这个学生');
    const placed = { onWallUser: String(body.userId), offUser: '', position: body.position };
    ctx.emit('on_wall', placed);
    return ok(placed);
  },

  off_wall(lesson, body, ctx) {
    const off = lesson.stepDown(named(lesson, body));
    if (off.length) ctx.emit('off_wall', { offUsers: off });
    return ok({ offUsers: off });
  },

  move_position(lesson, body, ctx) {
    if (!body || !lesson.place(body.userId, body.position)) return fail('没有这个学生');
    const moved = { userId: String(body.userId), position: body.position };
    ctx.emit('move_position', moved);
    return ok(moved);
  },

  'wall_users#1.15.0'(lesson, body) {
    const group = body && Number.isInteger(body.groupSeq) ? body.groupSeq : null;
    const users = lesson.onStage().filter((s) => group === null || s.groupSeq === group);
    const data = { wallUsers: users.map((s) => lesson.userRecord(s)) };
    if (group !== null) data.groupSeq = group;
    return ok(data);
  },

  // Praise: the praise shows on every client (the sender's too) and the
  // tiles' counts follow.
  // The class holder's quiz: the server numbers it. The room's students are
  // the server's own, so nothing goes back to the holder.
  start_question(lesson, body, ctx) {
    if (lesson.role !== 'TEACHER') return fail('只有老师可以发起答题');
    const questions = body && Array.isArray(body.questionInfos) ? body.questionInfos : [];
    if (!body || !body.category || !questions.length) return fail('题目为空');
    const quiz = lesson.startQuiz(String(body.category), questions, ctx.now());
    return ok({ seq: quiz.seq });
  },

  // The statistics of the last quiz ({"seq", "questionIndex"}: 0 all of it).
  question_stat(lesson, body) {
    if (!lesson.quiz || !body || body.seq !== lesson.quiz.seq) return refuse('没有这道题');
    return ok(lesson.quizStatistics(Number(body.questionIndex) || 0));
  },

  // A page of the last quiz's students ({"seq", "questionIndex", "sortType",
  // "pageNum"}): the demo class fits on one page.
  question_result_page(lesson, body) {
    if (!lesson.quiz || !body || body.seq !== lesson.quiz.seq) return refuse('没有这道题');
    const index = Number(body.questionIndex) || 0;
    const statistics = lesson.quizStatistics(index);
    const data = {
      currPageNum: 1, totalPage: 1, stuCount: statistics.stuCount,
      averCorrectRate: statistics.averCorrectRate, activeSubmitStuCount: statistics.activeSubmitStuCount,
      activeSubmitRate: statistics.activeSubmitRate, questionStuResults: lesson.quizResultRows(index),
    };
    if (index && statistics.questionStatResults.length) {
      data.completeStuCount = statistics.questionStatResults[0].completeStuCount;
      data.correctRate = statistics.questionStatResults[0].correctRate;
    }
    return ok(data);
  },

  // The class holder ends the running quiz (its number).
  end_question(lesson, body) {
    if (!lesson.question || body !== lesson.question) return fail('没有进行中的答题');
    lesson.question = 0;
    return ok();
  },

  // The picture of the class holder's screen once a quiz has ended, stored
  // by the client: its address, the quiz's number and the scene.
  interact_scene_screenshot(lesson, body) {
    const b = body || {};
    if (!b.screenshotUrl || !b.activityId || !b.sceneType) return fail('截图信息不全');
    return ok();
  },

  // "Another question": the last quiz (its number) is put away.
  clear_question(lesson, body) {
    if (!lesson.quiz || body !== lesson.quiz.seq) return refuse('没有这道题');
    lesson.question = 0;
    lesson.quiz = null;
    lesson.submissions = [];
    return ok();
  },

  // A student's answers to the last quiz (the automatic submission comes
  // with its end), each judged against its correct options: 2 coins for a
  // right one.
  submit_question(lesson, body, ctx) {
    if (!lesson.quiz) return fail('no question was asked');
    const results = (body && Array.isArray(body.submitResults)) ? body.submitResults : [];
    const answers = {};
    for (const r of results) answers[r.index] = Array.isArray(r.resultOptions) ? r.resultOptions.map(String) : [];
    lesson.submit(lesson.selfId, answers, ctx.now());
    const judged = results.map((r) => {
      const asked = lesson.quiz.questionInfos.find((q) => q.index === r.index);
      const chosen = (Array.isArray(r.resultOptions) ? r.resultOptions : []).map(String).sort();
      const correct = !!asked && chosen.join() === asked.normOptions.slice().sort().join();
      return { index: r.index, correct, awardCoin: correct ? 2 : 0 };
    });
    return ok({ questionProofResults: judged });
  },

  // A draft of the answers, kept by a real room for the next entry.
  save_question(lesson) {
    return lesson.quiz ? ok() : fail('no question was asked');
  },

  praise(lesson, body, ctx) {
    let who = ids(body && body.praiseUserIds);
    if (!who.length && body && body.groupSeq !== undefined)
      who = lesson.students().filter((s) => s.groupSeq === body.groupSeq).map((s) => s.userId);
    const praised = lesson.praise(who);
    if (!praised.length) return fail('没有可表扬的学生');
    ctx.emit('praise', praiseEvent(lesson, praised, body, ctx));
    ctx.emit('update_praise_count', praised.map((s) => ({ userId: s.userId, count: s.thumbUp })));
    return ok({});
  },

  off_user_mic(lesson, body, ctx) {
    return studentMic(lesson, body, ctx, false);
  },
  on_user_mic(lesson, body, ctx) {
    return studentMic(lesson, body, ctx, true);
  },

  // The classroom exam, from the scene's "exam": its types and papers, the
  // lesson's exams (an issued paper is the newest, its id counted from 42),
  // and the correcting of its fill-in-blank question: the students' rows
  // by page and the first blanks of a student's answers.
  doorexam_list(lesson) {
    const exam = lesson.data.exam || {};
    return ok({ examTypes: exam.types || [], examContents: exam.papers || [] });
  },

  doorexam_record(lesson) {
    return ok(lesson.exams);
  },

  // The self-study room: the announced lectures become micro lesson 61, the
  // start opens room 31 with what was made ready.
  microlesson_ready(lesson, body) {
    const videos = (body && body.videoInfos) || [];
    if (!videos.length) return fail('没有可用的微课');
    lesson.microLesson = { microLessonId: 61, videos };
    return ok({ microLessonId: 61 });
  },

  studyroom_start(lesson, body) {
    const b = body || {};
    lesson.studyRoom = { studyRoomId: 31, start: b };
    return ok({
      studyRoomId: 31,
      microLessonId: b.isMicroLessonReady ? b.microLessonId : -1,
      studyExamId: b.isDoorExamReady ? b.doorExamId : -1,
    });
  },

  doorexam_ready(lesson, body) {
    const exam = lesson.data.exam || {};
    const b = body || {};
    const paper = (exam.papers || []).find((p) => p.examTemplateId === b.examTemplateId);
    const type = (exam.types || []).find((t) => t.id === b.examTypeId);
    if (!paper || !type) return fail('试卷不存在');
    const examId = 42 + lesson.exams.filter((e) => e.examId >= 42).length;
    lesson.exams.unshift({
      examTitle: paper.title, examId, examTemplateId: paper.examTemplateId,
      examTypeId: type.id, examTypeName: type.name, status: 'ON', durationTime: b.durationTime,
    });
    return ok({ examId, questionCount: paper.questionCount, totalScore: paper.sumScore });
  },

  orx_fbquestion_answer_detail(lesson, body) {
    const blank = lesson.blankQuestion();
    if (!blank || !body || body.questionId !== blank.questionId) return fail('没有这道题');
    const size = Math.max(1, Number(body.pageSize) || 8);
    const rows = blank.students.map((name, i) => ({
      userId: String(20001 + i), userName: name, timeCost: 95 + 41 * i,
      // Every third one corrected already, from the second on.
      rightCount: i % 3 === 1 ? 2 : 0, wrongCount: i % 3 === 1 ? 1 : 0, partRightCount: 0,
      reviewed: i % 3 === 1,
    }));
    const pages = Math.max(1, Math.ceil(rows.length / size));
    const page = Math.min(Math.max(1, Number(body.pageNo) || 1), pages);
    const pageData = rows.slice((page - 1) * size, page * size);
    return ok({ questionId: blank.questionId, total: rows.length, curPageSize: pageData.length, pageData });
  },

  orx_fbquestion_user_answer(lesson, body) {
    const blank = lesson.blankQuestion();
    if (!blank || !body || body.questionId !== blank.questionId) return fail('没有这道题');
    return ok(blank.answers);
  },

  // The video PK. The teacher's chosen size opens it with nobody seated yet.
  pk_ready(lesson, body, ctx) {
    if (lesson.role !== 'TEACHER') return fail('只有老师可以开启PK');
    if (lesson.pk) return fail('当前正在PK模式');
    const vsCount = body && Number.isInteger(body.vsCount) ? body.vsCount : 0;
    if (vsCount < 1 || vsCount > 3) return fail('PK人数不对');
    lesson.seq += 1;
    lesson.pk = { pkId: 700 + lesson.seq, vsCount, state: 'READY', uiState: '', beginTime: 0,
                  endTime: 0, left: [], right: [] };
    return ok(lesson.pkBasic());
  },

  pk_basic_info(lesson, body) {
    if (!lesson.pk || !body || body.pkId !== lesson.pk.pkId) return fail('PK已结束');
    return ok(lesson.pkBasic());
  },

  // The group room. Its state before the teacher opens one: the capacity
  // and who cannot join (the scene's "drillRoom": {"capacity", "unsupported"}).
  drill_room_state(lesson) {
    const want = lesson.data.drillRoom || {};
    return ok({ studentCapacity: want.capacity || 3, unsupportedUserIds: ids(want.unsupported) });
  },

  // The chosen students sit in the new room; the others hear of it.
  open_drill_room(lesson, body, ctx) {
    const want = lesson.data.drillRoom || {};
    const opened = openDrillRoom(lesson, ids(body && body.userIds), want.capacity || 3, ctx.now());
    return ok(opened);
  },

  drill_room_seat_info(lesson, body) {
    if (!lesson.drillRoom || !body || body.roomRealm !== lesson.drillRoom.roomRealm)
      return fail('小组教室已关闭');
    return ok({ seatInfos: drillSeats(lesson) });
  },

  drill_room_apply_user_info(lesson, body) {
    if (!lesson.drillRoom || !body || body.roomRealm !== lesson.drillRoom.roomRealm)
      return fail('小组教室已关闭');
    return ok({ applyUserInfos: [] });
  },

  // The teacher's own camera and microphone in the room: relayed.
  drill_room_setup_video() {
    return ok();
  },
  drill_room_setup_mic() {
    return ok();
  },

  // A student's application waits for the teacher.
  apply_join_drill_room(lesson, body) {
    if (!lesson.drillRoom || !body || body.roomRealm !== lesson.drillRoom.roomRealm)
      return fail('小组教室已关闭');
    lesson.drillRoom.applied.add(lesson.selfId);
    return ok();
  },

  pk_users_info(lesson, body) {
    if (!lesson.pk || !body || body.pkId !== lesson.pk.pkId) return fail('PK已结束');
    return ok(lesson.pkSides());
  },

  // The result: the groups' members with what each gained in the PK.
  pk_result_info(lesson, body) {
    if (!lesson.pk || !body || body.pkId !== lesson.pk.pkId) return fail('PK已结束');
    return ok(Object.assign(lesson.pkBasic(), lesson.pkSides()));
  },

  // The first try of the running competition wins: the own user; the room
  // then hears who won.
  competitive_answer_try_compete(lesson, body, ctx) {
    const round = lesson.competition;
    if (!round || !body || body.version !== round.version) return fail('抢答已结束');
    if (!round.winner) {
      const self = lesson.student(lesson.selfId);
      round.winner = { userId: lesson.selfId, name: self ? self.name : '' };
      ctx.emit('competitive_answer_completed', {
        status: 'complete', version: round.version, competeSuccess: true,
        userId: round.winner.userId, name: round.winner.name,
      });
    }
    const won = round.winner.userId === lesson.selfId;
    return ok({ version: round.version, competeSuccess: won, userId: round.winner.userId,
                name: round.winner.name });
  },

  // The class holder's own devices: the events that follow say it all.
  // A student's hand: the server takes it, so the bar raises it.
  hands_up() { return ok(); },
  hands_down() { return ok(); },
  // The class holder's hands-up list: every student with his hand.
  hands_up_list(lesson) {
    const students = lesson.students();
    return ok({
      handsSum: students.length,
      handsUpCount: students.filter((s) => s.onHand).length,
      studentStatus: students.map((s) => ({ userId: s.userId, onHand: !!s.onHand })),
    });
  },

  off_teacher_mic() { return ok(); },
  on_teacher_mic() { return ok(); },
  off_teacher_video() { return ok(); },
  on_teacher_video() { return ok(); },

  // The class's coin ranks: every student by coins, the own place too;
  // the whole course's ("selfClazz" false) has the other classes' students.
  rank_show(lesson, body) {
    const whole = !(body && body.selfClazz);
    const students = lesson.students().concat(whole ? lesson.classmates() : []);
    const rows = rankRows(students.map((s) => ({
      userId: s.userId, userName: s.name, userAvatar: '', coinCount: s.coinCount,
      praisedCount: s.thumbUp, number: 0,
    })));
    const mine = rows.find((r) => r.userId === String(lesson.selfId));
    return ok({ rankUsersCount: rows.length, rankUsers: rows,
                myRankInfo: Object.assign({ onRank: !!mine }, mine || {}) });
  },

  // The teacher's shop window recommends goods ([{"spuIds": [ids]}]): the
  // class's goods window is on with them; the students hear it.
  set_spu_list(lesson, body, ctx) {
    const ids = body && Array.isArray(body.spuIds) ? body.spuIds.map(String) : null;
    if (!ids || !ids.length) return fail('没有选择商品');
    lesson.spuIds = ids;
    lesson.spuOn = true;
    return ok({ spuIds: ids });
  },

  // The groups' coin ranks, the own group's too; after a team lesson
  // ("teamRank" of a scene) the teams' PK ranks and the own team's members,
  // after any other lesson no panel.
  rank_group_show(lesson, body) {
    const after = lesson.data.teamRank;
    if (!after && body && body.scene === 'after_lesson') return ok({ showGroupRankPanel: false });
    if (after && body && body.scene === 'after_lesson') {
      const mine = after.teams.find((t) => t.mine) || after.teams[0];
      return ok({
        showGroupRankPanel: true,
        rankGroups: after.teams.map((t) => ({
          groupSeq: t.seq, groupName: t.name, coinCount: t.coins, praisedCount: t.praises,
          rankNo: t.rankNo, number: after.members.length,
        })),
        myGroupRankInfo: { groupSeq: mine.seq, groupName: mine.name },
        myUserGroupRankNo: after.ownRankNo,
        myUserGroupRanks: after.members.map((m) => {
          const s = lesson.student(m.userId);
          return { userId: m.userId, userName: s ? s.name : m.userId, userAvatar: '',
                   coinCount: m.coins, praisedCount: m.praises };
        }),
      });
    }
    const rows = rankRows(lesson.groups.map((g) => ({
      groupSeq: g.seq, groupName: g.name, number: g.students.length, praisedCount: 0,
      coinCount: g.students.reduce((sum, s) => sum + s.coinCount, 0),
    })));
    const own = lesson.student(lesson.selfId);
    const mine = own ? rows.find((r) => r.groupSeq === own.groupSeq) : null;
    return ok({ rankGroupsCount: rows.length, rankGroups: rows,
                myGroupRankInfo: Object.assign({ onRank: !!mine }, mine || {}) });
  },

  // The little blackboard: opened by its seq (none or 0: a new board at
  // page 0, else that board as it was), closed by its seq.
  open_flexible_blackboard(lesson, body) {
    const asked = body && Number.isInteger(body.seq) && body.seq > 0 ? body.seq : 0;
    const old = lesson.blackboard;
    const board = asked && old && old.seq === asked ? old
      : { seq: (old ? old.seq : 0) + 1, pageNum: 0 };
    board.opened = true;
    lesson.blackboard = board;
    return ok({ seq: board.seq, pageNum: board.pageNum });
  },
  close_flexible_blackboard(lesson, body) {
    const board = lesson.blackboard;
    if (board && body && body.seq === board.seq) board.opened = false;
    return ok();
  },
  // Its page turns ({"seq", "pageNum"}, from 0): the room's board follows.
  switch_flexible_blackboard_page(lesson, body) {
    return turnBlackboard(lesson, body);
  },
  flexible_blackboard_page(lesson, body) {
    return turnBlackboard(lesson, body);
  },
  // What the board page draws goes to the room's other clients.
  flexible_blackboard_data(lesson) {
    const board = lesson.blackboard;
    return board && board.opened ? ok() : fail('小黑板已关闭');
  },

  // The class timer: begun, paused and continued with the time left
  // ({"remainTime"} in seconds), closed; entering later finds it so.
  timer_begin(lesson, body, ctx) {
    const remain = seconds(body);
    if (remain === null) return fail('计时时间不对');
    lesson.timer = { status: 'on', remainSeconds: remain, duration: remain, since: ctx.now() };
    return ok();
  },
  timer_pause(lesson, body, ctx) {
    const t = lesson.timerNow(ctx.now());
    if (!t || t.status !== 'on') return fail('计时器未在计时');
    const remain = seconds(body);
    lesson.timer = Object.assign(lesson.timer, { status: 'pause',
                                                 remainSeconds: remain === null ? t.remainSeconds : remain });
    return ok({ remainTime: lesson.timer.remainSeconds });
  },
  timer_continue(lesson, body, ctx) {
    if (!lesson.timer || lesson.timer.status !== 'pause') return fail('计时器未暂停');
    const remain = seconds(body);
    lesson.timer = Object.assign(lesson.timer, { status: 'on', since: ctx.now(),
      remainSeconds: remain === null ? lesson.timer.remainSeconds : remain });
    return ok({ remainTime: lesson.timer.remainSeconds });
  },
  timer_close(lesson) {
    lesson.timer = null;
    return ok();
  },

  // The shared media player: the open one is kept by its id, its place and
  // its position follow the requests; closed by its id (the bare text).
  open_media(lesson, body) {
    if (!body || !body.mediaId) return fail('没有媒体文件');
    lesson.media = Object.assign({}, body);
    return ok();
  },
  adjust_media_position(lesson, body) {
    return mediaChange(lesson, body, ['left', 'top', 'width', 'height', 'fullScreen']);
  },
  refresh_media_progress(lesson, body) {
    return mediaChange(lesson, body, ['mediaProgress', 'mediaProgressMillis']);
  },
  pause_media(lesson, body) {
    const r = mediaChange(lesson, body, ['mediaProgress', 'mediaProgressMillis']);
    if (r.success) lesson.media.paused = true;
    return r;
  },
  resume_media(lesson, body) {
    const r = mediaChange(lesson, body, ['mediaProgress', 'mediaProgressMillis']);
    if (r.success) lesson.media.paused = false;
    return r;
  },
  close_media(lesson, body) {
    const id = typeof body === 'string' ? body : body && body.mediaId;
    if (lesson.media && lesson.media.mediaId === id) lesson.media = null;
    return ok();
  },

  // The class holder's competitive answer: begun with the room's times (the
  // students' clients are the server's own), closed by the holder.
  competitive_answer_begin(lesson, body, ctx) {
    if (lesson.role !== 'TEACHER') return fail('只有老师可以发起抢答');
    lesson.seq += 1;
    const round = { status: 'on', version: 'c' + lesson.seq, totalTime: 10000, readyTime: 3000,
                    remainTime: 10000 };
    lesson.competition = { version: round.version, winner: null };
    return ok(round);
  },
  competitive_answer_closed(lesson) {
    const round = lesson.competition;
    lesson.competition = null;
    return ok({ status: 'close', version: round ? round.version : '' });
  },

  // The published answers of the last quiz shown or hidden again (its number).
  publish_question_answer(lesson, body) {
    if (!lesson.quiz || body !== lesson.quiz.seq) return refuse('没有这道题');
    return ok(lesson.quiz.seq);
  },
  hide_question_answer(lesson, body) {
    if (!lesson.quiz || body !== lesson.quiz.seq) return refuse('没有这道题');
    return ok(lesson.quiz.seq);
  },

  // The exam's students who have handed in: none of the demo class.
  doorexam_committed_list(lesson, body) {
    const exam = lesson.exams.find((e) => body && e.examId === body.examId);
    if (!exam) return fail('考试不存在');
    return ok({ examId: exam.examId, examTemplateId: exam.examTemplateId || 0, userIds: [] });
  },

  // The students one red-packet subject names (the subject is the text argument).
  interact_subject_target_user(lesson, body) {
    const students = lesson.subjectStudents(String(body || ''));
    return ok(students ? students.map((s) => s.userId) : []);
  },

  // Voice connections the holder opens ({"userId"} or {"groupSeq"}) and
  // closes: none attends in the mini program.
  open_rt_voice(lesson, body) {
    for (const id of named(lesson, body)) {
      const s = lesson.student(id);
      if (s) s.onRTVoice = true;
    }
    return ok({ appletUserIds: [] });
  },
  close_rt_voice(lesson, body) {
    const s = body && lesson.student(body.userId);
    if (s) s.onRTVoice = false;
    return ok();
  },

  // Students' cameras, as their microphones.
  off_user_video(lesson, body) {
    return studentVideo(lesson, body, false);
  },
  on_user_video(lesson, body) {
    return studentVideo(lesson, body, true);
  },

  // The chat switched off and on for one student ({"userId"}) or the room
  // ({"wholeRoom": true}): the switch list answers from it.
  off_chat(lesson, body) {
    return chatSwitch(lesson, body, false);
  },
  on_chat(lesson, body) {
    return chatSwitch(lesson, body, true);
  },

  // The RTC room alone, as entering gives it.
  rtc_room_param(lesson, body, ctx) {
    return ok({ roomId: lesson.data.rtcRoom.roomId, uid: Number(lesson.selfId),
                appId: lesson.data.rtcRoom.appId, token: ctx.rtcToken });
  },

  // The lesson's control between teacher and tutor: the demo has one
  // tutor, who takes over when asked.
  obtain_mastery() {
    return ok({});
  },
  switch_to_tutor(lesson) {
    return ok({
      singleTutor: lesson.tutors.length === 1, status: 'WAITING',
      tutorSwitchInfos: lesson.tutors.map((t) => ({ tutorId: t.userId, tutorName: t.name,
                                                     tutorStatus: t.online ? 'ONLINE' : 'OFFLINE' })),
    });
  },
  agree_switch_to_tutor() {
    return ok({});
  },
  // The class holder's view of the groups: the lecturers with their students.
  switch_user_group_view(lesson) {
    const online = lesson.students().filter((s) => s.online).length;
    const lecturers = [lesson.teacher].concat(lesson.tutors).map((u) => ({
      userId: u.userId, username: u.name, role: u.role, onlineStuCount: online,
      stuCount: lesson.students().length,
    }));
    return ok({ lecturerInfos: lecturers });
  },
  teacher_sync_orx() {
    return ok();
  },

  // The goods window off and on, the chosen goods put away.
  spu_window_switch(lesson, body) {
    const on = !!(body && body.switchOn);
    if (on && !lesson.spuIds.length) return fail('没有选择商品');
    lesson.spuOn = on;
    return ok();
  },
  reset_spu_list(lesson) {
    lesson.spuIds = [];
    lesson.spuOn = false;
    return ok();
  },

  // The lesson's live recording suspended and resumed: the server's clock.
  suspend_live_record(lesson, body, ctx) {
    return ok({ ts: ctx.now() });
  },
  resume_live_record(lesson, body, ctx) {
    return ok({ ts: ctx.now() });
  },

  // A replayed lesson's requests ("imitation_"): the demo lesson is live,
  // so its recording names nobody and plays nothing; the roll call, the
  // quiz results and the class's pages are the live ones.
  imitation_live_meta(lesson) {
    return ok({ rtcLecturerUid: Number(lesson.teacher.userId), recordDegree: '', liveVideoUrl: '',
                liveProgress: 0 });
  },
  imitation_live_media_progress() {
    return ok({ liveMediaInfos: [] });
  },
  imitation_user_connect_page(lesson, body) {
    return ok({ currPageNum: 1, totalPage: 1, studentGroups: studentGroups(lesson) });
  },
  imitation_muster_roster_list(lesson, body) {
    return ok(rosterPage(lesson, body || {}));
  },

  // The group room's teacher: applicants let in, students sent back, the
  // room closed.
  agree_join_drill_room(lesson, body) {
    const room = lesson.drillRoom;
    if (!room || !body || body.roomRealm !== room.roomRealm) return fail('小组教室已关闭');
    for (const id of ids(body.userIds)) {
      room.applied.delete(id);
      if (!room.seated.includes(id) && room.seated.length < room.capacity) room.seated.push(id);
    }
    return ok({ joinUserSeatInfos: drillSeats(lesson).filter((s) => ids(body.userIds).includes(s.userId)) });
  },
  detach_drill_room_user(lesson, body) {
    const room = lesson.drillRoom;
    if (!room || !body || body.roomRealm !== room.roomRealm) return fail('小组教室已关闭');
    const off = ids(body.userIds);
    room.seated = room.seated.filter((id) => !off.includes(id));
    return ok();
  },
  close_drill_room(lesson, body) {
    const room = lesson.drillRoom;
    if (!room || !body || body.roomRealm !== room.roomRealm) return fail('小组教室已关闭');
    lesson.drillRoom = null;
    return ok();
  },

  // The video PK's teacher: seats taken and freed, the start, the end and
  // the result page's close, each answered with the PK as it then stands.
  // {"pkId", "userId" or "groupId", "opsLeft", "seat"}: a user, or a
  // group's students, to the left side or the right.
  pk_add_user(lesson, body, ctx) {
    const pk = lesson.pk;
    if (!pk || !body || body.pkId !== pk.pkId) return fail('PK已结束');
    const who = body.userId ? [lesson.student(body.userId)]
      : lesson.students().filter((s) => s.groupSeq === body.groupId);
    if (!who.length || who.includes(null)) return fail('没有这个学生');
    const side = body.opsLeft === false ? pk.right : pk.left;
    for (const s of who) {
      for (const g of [pk.left, pk.right]) {
        const at = g.findIndex((x) => x.userId === s.userId);
        if (at >= 0) g.splice(at, 1);
      }
      if (side.length >= pk.vsCount) return fail('座位已满');
      side.push({ userId: s.userId, seat: Number.isInteger(body.seat) && body.seat > 0 ? body.seat
                  : side.length + 1, joinTime: ctx.now(), initCoinCount: s.coinCount,
                  initThumbUpCount: s.thumbUp });
    }
    return ok(lesson.pkSides());
  },
  pk_remove_user(lesson, body) {
    const pk = lesson.pk;
    if (!pk || !body || body.pkId !== pk.pkId) return fail('PK已结束');
    pk.left = pk.left.filter((x) => x.userId !== String(body.userId));
    pk.right = pk.right.filter((x) => x.userId !== String(body.userId));
    return ok(lesson.pkSides());
  },
  pk_start(lesson, body, ctx) {
    const pk = lesson.pk;
    if (!pk || !body || body.pkId !== pk.pkId) return fail('PK已结束');
    if (!pk.left.length || !pk.right.length) return fail('PK双方还没有学生');
    Object.assign(pk, { state: 'BEGIN', beginTime: ctx.now() });
    return ok(Object.assign(lesson.pkBasic(), lesson.pkSides()));
  },
  pk_end(lesson, body, ctx) {
    const pk = lesson.pk;
    if (!pk || !body || body.pkId !== pk.pkId) return fail('PK已结束');
    Object.assign(pk, { state: 'CLOSE', uiState: 'UI_OPEN', endTime: ctx.now() });
    return ok(lesson.pkBasic());
  },
  pk_result_page_close(lesson, body) {
    const pk = lesson.pk;
    if (!pk || !body || body.pkId !== pk.pkId) return fail('PK已结束');
    lesson.pk = null;
    return ok({ pkId: body.pkId, uiForceClose: !!body.uiForceClose });
  },

  // The self-study room once it runs: its students' modes, the micro
  // lesson's videos and what each has watched, its title; reopened by its id.
  studyroom_status_list(lesson, body) {
    const room = lesson.studyRoom;
    if (!room || !body || body.studyRoomId !== room.studyRoomId) return fail('自习室不存在');
    return ok({ userModes: lesson.students().map((s) => ({ userId: s.userId, status: 'ON',
                                                            mode: 'MICRO_LESSON' })) });
  },
  studyroom_get_basic_info(lesson, body) {
    const room = lesson.studyRoom;
    if (!room || !body || body.studyRoomId !== room.studyRoomId) return fail('自习室不存在');
    return ok({ studyExamTitle: '' });
  },
  studyroom_reopen(lesson, body) {
    const room = lesson.studyRoom;
    if (!room || !body || body.studyRoomId !== room.studyRoomId) return fail('自习室不存在');
    return ok({ studyRoomId: room.studyRoomId });
  },
  microlesson_get_basic_info(lesson, body) {
    const micro = lesson.microLesson;
    if (!micro || !body || body.microLessonId !== micro.microLessonId) return fail('没有这个微课');
    return ok({ basicInfo: micro.videos.map((v) => Object.assign({}, v, {
      userId: lesson.selfId, curViewTime: 0, accTime: 0, viewCompleted: false })) });
  },
  microlesson_view_acc(lesson, body) {
    const micro = lesson.microLesson;
    if (!micro || !body || body.microLessonId !== micro.microLessonId) return fail('没有这个微课');
    return ok({ effect: true });
  },
};

// The self-study room's exam forms and a replayed lesson's quiz results
// answer as the classroom's own.
builders.studyexam_std_list = builders.doorexam_list;
builders.studyexam_std_ready = builders.doorexam_ready;
builders.imitation_question_stat = builders.question_stat;
builders.imitation_question_result_page = builders.question_result_page;
// The newer microphone requests answer as the older ones.
builders['off_user_mic#2.3.0'] = builders.off_user_mic;
builders['on_user_mic#2.3.0'] = builders.on_user_mic;

// A whole number of seconds of {"remainTime"}, or null.
function seconds(body) {
  const v = body && body.remainTime;
  return Number.isInteger(v) && v >= 0 ? v : null;
}

function turnBlackboard(lesson, body) {
  const board = lesson.blackboard;
  if (!board || !board.opened || !body || body.seq !== board.seq) return fail('小黑板已关闭');
  const page = Number(body.pageNum);
  if (!Number.isInteger(page) || page < 0 || page > 49) return fail('没有这一页');
  board.pageNum = page;
  return ok({ seq: board.seq, pageNum: page });
}

// The open media's keys the request changes.
function mediaChange(lesson, body, keys) {
  if (!lesson.media || !body || body.mediaId !== lesson.media.mediaId) return fail('媒体已关闭');
  for (const key of keys) if (key in body) lesson.media[key] = body[key];
  return ok();
}

function studentVideo(lesson, body, on) {
  const changed = [];
  for (const id of ids(body && body.userIds)) {
    const s = lesson.student(id);
    if (s) {
      s.onVideo = on;
      changed.push(s.userId);
    }
  }
  const data = { groupSeq: -1 };
  data[on ? 'onUsers' : 'offUsers'] = changed;
  return ok(data);
}

function chatSwitch(lesson, body, on) {
  if (body && body.wholeRoom) {
    for (const s of lesson.students()) s.onChat = on;
    return ok();
  }
  const s = body && lesson.student(body.userId);
  if (!s) return fail('没有这个学生');
  s.onChat = on;
  return ok();
}

function studentMic(lesson, body, ctx, on) {
  const changed = lesson.setMic(ids(body && body.userIds), on);
  const key = on ? 'onUsers' : 'offUsers';
  const data = { groupSeq: -1 };
  data[key] = changed;
  ctx.emit(on ? 'on_user_mic' : 'off_user_mic', data);
  return ok(data);
}

function praiseEvent(lesson, praised, body, ctx) {
  lesson.seq += 1;
  const teacher = lesson.teacher;
  return {
    type: 'PRAISE', praiseType: (body && body.praiseType) || 'THUMB_UP',
    supplyRole: teacher.role, supplyRoleName: teacher.roleName,
    ts: ctx.now(), seq: lesson.seq,
    posX: (body && body.posX) || 0, posY: (body && body.posY) || 0,
    groupPraise: false, moveType: (body && body.moveType) || '1',
    praiseInfos: praised.map((s) => ({
      userId: s.userId, name: s.name, avatar: '', clazz: '', groupSeq: s.groupSeq, groupPraise: false,
    })),
  };
}

// A chat message as the room hears it: the sender is the server's word.
function chatEvent(lesson, from, body, ctx) {
  lesson.seq += 1;
  const message = {
    msgId: 'm' + lesson.seq, type: body.type || 'TEXT', content: body.content, time: ctx.now(),
    sender: { userId: from.userId, name: from.name, role: from.role, roleName: from.roleName },
  };
  // An emoticon keeps what names it.
  for (const key of ['emoticonId', 'emoticonSeriesId', 'emoticonAlt', 'specialContent'])
    if (typeof body[key] === 'string') message[key] = body[key];
  lesson.chat.push(message);
  return message;
}

const ROSTER_PAGE = 10;
// The chat page is given back this many of the newest messages.
const CHAT_HISTORY = 100;
const ROSTER_SORTS = {
  COIN_COUNT_ASC: (a, b) => a.coinCount - b.coinCount,
  COIN_COUNT_DESC: (a, b) => b.coinCount - a.coinCount,
  PRAISE_COUNT_ASC: (a, b) => a.praiseCount - b.praiseCount,
  PRAISE_COUNT_DESC: (a, b) => b.praiseCount - a.praiseCount,
};

// The group room's seats as the client reads them: the seated first, then
// the free seats up to the capacity, named "1号" ...
function drillSeats(lesson) {
  const room = lesson.drillRoom;
  const seats = [];
  for (let i = 0; i < room.capacity; i += 1) {
    const id = room.seated[i];
    const s = id ? lesson.student(id) : null;
    const seat = { seatName: (i + 1) + '号', occupied: !!s, userId: s ? s.userId : '' };
    if (s) seat.userInfo = lesson.userRecord(s);
    seats.push(seat);
  }
  return seats;
}

// The lesson's group room as the lesson state carries it.
function drillRoomState(lesson) {
  const room = lesson.drillRoom;
  const inside = lesson.role === 'TEACHER' || room.seated.includes(lesson.selfId);
  return { roomRealm: room.roomRealm, inDrillRoom: inside, hasAppliedToJoin: room.applied.has(lesson.selfId),
           ts: room.ts, studentCapacity: room.capacity, onTeacherVideo: true, onTeacherMic: true };
}

// Opens the lesson's group room with these students seated (as many as fit).
function openDrillRoom(lesson, ids, capacity, now) {
  lesson.seq += 1;
  lesson.drillRoom = { roomRealm: 'drill-' + lesson.seq, capacity, seated: ids.slice(0, capacity),
                       ts: now, applied: new Set() };
  return { roomRealm: lesson.drillRoom.roomRealm, seatInfos: drillSeats(lesson) };
}

// The roll call's page: counts of the whole class, the rows of the page
// after the filters (null or absent: no filter) and the sort.
function rosterPage(lesson, body) {
  const students = lesson.students();
  const rows = students.map((s) => ({
    name: s.name, online: s.online, signOnState: lesson.signOnState(s.userId),
    praiseCount: s.thumbUp, coinCount: s.coinCount, examSubmitCount: 0, examCorrectCount: 0,
    version: s.version, shouldUpgradeVersion: false, ua: s.ua,
  }));
  // The demo's one tutor looks after the whole class.
  const tutor = !body.searchTutorId || lesson.tutors.some((t) => t.userId === String(body.searchTutorId));
  let picked = rows.filter((r) => tutor &&
    (body.searchOnline === null || body.searchOnline === undefined || r.online === body.searchOnline) &&
    (!body.searchUA || r.ua === body.searchUA) &&
    (!body.searchSignOnState || r.signOnState === body.searchSignOnState));
  if (ROSTER_SORTS[body.sortType]) picked = picked.slice().sort(ROSTER_SORTS[body.sortType]);
  const totalPage = Math.max(1, Math.ceil(picked.length / ROSTER_PAGE));
  const page = Math.min(totalPage, Math.max(1, Number.isInteger(body.pageNum) ? body.pageNum : 1));
  return {
    stuCount: students.length,
    onlineStuCount: rows.filter((r) => r.online).length,
    signOnCount: rows.filter((r) => r.signOnState !== 'NO_SIGN_ON').length,
    examCount: 0,
    totalPage,
    tutors: lesson.tutors.map((t) => ({ userId: t.userId, name: t.name, avatar: '' })),
    studentStatises: picked.slice((page - 1) * ROSTER_PAGE, page * ROSTER_PAGE),
  };
}

module.exports = { builders, ok, fail, praiseEvent, chatEvent, openDrillRoom };
