#!/usr/bin/env bash
# The Debian package as a user's machine takes it: built by CPack from this build, accepted by
# lintian, desktop-file-validate and appstreamcli, its dependencies covering every library the
# program links, resolvable by apt, installed with dpkg into an empty root, the installed program
# started there for a new user, and removed again without leftovers.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log") || {
  cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/out/vedom_*.deb)

# lintian leaves its ELF cache in TMPDIR.
TMPDIR=$scratch lintian --fail-on error "$deb" 2>/dev/null || fail "lintian reports errors"

depends=$(dpkg-deb -f "$deb" Depends)
has_dep() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
for p in qt6-translations-l10n fonts-liberation2 hyphen-ru libqt6sql6-sqlite libqt6svg6 qt6-base-abi; do
  has_dep "$p" || fail "no dependency on $p"
done

r=$scratch/root
mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates"
touch "$r/var/lib/dpkg/status" "$r/var/lib/dpkg/available"
# The empty root holds none of the libraries: their presence is apt's part, checked below.
dpkg --root="$r" --force-depends --force-script-chrootless -i "$deb" >"$scratch/dpkg.log" 2>&1 || {
  cat "$scratch/dpkg.log"; fail "dpkg could not install the package"; }

# Every library the installed program itself links comes from a package it depends on.
bin=$r/usr/bin/vedom
for soname in $(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  lib=$(ldd "$bin" | awk -v n="$soname" '$1 == n { print $3 }')
  [ -n "$lib" ] || case $soname in ld-linux*) continue ;; *) fail "$soname not found" ;; esac
  pkg=$(dpkg -S "$(readlink -f "$lib")" 2>/dev/null || dpkg -S "$lib")
  pkg=${pkg%%:*}
  has_dep "$pkg" || fail "links $soname of $pkg, which is no dependency"
done
apt-get install -s "$deb" >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; fail "apt cannot install it"; }

entry=$r/usr/share/applications/vedom.desktop
desktop-file-validate "$entry" || fail "desktop entry"
grep -qx 'Exec=/usr/bin/vedom-launch' "$entry" || fail "menu entry does not start the launcher"
grep -qx 'Name=Ведомость' "$entry" || fail "menu entry name"
appstreamcli validate --no-net "$r"/usr/share/metainfo/*.metainfo.xml >/dev/null || fail "metainfo"
for size in 16 22 24 32 48 64 128 256; do
  icon=$r/usr/share/icons/hicolor/${size}x${size}/apps/vedom.png
  file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $size: $(file -b "$icon")"
done
grep -q '<svg' "$r/usr/share/icons/hicolor/scalable/apps/vedom.svg" || fail "scalable icon"

mkdir "$scratch/home"
set +e
HOME=$scratch/home XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen timeout 3 "$r/usr/bin/vedom-launch"
rc=$?
set -e
[ $rc = 124 ] || fail "installed program ended early with $rc"
wd=$scratch/home/.local/share/vedom
[ -f "$wd/vedom.dat" ] && [ -d "$wd/templates" ] && [ -d "$wd/floppy" ] || fail "no working directory"

dpkg --root="$r" --force-script-chrootless -r vedom >"$scratch/dpkg.log" 2>&1 || {
  cat "$scratch/dpkg.log"; fail "dpkg could not remove the package"; }
left=$(find "$r" -path "$r/var" -prune -o -type f -print)
[ -z "$left" ] || fail "left after removal: $left"
echo "package check passed"
