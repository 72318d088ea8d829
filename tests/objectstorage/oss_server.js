'use strict';
// Loopback object-storage server for the client layer's tests and benchmarks.
// Node built-ins only. It checks request signatures and digests with its own code,
// keeps objects and parts on disk, and injects faults on command.
//
//   node oss_server.js --root DIR --cert PEM --key PEM --region R --creds JSON
//                      [--log FILE] [--page-size N] [--public-read BUCKET,...]
//   node oss_server.js --selftest-vector      (prints the signing vector's result)
//
// Listens on 127.0.0.1 on a free port and prints "READY <port>". Commands come as
// JSON lines on stdin ({"id":1,"cmd":"fault",...}); each is answered with
// "ACK <id> <json>". The server exits when stdin closes. A GET of an object
// needs a signature, but in a --public-read bucket, as pages read pictures.

const https = require('https');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const readline = require('readline');

// ---- CRC-64 (ECMA-182, reflected, all-ones in and out) over 32-bit halves -------

const POLY = 0xC96C5795D7870F42n;
const TLO = [], THI = [];
(function makeTables() {
  const t0 = [];
  for (let n = 0; n < 256; n++) {
    let c = BigInt(n);
    for (let k = 0; k < 8; k++) c = (c & 1n) ? (c >> 1n) ^ POLY : c >> 1n;
    t0.push(c);
  }
  const tables = [t0];
  for (let k = 1; k < 8; k++) {
    const prev = tables[k - 1], cur = [];
    for (let n = 0; n < 256; n++) cur.push((prev[n] >> 8n) ^ t0[Number(prev[n] & 0xffn)]);
    tables.push(cur);
  }
  for (const t of tables) {
    TLO.push(Uint32Array.from(t, (v) => Number(v & 0xffffffffn)));
    THI.push(Uint32Array.from(t, (v) => Number(v >> 32n)));
  }
})();

class Crc64 {
  constructor() { this.lo = 0xffffffff; this.hi = 0xffffffff; }
  update(buf) {
    let lo = this.lo, hi = this.hi, i = 0;
    const n = buf.length;
    const [L0, L1, L2, L3, L4, L5, L6, L7] = TLO, [H0, H1, H2, H3, H4, H5, H6, H7] = THI;
    for (; i + 8 <= n; i += 8) {
      const a = (lo ^ (buf[i] | (buf[i + 1] << 8) | (buf[i + 2] << 16) | (buf[i + 3] << 24))) >>> 0;
      const b = (hi ^ (buf[i + 4] | (buf[i + 5] << 8) | (buf[i + 6] << 16) | (buf[i + 7] << 24))) >>> 0;
      const a0 = a & 0xff, a1 = (a >>> 8) & 0xff, a2 = (a >>> 16) & 0xff, a3 = a >>> 24;
      const b0 = b & 0xff, b1 = (b >>> 8) & 0xff, b2 = (b >>> 16) & 0xff, b3 = b >>> 24;
      lo = (L7[a0] ^ L6[a1] ^ L5[a2] ^ L4[a3] ^ L3[b0] ^ L2[b1] ^ L1[b2] ^ L0[b3]) >>> 0;
      hi = (H7[a0] ^ H6[a1] ^ H5[a2] ^ H4[a3] ^ H3[b0] ^ H2[b1] ^ H1[b2] ^ H0[b3]) >>> 0;
    }
    for (; i < n; i++) {
      const x = (lo ^ buf[i]) & 0xff;
      lo = (((lo >>> 8) | (hi << 24)) ^ L0[x]) >>> 0;
      hi = ((hi >>> 8) ^ H0[x]) >>> 0;
    }
    this.lo = lo; this.hi = hi;
    return this;
  }
  value() { return ((BigInt((~this.hi) >>> 0) << 32n) | BigInt((~this.lo) >>> 0)).toString(); }
}

// ---- Signing, as this server checks it -----------------------------------------

const ALGORITHM = 'KTVO1-HMAC-SHA256';
const TERMINATOR = 'ktvo1_request';

function uriEncode(text, keepSlash) {
  let out = '';
  for (const b of Buffer.from(text, 'utf8')) {
    const c = String.fromCharCode(b);
    if (/[A-Za-z0-9\-_.~]/.test(c) || (keepSlash && c === '/')) out += c;
    else out += '%' + b.toString(16).toUpperCase().padStart(2, '0');
  }
  return out;
}

