# Starts a private Xvfb for a window test and exports DISPLAY. Xvfb picks a free display
# itself (-displayfd), so tests running side by side never race for a number. Makes the
# scratch folder $work; on exit the game (game_pid, set by the caller) and Xvfb are stopped
# and $work goes. Needs fail().
work="$(mktemp -d)"
# No session bus for SDL, even when the script is run outside ctest: D-Bus would fork a bus
# of its own while the decoder threads run, which can deadlock a sanitizer's run.
export DBUS_SESSION_BUS_ADDRESS="disabled:"
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {
  command -v Xvfb >/dev/null || fail "Xvfb is not installed"
  local fd
  exec {fd}>"$work/display"
  Xvfb -displayfd "$fd" -screen 0 600x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec {fd}>&-
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
}
