#!/usr/bin/env bash
# Cross-builds the Windows program on Debian 12: build-win/app/suichuan-editor.exe, one file that needs
# nothing but Windows itself, and the zip users download, build-win/suichuan-editor-<version>-windows-x86_64.zip.
# Installs what is missing first, the Windows libraries included (toolchain.sh). Extra arguments go to
# CMake, e.g. -DSUICHUAN_BASE_ADDRESS=http://www.example.com or -DSUICHUAN_UPDATE_PUBLIC_KEY=key.pub.pem.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/install-deps.sh --windows
bash tools/windows/toolchain.sh
bash tools/windows/configure.sh -DSUICHUAN_TESTS=OFF "$@"
cmake --build build-win -j "$(nproc)" --target windows-zip
ls -l build-win/app/suichuan-editor.exe build-win/suichuan-editor-*-windows-x86_64.zip
