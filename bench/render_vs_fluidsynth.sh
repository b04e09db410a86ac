#!/usr/bin/env bash
# Offline render cost of 60 s of play-along (drums and sixteenth click) at 48 kHz, beside
# the fluidsynth command line rendering the same drum notes from a MIDI file with the same
# SoundFont kit. Equal work is FluidSynth dry (no reverb, no chorus) on one thread
# (synth.cpu-cores=1 and OMP_NUM_THREADS=1 for Debian's OpenMP build); its defaults (reverb,
# chorus, OpenMP threads) are measured too. FluidSynth gets no clicks (they are synthesised
# and have no SoundFont note), which favours it. CPU is user + system time of the whole
# command, start-up included, the median of several runs, each writing a new file; memory
# is Max RSS.
# Needs the release build and Debian's fluidsynth package.
#   bench/render_vs_fluidsynth.sh [build/release/desktop/tamboro] [SOUNDFONT]
set -euo pipefail
cd "$(dirname "$0")/.."
tamboro="${1:-build/release/desktop/tamboro}"
soundfont="${2:-/usr/share/sounds/sf2/Black_Pearl_4_LV2.sf2}"
runs=7
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
measure() { python3 bench/measure_command.py "$runs" --output "$@"; }
field() { echo "$1" | cut -d' ' -f"$2"; }
ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }

# 160 clicks per minute in sixteenths: the clock runs at 40 bpm, a bar lasts 6 s.
render() {
    "$tamboro" --soundfont "$soundfont" render --variation FKV02 --pickers 1,2,3,4 --mode play \
        --bpm 160 --rate 2 --bars "$1" --out "$work/tamboro.wav" "${@:2}"
}
render 10 --events > "$work/events.txt" 2>/dev/null
python3 bench/events_to_midi.py "$work/events.txt" assets/kit_map.json "$soundfont" 48000 \
    "$work/notes.mid"
seconds=$(python3 -c "import wave; w = wave.open('$work/tamboro.wav'); print(w.getnframes() / w.getframerate())")
fluid=(fluidsynth -ni -q -F "$work/fluidsynth.wav" -r 48000 -O s16)

ours=$(measure "$work/tamboro.wav" "$tamboro" --soundfont "$soundfont" render --variation FKV02 --pickers 1,2,3,4 \
       --mode play --bpm 160 --rate 2 --bars 10 --out "$work/tamboro.wav")
dry=$(OMP_NUM_THREADS=1 measure "$work/fluidsynth.wav" "${fluid[@]}" -R 0 -C 0 -o synth.cpu-cores=1 "$soundfont" \
      "$work/notes.mid")
defaults=$(measure "$work/fluidsynth.wav" "${fluid[@]}" "$soundfont" "$work/notes.mid")
bars1=$(measure "$work/tamboro.wav" "$tamboro" --soundfont "$soundfont" render --variation FKV02 --pickers 1,2,3,4 \
        --mode play --bpm 160 --rate 2 --bars 1 --out "$work/tamboro.wav")
bars64=$(measure "$work/tamboro.wav" "$tamboro" --soundfont "$soundfont" render --variation FKV02 --pickers 1,2,3,4 \
         --mode play --bpm 160 --rate 2 --bars 64 --out "$work/tamboro.wav")
startup=$(measure "$work/tamboro.wav" "$tamboro" --soundfont "$soundfont" render --variation RFV01 --bars 1 \
          --out "$work/tamboro.wav")

echo "settings: $soundfont, 48000 Hz, 16-bit WAV; tamboro sampler 32 voices, FluidSynth"
echo "          $(fluidsynth --version 2>/dev/null | head -n 1); median of $runs runs"
echo "audio: ${seconds} s, $(wc -l < "$work/events.txt") note starts" \
     "($(python3 -c "import sys; print(sum(1 for l in open('$work/events.txt') if int(l.split()[1]) < 70))") drum notes for FluidSynth)"
echo "tamboro render:              $(field "$ours" 1) s CPU, $(field "$ours" 3) KB Max RSS"
echo "fluidsynth dry, one thread:  $(field "$dry" 1) s CPU, $(field "$dry" 3) KB Max RSS"
echo "fluidsynth defaults:         $(field "$defaults" 1) s CPU, $(field "$defaults" 3) KB Max RSS"
echo "CPU ratio against fluidsynth dry, one thread: $(ratio "$(field "$ours" 1)" "$(field "$dry" 1)") (target <= 0.33)"
echo "CPU ratio against fluidsynth defaults:        $(ratio "$(field "$ours" 1)" "$(field "$defaults" 1)")"
echo "Max RSS ratio against fluidsynth dry:         $(ratio "$(field "$ours" 3)" "$(field "$dry" 3)") (target <= 1.2)"
echo "Max RSS of tamboro render at 1 / 10 / 64 bars: $(field "$bars1" 3) / $(field "$ours" 3) / $(field "$bars64" 3) KB"
echo "start-up, render --variation RFV01 --bars 1: $(field "$startup" 2) s wall (target <= 0.150)"
echo "onsets of the tamboro render against its scheduled samples:"
render 10 2>/dev/null
python3 scripts/onset_check.py "$work/tamboro.wav" "$work/events.txt" | tail -n 1
echo "onsets of the fluidsynth render against the same samples (its notes start on 64-frame blocks):"
awk '$2 < 70' "$work/events.txt" > "$work/drum_events.txt"
OMP_NUM_THREADS=1 "${fluid[@]}" -R 0 -C 0 -o synth.cpu-cores=1 "$soundfont" "$work/notes.mid" \
    >/dev/null 2>&1
python3 scripts/onset_check.py "$work/fluidsynth.wav" "$work/drum_events.txt" | sed -n '2,$p' || true