function canonicalQuery(pairs) {
  return pairs.map(([k, v]) => [uriEncode(k, false), uriEncode(v, false)])
    .sort((x, y) => (x[0] < y[0] ? -1 : x[0] > y[0] ? 1 : x[1] < y[1] ? -1 : x[1] > y[1] ? 1 : 0))
    .map(([k, v]) => k + '=' + v).join('&');
}

function hmac(key, data) { return crypto.createHmac('sha256', key).update(data, 'utf8').digest(); }

// headers: [[name, value]] in the signed order; returns the hex signature.
function signature(secret, dateTime, method, key, pairs, headers, payloadHash) {
  const canonicalHeaders = headers.map(([n, v]) => n + ':' + v.trim() + '\n').join('');
  const signedList = headers.map(([n]) => n).join(';');
  const canonical = [method, '/' + uriEncode(key, true), canonicalQuery(pairs), canonicalHeaders,
    signedList, payloadHash].join('\n');
  const day = dateTime.slice(0, 8);
  const toSign = [ALGORITHM, dateTime, day + '/' + TERMINATOR,
    crypto.createHash('sha256').update(canonical, 'utf8').digest('hex')].join('\n');
  const signingKey = hmac(hmac('KTVO1' + secret, day), TERMINATOR);
  return hmac(signingKey, toSign).toString('hex');
}

// The fixed vector that the client's tests pin.
const VECTOR = {
  secret: 'vector-secret/+=', dateTime: '20240301T101500Z', method: 'PUT',
  key: 'dir one/file+name ü.png', pairs: [['uploadId', 'abc def'], ['partNumber', '7']],
  headers: [['content-md5', '1B2M2Y8AsgTpgAmY7PhCfg=='], ['host', 'bucket-1.r1.localhost:8443'],
    ['x-ktvo-content-sha256', 'UNSIGNED-PAYLOAD'], ['x-ktvo-date', '20240301T101500Z'],
    ['x-ktvo-security-token', 'token value']],
};

if (process.argv.includes('--selftest-vector')) {
  const v = VECTOR;
  process.stdout.write(signature(v.secret, v.dateTime, v.method, v.key, v.pairs, v.headers,
    'UNSIGNED-PAYLOAD') + '\n');
  process.exit(0);
}

// ---- Arguments and state -------------------------------------------------------

function arg(name, def) {
  const i = process.argv.indexOf('--' + name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : def;
}

const ROOT = arg('root');
const REGION = arg('region', 'r1');
const CREDS = JSON.parse(fs.readFileSync(arg('creds'), 'utf8'));  // [{id, secret, token}]
let pageSize = parseInt(arg('page-size', '1000'), 10);
const logFd = arg('log') ? fs.openSync(arg('log'), 'a') : -1;
const BENCH_BUCKET = 'bench';
const PUBLIC_READ = new Set(String(arg('public-read', '')).split(',').filter(Boolean));

let expired = false;
let faults = [];
let seq = 0;
const buckets = new Map();  // name -> {objects: Map(key -> obj), uploads: Map(id -> upload)}
const held = new Set();

fs.mkdirSync(path.join(ROOT, 'tmp'), { recursive: true });

function bucketState(name) {
  if (!buckets.has(name)) {
    fs.mkdirSync(path.join(ROOT, name, 'obj'), { recursive: true });
    fs.mkdirSync(path.join(ROOT, name, 'up'), { recursive: true });
    buckets.set(name, { objects: new Map(), uploads: new Map() });
  }
  return buckets.get(name);
}

function keyFile(bucket, key) {
  return path.join(ROOT, bucket, 'obj', crypto.createHash('sha256').update(key, 'utf8').digest('hex'));
}

function tmpFile() { return path.join(ROOT, 'tmp', crypto.randomBytes(12).toString('hex')); }

// Requests whose outcome is not yet logged, and open connections: what a test
// waits for to end before it looks at what a killed client left behind.
const active = new Set();
let connections = 0;

function writeLog(entry) {
  active.delete(entry);
  if (logFd >= 0) fs.writeSync(logFd, JSON.stringify(entry) + '\n');
}

function flipByte(file) {
  const fd = fs.openSync(file, 'r+');
  const size = fs.fstatSync(fd).size;
  if (size > 0) {
    const b = Buffer.alloc(1);
    const at = Math.floor(size / 2);
    fs.readSync(fd, b, 0, 1, at);
    b[0] ^= 0xff;
    fs.writeSync(fd, b, 0, 1, at);
  }
  fs.closeSync(fd);
}

// ---- Faults --------------------------------------------------------------------
// {kind: fail|drop|hold|delay|corrupt, op: "*"|put|initiate|part|list|complete|abort,
//  part: N (parts only), skip: matching requests to let through first, count: times
//  (-1 always), status, code, message, xml, afterBytes, ms}

function takeFault(op, partNumber) {
  for (const f of faults) {
    if (f.count === 0) continue;
    // '*' is any upload's operation: a page reading a picture takes none.
    if (f.op === '*' ? op === 'get' : f.op !== op) continue;
    if (f.part !== undefined && f.part !== partNumber) continue;
    if (f.skip > 0) { f.skip--; continue; }
    if (f.count > 0) f.count--;
    return f;
  }
  return null;
}

// ---- Replies -------------------------------------------------------------------

function xmlEscape(s) {
  return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;').replace(/'/g, '&apos;');
}

