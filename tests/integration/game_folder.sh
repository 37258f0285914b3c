# A second game made of data alone (tests/fixtures/band-game: its own bank, name, save folder,
# photos and right answers) played whole with --assets: it scores by its own answers and saves
# under its own folder. Then a table of bad folders, each refused by --check naming the key or
# the file (a sound or a picture the game would refuse among them), each misfitting text warned
# of at start-up, and a bad game.json field refused by both.
source "$(dirname "$0")/lib/common.bash"

band="$SOURCE_DIR/tests/fixtures/band-game"
read_right_answers "$band"
band_right=("${right[@]}")
read_right_answers
tavin_right=("${right[@]}")
[ "${band_right[*]}" != "${tavin_right[*]}" ] || fail "the band game must not share Tavin's answers"

# Every question right; hints on 1 and 2. A Tavin-answered game would score far fewer.
script="wait 100
tap start
wait 400"
for n in $(seq 1 50); do
  [ "$n" -gt 2 ] || script+=$'\ntap hint\nwait 100'
  script+=$'\n'"tap answer${band_right[n - 1]}"$'\nwait 1100\ntap answer1\nwait 600'
done

export XDG_DATA_HOME="$WORK/xdg"
run_script band "$script" --assets "$band"
expect_status band 0
events_of band | grep -qx 'text myText "50 /50 Correct" font=marker felt size=85' ||
  fail "the band game's right answers did not score 50"
events_of band | grep -qx 'text question "Which town did The Paper Comets start in?" font=marker felt size=70' ||
  fail "the band game's first question was not shown"
events_of band | grep -q '^scene.enter ques1$' || fail "no first question"
saved="$XDG_DATA_HOME/PaperComets/PaperCometsQuiz"
[ -d "$saved" ] || fail "nothing saved under the band game's folder: $(find "$XDG_DATA_HOME" -maxdepth 2)"
[ ! -e "$XDG_DATA_HOME/Tavin" ] || fail "the band game saved under Tavin's folder"
grep -rq 48 "$saved" || fail "the band game's hint count (48) is not in its folder"
[ -s "$WORK/band.err" ] && fail "the band game warned: $(cat "$WORK/band.err")"
# Its advert breaks are its own: after questions 5 and 25, not Tavin's 8, 16, 24, 32 and 40.
breaks=$(events_of band | awk '/^scene.enter ques/ { n = substr($2, 5) } /^ad.show video$/ { printf "%s ", n }')
[ "$breaks" = "5 25 " ] || fail "the band game's advert breaks came after questions: $breaks"

# Both games' folders pass the check.
for folder in "$SOURCE_DIR/assets" "$band"; do
  "$GAME" --check --assets "$folder" >"$WORK/check.out" 2>&1 || fail "--check refuses $folder: $(cat "$WORK/check.out")"
done

