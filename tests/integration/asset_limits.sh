# Assets the game cannot use safely are missing assets: a sound that is a device, an image too
# large to draw, a broken double-resolution file (which gives way to the plain one).
source "$(dirname "$0")/lib/common.bash"

copy_assets() { cp -r "$SOURCE_DIR/assets" "$WORK/$1"; }

# The run must end by itself well within its time, and within a few GB even if a file is endless.
run_bounded() {
  local name="$1" lines="$2"
  shift 2
  (ulimit -v 4000000 && run_script "$name" "$lines" "$@")
  [ -f "$WORK/$name.status" ] || fail "$name: did not run"
}

# A sound that is /dev/zero: refused at once, the game runs on without it. Sounds are only
# loaded where a device is opened, so this run shows its window (SDL's dummy audio driver).
copy_assets assets-zero
ln -sf /dev/zero "$WORK/assets-zero/click.mp3"
command -v xvfb-run >/dev/null || fail "xvfb-run is not installed"
window_game="$WORK/window-game"
printf '#!/bin/sh\nexec xvfb-run -a "%s" --window "$@"\n' "$GAME" >"$window_game"
chmod +x "$window_game"
GAME="$window_game" run_bounded zero-sound 'wait 10' --assets "$WORK/assets-zero" --data-dir "$WORK/data"
expect_status zero-sound 0
grep -q "click.mp3: not a regular file" "$WORK/zero-sound.err" || fail "zero-sound: $(grep -v ALSA "$WORK/zero-sound.err")"
grep -q "^sound.load click.mp3" <(events_of zero-sound) || fail "zero-sound: no sound.load"

# A 30000 x 30000 backdrop (under 1 MB as a PNG): refused with one line, the frame still saved.
copy_assets assets-huge
python3 - "$WORK/assets-huge/startPage.png" <<'PY'
import struct, sys, zlib
side = 30000
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
pack = zlib.compressobj(9)
row = b"\0" + b"\xff" * (side // 8)
body = b"".join(pack.compress(row) for _ in range(side)) + pack.flush()
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0))
              + chunk(b"IDAT", body) + chunk(b"IEND", b""))
PY
run_bounded huge-image "wait 100
screenshot $WORK/huge.png" --assets "$WORK/assets-huge" --data-dir "$WORK/data"
expect_status huge-image 0
[ "$(grep -c "startPage.png: 30000 x 30000 pixels" "$WORK/huge-image.err")" = 1 ] ||
  fail "huge-image: $(grep -v ALSA "$WORK/huge-image.err")"
[ -s "$WORK/huge.png" ] || fail "huge-image: no screenshot"

# A corrupt start@2x.png on a screen that takes "@2x" files: the title looks as it does with
# the plain start.png alone.
copy_assets assets-corrupt
printf '\x89PNG\r\n\x1a\nbroken' >"$WORK/assets-corrupt/start@2x.png"
copy_assets assets-plain
rm "$WORK/assets-plain/start@2x.png"
for variant in corrupt plain; do
  run_bounded "title-$variant" "wait 100
screenshot $WORK/title-$variant.png" --size 1080x1920 --assets "$WORK/assets-$variant" \
    --data-dir "$WORK/data"
  expect_status "title-$variant" 0
done
cmp -s "$WORK/title-corrupt.png" "$WORK/title-plain.png" || fail "corrupt start@2x.png: the title differs from the plain file's"
echo "ok"
