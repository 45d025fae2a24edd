#!/usr/bin/env bash
# Drives the real editor under Xvfb as a user would: pointer clicks at the controls' places, keys in the
# dialogs, and the saved script compared byte for byte. Without a window manager the windows have no
# frame, so a window's origin is its client area's (below the main window's menu bar).
# With SUICHUAN_SCREENSHOTS set, a screenshot of the main window's screen goes to that folder.
# Usage: editor_e2e.sh PATH-TO-suichuan-editor
set -uo pipefail

editor=${1:?usage: editor_e2e.sh PATH-TO-suichuan-editor}
for tool in Xvfb xdotool iconv; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done
export LC_ALL=C.UTF-8

work=$(mktemp -d)
xvfb_pid=""
editor_pid=""
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/common.sh"

# A display number of its own: Xvfb picks a free one and reports it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# A loopback port where nothing listens: the version check fails at once and shows no dialogue.
port=""
for candidate in $(seq 47100 47200); do
  if ! (exec 4<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then port=$candidate; break; fi
done
[ -n "$port" ] || fail "no closed port found on 127.0.0.1"

# The program works in its own folder (and leaves its skin file there): run a copy in a folder of our own.
mkdir -p "$work/program" "$work/home" "$work/scripts"
cp "$editor" "$work/program/suichuan-editor"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# The whole screen as $SUICHUAN_SCREENSHOTS/$1.png, when screenshots are asked for.
screenshot() {
  if [ -n "${SUICHUAN_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$SUICHUAN_SCREENSHOTS" && import -window root "$SUICHUAN_SCREENSHOTS/linux-$1.png"
  fi
}
# Text beyond ASCII: xdotool maps each character to a spare key in turn, which needs time to take.
type_slowly() { xdotool windowfocus "$1"; xdotool type --clearmodifiers --delay 150 "$2"; }
# Left click at x,y of window $1's area.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Saves the script through 标签6 and the real save dialog, under $2.
save_as() {
  local main=$1 path=$2
  click_at "$main" 56 $((menu_height + 74)) # 标签6 at 0,57 112x34
  local dialog
  dialog=$(window_named '另存为|Save')
  [ -n "$dialog" ] || fail "the save dialog did not open"
  keys_to "$dialog" ctrl+a
  type_to "$dialog" "$path"
  keys_to "$dialog" Return
  wait_file "$path"
}

"$work/program/suichuan-editor" --server "http://127.0.0.1:$port" >"$work/editor.log" 2>&1 &
editor_pid=$!

step "the welcome message, then the main window"
welcome=$(window_named '^信息：$')
[ -n "$welcome" ] || fail "no welcome message; log: $(cat "$work/editor.log")"
keys_to "$welcome" Return
main=$(window_named '^燧川脚本编辑器 V1.5版')
[ -n "$main" ] || fail "the main window did not open"
eval "$(xdotool getwindowgeometry --shell "$main")"
menu_height=$((HEIGHT - 672)) # the client area is 612x672 below the menu bar
[ "$WIDTH" -eq 612 ] && [ "$menu_height" -gt 0 ] || fail "main window is ${WIDTH}x${HEIGHT}"

step "keyword button #if, then save"
click_at "$main" $((108 + 40)) $((menu_height + 516 + 16)) # 按钮8 at 108,516 80x32
if [ -n "${SUICHUAN_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
  sleep 0.5
  mkdir -p "$SUICHUAN_SCREENSHOTS" && import -window root "$SUICHUAN_SCREENSHOTS/linux-main.png"
fi
save_as "$main" "$work/scripts/keyword.txt"
same_bytes "$work/scripts/keyword.txt" '\r\n#if'

step "a category window from 标签9: its buttons, closed again, then save"
click_at "$main" $((8 + 52)) $((menu_height + 168 + 17)) # 标签9 at 8,168 104x34
category=$(window_named '^执行脚本命令代码$')
[ -n "$category" ] || fail "the category window did not open"
click_at "$category" $((272 + 36)) $((104 + 16)) # 按钮14 at 272,104: four snippets
click_at "$category" $((95 + 36)) $((16 + 16))   # 按钮2 at 95,16
keys_to "$category" Escape
wait_gone '^执行脚本命令代码$'
save_as "$main" "$work/scripts/category.txt"
same_bytes "$work/scripts/category.txt" \
  '\r\n#ifparam1 地图\r\nparam2 x坐标\r\nparam3 y坐标\r\nmongen  怪物名称 数量 时间\r\ngive 物品名字 数量\r\n'

step "a UTF-8 script with a byte-order mark opens readable, takes a keyword and is saved as it came"
printf '\xEF\xBB\xBF[@战士导师]\r\n#SAY\r\n勇士，欢迎你！\r\n' >"$work/scripts/utf8.txt"
click_at "$main" 20 $((menu_height / 2)) # the menu 文件
keys_to "$main" Down Return               # 打开
dialog=$(window_named '打开|Open')
[ -n "$dialog" ] || fail "the open dialog did not open"
keys_to "$dialog" ctrl+a
type_to "$dialog" "$work/scripts/utf8.txt"
keys_to "$dialog" Return
wait_gone '打开|Open'
if [ -n "${SUICHUAN_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
  sleep 0.5
  mkdir -p "$SUICHUAN_SCREENSHOTS" && import -window root "$SUICHUAN_SCREENSHOTS/linux-utf8-bom.png"
  click_at "$main" 62 $((menu_height / 2)) # the menu 编辑, second in the menu bar
  keys_to "$main" Up Right                  # its last item, 编码, shows which is checked
  sleep 0.5
  import -window root "$SUICHUAN_SCREENSHOTS/linux-utf8-bom-menu.png"
  keys_to "$main" Escape Escape
fi
click_at "$main" $((108 + 40)) $((menu_height + 516 + 16)) # 按钮8: #if
save_as "$main" "$work/scripts/utf8-saved.txt"
same_utf8_bom_bytes "$work/scripts/utf8-saved.txt" '[@战士导师]\r\n#say\r\n勇士，欢迎你！\r\n\r\n#if'

step "服务端目录: filter by an NPC's name, double-click its script, find a word, open a result at its line"
cp -r "$(dirname "$0")/../fixtures/serverfolder" "$work/server"
envir="$work/server/Envir"
click_at "$main" 20 $((menu_height / 2)) # the menu 文件
keys_to "$main" Down Return               # 打开
dialog=$(window_named '打开|Open')
[ -n "$dialog" ] || fail "the open dialog did not open"
keys_to "$dialog" ctrl+a
type_slowly "$dialog" "$envir/Market_Def/比奇城/废弃-0.txt"
keys_to "$dialog" Return
wait_gone '打开|Open'
folder=$(press_until_shown "$main" ctrl+shift+o '^服务端目录$')
[ -n "$folder" ] || fail "the 服务端目录 window did not open"
sleep 1
type_slowly "$folder" "屠夫" # the filter has the focus
sleep 0.5
screenshot server-folder-filter
# The filtered tree: Market_Def, 比奇城, then the butcher's script on the third row.
# The filtered tree: Market_Def, 比奇城, then the butcher's script on the third row. Rows start 225
# pixels below the window's top and are 18 pixels high in the layout's fonts.
tree_top=225 row_height=18
xdotool mousemove --window "$folder" 120 $((tree_top + 2 * row_height + row_height / 2)) click --repeat 2 --delay 80 1
sleep 1
click_at "$main" 56 $((menu_height + 74)) # 标签6: save what was opened, unchanged
save_dialog=$(window_named '另存为|Save')
[ -n "$save_dialog" ] || fail "the save dialog did not open"
keys_to "$save_dialog" ctrl+a
type_to "$save_dialog" "$work/scripts/butcher.txt"
keys_to "$save_dialog" Return
wait_file "$work/scripts/butcher.txt"
cmp -s "$work/scripts/butcher.txt" <(tr 'A-Z' 'a-z' <"$envir/Market_Def/比奇城/屠夫-0102.txt") ||
  fail "double-click did not open the butcher's script"

keys_to "$folder" ctrl+f # to 查找内容
type_to "$folder" "MAPMOVE"
keys_to "$folder" Return
sleep 1
screenshot server-folder-find
keys_to "$folder" Tab Tab Return # past 查找 (取消 is off) to the results: the first one is chosen
sleep 1
keys_to "$main" Home
type_to "$main" ";"
save_as "$main" "$work/scripts/butcher-line.txt"
sed -n 10p "$work/scripts/butcher-line.txt" | grep -q '^;mapmove 0 330 330' ||
  fail "the result did not open the script at its line: $(sed -n 10p "$work/scripts/butcher-line.txt")"

step "文件 / 退出 ends the program with code 0"
click_at "$main" 20 $((menu_height / 2)) # the menu 文件, first in the menu bar
keys_to "$main" Down Down Down Return     # 打开, 保存, 退出
for _ in $(seq 100); do kill -0 "$editor_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$editor_pid" 2>/dev/null && fail "the program did not end"
wait "$editor_pid"
code=$?
editor_pid=""
[ "$code" -eq 0 ] || fail "the program ended with code $code; log: $(cat "$work/editor.log")"
echo "PASS"
