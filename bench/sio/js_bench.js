'use strict';
// The reference JavaScript side of the Socket.IO benchmarks (run by
// KtVoSio_bench with NODE_PATH at tests/node_modules). Prints one JSON object.
//   node js_bench.js rt <url> <count> <payload.json>   emit -> ack round trips
//   node js_bench.js decode|encode <frame.txt> <count>  socket.io-parser
const fs = require('fs');

function quantile(a, q) {
  const s = a.slice().sort((x, y) => x - y);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
}

async function roundTrips(url, count, payloadFile) {
  const { io } = require('socket.io-client');
  const payload = JSON.parse(fs.readFileSync(payloadFile, 'utf8'));
  const socket = io(url, { transports: ['websocket'], forceNew: true, reconnection: false });
  await new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('connect_error', reject);
  });
  for (let i = 0; i < 200; i++) await socket.emitWithAck('echo', payload);  // warm up
  const lat = new Array(count);
  const start = process.hrtime.bigint();
  for (let i = 0; i < count; i++) {
    const t0 = process.hrtime.bigint();
    await socket.emitWithAck('echo', payload);
    lat[i] = Number(process.hrtime.bigint() - t0) / 1000;
  }
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  socket.close();
  return {
    seconds, rtPerSec: count / seconds,
    medianUs: quantile(lat, 0.5), p90Us: quantile(lat, 0.9), p99Us: quantile(lat, 0.99),
  };
}

function codec(mode, file, count) {
  const { Encoder, Decoder } = require('socket.io-parser');
  const text = fs.readFileSync(file, 'utf8');
  const decoder = new Decoder();
  let last = null;
  decoder.on('decoded', (p) => { last = p; });
  decoder.add(text);
  const packet = last;
  const encoder = new Encoder();
  let sink = 0;
  const run = (n) => {
    for (let i = 0; i < n; i++) {
      if (mode === 'decode') {
        decoder.add(text);
        sink += last.data.length;
      } else {
        sink += encoder.encode(packet)[0].length;
      }
    }
  };
  run(Math.min(1000, count));  // warm up the JIT
  const start = process.hrtime.bigint();
  run(count);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  return { seconds, sink };
}

(async () => {
  const [mode, a, b, c] = process.argv.slice(2);
  let result;
  if (mode === 'rt') result = await roundTrips(a, Number(b), c);
  else result = codec(mode, a, Number(b));
  process.stdout.write(JSON.stringify(result) + '\n');
  process.exit(0);
})().catch((e) => {
  process.stdout.write(JSON.stringify({ error: String(e && e.message) }) + '\n');
  process.exit(1);
});
