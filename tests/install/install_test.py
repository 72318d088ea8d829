#!/usr/bin/python3
"""Installs the build tree into a temporary prefix and checks what a desktop
gets: the program folder, the links, the desktop entry, the icons, and that
the installed programs run from there: the log uploader without a URL ends at
once, the support tool and the client come up on the offscreen platform (the
client as far as its home window) and are then ended."""

import argparse
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

PROGRAMS = ["KtVoClient", "KtVoRecord", "KtVoReport", "KtVoSupportTool", "KtVoCrashServer"]
LIBRARIES = ["libKtVoCore.so", "libKtVoSocket.so", "libKtVoAgora.so", "libKtVoFaceUnity.so",
             "libKtVoWebView.so", "libKtVoBrowser.so", "libKtBeautySdk.so", "libKtHumanSeg.so",
             "libKtHumanSegPlugin.so", "libKTTablet.so", "libRobotUsbWrapper.so",
             "libktvo_livora.so", "libktvo_mediaplayersdk.so", "libktvo_rtcsdk.so"]
# Data folders the client reads beside itself.
DATA = ["Resources/gif/loading.gif", "Resources/audio/test.wav",
        "resources/faceunity/assets/face_beautification.bundle"]
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
HERE = os.path.dirname(os.path.abspath(__file__))
# The demo's program settings: every service and probe on the loopback.
SETTINGS_TEMPLATE = os.path.join(HERE, "..", "..", "demo", "setting_core.ini.in")

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what)


def tree(root):
    """Every path below root with its size and modification time."""
    found = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            found[os.path.relpath(path, root)] = (st.st_size, st.st_mtime_ns)
    return found


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def check_layout(prefix):
    program_dir = os.path.join(prefix, "lib", "ktvo")
    for name in PROGRAMS:
        path = os.path.join(program_dir, name)
        check(os.path.isfile(path) and os.access(path, os.X_OK), "program %s installed" % name)
    for name in LIBRARIES:
        check(os.path.isfile(os.path.join(program_dir, name)), "library %s installed" % name)
    for name in DATA:
        check(os.path.isfile(os.path.join(program_dir, name)), "data file %s installed" % name)
    # Only deliverables: no test program or test library.
    for name in os.listdir(program_dir):
        check(not name.endswith(("_tests", "_test", "_bench", "_fuzz")) and
              "Spy" not in name and "NoClose" not in name and "exitdelay" not in name and
              "Peer" not in name, "no test file %s in the program folder" % name)
    for name in ("KtVoClient", "KtVoSupportTool"):
        link = os.path.join(prefix, "bin", name)
        check(os.path.islink(link) and os.readlink(link) == "../lib/ktvo/" + name,
              "bin/%s links to ../lib/ktvo/%s" % (name, name))
    # Every library the programs and plug-ins need is found, the project's
    # own in the program folder (not in the build tree).
    for name in PROGRAMS + ["libKtHumanSeg.so", "libKtHumanSegPlugin.so"]:
        path = os.path.join(program_dir, name)
        if not os.path.exists(path):
            continue
        out = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
        check("not found" not in out, "%s finds all its libraries:\n%s" % (name, out))
        for line in out.splitlines():
            found = re.match(r"^\s*(\S+) => (.*) \(0x[0-9a-f]+\)$", line)
            if found and found.group(1) in LIBRARIES:
                where = found.group(2)
                check(os.path.dirname(os.path.realpath(where)) == os.path.realpath(program_dir),
                      "%s loads %s from the program folder, not %s" % (name, found.group(1),
                                                                       where))


def check_desktop_entry(prefix):
    entry = os.path.join(prefix, "share", "applications", "ktvoclient.desktop")
    check(os.path.isfile(entry), "desktop entry installed")
    if not os.path.isfile(entry):
        return
    run = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    check(run.returncode == 0 and not (run.stdout + run.stderr).strip(),
          "desktop-file-validate passes: %s%s" % (run.stdout, run.stderr))
    with open(entry, encoding="utf-8") as f:
        lines = f.read().splitlines()
    exec_line = '"%s"' % os.path.join(prefix, "bin", "KtVoClient")
    check("Exec=" + exec_line in lines, "the entry starts %s" % exec_line)
    check("Icon=ktvoclient" in lines, "the entry names the icon ktvoclient")
    for size in ICON_SIZES:
        icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                            "ktvoclient.png")
        check(os.path.isfile(icon) and png_size(icon) == (size, size),
              "icon %dx%d installed at its size" % (size, size))


def wait_for(condition, seconds):
    """Polls `condition` up to a ceiling far above what a loaded machine needs."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def private_environment(scratch):
    """A user with an empty home and XDG folders of the run's own, no display."""
    home = os.path.join(scratch, "home")
    runtime = os.path.join(scratch, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QUICK_BACKEND",
                        "KTVO_REPORT_REQUEST_KEY", "http_proxy", "https_proxy", "HTTP_PROXY",
                        "HTTPS_PROXY")}
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               XDG_CACHE_HOME=home + "/.cache", XDG_RUNTIME_DIR=runtime, TMPDIR=home,
               QT_QPA_PLATFORM="offscreen",
               # The offscreen platform has no OpenGL: the web view, a Qt
               # Quick widget, draws in software.
               QT_QUICK_BACKEND="software")
    return env, home


