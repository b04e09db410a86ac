#!/usr/bin/env bash
# Offline render speed of 60 s of play-along (drums and sixteenth click) at 48 kHz, beside
# the fluidsynth command line rendering the same notes from a MIDI file with the same
# SoundFont. Needs the release build and Debian's fluidsynth package.
#   bench/render_vs_fluidsynth.sh [build/release/desktop/tamboro]
set -euo pipefail
cd "$(dirname "$0")/.."
tamboro="${1:-build/release/desktop/tamboro}"
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpu_seconds() { # runs "$@" and prints its user + system CPU seconds
    local start end
    start=$(awk '{print $14 + $15}' /proc/self/stat 2>/dev/null || echo 0)
    TIMEFORMAT='%U %S'
    { time "$@" >/dev/null 2>&1; } 2>"$work/time"
    awk '{printf "%.3f", $1 + $2}' "$work/time"
}

# 160 clicks per minute in sixteenths: the clock runs at 40 bpm, a bar lasts 6 s.
render=("$tamboro" render --variation FKV02 --pickers 1,2,3,4 --mode play --bpm 160 --rate 2
        --bars 10 --out "$work/tamboro.wav")
"${render[@]}" --events > "$work/events.txt" 2>/dev/null
python3 bench/events_to_midi.py "$work/events.txt" assets/kit_map.json 48000 "$work/notes.mid"
seconds=$(python3 -c "import wave; w = wave.open('$work/tamboro.wav'); print(w.getnframes() / w.getframerate())")

tamboro_cpu=$(cpu_seconds "${render[@]}")
fluid_cpu=$(cpu_seconds fluidsynth -ni -q -F "$work/fluidsynth.wav" -r 48000 -O s16 "$soundfont" "$work/notes.mid")

echo "audio: ${seconds} s, $(wc -l < "$work/events.txt") note starts"
echo "tamboro render: ${tamboro_cpu} s CPU ($(python3 -c "print(f'{$seconds / max($tamboro_cpu, 1e-3):.0f}')") x real time)"
echo "fluidsynth -F:  ${fluid_cpu} s CPU ($(python3 -c "print(f'{$seconds / max($fluid_cpu, 1e-3):.0f}')") x real time)"
echo "ratio: tamboro uses $(python3 -c "print(f'{$tamboro_cpu / max($fluid_cpu, 1e-3):.2f}')") of fluidsynth's CPU time"
echo "onsets of the tamboro render against its scheduled samples:"
python3 scripts/onset_check.py "$work/tamboro.wav" "$work/events.txt" | tail -n 1
echo "onsets of the fluidsynth render against the same samples:"
python3 scripts/onset_check.py "$work/fluidsynth.wav" "$work/events.txt" | sed -n '2,$p' || true
