# Shared by the extra stages (sourced, not run): the build of a stage's own
# targets and its phases. A stage's second argument picks the phase: "build"
# builds its targets and stops, "run" runs what an earlier "build" made, and
# no argument (or "all") does both.
stage_phase=${2:-all}

# The shared ThreadSanitizer tree's options. It compiles with clang, as the
# AddressSanitizer tree does: about a sixth less compile time than gcc for
# these targets, and clang's checker runs their suites faster.
tsan_config=(-DKTVO_TSAN=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# stage_build <build dir> <configure options...> -- <targets...>
# Configures the tree and builds the targets, quietly unless it fails. Does
# nothing in the "run" phase.
stage_build() {
  local dir=$1
  shift
  local opts=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do opts+=("$1"); shift; done
  shift
  [ "$stage_phase" != run ] || return 0
  local out
  out=$(mktemp)
  if ! cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${opts[@]}" >"$out" 2>&1 ||
     ! cmake --build "$dir" --target "$@" -j"${jobs:-${KTVO_JOBS:-$(nproc)}}" >"$out" 2>&1; then
    tail -n 60 "$out" >&2
    rm -f "$out"
    return 1
  fi
  rm -f "$out"
}

# Ends a stage that was asked only to build.
stage_built() {
  [ "$stage_phase" != build ] || exit 0
}
