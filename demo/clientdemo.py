#!/usr/bin/python3
"""The local demo of the client.

Starts the loopback service of the service-API tests with the demo routes,
the demo classroom server with the demo lesson (demo/lesson.json) and the
storage layer's loopback server (per-run CA and credentials, which the
service hands out for the image uploads), writes the program settings with
every address on 127.0.0.1 and the RTC stand-in's file
of demo users, starts the built client with its user folders under the demo
folder and plays a scene (demo/scenes/NAME.json, see scenes.py): by default
the tour of the role's lesson. With a display a person plays it: the terminal
says what to click, the lesson waits for them. Without one it runs under Xvfb
in auto mode: xdotool clicks what a person would and the screenshots go to
the demo folder's scene folder. The client's output goes to client.log there;
the servers stop when the client exits; the exit code is the client's, or 1
when a step of the scene was not reached.

    clientdemo.py --build-dir DIR [--scene NAME | --role student|teacher]
                  [--list-scenes] [--headless] [--stop-at-home] [--out-dir DIR]
                  [--timeout S] [--check-loopback] [-- client args]

--stop-at-home keeps to the home page: a screenshot, then the page closes the
client.
"""

import argparse
import base64
import copy
import hashlib
import io
import json
import os
import secrets
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time
import zipfile
import zlib

sys.dont_write_bytecode = True  # no cache folder in the source tree
import scenes  # noqa: E402
import screen  # noqa: E402
import uploads  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
SERVICE = os.path.join(TOP, "tests", "support", "httpservice", "httpservice.py")
CLASSROOM_SERVER = os.path.join(HERE, "classroom_server.js")
SERVER_CONFIG_PATH = "/vo-api/vo-config/config/whole/sync"

# The demo machine's devices, as the RTC stand-in reads them
# ($KTVO_RTC_DEVICE_FILE): two of each kind; the second camera is one of a
# streaming companion's ("yy" in its id and name).
DEMO_DEVICES = """[recording]
demo-mic-1 = 演示麦克风
demo-mic-2 = USB 麦克风
[playback]
demo-speaker-1 = 演示扬声器
demo-speaker-2 = 耳机
[video]
demo-camera-1 = 演示摄像头
yy-camera-2 = yy虚拟摄像头
[current]
recording = demo-mic-1
playback = demo-speaker-1
video = demo-camera-1
"""
STORAGE_SERVER = os.path.join(TOP, "tests", "objectstorage", "oss_server.js")
STORAGE_REGION = "r1"
STORAGE_BUCKET = "demo-bucket"
CREDENTIAL_PATH = "/vo-api/vo-vantis/ossSts/getToken"
REPORT_SHOT_PATH = "/vo-api/vo-bc/courseReport/newReport/saveReportScreenShot"


def log(text):
    print("demo: " + text, flush=True)


def with_now(text):
    """A rules text with "{now}" as the local time of the run ("2026-12-29
    09:05", as the services write a time): a ticket made today says so."""
    return text.replace("{now}", time.strftime("%Y-%m-%d %H:%M"))


def scene_routes(scene):
    return json.loads(with_now(json.dumps(scene.get("routes", []), ensure_ascii=False)))


def demo_rules(base, server_config=None):
    """The demo routes as service rules, {base}, {now} and a per-run echo-test
    token filled in, the scene's server configuration items added, pages read."""
    with open(os.path.join(HERE, "routes.json"), encoding="utf-8") as f:
        text = with_now(f.read().replace("{base}", base).replace("{echo_token}", secrets.token_hex(16)))
    rules = json.loads(text)["rules"]
    for rule in rules:
        if rule["match"].get("path") == SERVER_CONFIG_PATH and server_config:
            rule["reply"]["body_json"]["data"]["config"]["items"].update(server_config)
    for rule in rules:
        reply = rule["reply"]
        if "body_file" in reply:
            with open(os.path.join(HERE, reply.pop("body_file")), encoding="utf-8") as f:
                reply["body"] = f.read()
    return rules + emoticon_rules()


# The Default emoticons' pictures (routes.json), drawn at start: a face of
# its own colour each, as PNG.
EMOTICON_COLOURS = {"1": (0xFF, 0xC9, 0x4D), "2": (0x4C, 0xAF, 0x50), "3": (0xE5, 0x53, 0x3D)}


def face_png(colour, size=64):
    rows = []
    c = size / 2
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            d = ((x - c + 0.5) ** 2 + (y - c + 0.5) ** 2) ** 0.5
            eye = min(((x - size * 0.35) ** 2 + (y - size * 0.4) ** 2) ** 0.5,
                      ((x - size * 0.65) ** 2 + (y - size * 0.4) ** 2) ** 0.5) < size * 0.06
            mouth = abs(((x - c) ** 2 + (y - size * 0.45) ** 2) ** 0.5 - size * 0.25) < size * 0.04 \
                and y > size * 0.6
            if d > c - 1:
                row += bytes((0, 0, 0, 0))
            elif eye or mouth:
                row += bytes((0x33, 0x33, 0x33, 255))
            else:
                row += bytes(colour) + b"\xff"
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def emoticon_rules():
    return [{"match": {"method": "GET", "path": "/emoticons/%s.png" % name},
             "reply": {"status": 200, "content_type": "image/png",
                       "body_b64": base64.b64encode(face_png(colour)).decode("ascii")}}
            for name, colour in sorted(EMOTICON_COLOURS.items())]


