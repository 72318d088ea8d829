#!/usr/bin/env bash
# A private PulseAudio server for the tests that use the machine's sound
# devices (CTest fixture ktvo_pulse): a null sink and a 440 Hz sine source,
# its socket in the given folder, nothing of the user's own sound setup read.
#   ktvo_pulse.sh start <folder>   starts it; the socket is <folder>/native
#   ktvo_pulse.sh stop <folder>    stops it and removes the folder
set -euo pipefail
action=$1
dir=$2
pidfile="$dir/pid"
case "$action" in
  start)
    if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
      kill "$(cat "$pidfile")" 2>/dev/null || true
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    command -v pulseaudio >/dev/null || { echo "ktvo_pulse: no pulseaudio installed" >&2; exit 1; }
    cat >"$dir/server.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
load-module module-null-sink sink_name=ktvo_null sink_properties=device.description=KtVo-Null-Output
load-module module-sine-source source_name=ktvo_sine frequency=440 rate=48000
set-default-sink ktvo_null
set-default-source ktvo_sine
PA
    # Its home, runtime and state folders are ours: as root too, no system
    # mode, and no other server's socket or cookie is touched.
    HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" PULSE_RUNTIME_PATH="$dir" \
      PULSE_STATE_PATH="$dir" setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 \
      --disallow-exit --disallow-module-loading=no --use-pid-file=no -F "$dir/server.pa" \
      --log-target=file:"$dir/log" >"$dir/out" 2>&1 </dev/null &
    echo $! >"$pidfile"
    for _ in $(seq 1 200); do
      [ -S "$dir/native" ] && { echo "ktvo_pulse: PulseAudio on $dir/native"; exit 0; }
      kill -0 "$(cat "$pidfile")" 2>/dev/null || break
      sleep 0.1
    done
    echo "ktvo_pulse: PulseAudio did not start" >&2
    cat "$dir/out" "$dir/log" >&2 2>/dev/null || true
    exit 1
    ;;
  stop)
    if [ -f "$pidfile" ]; then
      pid=$(cat "$pidfile")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    rm -rf "$dir"
    ;;
  *) echo "usage: ktvo_pulse.sh start|stop <folder>" >&2; exit 2 ;;
esac
