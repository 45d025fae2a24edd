#!/usr/bin/env bash
# The Wine session that the Windows build's tests share: a Wine prefix of the build's own, made once,
# and a virtual X screen for the programs that open windows (Wine draws them through X).
#   session.sh start PREFIX   makes the prefix when needed, starts the screen and Wine's server
#   session.sh stop PREFIX    ends them
# The prefix is a 64-bit Windows without the .NET and browser installers, whose Song, Kai and YaHei
# faces are Debian's CJK fonts under the Windows names: Windows has SimSun, KaiTi and Microsoft YaHei,
# Wine has none of them, and the program asks for those by name (platform/fontfamilies_win.cpp). AR PL
# UMing measures as SimSun does (half-width Latin letters, lines one em high). Wine draws the window
# frames itself, as Windows does; left to a window manager, which the virtual screen has not, it
# waits two seconds for one at every window that closes.
set -euo pipefail
action=${1:?usage: session.sh start|stop PREFIX}
export WINEPREFIX=${2:?usage: session.sh start|stop PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
display_file=$WINEPREFIX/suichuan-display
xvfb_pid_file=$WINEPREFIX/suichuan-xvfb.pid

if [ "$action" = stop ]; then
  wineserver -k 2>/dev/null || true
  [ -f "$xvfb_pid_file" ] && kill "$(cat "$xvfb_pid_file")" 2>/dev/null || true
  rm -f "$display_file" "$xvfb_pid_file"
  exit 0
fi

if [ ! -f "$WINEPREFIX/.suichuan-ready" ]; then
  wineboot -i
  cat >"$WINEPREFIX/suichuan.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"SimSun"="AR PL UMing CN"
"NSimSun"="AR PL UMing CN"
"KaiTi"="AR PL UKai CN"
"Microsoft YaHei"="Noto Sans CJK SC"
REG
  wine regedit /S "$(winepath -w "$WINEPREFIX/suichuan.reg")"
  wineserver -w
  touch "$WINEPREFIX/.suichuan-ready"
fi

if ! { [ -f "$xvfb_pid_file" ] && kill -0 "$(cat "$xvfb_pid_file")" 2>/dev/null; }; then
  # A session of its own, so that it outlives this script; it reports the display number it took.
  rm -f "$display_file"
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
  echo $! >"$xvfb_pid_file"
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  [ -s "$display_file" ] || { echo "Xvfb did not start"; exit 1; }
fi
# Kept running between the tests, so that each does not start Wine's server anew.
wineserver -p </dev/null >/dev/null 2>&1 || true # already running: kept as it is
