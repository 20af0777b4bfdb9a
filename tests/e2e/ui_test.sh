#!/usr/bin/env bash
# The real tracker under Xvfb, driven like a user: F1 shows the help page and
# a key brings back the very same main screen; a click on a song in the file
# list loads it and a click on "Play song" plays it, audibly; Escape asks to
# quit and Enter ends the program with status 0.
source "$(dirname "$0")/lib.sh"
in_xvfb

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"

# A module in the folder the tracker starts in: channel 0 plays a C every 16
# rows.
new_module "$WORK/tune/song.vxm"
mkdir "$WORK/home"
for row in 0 16 32 48; do put_bytes $((1072 + row * 27)) '\x00\x10\x18'; done

# The drives are then A: B: C: D: (HOME), no E: (no media folder of that
# user) and F: (the recovery folder in HOME), so the list reads
# A: B: C: D: F: . .. Song.vxm.
cd "$WORK/tune"
HOME="$WORK/home" USER=vorbix-e2e "$BUILD/vorbix" >"$WORK/out.txt" 2>&1 & pid=$!
wid=$(timeout 10 xdotool search --sync --name '^vorbix' | head -1) || fail "no window within 10 s"
sleep 2   # start-up fade

shot() { import -window "$wid" "$WORK/$1.png" || fail "no screenshot $1"; }
# A screenshot once the picture has settled (fades take longer on a busy machine).
settled_shot() {
  shot "$1"
  for _ in $(seq 20); do
    sleep 0.5; shot "$1.next"
    [[ $(differ "$1" "$1.next") == 0 ]] && return
    mv "$WORK/$1.next.png" "$WORK/$1.png"
  done
  fail "the picture did not settle for $1"
}
# Screenshot $2 once it differs from screenshot $1 in more than $3 pixels
# (a busy machine may take a while to answer a key); fails after 10 s.
changed_shot() {
  for _ in $(seq 20); do
    shot "$2"
    (( $(differ "$1" "$2") > $3 )) && return
    sleep 0.5
  done
  false
}
# A click as a hand makes it: the program samples the buttons once a pass.
click() { xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.2; }
# Pixels that differ between two screenshots.
differ() { /usr/bin/compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
alive() { kill -0 $pid 2>/dev/null || fail "the program ended: $(cat "$WORK/out.txt")"; }

picture_geometry "$wid"

xdotool mousemove --window "$wid" $(to_window 600 400)
settled_shot main

# F1: the help page; any key: the main screen again, pixel for pixel.
xdotool key F1
changed_shot main help 50000 || fail "F1 did not show the help page"
alive
settled_shot help
d=$(differ main help); echo "help page differs from the main screen in $d pixels"
(( d > 50000 )) || fail "F1 did not show the help page"
xdotool key a; sleep 1; alive
settled_shot back
d=$(differ main back); echo "main screen after the help page differs in $d pixels"
[[ $d == 0 ]] || fail "the main screen did not come back as it was"

# The song on list line 7 (y 54 + 12 x 7). The first click takes the mouse
# for the window, the second is the program's; Ctrl+F10 frees the mouse again.
xdotool mousemove --window "$wid" $(to_window 500 143); sleep 0.3
click
click; sleep 0.5; alive
xdotool key ctrl+F10; sleep 0.3

# "Play song" (9, 171, 88 x 20), the same way; the pointer stays where the
# free pointer put it.
xdotool mousemove --window "$wid" $(to_window 53 181); sleep 0.3
click
start_bytes=$(stat -c %s "$WORK/out.raw")
click; sleep 3; alive
shot playing
# The status line (x 400..655, y 171..192) shows the play status instead of the welcome.
read -r sx sy <<<"$(to_window 400 171)"; read -r ex ey <<<"$(to_window 655 192)"
crop="$((ex - sx))x$((ey - sy))+$sx+$sy"
/usr/bin/convert "$WORK/back.png" -crop "$crop" "$WORK/status_before.png"
/usr/bin/convert "$WORK/playing.png" -crop "$crop" "$WORK/status_playing.png"
d=$(differ status_before status_playing); echo "status line changed in $d pixels"
(( d > 100 )) || fail "\"Play song\" did not start play"

# The sound of the last three seconds, from where play started.
tail -c +$((start_bytes + 1)) "$WORK/out.raw" >"$WORK/played.raw"
max=$(peak_amplitude "$WORK/played.raw")
echo "maximum amplitude while playing: $max"
awk -v m="$max" 'BEGIN { exit !(m > 0.001) }' || fail "play is silent: the song clicked in the file list did not load"
echo "sound: not silent"

# Escape: the quit question over the screen; Enter: yes.
xdotool key Escape
changed_shot playing quit_box 5000 || fail "Escape did not open the quit question"
alive
echo "quit box changes $(differ playing quit_box) pixels"
xdotool key Return
wait_for_exit $pid 20 "the tracker after Enter answered the quit question:"
wait $pid; status=$?
[[ $status -eq 0 ]] || fail "exit status $status"
echo "PASS"
