#!/usr/bin/python3
"""Installs the build tree into a temporary prefix and checks what a desktop
gets: the program folder, the links, the desktop entry, the icons, and the
installed programs' answers to --help, --version and a wrong option."""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

PROGRAMS = ["KtVoClient", "KtVoRecord", "KtVoReport", "KtVoSupportTool", "KtVoCrashServer"]
LIBRARIES = ["libKtVoCore.so", "libKtVoSocket.so", "libKtVoAgora.so", "libKtVoFaceUnity.so",
             "libKtVoWebView.so", "libKtVoBrowser.so", "libKtBeautySdk.so", "libKtHumanSeg.so",
             "libKtHumanSegPlugin.so", "libKTTablet.so", "libRobotUsbWrapper.so",
             "libktvo_livora.so", "libktvo_mediaplayersdk.so", "libktvo_rtcsdk.so"]
# Data folders the client reads beside itself.
DATA = ["Resources/gif/loading.gif", "Resources/audio/test.wav",
        "resources/faceunity/assets/face_beautification.bundle"]
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
# The programs of the answers: (path below the prefix, name in their texts).
ANSWERING = [("bin/KtVoClient", "KtVoClient"), ("bin/KtVoSupportTool", "KtVoSupportTool"),
             ("lib/ktvo/KtVoReport", "KtVoReport")]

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


def check_answers(prefix, version, scratch):
    home = os.path.join(scratch, "home")
    os.makedirs(home)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               XDG_CACHE_HOME=home + "/.cache", XDG_RUNTIME_DIR=home + "/run", TMPDIR=home)
    before = tree(prefix)
    for path, name in ANSWERING:
        program = os.path.join(prefix, path)
        rows = [(["--help"], 0, "Usage: %s [options]\n" % name, ""),
                (["-h"], 0, "Usage: %s [options]\n" % name, ""),
                (["--version"], 0, "%s %s\n" % (name, version), ""),
                (["--no-such-option"], 2, "",
                 "%s: Unknown option 'no-such-option'. (see %s --help)\n" % (name, name))]
        for args, code, out_begins, err in rows:
            run = subprocess.run([program] + args, env=env, capture_output=True, text=True,
                                 timeout=60)
            what = "%s %s" % (path, " ".join(args))
            check(run.returncode == code, "%s exits %d, not %d (%s)" % (what, code,
                                                                        run.returncode,
                                                                        run.stderr))
            check(run.stdout.startswith(out_begins) and bool(run.stdout) == bool(out_begins),
                  "%s prints %r, not %r" % (what, out_begins, run.stdout[:200]))
            check(run.stderr == err, "%s says %r on stderr, not %r" % (what, err, run.stderr))
    check(tree(prefix) == before, "the answers leave the prefix as it was")
    check(os.listdir(home) == [], "the answers leave the home folder empty: %s" % os.listdir(home))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--version", required=True)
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
        check_answers(prefix, args.version, scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d failed checks" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
