// The demo's classroom server (demo/classroom_server.js) against a small
// Socket.IO client from the test peers' packages. Run with node's test runner.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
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

// Starts the server on a script; resolves with {port, proc, record()}.
function startServer(script, env = {}) {
    const dir = mkdtempSync(path.join(tmpdir(), 'ktvo-demo-server-'));
    let scriptFile = script;
    if (typeof script !== 'string') {
        scriptFile = path.join(dir, 'lesson.json');
        writeFileSync(scriptFile, JSON.stringify(script));
    }
    const recordFile = path.join(dir, 'record.jsonl');
    const proc = spawn(process.execPath,
                       [path.join(top, 'demo', 'classroom_server.js'), '--script', scriptFile,
                        '--record', recordFile],
                       {env: {...process.env, KTVO_DEMO_TOKEN: TOKEN, ...env},
                        stdio: ['ignore', 'pipe', 'inherit']});
    const record = () => readFileSync(recordFile, 'utf8').split('\n').filter(Boolean)
                             .map((l) => JSON.parse(l));
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('the server did not listen')), ceiling(10000));
        let text = '';
        proc.stdout.on('data', (d) => {
            text += d;
            const line = text.split('\n')[0];
            if (!text.includes('\n')) return;
            clearTimeout(timer);
            resolve({port: JSON.parse(line).port, proc, record, recordFile});
        });
        proc.on('exit', (code) => reject(new Error('the server ended with ' + code)));
    });
}