function finish(ctx, status, headers, body) {
  ctx.entry.status = status;
  ctx.entry.ms = Date.now() - ctx.started;
  writeLog(ctx.entry);
  const h = Object.assign({ 'x-ktvo-request-id': ctx.rid, 'content-length': Buffer.byteLength(body || '') },
    headers);
  if (ctx.expect && !ctx.continued) h.connection = 'close';  // the body was never asked for
  const send = () => ctx.res.writeHead(status, h).end(body || '');
  if (ctx.delayMs > 0) setTimeout(send, ctx.delayMs); else send();
}

function fail(ctx, status, code, message) {
  ctx.entry.code = code;
  const body = '<?xml version="1.0" encoding="UTF-8"?>\n<Error>\n  <Code>' + xmlEscape(code) +
    '</Code>\n  <Message>' + xmlEscape(message) + '</Message>\n  <RequestId>' + ctx.rid +
    '</RequestId>\n  <HostId>' + xmlEscape(ctx.host) + '</HostId>\n</Error>\n';
  if (!ctx.expect || ctx.continued) ctx.req.resume();
  finish(ctx, status, { 'content-type': 'application/xml' }, body);
}

// Reads the body into a file, into memory (file null) or nowhere (file false), with
// MD5 and, unless skipped, CRC-64; a "drop" fault cuts the connection after
// fault.afterBytes bytes.
function readBody(ctx, file, wantCrc, done) {
  if (ctx.expect && !ctx.continued) { ctx.continued = true; ctx.res.writeContinue(); }
  const md5 = crypto.createHash('md5');
  const crc = wantCrc ? new Crc64() : null;
  const chunks = [];
  let bytes = 0, ended = false;
  const ws = file ? fs.createWriteStream(file) : null;
  if (ws) ws.on('error', () => {});  // a destroyed stream's pending writes; the request is gone anyway
  const drop = ctx.fault && ctx.fault.kind === 'drop' ? ctx.fault : null;
  const dropNow = () => {
    ended = true;
    ctx.entry.status = 0;
    ctx.entry.bodyBytes = bytes;
    ctx.entry.ms = Date.now() - ctx.started;
    writeLog(ctx.entry);
    ctx.req.socket.destroy();
    if (ws) ws.destroy();
    if (file) fs.rm(file, { force: true }, () => {});
  };
  if (drop && !(drop.afterBytes > 0)) { dropNow(); return; }
  ctx.req.on('data', (chunk) => {
    if (ended) return;
    if (drop && bytes + chunk.length >= drop.afterBytes) {
      chunk = chunk.subarray(0, drop.afterBytes - bytes);
    }
    bytes += chunk.length;
    md5.update(chunk);
    if (crc) crc.update(chunk);
    if (ws) { if (!ws.write(chunk)) { ctx.req.pause(); ws.once('drain', () => ctx.req.resume()); } }
    else if (file === null) chunks.push(chunk);
    if (drop && bytes >= drop.afterBytes) dropNow();
  });
  ctx.req.on('aborted', () => {
    if (ended) return;
    ended = true;
    ctx.entry.status = 0;
    ctx.entry.aborted = true;
    ctx.entry.bodyBytes = bytes;
    ctx.entry.ms = Date.now() - ctx.started;
    writeLog(ctx.entry);
    if (ws) ws.destroy();
    if (file) fs.rm(file, { force: true }, () => {});
  });
  ctx.req.on('end', () => {
    if (ended) return;
    ended = true;
    ctx.entry.bodyBytes = bytes;
    const result = { bytes, md5: md5.digest(), crc: crc ? crc.value() : null, data: file === null ? Buffer.concat(chunks) : null };
    if (ws) ws.end(() => done(result)); else done(result);
  });
}

