'use strict';
// The demo's scripted classroom server: one lesson, one role, no persistence.
// It is not a classroom server; it plays a lesson script against one client.
//
//   node classroom_server.js --script lesson-student.json --record FILE [--port N]
//                            [--stdin-lifeline]
//
// Environment: KTVO_DEMO_TOKEN, the access token the client must connect
// with (per run; never on a command line, never written to the record).
//
// Listens on 127.0.0.1 only, WebSocket transport only. Prints
// {"ev":"listening","port":N} on stdout when ready. Writes every Socket.IO
// packet both ways, the connections and the script's progress as JSON lines
// to the record file. Ends on SIGTERM/SIGINT, when its parent goes away
// or, with --stdin-lifeline, when its stdin closes.
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');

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
  for (let i = 0; i < argv.length; i++) {
    const key = argv[i];
    const value = argv[i + 1];
    if (key === '--script') opts.script = value;
    else if (key === '--record') opts.record = value;
    else if (key === '--port') opts.port = Number(value);
    else if (key === '--stdin-lifeline') {
      opts.lifeline = true;
      continue;
    }
    else {
      process.stderr.write('classroom_server: unknown option ' + key + '\n');
      process.exit(2);
    }
    i++;
  }
  if (!opts.script || !opts.record) {
    process.stderr.write('classroom_server: --script and --record are required\n');
    process.exit(2);
  }
  return opts;
}

const opts = parseArgs(process.argv.slice(2));
let script;
try {
  script = JSON.parse(fs.readFileSync(opts.script, 'utf8'));
} catch (e) {
  process.stderr.write('classroom_server: cannot read the script ' + opts.script + ': ' + e.message + '\n');
  process.exit(2);
}
if (!Array.isArray(script.steps) || !script.role || script.lessonId === undefined) {
  process.stderr.write('classroom_server: the script needs "role", "lessonId" and "steps"\n');
  process.exit(2);
}

const expectedToken = process.env.KTVO_DEMO_TOKEN || '';
const startedAt = Date.now();
const recordFd = fs.openSync(opts.record, 'w');

function record(entry) {
  entry.t = Date.now() - startedAt;
  fs.writeSync(recordFd, JSON.stringify(entry) + '\n');
}

// Per-run values the script refers to: "$name" stands for the value itself
// (keeping its type), "{name}" inside a text for its text.
const vars = {
  lessonId: script.lessonId,
  rtcToken: crypto.randomBytes(12).toString('hex'),
};

function fill(value) {
  if (typeof value === 'string') {
    if (value === '$now') return Date.now();
    if (value.length > 1 && value[0] === '$' && Object.prototype.hasOwnProperty.call(vars, value.slice(1)))
      return vars[value.slice(1)];
    return value.replace(/\{([A-Za-z]+)\}/g, (all, name) =>
      Object.prototype.hasOwnProperty.call(vars, name) ? String(vars[name]) : all);
  }
  if (Array.isArray(value)) return value.map(fill);
  if (value && typeof value === 'object') {
    const o = {};
    for (const k of Object.keys(value)) o[k] = fill(value[k]);
    return o;
  }
  return value;
}

function sameText(a, b) {
  const x = Buffer.from(String(a));
  const y = Buffer.from(String(b));
  return x.length === y.length && crypto.timingSafeEqual(x, y);
}

