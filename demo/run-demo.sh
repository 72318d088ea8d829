#!/usr/bin/env bash
# Runs the local demo with a built client: the loopback demo service and the
# scripted classroom server on free ports of 127.0.0.1, a demo
# "config/setting_core.ini" and the RTC stand-in's file of demo users, the
# program and user folders in the build tree, then the client. With a display
# it is interactive; without one it runs under Xvfb in auto mode and writes
# its screenshots to the build tree's demo folder. The servers stop when the
# client exits; the exit code is the client's.
#
#   demo/run-demo.sh [--build-dir DIR] [--role student|teacher] [--headless]
#                    [--stop-at-home] [--out-dir DIR] [-- client arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../build"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build=$2; shift ;;
    *) args+=("$1") ;;
  esac
  shift
done
exec /usr/bin/python3 "$here/clientdemo.py" --build-dir "$build" "${args[@]}"
