#!/usr/bin/env bash
# Real-time figures of the desktop host under Xvfb at the default window size,
# with one CPU-bound process that this script starts beside the programs:
# the intro's frame rate over ten seconds, its 64-frame fade-out, how often a
# held button repeats in two seconds, the key-to-screen latency, and the CPU a
# playing tracker costs. It prints the figures and asserts none of them (the
# machine may be busy with other work: the load average is printed too); it
# fails only when a figure could not be taken at all.
source "$(dirname "$0")/lib.sh"
in_xvfb

for tool in key_latency intro_frame_rate tracker_probe; do
  [[ -x "$BUILD/tests/$tool" ]] || { echo "SKIP: $BUILD/tests/$tool not built"; exit 77; }
done
export SDL_AUDIODRIVER=dummy

# One competing busy process for the whole run.
bash -c 'while :; do :; done' & busy=$!
trap 'kill $busy 2>/dev/null; rm -rf "$WORK"' EXIT
echo "load: one busy process started by this script; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# 1. The intro's own loop for ten seconds.
cd "$WORK"
"$BUILD/tests/intro_frame_rate" 10 >"$WORK/rate.txt" 2>&1 || fail "intro_frame_rate: $(cat "$WORK/rate.txt")"
grep '^intro:' "$WORK/rate.txt" || fail "no frame count: $(cat "$WORK/rate.txt")"

# 2. The real intro: the fade-out after Escape is 64 frames (1.07 s at 59.71 Hz).
"$BUILD/intro" >"$WORK/intro.txt" 2>&1 & pid=$!
wid=$(timeout 10 xdotool search --sync --name '^intro' | head -1) || fail "no intro window within 10 s"
sleep 3
xdotool windowfocus --sync "$wid"
xdotool key Escape
t0=$(date +%s.%N)
while kill -0 $pid 2>/dev/null; do sleep 0.01; done
t1=$(date +%s.%N)
wait $pid || fail "intro exit status $?"
awk -v a="$t0" -v b="$t1" 'BEGIN { printf "intro: Escape to exit %.2f s (64 frames at 59.71 Hz: 1.07 s)\n", b - a }'
grep -qi 'sound\|alsa\|audio' "$WORK/intro.txt" && fail "the intro spoke of sound: $(cat "$WORK/intro.txt")"

# The tracker's window and where a screen pixel is in it.
start_tracker() {
  "$@" >"$WORK/out.txt" 2>&1 & pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^vorbix' | head -1) || fail "no tracker window within 10 s"
  sleep 2   # start-up fade
  picture_geometry "$wid"
}
quit_tracker() {
  xdotool key Escape; sleep 0.5; xdotool key Return
  wait_for_exit $pid 20 "the tracker after the quit question:"
  wait $pid || fail "tracker exit status $?"
}

# 3. "Pattern number up" (96, 46, 24 x 16) held for two seconds: once at the
# press, after 24 retraces, then every 3 at 59.15 Hz gives 33.
start_tracker "$BUILD/tests/tracker_probe"
echo "window: ${WIDTH}x${HEIGHT} (the default size on a 1024x768 screen)"
xdotool mousemove --window "$wid" $(to_window 108 54); sleep 0.3
xdotool click 1; sleep 0.3          # this click takes the mouse for the window
xdotool mousedown 1; sleep 2; xdotool mouseup 1; sleep 0.3
quit_tracker
pattern=$(sed -n 's/^pattern at order position 0: //p' "$WORK/out.txt")
[[ -n $pattern ]] || fail "no pattern number: $(cat "$WORK/out.txt")"
echo "held button: ran $pattern times in 2 s (the design: 33)"
(( pattern > 0 )) || fail "the held button never ran"

# 4 and 5. The real tracker: key-to-screen latency, then the CPU while a song
# plays (notes on all nine channels every fourth row, so the level meters move).
new_module "$WORK/tune/song.vxm"
mkdir -p "$WORK/home"
for row in $(seq 0 4 60); do
  put_bytes $((1072 + row * 27)) '\x00\x10\x18\x00\x10\x18\x00\x10\x18\x00\x10\x18\x00\x10\x18\x00\x10\x18\x00\x10\x18\x00\x10\x18\x00\x10\x18'
done
cd "$WORK/tune"
HOME="$WORK/home" USER=vorbix-e2e start_tracker "$BUILD/vorbix"
xdotool mousemove --window "$wid" $(to_window 600 400); sleep 0.3
"$BUILD/tests/key_latency" "$wid" Down Up 40 || fail "no latency figure"

click() { xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.2; }
xdotool mousemove --window "$wid" $(to_window 500 143); sleep 0.3
click; click; sleep 0.5
xdotool key ctrl+F10; sleep 0.3
xdotool mousemove --window "$wid" $(to_window 53 181); sleep 0.3
# The status line (x 400..655, y 171..192) shows the play status once the song plays.
read -r sx sy <<<"$(to_window 400 171)"; read -r ex ey <<<"$(to_window 655 192)"
status_line() { import -window "$wid" -crop "$((ex - sx))x$((ey - sy))+$sx+$sy" "$WORK/$1.png"; }
status_line before
click; click; sleep 2
status_line playing
changed=$(/usr/bin/compare -metric AE "$WORK/before.png" "$WORK/playing.png" null: 2>&1 | cut -d' ' -f1 || true)
(( changed > 100 )) || fail "the song did not start playing (status line changed in $changed pixels)"
before=$(cpu_ticks $pid); sleep 5; after=$(cpu_ticks $pid)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" \
  'BEGIN { printf "playing tracker: %.1f %% of a core (%d ticks in 5 s)\n", 100 * t / hz / 5, t }'
quit_tracker
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "PASS"
