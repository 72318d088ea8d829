#!/usr/bin/python3
"""The Chinese translation is whole: lupdate reads each area's sources into a
temporary copy of the area's .ts file (an area: the folder above a client
resources/ folder that holds the .ts file, less the sub-folders that have one
of their own), and every text without a finished translation fails, unless
kept_in_english.txt keeps it with a reason. The libraries of the client
process outside client/ are one more area, with no .ts file of its own.

    translation_check.py --source DIR --lupdate PROGRAM --kept FILE [--ts FILE]...

The area outside client/ is read into all .ts files merged (lconvert, beside
lupdate), as the client's zh.qm holds them.

--ts names the .ts files the build compiles into the client's zh.qm; a .ts
file of the sources that the build leaves out fails too.
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCES = (".cpp", ".h", ".ui")
# Libraries of the client process, outside client/.
OTHER_FOLDERS = ["core", "socket", "agora", "effects", "web", "platform"]


def read_kept(path):
    kept = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != 3 or not all(p.strip() for p in parts):
                raise SystemExit("%s:%d: want context<TAB>source<TAB>reason" % (path, number))
            # "\n" in a source stands for a line break.
            kept[(parts[0], parts[1].replace("\\n", "\n"))] = parts[2]
    return kept


def source_files(folder):
    found = []
    for root, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        found += [os.path.join(root, f) for f in sorted(files) if f.endswith(SOURCES)]
    return found


def areas(top, ts_files):
    """(name, .ts file or None, source files) of each area."""
    owners = {}
    for ts in ts_files:
        owners.setdefault(os.path.dirname(os.path.dirname(ts)), []).append(ts)
    by_owner = {}
    client = os.path.join(top, "client")
    for path in source_files(client):
        folder = os.path.dirname(path)
        while folder != client and folder not in owners:
            folder = os.path.dirname(folder)
        by_owner.setdefault(folder, []).append(path)
    result = []
    for folder, files in sorted(by_owner.items()):
        ts = owners.get(folder)
        if ts and len(ts) > 1:
            raise SystemExit("more than one .ts file for %s: %s" % (folder, ts))
        result.append((os.path.relpath(folder, top), ts[0] if ts else None, files))
    other = []
    for name in OTHER_FOLDERS:
        other += source_files(os.path.join(top, name))
    result.append(("the libraries outside client/", "merged", other))
    return result


def unfinished(lupdate, ts, files, scratch, name, compiled):
    """(context, source) of every text of the files without a finished translation."""
    out = os.path.join(scratch, name.replace("/", "_").replace(" ", "_") + ".ts")
    if ts == "merged":
        lconvert = os.path.join(os.path.dirname(lupdate), "lconvert")
        run = subprocess.run([lconvert, "-i"] + compiled + ["-o", out], capture_output=True,
                             text=True)
        if run.returncode != 0 or run.stderr.strip():
            raise SystemExit("lconvert: %s%s" % (run.stdout, run.stderr))
    elif ts:
        shutil.copy(ts, out)
    listing = out + ".files"
    with open(listing, "w", encoding="utf-8") as f:
        f.write("\n".join(files) + "\n")
    run = subprocess.run([lupdate, "-silent", "-locations", "none", "-target-language", "zh_CN",
                          "@" + listing, "-ts", out], capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(out):
        raise SystemExit("lupdate failed for %s:\n%s%s" % (name, run.stdout, run.stderr))
    missing = []
    for context in ET.parse(out).getroot().iter("context"):
        context_name = context.findtext("name") or ""
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            if kind in ("obsolete", "vanished"):
                continue
            text = (translation.text or "") if translation is not None else ""
            if kind == "unfinished" or not text.strip():
                missing.append((context_name, message.findtext("source") or ""))
    return missing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--kept", required=True)
    parser.add_argument("--ts", action="append", default=[])
    args = parser.parse_args()
    top = os.path.realpath(args.source)
    kept = read_kept(args.kept)
    failures = []

    present = sorted(os.path.realpath(p) for p in glob.glob(top + "/client/**/resources/*.ts",
                                                              recursive=True))
    compiled = sorted(os.path.realpath(p) for p in args.ts) if args.ts else present
    for ts in present:
        if ts not in compiled:
            failures.append("%s is not compiled into zh.qm" % os.path.relpath(ts, top))

    used = set()
    scratch = tempfile.mkdtemp(prefix="ktvo-ts-")
    try:
        for name, ts, files in areas(top, compiled):
            for context, source in unfinished(args.lupdate, ts, files, scratch, name, compiled):
                for key in ((context, source), (context, "*")):
                    if key in kept:
                        used.add(key)
                        break
                else:
                    where = os.path.relpath(ts, top) if ts and ts != "merged" else (ts or "no .ts file")
                    failures.append("%s (%s): [%s] %r has no Chinese" % (name, where, context,
                                                                         source))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for key in sorted(set(kept) - used):
        failures.append("kept_in_english.txt: [%s] %r keeps no untranslated text" % key)

    for failure in failures:
        print("FAIL: " + failure)
    print("%d texts kept in English, %d failures" % (len(used), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
