#!/usr/bin/env bash
# Start-up of the Windows program under Wine against the Linux program, in the same run on the same
# virtual screen (the Wine session's): milliseconds from starting the program to its first window, the
# welcome message, on screen; the median of five starts each, after one start each to warm up. The
# update server's port is closed, so no start waits for the network.
# Usage: startup_wine.sh LINUX-suichuan-editor WINDOWS-suichuan-editor.exe WINEPREFIX
set -uo pipefail
linux=${1:?usage: startup_wine.sh LINUX-BINARY WINDOWS-EXE WINEPREFIX}
windows=${2:?usage: startup_wine.sh LINUX-BINARY WINDOWS-EXE WINEPREFIX}
export WINEPREFIX=${3:?usage: startup_wine.sh LINUX-BINARY WINDOWS-EXE WINEPREFIX}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
export DISPLAY=":$(head -n1 "$WINEPREFIX/suichuan-display")"
unset QT_QPA_PLATFORM

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SUICHUAN_STARTUP_RUN=$work # marks the programs this run starts
mkdir -p "$work/linux" "$work/windows" "$work/home"
cp "$linux" "$work/linux/suichuan-editor"
cp "$windows" "$work/windows/suichuan-editor.exe"
server=http://127.0.0.1:9 # nothing listens on port 9

# Milliseconds until the welcome message is on screen; the program is ended afterwards, and its
# windows are waited for to go.
time_start() { # folder command...
  local folder=$1 start now pid
  shift
  start=$(date +%s%N)
  (cd "$folder" && exec "$@") >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 3000); do
    if xdotool search --onlyvisible --name '^信息：$' >/dev/null 2>&1; then
      now=$(date +%s%N)
      break
    fi
    sleep 0.01
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # Wine runs the program in a process of its own, which outlives the one started here.
  for other in $(pgrep -f 'suichuan-editor'); do
    tr '\0' '\n' <"/proc/$other/environ" 2>/dev/null | grep -qx "SUICHUAN_STARTUP_RUN=$work" && kill "$other"
  done
  for _ in $(seq 500); do
    xdotool search --onlyvisible --name '^信息：$' >/dev/null 2>&1 || break
    sleep 0.01
  done
  [ -n "${now:-}" ] && echo $(((now - start) / 1000000)) || echo never
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
run_linux() { time_start "$work/linux" env HOME="$work/home" QT_QPA_PLATFORM=xcb ./suichuan-editor --server "$server"; }
run_windows() { time_start "$work/windows" wine suichuan-editor.exe --server "$server"; }

run_linux >/dev/null # warm-up starts, not counted
run_windows >/dev/null
linux_times=() windows_times=()
for _ in 1 2 3 4 5; do
  linux_times+=("$(run_linux)")
  windows_times+=("$(run_windows)")
done
linux_median=$(printf '%s\n' "${linux_times[@]}" | median)
windows_median=$(printf '%s\n' "${windows_times[@]}" | median)
echo "start-up to the first window, median of 5 (ms): Linux $linux_median [${linux_times[*]}]," \
  "Windows under Wine $windows_median [${windows_times[*]}]"
