# A question in a scripted run: only the first release decides it, and the result screen is
# entered once, at once after a right release and 1200 ms after a wrong one.
source "$(dirname "$0")/lib/common.bash"

# Right answers of questions 1 and 2.
right1=answer3
wrong1=answer1

entries_of() { awk '$2 == "scene.enter" && $3 == "next" { print $1 }' "$WORK/$1.trace"; }
time_of() { awk -v e="$2" '$2 == "touch" && $3 == "ended" && $NF == e { print $1; exit }' "$WORK/$1.trace"; }

# A wrong release, then another wrong one and a right one within the 1200 ms.
run_script wrong-first "wait 100
tap start
wait 400
tap $wrong1
wait 300
tap answer2
wait 300
tap $right1
wait 2000" --data-dir "$WORK/data"
expect_status wrong-first 0
released="$(time_of wrong-first "$wrong1")"
entered="$(entries_of wrong-first)"
[ "$(echo "$entered" | wc -l)" = 1 ] || fail "next entered $(echo "$entered" | wc -l) times: $entered"
[ $((entered - released)) = 1200 ] || fail "next entered at $entered, the wrong release was at $released"
[ "$(events_of wrong-first | grep -c '^text wrongText "WRONG!"')" = 1 ] || fail "more than one WRONG!"

# A right release, then a second one on the first answer's place in the same frame.
run_script right-first "wait 100
tap start
wait 400
tap $right1
tap 400 723
wait 2000" --data-dir "$WORK/data"
expect_status right-first 0
released="$(time_of right-first "$right1")"
entered="$(entries_of right-first)"
[ "$(echo "$entered" | wc -l)" = 1 ] || fail "next entered more than once after a right release"
[ "$entered" = "$released" ] || fail "next entered at $entered, not at once ($released)"
if events_of right-first | grep -q '^text wrongText'; then fail "a later wrong release showed WRONG!"; fi

# A hint after a wrong answer: the result screen still comes 1200 ms after the wrong release.
run_script hint-after-wrong "wait 100
tap start
wait 400
tap $wrong1
wait 200
tap hint
wait 2000" --data-dir "$WORK/data"
expect_status hint-after-wrong 0
released="$(time_of hint-after-wrong "$wrong1")"
entered="$(entries_of hint-after-wrong)"
[ "$(echo "$entered" | wc -l)" = 1 ] && [ $((entered - released)) = 1200 ] ||
  fail "after a hint: next entered at '$entered', the wrong release was at $released"
events_of hint-after-wrong | grep -q '^box.save hints hints=49$' || fail "the hint was not stored"
echo "ok"
