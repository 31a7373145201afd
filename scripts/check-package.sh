#!/usr/bin/env bash
# Checks the Debian package made from a finished build (default ./build)
# without installing it: builds it into a temporary folder, unpacks it into a
# temporary root (dpkg -x), validates the menu entries and the metainfo, and
# runs quellor-cli and a transmitter programmer from the unpacked tree, with
# the firmware and template folders installed beside them. CTest runs it as
# the test "package".
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

# A user of our own, so that nothing from the real home folder is read.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

(cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$work/out" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/quellor_*.deb)
dpkg-deb --info "$deb" >"$work/info"
grep -q '^ Depends:.*libqt6widgets6' "$work/info" || fail "no Qt 6 runtime in Depends"
if grep -E '^ (Depends|Recommends):.*-dev\b' "$work/info"; then fail "a -dev package in the dependencies"; fi
dpkg-deb -e "$deb" "$work/control"
[ -x "$work/control/postinst" ] || fail "no postinst"
grep -q 'dialout' "$work/control/postinst" || fail "the postinst does not name the dialout group"

root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr

# Every program has its menu entry and icon, and they validate.
programs=(Quellor quellor-cli)
for exe in "$usr"/bin/tx*; do programs+=("$(basename "$exe")"); done
[ "${#programs[@]}" -ge 7 ] || fail "transmitter programmers missing from usr/bin: ${programs[*]}"
for p in "${programs[@]}"; do
  [ -x "$usr/bin/$p" ] || fail "usr/bin/$p missing"
  [ "$p" = quellor-cli ] && continue
  entry=$usr/share/applications/ru.ostrivo.$p.desktop
  [ -f "$entry" ] || fail "no menu entry for $p"
  grep -qx "Exec=$p" "$entry" || fail "$entry does not start $p"
  [ -f "$usr/share/icons/hicolor/scalable/apps/ru.ostrivo.$p.svg" ] || fail "no icon for $p"
done
desktop-file-validate "$usr"/share/applications/*.desktop
appstreamcli validate --no-net "$usr/share/metainfo/ru.ostrivo.Quellor.metainfo.xml"
[ -f "$root/usr/lib/udev/rules.d/60-quellor.rules" ] || fail "no udev rules"

# The installed programs run from the unpacked tree, in a folder of their own,
# and find what is installed beside them: a factory image in
# share/quellor/firmware, a template in share/quellor/templates.
firmware=$usr/share/quellor/firmware templates=$usr/share/quellor/templates
[ -d "$firmware" ] && [ -d "$templates" ] || fail "no firmware or templates folder in share/quellor"
head -c 12283 /dev/zero | tr '\0' '\377' >"$firmware/TARSEL.bin"
python3 "$src/transmitter/common/templates/make_placeholder_templates.py" "$templates" RVK_Ex.tsk >/dev/null
# txrvkex's settings (in the user's folder: the program is an installed one)
# with the key that --image requires.
mkdir -p "$XDG_CONFIG_HOME/quellor/txrvkex"
python3 "$src/scripts/tx-settings-with-key.py" "$XDG_CONFIG_HOME/quellor/txrvkex/RVK_Ex.dat" 1001
touch "$work/before-runs"
mkdir -p "$work/run" && cd "$work/run"

"$usr/bin/quellor-cli" models >models.txt
grep -q TTarsel models.txt || fail "quellor-cli models does not list TTarsel"
"$usr/bin/quellor-cli" new TTarsel -o panel.tlc 2>new.err
if grep -q 'заготовк' new.err; then cat new.err; fail "quellor-cli did not take the installed TARSEL.bin"; fi
"$usr/bin/txrvkex" --image 1001 -o sim.tsk --simulate >/dev/null
[ -s sim.tsk ] || fail "txrvkex --image --simulate wrote nothing"
"$usr/bin/txrvkex" --image 1001 -o installed.tsk >/dev/null 2>image.err || {
  cat image.err; fail "txrvkex did not take the installed RVK_Ex.tsk"; }

# Nothing was written below the installed tree.
written=$(find "$root" -newer "$work/before-runs" -type f)
[ -z "$written" ] || fail "written into the installed tree: $written"
echo "check-package: $(basename "$deb") is fine"
