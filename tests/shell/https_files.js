// A loopback HTTPS file server for the media probe's tests: the files of
// --root by name (GET, one byte range), with --cert and --key, on 127.0.0.1.
// Prints "READY <port>"; ends when its stdin closes.
'use strict';
const fs = require('fs');
const https = require('https');
const path = require('path');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

const server = https.createServer({ cert: fs.readFileSync(args.cert), key: fs.readFileSync(args.key) }, (req, res) => {
  const file = path.join(args.root, path.basename(decodeURIComponent(req.url.split('?')[0])));
  let size;
  try { size = fs.statSync(file).size; } catch (e) { res.writeHead(404); res.end(); return; }
  const headers = { 'Content-Type': 'video/mp4', 'Accept-Ranges': 'bytes' };
  const m = /^bytes=(\d+)-(\d*)$/.exec(req.headers.range || '');
  if (!m) {
    res.writeHead(200, Object.assign(headers, { 'Content-Length': size }));
    fs.createReadStream(file).pipe(res);
    return;
  }
  const start = Number(m[1]);
  const end = m[2] ? Math.min(Number(m[2]), size - 1) : size - 1;
  if (start >= size) { res.writeHead(416, { 'Content-Range': 'bytes */' + size }); res.end(); return; }
  res.writeHead(206, Object.assign(headers, { 'Content-Range': `bytes ${start}-${end}/${size}`, 'Content-Length': end - start + 1 }));
  fs.createReadStream(file, { start, end }).pipe(res);
});
server.on('tlsClientError', () => {});
server.listen(0, '127.0.0.1', () => process.stdout.write('READY ' + server.address().port + '\n'));
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
