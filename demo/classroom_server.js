'use strict';
// The demo's classroom server: one lesson, one client at a time, no
// persistence. It is not a classroom server; it keeps the demo lesson's
// state (classroom/lesson.js), answers every request from it through the
// answer builders (classroom/answers.js) and runs the server's own actions
// (classroom/actions.js) when the demo's driver asks.
//
//   node classroom_server.js --lesson FILE --role STUDENT|TEACHER --self ID
//                            --record FILE [--port N]
//
// Environment: KTVO_DEMO_TOKEN, the access token the client must connect
// with (per run; never on a command line, never written to the record).
//
// Listens on 127.0.0.1 only, WebSocket transport only. Prints
// {"ev":"listening","port":N} on stdout when ready. Reads commands as JSON
// lines on stdin ({"id": N, "do": action, ...params}) and answers each with
// {"id": N, "ok": bool, "error": text} on stdout; ends when stdin closes,
// on SIGTERM/SIGINT or when its parent goes away. Writes every Socket.IO
// packet both ways, the connections, the actions and every request that met
// no answer builder ({"ev": "unknown"}) as JSON lines to the record file.
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const readline = require('readline');
const { Lesson } = require('./classroom/lesson');
const { builders } = require('./classroom/answers');
const { actions } = require('./classroom/actions');

function loadSocketIo() {
  // The test peers' package, installed by scripts/setup.sh.
  const local = path.join(__dirname, '..', 'tests', 'node_modules', 'socket.io');
  try {
    return require(local);
  } catch (e) {
    return require('socket.io');
  }
}
const { Server } = loadSocketIo();

function parseArgs(argv) {
  const opts = { port: 0 };
  const keys = { '--lesson': 'lesson', '--role': 'role', '--self': 'self', '--record': 'record',
                 '--port': 'port' };
  for (let i = 0; i < argv.length; i += 2) {
    const key = keys[argv[i]];
    if (!key || argv[i + 1] === undefined) {
      process.stderr.write('classroom_server: unknown option ' + argv[i] + '\n');
      process.exit(2);
    }
    opts[key] = key === 'port' ? Number(argv[i + 1]) : argv[i + 1];
  }
  if (!opts.lesson || !opts.record || !opts.role || !opts.self) {
    process.stderr.write('classroom_server: --lesson, --role, --self and --record are required\n');
    process.exit(2);
  }
  return opts;
}

const opts = parseArgs(process.argv.slice(2));
let lesson;
try {
  lesson = new Lesson(JSON.parse(fs.readFileSync(opts.lesson, 'utf8')), opts.role, opts.self);
} catch (e) {
  process.stderr.write('classroom_server: cannot read the lesson ' + opts.lesson + ': ' + e.message + '\n');
  process.exit(2);
}

const expectedToken = process.env.KTVO_DEMO_TOKEN || '';
const startedAt = Date.now();
const recordFd = fs.openSync(opts.record, 'w');

function record(entry) {
  entry.t = Date.now() - startedAt;
  fs.writeSync(recordFd, JSON.stringify(entry) + '\n');
}

function sameText(a, b) {
  const x = Buffer.from(String(a));
  const y = Buffer.from(String(b));
  return x.length === y.length && crypto.timingSafeEqual(x, y);
}

// The connection query the client sends; the first key that does not hold
// names the refusal, null when the query is good.
function queryFault(q) {
  if (q.get('lessonUID') !== String(lesson.lessonId)) return 'lessonUID';
  if (q.get('role') !== opts.role) return 'role';
  if (!expectedToken || !sameText(q.get('token') || '', expectedToken)) return 'token';
  if (!q.get('version')) return 'version';
  if (q.get('ua') !== 'QT_PC') return 'ua';
  if (q.get('bu') !== 'VO') return 'bu';
  return null;
}

function visibleQuery(q) {
  const o = {};
  for (const [k, v] of q.entries()) {
    if (k === 'EIO' || k === 'transport' || k === 't') continue;
    o[k] = k === 'token' ? '(hidden)' : v;
  }
  return o;
}

const server = http.createServer((req, res) => {
  res.writeHead(404);
  res.end();
});
const io = new Server(server, { transports: ['websocket'], allowUpgrades: false, serveClient: false });

