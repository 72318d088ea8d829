'use strict';
// A bare WebSocket peer that speaks just enough Engine.IO / Socket.IO to
// feed the client what the reference server never sends: broken handshakes,
// hand-written packets, closes without a disconnect packet.
//
//   node raw_server.js '<options JSON>'
// options: handshake (the text of the open frame; default a valid one
//          naming no maxPayload; "none" sends nothing),
//          upgrade ("wrongaccept" | "refuse" | "noupgrade": a broken answer
//          to the WebSocket upgrade instead of the real one)
//
// Records on stdout, one JSON object a line: {"ev":"listening","port":N},
// {"ev":"connection","n":N} per WebSocket, {"ev":"frame","n":N,"text":..}
// per text frame received. Answers "40" with a namespace connect and every
// acknowledged event "42<id>[name, ...args]" with "43<id>[...args]", except
// events named "noack". Commands on stdin, one JSON a line, answered by
// {"ev":"done","seq":..}: send {text} | sendbin {bin: base64} | close {code}
// | halfclose (a close frame, then nothing: the link stays half open)
// | raw {bin: base64} (bytes written as they are, under ws's framing)
// | frag {parts: [text..], pingAfter: i} (one text message in fragments, a
//   ping after part i) | ping {text} | stop.
// Also records {"ev":"binframe","n":N,"size":..} per binary frame and
// {"ev":"pong","n":N,"text":..} per pong.
const http = require('http');
// ws is what engine.io itself runs on; take the copy it uses.
const { WebSocketServer } = require(require.resolve('ws', { paths: [require.resolve('engine.io')] }));

const opts = JSON.parse(process.argv[2] || '{}');
const handshake = opts.handshake ||
  '0{"sid":"rawsid","upgrades":[],"pingInterval":25000,"pingTimeout":20000}';

process.stdout.on('error', () => process.exit(0));
const { out, serve } = require('./command_loop');

const server = http.createServer((req, res) => { res.writeHead(404); res.end(); });
const wss = new WebSocketServer({ noServer: true, maxPayload: 256 * 1024 * 1024 });
const brokenUpgrades = {
  wrongaccept: 'HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n' +
    'Sec-WebSocket-Accept: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n',
  refuse: 'HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n',
  noupgrade: 'HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n\r\n',
};
server.on('upgrade', (req, socket, head) => {
  const broken = brokenUpgrades[opts.upgrade];
  if (broken) {
    out({ ev: 'upgrade', key: req.headers['sec-websocket-key'] || '' });
    socket.end(broken);
    return;
  }
  wss.handleUpgrade(req, socket, head, (ws) => wss.emit('connection', ws, req));
});
let count = 0;
let current = null;

wss.on('connection', (ws) => {
  const n = ++count;
  current = ws;
  out({ ev: 'connection', n });
  if (handshake !== 'none') ws.send(handshake);
  ws.on('pong', (data) => out({ ev: 'pong', n, text: data.toString() }));
  ws.on('message', (data, isBinary) => {
    if (isBinary) {
      out({ ev: 'binframe', n, size: data.length });
      return;
    }
    const text = data.toString();
    out({ ev: 'frame', n, text: text.length > 200 ? text.slice(0, 200) : text, size: text.length });
    if (text === '40') {
      ws.send('40{"sid":"nsp' + n + '"}');
      return;
    }
    const m = /^42(\d+)(\[[\s\S]*)$/.exec(text);
    if (!m) return;
    const args = JSON.parse(m[2]);
    if (args[0] === 'noack') return;
    ws.send('43' + m[1] + JSON.stringify(args.slice(1)));
  });
  ws.on('close', (code) => out({ ev: 'ws_close', n, code }));
});

function handle(cmd) {
  switch (cmd.cmd) {
    case 'send':
      if (current) current.send(cmd.text);
      break;
    case 'sendbin':
      if (current) current.send(Buffer.from(cmd.bin, 'base64'), { binary: true });
      break;
    case 'close':
      if (current) current.close(cmd.code || 1000);
      break;
    case 'raw':
      if (current) current._socket.write(Buffer.from(cmd.bin, 'base64'));
      break;
    case 'frag':
      if (current) {
        cmd.parts.forEach((p, i) => {
          current.send(p, { fin: i === cmd.parts.length - 1 });
          if (i === cmd.pingAfter) current.ping('mid');
        });
      }
      break;
    case 'ping':
      if (current) current.ping(cmd.text || '');
      break;
    case 'halfclose':
      // A close frame (code 4000) written under ws; the socket then reads
      // nothing more, so the closing handshake never completes.
      if (current) {
        current._socket.pause();
        current._socket.write(Buffer.from([0x88, 0x02, 0x0f, 0xa0]));
        current = null;
      }
      break;
    case 'stop':
      server.close();
      setTimeout(() => process.exit(0), 20);
      break;
    default:
      out({ ev: 'error', message: 'unknown command ' + cmd.cmd });
  }
}

serve(server, handle);
