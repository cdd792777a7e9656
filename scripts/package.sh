#!/usr/bin/env bash
# Builds the Debian package from the optimised build (build/release) and checks what it holds: the programs, the
# desktop entry, the icons and the metainfo (scripts/check-install.sh on the unpacked package), its control
# fields, and dependencies that name the libraries the programs link. Prints the package's path last.
#
#   scripts/package.sh && sudo apt install ./build/package/sentrel_*.deb
#   scripts/package.sh BUILD_DIR    packages a build made already into BUILD_DIR/package (the test command's check)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -eq 0 ]]; then
    scripts/install-deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release --target sentrel sentrel-cli sentrel-sample-service sentrel_icons
    build=build/release
    out=$PWD/build/package
else
    build=$1
    out=$(realpath -m "$build")/package
fi
for tool in cpack dpkg-deb dpkg-shlibdeps ldd readelf; do
    command -v "$tool" >/dev/null || { echo "package.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out.log" 2>&1 || { cat "$out.log" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$out/sentrel_${version}-1_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { cat "$out.log" >&2; echo "package.sh: cpack made no $deb" >&2; exit 1; }

status=0
fail() {
    echo "package.sh: $*" >&2
    status=1
}

echo "== $deb"
dpkg-deb --field "$deb"
echo "== contents"
dpkg-deb --contents "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == sentrel ]] || fail "Package is $(field Package)"
[[ $(field Version) == "$version-1" ]] || fail "Version is $(field Version), not $version-1"
[[ $(field Section) == games ]] || fail "Section is $(field Section)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"

# dpkg-shlibdeps reads the dependencies from the binaries. Every library a program links must be named, or the
# package installs where the programs cannot start; the libraries below are linked today and must stay named.
depends=$(field Depends)
depends_names=$(sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | sed 's/^ *//; s/ *$//')
named() { grep -qFx -- "$1" <<<"$depends_names"; }
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6xml6 libqt6multimedia6 libqt6httpserver6 \
    libqt6keychain1 libzip4; do
    named "$library" || fail "Depends does not name $library: $depends"
done

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb --extract "$deb" "$tree"
# Each library a program names itself (not those its libraries bring along), the file the dynamic loader finds
# for it, and the package that holds that file.
needed=$(for program in "$tree"/usr/bin/*; do
    found=$(ldd "$program")
    for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(awk -v so="$soname" '$1 == so && $2 == "=>" { print $3; exit }
            substr($1, length($1) - length(so)) == "/" so { print $1; exit }' <<<"$found")
        echo "$soname ${path:-?}"
    done
done | sort -u)
[[ -n $needed ]] || fail "readelf finds no linked library in the programs"
while read -r soname path; do
    owner=""
    # With merged /usr a file may be registered under /lib or /usr/lib whichever way the loader names it.
    for candidate in "$path" "/usr$path" "${path#/usr}" "$(realpath "$path" 2>/dev/null)"; do
        owner=$(dpkg -S "$candidate" 2>/dev/null | sed -n '1s/[:,].*//p') || true
        [[ -n $owner ]] && break
    done
    if [[ -z $owner ]]; then
        fail "no installed package holds $soname ($path)"
    elif ! named "$owner"; then
        fail "the programs link $soname of $owner, which Depends does not name"
    fi
done <<<"$needed"

# Programs owned by root and executable by everyone.
while read -r mode owner _ _ _ path; do
    [[ $path == ./usr/bin/?* ]] || continue
    [[ $mode == -rwxr-xr-x && $owner == root/root ]] || fail "$path is $mode $owner"
done < <(dpkg-deb --contents "$deb")

scripts/check-install.sh --tree "$tree" "$version" || status=1

if [[ $status -ne 0 ]]; then
    echo "package.sh: $deb is faulty" >&2
    exit 1
fi
echo "package.sh: checked"
echo "$deb"
