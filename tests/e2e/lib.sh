# Shared by the end-to-end scripts: run under a fresh Xvfb, find the window,
# measure CPU. Sourced, not run; CMake only registers the *_test.sh files.
set -euo pipefail
BUILD=${1:?build directory}
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: xvfb-run or xdotool missing"; exit 77
fi
export SDL_VIDEODRIVER=x11
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Runs this script's body (function `body`) inside its own X server.
in_xvfb() {
  if [[ -z "${VX_IN_XVFB:-}" ]]; then
    VX_IN_XVFB=1 exec xvfb-run -a -s '-screen 0 1024x768x24 -r' bash "$0" "$BUILD"
  fi
}

# CPU time (clock ticks) the process has used.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

fail() { echo "FAIL: $*"; exit 1; }

# Waits up to $2 seconds (default 20) for process $1 to end; fails if it does
# not. A loaded machine may take seconds for what is quick when it is quiet, so
# the limit is generous and the wait ends as soon as the process does.
wait_for_exit() {
  local pid=$1 seconds=${2:-20} what=${3:-the program}
  local tries=$((seconds * 10))
  while ((tries-- > 0)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  fail "$what still running ${seconds} s later"
}
