#!/usr/bin/env bash
# Makes sure the Windows libraries are in /opt/suichuan-mingw: static MinGW-w64 builds of Qt 6.4.2
# base, libcurl 7.88.1 (Schannel) and OpenSSL 3.0 libcrypto, from Debian 12's sources. Unpacks the
# prebuilt archive when it is there ($SUICHUAN_WINDOWS_TOOLCHAIN, or
# ../shared/toolchains/windows-x86_64.tar.xz beside the clone), after checking its SHA-256 against
# the one this folder names; otherwise says how to build them (build-windows-toolchain.sh, about an
# hour on two cores).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
prefix=/opt/suichuan-mingw
[ -f "$prefix/mingw-toolchain.cmake" ] && exit 0

archive=${SUICHUAN_WINDOWS_TOOLCHAIN:-$here/../../../shared/toolchains/windows-x86_64.tar.xz}
if [ ! -f "$archive" ]; then
  cat >&2 <<MSG
The Windows libraries are not in $prefix, and no prebuilt archive was found at
  $archive
Either point SUICHUAN_WINDOWS_TOOLCHAIN at windows-x86_64.tar.xz, or build them from Debian's
sources (about an hour on two cores; as root):
  bash tools/windows/build-windows-toolchain.sh
MSG
  exit 1
fi
expected=$(awk '{print $1}' "$here/windows-x86_64.tar.xz.sha256")
actual=$(sha256sum "$archive" | awk '{print $1}')
if [ "$expected" != "$actual" ]; then
  echo "$archive is not the archive this project was built with (SHA-256 $actual, expected $expected)" >&2
  exit 1
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo tar -C / -xJf "$archive"
[ -f "$prefix/mingw-toolchain.cmake" ] || { echo "$archive did not hold $prefix" >&2; exit 1; }
echo "Windows libraries unpacked to $prefix"
