# The title in a scripted run: its screenshots at two screen sizes, the start button's request,
# and the store link opened by the review button for each platform.
source "$(dirname "$0")/lib/common.bash"

settings="$SOURCE_DIR/assets/settings.json"
setting() { python3 -c "import json; print(json.load(open('$settings'))['$1'])"; }
apple="$(setting appleAppID)" ios_host="$(setting iosStoreHost)"
google="$(setting googleAppID)" android_host="$(setting androidStoreHost)"
app_link="itms-apps://$ios_host/app/id$apple"
review_link="http://$ios_host/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=$apple&pageNumber=0&sortOrdering=2&type=Purple+Software&mt=8"
android_link="https://$android_host/store/apps/details?id=$google"

shots="${TAVIN_SCREENSHOT_DIR:-$WORK}"
run_script shot-phone "wait 100
screenshot $shots/title-450x800.png" --data-dir "$WORK/data"
expect_status shot-phone 0
run_script shot-tablet "wait 100
screenshot $shots/title-1536x2048.png" --size 1536x2048 --data-dir "$WORK/data"
expect_status shot-tablet 0
for shot in title-450x800 title-1536x2048; do
  [ -s "$shots/$shot.png" ] || fail "no screenshot $shot"
done

# Start: the press plays the click, the release asks for the first question with a 200 ms fade.
run_script start 'wait 100
tap start
wait 400' --data-dir "$WORK/data"
expect_status start 0
events_of start | grep -qx 'sound.play click.mp3 channel=any loops=0 limit=none' || fail "no click"
events_of start | grep -qx 'scene.request ques1 fade 200' || fail "ques1 not requested with a fade"
entered_at="$(awk '$2 == "scene.enter" && $3 == "ques1" { print $1 }' "$WORK/start.trace")"
requested_at="$(awk '$2 == "scene.request" && $3 == "ques1" { print $1 }' "$WORK/start.trace")"
[ -n "$entered_at" ] && [ $((entered_at - requested_at)) -ge 200 ] || fail "ques1 entered before its fade ended"

# Review: one store page per touch, chosen by platform name and version.
cases=(
  "iPhone OS|7.0|$app_link"
  "iPhone OS|7.0.4|$app_link"
  "iPhone OS|17.0|$app_link"
  "iPhone OS|750|$app_link"
  "iPhone OS|7.1.2|$review_link"
  "iPhone OS|8.0|$review_link"
  "iPhone OS|6.1.6|$review_link"
  "Android|7.0|$android_link"
  "Linux|5.10|$android_link"
)
i=0
for row in "${cases[@]}"; do
  IFS='|' read -r name version expected <<<"$row"
  i=$((i + 1))
  run_script "review$i" 'wait 100
tap reviewButton
press 300 1300
move 790 100
release 790 100' --platform-name "$name" --platform-version "$version" --data-dir "$WORK/data"
  expect_status "review$i" 0
  opened="$(events_of "review$i" | awk '$1 == "url.open" { print $2 }')"
  [ "$opened" = "$expected"$'\n'"$expected" ] ||
    fail "$name $version: opened '$opened', expected '$expected' once per touch"
  if events_of "review$i" | grep -q '^sound.play'; then fail "the review button played a sound"; fi
done
echo "ok"
