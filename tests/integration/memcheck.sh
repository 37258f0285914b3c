# Valgrind's memcheck over one whole scripted game, from the title through fifty questions
# (right and wrong answers, hints) and the final panels back to the title, with screenshots so
# that the renderer runs too: no invalid read or write, no use of uninitialised memory, no
# definite leak.
source "$(dirname "$0")/lib/common.bash"

command -v valgrind >/dev/null || fail "valgrind is not installed (scripts/setup installs it)"
read_right_answers

script="wait 100
screenshot $WORK/title.png
tap start
wait 400"
for n in $(seq 1 50); do
  [ "$n" = 1 ] || script+=$'\nwait 600'
  ((n % 7)) || script+=$'\ntap hint\nwait 100'
  if ((n % 5)); then
    script+=$'\n'"tap answer${right[n - 1]}"$'\nwait 100'
  else
    script+=$'\n'"tap answer$((right[n - 1] % 4 + 1))"$'\nwait 1300'
  fi
  ((n == 3)) && script+=$'\n'"screenshot $WORK/result.png"
  script+=$'\nwait 1000\ntap answer1'
done
script+="
wait 4100
screenshot $WORK/final.png
tap yes
wait 100
tap No
wait 600
screenshot $WORK/title-again.png"

printf '%s\n' "$script" >"$WORK/game.script"
status=0
valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --track-origins=yes --log-file="$WORK/memcheck.log" \
  "$GAME" --script "$WORK/game.script" --trace "$WORK/game.trace" --data-dir "$WORK/data" \
  >"$WORK/game.out" 2>"$WORK/game.err" || status=$?
# 99 is memcheck's own verdict; any other failure is the game's, which says why on stderr.
if [ "$status" != 0 ] && [ "$status" != 99 ] && [ -s "$WORK/game.err" ]; then
  fail "the game failed under memcheck (exit status $status): $(tail -3 "$WORK/game.err")"
fi
[ "$status" = 0 ] || fail "exit status $status under memcheck; see $WORK/memcheck.log:
$(grep -E -A12 'Invalid|uninitialised|definitely lost in|ERROR SUMMARY' "$WORK/memcheck.log" | head -60)"
grep -q 'ERROR SUMMARY: 0 errors' "$WORK/memcheck.log" || fail "memcheck gave no clean summary"
grep -q 'definitely lost: 0 bytes' "$WORK/memcheck.log" ||
  grep -q 'All heap blocks were freed' "$WORK/memcheck.log" || fail "memcheck found a definite leak"

# The game was played through, not cut short.
[ "$(cut -d' ' -f2- "$WORK/game.trace" | grep -c '^scene.enter next$')" = 50 ] ||
  fail "not fifty result screens"
tail -1 "$WORK/game.trace" | grep -q ' scene.enter start$' || fail "the game did not end on the title"
for shot in title result final title-again; do
  [ -s "$WORK/$shot.png" ] || fail "no screenshot $shot"
done
echo "ok"
