'use strict';
// Loopback Socket.IO test server on the reference npm package.
//
//   node sio_server.js '<options JSON>'
// options: tls {key, cert, maxVersion?}, pingInterval, pingTimeout,
//          maxHttpBufferSize, quiet (no packet records)
//
// Prints one JSON record per line on stdout: {"ev":"listening","port":N} first,
// then engine sessions, every engine-level packet both ways, Socket.IO
// connections, events and acknowledgements. Takes JSON commands, one per
// line, on stdin; a command with "seq" is answered by {"ev":"done","seq":..}.
// Ends on {"cmd":"stop"} or when stdin closes.
const fs = require('fs');
const http = require('http');
const https = require('https');
const { Server } = require('socket.io');

const opts = JSON.parse(process.argv[2] || '{}');
const quiet = !!opts.quiet;

// The test process went away: nothing left to report to.
process.stdout.on('error', () => process.exit(0));

const { out, serve } = require('./command_loop');

// Buffers travel as {"$bin": base64} in records and commands.
function encodeArgs(v) {
  if (Buffer.isBuffer(v) || v instanceof ArrayBuffer || ArrayBuffer.isView(v)) {
    return { $bin: Buffer.from(v.buffer ? v.buffer.slice(v.byteOffset, v.byteOffset + v.byteLength) : v).toString('base64') };
  }
  if (Array.isArray(v)) return v.map(encodeArgs);
  if (v && typeof v === 'object') {
    const o = {};
    for (const k of Object.keys(v)) o[k] = encodeArgs(v[k]);
    return o;
  }
  return v;
}

function decodeArgs(v) {
  if (Array.isArray(v)) return v.map(decodeArgs);
  if (v && typeof v === 'object') {
    if (typeof v.$bin === 'string' && Object.keys(v).length === 1) return Buffer.from(v.$bin, 'base64');
    const o = {};
    for (const k of Object.keys(v)) o[k] = decodeArgs(v[k]);
    return o;
  }
  return v;
}

let server;
if (opts.tls) {
  const tlsOpts = { key: fs.readFileSync(opts.tls.key), cert: fs.readFileSync(opts.tls.cert) };
  if (opts.tls.maxVersion) tlsOpts.maxVersion = opts.tls.maxVersion;
  if (opts.tls.minVersion) tlsOpts.minVersion = opts.tls.minVersion;
  if (opts.tls.ciphers) tlsOpts.ciphers = opts.tls.ciphers;
  server = https.createServer(tlsOpts);
  server.on('secureConnection', (s) => {
    out({ ev: 'tls', servername: s.servername || null, protocol: s.getProtocol() });
  });
  server.on('tlsClientError', (err) => out({ ev: 'tls_error', message: String(err.message) }));
} else {
  server = http.createServer();
}
const links = new Set();  // open TCP links, so a reset can wait for them to end
server.on('connection', (sock) => {
  links.add(sock);
  sock.on('close', () => links.delete(sock));
  out({ ev: 'tcp' });
});

const ioOpts = { transports: ['websocket'], allowUpgrades: false, serveClient: false };
for (const k of ['pingInterval', 'pingTimeout', 'maxHttpBufferSize', 'connectTimeout']) {
  if (opts[k] !== undefined) ioOpts[k] = opts[k];
}
const io = new Server(server, ioOpts);

const cannedAcks = new Map();  // event name -> {args} | {echo:true}
let rejectMessage = null;

io.use((socket, next) => {
  if (rejectMessage !== null) {
    const err = new Error(rejectMessage);
    err.data = { reason: 'test' };
    return next(err);
  }
  next();
});

function packetRecord(dir, sid, p) {
  const rec = { ev: 'packet', dir, sid, type: p.type };
  if (Buffer.isBuffer(p.data)) rec.bin = p.data.toString('base64');
  else if (p.data !== undefined) rec.data = p.data;
  return rec;
}

io.engine.on('connection', (conn) => {
  const url = conn.request.url;
  const q = new URL(url, 'http://127.0.0.1').searchParams;
  out({ ev: 'engine_open', sid: conn.id, url, query: Array.from(q.entries()) });
  if (!quiet) {
    conn.on('packet', (p) => out(packetRecord('in', conn.id, p)));
    conn.on('packetCreate', (p) => out(packetRecord('out', conn.id, p)));
  }
  const ws = conn.transport && conn.transport.socket;
  if (ws && ws.on) {
    ws.on('close', (code, reason) => out({ ev: 'ws_close', sid: conn.id, code, reason: String(reason) }));
  }
  conn.on('close', (reason) => out({ ev: 'engine_close', sid: conn.id, reason }));
});

