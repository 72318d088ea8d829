// The demo's classroom server (demo/classroom_server.js) on the demo lesson against a small
// Socket.IO client from the test peers' packages. Run with node's test runner.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const top = path.resolve(here, '..', '..');
const require = createRequire(path.join(top, 'tests', 'node_modules', 'x.js'));
const {io} = require('socket.io-client');

const scale = Number(process.env.KTVO_TEST_TIME_SCALE || 1) || 1;
const ceiling = (ms) => ms * scale;
const TOKEN = 'tok-' + Math.random().toString(16).slice(2);

const lessonFile = path.join(top, 'demo', 'lesson.json');
const lessonData = JSON.parse(readFileSync(lessonFile, 'utf8'));

// Starts the server on the demo lesson (with `changes`) for a role and user;
// resolves with {port, proc, record(), action()}.
function startServer({role = 'STUDENT', self = '10002', changes = {}, env = {}} = {}) {
    const dir = mkdtempSync(path.join(tmpdir(), 'ktvo-demo-server-'));
    const file = path.join(dir, 'lesson.json');
    writeFileSync(file, JSON.stringify({...lessonData, ...changes}));
    const recordFile = path.join(dir, 'record.jsonl');
    const proc = spawn(process.execPath,
                       [path.join(top, 'demo', 'classroom_server.js'), '--lesson', file,
                        '--role', role, '--self', self, '--record', recordFile],
                       {env: {...process.env, KTVO_DEMO_TOKEN: TOKEN, ...env},
                        stdio: ['pipe', 'pipe', 'inherit']});
    const record = () => readFileSync(recordFile, 'utf8').split('\n').filter(Boolean)
                             .map((l) => JSON.parse(l));
    const replies = [];
    let waiting = null;
    let nextId = 0;
    // A server action through stdin; resolves with the server's reply.
    const action = (name, params = {}) => new Promise((resolve) => {
        nextId += 1;
        waiting = resolve;
        proc.stdin.write(JSON.stringify({...params, id: nextId, do: name}) + '\n');
    });
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('the server did not listen')), ceiling(10000));
        let text = '';
        let listening = false;
        proc.stdout.on('data', (d) => {
            text += d;
            let at;
            while ((at = text.indexOf('\n')) >= 0) {
                const line = JSON.parse(text.slice(0, at));
                text = text.slice(at + 1);
                if (!listening) {
                    listening = true;
                    clearTimeout(timer);
                    resolve({port: line.port, proc, record, recordFile, action, role, dir});
                } else if (waiting) {
                    const w = waiting;
                    waiting = null;
                    w(line);
                } else {
                    replies.push(line);
                }
            }
        });
        proc.on('exit', (code) => reject(new Error('the server ended with ' + code)));
    });
}

// Ends the server and removes its folder.
function stopServer(server) {
    return new Promise((resolve) => {
        const done = (code) => {
            rmSync(server.dir, {recursive: true, force: true});
            resolve(code);
        };
        if (server.proc.exitCode !== null) return done(server.proc.exitCode);
        server.proc.on('exit', done);
        server.proc.kill('SIGTERM');
    });
}

// The record entry the predicate picks, once the server has written it.
async function recorded(server, pick) {
    const end = Date.now() + ceiling(5000);
    for (;;) {
        const entry = server.record().find(pick);
        if (entry || Date.now() > end) return entry;
        await new Promise((r) => setTimeout(r, 50));
    }
}

const goodQuery = (server) => ({lessonUID: String(lessonData.lessonId), role: server.role,
                                token: TOKEN, version: '2.4', ua: 'QT_PC', bu: 'VO'});

function connect(port, query) {
    return io('http://127.0.0.1:' + port, {transports: ['websocket'], query, reconnection: false,
                                           timeout: ceiling(5000)});
}

function connected(socket) {
    return new Promise((resolve, reject) => {
        socket.once('connect', resolve);
        socket.once('connect_error', reject);
    });
}

function nextEvent(socket, name) {
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no ' + name)), ceiling(15000));
        socket.once(name, (...args) => {
            clearTimeout(timer);
            resolve(args);
        });
    });
}

const request = (socket, name, ...args) =>
    socket.timeout(ceiling(10000)).emitWithAck(name, ...args);

// A started server with one connected client.
async function session(options) {
    const server = await startServer(options);
    const socket = connect(server.port, goodQuery(server));
    await connected(socket);
    return {server, socket, async close() {
        socket.close();
        return stopServer(server);
    }};
}

test('the connection query is checked key by key', async () => {
    const server = await startServer();
    try {
        const cases = [
            ['lessonUID', {lessonUID: '43'}],
            ['role', {role: 'TEACHER'}],
            ['token', {token: 'wrong'}],
            ['token', {token: ''}],
            ['version', {version: ''}],
            ['ua', {ua: 'WEB'}],
            ['bu', {bu: 'XX'}],
        ];
        for (const [key, change] of cases) {
            const socket = connect(server.port, {...goodQuery(server), ...change});
            await assert.rejects(connected(socket), /refused/, key);
            socket.close();
        }
        const refused = server.record().filter((r) => r.ev === 'refused').map((r) => r.key);
        assert.deepEqual(refused, cases.map((c) => c[0]));
        const socket = connect(server.port, goodQuery(server));
        await connected(socket);
        socket.close();
        const connect1 = await recorded(server, (r) => r.ev === 'connect');
        // The token never reaches the record.
        assert.ok(!readFileSync(server.recordFile, 'utf8').includes(TOKEN));
        assert.equal(connect1.query.token, '(hidden)');
        assert.equal(connect1.query.ua, 'QT_PC');
    } finally {
        await stopServer(server);
    }
});

test('no token in the environment refuses every client', async () => {
    const server = await startServer({env: {KTVO_DEMO_TOKEN: ''}});
    try {
        const socket = connect(server.port, {...goodQuery(server), token: ''});
        await assert.rejects(connected(socket), /refused/);
        socket.close();
    } finally {
        await stopServer(server);
    }
});

test('a request with no answer builder is refused as a server error and recorded as unknown by name', async () => {
    const s = await session();
    try {
        const reply = await request(s.socket, 'no_such_request', {});
        assert.equal(reply.success, false);
        // What the client may show beside its own failure text: no developer's words.
        for (const text of [reply.desc, reply.msg]) {
            assert.ok(text && !/[A-Za-z]/.test(text), text);
        }
        assert.match((await recorded(s.server, (r) => r.ev === 'unknown')).why, /no_such_request/);
        // One without an acknowledgement is recorded too.
        s.socket.emit('another_unknown', {});
        await recorded(s.server, (r) => r.ev === 'unknown' && r.name === 'another_unknown');
        const unknown = s.server.record().filter((r) => r.ev === 'unknown').map((r) => [r.name, r.ack]);
        assert.deepEqual(unknown, [['no_such_request', true], ['another_unknown', false]]);
    } finally {
        await s.close();
    }
});

