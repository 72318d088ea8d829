'use strict';
// The line protocol both test servers speak with the C++ harness: one JSON
// record per stdout line; commands arrive one JSON object per stdin line and
// each one with a "seq" is answered by {"ev":"done","seq":N} once handled.
const readline = require('readline');

function out(rec) {
  process.stdout.write(JSON.stringify(rec) + '\n');
}

// Feeds every command to handle(cmd) and ends the process when stdin closes;
// once `server` listens on 127.0.0.1 (a free port) its port is reported.
function serve(server, handle) {
  const rl = readline.createInterface({ input: process.stdin });
  rl.on('line', (line) => {
    if (!line.trim()) return;
    let cmd;
    try {
      cmd = JSON.parse(line);
    } catch (e) {
      out({ ev: 'error', message: 'bad command line' });
      return;
    }
    const done = () => {
      if (cmd.seq !== undefined) out({ ev: 'done', seq: cmd.seq });
    };
    const failed = (e) => out({ ev: 'error', message: String(e && e.message) });
    let pending;
    try {
      pending = handle(cmd);
    } catch (e) {
      failed(e);
    }
    // A command that takes a while answers once it has finished.
    if (pending && typeof pending.then === 'function') pending.then(done, (e) => { failed(e); done(); });
    else done();
  });
  rl.on('close', () => process.exit(0));
  server.listen(0, '127.0.0.1', () => out({ ev: 'listening', port: server.address().port }));
}

module.exports = { out, serve };