function stopServer(server) {
    return new Promise((resolve) => {
        if (server.proc.exitCode !== null) return resolve(server.proc.exitCode);
        server.proc.on('exit', (code) => resolve(code));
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

const goodQuery = (script) => ({lessonUID: String(script.lessonId), role: script.role, token: TOKEN,
                                version: '2.4', ua: 'QT_PC', bu: 'VO'});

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

const tiny = {
    role: 'STUDENT', lessonId: 42,
    steps: [
        {answer: 'lecturer_status', data: {time: '$now', lecturer: '{lessonId}-x'}},
        {ack: 'init_connect', data: {rtcRoom: {roomId: 1, uid: 7, token: '{rtcToken}'},
                                     lessonUID: '$lessonId'}},
        {sleep: 50},
        {emit: 'start_lesson', args: []},
        {wait: 'sign_on'},
        {emit: 'praise', args: [{praiseInfos: [{userId: '7'}]}]},
        {ack: 'init_connect', data: {realmStage: 'LESSON_STARTED'}},
        {emit: 'lesson_completed', args: []},
    ],
};

test('the connection query is checked key by key', async () => {
    const server = await startServer(tiny);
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
            const socket = connect(server.port, {...goodQuery(tiny), ...change});
            await assert.rejects(connected(socket), /refused/, key);
            socket.close();
        }
        const refused = server.record().filter((r) => r.ev === 'refused').map((r) => r.key);
        assert.deepEqual(refused, cases.map((c) => c[0]));
        const socket = connect(server.port, goodQuery(tiny));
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
    const server = await startServer(tiny, {KTVO_DEMO_TOKEN: ''});
    try {
        const socket = connect(server.port, {...goodQuery(tiny), token: ''});
        await assert.rejects(connected(socket), /refused/);
        socket.close();
    } finally {
        await stopServer(server);
    }
});

test('the script answers, holds, emits and records in order', async () => {
    const server = await startServer(tiny);
    const socket = connect(server.port, goodQuery(tiny));
    try {
        await connected(socket);
        // A request no step answers gets the default answer.
        assert.deepEqual(await request(socket, 'whiteboard_page', {}), {success: true, data: {}});
        // An "answer" step answers whenever the request comes; values are filled in.
        const status = await request(socket, 'lecturer_status', {});
        assert.equal(status.success, true);
        assert.equal(typeof status.data.time, 'number');
        assert.equal(status.data.lecturer, '42-x');
        // A second one has no step left: the default answer.
        assert.deepEqual(await request(socket, 'lecturer_status', {}), {success: true, data: {}});

        const started = nextEvent(socket, 'start_lesson');
        const init = await request(socket, 'init_connect', {});
        assert.equal(init.data.lessonUID, 42);
        assert.match(init.data.rtcRoom.token, /^[0-9a-f]{24}$/);
        await started;

        // The second init_connect is held until its step: after "sign_on".
        let secondAnswered = false;
        const second = request(socket, 'init_connect', {}).then((a) => { secondAnswered = true; return a; });
        await new Promise((r) => setTimeout(r, 200));
        assert.equal(secondAnswered, false);
        const praised = nextEvent(socket, 'praise');
        const completed = nextEvent(socket, 'lesson_completed');
        await request(socket, 'sign_on');
        assert.deepEqual((await praised)[0], {praiseInfos: [{userId: '7'}]});
        assert.equal((await second).data.realmStage, 'LESSON_STARTED');
        await completed;
        await request(socket, 'normal_disconnect', {reason: 'LESSON_COMPLETED'});
        await recorded(server, (r) => r.ev === 'packet' && r.dir === 'out' && r.name === 'normal_disconnect');

        const packets = server.record().filter((r) => r.ev === 'packet')
                              .map((r) => r.dir + ' ' + r.kind + ' ' + r.name);
        assert.deepEqual(packets, [
            'in event whiteboard_page', 'out ack whiteboard_page',
            'in event lecturer_status', 'out ack lecturer_status',
            'in event lecturer_status', 'out ack lecturer_status',
            'in event init_connect', 'out ack init_connect', 'out event start_lesson',
            'in event init_connect', 'in event sign_on', 'out ack sign_on', 'out event praise',
            'out ack init_connect', 'out event lesson_completed',
            'in event normal_disconnect', 'out ack normal_disconnect',
        ]);
        const disconnect = server.record().find((r) => r.name === 'normal_disconnect');
        assert.deepEqual(disconnect.args, [{reason: 'LESSON_COMPLETED'}]);
        assert.ok(server.record().some((r) => r.ev === 'script_done'));
    } finally {
        socket.close();
        assert.equal(await stopServer(server), 0);
    }
});

test('the shipped lessons answer the entering requests with the keys the client reads', async () => {
    for (const role of ['student', 'teacher']) {
        const file = path.join(top, 'demo', 'lesson-' + role + '.json');
        const script = JSON.parse(readFileSync(file, 'utf8'));
        const server = await startServer(file);
        const socket = connect(server.port, goodQuery(script));
        try {
            await connected(socket);
            const group = await request(socket, 'group_allocate_status');
            assert.equal(group.data.showGroupPanel, false, role);
            const init = await request(socket, 'init_connect', {});
            assert.equal(init.data.progress, 'IN_LESSON');
            assert.equal(init.data.realmStage, 'LESSON_NOT_START');
            const room = init.data.rtcRoom;
            assert.ok(room.roomId > 0 && room.uid > 0 && room.appId && room.token, role);
            const stage = init.data.onWallStudents.map((u) => u.position.position);
            assert.deepEqual(stage, ['table', 'table', 'wall']);
            // Stage users that are not the own user are stand-in users, by uid.
            const remote = new Set(script.remoteUsers.map((u) => String(u.uid)));
            for (const user of init.data.onWallStudents) {
                if (user.userId !== String(room.uid)) assert.ok(remote.has(user.userId), user.userId);
            }
            assert.equal(script.account.uid, String(room.uid));
            const lecturer = await request(socket, 'lecturer_status', {});
            assert.equal(typeof lecturer.data.lecturerStartTime, 'number');
            assert.equal(lecturer.data.groupStudentCapacity, 6);
            const activity = await request(socket, 'current_activity');
            assert.deepEqual(activity.data.currSignOn, {signOnCount: 0});
            const started = nextEvent(socket, 'start_lesson');
            const users = await request(socket, 'current_user_connect', {realm: ''});
            assert.equal(users.data.teacher.userId, '10001');
            assert.equal(users.data.tutors.length, 1);
            assert.equal(users.data.studentGroups[0].students.length, 3);
            await started;
            const again = await request(socket, 'init_connect', {});
            assert.equal(again.data.realmStage, 'LESSON_STARTED');
        } finally {
            socket.close();
            await stopServer(server);
        }
    }
});

test('with a stdin lifeline the server ends when its starter goes away', async () => {
    const dir = mkdtempSync(path.join(tmpdir(), 'ktvo-demo-orphan-'));
    const scriptFile = path.join(dir, 'lesson.json');
    writeFileSync(scriptFile, JSON.stringify(tiny));
    const proc = spawn(process.execPath,
                       [path.join(top, 'demo', 'classroom_server.js'), '--script', scriptFile,
                        '--record', path.join(dir, 'record.jsonl'), '--stdin-lifeline'],
                       {stdio: ['pipe', 'pipe', 'inherit']});
    await new Promise((resolve) => proc.stdout.once('data', resolve));
    const ended = new Promise((resolve) => proc.on('exit', (code) => resolve(code)));
    proc.stdin.end();  // what the starter's exit does to the pipe
    const timer = setTimeout(() => proc.kill('SIGKILL'), ceiling(10000));
    assert.equal(await ended, 0);
    clearTimeout(timer);
});
