# Launches on prepared data folders: what the console shows and which boxes get written.
source "$(dirname "$0")/lib/common.bash"
read_counter_default
d="$default"

# name | skips.json | removes.json | hints.json (- for no file) | console | boxes saved
cases=(
  'later-launch|{"skips":50}|{"removes":50}|{"hints":43}|50 50 43|'
  'hints-missing|{"skips":50}|{"removes":50}|-|50 50 nil '"$d"'|hints'
  'stored-zero|{"skips":50}|{"removes":50}|{"hints":0}|50 50 0|'
  'corrupt-hints|{"skips":7}|{"removes":8}|{"hints": 4|7 8 nil '"$d"'|hints'
  'not-a-number|{"skips":"many"}|{"removes":2.5}|{"hints":12}|nil nil 12 '"$d $d"'|skips removes'
  'out-of-range|{"skips":4294967296}|{"removes":-3}|{"hints":1}|nil -3 1 '"$d"'|skips'
)

for row in "${cases[@]}"; do
  IFS='|' read -r name skips removes hints console saved <<<"$row"
  data="$WORK/$name"
  mkdir -p "$data"
  for pair in "skips:$skips" "removes:$removes" "hints:$hints"; do
    box="${pair%%:*}" body="${pair#*:}"
    [ "$body" = "-" ] || printf '%s' "$body" >"$data/$box.json"
  done
  run_script "$name" 'wait 10' --data-dir "$data"
  expect_status "$name" 0
  got="$(tr '\n' ' ' <"$WORK/$name.out" | sed 's/ $//')"
  [ "$got" = "$console" ] || fail "$name: console '$got', expected '$console'"
  got_saved="$(events_of "$name" | awk '$1 == "box.save" { print $2 }' | tr '\n' ' ' | sed 's/ $//')"
  [ "$got_saved" = "$saved" ] || fail "$name: saved '$got_saved', expected '$saved'"
done

# The damaged file was kept aside, byte for byte, and the box rewritten whole.
[ "$(cat "$WORK/corrupt-hints/hints.json.corrupt")" = '{"hints": 4' ] || fail "corrupt copy not kept"
grep -q "\"hints\":$d" "$WORK/corrupt-hints/hints.json" || fail "corrupt box not rewritten"
# A wrong-typed value counts as absent, but the box as it was is kept aside and named.
[ "$(cat "$WORK/not-a-number/skips.json.corrupt")" = '{"skips":"many"}' ] || fail "wrong-typed box not kept"
grep -q 'skips.json: "skips" is not a whole number, kept aside as skips.json.corrupt' \
  "$WORK/not-a-number.err" || fail "no warning naming the kept box: $(cat "$WORK/not-a-number.err")"
grep -q "\"skips\":$d" "$WORK/not-a-number/skips.json" || fail "wrong-typed box not rewritten"

# Damaged boxes that are not files at all: each is refused at once (never read without end,
# never waited on), moved aside, and replaced by the default.
mkdir -p "$WORK/special"
ln -s /dev/zero "$WORK/special/skips.json"
mkfifo "$WORK/special/removes.json"
python3 -c 'import sys; d=100000; sys.stdout.write("{\"hints\":\"x\",\"d\":" + "["*d + "]"*d + "}")' \
  >"$WORK/special/hints.json"
printf 'wait 10\n' >"$WORK/special.script"
timeout 20 "$GAME" --script "$WORK/special.script" --data-dir "$WORK/special" \
  >"$WORK/special.out" 2>"$WORK/special.err" || fail "special boxes: status $?; $(tail -3 "$WORK/special.err")"
[ "$(tr '\n' ' ' <"$WORK/special.out")" = "nil nil nil $d $d $d " ] || fail "special boxes: console $(cat "$WORK/special.out")"
for box in skips removes hints; do
  [ -e "$WORK/special/$box.json.corrupt" ] || fail "$box: not kept aside"
  grep -q "\"$box\":$d" "$WORK/special/$box.json" || fail "$box: default not saved"
done

# Every slot for a kept-aside copy taken, the last a link out of the folder (skips, a
# wrong-typed value) or a folder (hints, damaged): the file outside is never written, and the
# box that could not be kept aside is not saved over; the game plays on the default and says so.
data="$WORK/slots"
mkdir -p "$data"
echo outside >"$WORK/outside"
for box in skips hints; do
  for slot in corrupt corrupt.2 corrupt.3 corrupt.4; do echo earlier >"$data/$box.json.$slot"; done
done
ln -s "$WORK/outside" "$data/skips.json.corrupt.5"
mkdir -p "$data/hints.json.corrupt.5/full"
printf '{"skips":"12"}' >"$data/skips.json"
printf '{"hints": 4' >"$data/hints.json"
printf '{"removes":9}' >"$data/removes.json"
run_script slots 'wait 10' --data-dir "$data"
expect_status slots 0
[ "$(tr '\n' ' ' <"$WORK/slots.out")" = "nil 9 nil $d $d " ] || fail "slots: console $(cat "$WORK/slots.out")"
[ "$(cat "$WORK/outside")" = outside ] || fail "slots: the file outside the data folder was written"
[ "$(cat "$data/skips.json.corrupt.5")" = '{"skips":"12"}' ] || fail "slots: the wrong-typed box not kept"
grep -q "\"skips\":$d" "$data/skips.json" || fail "slots: the kept box not rewritten"
[ "$(cat "$data/hints.json")" = '{"hints": 4' ] || fail "slots: a box that was not kept aside was saved over"
grep -q 'hints.json: not valid JSON, and could not be kept aside (.*): it is left as it is, and the game plays on the default in memory' \
  "$WORK/slots.err" || fail "slots: not said: $(cat "$WORK/slots.err")"
echo "ok"
