#!/usr/bin/python3
"""The local demo of the client.

Starts the loopback service of the service-API tests with the demo routes and
the scripted classroom server with the lesson of one role, writes the program
settings with every address on 127.0.0.1 and the RTC stand-in's file of demo
users, and starts the built client with its user folders in the build tree.
With a display the client is interactive: the home page lists the demo
lesson, a click enters it and the lesson runs by the script's clock. Without
one it runs under Xvfb in auto mode: the pages log in and enter by
themselves, xdotool clicks what a person would (the title bar's close and its
confirm; a student signs in, leaves by the end cover's button and quits from
the home page), screenshots go to the output folder. The servers stop when
the client exits; the exit code is the client's.

    clientdemo.py --build-dir DIR [--role student|teacher] [--headless]
                  [--stop-at-home] [--out-dir DIR] [--timeout S] [-- client args]

--stop-at-home keeps to the home page: a screenshot, then the page closes the
client.
"""

import argparse
import json
import os
import re
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
SERVICE = os.path.join(TOP, "tests", "support", "httpservice", "httpservice.py")
CLASSROOM_SERVER = os.path.join(HERE, "classroom_server.js")


def log(text):
    print("demo: " + text, flush=True)


def demo_rules(base):
    """The demo routes as service rules, {base} filled in and pages read."""
    with open(os.path.join(HERE, "routes.json"), encoding="utf-8") as f:
        text = f.read().replace("{base}", base)
    rules = json.loads(text)["rules"]
    for rule in rules:
        reply = rule["reply"]
        if "body_file" in reply:
            with open(os.path.join(HERE, reply.pop("body_file")), encoding="utf-8") as f:
                reply["body"] = f.read()
    return rules


def lesson_rules(lesson, token):
    """The per-run account and the lesson list: the page's login and lessons."""
    enter = {"classId": lesson["classId"], "lessonId": lesson["lessonId"], "prodId": "demo",
             "lessonName": lesson["lessonName"], "aiLessonNeedUpload": False, "playType": 0,
             "classType": 1, "courseMark": 2, "grindingScenario": 0, "isGrindingScenario": False}
    account = dict(lesson["account"], accountNumber="demo")
    return [
        {"match": {"method": "GET", "path": "/demo/account"},
         "reply": {"status": 200, "body_json": {"accessToken": token, "data": account},
                   "headers": {"Cache-Control": "no-store"}}},
        {"match": {"method": "GET", "path": "/demo/lessons"},
         "reply": {"status": 200, "body_json": {"lessons": [
             {"title": lesson["lessonName"], "time": "现在", "enterAulin": enter}]}}},
        # Auto mode enters once; the home page shown again after the lesson stays.
        {"match": {"method": "GET", "path": "/demo/auto"}, "times": 1,
         "reply": {"status": 200, "content_type": "text/plain", "body": "enter"}},
        {"match": {"method": "GET", "path": "/demo/auto"},
         "reply": {"status": 200, "content_type": "text/plain", "body": "stay"}},
    ]


def write_settings(program_dir, port, sio_port, role, auto):
    base = "http://127.0.0.1:%d" % port
    with open(os.path.join(HERE, "setting_core.ini.in"), encoding="utf-8") as f:
        text = (f.read().replace("{base}", base).replace("{sio_port}", str(sio_port))
                .replace("{role}", role).replace("{home_query}", "?auto=1" if auto else ""))
    config = os.path.join(program_dir, "config")
    os.makedirs(config, exist_ok=True)
    path = os.path.join(config, "setting_core.ini")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


