#!/usr/bin/env bash
# Sound out of the desktop host: a tone written to the emulated chip from the
# main loop is in the captured audio at its exact pitch (SDL's disk driver
# writes the stream at the rate the program asked for, 49716 Hz).
source "$(dirname "$0")/lib.sh"
in_xvfb

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"
"$BUILD/tests/tone_program" || fail "tone program exit status $?"
[[ -s "$WORK/out.raw" ]] || fail "no audio captured"
read -r hz peak < <("$BUILD/tests/pitch_of_raw" "$WORK/out.raw" 49716)
echo "measured $hz Hz, peak $peak"
awk -v hz="$hz" 'BEGIN { want = 580 * 49716 / 65536; exit !(hz > want - 0.02 && hz < want + 0.02) }' \
  || fail "pitch $hz Hz, want $(awk 'BEGIN { print 580 * 49716 / 65536 }') Hz"
(( peak > 1000 )) || fail "tone too quiet: peak $peak"
echo "PASS"
