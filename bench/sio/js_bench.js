'use strict';
// The reference JavaScript side of the Socket.IO benchmarks (run by
// KtVoSio_bench with NODE_PATH at tests/node_modules). Prints one JSON object.
//   node js_bench.js rtslices <url> <payload.json>     emit -> ack round trips
//       in slices: one line {"ready":true,"ack":...} once connected and
//       warmed up (KTVO_SIO_BENCH_WARMUP round trips, default 200), then per stdin
//       line N the times of N round trips as {"seconds", "lat"} (us); an
//       empty line or EOF ends it
//   node js_bench.js decode|encode <frame.txt> <count>  socket.io-parser;
//       "result" holds the decoded data's JSON or the encoded packet
const fs = require('fs');

async function roundTripSlices(url, payloadFile) {
  const { io } = require('socket.io-client');
  const readline = require('readline');
  const payload = JSON.parse(fs.readFileSync(payloadFile, 'utf8'));
  const socket = io(url, { transports: ['websocket'], forceNew: true, reconnection: false });
  await new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('connect_error', reject);
  });
  let ack = null;
  const warmUps = Number(process.env.KTVO_SIO_BENCH_WARMUP || 200);
  for (let i = 0; i < warmUps; i++) ack = await socket.emitWithAck('echo', payload);  // warm up
  process.stdout.write(JSON.stringify({ ready: true, ack }) + '\n');
  const lines = readline.createInterface({ input: process.stdin });
  for await (const line of lines) {
    const count = Number(line);
    if (!(count > 0)) break;
    const lat = new Array(count);
    const start = process.hrtime.bigint();
    for (let i = 0; i < count; i++) {
      const t0 = process.hrtime.bigint();
      await socket.emitWithAck('echo', payload);
      lat[i] = Math.round(Number(process.hrtime.bigint() - t0) / 100) / 10;
    }
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    process.stdout.write(JSON.stringify({ seconds, lat }) + '\n');
  }
  socket.close();
  return null;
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
  // What each side came to, for the caller to hold against its own.
  const result = mode === 'decode' ? JSON.stringify(last.data) : encoder.encode(packet)[0];
  return { seconds, sink, result };
}

(async () => {
  const [mode, a, b] = process.argv.slice(2);
  let result;
  if (mode === 'rtslices') result = await roundTripSlices(a, b);
  else result = codec(mode, a, Number(b));
  // A pipe takes a long line in pieces: the exit waits for the last one.
  if (result) process.stdout.write(JSON.stringify(result) + '\n', () => process.exit(0));
  else process.exit(0);
})().catch((e) => {
  process.stdout.write(JSON.stringify({ error: String(e && e.message) }) + '\n');
  process.exit(1);
});