test('entering gets the whole class, the same before and after the start', async () => {
    const s = await session();
    try {
        const group = await request(s.socket, 'group_allocate_status');
        assert.equal(group.data.showGroupPanel, false);
        const init = await request(s.socket, 'init_connect', {});
        assert.equal(init.success, true);
        assert.equal(init.data.progress, 'IN_LESSON');
        assert.equal(init.data.realmStage, 'LESSON_NOT_START');
        assert.equal(init.data.showStartBtn, false, 'a student has no start button');
        const room = init.data.rtcRoom;
        assert.ok(room.roomId > 0 && room.appId && /^[0-9a-f]{24}$/.test(room.token));
        assert.equal(room.uid, 10002);
        const stage = init.data.onWallStudents.map((u) => [u.userId, u.name, u.position.position]);
        assert.deepEqual(stage, [['10002', '演示学生', 'table'], ['10003', '小明', 'table'],
                                 ['10004', '小红', 'wall']]);
        const users = await request(s.socket, 'current_user_connect', {realm: ''});
        assert.equal(users.data.teacher.userId, '10001');
        assert.equal(users.data.tutors.length, 1);
        assert.equal(users.data.studentGroups[0].students.length, 3);
        const activity = await request(s.socket, 'current_activity');
        assert.deepEqual(activity.data.currSignOn, {signOnCount: 0});

        const started = nextEvent(s.socket, 'start_lesson');
        assert.equal((await s.server.action('start_lesson')).ok, true);
        await started;
        const again = await request(s.socket, 'init_connect', {});
        assert.equal(again.data.realmStage, 'LESSON_STARTED');
        assert.deepEqual(again.data.onWallStudents, init.data.onWallStudents);
        const lecturer = await request(s.socket, 'lecturer_status', {});
        assert.ok(lecturer.data.lecturerStartTime > 0);
        // Signed in once, the card is not offered again; the coins gained
        // come as the own new total, once.
        const coins = [];
        s.socket.on('update_coin', (list) => coins.push(list));
        assert.equal((await request(s.socket, 'sign_on')).data.awardCoin, 2);
        assert.equal((await request(s.socket, 'sign_on')).data.awardCoin, 0);
        assert.deepEqual((await request(s.socket, 'current_activity')).data, {});
        assert.deepEqual(coins, [[{userId: '10002', coinCount: 2}]]);
        const ranks = (await request(s.socket, 'current_user_connect', {})).data.studentGroups[0];
        assert.equal(ranks.students.find((u) => u.userId === '10002').coinCount, 2);
    } finally {
        await s.close();
    }
});

test('a teacher starts the lesson at any time and each answer follows', async () => {
    const s = await session({role: 'TEACHER', self: '10001'});
    try {
        const before = await request(s.socket, 'init_connect', {});
        assert.equal(before.data.showStartBtn, true);
        assert.equal(before.data.showFinishBtn, false);
        assert.deepEqual(await request(s.socket, 'start_lesson', {}), {success: true, data: {}});
        const after = await request(s.socket, 'init_connect', {});
        assert.equal(after.data.realmStage, 'LESSON_STARTED');
        assert.equal(after.data.showStartBtn, false);
        assert.equal(after.data.showFinishBtn, true);
        assert.equal(after.data.onWallStudents.length, 3);
        // Pressed again after the start: still a success, still the class.
        assert.equal((await request(s.socket, 'start_lesson', {})).success, true);
        assert.equal((await request(s.socket, 'init_connect', {})).data.onWallStudents.length, 3);
        const push = await request(s.socket, 'push_addr');
        assert.ok(push.data.livepushUrl.startsWith('rtmp://127.0.0.1/'));
        assert.deepEqual(push.data.resolveIPS, ['127.0.0.1']);
    } finally {
        await s.close();
    }
});

test('the push address is the lesson\'s receiver when it has one', async () => {
    const url = 'rtmp://127.0.0.1:40123/demo/660001?sign=abc&t=1';
    const s = await session({role: 'TEACHER', self: '10001', changes: {pushUrl: url}});
    try {
        assert.deepEqual((await request(s.socket, 'push_addr')).data,
                         {liveSupplier: 'demo', livepushUrl: url, resolveIPS: ['127.0.0.1']});
    } finally {
        await s.close();
    }
});

test('praise, moves and steps down change the stage and name who they concern', async () => {
    const s = await session({role: 'TEACHER', self: '10001'});
    try {
        const praised = nextEvent(s.socket, 'praise');
        const counted = nextEvent(s.socket, 'update_praise_count');
        const ack = await request(s.socket, 'praise', {praiseUserIds: ['10002', '10003'], posX: 0,
                                                       posY: 0, moveType: '2', praiseType: 'THUMB_UP'});
        assert.equal(ack.success, true);
        assert.deepEqual((await praised)[0].praiseInfos.map((p) => p.name), ['演示学生', '小明']);
        assert.deepEqual((await counted)[0], [{userId: '10002', count: 1}, {userId: '10003', count: 1}]);
        const record = (await request(s.socket, 'current_user_connect', {})).data.studentGroups[0].students[0];
        assert.equal(record.praiseCountMap.thumbUp, 1);
        assert.equal((await request(s.socket, 'praise', {praiseUserIds: ['99']})).success, false);

        const to = {position: 'wall', x: 10, y: 20, scaleLeft: 0.1, scaleTop: 0.2, scaleWidth: 0.3,
                    scaleHeight: 0.4};
        const moved = await request(s.socket, 'move_position', {userId: '10003', position: to});
        assert.deepEqual(moved.data, {userId: '10003', position: to});
        assert.equal((await request(s.socket, 'move_position', {userId: '99', position: to})).success,
                     false);

        const off = await request(s.socket, 'off_table', {userId: '10002'});
        assert.deepEqual(off.data, {offUsers: ['10002'], groupSeq: -1});
        const wall = await request(s.socket, 'wall_users#1.15.0', {groupSeq: null});
        assert.deepEqual(wall.data.wallUsers.map((u) => u.userId), ['10003', '10004']);
        const muted = await request(s.socket, 'off_user_mic', {userIds: ['10003'], groupSeq: -1});
        assert.deepEqual(muted.data, {groupSeq: -1, offUsers: ['10003']});
    } finally {
        await s.close();
    }
});

test('the server\'s actions send their events and an ended lesson refuses to run again', async () => {
    const s = await session({changes: {signIn: false}});
    try {
        assert.deepEqual((await request(s.socket, 'current_activity')).data, {});
        assert.equal((await request(s.socket, 'grab_red_packet', {})).success, false, 'no packet yet');
        const offered = nextEvent(s.socket, 'give_red_packet');
        assert.equal((await s.server.action('red_packet', {coins: 7})).ok, true);
        assert.equal((await offered)[0].supplyName, '演示老师');
        const coins = [];
        s.socket.on('update_coin', (list) => coins.push(list));
        assert.equal((await request(s.socket, 'grab_red_packet', {})).data, 7);
        assert.equal((await request(s.socket, 'grab_red_packet', {})).data, 0, 'one grab each');
        assert.deepEqual(coins, [[{userId: '10002', coinCount: 7}]]);
        const tip = nextEvent(s.socket, 'praise');
        assert.equal((await s.server.action('praise')).ok, true);
        assert.equal((await tip)[0].praiseInfos[0].userId, '10002');
        assert.equal((await s.server.action('no_such_action')).ok, false);
        assert.equal((await s.server.action('end_question')).ok, false, 'no question runs');

        const completed = nextEvent(s.socket, 'lesson_completed');
        assert.equal((await s.server.action('end_lesson')).ok, true);
        await completed;
        const init = await request(s.socket, 'init_connect', {});
        assert.equal(init.data.progress, 'CLOSE_LESSON');
        assert.deepEqual(await request(s.socket, 'lecturer_status', {}),
                         {success: false, msg: 'lesson_destroyed'});
        assert.equal((await s.server.action('start_lesson')).ok, false);
        const actions = s.server.record().filter((r) => r.ev === 'action').map((r) => [r.name, r.ok]);
        assert.deepEqual(actions, [['red_packet', true], ['praise', true], ['no_such_action', false],
                                   ['end_question', false], ['end_lesson', true],
                                   ['start_lesson', false]]);
    } finally {
        await s.close();
    }
});

