#!/usr/bin/env bash
# Installs what the project needs, builds the client program (and only what
# it needs) and runs the local demo (demo/run-demo.sh): the loopback demo
# service and the scripted classroom server, a demo "config/setting_core.ini"
# with every address on 127.0.0.1, the user's folders in the build tree, then
# the client. Without a display the demo runs under Xvfb, logs in by itself,
# writes a screenshot of the home page to build/demo/home.png and quits; the
# exit code is the client's. It keeps to the home page until the program
# opens the classroom window itself (it opens the classroom's placeholder).
#
#   scripts/run.sh [--headless] [--role student|teacher] [-- client arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" --build-dir "$top/build" --target KtVoClient
exec "$top/demo/run-demo.sh" --build-dir "$top/build" --stop-at-home "$@"
