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