function checkMd5(ctx, got, required) {
  const header = ctx.req.headers['content-md5'];
  if (!header) {
    if (required) { fail(ctx, 400, 'InvalidDigest', 'Content-MD5 is required for this request.'); return false; }
    return true;
  }
  if (header !== got.toString('base64')) {
    fail(ctx, 400, 'InvalidDigest', 'The Content-MD5 you specified did not match what was received.');
    return false;
  }
  return true;
}

// ---- Authentication ------------------------------------------------------------

function authenticate(ctx) {
  const req = ctx.req;
  const auth = req.headers.authorization;
  if (!auth) return [403, 'AccessDenied', 'Anonymous access is forbidden for this operation.'];
  const m = /^KTVO1-HMAC-SHA256 Credential=([^/,\s]+)\/(\d{8})\/ktvo1_request, SignedHeaders=([a-z0-9;-]+), Signature=([0-9a-f]{64})$/.exec(auth);
  if (!m) return [400, 'InvalidArgument', 'Authorization header is malformed.'];
  ctx.entry.sig = m[4];
  const cred = CREDS.find((c) => c.id === m[1]);
  if (!cred || expired) return [403, 'InvalidAccessKeyId', 'The access key id you provided does not exist or has expired.'];
  const date = req.headers['x-ktvo-date'] || '';
  const dm = /^(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z$/.exec(date);
  if (!dm || date.slice(0, 8) !== m[2]) return [403, 'AccessDenied', 'Credential scope does not match the request date.'];
  const when = Date.UTC(+dm[1], +dm[2] - 1, +dm[3], +dm[4], +dm[5], +dm[6]);
  if (Math.abs(Date.now() - when) > 15 * 60 * 1000) return [403, 'RequestTimeTooSkewed', 'The difference between the request time and the server time is too large.'];
  if (cred.token && req.headers['x-ktvo-security-token'] !== cred.token) return [403, 'InvalidSecurityToken', 'The security token you provided is invalid.'];
  const signedList = m[3].split(';');
  const needed = ['host', 'x-ktvo-date', 'x-ktvo-content-sha256'];
  if (req.headers['x-ktvo-security-token'] !== undefined) needed.push('x-ktvo-security-token');
  if (req.headers['content-md5'] !== undefined) needed.push('content-md5');
  for (const n of needed) if (!signedList.includes(n)) return [403, 'AccessDenied', 'Header ' + n + ' must be signed.'];
  const headers = [];
  for (const n of signedList) {
    if (req.headers[n] === undefined) return [403, 'AccessDenied', 'Signed header ' + n + ' is missing.'];
    headers.push([n, String(req.headers[n])]);
  }
  const payload = req.headers['x-ktvo-content-sha256'];
  if (payload !== 'UNSIGNED-PAYLOAD') return [400, 'InvalidArgument', 'Only UNSIGNED-PAYLOAD is accepted.'];
  const expect = signature(cred.secret, date, req.method, ctx.key, ctx.pairs, headers, payload);
  if (!crypto.timingSafeEqual(Buffer.from(expect), Buffer.from(m[4]))) {
    return [403, 'SignatureDoesNotMatch', 'The request signature we calculated does not match the signature you provided. Check your key and signing method.'];
  }
  return null;
}

// ---- Operations ----------------------------------------------------------------

// The bench bucket keeps no bytes and computes no CRC, so that it never limits
// the speed it is there to measure; digests sent are still checked.
function opPut(ctx) {
  const b = bucketState(ctx.bucket);
  const bench = ctx.bucket === BENCH_BUCKET;
  if (bench) {
    readBody(ctx, false, false, (r) => {
      if (!checkMd5(ctx, r.md5, false)) return;
      const etag = '"' + r.md5.toString('hex').toUpperCase() + '"';
      b.objects.set(ctx.key, { file: null, size: r.bytes, etag, md5: r.md5.toString('hex') });
      finish(ctx, 200, { etag }, '');
    });
    return;
  }
  const file = tmpFile();
  readBody(ctx, file, true, (r) => {
    if (!checkMd5(ctx, r.md5, false)) { fs.rmSync(file, { force: true }); return; }
    let crc = r.crc;
    if (ctx.fault && ctx.fault.kind === 'corrupt') {  // as if damaged on the way in
      flipByte(file);
      crc = new Crc64().update(fs.readFileSync(file)).value();
    }
    const dest = keyFile(ctx.bucket, ctx.key);
    fs.renameSync(file, dest);
    const etag = '"' + r.md5.toString('hex').toUpperCase() + '"';
    b.objects.set(ctx.key, { file: dest, size: r.bytes, etag });
    const h = { etag };
    if (!bench) h['x-ktvo-hash-crc64ecma'] = crc;
    finish(ctx, 200, h, '');
  });
}

function opInitiate(ctx) {
  const b = bucketState(ctx.bucket);
  const id = crypto.randomBytes(16).toString('hex').toUpperCase();
  const dir = path.join(ROOT, ctx.bucket, 'up', id);
  fs.mkdirSync(dir, { recursive: true });
  b.uploads.set(id, { key: ctx.key, dir, parts: new Map() });
  ctx.entry.uploadId = id;
  ctx.req.resume();
  finish(ctx, 200, { 'content-type': 'application/xml' },
    '<?xml version="1.0" encoding="UTF-8"?>\n<InitiateMultipartUploadResult>\n  <Bucket>' +
    xmlEscape(ctx.bucket) + '</Bucket>\n  <Key>' + xmlEscape(ctx.key) + '</Key>\n  <UploadId>' + id +
    '</UploadId>\n</InitiateMultipartUploadResult>\n');
}

function findUpload(ctx) {
  const up = bucketState(ctx.bucket).uploads.get(ctx.query.uploadId);
  if (!up || up.key !== ctx.key) {
    fail(ctx, 404, 'NoSuchUpload', 'The specified upload does not exist. The upload ID may be invalid, or the upload may have been aborted or completed.');
    return null;
  }
  return up;
}

function opPart(ctx) {
  const up = findUpload(ctx);
  if (!up) return;
  const n = ctx.partNumber;
  if (!(n >= 1 && n <= 10000)) { fail(ctx, 400, 'InvalidArgument', 'Part number must be an integer between 1 and 10000.'); return; }
  if (!ctx.req.headers['content-md5']) { checkMd5(ctx, null, true); return; }
  const bench = ctx.bucket === BENCH_BUCKET;
  const file = bench ? false : tmpFile();
  readBody(ctx, file, !bench, (r) => {
    if (!checkMd5(ctx, r.md5, true)) { if (file) fs.rmSync(file, { force: true }); return; }
    if (!bucketState(ctx.bucket).uploads.has(ctx.query.uploadId)) {  // forgotten meanwhile
      if (file) fs.rmSync(file, { force: true });
      fail(ctx, 404, 'NoSuchUpload', 'The specified upload does not exist.');
      return;
    }
    let dest = null;
    if (file) {
      if (ctx.fault && ctx.fault.kind === 'corrupt') flipByte(file);
      dest = path.join(up.dir, String(n));
      fs.renameSync(file, dest);
    }
    const etag = '"' + r.md5.toString('hex').toUpperCase() + '"';
    up.parts.set(n, { file: dest, size: r.bytes, etag });
    const h = { etag };
    if (!bench) h['x-ktvo-hash-crc64ecma'] = r.crc;
    finish(ctx, 200, h, '');
  });
}

function opList(ctx) {
  const up = findUpload(ctx);
  if (!up) return;
  ctx.req.resume();
  const asked = parseInt(ctx.query['max-parts'] || '1000', 10);
  const max = Math.max(1, Math.min(isNaN(asked) ? 1000 : asked, pageSize));
  const marker = parseInt(ctx.query['part-number-marker'] || '0', 10) || 0;
  const numbers = [...up.parts.keys()].filter((n) => n > marker).sort((a, b) => a - b);
  const page = numbers.slice(0, max);
  const truncated = numbers.length > page.length;
  let body = '<?xml version="1.0" encoding="UTF-8"?>\n<ListPartsResult>\n  <Bucket>' + xmlEscape(ctx.bucket) +
    '</Bucket>\n  <Key>' + xmlEscape(ctx.key) + '</Key>\n  <UploadId>' + xmlEscape(ctx.query.uploadId) +
    '</UploadId>\n  <PartNumberMarker>' + marker + '</PartNumberMarker>\n  <MaxParts>' + max +
    '</MaxParts>\n  <IsTruncated>' + truncated + '</IsTruncated>\n';
  if (truncated) body += '  <NextPartNumberMarker>' + page[page.length - 1] + '</NextPartNumberMarker>\n';
  for (const n of page) {
    const p = up.parts.get(n);
    body += '  <Part>\n    <PartNumber>' + n + '</PartNumber>\n    <ETag>' + xmlEscape(p.etag) +
      '</ETag>\n    <Size>' + p.size + '</Size>\n  </Part>\n';
  }
  body += '</ListPartsResult>\n';
  finish(ctx, 200, { 'content-type': 'application/xml' }, body);
}

function normTag(t) { return String(t).replace(/^"|"$/g, '').toUpperCase(); }

function opComplete(ctx) {
  const up = findUpload(ctx);
  if (!up) return;
  readBody(ctx, null, false, (r) => {
    if (!checkMd5(ctx, r.md5, false)) return;
    const text = r.data.toString('utf8');
    const listed = [];
    const re = /<Part>\s*<PartNumber>(\d+)<\/PartNumber>\s*<ETag>([^<]*)<\/ETag>\s*<\/Part>/g;
    let m;
    while ((m = re.exec(text)) !== null) listed.push([parseInt(m[1], 10), m[2].replace(/&quot;/g, '"')]);
    if (!/^\s*<CompleteMultipartUpload>/.test(text) || listed.length === 0) {
      fail(ctx, 400, 'MalformedXML', 'The XML you provided was not well-formed.');
      return;
    }
    for (let i = 0; i < listed.length; i++) {
      const [n, tag] = listed[i];
      if (i > 0 && n <= listed[i - 1][0]) { fail(ctx, 400, 'InvalidPartOrder', 'The list of parts was not in ascending order.'); return; }
      const p = up.parts.get(n);
      if (!p || normTag(p.etag) !== normTag(tag)) { fail(ctx, 400, 'InvalidPart', 'Part ' + n + ' could not be found or its ETag does not match.'); return; }
    }
    const bench = ctx.bucket === BENCH_BUCKET;
    const dest = bench ? null : keyFile(ctx.bucket, ctx.key);
    const tmp = bench ? null : tmpFile();
    const out = bench ? -1 : fs.openSync(tmp, 'w');
    const crc = new Crc64();
    const md5s = crypto.createHash('md5');
    let size = 0;
    const buf = Buffer.allocUnsafe(1 << 20);
    for (const [n] of listed) {
      const p = up.parts.get(n);
      md5s.update(Buffer.from(normTag(p.etag), 'hex'));
      if (bench) { size += p.size; continue; }
      const fd = fs.openSync(p.file, 'r');
      let got;
      while ((got = fs.readSync(fd, buf, 0, buf.length, null)) > 0) {
        const chunk = buf.subarray(0, got);
        crc.update(chunk);
        fs.writeSync(out, chunk);
        size += got;
      }
      fs.closeSync(fd);
    }
    if (!bench) {
      fs.closeSync(out);
      fs.renameSync(tmp, dest);
    }
    const etag = '"' + md5s.digest('hex').toUpperCase() + '-' + listed.length + '"';
    bucketState(ctx.bucket).objects.set(ctx.key, { file: dest, size, etag });
    bucketState(ctx.bucket).uploads.delete(ctx.query.uploadId);
    fs.rmSync(up.dir, { recursive: true, force: true });
    const h = { 'content-type': 'application/xml', etag };
    if (!bench) h['x-ktvo-hash-crc64ecma'] = crc.value();
    finish(ctx, 200, h, '<?xml version="1.0" encoding="UTF-8"?>\n<CompleteMultipartUploadResult>\n  <Bucket>' +
      xmlEscape(ctx.bucket) + '</Bucket>\n  <Key>' + xmlEscape(ctx.key) + '</Key>\n  <ETag>' + xmlEscape(etag) +
      '</ETag>\n</CompleteMultipartUploadResult>\n');
  });
}

const TYPES = { '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg' };

function opGet(ctx) {
  ctx.req.resume();
  const o = bucketState(ctx.bucket).objects.get(ctx.key);
  if (!o || !o.file) { fail(ctx, 404, 'NoSuchKey', 'The specified key does not exist.'); return; }
  const type = TYPES[path.extname(ctx.key).toLowerCase()] || 'application/octet-stream';
  finish(ctx, 200, { 'content-type': type, etag: o.etag }, fs.readFileSync(o.file));
}

function opAbort(ctx) {
  const up = findUpload(ctx);
  if (!up) return;
  ctx.req.resume();
  bucketState(ctx.bucket).uploads.delete(ctx.query.uploadId);
  fs.rmSync(up.dir, { recursive: true, force: true });
  finish(ctx, 204, {}, '');
}

const OPS = { put: opPut, initiate: opInitiate, part: opPart, list: opList, complete: opComplete, abort: opAbort,
  get: opGet };

// ---- Dispatch ------------------------------------------------------------------

function handle(req, res, expect) {
  const ctx = { req, res, expect, continued: false, rid: crypto.randomBytes(12).toString('hex').toUpperCase(),
    started: Date.now(), delayMs: 0, fault: null };
  const host = String(req.headers.host || '').toLowerCase();
  ctx.host = host;
  const hostName = host.replace(/:\d+$/, '');
  const dot = hostName.indexOf('.');
  ctx.bucket = dot > 0 ? hostName.slice(0, dot) : '';
  const q = req.url.indexOf('?');
  const rawPath = q >= 0 ? req.url.slice(0, q) : req.url;
  const rawQuery = q >= 0 ? req.url.slice(q + 1) : '';
  ctx.entry = { seq: ++seq, rid: ctx.rid, method: req.method, bucket: ctx.bucket, path: rawPath, query: rawQuery };
  active.add(ctx.entry);
  res.on('close', () => held.delete(res));
  if (dot <= 0 || hostName.slice(dot + 1) !== REGION + '.localhost') {
    ctx.key = '';
    fail(ctx, 400, 'InvalidHost', 'Host ' + host + ' is not served here.');
    return;
  }
  try {
    ctx.key = decodeURIComponent(rawPath.slice(1));
    ctx.pairs = rawQuery.split('&').filter((s) => s.length).map((s) => {
      const i = s.indexOf('=');
      return i >= 0 ? [decodeURIComponent(s.slice(0, i)), decodeURIComponent(s.slice(i + 1))]
        : [decodeURIComponent(s), ''];
    });
  } catch (e) {
    ctx.key = '';
    fail(ctx, 400, 'InvalidURI', 'Could not parse the specified URI.');
    return;
  }
  ctx.entry.key = ctx.key;
  ctx.query = {};
  for (const [k, v] of ctx.pairs) ctx.query[k] = v;
  let op = null;
  if (req.method === 'PUT') op = 'partNumber' in ctx.query && 'uploadId' in ctx.query ? 'part' : 'put';
  else if (req.method === 'POST' && 'uploads' in ctx.query) op = 'initiate';
  else if (req.method === 'POST' && 'uploadId' in ctx.query) op = 'complete';
  else if (req.method === 'GET' && 'uploadId' in ctx.query) op = 'list';
  else if (req.method === 'GET') op = 'get';
  else if (req.method === 'DELETE' && 'uploadId' in ctx.query) op = 'abort';
  ctx.entry.op = op;
  ctx.partNumber = op === 'part' ? parseInt(ctx.query.partNumber, 10) : undefined;
  if (op === 'part') ctx.entry.part = ctx.partNumber;
  if ('uploadId' in ctx.query) ctx.entry.uploadId = ctx.query.uploadId;
  if (!op) { fail(ctx, 405, 'MethodNotAllowed', 'The specified method is not allowed against this resource.'); return; }
  if (!ctx.key) { fail(ctx, 400, 'InvalidObjectName', 'The object key is empty.'); return; }
  const unsignedBench = ctx.bucket === BENCH_BUCKET && op === 'put' && !req.headers.authorization;
  const publicRead = op === 'get' && PUBLIC_READ.has(ctx.bucket) && !req.headers.authorization;
  if (!unsignedBench && !publicRead) {
    const bad = authenticate(ctx);
    if (bad) { fail(ctx, bad[0], bad[1], bad[2]); return; }
  }
  const f = takeFault(op, ctx.partNumber);
  if (f) {
    ctx.fault = f;
    ctx.entry.fault = f.kind;
    if (f.kind === 'fail') {
      if (f.xml === false) {
        ctx.entry.code = 'html';
        if (!ctx.expect) req.resume();
        finish(ctx, f.status || 502, { 'content-type': 'text/html' },
          '<html><head><title>' + (f.status || 502) + ' Bad Gateway</title></head><body>Bad Gateway</body></html>\n');
      } else {
        fail(ctx, f.status || 500, f.code || 'InternalError', f.message || 'We encountered an internal error. Please try again.');
      }
      return;
    }
    if (f.kind === 'hold') {
      if (ctx.expect) { ctx.continued = true; res.writeContinue(); }
      req.resume();
      held.add(res);
      ctx.entry.status = -1;
      writeLog(ctx.entry);
      return;
    }
    if (f.kind === 'delay') ctx.delayMs = f.ms || 0;
  }
  OPS[op](ctx);
}

// ---- Commands on stdin ---------------------------------------------------------

function command(c) {
  switch (c.cmd) {
    case 'fault':
      faults.push(Object.assign({ op: '*', skip: 0, count: 1 }, c.fault));
      return {};
    case 'clearFaults':
      faults = [];
      return {};
    case 'expire':
      expired = !!c.on;
      return {};
    case 'pageSize':
      pageSize = c.n;
      return {};
    case 'forget': {
      const b = bucketState(c.bucket);
      let n = 0;
      for (const [id, up] of b.uploads) {
        if (up.key === c.key) { fs.rmSync(up.dir, { recursive: true, force: true }); b.uploads.delete(id); n++; }
      }
      return { forgotten: n };
    }
    case 'losePart': {
      const b = bucketState(c.bucket);
      let n = 0;
      for (const up of b.uploads.values()) {
        if (up.key === c.key && up.parts.has(c.part)) {
          if (up.parts.get(c.part).file) fs.rmSync(up.parts.get(c.part).file, { force: true });
          up.parts.delete(c.part);
          n++;
        }
      }
      return { lost: n };
    }
    case 'object': {
      const o = bucketState(c.bucket).objects.get(c.key);
      if (!o) return { exists: false };
      if (!o.file) return { exists: true, size: o.size, md5: o.md5 || null };
      const md5 = crypto.createHash('md5').update(fs.readFileSync(o.file)).digest('hex');
      return { exists: true, size: o.size, md5, path: o.file };
    }
    case 'activity':
      return { connections, active: active.size };
    case 'uploads': {
      const out = [];
      for (const [id, up] of bucketState(c.bucket).uploads) {
        if (c.key !== undefined && up.key !== c.key) continue;
        const parts = [...up.parts.entries()].sort((a, b) => a[0] - b[0])
          .map(([n, p]) => ({ n, size: p.size, etag: p.etag }));
        out.push({ id, key: up.key, parts });
      }
      return { uploads: out };
    }
    default:
      return { error: 'unknown command ' + c.cmd };
  }
}

const server = https.createServer({
  key: fs.readFileSync(arg('key')),
  cert: fs.readFileSync(arg('cert')),
  minVersion: 'TLSv1.2',
}, (req, res) => handle(req, res, false));
server.on('checkContinue', (req, res) => handle(req, res, true));
server.on('connection', (socket) => {
  connections++;
  socket.on('close', () => { connections--; });
});
server.keepAliveTimeout = 30000;
server.requestTimeout = 0;
server.headersTimeout = 60000;

server.listen(0, '127.0.0.1', () => {
  process.stdout.write('READY ' + server.address().port + '\n');
});

process.on('uncaughtException', (e) => {
  process.stderr.write('uncaught: ' + (e && e.stack || e) + '\n');
});

const rl = readline.createInterface({ input: process.stdin });
rl.on('line', (line) => {
  let c;
  try { c = JSON.parse(line); } catch (e) { process.stdout.write('ACK -1 {"error":"bad json"}\n'); return; }
  let reply;
  try { reply = command(c); } catch (e) { reply = { error: String(e) }; }
  process.stdout.write('ACK ' + c.id + ' ' + JSON.stringify(reply) + '\n');
});
rl.on('close', () => {
  for (const res of held) res.socket && res.socket.destroy();
  process.exit(0);
});