test('a quiz: its start, the judged answers, the draft and the published answers', async () => {
    const s = await session({changes: {signIn: false}});
    try {
        assert.equal((await request(s.socket, 'save_question', {saveResults: []}, 1)).success, false,
                     'no question yet');
        assert.equal((await s.server.action('publish_question_answer')).ok, false, 'nothing to publish');
        const started = nextEvent(s.socket, 'start_question');
        assert.equal((await s.server.action('start_question', {answer: 'C'})).ok, true);
        const [quiz] = await started;
        assert.equal(quiz.category, 'SINGLE');
        assert.deepEqual(quiz.questionInfos, [{index: 1, type: 'SINGLE_CHOICE_QUESTION',
                                               options: ['A', 'B', 'C', 'D'], normOptions: ['C']}]);
        assert.equal((await s.server.action('publish_question_answer')).ok, false, 'still running');
        assert.deepEqual(await request(s.socket, 'save_question',
                                       {saveResults: [{index: 1, resultOptions: ['B']}]}, quiz.seq),
                         {success: true});
        const judged = async (results) =>
            (await request(s.socket, 'submit_question', {submitResults: results}, quiz.seq)).data;
        assert.deepEqual(await judged([{index: 1, resultOptions: ['C']}]),
                         {questionProofResults: [{index: 1, correct: true, awardCoin: 2}]});
        assert.deepEqual(await judged([{index: 1, resultOptions: ['B', 'C']}, {index: 4, resultOptions: ['C']}]),
                         {questionProofResults: [{index: 1, correct: false, awardCoin: 0},
                                                 {index: 4, correct: false, awardCoin: 0}]});
        assert.deepEqual(await judged([]), {questionProofResults: []});
        // The automatic submission comes with the end, and is judged too.
        const ended = nextEvent(s.socket, 'end_question');
        assert.equal((await s.server.action('end_question')).ok, true);
        assert.deepEqual(await ended, [quiz.seq]);
        assert.deepEqual(await judged([{index: 1, resultOptions: ['C']}]),
                         {questionProofResults: [{index: 1, correct: true, awardCoin: 2}]});
        const published = nextEvent(s.socket, 'publish_question_answer');
        assert.equal((await s.server.action('publish_question_answer')).ok, true);
        assert.deepEqual((await published)[0], quiz);
        assert.ok(!s.server.record().some((r) => r.ev === 'unknown'));
    } finally {
        await s.close();
    }
});

test('the class holder\'s quiz: its number, statistics as students submit, pages and the end', async () => {
    const s = await session({role: 'TEACHER', self: '10001', changes: {signIn: false}});
    try {
        assert.equal((await request(s.socket, 'start_question', {category: 'SINGLE', questionInfos: []})).success,
                     false, 'no questions');
        assert.equal((await request(s.socket, 'question_stat', {seq: 1, questionIndex: 1})).success, false);
        const started = await request(s.socket, 'start_question', {category: 'SINGLE', questionInfos: [
            {type: 'SINGLE_CHOICE_QUESTION', options: ['A', 'B', 'C', 'D'], normOptions: ['B']}]});
        assert.equal(started.success, true);
        const seq = started.data.seq;
        assert.ok(seq > 0);
        const stat = async (index) => (await request(s.socket, 'question_stat', {seq, questionIndex: index})).data;
        const none = await stat(1);
        assert.equal(none.stuCount, 3);
        assert.equal(none.activeSubmitStuCount, 0);
        assert.deepEqual(none.questionStatResults[0].questionOptionStat, {A: 0, B: 0, C: 0, D: 0, UNANSWERED: 3});

        // Two students submit: the class holder hears the statistics each time.
        for (const [answer, complete] of [['B', 1], ['C', 2]]) {
            const heard = nextEvent(s.socket, 'submit_question');
            assert.equal((await s.server.action('submit_question', {answer})).ok, true);
            const [event] = await heard;
            assert.equal(event.seq, seq);
            assert.equal(event.questionStat.activeSubmitStuCount, complete);
            assert.equal(event.questionStat.questionStatResults[0].completeStuCount, complete);
        }
        const two = await stat(0);
        assert.deepEqual(two.questionStatResults.map((q) => [q.index, q.options, q.normOptions]),
                         [[1, ['A', 'B', 'C', 'D'], ['B']]]);
        assert.deepEqual(two.questionStatResults[0].questionOptionStat, {A: 0, B: 1, C: 1, D: 0, UNANSWERED: 1});
        assert.equal(two.questionStatResults[0].correctRate, 50);
        assert.equal(two.activeSubmitRate, 67);

        const page = (await request(s.socket, 'question_result_page',
                                    {seq, questionIndex: 1, sortType: 'DURATION', pageNum: 1})).data;
        assert.equal(page.totalPage, 1);
        assert.equal(page.completeStuCount, 2);
        assert.deepEqual(page.questionStuResults.map((r) => [r.username, r.resultOptions, r.correct]),
                         [['演示学生', ['B'], true], ['小明', ['C'], false], ['小红', [], false]]);
        assert.equal(page.questionStuResults[2].duration, 0);

        assert.equal((await request(s.socket, 'end_question', seq + 1)).success, false, 'another number');
        assert.deepEqual(await request(s.socket, 'end_question', seq), {success: true});
        assert.equal((await s.server.action('submit_question')).ok, false, 'ended');
        assert.equal((await stat(1)).activeSubmitStuCount, 2, 'kept after the end');
        assert.equal((await request(s.socket, 'interact_scene_screenshot', {activityId: String(seq)})).success,
                     false, 'no picture');
        assert.deepEqual(await request(s.socket, 'interact_scene_screenshot',
                                       {screenshotUrl: 'https://127.0.0.1/660001/a.png', activityId: String(seq),
                                        sceneType: 'QUESTION_MACHINE'}), {success: true});

        // Another question puts the quiz away.
        assert.equal((await request(s.socket, 'clear_question', seq + 1)).success, false);
        assert.deepEqual(await request(s.socket, 'clear_question', seq), {success: true});
        assert.equal((await request(s.socket, 'question_stat', {seq, questionIndex: 1})).success, false);
        assert.ok(!s.server.record().some((r) => r.ev === 'packet' && r.dir === 'out' && r.kind === 'event' &&
                                          ['start_question', 'end_question'].includes(r.name)),
                  'nothing echoed to the class holder');
        assert.ok(!s.server.record().some((r) => r.ev === 'unknown'));
    } finally {
        await s.close();
    }
});

test('the class holder\'s red packets: state, subjects, award, list and receiver pages', async () => {
    const s = await session({role: 'TEACHER', self: '10001',
                             changes: {redPacketSends: 2, redPacketMaxCoins: 4}});
    try {
        assert.deepEqual((await request(s.socket, 'red_packet_state')).data, [2, 4]);
        const subjects = (await request(s.socket, 'whole_interact_subject_target_user')).data;
        assert.deepEqual(subjects.WHOLE, ['10002', '10003', '10004']);
        assert.deepEqual(subjects.EXAM_CORRECT_RATE_100, ['10003']);
        assert.deepEqual((await request(s.socket, 'red_packet_list')).data, []);
        const award = (body) => request(s.socket, 'award_red_packet#1.9.0', body);
        // Lucky: at least one coin each, at most the maximum each.
        for (const [coins, desc] of [[2, 'red_packet_amount_excess'], [13, 'red_packet_amount_excess']]) {
            const refused = await award({redPacketSubject: 'WHOLE', coinAmount: coins, redPacketType: 'RANDOM'});
            assert.deepEqual(refused, {success: false, desc}, String(coins));
        }
        const sent = await award({redPacketSubject: 'WHOLE', coinAmount: 10, redPacketType: 'RANDOM'});
        assert.equal(sent.success, true);
        const [ts, seq] = sent.data;
        assert.ok(ts > 0 && seq > 0);
        assert.equal((await award({redPacketSubject: 'WHOLE', coinAmount: 3, redPacketType: 'EQUALITY'})).desc,
                     'red_packet_too_frequent');
        assert.deepEqual((await request(s.socket, 'red_packet_list')).data,
                         [{seq, ts, redPacketType: 'RANDOM'}]);
        const page = (await request(s.socket, 'red_packet_result_page', {seq, pageNum: 1})).data;
        assert.equal(page.totalPage, 1);
        assert.equal(page.grabCoinAmount, 10);
        assert.deepEqual(page.redPacketResults.map((r) => r.username), ['演示学生', '小明', '小红']);
        assert.ok(page.redPacketResults.every((r) => r.grabCoin >= 1 && r.grabCoin <= 4 && r.grabTS > ts));
        assert.equal(page.redPacketResults.filter((r) => r.bestLuck).length, 1);
        assert.equal((await request(s.socket, 'red_packet_result_page', {seq: seq + 99, pageNum: 1})).success,
                     false);
        assert.deepEqual((await request(s.socket, 'red_packet_state')).data, [1, 4]);
        // The coins reached the students' records.
        const users = (await request(s.socket, 'current_user_connect', {})).data.studentGroups[0].students;
        assert.equal(users.reduce((sum, u) => sum + u.coinCount, 0), 10);
    } finally {
        await s.close();
    }
});

