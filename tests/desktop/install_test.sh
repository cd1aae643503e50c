#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Ostrivane developers
# Installs the build into a temporary prefix and checks what a desktop reads:
# the program, the menu entry, the icons and the software-centre description,
# the manual page, and the job file's MIME type as a file manager finds it.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null
for file in \
    bin/ostrivane \
    share/applications/org.ostrivane.Ostrivane.desktop \
    share/metainfo/org.ostrivane.Ostrivane.metainfo.xml \
    share/icons/hicolor/16x16/apps/org.ostrivane.Ostrivane.png \
    share/icons/hicolor/32x32/apps/org.ostrivane.Ostrivane.png \
    share/icons/hicolor/scalable/apps/org.ostrivane.Ostrivane.svg \
    share/mime/packages/org.ostrivane.Ostrivane.xml \
    share/icons/hicolor/32x32/mimetypes/application-x-ostrivane-job.png \
    share/man/man1/ostrivane.1; do
    [ -s "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
[ -x "$prefix/bin/ostrivane" ] || { echo "bin/ostrivane is not executable"; exit 1; }

desktop-file-validate "$prefix/share/applications/org.ostrivane.Ostrivane.desktop"
grep -qx 'Name\[zh_CN\]=地板用量计算' "$prefix/share/applications/org.ostrivane.Ostrivane.desktop"
# The menu entry's icon is the one installed under the application id.
grep -qx 'Icon=org.ostrivane.Ostrivane' "$prefix/share/applications/org.ostrivane.Ostrivane.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.ostrivane.Ostrivane.metainfo.xml"
for size in 16 32; do
    identify -format '%w %h\n' "$prefix/share/icons/hicolor/${size}x${size}/apps/org.ostrivane.Ostrivane.png" |
        grep -qx "$size $size" || { echo "the ${size}px icon is not ${size} by ${size}"; exit 1; }
done

# A job file by its name, as GLib's desktops see it with only this prefix's
# database; the menu entry opens it.
grep -qx 'MimeType=application/x-ostrivane-job;' "$prefix/share/applications/org.ostrivane.Ostrivane.desktop"
grep -qx 'Exec=ostrivane %f' "$prefix/share/applications/org.ostrivane.Ostrivane.desktop"
update-mime-database "$prefix/share/mime"
mkdir "$prefix/files"
printf '{"format": "ostrivane-job", "version": 1, "rooms": []}\n' > "$prefix/files/home.ostrivane"
in_prefix=(env XDG_DATA_HOME="$prefix/files" XDG_DATA_DIRS="$prefix/share" XDG_CURRENT_DESKTOP=GNOME)
type=$("${in_prefix[@]}" xdg-mime query filetype "$prefix/files/home.ostrivane")
[ "$type" = application/x-ostrivane-job ] || { echo "a job file is $type"; exit 1; }
"${in_prefix[@]}" gio info -a standard::icon "$prefix/files/home.ostrivane" | grep -q 'org.ostrivane.Ostrivane' ||
    { echo "a job file does not show the program's icon"; exit 1; }
grep -q '^application/x-ostrivane-job application/json$' "$prefix/share/mime/subclasses" ||
    { echo "not a subclass of JSON"; exit 1; }
echo "installed and valid"