# The one skin the demo user owns: a package made per run (config.json and a
# background picture), served with its MD5 in the skin list.
SKIN_ID = 9001
SKIN_LIST_PATH = "/vo-api/vo-lec/mgmt/virtual_commodity/queryUserUsingSkin"


def png(width, height, rgb):
    """A plain one-colour PNG picture."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def skin_package():
    """The demo skin's zip and its MD5."""
    config = {"darkStyle": False, "backgroundImg": "background.png", "backgroundType": 1,
              "colorConfig": {"color1": "#FFF4E0", "color2": "#FFE2B8",
                              "color3": "#FF9F43", "color4": "#B35C00"}}
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("config.json", json.dumps(config, ensure_ascii=False, indent=1))
        z.writestr("background.png", png(64, 36, (255, 214, 150)))
    data = out.getvalue()
    return data, hashlib.md5(data).hexdigest()


def skin_rules(base):
    data, md5 = skin_package()
    url = "/demo-skins/%d.zip" % SKIN_ID
    skin = {"goodsId": SKIN_ID, "goodsKey": "demo_orange", "color1": "rgb(255,159,67)",
            "goodsName": "橘子汽水", "skinUrl": base + url, "skinMd5": md5}
    return [
        {"match": {"path": SKIN_LIST_PATH},
         "reply": {"status": 200, "body_json": {"code": "0", "message": "ok", "data": [skin]}}},
        {"match": {"method": "GET", "path": url},
         "reply": {"status": 200, "content_type": "application/zip",
                   "body_b64": base64.b64encode(data).decode("ascii")}},
    ]


def load_lesson(changes):
    with open(os.path.join(HERE, "lesson.json"), encoding="utf-8") as f:
        lesson = json.load(f)
    lesson.update(copy.deepcopy(changes or {}))
    return lesson


def write_lesson(path, lesson):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(lesson, f, ensure_ascii=False, indent=1)


def own_user(lesson, role):
    """The client's own user of the lesson: its teacher, or its first student."""
    if role == "teacher":
        return dict(lesson["teacher"], userType="TEACHER", roleName="老师")
    first = lesson["groups"][0]["students"][0]
    return dict(first, userType="STUDENT", roleName="学生")


def remote_users(lesson, self_id):
    """The RTC stand-in's demo users: everyone on video but the own user, at
    the 7 frames a second every client's encoder sends."""
    video = lesson.get("video", {})
    ids = [lesson["teacher"]["userId"]] + [s["userId"] for g in lesson["groups"]
                                            for s in g["students"]]
    users = []
    for i, uid in enumerate(u for u in ids if u != self_id):
        users.append({"uid": int(uid), "joinAfterMs": 300 + 600 * i,
                      "width": video.get("width", 320), "height": video.get("height", 240),
                      "fps": video.get("fps", 7), "level": 200 - 30 * i,
                      "levelPeriodMs": video.get("levelPeriodMs", 2400)})
    return users


def lesson_rules(lesson, account, token, ended):
    """The per-run account and the lesson list: the page's login and lessons."""
    enter = {"classId": lesson["classId"], "lessonId": lesson["lessonId"], "prodId": "demo",
             "lessonName": lesson["lessonName"], "aiLessonNeedUpload": False, "playType": 0,
             "classType": 1, "courseMark": lesson.get("courseMark", 2),
             "grindingScenario": lesson.get("grindingScenario", 0), "isGrindingScenario": False}
    data = {"uid": account["userId"], "nickname": account["name"],
            "userType": account["userType"], "roleName": account["roleName"],
            "accountNumber": "demo"}
    return [
        {"match": {"method": "GET", "path": "/demo/account"},
         "reply": {"status": 200, "body_json": {"accessToken": token, "data": data},
                   "headers": {"Cache-Control": "no-store"}}},
        {"match": {"method": "GET", "path": "/demo/lessons"},
         "reply": {"status": 200, "body_json": {"lessons": [
             {"title": lesson["lessonName"], "time": "现在", "ended": ended,
              "enterAulin": enter}]}}},
    ]


def credential_rules(credential):
    """The image uploads' temporary credentials, for the demo's storage server."""
    data = {"accessKeyId": credential["id"], "accessKeySecret": credential["secret"],
            "securityToken": credential["token"], "bucket": STORAGE_BUCKET,
            "region": STORAGE_REGION, "expiration": "2099-01-01T00:00:00Z"}
    return [{"match": {"method": "GET", "path": CREDENTIAL_PATH},
             "reply": {"status": 200, "body_json": {"code": "0", "message": "ok", "data": data},
                       "headers": {"Cache-Control": "no-store"}}}]


