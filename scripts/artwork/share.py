#!/usr/bin/python3
"""Draws a piece of artwork once for all the build trees of one test run.

    share.py --output-dir DIR [--key FILE]... -- COMMAND...

COMMAND draws into the folder that follows its own --output-dir, which is
DIR. Without KTVO_ARTWORK_SHARE in the environment it simply runs. With it
(a folder), the drawings are kept there under a key made of the command
(without DIR) and the contents of the --key files (the tables and the
drawing scripts): a tree that finds its key copies the drawings into DIR
instead of drawing them again. A tree that does not find it draws into a
folder of its own and offers the result; nobody waits for another tree.
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile


def key_of(command, output_dir, key_files):
    h = hashlib.sha256()
    for word in command:
        h.update(("@OUT@" if word == output_dir else word).encode("utf-8") + b"\0")
    for name in key_files:
        h.update(b"\1" + os.path.basename(name).encode("utf-8") + b"\0")
        with open(name, "rb") as f:
            h.update(hashlib.sha256(f.read()).digest())
    return h.hexdigest()


def copy_tree(src, dst):
    for root, _dirs, files in os.walk(src):
        rel = os.path.relpath(root, src)
        where = dst if rel == "." else os.path.join(dst, rel)
        os.makedirs(where, exist_ok=True)
        for name in files:
            target = os.path.join(where, name)
            shutil.copyfile(os.path.join(root, name), target + ".copy")
            os.replace(target + ".copy", target)


def main():
    argv = sys.argv[1:]
    if "--" not in argv:
        print("share.py: no command after --", file=sys.stderr)
        return 2
    split = argv.index("--")
    ap = argparse.ArgumentParser()
    ap.add_argument("--output-dir", required=True)
    ap.add_argument("--key", action="extend", nargs="+", default=[])
    opts = ap.parse_args(argv[:split])
    command = argv[split + 1:]
    if opts.output_dir not in command:
        print("share.py: the command does not draw into %s" % opts.output_dir, file=sys.stderr)
        return 2
    share = os.environ.get("KTVO_ARTWORK_SHARE", "")
    if not share:
        return subprocess.call(command)
    os.makedirs(share, exist_ok=True)
    kept = os.path.join(share, key_of(command, opts.output_dir, opts.key))
    if os.path.isdir(kept):
        copy_tree(kept, opts.output_dir)
        return 0
    own = tempfile.mkdtemp(prefix="draw-", dir=share)
    try:
        rc = subprocess.call([own if word == opts.output_dir else word for word in command])
        if rc != 0:
            return rc
        copy_tree(own, opts.output_dir)
        try:
            os.rename(own, kept)  # offered once; another tree's copy may be first
            own = None
        except OSError:
            pass
    finally:
        if own:
            shutil.rmtree(own, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
