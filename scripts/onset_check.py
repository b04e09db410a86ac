#!/usr/bin/env python3
"""Measures where each note start of a rendered WAV really begins and compares it with the
sample that `tamboro render --events` printed: every sound must start at the same offset
from its scheduled sample (within 1 ms), since each sampled stroke has a fixed attack.

    tamboro render ... --events --out bar.wav > events.txt
    scripts/onset_check.py bar.wav events.txt

Around each scheduled start (within 10 ms either side) the onset is the sample at which
the energy of the signal's first difference jumps the most: the 1 ms after it against
the 1 ms before it. The first difference is a high-pass that keeps every attack (even a
kick's beater) and takes away the low ring of earlier kicks, over which a soft hi-hat
would not stand out; comparing just before and after finds the attack itself, not the
bumps of a decaying stroke.
"""
import struct
import sys
import wave
from collections import defaultdict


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


def difference_energy_sums(samples):
    """Running sums of the squared first difference: sums[i] covers samples before i."""
    sums = [0.0, 0.0]
    for i in range(1, len(samples)):
        step = samples[i] - samples[i - 1]
        sums.append(sums[-1] + step * step)
    return sums


RISE = 4.0  # the least jump that counts as an attack


def onset_near(sums, start, rate):
    """The sample within 10 ms of `start` where the energy jumps the most, or None when
    nothing there jumps by RISE."""
    span, side = rate // 100, max(rate // 1000, 8)
    best, best_ratio = None, 0.0
    for t in range(max(side, start - span), min(len(sums) - side, start + span + 1)):
        after = sums[t + side] - sums[t]
        before = sums[t] - sums[t - side]
        ratio = after / (before + 1e-12)
        if ratio > best_ratio:
            best, best_ratio = t, ratio
    return best if best_ratio >= RISE else None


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
    sums = difference_energy_sums(samples)
    keys_at = defaultdict(list)
    for sample, key in events:
        keys_at[sample].append(key)
    offsets = defaultdict(list)
    unmatched = 0
    for start in sorted(keys_at):
        onset = onset_near(sums, start, rate)
        if onset is None:
            unmatched += 1
            continue
        offsets[tuple(sorted(keys_at[start]))].append(onset - start)
    print(f"{len(keys_at)} scheduled starts, {unmatched} without sound near them")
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
