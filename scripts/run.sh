#!/usr/bin/env bash
# Installs what the project needs, builds the client program (and only what
# it needs) and runs the local demo: the loopback demo service, a demo
# "config/setting_core.ini" with every address on 127.0.0.1, the user's
# folders in the build tree, then the client. Without a display the demo runs
# under Xvfb, logs in by itself, writes a screenshot of the home page to
# build/demo/home.png and quits; the exit code is the client's.
#
#   scripts/run.sh [--headless] [-- client arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" --build-dir "$top/build" --target KtVoClient
exec /usr/bin/python3 "$top/demo/clientdemo.py" --build-dir "$top/build" "$@"
