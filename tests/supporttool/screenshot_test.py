#!/usr/bin/python3
"""Runs the real KtVoSupportTool (with words on its command line that it does
not read) on a private Xvfb display, takes a picture of the basic page, types
an access code and Return as X input, and takes a picture of the advanced
page. Both pictures are kept (PNG) for CI.

  screenshot_test.py --tool PATH --out DIR
"""
import argparse
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

# The tool reads no command-line options: words another program would
# answer or refuse change nothing, and the window comes up as without them.
IGNORED_ARGUMENTS = ["--help", "-h", "--version", "--no-such-option=1", "stray"]
WINDOW_SIZE = (370, 580)
COVER_SPOT = (355, 540)  # an empty spot of the basic page
COVER_RGB = (240, 240, 240)


def fail(msg):
    print("screenshot_test: FAIL: " + msg, file=sys.stderr)
    sys.exit(1)


def log(msg):
    print("screenshot_test: " + msg, flush=True)


def run(args, env, timeout=10):
    return subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout)


def start_xvfb(env):
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "800x700x24",
                             "-nolisten", "tcp", "-noreset"],
                            pass_fds=(write_fd,), env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.close(write_fd)
    number = b""
    deadline = time.time() + 15
    while not number.endswith(b"\n"):
        left = deadline - time.time()
        if left <= 0 or not select.select([read_fd], [], [], left)[0]:
            proc.kill()
            fail("Xvfb did not report its display within 15 s")
        chunk = os.read(read_fd, 16)
        if not chunk:
            proc.kill()
            fail("Xvfb ended: " + proc.stderr.read().decode(errors="replace")[-500:])
        number += chunk
    os.close(read_fd)
    return proc, ":" + number.decode().strip()


def find_window(env, tool):
    deadline = time.time() + 30
    while time.time() < deadline:
        if tool.poll() is not None:
            fail("the tool ended early with code %d" % tool.returncode)
        r = run(["xdotool", "search", "--onlyvisible", "--name", "^KtVoSupportTool$"], env)
        ids = r.stdout.decode().split()
        if ids:
            return ids[0]
        time.sleep(0.2)
    fail("no visible KtVoSupportTool window within 30 s")


def window_size(env, wid):
    out = run(["xdotool", "getwindowgeometry", wid], env).stdout.decode()
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("Geometry:"):
            w, h = line.split(":", 1)[1].strip().split("x")
            return int(w), int(h)
    fail("no geometry for window %s: %r" % (wid, out))


def capture(env, wid):
    """Returns (width, height, rgb bytes) of the window's picture."""
    r = run(["import", "-silent", "-window", wid, "-depth", "8", "ppm:-"], env, timeout=20)
    if r.returncode != 0:
        fail("import failed: " + r.stderr.decode(errors="replace"))
    data = r.stdout
    # Binary PPM: "P6", width, height, maximum, then the pixels.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        fail("unexpected picture format %r" % fields)
    w, h = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + w * h * 3]
    if len(pixels) != w * h * 3:
        fail("short picture")
    return w, h, pixels


def pixel(shot, x, y):
    w, _, px = shot
    i = (y * w + x) * 3
    return tuple(px[i:i + 3])


def write_png(shot, path):
    w, h, px = shot

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    rows = b"".join(b"\x00" + px[y * w * 3:(y + 1) * w * 3] for y in range(h))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
        f.write(chunk(b"IEND", b""))


def settled_capture(env, wid, differs_from=None, ready=None, timeout=15):
    """Captures until two pictures in a row agree (and differ from `differs_from`,
    and pass `ready`: a window mapped but not yet painted is steady too)."""
    deadline = time.time() + timeout * time_scale()
    last = None
    while time.time() < deadline:
        shot = capture(env, wid)
        if (last is not None and shot == last and (differs_from is None or shot != differs_from)
                and (ready is None or ready(shot))):
            return shot
        last = shot
        time.sleep(0.3)
    return last


def time_scale():
    """KTVO_TEST_TIME_SCALE, as the other tests read it."""
    try:
        scale = float(os.environ.get("KTVO_TEST_TIME_SCALE", "1"))
    except ValueError:
        return 1.0
    return scale if scale > 0 else 1.0


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(5)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--code", default="pelv")
    opts = ap.parse_args()

    for prog in ("Xvfb", "xdotool", "import"):
        if shutil.which(prog) is None:
            fail("%s is missing (scripts/deps/supporttool.apt lists it)" % prog)
    fonts = subprocess.run(["fc-list", ":lang=zh"], stdout=subprocess.PIPE).stdout
    if not fonts.strip():
        fail("no CJK font installed (fonts-noto-cjk)")

    os.makedirs(opts.out, exist_ok=True)
    for name in ("basic.png", "advanced.png"):
        if os.path.exists(os.path.join(opts.out, name)):
            os.remove(os.path.join(opts.out, name))

    with tempfile.TemporaryDirectory(prefix="ktvo-supporttool-shot-") as root:
        # A program folder of its own, so nothing of the build folder is read.
        program_dir = os.path.join(root, "program")
        os.makedirs(program_dir)
        tool_path = os.path.join(program_dir, "KtVoSupportTool")
        shutil.copy2(opts.tool, tool_path)
        env = dict(os.environ)
        for sub in ("data", "config", "cache", "runtime"):
            os.makedirs(os.path.join(root, sub), mode=0o700)
        env.update({
            "XDG_DATA_HOME": os.path.join(root, "data"),
            "XDG_CONFIG_HOME": os.path.join(root, "config"),
            "XDG_CACHE_HOME": os.path.join(root, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(root, "runtime"),
            "LC_ALL": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
            "QT_XCB_GL_INTEGRATION": "none",
            # The tool is ended by a signal; a leak report would mean nothing.
            "ASAN_OPTIONS": "detect_leaks=0",
        })
        for var in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            env.pop(var, None)

        xvfb, display = start_xvfb(env)
        env["DISPLAY"] = display
        tool = None
        try:
            log("Xvfb on " + display)
            tool = subprocess.Popen([tool_path] + IGNORED_ARGUMENTS, env=env, cwd=root)
            wid = find_window(env, tool)
            size = window_size(env, wid)
            if size != WINDOW_SIZE:
                fail("window is %dx%d, expected %dx%d" % (size + WINDOW_SIZE))

            basic = settled_capture(env, wid, ready=lambda shot: pixel(shot, *COVER_SPOT) == COVER_RGB)
            write_png(basic, os.path.join(opts.out, "basic.png"))
            spot = pixel(basic, *COVER_SPOT)
            if spot != COVER_RGB:
                fail("cover at %s is rgb%s, expected rgb%s" % (COVER_SPOT, spot, COVER_RGB))

            r = run(["xdotool", "windowfocus", "--sync", wid], env)
            if r.returncode != 0:
                fail("cannot focus the window: " + r.stderr.decode(errors="replace"))
            run(["xdotool", "type", "--delay", "60", opts.code], env)
            run(["xdotool", "key", "Return"], env)

            advanced = settled_capture(env, wid, differs_from=basic)
            write_png(advanced, os.path.join(opts.out, "advanced.png"))
            if advanced == basic:
                fail("the picture did not change after the access code")
            log("pictures in " + opts.out)
        finally:
            if tool is not None:
                stop(tool)
            stop(xvfb)


if __name__ == "__main__":
    main()
