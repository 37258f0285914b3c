# A scripted run, with or without its window, only traces url.open: tapping a store link in a
# test must never start the host's browser. (Play opening it for real: window_click.sh.)
source "$(dirname "$0")/lib/common.bash"

# SDL hands URLs to the first xdg-open on PATH; this one only notes that it ran.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened.txt"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

script='wait 100
tap reviewButton
wait 1000'
run_script headless "$script" --data-dir "$WORK/data"
expect_status headless 0
grep -q '^url.open https://' <(events_of headless) || fail "headless: url.open not traced"

if command -v xvfb-run >/dev/null; then
  printf '%s\n' "$script" >"$WORK/shown.script"
  status=0
  xvfb-run -a "$GAME" --script "$WORK/shown.script" --window --trace "$WORK/shown.trace" \
    --data-dir "$WORK/data" >"$WORK/shown.out" 2>"$WORK/shown.err" || status=$?
  [ "$status" = 0 ] || fail "--window: status $status: $(tail -3 "$WORK/shown.err")"
  grep -q ' url.open https://' "$WORK/shown.trace" || fail "--window: url.open not traced"
fi

sleep 1  # the opener runs detached; give a stray one time to show
[ ! -e "$WORK/opened.txt" ] || fail "a scripted run opened $(cat "$WORK/opened.txt") on the host"
echo "ok"
