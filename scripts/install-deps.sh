#!/usr/bin/env bash
# Installs the Debian 12 packages Tamboro needs to build, test and run; only the missing ones.
# fluidsynth (the command line) and python3-numpy serve the benchmarks and sound scripts.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    libglm-dev libfmt-dev nlohmann-json3-dev libcli11-dev
    libsdl2-dev libpulse-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core fonts-inter
    libfluidsynth-dev avldrums.lv2-soundfont timgm6mb-soundfont libsndfile1-dev
    # Onsets of recorded takes (tamboro score).
    libaubio-dev
    # MIDI kits (RtMidi), and a JACK server for its live test. jackd2 and libjack-jackd2-dev
    # go in together: jackd2 alone takes libjack-dev away, and libfluidsynth-dev with it.
    librtmidi-dev jackd2 libjack-jackd2-dev
    xvfb xauth sox imagemagick xdotool
    fluidsynth python3-numpy
    dpkg-dev lintian desktop-file-utils appstream groff-base man-db
    # The tools the export tests open the exported files with: FluidSynth plays the MIDI,
    # musicxml2ly and LilyPond engrave the MusicXML, xmllint reads it, MuseScore 3 opens it.
    lilypond libxml2-utils musescore3
    # strace shows the files a whole-app test run writes, which must all be in its own home.
    strace
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: every package is installed"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