test('the room\'s board: what the teacher loads and the page it turns to are answered again', async () => {
    const s = await session({role: 'TEACHER', self: '10001'});
    try {
        const board = async () => (await request(s.socket, 'current_whiteboard_data')).data;
        assert.deepEqual(await board(), {currentLoad: '', sliderCurrentPage: {}});
        const command = (name, payload) => request(s.socket, 'whiteboard_data', [0, 0, -1, name, payload, true]);
        // A turn before anything is loaded, or to no page, is kept nowhere.
        await command('!switch-slide', [4]);
        await command('!load-slides', ['doc-1', 1, 1, 'doc-1']);
        await command('!switch-slide', [-2]);
        await command('!switch-slide', ['2']);
        assert.deepEqual(await board(), {currentLoad: 'doc-1', sliderCurrentPage: {'doc-1': 0}});
        await command('!switch-slide', [1]);
        await command('!load-slides', ['draftboard', 1, 1, 'draftboard']);
        await command('!switch-slide', [6]);
        await command('!load-slides', ['doc-1', 1, 1, 'doc-1']);
        assert.deepEqual(await board(), {currentLoad: 'doc-1',
                                         sliderCurrentPage: {'doc-1': 1, draftboard: 6}});
        assert.equal((await request(s.socket, 'whiteboard_data', 'not a command')).success, true);
    } finally {
        await s.close();
    }
});

test('a red packet to one student: its state, refusals and the coins on the record', async () => {
    const s = await session({role: 'TEACHER', self: '10001',
                             changes: {specificRedPacketSends: 1, redPacketMaxCoins: 8}});
    try {
        assert.deepEqual((await request(s.socket, 'specific_red_packet_state')).data,
                         {remainAwardQuantity: 1, maxCoinAmount: 8});
        const award = (...args) => request(s.socket, 'award_specific_red_packet', ...args);
        for (const [args, desc] of [[['99999', 5], 'user_offline'], [['10002', 9], 'red_packet_amount_excess'],
                                    [['10002', 0], 'red_packet_amount_excess'], [['10002'], 'red_packet_amount_excess']])
            assert.deepEqual(await award(...args), {success: false, desc}, JSON.stringify(args));
        const sent = await award('10002', 5);
        assert.equal(sent.success, true);
        const [ts, seq] = sent.data;
        assert.ok(ts > 0 && seq > 0);
        assert.equal((await award('10002', 1)).desc, 'red_packet_remain_quantity_deficiency');
        assert.deepEqual((await request(s.socket, 'specific_red_packet_state')).data,
                         {remainAwardQuantity: 0, maxCoinAmount: 8});
        const users = (await request(s.socket, 'current_user_connect', {})).data.studentGroups[0].students;
        assert.equal(users.find((u) => u.userId === '10002').coinCount, 5);
    } finally {
        await s.close();
    }
});

test('a video PK: the teacher\'s ready, the server\'s PK from its seats to the closed result', async () => {
    const teacher = await session({role: 'TEACHER', self: '10001'});
    try {
        for (const body of [{vsCount: 0}, {vsCount: 4}, {vsCount: '1'}, undefined]) {
            const refused = await request(teacher.socket, 'pk_ready', body);
            assert.equal(refused.success, false, JSON.stringify(body));
        }
        const ready = await request(teacher.socket, 'pk_ready', {vsCount: 2});
        assert.equal(ready.success, true);
        assert.equal(ready.data.vsCount, 2);
        assert.equal(ready.data.state, 'READY');
        assert.equal((await request(teacher.socket, 'pk_ready', {vsCount: 1})).desc, '当前正在PK模式');
        assert.deepEqual((await request(teacher.socket, 'current_activity')).data.currPK,
                         {pkId: ready.data.pkId, state: 'READY'});
    } finally {
        await teacher.close();
    }
    const s = await session({changes: {signIn: false}});
    try {
        assert.equal((await request(s.socket, 'pk_ready', {vsCount: 1})).success, false, 'a student opens none');
        assert.equal((await s.server.action('pk_ready', {against: '99999'})).ok, false, 'no such student');
        assert.equal((await s.server.action('pk_start')).ok, false, 'no PK yet');
        const readyEvent = nextEvent(s.socket, 'pk_ready');
        const seats = nextEvent(s.socket, 'pk_add_user');
        assert.equal((await s.server.action('pk_ready', {against: '10003'})).ok, true);
        const [basic] = await readyEvent;
        assert.equal(basic.vsCount, 1);
        const [sides] = await seats;
        assert.deepEqual([sides.leftUsers.map((u) => u.userId), sides.rightUsers.map((u) => u.userId)],
                         [['10002'], ['10003']]);
        assert.equal((await s.server.action('pk_ready', {against: '10003'})).ok, false, 'one PK at a time');
        const pkId = basic.pkId;
        assert.equal((await request(s.socket, 'pk_basic_info', {pkId: pkId + 1})).success, false);
        assert.equal((await request(s.socket, 'pk_basic_info', {pkId})).data.state, 'READY');
        const started = nextEvent(s.socket, 'pk_start');
        assert.equal((await s.server.action('pk_start')).ok, true);
        assert.equal((await started)[0].state, 'BEGIN');
        assert.ok((await request(s.socket, 'pk_basic_info', {pkId})).data.beginTime > 0);
        const coins = nextEvent(s.socket, 'refresh_user_coin');
        assert.equal((await s.server.action('refresh_user_coin', {user: '10003', coins: 3})).ok, true);
        const [coin] = await coins;
        assert.equal(coin.userId, '10003');
        const ended = nextEvent(s.socket, 'pk_end');
        assert.equal((await s.server.action('pk_end')).ok, true);
        assert.deepEqual([(await ended)[0].state, (await ended)[0].uiState], ['CLOSE', 'UI_OPEN']);
        const result = (await request(s.socket, 'pk_result_info', {pkId})).data;
        assert.deepEqual([result.leftUsers[0].incStarBean, result.rightUsers[0].incStarBean], [0, 3]);
        assert.equal(result.rightUsers[0].coinCount - result.rightUsers[0].initCoinCount, 3);
        const closed = nextEvent(s.socket, 'pk_result_page_close');
        assert.equal((await s.server.action('pk_result_page_close')).ok, true);
        assert.deepEqual((await closed)[0], {pkId, uiForceClose: false});
        assert.equal((await request(s.socket, 'pk_users_info', {pkId})).success, false, 'the PK is over');
        assert.equal((await request(s.socket, 'current_activity')).data.currPK, undefined);
    } finally {
        await s.close();
    }
});

test('a question set is numbered from the lesson\'s first sequence number', async () => {
    const s = await session({role: 'TEACHER', self: '10001', changes: {firstQuestionSeq: 7}});
    try {
        const body = {category: 'SINGLE', questionInfos: [{type: 'SINGLE_CHOICE_QUESTION',
                                                           options: ['A', 'B', 'C', 'D'],
                                                           normOptions: ['B']}]};
        assert.deepEqual(await request(s.socket, 'start_question', body), {success: true, data: {seq: 7}});
        assert.equal((await request(s.socket, 'start_question', body)).data.seq, 8);
        for (const bad of [{}, {category: 'SINGLE', questionInfos: []}, {questionInfos: body.questionInfos}])
            assert.equal((await request(s.socket, 'start_question', bad)).success, false);
        // The server's own question for the students follows the same numbers.
        const next = nextEvent(s.socket, 'start_question');
        assert.equal((await s.server.action('start_question', {answer: 'C'})).ok, true);
        assert.equal((await next)[0].seq, 9);
        assert.deepEqual((await next)[0].questionInfos[0].normOptions, ['C']);
    } finally {
        await s.close();
    }
    const student = await session();
    try {
        assert.equal((await request(student.socket, 'start_question', {category: 'SINGLE',
                                                                        questionInfos: [{}]})).success,
                     false, 'only the teacher starts a question');
    } finally {
        await student.close();
    }
});

