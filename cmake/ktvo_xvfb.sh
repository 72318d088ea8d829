#!/usr/bin/env bash
# One X server for every test that needs a display (CTest fixture ktvo_xvfb).
#   ktvo_xvfb.sh start <display file>   starts Xvfb (and xcompmgr on it), writes ":N"
#                                       to the file
#   ktvo_xvfb.sh stop <display file>    stops it
set -euo pipefail
action=$1
file=$2
pidfile="$file.pid"
comppid="$file.comp.pid"
case "$action" in
  start)
    for p in "$comppid" "$pidfile"; do
      if [ -f "$p" ] && kill -0 "$(cat "$p")" 2>/dev/null; then
        kill "$(cat "$p")" 2>/dev/null || true
      fi
    done
    rm -f "$file" "$pidfile" "$comppid"
    command -v Xvfb >/dev/null || { echo "ktvo_xvfb: no Xvfb installed" >&2; exit 1; }
    mkdir -p "$(dirname "$file")"
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # Xvfb picks a free display and writes its number to fd 3; its own output
    # goes to a log so CTest does not wait on our pipes.
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
      3>"$fifo" >"$file.log" 2>&1 </dev/null &
    echo $! >"$pidfile"
    if ! read -r -t 30 number <"$fifo"; then
      rm -f "$fifo"
      echo "ktvo_xvfb: Xvfb did not report a display" >&2
      cat "$file.log" >&2 || true
      exit 1
    fi
    rm -f "$fifo"
    # A compositor, so translucent covers dim what lies beneath as on a
    # desktop (not black); without one the tests still run.
    if command -v xcompmgr >/dev/null; then
      setsid xcompmgr -d ":$number" >>"$file.log" 2>&1 </dev/null &
      echo $! >"$comppid"
    fi
    echo ":$number" >"$file"
    echo "ktvo_xvfb: Xvfb on :$number"
    ;;
  stop)
    for p in "$comppid" "$pidfile"; do
      if [ -f "$p" ]; then
        kill "$(cat "$p")" 2>/dev/null || true
      fi
    done
    rm -f "$file" "$pidfile" "$comppid"
    ;;
  *) echo "usage: ktvo_xvfb.sh start|stop <display file>" >&2; exit 2 ;;
esac
