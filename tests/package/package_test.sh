#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Ostrivane developers
# The Debian package as a person gets it: scripts/build-deb builds it from a
# clean copy and runs lintian on it; apt installs it with what it depends on;
# the installed program answers --version and --help without a display and
# opens its window on a private X server; the menu entry, the software-centre
# description, the manual page and the job file's MIME type are where a
# desktop looks; apt purges it and nothing of it is left under /usr.
#
# Usage (as root, or with sudo): package_test.sh SOURCE_DIR VERSION PYTHON3
#
# Whatever step fails, the exit trap purges the package and every package its
# installation pulled in, and checks that the installed set is as it was.
set -euo pipefail
export LC_ALL=C # one collation for sort and comm
source_dir=$1
version=$2
python3=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
title=地板用量计算

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}
apt() { # waits for another apt or dpkg to finish instead of failing at once
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"
}
installed() {
    dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 == "ii" { print $2 }' | sort
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cleanup() {
    local status=$?
    set +e
    if [ -e "$work/before" ]; then
        if [ ! -e "$work/pulled" ]; then # the installation itself failed
            installed | comm -13 "$work/before" - > "$work/pulled"
        fi
        local left
        left=$(installed | comm -12 "$work/pulled" - | tr '\n' ' ')
        if [ -n "$left" ]; then
            echo "== purging what the test installed: $left"
            # shellcheck disable=SC2086 # one package a word
            apt purge $left > /dev/null
        fi
        if ! installed | cmp -s "$work/before" -; then
            echo "FAIL: the installed packages differ from before the test:" >&2
            installed | diff "$work/before" - >&2
            status=1
        fi
    fi
    rm -rf "$work"
    exit $status
}
trap cleanup EXIT
trap 'echo "FAIL: $BASH_COMMAND (line $LINENO)" >&2' ERR

if installed | grep -x ostrivane > /dev/null; then
    fail "ostrivane is already installed here; the test would replace and then remove it"
fi

echo "== scripts/build-deb"
"$source_dir/scripts/build-deb"
package_version=$(cd "$source_dir" && dpkg-parsechangelog -S Version)
[ "${package_version%-*}" = "$version" ] || fail "the package's version $package_version is not $version-N"
grep -qx 'Format: 3.0 (quilt)' "$source_dir/build/deb/ostrivane_$package_version.dsc" ||
    fail "the source package is not 3.0 (quilt)"
[ -s "$source_dir/build/deb/ostrivane_$version.orig.tar.xz" ] || fail "no original tarball"
deb=$source_dir/build/deb/ostrivane_${package_version}_$(dpkg --print-architecture).deb
[ "$(dpkg-deb -f "$deb" Version)" = "$package_version" ] || fail "the .deb's version is not $package_version"
dpkg-deb -f "$deb" Depends | grep -qF 'fonts-arphic-uming | fonts-noto-cjk' ||
    fail "does not depend on a Chinese Song font"
dpkg-deb -f "$deb" Recommends | grep -qw qt6-translations-l10n || fail "does not recommend Qt's translations"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"

# The package's paths, and which of them (shared folders) are there already.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.\)|/\1|p' | sed 's|/$||' > "$work/paths"
while read -r path; do
    if [ -e "$path" ]; then echo "$path"; fi
done < "$work/paths" > "$work/there-before"

installed > "$work/before"

echo "== apt-get install ./build/deb/$(basename "$deb")"
(cd "$source_dir" && apt install "./build/deb/$(basename "$deb")")
installed | comm -13 "$work/before" - > "$work/pulled"
echo "installed: $(tr '\n' ' ' < "$work/pulled")"

echo "== the installed program"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/ostrivane --version)
[ "$answer" = "ostrivane $version" ] || fail "--version says '$answer'"
env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/ostrivane --help | grep -- '--version' > /dev/null ||
    fail "--help does not answer without a display"
echo "ok: --version and --help without a display: $answer"
"$python3" "$here/../desktop/open_window.py" /usr/bin/ostrivane "$title"

echo "== what the desktop reads"
desktop-file-validate /usr/share/applications/org.ostrivane.Ostrivane.desktop
icon=$(sed -n 's/^Icon=//p' /usr/share/applications/org.ostrivane.Ostrivane.desktop)
for size in 16x16 32x32; do
    [ -s "/usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon named $icon"
done
[ -s "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon named $icon"
appstreamcli validate --no-net /usr/share/metainfo/org.ostrivane.Ostrivane.metainfo.xml
grep -q "<release version=\"$version\"" /usr/share/metainfo/org.ostrivane.Ostrivane.metainfo.xml ||
    fail "the AppStream description has no release $version"
page=$(man -w ostrivane) || fail "man does not find the manual page"
# shared-mime-info's trigger has taken the job file's type.
printf '{"format": "ostrivane-job", "version": 1, "rooms": []}\n' > "$work/home.ostrivane"
type=$(env XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$work/home.ostrivane")
[ "$type" = application/x-ostrivane-job ] || fail "a job file is '$type'"
env XDG_CURRENT_DESKTOP=GNOME gio info -a standard::icon "$work/home.ostrivane" | grep -qF "$icon" ||
    fail "a job file does not show the icon $icon"
echo "ok: the menu entry, icon $icon, the description, the manual page ($page) and the type $type"

echo "== apt-get purge -y ostrivane"
apt purge ostrivane
status=$(dpkg-query -W -f='${db:Status-Abbrev}' ostrivane 2> /dev/null || true)
case $status in
    "" | un* | pn*) ;;
    *) fail "dpkg still has ostrivane as '$status'" ;;
esac
while read -r path; do
    if [ -e "$path" ] && ! grep -qxF "$path" "$work/there-before"; then
        fail "left behind: $path"
    fi
done < "$work/paths"
left=$(find /usr -iname '*ostrivane*' -print)
[ -z "$left" ] || fail "left under /usr: $left"
echo "ok: purged, nothing of it left under /usr"