test('the roll call pages, filters and sorts the class', async () => {
    const s = await session({role: 'TEACHER', self: '10001',
                             changes: {signedOn: ['10002', '10003'], lateSignedOn: ['10003']}});
    try {
        const ask = (change = {}) => request(s.socket, 'muster_roster_list', {
            searchTutorId: null, searchOnline: null, searchUA: null, searchSignOnState: null,
            sortType: null, pageNum: 1, ...change});
        const names = (reply) => reply.data.studentStatises.map((r) => r.name);
        const all = await ask();
        assert.equal(all.success, true);
        assert.deepEqual([all.data.stuCount, all.data.onlineStuCount, all.data.signOnCount,
                          all.data.examCount, all.data.totalPage], [3, 3, 2, 0, 1]);
        assert.deepEqual(all.data.tutors, [{userId: '10005', name: '演示辅导', avatar: ''}]);
        assert.deepEqual(all.data.studentStatises[1], {
            name: '小明', online: true, signOnState: 'LATE_SIGN_ON', praiseCount: 0, coinCount: 0,
            examSubmitCount: 0, examCorrectCount: 0, version: '3.2.0', shouldUpgradeVersion: false,
            ua: 'IPAD'});
        const cases = [
            [{searchUA: 'IPAD'}, ['小明']],
            [{searchSignOnState: 'NO_SIGN_ON'}, ['小红']],
            [{searchSignOnState: 'PUNCTUAL_SIGN_ON'}, ['演示学生']],
            [{searchOnline: false}, []],
            [{searchTutorId: '10005'}, ['演示学生', '小明', '小红']],
            [{searchTutorId: 'nobody'}, []],
            [{pageNum: 5}, ['演示学生', '小明', '小红']],
        ];
        for (const [change, expected] of cases)
            assert.deepEqual(names(await ask(change)), expected, JSON.stringify(change));
        // Counts of the whole class stay whatever the filter.
        assert.equal((await ask({searchUA: 'IPAD'})).data.signOnCount, 2);
        await request(s.socket, 'praise', {praiseUserIds: ['10004', '10004', '10003']});
        assert.deepEqual(names(await ask({sortType: 'PRAISE_COUNT_DESC'})), ['小红', '小明', '演示学生']);
        assert.deepEqual(names(await ask({sortType: 'PRAISE_COUNT_ASC'})), ['演示学生', '小明', '小红']);
    } finally {
        await s.close();
    }
});

test('the class timer is found running after the start and ends by the server', async () => {
    const s = await session({role: 'TEACHER', self: '10001',
                             changes: {timer: {status: 'on', remainSeconds: 300, duration: 300}}});
    try {
        const before = await request(s.socket, 'init_connect', {});
        assert.equal('timerStatus' in before.data, false, 'no timer before the start');
        await request(s.socket, 'start_lesson', {});
        const after = (await request(s.socket, 'init_connect', {})).data;
        assert.equal(after.timerStatus, 'on');
        assert.equal(after.timerSettingDuration, 300);
        assert.ok(after.timerRemainSeconds > 290 && after.timerRemainSeconds <= 300);
        const ended = nextEvent(s.socket, 'timer_complete');
        assert.equal((await s.server.action('timer_complete')).ok, true);
        await ended;
        const done = (await request(s.socket, 'init_connect', {})).data;
        assert.deepEqual([done.timerStatus, done.timerRemainSeconds], ['complete', 0]);
    } finally {
        await s.close();
    }
    const plain = await session();
    try {
        assert.equal((await plain.server.action('timer_complete')).ok, false, 'no timer runs');
    } finally {
        await plain.close();
    }
});

test('the chat relays messages with their sender, the board keeps its page and strokes, both are given back', async () => {
    const s = await session();
    try {
        const teacher = nextEvent(s.socket, 'chat_message');
        assert.equal((await s.server.action('chat_message', {text: '同学们好'})).ok, true);
        const said = (await teacher)[0];
        assert.equal(said.content, '同学们好');
        assert.equal(said.type, 'TEXT');
        assert.deepEqual(said.sender, {userId: '10001', name: '演示老师', role: 'TEACHER', roleName: '老师'});
        assert.equal((await s.server.action('chat_message', {text: 'x', from: '99'})).ok, false);
        const own = nextEvent(s.socket, 'chat_message');
        const ack = await request(s.socket, 'chat_message', {type: 'TEXT', content: '老师好', time: 1});
        assert.equal(ack.success, true);
        assert.ok(ack.data.msgId && ack.data.time > 0);
        assert.equal((await own)[0].sender.userId, '10002');
        // An emoticon reaches the room with what names it.
        const emoticon = nextEvent(s.socket, 'chat_message');
        assert.equal((await request(s.socket, 'chat_message', {
            type: 'CHAT_EMOTICON', emoticonId: '1', emoticonSeriesId: '1', emoticonAlt: '微笑',
            content: 'http://127.0.0.1:9/emoticons/1.png', emoticonExtra: 5})).success, true);
        const heard = (await emoticon)[0];
        assert.equal(heard.type, 'CHAT_EMOTICON');
        assert.equal(heard.emoticonId, '1');
        assert.equal(heard.emoticonAlt, '微笑');
        assert.equal(heard.content, 'http://127.0.0.1:9/emoticons/1.png');
        assert.equal(heard.emoticonExtra, undefined);
        assert.equal((await request(s.socket, 'chat_message', {type: 'TEXT', content: ''})).success, false);
        assert.equal((await request(s.socket, 'chat_message', 'no object')).success, false);

        const board = async () => (await request(s.socket, 'current_whiteboard_data')).data;
        assert.deepEqual(await board(), {currentLoad: '', sliderCurrentPage: {}});
        // The server's turn with nothing loaded loads the lesson's courseware first.
        const commands = [];
        s.socket.on('whiteboard_data', (c) => commands.push(c));
        assert.equal((await s.server.action('turn_page', {page: 3})).ok, true);
        await recorded(s.server, (r) => r.ev === 'packet' && r.dir === 'out' &&
                                        r.name === 'whiteboard_data' && r.args[0][3] === '!switch-slide');
        await new Promise((r) => setTimeout(r, 100));
        assert.deepEqual(commands, [[0, 0, -1, '!load-slides', ['770001', 1, 1, '770001'], true],
                                    [0, 0, -1, '!switch-slide', [2], true]]);
        assert.deepEqual(await board(), {currentLoad: '770001', sliderCurrentPage: {770001: 2}});
        assert.equal((await s.server.action('turn_page', {page: 0})).ok, false);
        // A client's own board commands: load a board, switch its page; strokes
        // are relayed and kept with their board and page, a broken one is not.
        await request(s.socket, 'whiteboard_data', [0, 0, -1, '!load-slides', ['doc-1', 1, 1, 'doc-1'], true]);
        await request(s.socket, 'whiteboard_data', [0, 0, -1, '!switch-slide', [4], true]);
        const stroke = {tool: {type: 'brush'}, board: 'doc-1', page: 5, points: [[0, 0], [1, 1]]};
        await request(s.socket, 'whiteboard_data', [0, 0, -1, '!stroke', stroke, true]);
        await request(s.socket, 'whiteboard_data', [0, 0, -1, '!stroke', {points: 'none'}, true]);
        assert.equal((await request(s.socket, 'whiteboard_data', 'not a command')).success, true);
        assert.deepEqual(await board(), {currentLoad: 'doc-1', sliderCurrentPage: {770001: 2, 'doc-1': 4}});
        // Entering again, the pages ask for what was drawn and said.
        assert.deepEqual((await request(s.socket, 'whiteboard_history', {})).data, {strokes: [stroke]});
        const history = (await request(s.socket, 'chat_history', {})).data.messages;
        assert.deepEqual(history.map((m) => [m.type, m.sender.userId]),
                         [['TEXT', '10001'], ['TEXT', '10002'], ['CHAT_EMOTICON', '10002']]);
    } finally {
        await s.close();
    }
});

