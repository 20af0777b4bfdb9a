#!/usr/bin/env bash
# The real tracker under Xvfb, driven like a user: F1 shows the help page and
# a key brings back the very same main screen; a click on "Play song" starts
# play (and sound, once a song with notes can be put in); Escape asks to quit
# and Enter ends the program with status 0.
source "$(dirname "$0")/lib.sh"
in_xvfb

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"
cd "$WORK"
"$BUILD/vorbix" >"$WORK/out.txt" 2>&1 & pid=$!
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
# A click as a hand makes it: the program samples the buttons once a pass.
click() { xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.2; }
# Pixels that differ between two screenshots.
differ() { /usr/bin/compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
alive() { kill -0 $pid 2>/dev/null || fail "the program ended: $(cat "$WORK/out.txt")"; }

# The 720 x 480 picture fills a 4:3 rectangle centred in the window.
eval "$(xdotool getwindowgeometry --shell "$wid")"
pw=$WIDTH; ph=$((WIDTH * 3 / 4))
if (( ph > HEIGHT )); then ph=$HEIGHT; pw=$((HEIGHT * 4 / 3)); fi
rx=$(((WIDTH - pw) / 2)); ry=$(((HEIGHT - ph) / 2))
# Window coordinates of the centre of a screen pixel.
to_window() { echo "$((rx + ($1 * 2 + 1) * pw / 1440)) $((ry + ($2 * 2 + 1) * ph / 960))"; }

xdotool mousemove --window "$wid" $(to_window 600 400)
settled_shot main

# F1: the help page; any key: the main screen again, pixel for pixel.
xdotool key F1; sleep 1; alive
settled_shot help
d=$(differ main help); echo "help page differs from the main screen in $d pixels"
(( d > 50000 )) || fail "F1 did not show the help page"
xdotool key a; sleep 1; alive
settled_shot back
d=$(differ main back); echo "main screen after the help page differs in $d pixels"
[[ $d == 0 ]] || fail "the main screen did not come back as it was"

# "Play song" (9, 171, 88 x 20). The first click takes the mouse for the
# window; the pointer stays where the free pointer put it.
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
max=$(sox -t raw -r 49716 -e signed -b 16 -c 1 "$WORK/played.raw" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}')
echo "maximum amplitude while playing: $max"
if awk -v m="$max" 'BEGIN { exit !(m > 0.001) }'; then
  echo "sound: not silent"
else
  echo "SKIP (sound part): play runs but is silent: the song is empty, and no song with notes can be put in from the screen until the file browser or the pattern editor is built"
fi

# Escape: the quit question over the screen; Enter: yes.
xdotool key Escape; sleep 0.5; alive
shot quit_box
d=$(differ playing quit_box); echo "quit box changes $d pixels"
(( d > 5000 )) || fail "Escape did not open the quit question"
xdotool key Return
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
kill -0 $pid 2>/dev/null && { kill $pid; fail "still running 5 s after Enter answered the quit question"; }
wait $pid; status=$?
[[ $status -eq 0 ]] || fail "exit status $status"
echo "PASS"
