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

# A plain module (1072-byte header, one pattern) at $1, called "E2E": its
# song is pattern 0 once and instrument A sounds. Notes go in with put_bytes.
new_module() {
  module=$1
  mkdir -p "$(dirname "$module")"
  head -c $((1072 + 1728)) /dev/zero >"$module"
  put_bytes 0 'E2E'
  put_bytes $((48 + 23)) '\x21\x10\xF2\x74\x00\x21\x00\xF2\x74\x00\x06'
  put_bytes 932 '\x01'
  put_bytes 1062 'DrAVeNToR\x10'
}
# Writes the bytes $2 (printf escapes) at offset $1 of that module. A row of
# pattern 0 starts at 1072 + 27 x row, three bytes a channel: a C on
# instrument A is '\x00\x10\x18'.
put_bytes() { printf "$2" | dd of="$module" bs=1 seek="$1" conv=notrunc status=none; }

# The 720 x 480 picture fills a 4:3 rectangle centred in window $1.
picture_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  pw=$WIDTH; ph=$((WIDTH * 3 / 4))
  if (( ph > HEIGHT )); then ph=$HEIGHT; pw=$((HEIGHT * 4 / 3)); fi
  rx=$(((WIDTH - pw) / 2)); ry=$(((HEIGHT - ph) / 2))
}
# Window coordinates of the centre of screen pixel ($1, $2).
to_window() { echo "$((rx + ($1 * 2 + 1) * pw / 1440)) $((ry + ($2 * 2 + 1) * ph / 960))"; }

# The peak amplitude (0..1) of the signed 16-bit mono sound in file $1.
peak_amplitude() {
  sox -t raw -r 49716 -e signed -b 16 -c 1 "$1" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}
