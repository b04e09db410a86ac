#!/usr/bin/env bash
# Opens the app's real window on a virtual display and looks at it: a screenshot at its
# first size, then in a landscape window (the main screen in two panes once the first-run
# tour is dismissed; at 16:10 play-along and home again), back in portrait, letterboxed in
# a tall window, then Escape, which quits.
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
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1600 900
sleep 1
import -window "$window" "$out/landscape-tour.png"
# The tour's Dismiss, on the whole portrait picture (506 x 900, centred) in front of it.
xdotool mousemove --window "$window" $((547 + 506 * 2333 / 10000)) $((900 * 6177 / 10000)) click 1
sleep 1.5
import -window "$window" "$out/landscape.png"
# 16:10, where the main screen's and the play-along screen's panes fill the width at one
# scale: play along (through the whole picture while the main screen fades), then home.
xdotool windowsize "$window" 1600 1000
sleep 1
xdotool mousemove --window "$window" $((1600 * 6399 / 10000)) $((1000 * 6352 / 10000)) click 1
sleep 1.5
import -window "$window" "$out/landscape-play-along.png"
xdotool mousemove --window "$window" 124 108 click 1
sleep 1.5
import -window "$window" "$out/landscape-home.png"
xdotool windowsize "$window" 540 960
sleep 1
import -window "$window" "$out/portrait.png"
xdotool windowsize "$window" 300 900
sleep 1
import -window "$window" "$out/tall.png"
xdotool key --window "$window" Escape
status=0
wait "$app" || status=$?
echo "window_check: screenshots in $out; the app exited with status $status after Escape"
exit "$status"