def with_settings(text, settings):
    """The settings text with a scene's "GROUP/key": value items set."""
    lines = text.split("\n")
    for name, value in (settings or {}).items():
        group, key = name.split("/", 1)
        value = str(value).lower() if isinstance(value, bool) else str(value)
        header = "[%s]" % group
        if header not in lines:
            lines += ["", header]
        at = lines.index(header) + 1
        while at < len(lines) and not lines[at].startswith("[") and \
                not lines[at].startswith(key + "="):
            at += 1
        if at < len(lines) and lines[at].startswith(key + "="):
            lines[at] = "%s=%s" % (key, value)
        else:
            lines.insert(lines.index(header) + 1, "%s=%s" % (key, value))
    return "\n".join(lines)


def write_settings(program_dir, port, sio_port, role, storage, settings=None):
    base = "http://127.0.0.1:%d" % port
    with open(os.path.join(HERE, "setting_core.ini.in"), encoding="utf-8") as f:
        text = (f.read().replace("{base}", base).replace("{sio_port}", str(sio_port))
                .replace("{role}", role).replace("{home_query}", "")
                .replace("{storage_domain}", "localhost:%d" % storage.port)
                .replace("{storage_accelerate}", "%s.localhost:%d" % (STORAGE_REGION, storage.port))
                .replace("{storage_ca}", storage.ca_bundle))
    text = with_settings(text, settings)
    config = os.path.join(program_dir, "config")
    os.makedirs(config, exist_ok=True)
    path = os.path.join(config, "setting_core.ini")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def read_line(stream, timeout, what):
    ready, _, _ = select.select([stream], [], [], timeout)
    if not ready:
        raise RuntimeError(what + " does not answer")
    line = stream.readline()
    if not line:
        raise RuntimeError(what + " ended")
    return line


class Service:
    """The loopback service, driven by JSON lines. Its port also takes TLS:
    the image uploads ask for their credentials over https whatever the
    service address says (its per-run CA is in self.ca)."""

    def __init__(self, log_file, cert_dir):
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", SERVICE, "--log", log_file, "--also-tls", "--cert-dir", cert_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready = json.loads(read_line(self.proc.stdout, 30, "the demo service"))
        self.port = ready["port"]
        self.ca = ready.get("ca", "")
        self.next_id = 0

    def command(self, cmd):
        self.next_id += 1
        cmd = dict(cmd, id=self.next_id)
        self.proc.stdin.write(json.dumps(cmd) + "\n")
        self.proc.stdin.flush()
        while True:
            answer = json.loads(read_line(self.proc.stdout, 10, "the demo service"))
            if answer.get("id") == self.next_id:
                return answer

    def count(self, path, query=None):
        answer = self.command({"cmd": "requests", "since": 0})
        return sum(r.get("path") == path and (query is None or r.get("query") == query)
                   for r in answer.get("requests", []))

    def stop(self):
        try:
            self.command({"cmd": "quit"})
            self.proc.wait(5)
        except Exception:
            self.proc.kill()
            self.proc.wait()


def read_json_lines(path):
    """The JSON lines of a server's record, a line still being written left out."""
    entries = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    entries.append(json.loads(line))
                except ValueError:
                    pass
    except OSError:
        pass
    return entries


def end_by_stdin(proc):
    """Ends a server whose stdin is its lifeline (killed when it lingers)."""
    if proc.poll() is None:
        try:
            proc.stdin.close()
            proc.wait(10)
        except (OSError, subprocess.TimeoutExpired):
            proc.kill()
            proc.wait()