// The connection query the client sends; the first key that does not hold
// names the refusal, null when the query is good.
function queryFault(q) {
  if (q.get('lessonUID') !== String(script.lessonId)) return 'lessonUID';
  if (q.get('role') !== script.role) return 'role';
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

// ---- The script ----------------------------------------------------------------
// Steps run in order: {"ack": name, "data"|"reply"} waits for that request
// and answers it; {"answer": name, ...} answers it now or when it comes and
// goes on, with "always": true every time it comes from then on;
// {"wait": name} waits until that request has come; {"sleep": ms};
// {"emit": name, "args": [...]}. A request no step is left to answer gets
// {"success": true, "data": {}}.

let current = null;      // the connected socket
const pending = [];      // requests held for an "ack" step: {name, args, ack, socket}
let stepIndex = 0;
let stepTimer = null;
let waitingFor = null;   // the request name the script waits for
const answers = new Map(); // name -> replies of "answer" steps, for requests still to come
const standing = new Map(); // name -> the "always" answer step, for every later request

function heldNames() {
  const names = new Set();
  for (let i = stepIndex; i < script.steps.length; i++) {
    const step = script.steps[i];
    if (step.ack) names.add(step.ack);
    if (step.answer) names.add(step.answer);
  }
  return names;
}

function replyOf(step) {
  return step.reply !== undefined ? fill(step.reply) : { success: true, data: fill(step.data === undefined ? {} : step.data) };
}

function answer(req, reply) {
  const args = Array.isArray(reply) ? reply : [reply];
  record({ ev: 'packet', dir: 'out', kind: 'ack', name: req.name, args });
  req.ack(...args);
}

function takePending(name) {
  const i = pending.findIndex((r) => r.name === name);
  return i < 0 ? null : pending.splice(i, 1)[0];
}

function emitEvent(name, args) {
  if (!current) {
    record({ ev: 'dropped', name, reason: 'no client' });
    return;
  }
  record({ ev: 'packet', dir: 'out', kind: 'event', name, args });
  current.emit(name, ...args);
}

function runSteps() {
  stepTimer = null;
  while (stepIndex < script.steps.length) {
    const step = script.steps[stepIndex];
    if (step.sleep !== undefined) {
      stepIndex++;
      stepTimer = setTimeout(runSteps, Math.max(0, Number(step.sleep) || 0));
      return;
    }
    if (step.answer) {
      // Answers the request now or when it comes, without holding the script.
      const req = takePending(step.answer);
      if (step.always) {
        // A state the client asks for again and again (after each
        // init-connect): the same answer each time.
        standing.set(step.answer, step);
        if (req) answer(req, replyOf(step));
      } else if (req) answer(req, replyOf(step));
      else {
        if (!answers.has(step.answer)) answers.set(step.answer, []);
        answers.get(step.answer).push(step);
      }
      stepIndex++;
      continue;
    }
    const wanted = step.wait || step.ack;
    if (wanted) {
      const seen = step.wait ? arrived.get(wanted) || 0 : 0;
      if (step.wait && seen > 0) {
        arrived.set(wanted, seen - 1);
      } else if (step.ack) {
        const req = takePending(step.ack);
        if (!req) {
          waitingFor = wanted;
          return;
        }
        answer(req, replyOf(step));
        if (arrived.get(wanted) > 0) arrived.set(wanted, arrived.get(wanted) - 1);
      } else {
        waitingFor = wanted;
        return;
      }
      waitingFor = null;
      record({ ev: 'step', index: stepIndex, done: wanted });
      stepIndex++;
      continue;
    }
    if (step.emit) {
      emitEvent(step.emit, fill(step.args || []));
      record({ ev: 'step', index: stepIndex, done: step.emit });
      stepIndex++;
      continue;
    }
    record({ ev: 'error', message: 'step ' + stepIndex + ' has no action' });
    stepIndex++;
  }
  record({ ev: 'script_done' });
}

// Requests that arrived and that a "wait" step has not taken yet, by name.
const arrived = new Map();

io.on('connection', (socket) => {
  const q = new URL(socket.request.url, 'http://127.0.0.1').searchParams;
  record({ ev: 'connect', id: socket.id, query: visibleQuery(q) });
  current = socket;
  socket.onAny((name, ...args) => {
    const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    record({ ev: 'packet', dir: 'in', kind: 'event', name, args, ack: !!ack });
    arrived.set(name, (arrived.get(name) || 0) + 1);
    if (ack) {
      const req = { name, args, ack, socket };
      const queued = answers.get(name);
      if (queued && queued.length) answer(req, replyOf(queued.shift()));
      else if (heldNames().has(name)) pending.push(req);
      else if (standing.has(name)) answer(req, replyOf(standing.get(name)));
      else answer(req, { success: true, data: {} });
    }
    if (waitingFor === name && !stepTimer) runSteps();
  });
  socket.on('disconnect', (reason) => {
    record({ ev: 'disconnect', id: socket.id, reason });
    for (let i = pending.length - 1; i >= 0; i--) {
      if (pending[i].socket === socket) pending.splice(i, 1);
    }
    if (current === socket) current = null;
  });
});

// "wait" steps count requests from the start of the run, so one that came
// before its step is not missed; "ack" steps take held requests.
function stop(code) {
  if (stepTimer) clearTimeout(stepTimer);
  record({ ev: 'stop' });
  io.close();
  server.close();
  fs.closeSync(recordFd);
  process.exit(code);
}
process.on('SIGTERM', () => stop(0));
process.on('SIGINT', () => stop(0));
process.stdout.on('error', () => {});

// Nobody to serve once the starter is gone: its end of stdin closes, or
// the server is handed to another parent.
if (opts.lifeline) {
  process.stdin.on('end', () => stop(0));
  process.stdin.on('error', () => stop(0));
  process.stdin.resume();
}
const parent = process.ppid;
if (parent > 1) {
  setInterval(() => {
    if (process.ppid !== parent) stop(0);
  }, 1000).unref();
}

server.listen(opts.port, '127.0.0.1', () => {
  const port = server.address().port;
  record({ ev: 'listening', port, role: script.role, lessonId: script.lessonId });
  process.stdout.write(JSON.stringify({ ev: 'listening', port }) + '\n');
  runSteps();
});
