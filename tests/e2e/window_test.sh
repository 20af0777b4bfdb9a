#!/usr/bin/env bash
# The real tracker under Xvfb: its window opens within a few seconds, it stays
# nearly idle while nothing happens, and closing the window asks whether to
# quit; confirming with Enter ends it with exit status 0.
source "$(dirname "$0")/lib.sh"
in_xvfb

export SDL_AUDIODRIVER=dummy
cd "$WORK"
"$BUILD/vorbix" >"$WORK/out.txt" 2>&1 & pid=$!
wid=$(timeout 10 xdotool search --sync --name '^vorbix' | head -1) || fail "no window within 10 s"
sleep 1.5   # start-up fade

before=$(cpu_ticks $pid); sleep 4; after=$(cpu_ticks $pid)
ticks=$((after - before))
hz=$(getconf CLK_TCK)
echo "idle CPU: $ticks ticks in 4 s at $hz ticks/s"
(( ticks * 100 < 5 * 4 * hz )) || fail "idle CPU use is ${ticks} ticks in 4 s, over 5 % of a core"

"$BUILD/tests/close_window" "$wid"
sleep 0.5
kill -0 $pid 2>/dev/null || fail "ended without asking"
xdotool windowfocus --sync "$wid"
xdotool key Return
wait_for_exit $pid 20 "the tracker after its window was closed:"
wait $pid; status=$?
[[ $status -eq 0 ]] || fail "exit status $status"
echo "PASS"
