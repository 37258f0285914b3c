# Shared by the integration scripts: each is run as `bash SCRIPT GAME SOURCE_DIR BUILD_DIR`.
set -euo pipefail
GAME="$1"
SOURCE_DIR="$2"
WORK="$(mktemp -d "${3:-/tmp}/$(basename "$0" .sh).XXXXXX")"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a script in the game: run_script NAME 'SCRIPT LINES' [GAME OPTIONS...]
# Leaves NAME.out (console), NAME.err, NAME.trace and NAME.status in $WORK.
run_script() {
  local name="$1" lines="$2"
  shift 2
  printf '%s\n' "$lines" >"$WORK/$name.script"
  local status=0
  "$GAME" --script "$WORK/$name.script" --trace "$WORK/$name.trace" "$@" \
    >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
  echo "$status" >"$WORK/$name.status"
}

status_of() { cat "$WORK/$1.status"; }

# The trace's events (second field onwards), without the times.
# A reader that stops early (grep -q) must not fail the pipeline under pipefail.
events_of() { cut -d' ' -f2- "$WORK/$1.trace" || [ $? = 141 ]; }

expect_status() {
  local got
  got="$(status_of "$1")"
  [ "$got" = "$2" ] || fail "$1: exit status $got, expected $2; stderr: $(cat "$WORK/$1.err")"
}

# The right answers to questions 1 to 50 into the array `right`, from the game folder's
# game.json (assets/ unless given another folder).
read_right_answers() {
  local file="${1:-$SOURCE_DIR/assets}/game.json"
  read -r -a right <<<"$(python3 -c 'import json, sys; print(*json.load(open(sys.argv[1]))["rightAnswers"])' "$file")"
  [ "${#right[@]}" = 50 ] || fail "$file holds ${#right[@]} right answers, not 50"
}

# What a first launch stores in each of the boxes skips, removes and hints, into `default`:
# the program's rule, stated for the tests outside C++ in one fixture that a unit test holds
# to the program.
read_counter_default() {
  default="$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["storedCounterDefault"])' \
    "$SOURCE_DIR/tests/fixtures/first_launch.json")"
}

# Kept for a look when a check fails; removed when the script passes.
trap 'status=$?; [ "$status" -ne 0 ] || rm -rf "$WORK"' EXIT
