#!/usr/bin/env bash
# The real intro under Xvfb: its window opens, it runs until Escape, then
# fades out and ends with exit status 0, leaving its advertisement on the
# console.
source "$(dirname "$0")/lib.sh"
in_xvfb

export SDL_AUDIODRIVER=dummy
cd "$WORK"
"$BUILD/intro" >"$WORK/out.txt" 2>&1 & pid=$!
wid=$(timeout 10 xdotool search --sync --name '^intro' | head -1) || fail "no window within 10 s"
sleep 3   # fade-in and a few typed characters
kill -0 $pid 2>/dev/null || fail "ended before Escape"
xdotool windowfocus --sync "$wid"
xdotool key a space Return
sleep 1
kill -0 $pid 2>/dev/null || fail "ended on a key other than Escape"
xdotool key Escape
wait_for_exit $pid 20 "the intro after Escape:"
wait $pid; status=$?
[[ $status -eq 0 ]] || fail "exit status $status"
grep -q "VORBIX team" "$WORK/out.txt" || fail "no advertisement on the console: $(head -c 300 "$WORK/out.txt")"
echo "PASS"
