#!/usr/bin/env bash
# The real programs under Xvfb end cleanly on SIGTERM, SIGHUP and SIGINT:
# at once, without a question, with exit status 0. The tracker, given an
# unsaved note first, leaves it in the recovery copy in
# $XDG_STATE_HOME/vorbix, byte for byte what "Save tune" writes after the
# same keys. The intro fades out and ends as on Escape.
source "$(dirname "$0")/lib.sh"
in_xvfb

export SDL_AUDIODRIVER=dummy
"$BUILD/tests/save_tune_after_note" "$WORK/reference" || fail "no reference module from Save tune"
expected="$WORK/reference/tune.vxm"

# Waits for the process to end; fails if it does not, or not with 0.
ends_with_zero() {
  local pid=$1 what=$2 status=0
  wait_for_exit "$pid" 20 "$what:"
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "$what: exit status $status"
}

for sig in TERM HUP INT; do
  export XDG_STATE_HOME="$WORK/state-$sig"
  mkdir -p "$WORK/run-$sig"
  (cd "$WORK/run-$sig" && exec "$BUILD/vorbix") >"$WORK/vorbix-$sig.txt" 2>&1 & pid=$!
  wid=$(timeout 10 xdotool search --sync --pid $pid --name '^vorbix' | head -1) || fail "SIG$sig: no window"
  sleep 1.5   # start-up fade
  xdotool windowfocus --sync "$wid"
  xdotool key shift+Tab z
  sleep 0.5
  kill -s "$sig" "$pid"
  ends_with_zero "$pid" "vorbix, SIG$sig"
  copies=("$XDG_STATE_HOME"/vorbix/rec*.vxm)
  [[ -f "${copies[0]}" ]] || fail "SIG$sig: no recovery copy in $XDG_STATE_HOME/vorbix"
  cmp "${copies[0]}" "$expected" || fail "SIG$sig: the copy differs from what Save tune writes"
  echo "vorbix, SIG$sig: exit status 0, $(basename "${copies[0]}") equals what Save tune writes"

  "$BUILD/intro" >"$WORK/intro-$sig.txt" 2>&1 & pid=$!
  timeout 10 xdotool search --sync --pid $pid --name '^intro' >/dev/null || fail "intro, SIG$sig: no window"
  sleep 1
  kill -s "$sig" "$pid"
  ends_with_zero "$pid" "intro, SIG$sig"
  grep -q "VORBIX" "$WORK/intro-$sig.txt" || fail "intro, SIG$sig: no advertisement after the fade"
  echo "intro, SIG$sig: faded out, exit status 0"
done
echo "PASS"
