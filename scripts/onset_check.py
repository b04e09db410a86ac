#!/usr/bin/env python3
"""Finds drum onsets in a rendered WAV on its own and compares them with the note starts
that `tamboro render --events` printed: every sound must start at the same offset from its
scheduled sample (within 1 ms), since each sampled stroke has a fixed attack.

    tamboro render ... --events --out bar.wav > events.txt
    scripts/onset_check.py bar.wav events.txt
"""
import struct
import sys
import wave
from collections import defaultdict

WINDOW = 32          # samples per energy window
RISE = 6.0           # energy jump that marks an onset
FLOOR = 1e-6         # minimum window energy of an onset


def read_mono(path):
    with wave.open(path, "rb") as wav:
        channels, width, rate, frames = (wav.getnchannels(), wav.getsampwidth(),
                                         wav.getframerate(), wav.getnframes())
        if width != 2:
            sys.exit(f"{path}: expected 16-bit PCM, got {8 * width}-bit")
        raw = wav.readframes(frames)
    values = struct.unpack(f"<{frames * channels}h", raw)
    mono = [sum(values[i:i + channels]) / (channels * 32768.0)
            for i in range(0, len(values), channels)]
    return mono, rate


def detect_onsets(samples):
    """Sample indexes where a window's energy jumps over the previous windows' energy."""
    energies = []
    for start in range(0, len(samples) - WINDOW, WINDOW):
        energies.append(sum(x * x for x in samples[start:start + WINDOW]) / WINDOW)
    onsets = []
    for i in range(2, len(energies)):
        before = max(energies[i - 2], energies[i - 1], 1e-12)
        if energies[i] > FLOOR and energies[i] > RISE * before:
            start = i * WINDOW
            # The exact sample: the first one in this window that leaves the previous level.
            level = (before ** 0.5) * 2.0
            exact = next((start + k for k in range(WINDOW)
                          if abs(samples[start + k]) > level), start)
            if not onsets or exact - onsets[-1] > 20 * WINDOW:
                onsets.append(exact)
    return onsets


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    samples, rate = read_mono(sys.argv[1])
    events = []
    with open(sys.argv[2]) as text:
        for line in text:
            parts = line.split()
            if len(parts) == 3:
                events.append((int(parts[0]), int(parts[1])))
    onsets = detect_onsets(samples)
    starts = sorted({sample for sample, _ in events})
    keys_at = defaultdict(list)
    for sample, key in events:
        keys_at[sample].append(key)
    offsets = defaultdict(list)
    unmatched = 0
    for start in starts:
        nearest = min(onsets, key=lambda onset: abs(onset - start), default=None)
        if nearest is None or abs(nearest - start) > rate // 100:
            unmatched += 1
            continue
        offsets[tuple(sorted(keys_at[start]))].append(nearest - start)
    print(f"{len(onsets)} onsets detected, {len(starts)} scheduled starts, {unmatched} unmatched")
    worst = 0.0
    for keys, values in sorted(offsets.items()):
        spread_ms = (max(values) - min(values)) * 1000.0 / rate
        worst = max(worst, spread_ms)
        print(f"keys {'+'.join(map(str, keys))}: {len(values)} starts, offset "
              f"{min(values)}..{max(values)} samples (spread {spread_ms:.3f} ms)")
    ok = unmatched == 0 and worst <= 1.0
    print("onset check: OK" if ok else "onset check: FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