# A copy of the band folder with one thing broken: bad_folder NAME; then edit $WORK/NAME.
bad_folder() {
  rm -rf "$WORK/$1"
  cp -rL "$band" "$WORK/$1"
}
set_text() {  # set_text FOLDER KEY TEXT
  python3 - "$WORK/$1/questions.json" "$2" "$3" <<'PY'
import json, sys
path, key, text = sys.argv[1:]
bank = json.load(open(path, encoding="utf-8"))
bank[key] = text
json.dump(bank, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
}
# check_refuses FOLDER WHAT: --check exits 1 and a line names WHAT.
check_refuses() {
  local status=0
  "$GAME" --check --assets "$WORK/$1" >"$WORK/$1.check" 2>&1 || status=$?
  [ "$status" = 1 ] || fail "$1: --check exit status $status, expected 1: $(cat "$WORK/$1.check")"
  grep -qF -- "$2" "$WORK/$1.check" || fail "$1: --check does not name $2: $(cat "$WORK/$1.check")"
}
# warns_at_start FOLDER KEY: the game starts, plays on and warns naming the key.
warns_at_start() {
  run_script "$1-start" $'wait 100\ntap start\nwait 400' --assets "$WORK/$1" --data-dir "$WORK/$1-data"
  expect_status "$1-start" 0
  grep -q "warning: .*questions.json: key \"$2\": " "$WORK/$1-start.err" ||
    fail "$1: no start-up warning naming $2: $(cat "$WORK/$1-start.err")"
}

bad_folder long-question
set_text long-question seven "Which of these long-forgotten tour buses did the whole band travel in when they crossed the mountains?"
check_refuses long-question 'questions.json: key "seven": '
warns_at_start long-question seven

bad_folder wide-answer
set_text wide-answer twelve_answer_2 "An answer far too long to fit on its button"
check_refuses wide-answer 'questions.json: key "twelve_answer_2": '
warns_at_start wide-answer twelve_answer_2

bad_folder wide-hint-word
set_text wide-hint-word forty_hint "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW..."
check_refuses wide-hint-word 'questions.json: key "forty_hint": '
warns_at_start wide-hint-word forty_hint

bad_folder no-glyph
set_text no-glyph three_answer_1 $'Juno \xf0\x9f\xa7\x8a Marsh'
check_refuses no-glyph 'questions.json: key "three_answer_1": the face "marker felt" has no glyph for U+1F9CA'
warns_at_start no-glyph three_answer_1

bad_folder wrong-shape
cp "$WORK/wrong-shape/hints.png" "$WORK/wrong-shape/template.png"
cp "$WORK/wrong-shape/hints@2x.png" "$WORK/wrong-shape/template@2x.png"
check_refuses wrong-shape "wrong-shape/template.png: 100 x 100"

bad_folder no-double
rm "$WORK/no-double/band2@2x.jpg"
check_refuses no-double "no-double/band2@2x.jpg: missing"

# The answer buttons' art near-black: the black answers on it cannot be read. (A dark backdrop
# would not do: the texts drawn over pictures have rims that keep them legible on anything.)
bad_folder dark-buttons
python3 - "$WORK/dark-buttons" <<'PY'
import struct, sys, zlib
def png(path, w, h, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(rgb) * w for _ in range(h))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
png(sys.argv[1] + "/template.png", 700, 100, (40, 40, 40))
png(sys.argv[1] + "/template@2x.png", 1400, 200, (40, 40, 40))
PY
check_refuses dark-buttons 'dark-buttons/template.png: key "one_answer_1" stands out '

# Files the game itself would refuse: a sound that is no MP3, a picture larger than it draws
# (its header alone: the check reads no pixels). The check's scripted run opens no sound device,
# so it is the check's own reading that must find them.
bad_folder not-a-sound
head -c 100000 /dev/urandom >"$WORK/not-a-sound/click.mp3"
check_refuses not-a-sound "not-a-sound/click.mp3: not an MP3 file"

# A photo cut short by a copy that stopped: its header is whole, its picture half grey.
bad_folder cut-photo
head -c 20000 "$band/band1.jpg" >"$WORK/cut-photo/band1.jpg"
check_refuses cut-photo "cut-photo/band1.jpg: a JPEG picture cut short"

bad_folder huge-picture
python3 - "$WORK/huge-picture" <<'PY'
import struct, sys, zlib
def header_only_png(path, w, h):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"")) + chunk(b"IEND", b""))
header_only_png(sys.argv[1] + "/startPage.png", 4200, 6300)
header_only_png(sys.argv[1] + "/startPage@2x.png", 8400, 12600)
PY
check_refuses huge-picture "huge-picture/startPage.png: 4200 x 6300 pixels, more than the 8192 a side"

# A contact sheet named as one of the folder's own files is not written over it.
bad_folder sheet-over
kept="$(sha1sum <"$WORK/sheet-over/title.png")"
status=0
(cd "$WORK/sheet-over" && "$GAME" --check --assets . --sheet title.png) >"$WORK/sheet-over.out" 2>&1 ||
  status=$?
[ "$status" = 2 ] || fail "a sheet over the folder's title.png: status $status: $(cat "$WORK/sheet-over.out")"
grep -qF -- '--sheet title.png is a file of the game in' "$WORK/sheet-over.out" ||
  fail "a sheet over the folder's title.png: $(cat "$WORK/sheet-over.out")"
[ "$(sha1sum <"$WORK/sheet-over/title.png")" = "$kept" ] || fail "the check wrote over title.png"

# A bad game.json field: --check names it, and start-up stops with the same line.
bad_folder bad-field
python3 - "$WORK/bad-field/game.json" <<'PY'
import json, sys
game = json.load(open(sys.argv[1]))
game["rightAnswers"][9] = 5
json.dump(game, open(sys.argv[1], "w"))
PY
line="$WORK/bad-field/game.json: field \"rightAnswers\": question 10's is not an answer number 1 to 4"
check_refuses bad-field "$line"
run_script bad-field-start 'wait 100' --assets "$WORK/bad-field" --data-dir "$WORK/bad-field-data"
expect_status bad-field-start 2
[ "$(cat "$WORK/bad-field-start.err")" = "tavin-trivia: $line" ] ||
  fail "start-up with a bad game.json: $(cat "$WORK/bad-field-start.err")"
[ ! -e "$WORK/bad-field-data" ] || [ -z "$(ls -A "$WORK/bad-field-data")" ] ||
  fail "a refused game.json wrote saved data"
echo "ok"
