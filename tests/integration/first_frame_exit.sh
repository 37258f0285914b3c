#!/usr/bin/env bash
# In a window under Xvfb: --exit-after-first-frame ends the game with status 0 once the title
# is shown, writing its start-up breakdown; a script ending in `live` goes on as a window run
# on the question screen it reached, until it is told to quit.
# Usage: first_frame_exit.sh GAME_BINARY SOURCE_DIR TESTS_BUILD_DIR
set -uo pipefail

game="$1"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

source "$(dirname "$0")/lib/xvfb.bash"
start_xvfb
export SDL_AUDIODRIVER=dummy

timeout 30 "$game" --exit-after-first-frame --trace "$work/first.trace" --data-dir "$work/data" \
  >/dev/null 2>"$work/first.err"
status=$?
[ "$status" = 0 ] || fail "exit status $status: $(cat "$work/first.err")"
grep -q ' scene.enter start$' "$work/first.trace" || fail "the title was not entered"
for step in window game-start first-frame teardown total; do
  grep -Eq "^startup $step [0-9]+\.[0-9]$" "$work/first.err" || fail "no $step in the breakdown"
done
if grep -q 'scene.enter ques1' "$work/first.trace"; then fail "it went on past the title"; fi

# The mixer, and the libraries it brings, are loaded with the sound device after the first
# frame: a run that ends there never loads them (the live run below shows that one going on does).
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/first-libs" timeout 30 "$game" --exit-after-first-frame \
  --data-dir "$work/data" >/dev/null 2>&1 || fail "the run for its libraries failed"
ls "$work"/first-libs.* >/dev/null 2>&1 || fail "the loader wrote no list of libraries"
grep -q 'file=libSDL2-2' "$work"/first-libs.* || fail "the list of libraries does not name SDL"
if grep -q 'file=libSDL2_mixer' "$work"/first-libs.*; then
  fail "the mixer was loaded before the first frame"
fi

printf 'wait 100\ntap start\nwait 1000\nlive\n' >"$work/live.script"
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/live-libs" "$game" --script "$work/live.script" --window \
  --trace "$work/live.trace" --data-dir "$work/data" >/dev/null 2>"$work/live.err" &
game_pid=$!
for _ in $(seq 100); do
  grep -q 'scene.enter ques1' "$work/live.trace" 2>/dev/null && break
  sleep 0.1
done
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the run ended with its script: $(cat "$work/live.err")"
grep -q 'scene.enter ques1' "$work/live.trace" || fail "the script did not reach question 1"
kill -TERM "$game_pid"  # SDL turns it into a quit
wait "$game_pid"
status=$?
game_pid=""
[ "$status" = 0 ] || fail "the live run ended with status $status"
grep -q 'file=libSDL2_mixer' "$work"/live-libs.* || fail "the live run never loaded the mixer"

# The title's pictures each a 4096 x 4096 progressive JPEG of 64 scans (within every cap, but
# a while to decode): SIGTERM while they decode ends the run with status 0 and the boxes as
# they were; the window answers meanwhile rather than after the decodes.
[ -x "${TAVIN_MAKE_JPEG:-}" ] || fail "TAVIN_MAKE_JPEG does not name the JPEG maker (ctest sets it)"
cp -r "$2/assets" "$work/slow-assets"
"$TAVIN_MAKE_JPEG" "$work/slow.jpg" 4096 4096 3 64 30 || fail "make_jpeg failed"
for picture in startPage title start hints; do
  for name in "$picture.png" "$picture@2x.png"; do cp "$work/slow.jpg" "$work/slow-assets/$name"; done
done
cp -r "$work/data" "$work/data-before"
"$game" --assets "$work/slow-assets" --trace "$work/slow.trace" --data-dir "$work/data" \
  >/dev/null 2>"$work/slow.err" &
game_pid=$!
for _ in $(seq 300); do
  grep -q ' scene.enter start$' "$work/slow.trace" 2>/dev/null && break
  sleep 0.01
done
grep -q ' scene.enter start$' "$work/slow.trace" || fail "the title was not entered"
kill -TERM "$game_pid"
timeout 60 tail --pid="$game_pid" -f /dev/null || fail "SIGTERM during the decodes went unanswered"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" = 0 ] || fail "SIGTERM during the decodes: status $status: $(cat "$work/slow.err")"
diff -r "$work/data-before" "$work/data" >/dev/null || fail "SIGTERM during the decodes: the boxes changed"
grep -v ALSA "$work/slow.err" | grep -q . && fail "SIGTERM during the decodes: $(cat "$work/slow.err")"

printf 'live\n' >"$work/hidden.script"
"$game" --script "$work/hidden.script" --data-dir "$work/data" >/dev/null 2>"$work/hidden.err"
status=$?
[ "$status" = 2 ] || fail "live without --window: status $status, expected 2"
grep -q 'live needs --window' "$work/hidden.err" || fail "live without --window: $(cat "$work/hidden.err")"
echo "ok"
