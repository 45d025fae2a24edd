# Helpers both end-to-end runs drive the program with; sourced once $work (a scratch folder) is set.

fail() { echo "FAIL: $*"; exit 1; }
step() { echo "-- $*"; }

# The visible window whose title matches $1, waited for up to 30 s. Asked again and again rather than
# with xdotool's --sync: a window of another program that goes meanwhile makes --sync's search fail.
window_named() { # title pattern, [tenths of a second to wait: 300]
  local found
  for _ in $(seq "${2:-300}"); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}
# Presses keys $2 in window $1 until a window titled $3 shows, and prints it. A key pressed while
# the window is still becoming active (a dialog just closed, no window manager here) is lost, as a
# user's would be, and pressed again.
press_until_shown() {
  local found
  for _ in 1 2 3; do
    keys_to "$1" "$2"
    found=$(window_named "$3" 100)
    [ -n "$found" ] && { echo "$found"; return; }
  done
}
# Waits until no visible window's title matches $1.
wait_gone() {
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window '$1' did not close"
}
keys_to() { xdotool windowfocus "$1"; xdotool key --clearmodifiers "${@:2}"; }
type_to() { xdotool windowfocus "$1"; xdotool type --clearmodifiers --delay 5 "$2"; }
wait_file() {
  for _ in $(seq 100); do [ -f "$1" ] && return 0; sleep 0.1; done
  fail "$1 was not written"
}
# The file's bytes against the expected text (UTF-8 here, GBK on disk).
same_bytes() {
  printf '%b' "$2" | iconv -f UTF-8 -t GBK >"$work/expected"
  cmp "$1" "$work/expected" >/dev/null || {
    echo "expected:"; od -c "$work/expected" | head -20
    echo "written:"; od -c "$1" | head -20
    fail "$1 does not hold the expected bytes"
  }
}
# The file's bytes against the expected text written as UTF-8 after a byte-order mark.
same_utf8_bom_bytes() {
  { printf '\xEF\xBB\xBF'; printf '%b' "$2"; } >"$work/expected"
  cmp "$1" "$work/expected" >/dev/null || {
    echo "expected:"; od -c "$work/expected" | head -20
    echo "written:"; od -c "$1" | head -20
    fail "$1 does not hold the expected bytes"
  }
}