io.on('connection', (socket) => {
  const sid = socket.conn.id;
  out({ ev: 'connect', id: socket.id, sid, nsp: socket.nsp.name });
  socket.onAny((event, ...args) => {
    const ackFn = typeof args[args.length - 1] === 'function' ? args.pop() : null;
    if (!quiet) out({ ev: 'event', sid, name: event, args: encodeArgs(args), ack: !!ackFn });
    if (!ackFn) return;
    const canned = cannedAcks.get(event);
    if (!canned) return;
    const reply = canned.echo ? args : decodeArgs(canned.args || []);
    if (canned.delayMs) setTimeout(() => ackFn(...reply), canned.delayMs);
    else ackFn(...reply);
  });
  socket.on('disconnect', (reason) => out({ ev: 'disconnect', sid, reason }));
});

function engineConns() {
  return Array.from(io.engine.clients ? Object.values(io.engine.clients) : []);
}

function forSockets(cmd, fn) {
  for (const s of io.of('/').sockets.values()) {
    if (!cmd.sid || s.conn.id === cmd.sid) fn(s);
  }
}

// Back to a just-started server for the next test: canned answers and the
// refusal gone, every link closed. Answers once no link is left; a peer that
// does not finish its close in time has its link cut.
function reset() {
  cannedAcks.clear();
  rejectMessage = null;
  for (const s of io.of('/').sockets.values()) s.disconnect(true);
  for (const c of engineConns()) c.close();
  return new Promise((resolve) => {
    const started = Date.now();
    const check = () => {
      if (links.size === 0) return resolve();
      if (Date.now() - started > 1000) for (const sock of links) sock.destroy();
      setTimeout(check, 5);
    };
    check();
  });
}

function handle(cmd) {
  switch (cmd.cmd) {
    case 'ack':
      if (cmd.remove) cannedAcks.delete(cmd.event);
      else cannedAcks.set(cmd.event, { args: cmd.args, echo: !!cmd.echo, delayMs: cmd.delayMs || 0 });
      break;
    case 'emit':
      forSockets(cmd, (s) => {
        const args = decodeArgs(cmd.args || []);
        if (cmd.ack) {
          s.emit(cmd.event, ...args, (...reply) => out({ ev: 'ack_reply', sid: s.conn.id, event: cmd.event, args: encodeArgs(reply) }));
        } else {
          s.emit(cmd.event, ...args);
        }
      });
      break;
    case 'burst':
      // count events with the index as argument, as fast as the socket takes them
      forSockets(cmd, (s) => {
        for (let i = 0; i < cmd.count; i++) s.emit(cmd.event, i);
      });
      break;
    case 'raw':
      // A raw WebSocket frame, text or binary.
      for (const c of engineConns()) {
        if (cmd.sid && c.id !== cmd.sid) continue;
        const ws = c.transport && c.transport.socket;
        if (!ws) continue;
        if (cmd.bin !== undefined) ws.send(Buffer.from(cmd.bin, 'base64'), { binary: true });
        else ws.send(cmd.text);
      }
      break;
    case 'kick':
      forSockets(cmd, (s) => s.disconnect(!!cmd.close));
      break;
    case 'drop':
      for (const c of engineConns()) {
        const ws = c.transport && c.transport.socket;
        if (ws && ws._socket) ws._socket.destroy();
      }
      break;
    case 'wsclose':
      for (const c of engineConns()) {
        const ws = c.transport && c.transport.socket;
        if (ws) ws.close(cmd.code, cmd.reason || '');
      }
      break;
    case 'reject':
      rejectMessage = cmd.message === undefined ? null : cmd.message;
      break;
    case 'reset':
      return reset();
    case 'stop':
      io.close();
      server.close();
      setTimeout(() => process.exit(0), 50);
      break;
    default:
      out({ ev: 'error', message: 'unknown command ' + cmd.cmd });
  }
}

serve(server, handle);
