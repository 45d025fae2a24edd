#!/usr/bin/env bash
# The Windows part of the test command: the Windows program and its tests cross-built in build-win,
# then run under Wine by CTest (tests/wine/tests.cmake), with the Linux build's host helper starting
# the servers they need; then the figures: the sizes of the .exe and the zip, and start-up under Wine
# against Linux. Uses the Linux build in build/ when there is one (tools/test.sh makes it first).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/install-deps.sh --tests --windows
bash tools/windows/toolchain.sh
jobs=$(nproc)
seconds() { echo $(($(date +%s) - $1)); }

begin=$(date +%s)
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target suichuan-host-helper suichuan-editor
bash tools/windows/configure.sh -DSUICHUAN_TESTS=ON -DSUICHUAN_HOST_HELPER="$PWD/build/tests/support/suichuan-host-helper"
cmake --build build-win -j "$jobs"
echo "Windows build: $(seconds "$begin") s"

begin=$(date +%s)
(cd build-win && ctest --output-on-failure -j "$jobs")
echo "Windows tests under Wine: $(seconds "$begin") s"

exe=build-win/app/suichuan-editor.exe
zip=$(ls build-win/suichuan-editor-*-windows-x86_64.zip)
echo "$exe: $(stat -c %s "$exe") bytes; $zip: $(stat -c %s "$zip") bytes"
echo "DLLs it imports: $(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name/ {print $3}' | tr '\n' ' ')"
bash tests/wine/session.sh start "$PWD/build-win/wineprefix" >/dev/null
bash benchmarks/startup_wine.sh build/app/suichuan-editor "$exe" "$PWD/build-win/wineprefix"
bash tests/wine/session.sh stop "$PWD/build-win/wineprefix"
