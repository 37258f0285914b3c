# Start-up in environments that lack something: no usable home for saved data (the game plays
# with its counters in memory and says why), no fonts, no display, a trace nobody reads,
# standard output closed or full (one line and a non-zero exit, never a hang).
source "$(dirname "$0")/lib/common.bash"
read_counter_default
d="$default"
printf 'wait 10\n' >"$WORK/play.script"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$WORK/no-fonts.conf"
mkfifo "$WORK/unread.fifo"
mkdir -p "$WORK/cwd"

# name | environment (env arguments) | game options | status | console | a line stderr holds
cases=(
  'home-empty|HOME=|--script play.script|0|nil nil nil '"$d $d $d"'|cannot find a folder for saved data'
  'home-relative|HOME=rel/home|--script play.script|0|nil nil nil '"$d $d $d"'|cannot find a folder for saved data'
  'home-unset|-u HOME|--script play.script|0|nil nil nil '"$d $d $d"'|cannot find a folder for saved data'
  'home-read-only|HOME=/proc|--script play.script|0|nil nil nil '"$d $d $d"'|cannot use data folder /proc/.local/share/Tavin/'
  'xdg-relative|HOME=WORK/home XDG_DATA_HOME=rel/data|--script play.script|0|nil nil nil '"$d $d $d"'|'
  'no-fonts|FONTCONFIG_FILE=WORK/no-fonts.conf|--script play.script --data-dir d|2||font "marker felt": no font is installed'
  'no-display|-u DISPLAY -u WAYLAND_DISPLAY|--data-dir d|1||cannot reach a display'
  'no-display-scripted-window|-u DISPLAY -u WAYLAND_DISPLAY|--script play.script --window --data-dir d|1||cannot reach a display'
  'no-display-scripted|-u DISPLAY -u WAYLAND_DISPLAY|--script play.script --data-dir d|0|nil nil nil '"$d $d $d"'|'
  'trace-unread|HOME=WORK/home|--script play.script --trace unread.fifo|2||cannot write the trace to unread.fifo'
)

for row in "${cases[@]}"; do
  IFS='|' read -r name environment options status console line <<<"$row"
  read -r -a env_args <<<"${environment//WORK/$WORK}"
  read -r -a game_args <<<"$options"
  got=0
  (cd "$WORK/cwd" && cp ../play.script . && ln -sf ../unread.fifo unread.fifo &&
    timeout 20 env "${env_args[@]}" "$GAME" "${game_args[@]}" >"$WORK/$name.out" 2>"$WORK/$name.err") || got=$?
  [ "$got" = "$status" ] || fail "$name: exit status $got, expected $status; stderr: $(cat "$WORK/$name.err")"
  [ "$(tr '\n' ' ' <"$WORK/$name.out" | sed 's/ $//')" = "$console" ] || fail "$name: console $(cat "$WORK/$name.out")"
  [ -z "$line" ] || grep -qF -- "$line" "$WORK/$name.err" || fail "$name: stderr lacks '$line': $(cat "$WORK/$name.err")"
  if [ "$status" != 0 ]; then
    [ "$(wc -l <"$WORK/$name.err")" = 1 ] || fail "$name: not one line: $(cat "$WORK/$name.err")"
  fi
  rm -rf "$WORK/cwd/d"
  # Nothing lands under the folder the game was started in.
  left="$(ls -A "$WORK/cwd" | grep -v -e '^play.script$' -e '^unread.fifo$' || true)"
  [ -z "$left" ] || fail "$name: left in the working folder: $left"
done
# A relative XDG_DATA_HOME is passed over for HOME's folder.
[ -f "$WORK/home/.local/share/Tavin/TavinTrivia/hints.json" ] || fail "xdg-relative: no box under HOME"

# Without a folder every save fails, and the trace says so rather than record a save.
run_script in-memory 'wait 10' --data-dir /proc/no/such
expect_status in-memory 0
[ "$(events_of in-memory | grep -c '^box.save-failed ')" = 3 ] || fail "in-memory: $(events_of in-memory | grep box)"
if events_of in-memory | grep -q '^box.save '; then fail "in-memory: a failed save traced as a save"; fi
[ "$(grep -c 'not saved: there is no folder for saved data' "$WORK/in-memory.err")" = 3 ] ||
  fail "in-memory: $(cat "$WORK/in-memory.err")"

# The console's counters written nowhere: the run goes on to its end, then one line, exit 1.
for target in closed full; do
  got=0
  if [ "$target" = closed ]; then
    "$GAME" --script "$WORK/play.script" --data-dir "$WORK/d-$target" >&- 2>"$WORK/$target.err" || got=$?
  else
    "$GAME" --script "$WORK/play.script" --data-dir "$WORK/d-$target" >/dev/full 2>"$WORK/$target.err" || got=$?
  fi
  [ "$got" = 1 ] || fail "stdout $target: exit status $got"
  [ "$(cat "$WORK/$target.err")" = "tavin-trivia: cannot write the console to standard output" ] ||
    fail "stdout $target: $(cat "$WORK/$target.err")"
  grep -q "\"hints\":$d" "$WORK/d-$target/hints.json" || fail "stdout $target: the run did not go on"
done

# A screenshot cut short by a full disk (a file size limit here: the tests run as root) is
# removed, never left to pass for a picture; the run goes on and its end fails.
# A name relative to the run's folder: the run's last line quotes at most 60 bytes of it,
# whatever the build folder's path.
printf 'wait 10\nscreenshot cut.png\ntap start\nwait 300\n' >"$WORK/cut.script"
got=0
(trap '' XFSZ; ulimit -f 16; cd "$WORK"; exec "$GAME" --script cut.script --data-dir d-cut >/dev/null 2>cut.err) || got=$?
[ "$got" = 2 ] || fail "cut screenshot: exit status $got"
grep -q "cannot write cut.png: File too large" "$WORK/cut.err" || fail "cut screenshot: $(cat "$WORK/cut.err")"
[ "$(tail -1 "$WORK/cut.err")" = "script line 2: cannot write screenshot cut.png" ] ||
  fail "cut screenshot: the run's end does not say it: $(cat "$WORK/cut.err")"
[ ! -e "$WORK/cut.png" ] || fail "cut screenshot: a cut-short file was left"
echo ok