class Service:
    """The loopback service, driven by JSON lines."""

    def __init__(self, log_file):
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", SERVICE, "--log", log_file],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready = json.loads(self.readline(20))
        self.port = ready["port"]
        self.next_id = 0

    def readline(self, timeout):
        ready, _, _ = select.select([self.proc.stdout], [], [], timeout)
        if not ready:
            raise RuntimeError("the demo service does not answer")
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the demo service ended")
        return line

    def command(self, cmd):
        self.next_id += 1
        cmd = dict(cmd, id=self.next_id)
        self.proc.stdin.write(json.dumps(cmd) + "\n")
        self.proc.stdin.flush()
        while True:
            answer = json.loads(self.readline(10))
            if answer.get("id") == self.next_id:
                return answer

    def seen(self, path, times=1):
        answer = self.command({"cmd": "requests", "since": 0})
        return sum(r.get("path") == path for r in answer.get("requests", [])) >= times

    def stop(self):
        try:
            self.command({"cmd": "quit"})
            self.proc.wait(5)
        except Exception:
            self.proc.kill()
            self.proc.wait()


class ClassroomServer:
    """The scripted classroom server; its stdin is its lifeline."""

    def __init__(self, lesson_file, record_file, token, log_file):
        env = dict(os.environ, KTVO_DEMO_TOKEN=token)
        self.record_file = record_file
        self.proc = subprocess.Popen(
            ["node", CLASSROOM_SERVER, "--script", lesson_file, "--record", record_file,
             "--stdin-lifeline"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(log_file, "w"),
            env=env, text=True)
        ready, _, _ = select.select([self.proc.stdout], [], [], 20)
        line = self.proc.stdout.readline() if ready else ""
        if not line:
            self.stop()
            raise RuntimeError("the classroom server did not start (see %s)" % log_file)
        self.port = json.loads(line)["port"]

    def record(self):
        entries = []
        try:
            with open(self.record_file, encoding="utf-8") as f:
                for line in f:
                    try:
                        entries.append(json.loads(line))
                    except ValueError:
                        pass  # a line still being written
        except OSError:
            pass
        return entries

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

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def start_xvfb(folder):
    """An X server of our own; returns (process, display)."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=open(os.path.join(folder, "xvfb.log"), "w"),
        stderr=subprocess.STDOUT, start_new_session=True)
    os.close(write_end)
    # The number ends with a newline; it may come in pieces.
    text = b""
    end = time.monotonic() + 30
    while not text.endswith(b"\n") and time.monotonic() < end:
        ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
        if not ready:
            break
        piece = os.read(read_end, 32)
        if not piece:
            break
        text += piece
    os.close(read_end)
    number = text.decode().strip() if text.endswith(b"\n") else ""
    if not number:
        proc.kill()
        raise RuntimeError("Xvfb did not report a display")
    return proc, ":" + number


def screenshot(display, path):
    env = dict(os.environ, DISPLAY=display)
    if shutil.which("import"):
        result = subprocess.run(["import", "-window", "root", path], env=env)
    else:
        result = subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab",
                                 "-video_size", "1920x1080", "-i", display,
                                 "-frames:v", "1", path])
    return result.returncode == 0 and os.path.exists(path)


# The home window asks before it quits: the box is 310 x 202 inside a 10 px
# shadow margin, its right button ("确认") 110 x 45 at (165, 127).
BOX_SIZE = (330, 222)
CONFIRM_AT = (10 + 165 + 55, 10 + 127 + 22)


def confirm_quit(display):
    """Clicks the quit box's confirm button; False while no box is shown."""
    env = dict(os.environ, DISPLAY=display)
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "^KtVoClient$"],
                           env=env, capture_output=True, text=True)
    for window in found.stdout.split():
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  env=env, capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        if (int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))) != BOX_SIZE:
            continue
        subprocess.run(["xdotool", "mousemove", "--window", window, str(CONFIRM_AT[0]),
                        str(CONFIRM_AT[1]), "click", "1"], env=env)
        return True
    return False


def classroom_window(display):
    """The classroom window (the client's widest visible window) and its size."""
    env = dict(os.environ, DISPLAY=display)
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "^KtVoClient$"],
                           env=env, capture_output=True, text=True)
    best = None
    for window in found.stdout.split():
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  env=env, capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        width, height = int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))
        if width >= 1000 and (best is None or width > best[1]):
            best = (window, width, height)
    return best


