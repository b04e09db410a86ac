#!/usr/bin/env bash
# Max RSS of `tamboro script` for a 60 s and a 600 s run of the main screen with hear it
# playing. Target: the two within 5 MB of each other (the run streams its audio, notes and
# flashes to their files, so its memory does not grow with its length).
#   bench/script_memory.sh [build/release/desktop/tamboro]
set -euo pipefail
cd "$(dirname "$0")/.."
tamboro="${1:-build/release/desktop/tamboro}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_STATE_HOME="$work/home/state"
rss=()
for seconds in 60 600; do
    # Dismiss the first-run tour, start hear it, and let it run.
    printf 'wait 1.5\ntap 0.2333 0.6177\ntap 0.2667 0.85\nwait %s\n' "$seconds" >"$work/run.script"
    kb=$(/usr/bin/time -f '%M' "$tamboro" --no-usage-events script "$work/run.script" \
        --out "$work/out-$seconds" --size 108x192 2>&1 >/dev/null | tail -n 1)
    rss+=("$kb")
    echo "script of ${seconds} s: Max RSS ${kb} kB"
done
growth=$(( rss[1] - rss[0] ))
echo "growth from 60 s to 600 s: ${growth} kB"
[ "$growth" -lt 5120 ]
