# Assets the game cannot use safely are missing assets: a sound that is a device or not MP3, an
# image too large to draw or not PNG or JPEG, a broken double-resolution file (which gives way
# to the plain one).
source "$(dirname "$0")/lib/common.bash"

copy_assets() { cp -r "$SOURCE_DIR/assets" "$WORK/$1"; }

# The run must end by itself well within its time, and within a few GB even if a file is endless.
run_bounded() {
  local name="$1" lines="$2"
  shift 2
  (ulimit -v 4000000 && run_script "$name" "$lines" "$@")
  [ -f "$WORK/$name.status" ] || fail "$name: did not run"
}

# A sound that is /dev/zero, and one that is a WAV at 1 Hz (3 KB, but a gigabyte decoded):
# refused at once, the game runs on without them. Sounds are only loaded where a device is
# opened, so this run shows its window (SDL's dummy audio driver).
copy_assets assets-zero
ln -sf /dev/zero "$WORK/assets-zero/click.mp3"
python3 - "$WORK/assets-zero/cheers.mp3" <<'PY'
import struct, sys
samples = b"\x80" * 3000
with open(sys.argv[1], "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt "
              + struct.pack("<IHHIIHH", 16, 1, 1, 1, 1, 1, 8) + b"data"
              + struct.pack("<I", len(samples)) + samples)
PY
command -v xvfb-run >/dev/null || fail "xvfb-run is not installed"
window_game="$WORK/window-game"
printf '#!/bin/sh\nexec xvfb-run -a "%s" --window "$@"\n' "$GAME" >"$window_game"
chmod +x "$window_game"
GAME="$window_game" run_bounded zero-sound 'wait 10' --assets "$WORK/assets-zero" --data-dir "$WORK/data"
expect_status zero-sound 0
grep -q "click.mp3: not a regular file" "$WORK/zero-sound.err" || fail "zero-sound: $(grep -v ALSA "$WORK/zero-sound.err")"
grep -q "cheers.mp3: not an MP3 file" "$WORK/zero-sound.err" || fail "wave-sound: $(grep -v ALSA "$WORK/zero-sound.err")"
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

# Other formats under the title's names, each declaring 20000 x 20000 pixels: an SVG of 70
# bytes, and a JPEG whose first frame header says 450 x 800 (which a decoder skips as part of
# an APP1 segment, while a reader trusting the length of the stuffed zero before it lands on
# it) and whose second, the one a decoder reads, says 20000 x 20000. Refused with one line
# each, before anything is decoded.
copy_assets assets-foreign
printf '<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"/>' \
  >"$WORK/assets-foreign/startPage.png"
python3 - "$WORK/assets-foreign/title.png" <<'PY'
import struct, sys
def frame(width, height):
    return b"\xff\xc0" + struct.pack(">HBHHB", 17, 8, height, width, 3) + b"\x11\0\0" * 3
with open(sys.argv[1], "wb") as out:
    out.write(b"\xff\xd8" + b"\xff\0\0\x06" + b"\xff\xe1\0\x15" + frame(450, 800)
              + frame(20000, 20000) + b"\xff\xda\0\x08\x01\x01\0\0\x3f\0" + b"\0" * 64
              + b"\xff\xd9")
PY
run_bounded foreign-images "wait 100
screenshot $WORK/foreign.png" --assets "$WORK/assets-foreign" --data-dir "$WORK/data"
expect_status foreign-images 0
for file in startPage.png title.png; do
  [ "$(grep -c "$file: not a PNG or JPEG image" "$WORK/foreign-images.err")" = 1 ] ||
    fail "foreign-images: $(grep -v ALSA "$WORK/foreign-images.err")"
done
[ -s "$WORK/foreign.png" ] || fail "foreign-images: no screenshot"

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

# The backdrop a real 4096 x 4096 progressive JPEG of 65 scans, each coding one coefficient a
# bit at a time (1.5 MB, every size cap holds, a minute's decoding at 20,000 scans): refused
# with one line, and the title shows as it does with no backdrop at all.
[ -x "${TAVIN_MAKE_JPEG:-}" ] || fail "TAVIN_MAKE_JPEG does not name the JPEG maker (ctest sets it)"
copy_assets assets-scans
rm -f "$WORK/assets-scans/startPage@2x.png"
"$TAVIN_MAKE_JPEG" "$WORK/assets-scans/startPage.png" 4096 4096 3 65 30 || fail "make_jpeg failed"
copy_assets assets-nobackdrop
rm -f "$WORK/assets-nobackdrop/startPage@2x.png" "$WORK/assets-nobackdrop/startPage.png"
for variant in scans nobackdrop; do
  run_bounded "backdrop-$variant" "wait 100
screenshot $WORK/backdrop-$variant.png" --assets "$WORK/assets-$variant" --data-dir "$WORK/data"
  expect_status "backdrop-$variant" 0
done
[ "$(grep -c "startPage.png: 65 scans of 4096 x 4096 pixels, more decoding than" "$WORK/backdrop-scans.err")" = 1 ] ||
  fail "backdrop-scans: $(grep -v ALSA "$WORK/backdrop-scans.err")"
cmp -s "$WORK/backdrop-scans.png" "$WORK/backdrop-nobackdrop.png" ||
  fail "backdrop-scans: the title differs from the one without a backdrop"
echo "ok"
