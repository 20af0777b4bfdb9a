#!/usr/bin/env bash
# `vorbix FILE` on the real binary, started in another folder: the song with a
# long host name is loaded at start-up, and a tap of right Ctrl (pressed and
# released before the program looks at the keyboard again) plays it, audibly.
source "$(dirname "$0")/lib.sh"
in_xvfb

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"
new_module "$WORK/songs/My Long Song Name.vxm"
for row in 0 8 16 24 32 40 48 56; do put_bytes $((1072 + row * 27)) '\x00\x10\x18'; done
mkdir "$WORK/home" "$WORK/elsewhere"
cd "$WORK/elsewhere"
HOME="$WORK/home" USER=vorbix-e2e "$BUILD/vorbix" "$WORK/songs/My Long Song Name.vxm" >"$WORK/out.txt" 2>&1 & pid=$!
wid=$(timeout 10 xdotool search --sync --name '^vorbix' | head -1) || fail "no window within 10 s"
sleep 2   # start-up fade and the load
xdotool windowfocus --sync "$wid"

# Silence until the tap: the file is only loaded, not played.
sleep 1
before=$(stat -c %s "$WORK/out.raw")
max=$(peak_amplitude "$WORK/out.raw")
echo "peak before the tap: $max"
awk -v m="$max" 'BEGIN { exit !(m < 0.001) }' || fail "sound before right Ctrl was tapped"

xdotool key Control_R
sleep 3
kill -0 $pid 2>/dev/null || fail "the program ended: $(cat "$WORK/out.txt")"
tail -c +$((before + 1)) "$WORK/out.raw" >"$WORK/played.raw"
max=$(peak_amplitude "$WORK/played.raw")
echo "peak after the tap: $max"
awk -v m="$max" 'BEGIN { exit !(m > 0.001) }' ||
  fail "silent after the right Ctrl tap: the song was not loaded or the tap was lost"

xdotool key Escape; sleep 0.5; xdotool key Return
wait_for_exit $pid 20 "the tracker after the quit question:"
wait $pid || fail "exit status $?"
echo "PASS"
