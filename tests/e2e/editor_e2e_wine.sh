#!/usr/bin/env bash
# Drives the real Windows program under Wine as a user would, on the Wine session's virtual screen
# (tests/wine/session.sh): the welcome message, a keyword button and a save through the program's own
# save dialog (Windows' own, as Wine draws it), the saved bytes compared, and 文件/退出 ending the program with code 0. Then an update:
# nginx says "V1.6" and serves the program itself; the program, copied under the name it updates and so
# running from that very file, downloads the new version beside itself under the numbered name
# 燧川脚本编辑器(1).exe and starts it.
# Wine draws the window frames, so the main window's client area is found in a picture of the window,
# by the banner's dark red top-left corner at its place in the layout; dialogs are answered with keys.
# With SUICHUAN_SCREENSHOTS set, screenshots of the screen go to that folder.
# Usage: editor_e2e_wine.sh PATH-TO-suichuan-editor.exe
set -uo pipefail

editor=${1:?usage: editor_e2e_wine.sh PATH-TO-suichuan-editor.exe}
export WINEPREFIX=${SUICHUAN_WINEPREFIX:?the Wine prefix (set by CTest)}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
for tool in xdotool iconv wine import convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh --windows installs it)"
    exit 77
  fi
done
[ -s "$WINEPREFIX/suichuan-display" ] || { echo "FAIL: no Wine session (tests/wine/session.sh start)"; exit 1; }
export DISPLAY=":$(head -n1 "$WINEPREFIX/suichuan-display")"
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  [ -f "$work/nginx/nginx.pid" ] && kill "$(cat "$work/nginx/nginx.pid")" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/common.sh"
shot() { [ -z "${SUICHUAN_SCREENSHOTS:-}" ] || { mkdir -p "$SUICHUAN_SCREENSHOTS" && import -window root "$SUICHUAN_SCREENSHOTS/$1.png"; }; }

