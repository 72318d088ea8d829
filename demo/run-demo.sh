#!/usr/bin/env bash
# Runs the local demo with a built client: the loopback demo service and the
# demo classroom server on free ports of 127.0.0.1, a demo
# "config/setting_core.ini" and the RTC stand-in's file of demo users, the
# program and user folders in the build tree, then the client, playing a
# scene (demo/scenes/NAME.json; by default the tour of the role's lesson).
# With a display a person plays it; without one it runs under Xvfb in auto
# mode and writes its screenshots to the demo folder's scene folder. The
# servers stop when the client exits; the exit code is the client's (1 when
# a step of the scene was not reached).
#
#   demo/run-demo.sh [--build-dir DIR] [--role student|teacher | --scene NAME]
#                    [--list-scenes] [--headless] [--stop-at-home] [--out-dir DIR]
#                    [-- client arguments...]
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
