#!/usr/bin/env bash
# Installs what the client's build and the demo need (not the tests' tools:
# scripts/setup.sh --main-job), builds the client program (and only what it
# needs) and runs the local demo (demo/run-demo.sh): the loopback demo
# service and the scripted classroom server, a demo "config/setting_core.ini"
# with every address on 127.0.0.1, the user's folders in the build tree, then
# the client. Without a display the demo runs under Xvfb in auto mode: it logs
# in, enters the demo lesson and plays it to its end, the driver clicks what a
# person would, and the screenshots go to build/demo/SCENE/; the exit code is
# the client's. The build shows only its progress (its output is in
# build/build.log, shown when it fails); KTVO_JOBS=N holds it to N jobs.
#
#   scripts/run.sh [--headless] [--role student|teacher | --scene NAME] [--list-scenes]
#                  [-- client arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
for arg in "$@"; do
  # Listing the scenes needs no build.
  if [ "$arg" = "--list-scenes" ]; then
    exec /usr/bin/python3 "$top/demo/clientdemo.py" --build-dir "$top/build" --list-scenes
  fi
done
"$top/scripts/setup.sh" --main-job --build-dir "$top/build" --target KtVoClient --quiet
exec "$top/demo/run-demo.sh" --build-dir "$top/build" "$@"