test('a self-study room: the announced lectures become a micro lesson, the start opens the room', async () => {
    const s = await session({role: 'TEACHER', self: '10001'});
    try {
        assert.deepEqual(await request(s.socket, 'microlesson_ready', {videoInfos: []}),
                         {success: false, desc: '没有可用的微课'});
        assert.deepEqual((await request(s.socket, 'microlesson_ready',
                                        {videoInfos: [{videoId: 501}, {videoId: 502}]})).data,
                         {microLessonId: 61});
        assert.deepEqual((await request(s.socket, 'studyroom_start',
                                        {useFreeStudy: true, microLessonId: 61, isMicroLessonReady: true})).data,
                         {studyRoomId: 31, microLessonId: 61, studyExamId: -1});
        assert.deepEqual((await request(s.socket, 'studyroom_start', {useFreeStudy: true})).data,
                         {studyRoomId: 31, microLessonId: -1, studyExamId: -1});
    } finally {
        await s.close();
    }
});

test('the server ends when its starter closes its stdin', async () => {
    const server = await startServer();
    const ended = new Promise((resolve) => server.proc.on('exit', (code) => resolve(code)));
    server.proc.stdin.end();  // what the starter's exit does to the pipe
    const timer = setTimeout(() => server.proc.kill('SIGKILL'), ceiling(10000));
    assert.equal(await ended, 0);
    clearTimeout(timer);
    assert.ok(server.record().some((r) => r.ev === 'stop'));
    rmSync(server.dir, {recursive: true, force: true});
});

test('every server step of the scenes names an action the server has', () => {
    const {actions} = require(path.join(top, 'demo', 'classroom', 'actions.js'));
    const dir = path.join(top, 'demo', 'scenes');
    const scenes = readdirSync(dir).filter((n) => n.endsWith('.json'));
    assert.ok(scenes.length > 0);
    for (const name of scenes) {
        const scene = JSON.parse(readFileSync(path.join(dir, name), 'utf8'));
        for (const step of scene.steps) {
            if ('server' in step) assert.ok(step.server in actions, name + ': ' + step.server);
        }
    }
});

test('the rank lists: students and groups by coins, the own place marked', async () => {
    const s = await session();
    try {
        const users = (await request(s.socket, 'rank_show', {selfClazz: false})).data;
        assert.equal(users.rankUsersCount, users.rankUsers.length);
        assert.ok(users.rankUsers.length > 0);
        users.rankUsers.forEach((r, i) => {
            assert.equal(r.rankNo, i + 1);
            if (i > 0) assert.ok(users.rankUsers[i - 1].coinCount >= r.coinCount);
        });
        assert.equal(users.myRankInfo.onRank, true);
        const groups = (await request(s.socket, 'rank_group_show', {appendSelfGroupRank: true})).data;
        assert.equal(groups.rankGroupsCount, groups.rankGroups.length);
        assert.deepEqual(groups.rankGroups.map((g) => g.rankNo), groups.rankGroups.map((g, i) => i + 1));
        assert.equal(groups.myGroupRankInfo.onRank, true);
        assert.ok(Number.isInteger(groups.myGroupRankInfo.groupSeq));
    } finally {
        await s.close();
    }
});

test('the random selection: begun and picked by the server or asked for, open on entering', async () => {
    const s = await session();
    try {
        const begun = nextEvent(s.socket, 'selector_begin');
        assert.equal((await s.server.action('selector_begin')).ok, true);
        const names = lessonData.groups.flatMap((g) => g.students.map((st) => st.name));
        assert.deepEqual((await begun)[0].allUserNames, names);
        const picked = nextEvent(s.socket, 'selector_student');
        assert.equal((await s.server.action('selector_student', {userId: '10003'})).ok, true);
        const pick = (await picked)[0];
        assert.deepEqual([pick.userInfo.userId, pick.userInfo.name], ['10003', '小明']);
        assert.deepEqual(pick.allUserNames, names);
        assert.equal((await s.server.action('selector_student', {userId: 'nobody'})).ok, false);
        // A client entering now finds it open with the last pick.
        const entered = (await request(s.socket, 'init_connect', {})).data;
        assert.deepEqual([entered.selectorOpen, entered.selectorUserId], [true, '10003']);
        assert.deepEqual(entered.selectorUserAllNames, names);
    } finally {
        await s.close();
    }
    const t = await session({role: 'TEACHER', self: '10001'});
    try {
        assert.equal('selectorOpen' in (await request(t.socket, 'init_connect', {})).data, false);
        assert.equal((await request(t.socket, 'selector_student', {})).success, false, 'not begun');
        assert.equal((await request(t.socket, 'selector_begin', {})).success, true);
        const pick = await request(t.socket, 'selector_student', {});
        assert.equal(pick.success, true);
        assert.equal(pick.data.userInfo.userId, '10002', 'the first online student');
        assert.equal((await request(t.socket, 'selector_close', {})).success, true);
        assert.equal('selectorOpen' in (await request(t.socket, 'init_connect', {})).data, false);
    } finally {
        await t.close();
    }
});

test('a scene\'s class rank: the whole course with the own student at its place, the own class alone', async () => {
    const rows = [
        {name: 'thirty, 12th, with coins', changes: {coins: {10002: 36, 10003: 12, 10004: 20},
                                                      classRank: {size: 30, ownPlace: 12}}, size: 30, place: 12},
        {name: 'the own student without coins', changes: {classRank: {size: 10, ownPlace: 4}}, size: 10, place: 4},
        {name: 'first', changes: {coins: {10002: 5}, classRank: {size: 8, ownPlace: 1}}, size: 8, place: 1},
        {name: 'fewer than the class', changes: {coins: {10003: 9}, classRank: {size: 2, ownPlace: 2}}, size: 3, place: 2},
        {name: 'no class rank', changes: {}, size: 3, place: 1},
    ];
    for (const row of rows) {
        const s = await session({changes: row.changes});
        try {
            const whole = (await request(s.socket, 'rank_show', {selfClazz: false})).data;
            assert.equal(whole.rankUsers.length, row.size, row.name);
            assert.equal(whole.rankUsersCount, row.size, row.name);
            const own = whole.rankUsers.findIndex((r) => r.userId === '10002');
            assert.equal(own + 1, row.place, row.name);
            assert.equal(whole.myRankInfo.rankNo, row.place, row.name);
            assert.equal(new Set(whole.rankUsers.map((r) => r.userId)).size, row.size, row.name);
            whole.rankUsers.forEach((r, i) => {
                if (i > 0) assert.ok(whole.rankUsers[i - 1].coinCount >= r.coinCount, row.name);
            });
            const own_class = (await request(s.socket, 'rank_show', {selfClazz: true})).data;
            assert.deepEqual(own_class.rankUsers.map((r) => r.userId).sort(), ['10002', '10003', '10004'],
                             row.name);
        } finally {
            await s.close();
        }
    }
});

test('the groups\' ranking after a quiz: the own group from its answers, the others as given', async () => {
    const s = await session({changes: {signIn: false}});
    try {
        assert.equal((await s.server.action('tool_question_rank')).ok, false, 'no quiz yet');
        const started = nextEvent(s.socket, 'start_question');
        await s.server.action('start_question', {answer: 'B'});
        const [quiz] = await started;
        await request(s.socket, 'submit_question', {submitResults: [{index: 1, resultOptions: ['B']}]},
                      quiz.seq);
        assert.equal((await s.server.action('tool_question_rank')).ok, false, 'the quiz still runs');
        await s.server.action('end_question');
        const ranked = nextEvent(s.socket, 'tool_question_rank');
        assert.equal((await s.server.action('tool_question_rank', {
            others: [{name: '第二组', percent: 50, coins: 4}, {name: '第三组'}]})).ok, true);
        const [rank] = await ranked;
        assert.equal(rank.rankGroupsCount, 3);
        assert.deepEqual(rank.rankGroups.map((g) => [g.rankNo, g.groupName, g.coinCount, g.percent]),
                         [[1, '第二组', 4, 50], [2, '第一组', 2, 33], [3, '第三组', 0, 0]]);
        assert.equal(rank.rankGroups[1].groupSeq, 0);
        assert.deepEqual(rank.myUserGroupRanks.map((u) => [u.userId, u.coinCount]),
                         [['10002', 2], ['10003', 0], ['10004', 0]]);
        assert.equal(rank.myGroupFullCoinAcquired, false);
    } finally {
        await s.close();
    }
});