def write_loopback_settings(program_dir, port):
    """The client's program settings beside it, every service on a loopback
    port that refuses connections: nothing leaves the machine."""
    base = "http://127.0.0.1:%d" % port
    with open(SETTINGS_TEMPLATE, encoding="utf-8") as f:
        text = (f.read().replace("{base}", base).replace("{sio_port}", str(port))
                .replace("{role}", "TEACHER").replace("{home_query}", "")
                .replace("{storage_domain}", "127.0.0.1:%d" % port)
                .replace("{storage_accelerate}", "127.0.0.1:%d" % port)
                .replace("{storage_ca}", ""))
    os.makedirs(os.path.join(program_dir, "config"), exist_ok=True)
    with open(os.path.join(program_dir, "config", "setting_core.ini"), "w",
              encoding="utf-8") as f:
        f.write(text)


def parent_of(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("PPid:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def started_by(pids, program_dir):
    """The processes below `pids`, and those that run a program of the
    installed folder (the crash service the client starts on its own)."""
    found = set()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        pid = int(entry)
        try:
            exe = os.path.realpath("/proc/%d/exe" % pid)
        except OSError:
            exe = ""
        if exe.startswith(program_dir + os.sep):
            found.add(pid)
            continue
        ancestor, hops = parent_of(pid), 0
        while ancestor and ancestor > 1 and hops < 64:
            if ancestor in pids:
                found.add(pid)
                break
            ancestor, hops = parent_of(ancestor), hops + 1
    return found


def running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def end_processes(processes, program_dir):
    """Ends the started programs and what they started, each by its id
    (found while the programs still run: their children lose them after)."""
    pids = {p.pid for p in processes}
    found = pids | started_by(pids, program_dir)
    for pid in found:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    for p in processes:
        p.wait(30)
    check(wait_for(lambda: not any(running(pid) for pid in found), 30),
          "the started programs have ended")


def maps_hold(pid, name):
    try:
        with open("/proc/%d/maps" % pid) as f:
            return name in f.read()
    except OSError:
        return False


def read_logs(program_dir):
    folder = os.path.join(program_dir, "logs")
    text = ""
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if name.startswith("log_") and name.endswith(".log"):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    text += f.read()
    return text


def check_uploader(prefix, env, home):
    """Without a URL the uploader logs its start line and ends at once."""
    before = tree(prefix)
    program = os.path.join(prefix, "lib", "ktvo", "KtVoReport")
    run = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60)
    check(run.returncode == 0, "KtVoReport exits 0, not %d (%s)" % (run.returncode, run.stderr))
    start_line = 'start report-appEnvironment: "" requestUrl: "" classId: "" lessonId: ""\n'
    check(run.stdout == "" and run.stderr == start_line,
          "KtVoReport logs its start line alone: %r %r" % (run.stdout, run.stderr))
    check(tree(prefix) == before, "KtVoReport leaves the prefix as it was")
    check(os.listdir(home) == [], "KtVoReport leaves the home folder empty: %s" % os.listdir(home))


def check_windows(prefix, env, scratch):
    """The support tool's application and the client's home window come up
    from the installed links; both are then ended by their ids."""
    program_dir = os.path.realpath(os.path.join(prefix, "lib", "ktvo"))
    # Bound, never listening: every connection to it is refused at once.
    refuser = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    refuser.bind(("127.0.0.1", 0))
    write_loopback_settings(program_dir, refuser.getsockname()[1])
    processes = []
    try:
        def start(name):
            # Output to a file: a full pipe would stop the program.
            with open(os.path.join(scratch, name + ".out"), "wb") as out:
                p = subprocess.Popen([os.path.join(prefix, "bin", name)], env=env,
                                     cwd=env["HOME"], stdin=subprocess.DEVNULL, stdout=out,
                                     stderr=subprocess.STDOUT, start_new_session=True)
            processes.append(p)
            return p

        tool = start("KtVoSupportTool")
        client = start("KtVoClient")
        up = wait_for(lambda: "home window shown" in read_logs(program_dir) or
                      client.poll() is not None, 120)
        check(up and client.poll() is None and "home window shown" in read_logs(program_dir),
              "the installed client shows its home window:\n%s" % read_logs(program_dir)[-3000:])
        check(wait_for(lambda: maps_hold(tool.pid, "/platforms/libqoffscreen.so") or
                       tool.poll() is not None, 60) and tool.poll() is None,
              "the installed support tool runs on the offscreen platform (ended: %s)" %
              tool.poll())
    finally:
        end_processes(processes, program_dir)
        refuser.close()
    if failures:
        for name in ("KtVoSupportTool", "KtVoClient"):
            path = os.path.join(scratch, name + ".out")
            if not os.path.exists(path):
                continue
            with open(path, "rb") as f:
                print("---- %s\n%s" % (name, f.read()[-3000:].decode(errors="replace")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--cmake", default="cmake")
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="ktvo-install-")
    try:
        prefix = os.path.join(scratch, "prefix with space")
        run = subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            print("FAIL: cmake --install")
            return 1
        check_layout(prefix)
        check_desktop_entry(prefix)
        env, home = private_environment(scratch)
        check_uploader(prefix, env, home)
        check_windows(prefix, env, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d failed checks" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
