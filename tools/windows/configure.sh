#!/usr/bin/env bash
# Configures the Windows build in build-win (cross-compiled with MinGW-w64 against /opt/suichuan-mingw,
# the host's Qt tools from Debian). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/../.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=/opt/suichuan-mingw/mingw-toolchain.cmake -DCMAKE_PREFIX_PATH=/opt/suichuan-mingw \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DSUICHUAN_BENCHMARKS=OFF "${launcher[@]}" "$@" >/dev/null