# The main window's client area within its window: where the banner (at 113,40 in the layout) begins.
client_origin() {
  import -window "$main" "$work/main.png" || return 1
  local red='$3 > 100 && $4 < 70 && $5 < 60'
  eval "$(xdotool getwindowgeometry --shell "$main")"
  local top left
  top=$(convert "$work/main.png" -crop "1x${HEIGHT}+300+0" txt:- | tail -n +2 | awk -F'[(),: ]+' "$red {print \$2; exit}")
  [ -n "$top" ] || return 1
  left=$(convert "$work/main.png" -crop "${WIDTH}x1+0+$((top + 5))" txt:- | tail -n +2 | awk -F'[(),: ]+' "$red {print \$1; exit}")
  [ -n "$left" ] || return 1
  client_x=$((left - 113)) client_y=$((top - 40))
}
# Clicks at x,y of the main window's client area below the menu bar.
main_click() { xdotool mousemove --window "$main" $((client_x + $1)) $((client_y + $2)) click 1; }
free_port() {
  for candidate in $(seq "$1" $(($1 + 100))); do
    if ! (exec 4<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then echo "$candidate"; return; fi
  done
}

# The screen is shared with the other tests of the Windows build (they take turns): windows of the
# one before, with the titles looked for below, are waited for to go.
wait_gone '^信息：$|^燧川脚本编辑器|^是否更新$|^提示$'
# A folder with a Chinese name: the program, its skin file and the saved script live there.
program_dir="$work/燧川程序"
mkdir -p "$program_dir"
cp "$editor" "$program_dir/suichuan-editor.exe"
# An empty script opened at the start: the save dialog starts in its folder.
: >"$program_dir/start.txt"
port=$(free_port 47300)
[ -n "$port" ] || fail "no closed port found on 127.0.0.1"
(cd "$program_dir" && exec wine suichuan-editor.exe --server "http://127.0.0.1:$port" start.txt) >"$work/editor.log" 2>&1 &
editor_pid=$!
pids+=("$editor_pid")

step "the welcome message, then the main window"
welcome=$(window_named '^信息：$')
[ -n "$welcome" ] || fail "no welcome message; log: $(cat "$work/editor.log")"
shot wine-welcome
keys_to "$welcome" Return
main=$(window_named '^燧川脚本编辑器 V1.5版')
[ -n "$main" ] || fail "the main window did not open"
sleep 0.5
client_origin || fail "the banner is not to be seen in the main window"

step "keyword button #if, then save through the save dialog"
main_click $((108 + 40)) $((516 + 16)) # 按钮8 at 108,516 80x32
sleep 0.5
shot wine-main
main_click 56 74 # 标签6 at 0,57 112x34
# The system's save dialog has no title of its own here: it is the window that takes the focus.
dialog=""
for _ in $(seq 300); do
  focused=$(xdotool getwindowfocus 2>/dev/null)
  [ -n "$focused" ] && [ "$focused" != "$main" ] && { dialog=$focused; break; }
  sleep 0.1
done
[ -n "$dialog" ] || fail "the save dialog did not open"
sleep 0.5
shot wine-save-dialog
# The dialog starts in the opened script's folder with its name; xdotool cannot type Chinese into Wine,
# so the new name is ASCII.
saved="$program_dir/keyword.txt"
keys_to "$dialog" ctrl+a
type_to "$dialog" keyword.txt
keys_to "$dialog" Return
wait_file "$saved"
same_bytes "$saved" '\r\n#if'

step "文件 / 退出 ends the program with code 0"
main_click 20 -6 # the menu 文件, first in the menu bar just above the client area
keys_to "$main" Down Down Down Return # 打开, 保存, 退出
for _ in $(seq 100); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor_pid" 2>/dev/null && fail "the program did not end"
wait "$editor_pid"
code=$?
[ "$code" -eq 0 ] || fail "the program ended with code $code; log: $(cat "$work/editor.log")"

step "an update from nginx lands as 燧川脚本编辑器(1).exe beside the running program and is started"
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
mkdir -p "$work/nginx" "$work/served/vxmr" "$work/update"
printf 'V1.6' >"$work/served/vxmr/gx.txt"
printf '\xd0\xc2\xb0\xe6\xb1\xbe' >"$work/served/vxmr/up.txt" # 新版本
cp "$editor" "$work/served/vxmr/燧川脚本编辑器.exe"
cp "$editor" "$work/update/燧川脚本编辑器.exe"
port=$(free_port 47400)
cat >"$work/nginx/nginx.conf" <<CONF
user root;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 64; }
http {
    access_log off;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    types { text/plain txt; application/octet-stream exe; }
    server { listen 127.0.0.1:$port; root "$work/served"; }
}
CONF
"$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" || fail "nginx did not start"
(cd "$work/update" && exec wine 燧川脚本编辑器.exe --server "http://127.0.0.1:$port") >"$work/update.log" 2>&1 &
updating_pid=$!
pids+=("$updating_pid")
question=$(window_named '^信息：$')
[ -n "$question" ] || fail "no new-version question; log: $(cat "$work/update.log")"
keys_to "$question" Return # 是 (Yes)
prompt=$(window_named '^是否更新$')
[ -n "$prompt" ] || fail "the update prompt did not open"
keys_to "$prompt" space # 马上更新, the first button
done_box=$(window_named '^提示$')
[ -n "$done_box" ] || fail "no completion message; log: $(cat "$work/update.log")"
shot wine-update-complete
keys_to "$done_box" Return
for _ in $(seq 100); do kill -0 "$updating_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$updating_pid" 2>/dev/null && fail "the updated program did not end"
wait "$updating_pid"
code=$?
[ "$code" -eq 0 ] || fail "the updated program ended with code $code"
cmp "$work/update/燧川脚本编辑器(1).exe" "$editor" || fail "燧川脚本编辑器(1).exe is not the served program"
cmp "$work/update/燧川脚本编辑器.exe" "$editor" || fail "the running program's own file changed"
ls -A "$work/update" | grep -v -x -e '燧川脚本编辑器.exe' -e '燧川脚本编辑器(1).exe' -e 'suichuan-skin13.qss' \
  && fail "other files were left in the program's folder"
# The new version asks the same question of the same server: it runs.
started=$(window_named '^信息：$')
[ -n "$started" ] || fail "燧川脚本编辑器(1).exe did not start"
for pid in $(pgrep -f '燧川脚本编辑器\(1\)\.exe'); do
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && pids+=("$pid")
done
keys_to "$started" Escape # 否 (No)
echo "PASS"