io.use((socket, next) => {
  const q = new URL(socket.request.url, 'http://127.0.0.1').searchParams;
  const fault = queryFault(q);
  if (fault) {
    record({ ev: 'refused', key: fault, query: visibleQuery(q) });
    const err = new Error('connection refused');
    err.data = { key: fault };
    return next(err);
  }
  next();
});

let current = null;  // the connected socket
const rtcToken = crypto.randomBytes(12).toString('hex');

function emitEvent(name, args) {
  if (!current) {
    record({ ev: 'dropped', name, reason: 'no client' });
    return;
  }
  record({ ev: 'packet', dir: 'out', kind: 'event', name, args });
  current.emit(name, ...args);
}

// What builders and actions may use; their events go out after the
// acknowledgement, in order. `args` are the request's arguments, for the few
// requests that send more than a body.
function context(queue, args) {
  return {
    args: args || [],
    now: () => Date.now(),
    rtcToken,
    emit: (name, ...args) => queue.push([name, args]),
  };
}

function flush(queue) {
  for (const [name, args] of queue) emitEvent(name, args);
}

// What a request without an answer gets, as a real room's failure reads:
// the client shows its own failure text with it. Why it failed is in the
// record only.
const SERVER_ERROR = Object.freeze({ success: false, desc: '服务器繁忙，请稍后再试', msg: '服务器繁忙，请稍后再试' });

function answerRequest(name, args, ack) {
  const builder = Object.prototype.hasOwnProperty.call(builders, name) ? builders[name] : null;
  const queue = [];
  let reply;
  if (!builder) {
    record({ ev: 'unknown', name, ack: !!ack, why: 'the demo server has no answer for ' + name });
    reply = SERVER_ERROR;
  } else {
    try {
      reply = builder(lesson, args[0], context(queue, args));
    } catch (e) {
      record({ ev: 'error', name, message: e.message });
      reply = SERVER_ERROR;
    }
  }
  if (ack) {
    record({ ev: 'packet', dir: 'out', kind: 'ack', name, args: [reply] });
    ack(reply);
  }
  flush(queue);
  record({ ev: 'state', stage: lesson.stage });
}

io.on('connection', (socket) => {
  const q = new URL(socket.request.url, 'http://127.0.0.1').searchParams;
  record({ ev: 'connect', id: socket.id, query: visibleQuery(q) });
  current = socket;
  socket.onAny((name, ...args) => {
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    record({ ev: 'packet', dir: 'in', kind: 'event', name, args, ack: !!ack });
    answerRequest(name, args, ack);
  });
  socket.on('disconnect', (reason) => {
    record({ ev: 'disconnect', id: socket.id, reason });
    if (current === socket) current = null;
  });
});

function runCommand(line) {
  let cmd;
  try {
    cmd = JSON.parse(line);
  } catch (e) {
    process.stdout.write(JSON.stringify({ ok: false, error: 'bad command: ' + e.message }) + '\n');
    return;
  }
  const action = Object.prototype.hasOwnProperty.call(actions, cmd.do) ? actions[cmd.do] : null;
  let error = action ? undefined : 'no such action: ' + cmd.do;
  const queue = [];
  if (action) {
    try {
      error = action(lesson, cmd, context(queue));
    } catch (e) {
      error = e.message;
    }
  }
  record({ ev: 'action', name: cmd.do, ok: !error, error, stage: lesson.stage });
  if (!error) flush(queue);
  process.stdout.write(JSON.stringify({ id: cmd.id, ok: !error, error }) + '\n');
}

function stop(code) {
  record({ ev: 'stop' });
  io.close();
  server.close();
  fs.closeSync(recordFd);
  process.exit(code);
}
process.on('SIGTERM', () => stop(0));
process.on('SIGINT', () => stop(0));
process.stdout.on('error', () => {});

// Nobody to serve once the starter is gone: its end of stdin closes, or the
// server is handed to another parent.
const commands = readline.createInterface({ input: process.stdin });
commands.on('line', (line) => { if (line.trim()) runCommand(line); });
commands.on('close', () => stop(0));
const parent = process.ppid;
if (parent > 1) {
  setInterval(() => {
    if (process.ppid !== parent) stop(0);
  }, 1000).unref();
}

server.listen(opts.port, '127.0.0.1', () => {
  const port = server.address().port;
  record({ ev: 'listening', port, role: opts.role, lessonId: lesson.lessonId });
  process.stdout.write(JSON.stringify({ ev: 'listening', port }) + '\n');
});
