# Several copies of the game on one data folder, starting while others spend hints: no save
# fails, and the box ends as the last value one of them saved.
source "$(dirname "$0")/lib/common.bash"

copies=6
trials=30
data="$WORK/data"
# Three questions, a hint spent on each: three saves a copy, the first while others start.
{
  printf 'wait 100\ntap start\n'
  for question in 1 2 3; do
    [ "$question" = 1 ] || printf 'tap answer1\nwait 1300\nwait 1000\ntap answer1\n'
    printf 'wait 600\ntap hint\nwait 100\n'
  done
} >"$WORK/hints.script"

for trial in $(seq 1 "$trials"); do
  pids=()
  for copy in $(seq 1 "$copies"); do
    name="t$trial-c$copy"
    # Staggered by up to 40 ms, so that start-ups fall among the others' saves.
    (
      sleep "0.0$((RANDOM % 5))"
      status=0
      "$GAME" --script "$WORK/hints.script" --trace "$WORK/$name.trace" --data-dir "$data" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
      echo "$status" >"$WORK/$name.status"
    ) &
    pids+=($!)
  done
  wait "${pids[@]}"
  last=()
  for copy in $(seq 1 "$copies"); do
    name="t$trial-c$copy"
    expect_status "$name" 0
    [ ! -s "$WORK/$name.err" ] || fail "$name: $(cat "$WORK/$name.err")"
    saved="$(events_of "$name" | awk '$1 == "box.save" && $2 == "hints" { v = $3 } END { print v }')"
    [ -n "$saved" ] || fail "$name: no hint was spent"
    last+=("${saved#hints=}")
  done
  box="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["hints"])' "$data/hints.json")"
  printf '%s\n' "${last[@]}" | grep -qx -- "$box" ||
    fail "trial $trial: the box holds $box, but the copies saved last ${last[*]}"
  leftovers="$(find "$data" -name '*.tmp*' | wc -l)"
  [ "$leftovers" = 0 ] || fail "trial $trial: temporary files stayed: $(ls "$data")"
done
echo "ok: $trials trials of $copies copies"
