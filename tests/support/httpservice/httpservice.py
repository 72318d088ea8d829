#!/usr/bin/python3
"""Loopback HTTP(S) service for the tests.

Listens on 127.0.0.1 on a free port, logs every request, plays scripted
replies and counts the requests in flight. It is driven by JSON lines on
stdin; each command gets one JSON line on stdout that echoes its "id".

    httpservice.py [--tls | --also-tls] [--cert-dir DIR] [--log FILE]

With --also-tls one port takes both: a connection that opens with a TLS
handshake is served over TLS, any other one in plain HTTP (the local demo's
service, whose clients ask one request over https on the port of the rest).

The first stdout line is {"ready": true, "port": P, "scheme": ..., "ca": ...}.

Commands ({"cmd": NAME, "id": N, ...}):
  script   {"rules": [RULE, ...], "replace": false}   add reply rules
  default  {"reply": REPLY}                           reply when no rule matches
  reset                                               rules, log and counters
  requests {"since": 0}                               logged requests
  stats                                               counters
  release  {"n": N}                                   let held requests reply (all without n)
  quit

RULE = {"match": {"method", "path", "path_prefix", "query_contains"},
        "times": N (default: unlimited), "reply": REPLY}
REPLY = {"status": 200, "body": text | "body_json": value | "body_b64": b64,
         "content_type": "application/json", "headers": {name: value} or [[n, v]],
         "cookies": ["a=1; Path=/"], "delay_ms": 0, "hold": false, "hold_ms": 60000,
         "close": "before_reply" | "after_headers" | "mid_body", "echo": false,
         "trickle_ms": 0}
A held request waits until it is released, the client closes the connection,
or hold_ms passes (then it replies). With trickle_ms the headers go out at once
and the body one byte every trickle_ms. The log states how each request ended:
"replied", "client_closed" or "closed" (closed by the service on purpose).
"""

import argparse
import base64
import json
import os
import select
import socket
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

DEFAULT_REPLY = {"status": 200, "body_json": {"code": "0", "message": "ok", "data": {}}}


class State:
    def __init__(self):
        self.cond = threading.Condition()
        self.rules = []
        self.default = dict(DEFAULT_REPLY)
        self.log = []
        self.in_flight = 0
        self.max_in_flight = 0
        self.total = 0
        self.client_closed = 0
        self.tls_failures = 0
        self.release_all_gen = 0
        self.released = set()
        self.stopping = threading.Event()
        self.log_file = None

    def write_log(self, record):
        if self.log_file is None:
            return
        self.log_file.write(json.dumps(record, ensure_ascii=False) + "\n")
        self.log_file.flush()


STATE = State()