test('the goods: entering after the start names the chosen ones, the switch sends them', async () => {
    const s = await session({changes: {spuIds: [11, '12']}});
    try {
        assert.ok(!('spuIds' in (await request(s.socket, 'init_connect', {})).data), 'not before the start');
        const started = nextEvent(s.socket, 'start_lesson');
        await s.server.action('start_lesson');
        await started;
        assert.deepEqual((await request(s.socket, 'init_connect', {})).data.spuIds, ['11', '12']);
        const on = nextEvent(s.socket, 'spu_window_switch');
        assert.equal((await s.server.action('spu_window_switch')).ok, true);
        assert.deepEqual(await on, [{switchOn: true, spuIds: ['11', '12']}]);
        const off = nextEvent(s.socket, 'spu_window_switch');
        assert.equal((await s.server.action('spu_window_switch', {on: false})).ok, true);
        assert.deepEqual(await off, [{switchOn: false, spuIds: ['11', '12']}]);
    } finally {
        await s.close();
    }
    const none = await session({role: 'TEACHER', self: '10001'});
    try {
        assert.equal((await none.server.action('spu_window_switch')).ok, false, 'no goods chosen');
        // The teacher's shop window recommends; the switch then sends those.
        assert.equal((await request(none.socket, 'set_spu_list', {spuIds: []})).success, false);
        assert.deepEqual(await request(none.socket, 'set_spu_list', {spuIds: ['13', 14]}),
                         {success: true, data: {spuIds: ['13', '14']}});
        const on = nextEvent(none.socket, 'spu_window_switch');
        assert.equal((await none.server.action('spu_window_switch')).ok, true);
        assert.deepEqual(await on, [{switchOn: true, spuIds: ['13', '14']}]);
    } finally {
        await none.close();
    }
});

test("a student's hand: the server takes hands_up and hands_down", async () => {
    const s = await session();
    try {
        assert.equal((await request(s.socket, 'hands_up')).success, true);
        assert.equal((await request(s.socket, 'hands_down')).success, true);
    } finally {
        await s.close();
    }
});


test('a team lesson: the choice panel with its teams, the move to the chosen team, the after-lesson ranks', async () => {
    const teamClass = {capacity: 3, startInMs: 3000,
                       teams: [{seq: 1, name: '第一组', students: ['10002', '10003']},
                               {seq: 2, name: '第二组', students: ['10004', '10005', '10006']},
                               {seq: 3, name: '第三组', students: ['10004']}]};
    const teamRank = {ownRankNo: 2, teams: [{seq: 1, name: '第一组', coins: 3, praises: 1, rankNo: 1},
                                            {seq: 3, name: '第三组', coins: 2, praises: 0, rankNo: 2, mine: true}],
                      members: [{userId: '10002', coins: 2, praises: 1}]};
    const s = await session({changes: {signIn: false, teamClass, teamRank}});
    try {
        const status = (await request(s.socket, 'group_allocate_status', {})).data;
        assert.equal(status.showGroupPanel, true);
        assert.equal(status.openManualChooseGroup, true);
        assert.equal(status.groupStudentCapacity, 3);
        assert.equal(status.standardStartTime - status.time, 3000);
        assert.deepEqual(status.allocatedStudentGroups.map((g) => [g.seq, g.students.map((u) => u.userId)]),
                         [[1, ['10002', '10003']], [2, ['10004', '10005', '10006']], [3, ['10004']]]);
        assert.equal(status.selectedStudentGroup.seq, 1);
        assert.equal(status.allocatedStudentGroups[0].students[0].occupyStatus, 'ASSIGNED');
        // A full team is refused by the server's reason; another seats the student after its last.
        assert.deepEqual(await request(s.socket, 'choose_allocated_group', {allocatedGroupSeq: 2}),
                         {success: false, desc: 'choose_allocated_group_member_exceed'});
        assert.deepEqual(await request(s.socket, 'choose_allocated_group', {allocatedGroupSeq: 3}),
                         {success: true, data: {allocatedGroupSeatIndex: 2}});
        assert.equal((await request(s.socket, 'choose_allocated_group', {allocatedGroupSeq: 9})).success, false);
        assert.equal((await request(s.socket, 'confirm_allocated_group')).success, true);
        const closed = nextEvent(s.socket, 'close_room');
        await s.server.action('close_room');
        await closed;
        const rank = (await request(s.socket, 'rank_group_show',
                                    {appendSelfGroupRank: true, scene: 'after_lesson'})).data;
        assert.equal(rank.showGroupRankPanel, true);
        assert.deepEqual(rank.rankGroups.map((g) => [g.groupSeq, g.rankNo]), [[1, 1], [3, 2]]);
        assert.deepEqual(rank.myGroupRankInfo, {groupSeq: 3, groupName: '第三组'});
        assert.equal(rank.myUserGroupRankNo, 2);
        assert.deepEqual(rank.myUserGroupRanks.map((u) => [u.userId, u.userName, u.coinCount]),
                         [['10002', '演示学生', 2]]);
        // In the lesson the groups' ranks keep their form.
        assert.ok(!('myUserGroupRanks' in (await request(s.socket, 'rank_group_show',
                                                         {appendSelfGroupRank: true})).data));
    } finally {
        await s.close();
    }
});

test('voice connections: the server names the connected students, the holder asks for their microphones', async () => {
    const s = await session({changes: {signIn: false}});
    try {
        const opened = nextEvent(s.socket, 'open_rt_voice');
        assert.equal((await s.server.action('open_rt_voice', {userIds: ['10003', '10004', '99']})).ok, true);
        assert.deepEqual((await opened)[0].openRTVoiceUserInfos.map((u) => [u.userId, u.name]),
                         [['10003', '小明'], ['10004', '小红']]);
        assert.equal((await s.server.action('open_rt_voice', {userIds: ['99']})).ok, false);
        const mic = await request(s.socket, 'on_user_mic', {userIds: ['10003', '10004']});
        assert.deepEqual(mic.data.onUsers, ['10003', '10004']);
    } finally {
        await s.close();
    }
});

test('after a lesson without team results the groups\' ranks answer no panel', async () => {
    const s = await session();
    try {
        const closed = nextEvent(s.socket, 'close_room');
        await s.server.action('close_room');
        await closed;
        const rank = await request(s.socket, 'rank_group_show', {appendSelfGroupRank: true, scene: 'after_lesson'});
        assert.deepEqual(rank, {success: true, data: {showGroupRankPanel: false}});
    } finally {
        await s.close();
    }
});

test('a raised hand: the holder hears it counted and the hands-up list names it', async () => {
    const s = await session({role: 'TEACHER', self: '10001'});
    try {
        const empty = (await request(s.socket, 'hands_up_list', {readOnly: false})).data;
        assert.equal(empty.handsUpCount, 0);
        assert.equal(empty.handsSum, 3);
        const raised = nextEvent(s.socket, 'hands_up');
        assert.equal((await s.server.action('hands_up', {userId: '10003'})).ok, true);
        assert.deepEqual((await raised)[0], {userId: '10003', handsUpCount: 1, handsSum: 3});
        const list = (await request(s.socket, 'hands_up_list', {readOnly: false})).data;
        assert.deepEqual(list.studentStatus.map((u) => [u.userId, u.onHand]),
                         [['10002', false], ['10003', true], ['10004', false]]);
        assert.equal(list.handsUpCount, 1);
        assert.equal((await s.server.action('hands_up', {userId: '99'})).ok, false);
    } finally {
        await s.close();
    }
});

