#!/usr/bin/env bash
# Opens the app's real window on a virtual display and looks at it: a screenshot at its
# first size, then letterboxed in a wide and in a tall window, then Escape, which quits.
# Usage: scripts/window_check.sh [OUT_DIR] [TAMBORO]   (defaults: /tmp/tamboro-window, the
# release build)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-/tmp/tamboro-window}"
binary="${2:-build/release/desktop/tamboro}"
mkdir -p "$out"

if [ -z "${TAMBORO_IN_XVFB:-}" ]; then
    exec env TAMBORO_IN_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$out" "$binary"
fi

"$binary" --prefs "$out/preferences.json" 2>"$out/app.log" &
app=$!
sleep 3
window="$(xdotool search --sync --name '^Tamboro$' | head -n 1)"
xdotool getwindowgeometry "$window"
import -window "$window" "$out/window.png"
xdotool windowsize "$window" 900 700
sleep 1
import -window "$window" "$out/wide.png"
xdotool windowsize "$window" 300 900
sleep 1
import -window "$window" "$out/tall.png"
xdotool key --window "$window" Escape
status=0
wait "$app" || status=$?
echo "window_check: screenshots in $out; the app exited with status $status after Escape"
exit "$status"
