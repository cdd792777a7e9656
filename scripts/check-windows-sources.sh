#!/usr/bin/env bash
# Syntax-checks the Windows-only sources (*_win.cpp) with the MinGW cross compiler, so that they cannot rot unseen
# on Linux. There is no Qt for MinGW here: they are compiled against tests/windows/qt, stand-ins that declare just
# the Qt API those files use with Qt 6.4's signatures. tests/windows/qtapiusage.cpp uses every stand-in and is
# compiled against both the stand-ins and the real Qt headers, so a stand-in cannot accept what Qt would refuse.
# A Windows source that needs more of Qt fails here until the stand-ins (and the usage file) declare it.
set -euo pipefail
cd "$(dirname "$0")/.."

mingw=x86_64-w64-mingw32-g++
command -v "$mingw" >/dev/null || { echo "check-windows-sources: $mingw is missing (g++-mingw-w64-x86-64)" >&2; exit 1; }
command -v g++ >/dev/null || { echo "check-windows-sources: g++ is missing" >&2; exit 1; }
qt_flags=$(pkg-config --cflags Qt6Core) || { echo "check-windows-sources: pkg-config finds no Qt6Core" >&2; exit 1; }

# The warnings and defines every target of the project builds with (cmake/SentrelOptions.cmake).
flags=(-std=c++17 -fsyntax-only -Werror -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor
    -Woverloaded-virtual -DQT_NO_CAST_FROM_ASCII -DQT_NO_CAST_TO_ASCII -DQT_NO_CAST_FROM_BYTEARRAY
    -DQT_NO_NARROWING_CONVERSIONS_IN_CONNECT -DQT_DISABLE_DEPRECATED_BEFORE=0x060400)

status=0
# shellcheck disable=SC2086 # pkg-config's flags are words
g++ "${flags[@]}" -fPIC $qt_flags tests/windows/qtapiusage.cpp || {
    echo "check-windows-sources: the Qt stand-ins declare something the real Qt headers do not" >&2
    status=1
}
mapfile -t sources < <(git ls-files '*_win.cpp')
[[ ${#sources[@]} -gt 0 ]] || { echo "check-windows-sources: no *_win.cpp file found" >&2; exit 1; }
for source in tests/windows/qtapiusage.cpp "${sources[@]}"; do
    "$mingw" "${flags[@]}" -isystem tests/windows/qt -I . "$source" || status=1
done
[[ $status -eq 0 ]] && echo "check-windows-sources: ${#sources[@]} Windows sources compile for Windows"
exit $status