# The classroom's title bar: the close button, 20 x 20, sits 15 + 95 - 75 px
# from the right edge, 10 px from the top.
def close_classroom(display):
    """Clicks the classroom's close button; False while no classroom is shown."""
    found = classroom_window(display)
    if not found:
        return False
    window, width, _ = found
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "mousemove", "--window", window, str(width - 25), "20",
                    "click", "1"], env=env)
    return True


# The teacher's stage bar, left of the table row: the client logs where it
# shows it ("stage bar shown at x,y wxh", screen pixels). Its buttons, 22 x 22,
# sit centred in it at q, 2q + 20 and 3q + 40 from its top, q = (height - 66) / 4:
# mute all, step down all, praise all.
STAGE_BAR_LINE = re.compile(r"stage bar shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
STAGE_BUTTON_TOPS = {"mute_all": lambda q: q, "step_down_all": lambda q: 2 * q + 20,
                     "praise_all": lambda q: 3 * q + 40}


def stage_bar(folder):
    """The stage bar's last logged place (x, y, width, height), or None."""
    found = None
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if not (name.startswith("log_") and name.endswith(".log")):
                continue
            try:
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                    for match in STAGE_BAR_LINE.finditer(f.read()):
                        found = tuple(int(v) for v in match.groups())
            except OSError:
                pass
    return found


def click_stage_button(display, bar, button):
    x, y, width, height = bar
    q = (height - 66) // 4
    click_at(display, x + width // 2, y + STAGE_BUTTON_TOPS[button](q) + 11)


def teacher_stage_clicks(display, classroom, folder, reach):
    """The teacher's part of the lesson: once it has started, mute all and
    praise all on the stage bar, each until the server has its request."""
    if not reach("lesson_started", lambda: classroom.count("packet", "out", "ack",
                                                          "init_connect") >= 2):
        return False
    if not reach("stage_bar", lambda: stage_bar(folder) is not None):
        return False
    bar = stage_bar(folder)
    log("stage bar at %d,%d %dx%d" % bar)
    for button, request in (("mute_all", "off_user_mic"), ("praise_all", "praise")):
        # One click; a second only when the server has heard nothing of the
        # first for a good while, so each request goes once.
        def sent():
            return classroom.seen("packet", "in", "event", request)
        for _ in range(2):
            click_stage_button(display, bar, button)
            if wait_until(sent, 15):
                break
        if not reach(button, sent, 1):
            return False
    return True


def window_geometry(display, window):
    env = dict(os.environ, DISPLAY=display)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                              env=env, capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    return tuple(int(values.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def pixel(display, x, y):
    """The colour (r, g, b) on the screen at a point, None when unread."""
    env = dict(os.environ, DISPLAY=display)
    out = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth",
                          "8", "txt:-"], env=env, capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("0,0:") and "(" in line:
            values = line.split("(", 1)[1].split(")", 1)[0].split(",")
            try:
                return tuple(int(float(v)) for v in values[:3])
            except ValueError:
                return None
    return None


def red_button_at(display, x, y):
    """Whether one of the classroom's red buttons (#EF4C4F) is on show there."""
    colour = pixel(display, x, y)
    return bool(colour) and colour[0] > 200 and colour[1] < 120 and colour[2] < 120


def click_at(display, x, y):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env)


def click_red_button(display, place):
    """Clicks a red button of the classroom once it shows: place gives its
    centre from the classroom window's size. False while none is there."""
    found = classroom_window(display)
    if not found:
        return False
    x, y, width, height = window_geometry(display, found[0])
    cx, cy = place(width, height)
    if not red_button_at(display, x + cx, y + cy):
        return False
    click_at(display, x + cx, y + cy)
    return True


def covered(display):
    """Whether a brief covers the classroom: its dark veil over the title bar
    (black on an X server without a compositor)."""
    found = classroom_window(display)
    if not found:
        return False
    x, y, width, _ = window_geometry(display, found[0])
    colour = pixel(display, x + width // 4, y + 4)
    return colour is not None and max(colour) < 24


# The sign-in brief covers the classroom; its 520 x 398 view sits in the
# middle, the "签到" button (110 x 44) centred 298 px below the view's top.
def sign_in_button(width, height):
    return width // 2, (height - 398) // 2 + 298


# The red packet (260 x 300) in the middle of its brief, which starts below
# the title bar.
def red_packet(width, height):
    return width // 2, height // 2 + 20


# The "该课程已结束" cover: its 266 x 334 panel in the middle, the "退出课堂"
# button (110 x 44) centred 307 px below the panel's top.
def leave_button(width, height):
    return width // 2, (height - 334) // 2 + 307


# The demo home page's "退出" button: 80 x 34, 12 px from the top and 24 px
# from the right edge of the page.
def quit_home(display):
    """Clicks the home page's quit button; False while no home window shows."""
    found = classroom_window(display)
    if not found:
        return False
    x, y, width, _ = window_geometry(display, found[0])
    click_at(display, x + width - 24 - 40, y + 12 + 17)
    return True


LOOPBACK = ('inet_addr("127.0.0.1")', 'inet_pton(AF_INET6, "::1"', 'inet_pton(AF_INET, "127.0.0.1"')


def outside_connects(trace):
    """The inet connects in an strace file that do not go to the loopback."""
    outside = []
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            if "connect(" not in line or not ("AF_INET" in line):
                continue
            if any(address in line for address in LOOPBACK):
                continue
            outside.append(line.strip())
    return outside


def wait_until(done, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if done():
            return True
        time.sleep(0.2)
    return done()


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--role", choices=("student", "teacher"), default="student")
    parser.add_argument("--headless", action="store_true",
                        help="run under Xvfb even when a display is there")
    parser.add_argument("--stop-at-home", action="store_true",
                        help="keep to the home page: a screenshot, then the page closes the client")
    parser.add_argument("--out-dir", help="folders, records and screenshots (build/demo)")
    parser.add_argument("--timeout", type=int, default=180,
                        help="seconds for each step of the lesson to come")
    parser.add_argument("--strace", metavar="FILE",
                        help="run the client under strace -f -e trace=connect into FILE")
    parser.add_argument("--check-loopback", action="store_true",
                        help="fail unless every inet connect of the client goes to the loopback")
    parser.add_argument("client_args", nargs="*")
    args = parser.parse_args()

    build = os.path.abspath(args.build_dir)
    built = os.path.join(build, "bin", "KtVoClient")
    if not os.access(built, os.X_OK):
        log("no client program at " + built)
        return 2
    demo_dir = os.path.abspath(args.out_dir) if args.out_dir else os.path.join(build, "demo")
    # The demo's own program folder: its settings, logs and records stay out
    # of the build output, which the tests' programs share.
    program_dir = os.path.join(demo_dir, "program")
    os.makedirs(program_dir, exist_ok=True)
    client = os.path.join(program_dir, "KtVoClient")
    shutil.copy2(built, client)
    # The program's data folder (animations, sounds) sits beside it.
    resources = os.path.join(build, "bin", "Resources")
    if os.path.isdir(resources):
        shutil.copytree(resources, os.path.join(program_dir, "Resources"), dirs_exist_ok=True)
    else:
        log("no data folder at " + resources + ": the lesson runs without its animations")
    user_dir = os.path.join(demo_dir, "user")
    for sub in ("data", "config", "cache", "runtime"):
        os.makedirs(os.path.join(user_dir, sub), exist_ok=True)
    os.chmod(os.path.join(user_dir, "runtime"), 0o700)
    shots = {name: os.path.join(demo_dir, name + ".png")
             for name in ("home", "classroom", "completed", "stuck")}
    for shot in shots.values():
        if os.path.exists(shot):
            os.remove(shot)
    result_file = os.path.join(demo_dir, "result.json")
    result = {"role": args.role, "reached": [], "screenshots": []}

    lesson_file = os.path.join(HERE, "lesson-%s.json" % args.role)
    with open(lesson_file, encoding="utf-8") as f:
        lesson = json.load(f)
    # Per-run placeholders: the token reaches the client only through the
    # login page's "loginSuccess".
    token = secrets.token_hex(16)
    rtc_file = os.path.join(demo_dir, "rtc-demo-users.json")
    with open(rtc_file, "w", encoding="utf-8") as f:
        json.dump({"users": lesson.get("remoteUsers", [])}, f, indent=1)

    if args.check_loopback and not args.strace:
        args.strace = os.path.join(demo_dir, "connect.trace")
    headless = args.headless or not os.environ.get("DISPLAY")
    auto = headless and not args.stop_at_home
    service = Service(os.path.join(demo_dir, "requests.log"))
    classroom = None
    xvfb = None
    code = 1
    try:
        classroom = ClassroomServer(lesson_file, os.path.join(demo_dir, "classroom.jsonl"), token,
                                    os.path.join(demo_dir, "classroom_server.log"))
        base = "http://127.0.0.1:%d" % service.port
        service.command({"cmd": "script",
                         "rules": lesson_rules(lesson, token) + demo_rules(base)})
        role = lesson["role"]
        settings = write_settings(program_dir, service.port, classroom.port, role, auto)
        log("service on %s, classroom server on ws://127.0.0.1:%d (%s), settings in %s"
            % (base, classroom.port, role.lower(), settings))

        env = dict(os.environ)
        env.update({
            "XDG_DATA_HOME": os.path.join(user_dir, "data"),
            "XDG_CONFIG_HOME": os.path.join(user_dir, "config"),
            "XDG_CACHE_HOME": os.path.join(user_dir, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(user_dir, "runtime"),
            "QT_QPA_PLATFORM": "xcb",
            "KTVO_RTC_DEMO_FILE": rtc_file,
            "no_proxy": "127.0.0.1,localhost",
        })
        for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy"):
            env.pop(name, None)
        if headless:
            xvfb, display = start_xvfb(demo_dir)
            env["DISPLAY"] = display
            log("no display of its own: Xvfb on " + display)

        command = [client] + (["--client_type=student"] if role == "STUDENT" else [])
        command += args.client_args
        if args.strace:
            # With the seccomp filter only connect() stops the client; without
            # it every system call of every thread (and of the web engine's
            # processes) waits for strace, which stalls the client for
            # seconds when strace gets little CPU.
            command = ["strace", "-f", "--seccomp-bpf", "-qq", "-e", "trace=connect",
                       "-o", args.strace] + command
        client_proc = subprocess.Popen(command, env=env, cwd=program_dir)
        if not headless:
            log("client started; enter the demo lesson from the home page")
            code = client_proc.wait()
            result["client_exit"] = code
            return code

        def gone():
            return client_proc.poll() is not None

        def shoot(name):
            if screenshot(env["DISPLAY"], shots[name]):
                log("%s screenshot: %s" % (name, shots[name]))
                result["screenshots"].append(name)
            else:
                log("no %s screenshot" % name)

        def reach(name, done, timeout=args.timeout):
            if wait_until(lambda: done() or gone(), timeout) and not gone():
                result["reached"].append(name)
                log("reached: " + name)
                return True
            log("not reached: " + name + (" (the client ended)" if gone() else ""))
            return False

        if not reach("home", lambda: service.seen("/demo/shown")):
            pass
        elif args.stop_at_home:
            shoot("home")
            service.command({"cmd": "script", "rules": [
                {"match": {"path": "/demo/next"},
                 "reply": {"status": 200, "content_type": "text/plain", "body": "close"}}]})
            if wait_until(lambda: gone() or confirm_quit(env["DISPLAY"]), 30):
                log("quit confirmed on the home window")
        else:
            shoot("home")
            played = (reach("connected", lambda: classroom.seen("connect"))
                      and reach("entered", lambda: classroom.seen("packet", "out", "ack",
                                                                  "init_connect")))
            if played and args.role == "student":
                # The sign-in brief comes with the lesson's start; a person
                # signs in.
                if reach("sign_in_shown", lambda: click_red_button(env["DISPLAY"],
                                                                  sign_in_button)):
                    reach("signed_in", lambda: classroom.seen("packet", "in", "event", "sign_on"))
                # The brief of the coins comes with the answer and goes by itself.
                if wait_until(lambda: gone() or classroom.seen("packet", "out", "ack", "sign_on"),
                              args.timeout):
                    wait_until(lambda: gone() or covered(env["DISPLAY"]), 10)
                wait_until(lambda: gone() or not covered(env["DISPLAY"]), 15)
                wait_until(gone, 1)
                shoot("classroom")
                # A red packet: a person grabs it.
                if reach("red_packet_shown", lambda: classroom.seen(
                        "packet", "out", "event", "give_red_packet") and click_red_button(
                            env["DISPLAY"], red_packet)):
                    reach("grabbed", lambda: classroom.seen("packet", "in", "event",
                                                            "grab_red_packet"))
            elif played:
                # A moment for the stage tiles to show the stand-in users.
                wait_until(gone, 8)
                shoot("classroom")
                if role == "TEACHER":
                    played = teacher_stage_clicks(env["DISPLAY"], classroom, demo_dir, reach)
            if played:
                played = reach("lesson_completed",
                               lambda: classroom.seen("packet", "out", "event", "lesson_completed"))
            if played:
                wait_until(gone, 3)
                shoot("completed")
            elif not gone():
                shoot("stuck")
            if not gone() and played:
                # The "该课程已结束" cover hides the title bar: a person leaves
                # by its "退出课堂", then quits from the home page and confirms.
                if (reach("left", lambda: click_red_button(env["DISPLAY"], leave_button))
                        and reach("home_again", lambda: service.seen("/demo/shown", 2))
                        and wait_until(lambda: gone() or quit_home(env["DISPLAY"]), 20)
                        and wait_until(lambda: gone() or confirm_quit(env["DISPLAY"]), 30)):
                    log("quit confirmed on the home window")
                    result["reached"].append("closed")
            # What a person does at the end: the title bar's close, then confirm.
            if not gone() and "closed" not in result["reached"]:
                if wait_until(lambda: gone() or close_classroom(env["DISPLAY"]), 20) and \
                        wait_until(lambda: gone() or confirm_quit(env["DISPLAY"]), 30):
                    log("quit confirmed on the classroom")
                    result["reached"].append("closed")
            if not played:
                log("the lesson did not play to its end")
        try:
            # After the driver's last click the client quits within moments.
            code = client_proc.wait(args.timeout if args.stop_at_home else 60)
        except subprocess.TimeoutExpired:
            log("the client did not quit in time")
            client_proc.terminate()
            try:
                client_proc.wait(20)
            except subprocess.TimeoutExpired:
                client_proc.kill()
                client_proc.wait()
            code = 1
        result["client_exit"] = code
        log("client exit code %d" % code)
        leaked = token_in_logs([demo_dir], token)
        for path in leaked:
            log("the access token is in a log: " + path)
        result["token_in_logs"] = leaked
        if leaked:
            code = 1
        if code == 0 and "home" not in result["screenshots"]:
            code = 1
        if auto and code == 0 and "lesson_completed" not in result["reached"]:
            code = 1
        if args.check_loopback:
            outside = outside_connects(args.strace)
            for line in outside:
                log("connect outside the loopback: " + line)
            log("%d connect(s) outside the loopback" % len(outside))
            result["outside_connects"] = len(outside)
            if outside:
                code = 1
        return code
    finally:
        if classroom:
            classroom.stop()
        service.stop()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        result["exit"] = code
        with open(result_file, "w", encoding="utf-8") as f:
            json.dump(result, f, indent=1)


if __name__ == "__main__":
    sys.exit(main())
