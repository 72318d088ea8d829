#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (run as root), then configures
# and builds. Safe to run again: it skips what is already there.
#
#   scripts/setup.sh [--sanitize|--tsan] [--build-dir DIR] [--no-build] [--no-install]
#                    [--main-job] [--target T]... [--quiet]
#
# scripts/deps/*.apt list the Debian packages that the client's build and the
# demo need (scripts/run.sh, the main job); scripts/deps/test/*.apt those that
# only the tests need. --main-job installs the first alone, and configures
# the tree without its tests while a test package is missing. Node's npm
# (for the test peers' and the demo's Node packages) comes from Debian's npm
# package only where the machine's node has none of its own.
# --target builds only that target and what it needs (repeatable). --quiet
# keeps the compiler's and npm's output in DIR/build.log and prints the
# progress in tenths (all of the log's end when the build fails). KTVO_JOBS=N
# holds the build to N jobs (default: one per core). The
# AddressSanitizer tree (--sanitize) compiles with clang: its test code, at
# -O0 under both checkers, builds in less than half of gcc's time there. The
# ThreadSanitizer tree (--tsan) compiles with clang too (a sixth less).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=""
flavour=plain
do_build=1
do_install=1
targets=()
quiet=0
main_job=0
jobs=${KTVO_JOBS:-$(nproc)}
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) flavour=asan ;;
    --tsan) flavour=tsan ;;
    --build-dir) build_dir=$2; shift ;;
    --no-build) do_build=0 ;;
    --no-install) do_install=0 ;;
    --target) targets+=("$2"); shift ;;
    --quiet) quiet=1 ;;
    --main-job) main_job=1 ;;
    *) echo "setup.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$build_dir" ]; then
  case "$flavour" in
    plain) build_dir="$top/build" ;;
    *) build_dir="$top/build-$flavour" ;;
  esac
fi

# Stage times go to the output and, when the caller asks, to its log.
stage_took() {  # name seconds
  echo "setup.sh: stage $1 took $2s"
  if [ -n "${KTVO_STAGE_LOG:-}" ]; then echo "$1 $2" >>"$KTVO_STAGE_LOG"; fi
}

# The package lists: the main job's, and with the tests' as well.
apt_lists() {
  ls "$top"/scripts/deps/*.apt
  [ "$main_job" -eq 1 ] || ls "$top"/scripts/deps/test/*.apt
}
# Listed packages that are not installed (of the lists given on stdin).
missing_packages() {
  local p
  xargs cat | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u |
    while read -r p; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}
apt_install() {  # packages...
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup.sh: missing packages ($*); run as root to install them" >&2
    exit 1
  fi
  echo "setup.sh: installing $*"
  export DEBIAN_FRONTEND=noninteractive
  if [ "$apt_updated" -eq 0 ]; then apt-get update -qq; apt_updated=1; fi
  apt-get install -y -qq --no-install-recommends "$@"
}
apt_updated=0
# With --quiet the output of npm goes to the build log, which the build
# itself appends to.
log="$build_dir/build.log"
if [ "$quiet" -eq 1 ]; then mkdir -p "$build_dir"; : >"$log"; fi

# 1-2. Packages (skipped with --no-install).
install_packages() {
  t_start=$(date +%s)
  # 1. Debian packages: every list file holds one area's packages.
  mapfile -t missing < <(apt_lists | missing_packages)
  [ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"

  # 2. Node packages of the test peers and the demo services. Debian's
  # nodejs holds node alone, its npm is a package of its own (which
  # conflicts with a node that carries its own npm, so it is asked for only
  # where there is none).
  for lock in "$top"/tests/package-lock.json; do
    [ -f "$lock" ] || continue
    dir=$(dirname "$lock")
    if [ ! -d "$dir/node_modules" ] || [ "$lock" -nt "$dir/node_modules/.package-lock.json" ]; then
      command -v npm >/dev/null || apt_install npm
      if [ "$quiet" -eq 1 ]; then
        (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error) >>"$log" 2>&1 || {
          echo "setup.sh: npm ci in $dir failed; the end of $log:" >&2
          tail -n 30 "$log" >&2
          exit 1
        }
      else
        (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
      fi
    fi
  done

  stage_took install $(( $(date +%s) - t_start ))
}
[ "$do_install" -eq 0 ] || install_packages

# 3. Configure and build.
[ "$do_build" -eq 1 ] || exit 0
opts=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
# The main job builds without the tests while a test package is missing
# (their configure would fail).
if [ "$main_job" -eq 1 ] && [ -n "$(ls "$top"/scripts/deps/test/*.apt | missing_packages)" ]; then
  opts+=(-DKTVO_BUILD_TESTS=OFF)
fi
case "$flavour" in
  asan) opts+=(-DKTVO_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  tsan) opts+=(-DKTVO_TSAN=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
esac
t0=$(date +%s)
cmake -S "$top" -B "$build_dir" "${opts[@]}" >/dev/null
t1=$(date +%s)
stage_took configure $(( t1 - t0 ))
target_args=()
for t in "${targets[@]}"; do target_args+=(--target "$t"); done
if [ "$quiet" -eq 1 ]; then
  # Ninja's "[done/total]" lines give the progress; the rest stays in the log.
  set +e
  cmake --build "$build_dir" -j"$jobs" "${target_args[@]}" 2>&1 | tee -a "$log" |
    awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ { t = int(10 * $2 / $3);
      if (t > shown) { shown = t; printf "setup.sh: built %d%% (%d of %d steps)\n", 10 * t, $2, $3; fflush() } }'
  rc=${PIPESTATUS[0]}
  set -e
  if [ "$rc" -ne 0 ]; then
    echo "setup.sh: the build failed; the end of $log:" >&2
    tail -n 80 "$log" >&2
    exit "$rc"
  fi
else
  cmake --build "$build_dir" -j"$jobs" "${target_args[@]}"
fi
t2=$(date +%s)
stage_took build $(( t2 - t1 ))
echo "setup.sh: built in $build_dir"
