#!/usr/bin/env bash
# Checks what installing Sentrel puts on a machine: the three programs, the desktop entry, the icon at every
# hicolor size and the AppStream metainfo, each in its standard place, valid, and nothing else.
#
#   scripts/check-install.sh BUILD_DIR          installs the build into a scratch folder (DESTDIR, prefix /usr)
#   scripts/check-install.sh --tree ROOT VERSION  checks a tree installed already (an unpacked package)
set -euo pipefail
cd "$(dirname "$0")/.."

app_id=net.tamsel.Sentrel
icon_sizes=(16 32 48 64 128 256)

for tool in desktop-file-validate appstreamcli identify; do
    command -v "$tool" >/dev/null || { echo "check-install: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [[ ${1:-} == --tree && $# -eq 3 ]]; then
    root=$2
    version=$3
elif [[ $# -eq 1 && ${1:-} != -* ]]; then
    root=$scratch/root
    DESTDIR=$root cmake --install "$1" --prefix /usr >"$scratch/install.log" ||
        { cat "$scratch/install.log" >&2; exit 1; }
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt")
else
    echo "usage: scripts/check-install.sh BUILD_DIR | --tree ROOT VERSION" >&2
    exit 2
fi

status=0
fail() {
    echo "check-install: $*" >&2
    status=1
}

# Exactly these files: a stray library, header or test program in the package is a fault as well.
expected=(usr/bin/sentrel usr/bin/sentrel-cli usr/bin/sentrel-sample-service
    "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml")
for size in "${icon_sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"); done
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) \
    >"$scratch/files.diff"; then
    fail "installed files differ from the expected ones (< missing, > unexpected):"
    cat "$scratch/files.diff" >&2
fi

for program in sentrel sentrel-cli sentrel-sample-service; do
    [[ -x $root/usr/bin/$program ]] || fail "usr/bin/$program is not an executable"
done

desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if [[ -f $desktop ]]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [[ -n $exec_program && -x $root/usr/bin/$exec_program ]] || fail "Exec=$exec_program is not an installed program"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [[ $icon == "$app_id" ]] || fail "Icon=$icon is not the installed icon $app_id"
fi
if [[ -f $metainfo ]]; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $app_id.metainfo.xml"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo does not name release $version"
fi
for size in "${icon_sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    [[ -f $png ]] || continue
    found=$(identify -format '%m %wx%h' "$png" 2>&1) || true
    [[ $found == "PNG ${size}x$size" ]] || fail "${size}x$size icon is $found"
done

[[ $status -eq 0 ]] && echo "check-install: programs, desktop entry, icons and metainfo of $version in place and valid"
exit $status