test('the group room: its state, the open with the chosen seated, an application for that room only', async () => {
    const teacher = await session({role: 'TEACHER', self: '10001',
                                   changes: {drillRoom: {capacity: 2, unsupported: ['10004']}}});
    try {
        const state = await request(teacher.socket, 'drill_room_state');
        assert.deepEqual(state.data, {studentCapacity: 2, unsupportedUserIds: ['10004']});
        const opened = (await request(teacher.socket, 'open_drill_room',
                                      {userIds: ['10002', '10003', '10004']})).data;
        assert.deepEqual(opened.seatInfos.map((s) => [s.seatName, s.occupied, s.userId]),
                         [['1号', true, '10002'], ['2号', true, '10003']], 'as many as fit');
        assert.equal(opened.seatInfos[0].userInfo.userId, '10002');
        const room = (await request(teacher.socket, 'current_activity')).data.currDrillRoom;
        assert.equal(room.roomRealm, opened.roomRealm);
        assert.equal(room.inDrillRoom, true);
        assert.equal((await request(teacher.socket, 'drill_room_seat_info', {roomRealm: 'other'})).success, false);
        assert.equal((await request(teacher.socket, 'drill_room_seat_info',
                                    {roomRealm: opened.roomRealm})).data.seatInfos.length, 2);
        assert.deepEqual((await request(teacher.socket, 'drill_room_apply_user_info',
                                        {roomRealm: opened.roomRealm})).data, {applyUserInfos: []});
    } finally {
        await teacher.close();
    }
    const s = await session({changes: {signIn: false}});
    try {
        assert.equal((await request(s.socket, 'apply_join_drill_room', {roomRealm: 'x'})).success, false,
                     'no room yet');
        const event = nextEvent(s.socket, 'open_drill_room');
        assert.equal((await s.server.action('open_drill_room')).ok, true);
        const [open] = await event;
        assert.equal(open.seatInfos.length, 6);
        assert.deepEqual(open.seatInfos.filter((x) => x.occupied).map((x) => x.userId), ['10003', '10004']);
        assert.equal((await s.server.action('open_drill_room')).ok, false, 'one room at a time');
        const room = (await request(s.socket, 'current_activity')).data.currDrillRoom;
        assert.deepEqual([room.inDrillRoom, room.hasAppliedToJoin, room.studentCapacity], [false, false, 6]);
        assert.equal((await request(s.socket, 'apply_join_drill_room', {roomRealm: 'other'})).success, false);
        assert.equal((await request(s.socket, 'apply_join_drill_room', {roomRealm: open.roomRealm})).success, true);
        assert.equal((await request(s.socket, 'current_activity')).data.currDrillRoom.hasAppliedToJoin, true);
    } finally {
        await s.close();
    }
});

// The event names the signalling library emits requests with: the first
// text of each sending call (both texts of a choice between two), and the
// names a request picks into its event variable.
function clientRequestNames() {
    const names = new Set();
    const call = /\b(?:emitEvent|send|sendGuarded|sendRequest)\(\s*(?:m_controlImpl\s*,|session\s*,)?\s*([^,;]*)/g;
    const pick = /\bevent\s*=\s*([^;]*);/g;
    const literal = /"([a-z][a-z0-9_]*(?:#[0-9.]+)?)"/g;
    const walk = (dir) => {
        for (const entry of readdirSync(dir, {withFileTypes: true})) {
            const file = path.join(dir, entry.name);
            if (entry.isDirectory()) {
                if (entry.name !== 'sio') walk(file);  // the Socket.IO client itself
            } else if (entry.name.endsWith('.cpp')) {
                const text = readFileSync(file, 'utf8').replace(/\/\/[^\n]*/g, '');
                for (const re of [call, pick])
                    for (const m of text.matchAll(re))
                        for (const l of m[1].matchAll(literal)) names.add(l[1]);
            }
        }
    };
    walk(path.join(top, 'socket'));
    return [...names].sort();
}

test('every request the client can send has an answer builder', () => {
    const {builders} = require(path.join(top, 'demo', 'classroom', 'answers.js'));
    const names = clientRequestNames();
    // The list is read from the code: a few known ones show that it was.
    for (const known of ['init_connect', 'timer_begin', 'competitive_answer_begin', 'pk_start',
                         'award_red_packet#1.9.0', 'imitation_question_stat', 'on_user_mic#2.3.0'])
        assert.ok(names.includes(known), known);
    assert.deepEqual(names.filter((n) => !Object.prototype.hasOwnProperty.call(builders, n)), []);
});

test("the teacher's tools: the timer, the competitive answer, chat switches and the PK answer as the client reads them", async () => {
    const s = await session({role: 'TEACHER', self: '10001'});
    try {
        await request(s.socket, 'start_lesson', {});
        // The timer: begun, paused with its time, continued, and entering finds each.
        assert.equal((await request(s.socket, 'timer_begin', {remainTime: 120})).success, true);
        let state = (await request(s.socket, 'init_connect', {})).data;
        assert.deepEqual([state.timerStatus, state.timerSettingDuration], ['on', 120]);
        const paused = await request(s.socket, 'timer_pause', {remainTime: 100});
        assert.deepEqual(paused, {success: true, data: {remainTime: 100}});
        state = (await request(s.socket, 'init_connect', {})).data;
        assert.deepEqual([state.timerStatus, state.timerRemainSeconds], ['pause', 100]);
        assert.equal((await request(s.socket, 'timer_pause', {remainTime: 90})).success, false,
                     'a paused timer does not pause again');
        assert.deepEqual((await request(s.socket, 'timer_continue', {remainTime: 100})).data,
                         {remainTime: 100});
        assert.equal((await request(s.socket, 'timer_close', {})).success, true);
        assert.equal('timerStatus' in (await request(s.socket, 'init_connect', {})).data, false);
        assert.equal((await request(s.socket, 'timer_begin', {remainTime: -5})).success, false);

        // The competitive answer: a round with its version and times, then closed.
        const round = (await request(s.socket, 'competitive_answer_begin')).data;
        assert.equal(round.status, 'on');
        assert.ok(round.version && round.totalTime > round.readyTime && round.readyTime > 0);
        assert.deepEqual((await request(s.socket, 'competitive_answer_closed')).data,
                         {status: 'close', version: round.version});

        // One student's chat off: the switch list names him; the room's back on.
        assert.equal((await request(s.socket, 'off_chat', {userId: '10003'})).success, true);
        const muted = (await request(s.socket, 'off_chat_list', {})).data;
        assert.deepEqual(muted.filter((u) => !u.onChat).map((u) => u.userId), ['10003']);
        await request(s.socket, 'on_chat', {wholeRoom: true});
        assert.ok((await request(s.socket, 'off_chat_list', {})).data.every((u) => u.onChat));
        assert.equal((await request(s.socket, 'off_chat', {userId: 'nobody'})).success, false);

        // A PK: seated left and right, started, ended, its page closed.
        const pk = (await request(s.socket, 'pk_ready', {vsCount: 1})).data;
        assert.equal((await request(s.socket, 'pk_start', {pkId: pk.pkId})).success, false,
                     'nobody is seated');
        await request(s.socket, 'pk_add_user', {pkId: pk.pkId, userId: '10002', opsLeft: true, seat: 1});
        const seated = (await request(s.socket, 'pk_add_user',
                                      {pkId: pk.pkId, userId: '10003', opsLeft: false, seat: 1})).data;
        assert.deepEqual([seated.leftUsers.map((u) => u.userId), seated.rightUsers.map((u) => u.userId)],
                         [['10002'], ['10003']]);
        const started = (await request(s.socket, 'pk_start', {pkId: pk.pkId})).data;
        assert.equal(started.state, 'BEGIN');
        assert.equal(started.leftUsers.length, 1);
        assert.equal((await request(s.socket, 'pk_end', {pkId: pk.pkId})).data.state, 'CLOSE');
        assert.deepEqual((await request(s.socket, 'pk_result_page_close',
                                        {pkId: pk.pkId, uiForceClose: false})).data,
                         {pkId: pk.pkId, uiForceClose: false});
        assert.equal((await request(s.socket, 'pk_basic_info', {pkId: pk.pkId})).success, false);

        // The RTC room alone is the one entering gives.
        const room = (await request(s.socket, 'rtc_room_param', {})).data;
        const entered = (await request(s.socket, 'init_connect', {})).data.rtcRoom;
        assert.deepEqual(room, entered);
        assert.ok(!s.server.record().some((r) => r.ev === 'unknown' || r.ev === 'error'));
    } finally {
        await s.close();
    }
});
