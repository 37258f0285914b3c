# A whole game as a script: fifty questions with a chosen pattern of right and wrong answers
# and hints, the final panels with "yes", back to the title and into a second game. The trace
# must tell the story: one result screen per question, the running score after each, cheers
# only after right answers, adverts after questions 8, 16, 24, 32 and 40 and after "yes".
source "$(dirname "$0")/lib/common.bash"

read_right_answers

wrong=" 1 6 8 13 21 27 34 40 41 50 "
hints=" 3 8 16 50 "
breaks=" 8 16 24 32 40 "
wrong_answer() { echo $(($1 % 4 + 1)); }

script="wait 100
tap start
wait 400"
story=""
count=0
for n in $(seq 1 50); do
  [ "$n" = 1 ] || script+=$'\nwait 600'
  story+="scene.enter ques$n"$'\n'
  if [[ "$hints" == *" $n "* ]]; then
    script+=$'\ntap hint\nwait 100'
    story+=$'hint shown\n'
  fi
  story+=$'scene.enter next\n'
  [[ "$breaks" == *" $n "* ]] && story+=$'ad.show video\n'
  if [[ "$wrong" == *" $n "* ]]; then
    script+=$'\n'"tap answer$(wrong_answer "${right[n - 1]}")"$'\nwait 1300'
    story+="text myText \"$count /50 Correct\" font=arial size=65"$'\n'
  else
    count=$((count + 1))
    script+=$'\n'"tap answer${right[n - 1]}"$'\nwait 100'
    story+="text myText \"$count /50 Correct\" font=arial size=65"$'\n'
    story+=$'sound.play cheers.mp3 channel=16 loops=0 limit=4000\n'
  fi
  # The next button can be used once its 1000 ms slide is over.
  case "$n" in
    1) script+=$'\nwait 400\nscreenshot SHOTS/next-button-sliding.png\nwait 600\nscreenshot SHOTS/praise.png' ;;
    6) script+=$'\nwait 1000\nscreenshot SHOTS/consolation.png' ;;
    *) script+=$'\nwait 1000' ;;
  esac
  script+=$'\ntap answer1'
done
script+="
wait 100
screenshot SHOTS/final-panel.png
wait 4000
screenshot SHOTS/final-panel-buttons.png
tap yes
wait 100
screenshot SHOTS/review-panel.png
tap reviewButton
tap No
wait 600
tap start
wait 400
tap answer$(wrong_answer "${right[0]}")
wait 1300"
story+="text myText \"$count /50 Correct\" font=marker felt size=85
touch ended -> yes
ad.show video
scene.enter start
scene.enter ques1
scene.enter next
text myText \"0 /50 Correct\" font=arial size=65"
[ "$count" = 40 ] || fail "the pattern was meant to leave 40 right answers, not $count"

shots="${TAVIN_SCREENSHOT_DIR:-$WORK}"
for size in 450x800 1080x1920; do
  run="game-$size"
  run_script "$run" "${script//SHOTS\//$shots/$size-}" --size "$size" --data-dir "$WORK/data-$size"
  expect_status "$run" 0

  events_of "$run" |
    grep -E '^(scene\.enter (ques|next|start)|ad\.show|sound\.play cheers|text myText|touch ended .* -> yes)' |
    sed -E -e 's/^touch ended [0-9-]+ [0-9-]+ -> yes(Text)?$/touch ended -> yes/' \
      -e 's/^text myTextHints .*/hint shown/' |
    sed '1d' >"$WORK/$run.story"  # the title's first entry
  printf '%s\n' "$story" | diff -u - "$WORK/$run.story" || fail "$size: the game's story differs"

  [ "$(events_of "$run" | grep -c '^scene.enter next$')" = 51 ] ||
    fail "$size: not one result screen per question"
  events_of "$run" | grep -qx 'url.open https://.*/store/apps/details?id=.*' ||
    fail "$size: no Android review page"
  events_of "$run" |
    grep -qx 'text - "Wonderful job, only got a few wrong, one of the best!" font=marker felt size=62' ||
    fail "$size: no graded message for 40 right answers"
  # Each exit from the result screen cuts the cheers off, even while they still sound.
  exits="$(events_of "$run" | grep -A2 '^scene.exit next$' | grep -vx -- '--' | paste -sd'|' -)"
  expected="$(printf 'scene.exit next|sound.rewind channel=16|sound.stop channel=16%.0s\n' $(seq 50) |
    paste -sd'|' -)"
  [ "$exits" = "$expected" ] || fail "$size: the result screen's exits: $exits"
  for shot in next-button-sliding praise consolation final-panel final-panel-buttons review-panel; do
    [ -s "$shots/$size-$shot.png" ] || fail "no screenshot $size-$shot"
  done
done
echo "ok"