def make_storage_certificates(folder, region):
    """A per-run CA and the storage server's certificate for *.REGION.localhost."""
    os.makedirs(folder, exist_ok=True)
    path = lambda name: os.path.join(folder, name)
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run = lambda args: subprocess.run(["openssl"] + args, check=True, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE, timeout=30)
    host = "*.%s.localhost" % region
    with open(path("server.ext"), "w") as f:
        f.write("subjectAltName=DNS:%s\nbasicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n" % host)
    run(["req", "-x509"] + ec + ["-keyout", path("ca.key"), "-out", path("ca.pem"), "-days", "2",
         "-subj", "/CN=KtVo demo storage CA",
         "-addext", "basicConstraints=critical,CA:TRUE",
         "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
    run(["req"] + ec + ["-keyout", path("server.key"), "-out", path("server.csr"),
                        "-subj", "/CN=" + host])
    run(["x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
         "-set_serial", "2", "-days", "2", "-out", path("server.pem"), "-extfile", path("server.ext")])
    return path("ca.pem"), path("server.pem"), path("server.key")


class StorageServer:
    """The storage layer's loopback server (tests/objectstorage): per-run
    certificates and credentials; its stdin is its lifeline. The CA bundle
    the client trusts holds its CA and the demo service's."""

    def __init__(self, folder, service_ca, log_file):
        self.folder = folder
        shutil.rmtree(folder, ignore_errors=True)
        ca, cert, key = make_storage_certificates(os.path.join(folder, "certs"), STORAGE_REGION)
        self.credential = {"id": "DEMO" + secrets.token_hex(8).upper(),
                           "secret": secrets.token_urlsafe(24), "token": secrets.token_urlsafe(32)}
        creds = os.path.join(folder, "creds.json")
        with open(creds, "w", encoding="utf-8") as f:
            json.dump([self.credential], f)
        os.chmod(creds, 0o600)
        self.ca_bundle = os.path.join(folder, "trusted.pem")
        with open(self.ca_bundle, "w", encoding="utf-8") as out:
            for pem in (ca, service_ca):
                with open(pem, encoding="utf-8") as f:
                    out.write(f.read() + "\n")
        self.log_file = os.path.join(folder, "storage.jsonl")
        self.proc = subprocess.Popen(
            ["node", STORAGE_SERVER, "--root", os.path.join(folder, "store"), "--cert", cert,
             "--key", key, "--region", STORAGE_REGION, "--creds", creds, "--log", self.log_file,
             # The chat page shows the uploaded screenshots as a reader of the bucket.
             "--public-read", STORAGE_BUCKET],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(log_file, "w"), text=True)
        line = read_line(self.proc.stdout, 20, "the storage server").split()
        if len(line) != 2 or line[0] != "READY":
            self.stop()
            raise RuntimeError("the storage server did not start (see %s)" % log_file)
        self.port = int(line[1])

    def command(self, cmd):
        """One command on the server's stdin (tests/objectstorage/oss_server.js); its answer."""
        self.proc.stdin.write(json.dumps(dict(cmd, id=1)) + "\n")
        self.proc.stdin.flush()
        return read_line(self.proc.stdout, 10, "the storage server")

    def stored(self):
        """The keys the server stored, in order."""
        return [r.get("key") for r in read_json_lines(self.log_file)
                if r.get("op") == "put" and r.get("status") == 200]

    def stop(self):
        end_by_stdin(self.proc)


class ClassroomServer:
    """The demo classroom server; its stdin takes the driver's commands and
    is its lifeline."""

    def __init__(self, lesson_file, role, self_id, record_file, token, log_file):
        env = dict(os.environ, KTVO_DEMO_TOKEN=token)
        self.record_file = record_file
        self.proc = subprocess.Popen(
            ["node", CLASSROOM_SERVER, "--lesson", lesson_file, "--role", role, "--self",
             self_id, "--record", record_file],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(log_file, "w"),
            env=env, text=True)
        self.next_id = 0
        try:
            self.port = json.loads(read_line(self.proc.stdout, 20, "the classroom server"))["port"]
        except (RuntimeError, ValueError):
            self.stop()
            raise RuntimeError("the classroom server did not start (see %s)" % log_file)

    def action(self, name, params):
        """Runs a server action; its error text, or None."""
        self.next_id += 1
        self.proc.stdin.write(json.dumps(dict(params, id=self.next_id, do=name)) + "\n")
        self.proc.stdin.flush()
        while True:
            answer = json.loads(read_line(self.proc.stdout, 10, "the classroom server"))
            if answer.get("id") == self.next_id:
                return None if answer.get("ok") else answer.get("error") or "failed"

    def record(self):
        return read_json_lines(self.record_file)

    def count(self, ev, direction=None, kind=None, name=None):
        n = 0
        for r in self.record():
            if r.get("ev") != ev:
                continue
            if direction and r.get("dir") != direction:
                continue
            if kind and r.get("kind") != kind:
                continue
            if name and r.get("name") != name:
                continue
            n += 1
        return n

    def seen(self, ev, direction=None, kind=None, name=None):
        return self.count(ev, direction, kind, name) > 0

    def ended(self):
        return any(r.get("ev") in ("state", "action") and r.get("stage") == "ended"
                   for r in self.record())

    def stop(self):
        end_by_stdin(self.proc)


class PushReceiver:
    """The loopback RTMP receiver of the teacher's live push: ffmpeg listens
    for one push and copies it into `path`; `push_url` is the lesson's push
    address, signed per run as a real one is (the query must stay out of
    every log)."""

    FFMPEG = "/usr/bin/ffmpeg"

    def __init__(self, lesson_id, path, log_file):
        self.path = path
        self.first_data = None      # when the received file first had data
        with socket.socket() as free:
            free.bind(("127.0.0.1", 0))
            port = free.getsockname()[1]
        stream = "rtmp://127.0.0.1:%d/demo/%s" % (port, lesson_id)
        self.sign = secrets.token_hex(8)
        self.push_url = "%s?sign=%s&t=%d" % (stream, self.sign, int(time.time()))
        if os.path.exists(path):
            os.remove(path)
        self.proc = subprocess.Popen(
            [self.FFMPEG, "-nostdin", "-v", "error", "-listen", "1", "-i", stream,
             "-c", "copy", "-f", "flv", "-y", path],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(log_file, "w"))

    @classmethod
    def available(cls):
        return os.access(cls.FFMPEG, os.X_OK)

    def received(self):
        """Bytes received so far; notes when the first came."""
        try:
            size = os.path.getsize(self.path)
        except OSError:
            return 0
        if size and self.first_data is None:
            self.first_data = time.monotonic()
        return size

    def ended(self):
        return self.proc.poll() is not None

    def stop(self):
        """Waits a while for a push that came to end (the client stops it as
        it leaves), else ends the receiver, which still closes its file."""
        if self.ended():
            return
        for wait, then in ((10 if self.received() else 0, signal.SIGINT), (5, signal.SIGKILL)):
            try:
                self.proc.wait(wait)
                return
            except subprocess.TimeoutExpired:
                self.proc.send_signal(then)
        self.proc.wait()

    def frame(self, seconds, picture):
        """Writes the received picture at `seconds` into the stream to `picture`."""
        subprocess.run([self.FFMPEG, "-nostdin", "-v", "error", "-ss", "%.2f" % max(0.0, seconds),
                        "-i", self.path, "-frames:v", "1", "-y", picture],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        return os.path.exists(picture)


class Run:
    """One client run of a scene: what the steps read and do."""

    def __init__(self, service, classroom, client, display, shots_dir, demo_dir, on_tick, lesson,
                 storage):
        self.lesson = lesson
        self.storage = storage
        self.service = service
        self.classroom = classroom
        self.client = client
        self.screen = screen.Screen(display)
        self.shots_dir = shots_dir
        self.demo_dir = demo_dir
        self.on_tick = on_tick
        self.reached = []
        self.screenshots = []
        self.shot_times = {}
        self.shows_at_enter = 0
        self.push_receiver = None
        self.last_hint = ""  # what the person was last asked to do
        self.role = "student"

    def client_gone(self):
        return self.client.poll() is not None

    def wait_until(self, done, timeout):
        """Polls done() (and the run's own upkeep) until true or the time-out
        (None: no time-out)."""
        end = None if timeout is None else time.monotonic() + timeout
        while True:
            self.on_tick()
            if done():
                return True
            if end is not None and time.monotonic() >= end:
                return done()
            time.sleep(0.2)

    def home_shows(self):
        """How often the home page came on show: loaded, or shown again."""
        return (self.service.count("/demo/shown") +
                self.service.count("/demo/visible", "state=visible"))

    def enter_from_home(self):
        return self.ask_home("enter")

    def ask_home(self, what):
        """The home page's next poll asks for `what` ("enter", "about")."""
        self.service.command({"cmd": "script", "rules": [
            {"match": {"path": "/demo/next"}, "times": 1,
             "reply": {"status": 200, "content_type": "text/plain", "body": what}}]})
        return True

    def server_action(self, name, params):
        return self.classroom.action(name, params)

    def shoot(self, name):
        path = os.path.join(self.shots_dir, name + ".png")
        if self.screen.screenshot(path):
            log("%s screenshot: %s" % (name, path))
            self.screenshots.append(name)
            self.shot_times[name] = time.monotonic()
            return True
        log("no %s screenshot" % name)
        return False

    def client_log_text(self):
        text = ""
        logs = os.path.join(self.demo_dir, "program", "logs")
        for root, _, files in os.walk(logs):
            for name in sorted(files):
                if name.startswith("log_") and name.endswith(".log"):
                    try:
                        with open(os.path.join(root, name), encoding="utf-8",
                                  errors="replace") as f:
                            text += f.read()
                    except OSError:
                        pass
        return text

    def last_log_match(self, pattern):
        found = None
        for found in pattern.finditer(self.client_log_text()):
            pass
        return found

    def row_student_ids(self):
        """The lesson's students on the stage row at its start, in order."""
        return [s["userId"] for g in self.lesson["groups"] for s in g["students"]
                if (s.get("position") or {}).get("position") == "table"]

    def title_bar_height(self):
        # The core's layout metrics: the title bar is 40 pixels at any size.
        return 40


LOOPBACK = ('inet_addr("127.0.0.1")', 'inet_pton(AF_INET6, "::1"', 'inet_pton(AF_INET, "127.0.0.1"')


def outside_connects(trace):
    """The inet connects in an strace file that do not go to the loopback."""
    outside = []
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            if "connect(" not in line or "AF_INET" not in line:
                continue
            if any(address in line for address in LOOPBACK):
                continue
            outside.append(line.strip())
    return outside


def token_in_logs(folders, token):
    """Log files under the folders that hold the token (the demo service's own
    request log records the client's requests as they came and is left out)."""
    found = []
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if not name.endswith(".log") or name == "requests.log":
                    continue
                path = os.path.join(root, name)
                try:
                    with open(path, "rb") as f:
                        if token.encode() in f.read():
                            found.append(path)
                except OSError:
                    pass
    return found


def list_scenes():
    for name in scenes.scene_names():
        try:
            scene = scenes.load_scene(name)
            print("%-18s %-8s %s" % (name, scene["role"], scene.get("title", "")))
        except scenes.SceneError as e:
            print("%-18s (broken: %s)" % (name, e))
    return 0


def prepare_folders(build, demo_dir):
    """The demo's own program folder (its settings, logs and records stay out
    of the build output, which the tests' programs share) and user folders."""
    program_dir = os.path.join(demo_dir, "program")
    os.makedirs(program_dir, exist_ok=True)
    client = os.path.join(program_dir, "KtVoClient")
    shutil.copy2(os.path.join(build, "bin", "KtVoClient"), client)
    # The recorder the teacher's client starts lives beside it.
    recorder = os.path.join(build, "bin", "KtVoRecord")
    if os.access(recorder, os.X_OK):
        shutil.copy2(recorder, os.path.join(program_dir, "KtVoRecord"))
    else:
        log("no recorder at " + recorder + ": the teacher's lesson is not recorded")
    # The program's data folder (animations, sounds) sits beside it.
    resources = os.path.join(build, "bin", "Resources")
    if os.path.isdir(resources):
        shutil.copytree(resources, os.path.join(program_dir, "Resources"), dirs_exist_ok=True)
    else:
        log("no data folder at " + resources + ": the lesson runs without its animations")
    # A run starts from clean logs, so what it reads of them is its own, and
    # without the skins an earlier run downloaded.
    shutil.rmtree(os.path.join(program_dir, "logs"), ignore_errors=True)
    shutil.rmtree(os.path.join(program_dir, "Resources", "skin"), ignore_errors=True)
    user_dir = os.path.join(demo_dir, "user")
    for sub in ("data", "config", "cache", "runtime", "tmp"):
        os.makedirs(os.path.join(user_dir, sub), exist_ok=True)
    os.chmod(os.path.join(user_dir, "runtime"), 0o700)
    return program_dir, client, user_dir


def client_environment(user_dir, rtc_file, device_file):
    env = dict(os.environ)
    env.update({
        "XDG_DATA_HOME": os.path.join(user_dir, "data"),
        "XDG_CONFIG_HOME": os.path.join(user_dir, "config"),
        "XDG_CACHE_HOME": os.path.join(user_dir, "cache"),
        "XDG_RUNTIME_DIR": os.path.join(user_dir, "runtime"),
        # The recorder link's shared memory is keyed by files in the temporary
        # folder: a run's own keeps another client's recorder on this machine
        # (another demo or test run) off its link.
        "TMPDIR": os.path.join(user_dir, "tmp"),
        "QT_QPA_PLATFORM": "xcb",
        "KTVO_RTC_DEMO_FILE": rtc_file,
        "KTVO_RTC_DEVICE_FILE": device_file,
        "no_proxy": "127.0.0.1,localhost",
    })
    for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy"):
        env.pop(name, None)
    # Without a session bus libdbus forks a child to start one (its autolaunch);
    # under the sanitizers that child can hang on the allocator's lock before
    # its exec, and the client waits for it before its home window. With no
    # bus to use, an address that leads nowhere makes it fail at once.
    if not env.get("DBUS_SESSION_BUS_ADDRESS"):
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(
            user_dir, "runtime", "no-session-bus")
    return env


def end_process(proc, timeout):
    """Asks a process to end and kills it when it is still there after
    `timeout` seconds (Xvfb, idle with no client, now and then misses its
    SIGTERM and would be waited for for ever)."""
    proc.terminate()
    try:
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def stop_client(proc, timeout):
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        log("the client did not quit in time")
        end_process(proc, 20)
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--scene", help="the scene to play (demo/scenes/NAME.json)")
    parser.add_argument("--list-scenes", action="store_true", help="list the scenes and stop")
    parser.add_argument("--role", choices=("student", "teacher"),
                        help="without --scene: the tour of this role's lesson (student)")
    parser.add_argument("--headless", action="store_true",
                        help="run under Xvfb in auto mode even when a display is there")
    parser.add_argument("--stop-at-home", action="store_true",
                        help="keep to the home page: a screenshot, then the page closes the client")
    parser.add_argument("--out-dir", help="folders, records and screenshots (build/demo)")
    parser.add_argument("--timeout", type=int, default=60,
                        help="seconds for each step of a scene in auto mode")
    parser.add_argument("--strace", metavar="FILE",
                        help="run the client under strace -f -e trace=connect into FILE")
    parser.add_argument("--check-loopback", action="store_true",
                        help="fail unless every inet connect of the client goes to the loopback")
    parser.add_argument("client_args", nargs="*")
    args = parser.parse_args()
    if args.list_scenes:
        return list_scenes()

    try:
        scene = scenes.load_scene(args.scene or args.role or "student")
    except scenes.SceneError as e:
        log(str(e))
        return 2
    if args.scene and args.role and args.role != scene["role"]:
        log("the scene %s is played as a %s" % (scene["name"], scene["role"]))
    role = scene["role"]

    build = os.path.abspath(args.build_dir)
    if not os.access(os.path.join(build, "bin", "KtVoClient"), os.X_OK):
        log("no client program in " + os.path.join(build, "bin"))
        return 2
    demo_dir = os.path.abspath(args.out_dir) if args.out_dir else os.path.join(build, "demo")
    shots_dir = os.path.join(demo_dir, "home" if args.stop_at_home else scene["name"])
    shutil.rmtree(shots_dir, ignore_errors=True)
    os.makedirs(shots_dir)
    program_dir, client, user_dir = prepare_folders(build, demo_dir)
    result_file = os.path.join(shots_dir, "result.json")
    result = {"scene": scene["name"], "role": role, "reached": [], "screenshots": []}

    lesson = load_lesson(scene.get("lesson"))
    account = own_user(lesson, role)
    lesson_file = os.path.join(demo_dir, "lesson.json")
    write_lesson(lesson_file, lesson)
    # Per-run placeholders: the token reaches the client only through the
    # login page's "loginSuccess".
    token = secrets.token_hex(16)
    rtc_file = os.path.join(demo_dir, "rtc-demo-users.json")
    demo_users = {"users": remote_users(lesson, account["userId"])}
    if scene.get("microphone"):
        demo_users["self"] = scene["microphone"]  # what the own microphone hears
    with open(rtc_file, "w", encoding="utf-8") as f:
        json.dump(demo_users, f, indent=1)
    device_file = os.path.join(demo_dir, "rtc-devices.ini")
    with open(device_file, "w", encoding="utf-8") as f:
        f.write(DEMO_DEVICES)

    if args.check_loopback and not args.strace:
        args.strace = os.path.join(demo_dir, "connect.trace")
    headless = args.headless or not os.environ.get("DISPLAY")
    auto = headless
    for name in ("requests.log", "classroom.jsonl", "client.log"):
        if os.path.exists(os.path.join(demo_dir, name)):
            os.remove(os.path.join(demo_dir, name))
    service = Service(os.path.join(demo_dir, "requests.log"), os.path.join(demo_dir, "service-certs"))
    classroom = None
    storage = None
    receiver = None
    x_procs = []
    client_proc = None
    # A terminated driver still ends what it started (the finally below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    code = 1
    client_log = os.path.join(demo_dir, "client.log")
    try:
        # The teacher's lesson is pushed live: to a receiver on the loopback.
        if role == "teacher" and PushReceiver.available():
            receiver = PushReceiver(lesson["lessonId"], os.path.join(demo_dir, "pushed.flv"),
                                    os.path.join(demo_dir, "push_receiver.log"))
            lesson["pushUrl"] = receiver.push_url
            write_lesson(lesson_file, lesson)
        elif role == "teacher":
            log("no " + PushReceiver.FFMPEG + ": the teacher's live push goes nowhere")
        classroom = ClassroomServer(lesson_file, role.upper(), account["userId"],
                                    os.path.join(demo_dir, "classroom.jsonl"), token,
                                    os.path.join(demo_dir, "classroom_server.log"))
        storage = StorageServer(os.path.join(demo_dir, "storage"), service.ca,
                                os.path.join(demo_dir, "storage_server.log"))
        base = "http://127.0.0.1:%d" % service.port
        # A scene's own routes answer before the demo's.
        rules = (scene_routes(scene) + skin_rules(base) +
                 demo_rules(base, scene.get("server_config")) +
                 credential_rules(storage.credential))
        recorded = scene.get("recorded_lesson")
        if recorded:
            video = uploads.make_recorded_lesson(demo_dir, user_dir, recorded, lesson["teacher"])
            log("recorded lesson %s left for the upload: %s" % (recorded["id"], video))
            uploads.hold_first_answer(storage, recorded.get("upload_delay_ms", 0))
        rules += uploads.upload_rules(recorded, storage, STORAGE_BUCKET, STORAGE_REGION)
        service.command({"cmd": "script", "rules": lesson_rules(lesson, account, token, False) + rules})
        write_settings(program_dir, service.port, classroom.port, role.upper(), storage,
                       scene.get("settings"))
        env = client_environment(user_dir, rtc_file, device_file)
        if headless:
            x_procs, display = screen.start_xvfb(demo_dir)
            env["DISPLAY"] = display
            # Xvfb has no GPU: under Mesa's software GL a window holding a web
            # view is composed through GL on every change, about a third of a
            # scene's CPU. Qt Quick's software renderer draws the web views'
            # frames the same without it.
            env.setdefault("QT_QUICK_BACKEND", "software")
        log("scene %s (%s, %s); the client's log: %s" %
            (scene["name"], role, "auto mode under Xvfb" if headless else "with you", client_log))
        if auto and not args.stop_at_home:
            log("the steps it reaches: " + os.path.join(shots_dir, "steps.log"))
        if not auto and not args.stop_at_home:
            for line in scene.get("say", []):
                log(line)

        command = [client] + (["--client_type=student"] if role == "student" else [])
        command += args.client_args
        if args.strace:
            # The seccomp filter stops the client and its children only at
            # connect(); without it every system call of every thread waits
            # for strace, and on two cores the pages pass their load limit.
            command = ["strace", "-f", "-qq", "--seccomp-bpf", "-e", "trace=connect",
                       "-o", args.strace] + command
        with open(client_log, "w") as out:
            client_proc = subprocess.Popen(command, env=env, cwd=program_dir, stdout=out,
                                           stderr=subprocess.STDOUT)
        listed_ended = [False]

        def tick():
            if receiver:
                receiver.received()
            # The home page lists the lesson as ended once it has ended.
            if not listed_ended[0] and classroom.ended():
                listed_ended[0] = True
                service.command({"cmd": "script", "replace": True,
                                 "rules": lesson_rules(lesson, account, token, True) + rules})

        run = Run(service, classroom, client_proc, env["DISPLAY"], shots_dir, demo_dir, tick,
                  lesson, storage)
        run.role = role
        run.push_receiver = receiver
        if args.stop_at_home:
            played = run.wait_until(lambda: run.home_shows() > 0 or run.client_gone(),
                                    args.timeout) and not run.client_gone()
            if played:
                result["reached"].append("wait:home")
                log("reached: home")
                run.shoot("home")
                service.command({"cmd": "script", "rules": [
                    {"match": {"path": "/demo/next"},
                     "reply": {"status": 200, "content_type": "text/plain", "body": "close"}}]})
                if run.wait_until(lambda: run.client_gone() or run.screen.confirm_box(), 30):
                    log("quit confirmed on the home window")
        else:
            # Auto mode tells the terminal its screenshots and what went
            # wrong; each step reached goes to the steps file.
            with open(os.path.join(shots_dir, "steps.log"), "w", encoding="utf-8") as steps:
                def note(text):
                    steps.write(text + "\n")
                    steps.flush()
                played = scenes.play(run, scene, log, auto, args.timeout, note if auto else None)
            if not played and not run.client_gone() and auto:
                run.shoot("stuck")
        result["reached"] = run.reached or result["reached"]
        result["screenshots"] = run.screenshots
        # A person ends the client when they like; auto mode closes what is left.
        if not auto and not args.stop_at_home:
            log("the scene is over: quit the client when you like")
            client_proc.wait()
        elif not run.client_gone():
            if not (run.wait_until(run.client_gone, 5)):
                run.wait_until(lambda: run.client_gone() or run.screen.confirm_box() or
                               scenes.click_quit_home(run), 20)
                run.wait_until(lambda: run.client_gone() or run.screen.confirm_box(), 20)
        exit_code = stop_client(client_proc, 60)
        code = 1 if exit_code is None else exit_code
        result["client_exit"] = code
        log("client exit code %d" % code)
        if receiver:
            receiver.stop()
            # What the live push carried when the scene's shot was taken.
            at = run.shot_times.get(scene.get("pushed_shot"))
            if at is not None:
                picture = os.path.join(shots_dir, "pushed.png")
                since = at - receiver.first_data if receiver.first_data else 0
                if receiver.frame(since, picture):
                    log("pushed screenshot: %s (%.1f s into the push)" % (picture, since))
                    run.screenshots.append("pushed")
                else:
                    log("no picture of the push at the %s shot" % scene["pushed_shot"])
                    code = code or 1
        if not played:
            log("the scene stopped before its end")
            code = code or 1
        leaked = token_in_logs([demo_dir], token)
        for path in leaked:
            log("the access token is in a log: " + path)
        result["token_in_logs"] = leaked
        if leaked:
            code = 1
        if receiver:
            signed = token_in_logs([demo_dir], receiver.sign)
            for path in signed:
                log("the push address's signature is in a log: " + path)
            result["push_sign_in_logs"] = signed
            if signed:
                code = 1
        if args.check_loopback:
            outside = outside_connects(args.strace)
            for line in outside:
                log("connect outside the loopback: " + line)
            result["outside_connects"] = len(outside)
            if outside:
                code = 1
        result["stored_pictures"] = storage.stored()
        unknown = sorted({r.get("name") for r in classroom.record() if r.get("ev") == "unknown"})
        result["unknown_requests"] = unknown
        if unknown:
            log("requests the demo server has no answer for: " + ", ".join(unknown))
        return code
    except RuntimeError as e:
        log(str(e))
        return 1
    finally:
        if client_proc is not None and client_proc.poll() is None:
            stop_client(client_proc, 0.1)
        if classroom:
            classroom.stop()
        if storage:
            storage.stop()
        if receiver:
            receiver.stop()
        service.stop()
        for proc in reversed(x_procs):
            end_process(proc, 10)
        result["exit"] = code
        with open(result_file, "w", encoding="utf-8") as f:
            json.dump(result, f, indent=1)
        log("exit code %d" % code)


if __name__ == "__main__":
    sys.exit(main())