def pick_rule(method, path, query):
    """First rule that matches and has uses left; its reply and index."""
    for i, rule in enumerate(STATE.rules):
        if rule.get("times", -1) == 0:
            continue
        m = rule.get("match", {})
        if "method" in m and m["method"].upper() != method:
            continue
        if "path" in m and m["path"] != path:
            continue
        if "path_prefix" in m and not path.startswith(m["path_prefix"]):
            continue
        if "query_contains" in m and m["query_contains"] not in query:
            continue
        if rule.get("times", -1) > 0:
            rule["times"] -= 1
        return rule.get("reply", {}), i
    return STATE.default, -1


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KtVoTestService/1.0"

    def log_message(self, fmt, *args):
        pass

    def setup(self):
        if self.server.sniff_tls and not isinstance(self.request, ssl.SSLSocket):
            # The first byte tells: 0x16 opens a TLS handshake.
            try:
                self.request.settimeout(10)
                first = self.request.recv(1, socket.MSG_PEEK)
                self.request.settimeout(None)
            except OSError:
                first = b""
            if first == b"\x16":
                # The server closes the plain socket it handed over; this one is ours.
                self.request = self.server.tls_context.wrap_socket(
                    self.request, server_side=True, do_handshake_on_connect=False)
                self.sniffed_tls = True
        if isinstance(self.request, ssl.SSLSocket):
            try:
                self.request.do_handshake()
            except (ssl.SSLError, OSError):
                with STATE.cond:
                    STATE.tls_failures += 1
                raise
        super().setup()

    def handle(self):
        try:
            super().handle()
        except (ConnectionError, ssl.SSLError, OSError):
            pass

    def finish(self):
        try:
            super().finish()
        finally:
            if getattr(self, "sniffed_tls", False):
                try:
                    self.request.close()
                except OSError:
                    pass

    def quick_ack(self):
        # Clients that write headers and body apart (Qt does) would otherwise wait
        # for our delayed ACK of the headers, some 40 ms per request with a body.
        if hasattr(socket, "TCP_QUICKACK"):
            try:
                self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_QUICKACK, 1)
            except OSError:
                pass

    def handle_one_request(self):
        self.quick_ack()
        super().handle_one_request()

    def do_GET(self):
        self.serve()

    do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_OPTIONS = do_GET

    def read_body(self):
        self.quick_ack()
        length = self.headers.get("Content-Length")
        if length is not None:
            return self.rfile.read(int(length))
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            data = b""
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    self.rfile.readline()
                    return data
                data += self.rfile.read(size)
                self.rfile.readline()
        return b""

    def serve(self):
        body = self.read_body()
        parts = urlsplit(self.path)
        with STATE.cond:
            STATE.total += 1
            STATE.in_flight += 1
            STATE.max_in_flight = max(STATE.max_in_flight, STATE.in_flight)
            reply, rule_index = pick_rule(self.command, parts.path, parts.query)
            record = {
                "n": STATE.total,
                "method": self.command,
                "path": parts.path,
                "query": parts.query,
                "query_items": [list(kv) for kv in parse_qsl(parts.query, keep_blank_values=True)],
                "headers": [[k, v] for k, v in self.headers.items()],
                "body": body.decode("utf-8", errors="replace"),
                "body_b64": base64.b64encode(body).decode("ascii"),
                "tls": isinstance(self.connection, ssl.SSLSocket),
                "rule": rule_index,
                "t_ms": time.time() * 1000.0,
                "state": "in_flight",
            }
            STATE.log.append(record)
            STATE.write_log(dict(record, event="request"))
            gen = STATE.release_all_gen
        outcome = self.play(reply, record, gen)
        self.end(record, outcome)

    def end(self, record, outcome):
        """Marks the request as ended; called before the reply's last bytes go out."""
        with STATE.cond:
            if record["state"] != "in_flight":
                return
            STATE.in_flight -= 1
            record["state"] = outcome
            record["end_ms"] = time.time() * 1000.0
            if outcome == "client_closed":
                STATE.client_closed += 1
            STATE.write_log({"event": "end", "n": record["n"], "state": outcome})
            STATE.cond.notify_all()

    def peer_closed(self):
        sock = self.connection
        try:
            if isinstance(sock, ssl.SSLSocket):
                sock.setblocking(False)
                try:
                    return sock.recv(1) == b""
                except (ssl.SSLWantReadError, ssl.SSLWantWriteError, BlockingIOError):
                    return False
                finally:
                    sock.setblocking(True)
            return sock.recv(1, socket.MSG_PEEK) == b""
        except OSError:
            return True

    def wait(self, seconds, record=None, gen=None):
        """Waits while watching the connection: 'closed', 'released', 'stopping' or 'elapsed'."""
        end = time.monotonic() + seconds
        while True:
            if STATE.stopping.is_set():
                return "stopping"
            if record is not None:
                with STATE.cond:
                    if record["n"] in STATE.released or STATE.release_all_gen != gen:
                        return "released"
            left = end - time.monotonic()
            if left <= 0:
                return "elapsed"
            readable, _, _ = select.select([self.connection], [], [], min(left, 0.02))
            if readable:
                if self.peer_closed():
                    return "closed"
                time.sleep(0.02)

    def play(self, reply, record, gen):
        delay = reply.get("delay_ms", 0) / 1000.0
        if delay > 0 and self.wait(delay) in ("closed", "stopping"):
            self.close_connection = True
            return "client_closed"
        if reply.get("hold"):
            if self.wait(reply.get("hold_ms", 60000) / 1000.0, record, gen) in ("closed", "stopping"):
                self.close_connection = True
                return "client_closed"

        status = int(reply.get("status", 200))
        if reply.get("echo"):
            payload = json.dumps({k: record[k] for k in ("method", "path", "query", "headers", "body")},
                                 ensure_ascii=False).encode("utf-8")
        elif "body_json" in reply:
            payload = json.dumps(reply["body_json"], ensure_ascii=False, separators=(",", ":")).encode("utf-8")
        elif "body_b64" in reply:
            payload = base64.b64decode(reply["body_b64"])
        else:
            payload = reply.get("body", "").encode("utf-8")

        close = reply.get("close")
        if close == "before_reply":
            self.close_connection = True
            self.end(record, "closed")
            self.connection.shutdown(socket.SHUT_RDWR)
            return "closed"

        head = ["HTTP/1.1 %d %s" % (status, self.responses.get(status, ("Reply",))[0])]
        head.append("Server: " + self.server_version)
        head.append("Content-Type: " + reply.get("content_type", "application/json"))
        head.append("Content-Length: %d" % len(payload))
        headers = reply.get("headers", {})
        for name, value in (headers.items() if isinstance(headers, dict) else headers):
            head.append("%s: %s" % (name, value))
        for cookie in reply.get("cookies", []):
            head.append("Set-Cookie: " + cookie)
        if close or self.close_connection:
            head.append("Connection: close")
        data = ("\r\n".join(head) + "\r\n\r\n").encode("latin-1")
        if close == "after_headers":
            payload = b""
        elif close == "mid_body":
            payload = payload[: len(payload) // 2]
        if close:
            self.close_connection = True
            self.end(record, "closed")
            self.wfile.write(data + payload)
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
            return "closed"
        trickle = reply.get("trickle_ms", 0) / 1000.0
        if trickle > 0 and self.command != "HEAD" and payload:
            self.wfile.write(data)
            self.wfile.flush()
            for i in range(len(payload)):
                if self.wait(trickle) in ("closed", "stopping"):
                    self.close_connection = True
                    return "client_closed"
                if i == len(payload) - 1:
                    self.end(record, "replied")
                self.wfile.write(payload[i:i + 1])
                self.wfile.flush()
            return "replied"
        self.end(record, "replied")
        if self.command != "HEAD":
            data += payload
        self.wfile.write(data)
        self.wfile.flush()
        return "replied"


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False
    request_queue_size = 64

    def __init__(self, tls_context, sniff_tls=False):
        self.tls_context = tls_context
        self.sniff_tls = sniff_tls
        super().__init__(("127.0.0.1", 0), Handler)

    def get_request(self):
        sock, addr = super().get_request()
        if self.tls_context is not None and not self.sniff_tls:
            sock = self.tls_context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, addr

    def handle_error(self, request, client_address):
        pass


def make_certificates(folder):
    """A per-run CA and a server certificate for 127.0.0.1 and localhost, signed by it."""
    os.makedirs(folder, exist_ok=True)
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    key, csr, pem = (os.path.join(folder, n) for n in ("server.key", "server.csr", "server.pem"))
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("basicConstraints=critical,CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run = lambda args: subprocess.run(["openssl"] + args, check=True, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE, timeout=30)
    run(["req", "-x509"] + ec + ["-keyout", ca_key, "-out", ca_pem, "-days", "2",
         "-subj", "/CN=KtVo loopback test CA",
         "-addext", "basicConstraints=critical,CA:TRUE",
         "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
    run(["req"] + ec + ["-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1"])
    run(["x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key, "-CAcreateserial",
         "-out", pem, "-days", "2", "-extfile", ext])
    return ca_pem, pem, key


OUT_LOCK = threading.Lock()


def say(obj):
    with OUT_LOCK:
        sys.stdout.write(json.dumps(obj, ensure_ascii=False) + "\n")
        sys.stdout.flush()


def command(cmd):
    name = cmd.get("cmd")
    with STATE.cond:
        if name == "script":
            if cmd.get("replace"):
                STATE.rules = []
            STATE.rules.extend(json.loads(json.dumps(cmd.get("rules", []))))
            return {"rules": len(STATE.rules)}
        if name == "default":
            STATE.default = cmd.get("reply", dict(DEFAULT_REPLY))
            return {}
        if name == "reset":
            STATE.rules = []
            STATE.default = dict(DEFAULT_REPLY)
            STATE.log = []
            STATE.total = STATE.max_in_flight = STATE.client_closed = STATE.tls_failures = 0
            STATE.max_in_flight = STATE.in_flight
            STATE.released = set()
            return {}
        if name == "requests":
            since = cmd.get("since", 0)
            return {"requests": [r for r in STATE.log if r["n"] > since]}
        if name == "stats":
            return {"in_flight": STATE.in_flight, "max_in_flight": STATE.max_in_flight,
                    "total": STATE.total, "client_closed": STATE.client_closed,
                    "tls_failures": STATE.tls_failures}
        if name == "release":
            if "n" in cmd:
                STATE.released.add(cmd["n"])
            else:
                STATE.release_all_gen += 1
            return {}
    raise ValueError("unknown command %r" % name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--also-tls", action="store_true")
    parser.add_argument("--cert-dir")
    parser.add_argument("--log")
    args = parser.parse_args()

    context, ca = None, ""
    if args.tls or args.also_tls:
        if not args.cert_dir:
            parser.error("--tls and --also-tls need --cert-dir")
        ca, pem, key = make_certificates(args.cert_dir)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(pem, key)
    if args.log:
        STATE.log_file = open(args.log, "a", encoding="utf-8")

    server = Server(context, sniff_tls=args.also_tls)
    thread = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True)
    thread.start()
    say({"ready": True, "port": server.server_address[1], "scheme": "https" if args.tls else "http",
         "ca": ca})

    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            cmd = json.loads(line)
        except ValueError as e:
            say({"ok": False, "error": "bad command: %s" % e})
            continue
        if cmd.get("cmd") == "quit":
            say({"id": cmd.get("id"), "ok": True})
            break
        try:
            result = command(cmd)
            result.update({"id": cmd.get("id"), "ok": True})
        except Exception as e:  # a bad command must not end the service
            result = {"id": cmd.get("id"), "ok": False, "error": str(e)}
        say(result)

    STATE.stopping.set()
    server.shutdown()
    server.server_close()
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main()
