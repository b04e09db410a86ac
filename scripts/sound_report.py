#!/usr/bin/python3
"""Measures a rendered WAV stroke by stroke, using the note starts that
`tamboro render --events` printed: per key the peak, 50 ms RMS, momentary loudness
(K-weighted, first 400 ms), pan, decay times and spectrum, and for the whole file the
peak and the integrated loudness (BS.1770 with its gates).

    tamboro render ... --events --out bar.wav > events.txt
    scripts/sound_report.py bar.wav events.txt

A stroke's window runs from its start to the next start of any key (at most 3 s), so
decay times of strokes that overlap others are cut; render sparse bars to measure them.
Needs Debian's python3-numpy.
"""
import math
import sys
import wave
from collections import defaultdict

import numpy as np


def read_wav(path):
    with wave.open(path, "rb") as wav:
        channels, width, rate, frames = (wav.getnchannels(), wav.getsampwidth(),
                                         wav.getframerate(), wav.getnframes())
        if width != 2:
            sys.exit(f"{path}: expected 16-bit PCM, got {8 * width}-bit")
        data = np.frombuffer(wav.readframes(frames), dtype="<i2").astype(np.float64) / 32768.0
    return data.reshape(-1, channels), rate


def biquad(x, b, a):
    y = np.empty_like(x)
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    a1, a2 = a
    for i, value in enumerate(x):
        out = b0 * value + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, value, y1, out
        y[i] = out
    return y


def k_weight(x, rate):
    """BS.1770 K-weighting: the head's high shelf, then the 38 Hz high-pass."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    x = biquad(x, ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                   (vh - vb * k / q + k * k) / a0),
               (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0))
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    return biquad(x, (1.0, -2.0, 1.0), (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0))


def db(value):
    return 10 * math.log10(value) if value > 0 else float("-inf")


def momentary(stereo, rate):
    window = int(0.4 * rate)
    part = stereo[:window]
    energy = sum(np.sum(k_weight(part[:, c], rate) ** 2) for c in range(part.shape[1]))
    return -0.691 + db(energy / window)


def integrated(stereo, rate):
    weighted = np.stack([k_weight(stereo[:, c], rate) for c in range(stereo.shape[1])], axis=1)
    block, hop = int(0.4 * rate), int(0.1 * rate)
    powers = np.array([np.sum(np.mean(weighted[s:s + block] ** 2, axis=0))
                       for s in range(0, len(weighted) - block + 1, hop)])
    powers = powers[powers > 10 ** ((-70 + 0.691) / 10)]
    if len(powers) == 0:
        return float("-inf")
    relative = -0.691 + db(np.mean(powers)) - 10
    gated = powers[-0.691 + 10 * np.log10(powers) > relative]
    return -0.691 + db(np.mean(gated))


def decay_times(mono, rate):
    """Seconds from the envelope's peak until it stays 20, 40 and 60 dB below it."""
    hop = int(0.005 * rate)
    envelope = np.array([math.sqrt(np.mean(mono[s:s + hop] ** 2)) for s in
                         range(0, len(mono) - hop + 1, hop)])
    if len(envelope) == 0 or envelope.max() <= 0:
        return [float("nan")] * 3
    top = int(np.argmax(envelope))
    times = []
    for drop in (20, 40, 60):
        level = envelope[top] * 10 ** (-drop / 20)
        above = np.nonzero(envelope[top:] > level)[0]
        last = above[-1] + 1 if len(above) else 0
        times.append(float("nan") if top + last >= len(envelope) else last * hop / rate)
    return times


def spectrum(mono, rate):
    part = mono[:int(0.5 * rate)] * np.hanning(min(len(mono), int(0.5 * rate)))
    power = np.abs(np.fft.rfft(part, n=1 << 16)) ** 2
    freqs = np.fft.rfftfreq(1 << 16, 1 / rate)
    total = power.sum()
    return {"centroid": float((freqs * power).sum() / total),
            "low": float(power[freqs < 150].sum() / total),
            "mid": float(power[(freqs >= 150) & (freqs < 2000)].sum() / total),
            "high": float(power[freqs >= 2000].sum() / total),
            "dominant": float(freqs[np.argmax(power)])}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    stereo, rate = read_wav(sys.argv[1])
    events = []
    for line in open(sys.argv[2]):
        sample, key, velocity = line.split()
        events.append((int(sample), int(key), float(velocity)))
    events.sort()
    starts = sorted({sample for sample, _, _ in events})
    strokes = defaultdict(list)
    for sample, key, velocity in events:
        later = [s for s in starts if s > sample]
        end = min(later[0] if later else len(stereo), sample + 3 * rate, len(stereo))
        window = stereo[sample:end]
        mono = window.mean(axis=1)
        shared = sum(1 for s, _, _ in events if s == sample) > 1
        strokes[(key, velocity)].append({
            "peak": 20 * math.log10(max(np.abs(window).max(), 1e-12)),
            "rms50": db(np.mean(window[:int(0.05 * rate)] ** 2)),
            "lufs": momentary(window, rate),
            "pan": db(np.sum(window[:, 1] ** 2)) - db(np.sum(window[:, 0] ** 2)),
            "decay": decay_times(mono, rate),
            "spectrum": spectrum(mono, rate),
            "shared": shared,
            "length": (end - sample) / rate})
    print("key  vel   n  peak dBFS  RMS50 dB  LUFS(M)  pan R-L dB  T20/T40/T60 s       "
          "centroid Hz  <150Hz  150-2k  >2kHz  dominant Hz")
    for (key, velocity), items in sorted(strokes.items()):
        solo = [s for s in items if not s["shared"]] or items
        mean = lambda name: sum(s[name] for s in solo) / len(solo)
        decays = ["%.3f" % np.nanmean([s["decay"][i] for s in solo])
                  if not all(math.isnan(s["decay"][i]) for s in solo) else "  -  "
                  for i in range(3)]
        spec = {name: sum(s["spectrum"][name] for s in solo) / len(solo)
                for name in solo[0]["spectrum"]}
        print(f"{key:3d} {velocity:4.2f} {len(items):3d}  {max(s['peak'] for s in items):8.2f}"
              f"  {mean('rms50'):8.2f}  {mean('lufs'):7.2f}  {mean('pan'):+9.2f}   "
              f"{'/'.join(decays):18s}  {spec['centroid']:10.0f}  {spec['low']:6.2f}  "
              f"{spec['mid']:6.2f}  {spec['high']:5.2f}  {spec['dominant']:10.0f}")
    print(f"whole file: {len(stereo) / rate:.2f} s, peak "
          f"{20 * math.log10(max(np.abs(stereo).max(), 1e-12)):.2f} dBFS, integrated "
          f"{integrated(stereo, rate):.2f} LUFS, pan R-L "
          f"{db(np.sum(stereo[:, 1] ** 2)) - db(np.sum(stereo[:, 0] ** 2)):+.2f} dB")


if __name__ == "__main__":
    main()
