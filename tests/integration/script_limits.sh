# Scripts that would run for days or flood the terminal are refused up front with status 2 and
# one short line.
source "$(dirname "$0")/lib/common.bash"

check_refused() {
  local name="$1" must="$2"
  expect_status "$name" 2
  [ "$(wc -l <"$WORK/$name.err" | tr -d ' ')" = 1 ] || fail "$name: expected one line: $(head -c 300 "$WORK/$name.err")"
  [ "$(wc -c <"$WORK/$name.err" | tr -d ' ')" -lt 400 ] || fail "$name: message too long"
  grep -qF -- "$must" "$WORK/$name.err" || fail "$name: '$must' not in $(cat "$WORK/$name.err")"
}

for row in 'days|wait 99999999999999' 'overflow|wait 2000\nwait 9223372036854774784' \
  'infinite|wait inf' 'far-away|tap 1e9 1e9'; do
  name="${row%%|*}"
  run_script "$name" "$(printf "${row#*|}")" --data-dir "$WORK/data"
done
check_refused days '.script:1: "wait 99999999999999"'
check_refused overflow ':2: "wait 9223372036854774784"'
check_refused infinite '"wait inf"'
check_refused far-away '"tap 1e9 1e9"'

# Over the size cap: refused whole, without echoing it.
head -c $((1024 * 1024)) /dev/zero | tr '\0' x >"$WORK/huge.script"
echo >>"$WORK/huge.script"
status=0
"$GAME" --script "$WORK/huge.script" --data-dir "$WORK/data" >"$WORK/huge.out" 2>"$WORK/huge.err" || status=$?
echo "$status" >"$WORK/huge.status"
check_refused huge "huge.script: too large (over 1 MB)"

# A day of virtual time in all: 80,000 waits of an hour are refused at the first past it,
# before anything runs.
for i in $(seq 1 80000); do echo 'wait 3600000'; done >"$WORK/hours.script"
status=0
"$GAME" --script "$WORK/hours.script" --data-dir "$WORK/data" >"$WORK/hours.out" 2>"$WORK/hours.err" || status=$?
echo "$status" >"$WORK/hours.status"
check_refused hours 'hours.script:25: "wait 3600000": the waits add up to more than 86400000 ms'

# A trace that cannot be written ends the run with one line and status 1.
printf 'wait 100\ntap start\nwait 1000\n' >"$WORK/no-room.script"
status=0
"$GAME" --script "$WORK/no-room.script" --trace /dev/full --data-dir "$WORK/data" \
  >"$WORK/no-room.out" 2>"$WORK/no-room.err" || status=$?
[ "$status" = 1 ] || fail "no-room: exit status $status, expected 1"
[ "$(cat "$WORK/no-room.err")" = "tavin-trivia: cannot write the trace to /dev/full: No space left on device" ] ||
  fail "no-room: $(head -c 300 "$WORK/no-room.err")"
echo "ok"
