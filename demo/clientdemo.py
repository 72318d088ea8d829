#!/usr/bin/python3
"""The local demo of the client.

Starts the loopback service of the service-API tests with the demo routes,
writes the program settings with every address on 127.0.0.1, and starts the
built client with its user folders in the build tree. With a display the
client is interactive (the home page's button quits it). Without one it runs
under Xvfb: the login page logs in by itself, the home page shows, a
screenshot is written and the page closes the client; the exit code is the
client's.

    clientdemo.py --build-dir DIR [--headless] [--timeout S] [-- client args]
"""

import argparse
import json
import os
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


def write_settings(program_dir, port):
    base = "http://127.0.0.1:%d" % port
    with open(os.path.join(HERE, "setting_core.ini.in"), encoding="utf-8") as f:
        text = f.read().replace("{base}", base).replace("{port}", str(port))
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

    def seen(self, path):
        answer = self.command({"cmd": "requests", "since": 0})
        return any(r.get("path") == path for r in answer.get("requests", []))

    def stop(self):
        try:
            self.command({"cmd": "quit"})
            self.proc.wait(5)
        except Exception:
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--headless", action="store_true",
                        help="run under Xvfb even when a display is there")
    parser.add_argument("--timeout", type=int, default=180)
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
    demo_dir = os.path.join(build, "demo")
    # The demo's own program folder: its settings, logs and records stay out
    # of the build output, which the tests' programs share.
    program_dir = os.path.join(demo_dir, "program")
    os.makedirs(program_dir, exist_ok=True)
    client = os.path.join(program_dir, "KtVoClient")
    shutil.copy2(built, client)
    user_dir = os.path.join(demo_dir, "user")
    for sub in ("data", "config", "cache", "runtime"):
        os.makedirs(os.path.join(user_dir, sub), exist_ok=True)
    os.chmod(os.path.join(user_dir, "runtime"), 0o700)
    shot = os.path.join(demo_dir, "home.png")
    if os.path.exists(shot):
        os.remove(shot)

    if args.check_loopback and not args.strace:
        args.strace = os.path.join(demo_dir, "connect.trace")
    headless = args.headless or not os.environ.get("DISPLAY")
    service = Service(os.path.join(demo_dir, "requests.log"))
    xvfb = None
    code = 1
    try:
        base = "http://127.0.0.1:%d" % service.port
        service.command({"cmd": "script", "rules": demo_rules(base)})
        settings = write_settings(program_dir, service.port)
        log("service on %s, settings in %s" % (base, settings))

        env = dict(os.environ)
        env.update({
            "XDG_DATA_HOME": os.path.join(user_dir, "data"),
            "XDG_CONFIG_HOME": os.path.join(user_dir, "config"),
            "XDG_CACHE_HOME": os.path.join(user_dir, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(user_dir, "runtime"),
            "QT_QPA_PLATFORM": "xcb",
            "no_proxy": "127.0.0.1,localhost",
        })
        for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy"):
            env.pop(name, None)
        if headless:
            xvfb, display = start_xvfb(demo_dir)
            env["DISPLAY"] = display
            log("no display of its own: Xvfb on " + display)

        command = [client] + args.client_args
        if args.strace:
            command = ["strace", "-f", "-qq", "-e", "trace=connect", "-o", args.strace] + command
        client_proc = subprocess.Popen(command, env=env, cwd=program_dir)
        if not headless:
            log("client started; quit it from the home page")
            return client_proc.wait()

        if not wait_until(lambda: service.seen("/demo/shown") or client_proc.poll() is not None,
                          args.timeout):
            log("the home page never showed")
        elif client_proc.poll() is None:
            if screenshot(env["DISPLAY"], shot):
                log("home page screenshot: " + shot)
            else:
                log("no screenshot")
            service.command({"cmd": "script", "rules": [
                {"match": {"path": "/demo/next"},
                 "reply": {"status": 200, "content_type": "text/plain", "body": "close"}}]})
            if wait_until(lambda: client_proc.poll() is not None or confirm_quit(env["DISPLAY"]),
                          30):
                log("quit confirmed on the home window")
        try:
            code = client_proc.wait(args.timeout)
        except subprocess.TimeoutExpired:
            log("the client did not quit in time")
            client_proc.kill()
            client_proc.wait()
            code = 1
        log("client exit code %d" % code)
        if code == 0 and not os.path.exists(shot):
            code = 1
        if args.check_loopback:
            outside = outside_connects(args.strace)
            for line in outside:
                log("connect outside the loopback: " + line)
            log("%d connect(s) outside the loopback" % len(outside))
            if outside:
                code = 1
        return code
    finally:
        service.stop()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
