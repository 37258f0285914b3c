# A scripted run without a window opens no sound device: on a machine where none can be had,
# standard error stays empty and the sounds are traced all the same.
source "$(dirname "$0")/lib/common.bash"

play=$'wait 100\ntap start\nwait 300'
run_script heard "$play" --data-dir "$WORK/data-heard"
SDL_AUDIODRIVER=no-such-driver run_script quiet "$play" --data-dir "$WORK/data"
expect_status quiet 0
[ ! -s "$WORK/quiet.err" ] || fail "standard error: $(cat "$WORK/quiet.err")"
cmp -s "$WORK/heard.out" "$WORK/quiet.out" || fail "console: $(cat "$WORK/quiet.out")"
cmp -s <(events_of heard) <(events_of quiet) || fail "the trace differs from a run with a driver"
events_of quiet | grep -qx 'sound.play click.mp3 channel=any loops=0 limit=none' ||
  fail "the click is not traced: $(events_of quiet)"
echo "ok"
