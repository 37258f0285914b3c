# Two touch-storm games on the plain build, so that the soak's script generator and checker
# keep up with the game (scripts/soak runs many more under the sanitizers).
source "$(dirname "$0")/lib/common.bash"
python3 "$SOURCE_DIR/tests/soak/soak.py" "$GAME" "$SOURCE_DIR" --games 2 --per-run 1 --seed 7 \
  --work "$WORK/soak" || fail "the storm games failed"
echo "ok"
