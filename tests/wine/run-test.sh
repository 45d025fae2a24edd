#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs a Windows program under Wine in the build's prefix,
# with the host helper beside it (tests/support/hosthelper.cpp) when the Linux build made one, and
# passes the program's exit code on.
# Usage: run-test.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
export WINEPREFIX=${SUICHUAN_WINEPREFIX:?the Wine prefix (set by CTest)}
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="

# Wine keeps the host's QT_* variables from Windows programs (Linux Qt settings are no business of
# theirs) and hands on WINEQT_* ones under the QT_ name instead.
for name in $(compgen -e); do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done
# Windows opened under Wine appear on the session's virtual screen (session.sh); a test that sets an
# empty DISPLAY runs without one.
if [ "${DISPLAY-unset}" != "" ] && [ -s "$WINEPREFIX/suichuan-display" ]; then
  export DISPLAY=":$(head -n1 "$WINEPREFIX/suichuan-display")"
fi
# Qt Test writes to the debugger's log, not to standard output, when a Windows program has no console.
export WINEQT_FORCE_STDERR_LOGGING=1

helper=${SUICHUAN_HOST_HELPER_PROGRAM:-}
if [ -n "$helper" ]; then
  SUICHUAN_HOST_HELPER_TOKEN=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  export SUICHUAN_HOST_HELPER_TOKEN
  coproc HELPER { exec "$helper"; }
  helper_in=${HELPER[1]}
  if ! read -r -t 10 -u "${HELPER[0]}" port; then
    echo "the host helper $helper did not start"
    exit 1
  fi
  export SUICHUAN_HOST_HELPER="$port $SUICHUAN_HOST_HELPER_TOKEN"
fi

# Through a file: Wine's desktop process, which the first program that needs it starts, inherits the
# program's output and keeps it open, and CTest would wait for that to close.
output=$(mktemp)
wine "$@" >"$output" 2>&1
code=$?
cat "$output"
rm -f "$output"

if [ -n "$helper" ]; then
  # Its standard input closing ends the helper and every program it started.
  eval "exec ${helper_in}>&-"
  wait "$HELPER_PID" 2>/dev/null
fi
exit "$code"
