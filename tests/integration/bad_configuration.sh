# A bad settings file or a bad question bank stops start-up with status 2 and one line naming
# the file and the field, and nothing is written to the device.
source "$(dirname "$0")/lib/common.bash"

settings="$SOURCE_DIR/assets/settings.json"

check_stopped() {
  local name="$1" must_name="$2" must_not="${3:-}"
  expect_status "$name" 2
  [ "$(wc -l <"$WORK/$name.err")" = 1 ] || fail "$name: expected one line, got: $(cat "$WORK/$name.err")"
  grep -qF -- "$must_name" "$WORK/$name.err" || fail "$name: '$must_name' not in: $(cat "$WORK/$name.err")"
  if [ -n "$must_not" ] && grep -qF -- "$must_not" "$WORK/$name.err"; then
    fail "$name: the message shows the value"
  fi
  [ ! -e "$WORK/data-$name" ] || [ -z "$(ls -A "$WORK/data-$name")" ] || fail "$name: boxes were written"
  [ ! -s "$WORK/$name.out" ] || fail "$name: console written before stopping"
}

# Settings: a field of the wrong form, a missing field, not JSON, a missing file.
jq_like() { python3 -c "import json,sys; d=json.load(open('$settings')); $1; json.dump(d, sys.stdout)"; }
jq_like 'd["surveyKey"]="SECRET-not-a-uuid"' >"$WORK/bad-form.json"
jq_like 'del d["appleAppID"]' >"$WORK/missing.json"
printf '{"videoAppID": ' >"$WORK/not-json.json"

run_script bad-form 'wait 10' --settings "$WORK/bad-form.json" --data-dir "$WORK/data-bad-form"
check_stopped bad-form surveyKey SECRET-not-a-uuid
grep -qF "bad-form.json" "$WORK/bad-form.err" || fail "file not named"
run_script missing 'wait 10' --settings "$WORK/missing.json" --data-dir "$WORK/data-missing"
check_stopped missing appleAppID
run_script not-json 'wait 10' --settings "$WORK/not-json.json" --data-dir "$WORK/data-not-json"
check_stopped not-json not-json.json
run_script no-file 'wait 10' --settings "$WORK/nowhere.json" --data-dir "$WORK/data-no-file"
check_stopped no-file nowhere.json
# Bytes after a NUL are read too, and a FIFO is refused rather than waited on.
{ cat "$settings"; printf '\0{"extra": 1}'; } >"$WORK/after-nul.json"
run_script after-nul 'wait 10' --settings "$WORK/after-nul.json" --data-dir "$WORK/data-after-nul"
check_stopped after-nul "after-nul.json: not valid JSON (contains a NUL byte)"
mkfifo "$WORK/fifo.json"
run_script fifo 'wait 10' --settings "$WORK/fifo.json" --data-dir "$WORK/data-fifo"
check_stopped fifo "fifo.json: not a regular file"

# The bank: a copy of the assets with one hint emptied, one with a key missing, and texts past
# the caps (a letter under 70,000 accents, a word of 100,000 letters).
for variant in empty-hint missing-key accents long-word; do
  cp -r "$SOURCE_DIR/assets" "$WORK/assets-$variant"
done
python3 - "$WORK" <<'PY'
import json, sys
work = sys.argv[1]
for variant, change in (("empty-hint", lambda d: d.__setitem__("twenty_one_hint", "")),
                        ("missing-key", lambda d: d.pop("forty_answer_3")),
                        ("accents", lambda d: d.__setitem__("one", "a" + "\u0301" * 70000)),
                        ("long-word", lambda d: d.__setitem__("two_hint", "b" * 100000))):
    path = f"{work}/assets-{variant}/questions.json"
    bank = json.load(open(path))
    change(bank)
    json.dump(bank, open(path, "w"))
PY
run_script empty-hint 'wait 10' --assets "$WORK/assets-empty-hint" --data-dir "$WORK/data-empty-hint"
check_stopped empty-hint twenty_one_hint
run_script missing-key 'wait 10' --assets "$WORK/assets-missing-key" --data-dir "$WORK/data-missing-key"
check_stopped missing-key forty_answer_3
run_script accents 'wait 10' --assets "$WORK/assets-accents" --data-dir "$WORK/data-accents"
check_stopped accents 'key "one": more than'
run_script long-word 'wait 10' --assets "$WORK/assets-long-word" --data-dir "$WORK/data-long-word"
check_stopped long-word 'key "two_hint": a word longer than'
echo "ok"
