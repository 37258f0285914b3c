# The start-up sequence in the trace of a scripted run, in order, and the console of a first
# and a second launch.
source "$(dirname "$0")/lib/common.bash"
read_counter_default

run_script first 'wait 100' --data-dir "$WORK/data"
expect_status first 0

# Only the start-up events, in the order they happened.
events_of first | grep -E '^(system\.|bank\.load|box\.load|console|sound\.load|ad\.init|scene\.request)' \
  >"$WORK/order.txt"
cat >"$WORK/expected.txt" <<ORDER
system.statusbar hidden
system.immersive immersiveSticky
bank.load questions.json
box.load skips
box.load removes
box.load hints
console nil
console nil
console nil
console $default
console $default
console $default
sound.load click.mp3
sound.load cheers.mp3
ad.init video
ad.init interstitial1
ad.init interstitial2
ad.init survey
scene.request start
ORDER
diff -u "$WORK/expected.txt" "$WORK/order.txt" || fail "start-up order differs"

# The title is entered at once: no transition.
events_of first | grep -qx 'scene.enter start' || fail "title not entered"
grep -q '^0 scene.enter start$' "$WORK/first.trace" || fail "title entered after a delay"

printf 'nil\nnil\nnil\n%s\n%s\n%s\n' "$default" "$default" "$default" | diff -u - "$WORK/first.out" ||
  fail "first-launch console"
[ "$(events_of first | grep -c '^box.save')" = 3 ] || fail "first launch saves each box once"
for box in skips removes hints; do
  grep -q "\"$box\":$default" "$WORK/data/$box.json" || fail "$box.json does not hold $default"
done

run_script second 'wait 100' --data-dir "$WORK/data"
expect_status second 0
printf '%s\n%s\n%s\n' "$default" "$default" "$default" | diff -u - "$WORK/second.out" ||
  fail "second-launch console"
if events_of second | grep -q '^box.save'; then fail "a later launch saved a box"; fi
echo "ok"
