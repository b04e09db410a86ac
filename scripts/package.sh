#!/usr/bin/env bash
# Builds the Debian package from a release build under /usr (the package preset), runs
# lintian on it (failing on errors), unpacks it into a temporary root and runs the unpacked
# program from another folder: --version, one render and one snapshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
cmake --preset package
cmake --build --preset package -j "$jobs"
rm -f build/package/tamboro_*.deb
cpack --preset package
deb="$(ls build/package/tamboro_*.deb)"
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends

lintian --fail-on error --display-level '>=warning' "$deb"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
desktop-file-validate "$scratch"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net "$scratch"/root/usr/share/metainfo/*.metainfo.xml
mkdir "$scratch/elsewhere" "$scratch/home"
cd "$scratch/elsewhere"
# The unpacked program must find its own assets, never the source tree's, and must not write
# into the caller's home.
program="$scratch/root/usr/bin/tamboro"
run() { env -u TAMBORO_ASSETS HOME="$scratch/home" XDG_CONFIG_HOME= XDG_STATE_HOME= "$program" "$@"; }
run --version
run render --variation RFV01 --pickers 0,1,0,1 --mode hear --out bar.wav
run snapshot face --variation RFV01 --out face.png
test -s bar.wav && test -s face.png
echo "package: $deb passes lintian and runs from $scratch/root"
