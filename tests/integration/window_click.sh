#!/usr/bin/env bash
# Clicks the title's review button in a real game window under Xvfb and checks the click
# reached it, its effect (the store page handed to xdg-open as one argument), and that Escape
# ends the game with status 0.
# Usage: window_click.sh GAME_BINARY SOURCE_DIR TESTS_BUILD_DIR
set -uo pipefail

game="$1"
settings="$2/assets/settings.json"
setting() { python3 -c "import json; print(json.load(open('$settings'))['$1'])"; }
url="https://$(setting androidStoreHost)/store/apps/details?id=$(setting googleAppID)"
# The default 450 x 800 window holds an 800 x 1423 content area; the review button is
# centred 120 units above its bottom edge.
content_w=800 content_h=1423
button_x=400 button_y=$((content_h - 120))

fail() {
  echo "FAIL: $*" >&2
  [ -f "${work:-}/trace.txt" ] && sed 's/^/  trace: /' "$work/trace.txt" >&2
  exit 1
}

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
[ -x "$game" ] || { echo "FAIL: no game binary at $game" >&2; exit 1; }

source "$(dirname "$0")/lib/xvfb.bash"
start_xvfb
xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"

# SDL_OpenURL runs the first xdg-open on PATH with the URL as its one argument.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >> "$work/opened.txt"
SCRIPT
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" SDL_AUDIODRIVER=dummy \
  "$game" --trace "$work/trace.txt" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!

wait_for_line() {  # TEXT: waits up to 10 s for a trace line holding it
  for _ in $(seq 100); do
    grep -qF -- "$1" "$work/trace.txt" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavin Trivia$' | head -n 1)"
[ -n "$window" ] || fail "no game window appeared"
wait_for_line "scene.enter start" || fail "the title never entered"

# Where the button lands in the window: the content is letterboxed into it.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r click_x click_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v cw="$content_w" -v ch="$content_h" \
  -v bx="$button_x" -v by="$button_y" 'BEGIN {
    s = w / cw; if (h / ch < s) s = h / ch
    printf "%d %d\n", (w - cw * s) / 2 + bx * s, (h - ch * s) / 2 + by * s }')

xdotool mousemove --window "$window" "$click_x" "$click_y" || fail "cannot move the pointer"
sleep 0.2
xdotool mousedown 1 && sleep 0.1 && xdotool mouseup 1 || fail "cannot click"

wait_for_line "url.open $url" || fail "the button did not open its URL"
grep -qE "touch began .* -> reviewButton" "$work/trace.txt" || fail "the press did not reach the button"
# The page opens on the press, so the release may be traced a moment later.
wait_for_line "touch ended" && grep -qE "touch ended .* -> reviewButton" "$work/trace.txt" ||
  fail "the release did not reach the button"
for _ in $(seq 50); do [ -s "$work/opened.txt" ] && break; sleep 0.1; done
[ "$(cat "$work/opened.txt" 2>/dev/null)" = "$url" ] ||
  fail "xdg-open got '$(cat "$work/opened.txt" 2>/dev/null)' instead of '$url'"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers Escape || fail "cannot press Escape"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end on Escape"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status: $(cat "$work/game.log")"
echo "window click: the button opened $url and Escape ended the game"
