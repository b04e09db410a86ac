#!/usr/bin/env python3
"""Writes the note starts of `tamboro render --events` as a MIDI file for the same
SoundFont kit, for rendering the same notes with another synthesiser. Each key becomes its
kit-map note (on MIDI channel 10 when the SoundFont has a General MIDI drum bank, else on
channel 1 with its first preset, as the sampler plays it) at velocity round(127 ×
velocity). Synthesised clicks have no SoundFont note and are left out.

    events_to_midi.py EVENTS KIT_MAP SOUNDFONT SAMPLE_RATE OUT.mid
"""
import json
import struct
import sys

TICKS_PER_QUARTER = 960
MICROSECONDS_PER_QUARTER = 500000  # 120 bpm: 1920 ticks a second


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def has_drum_bank(soundfont_path):
    """True when some preset header of the SoundFont sits in bank 128."""
    data = open(soundfont_path, "rb").read()
    at = data.rfind(b"phdr")  # pdta comes last; sample data could hold the bytes by chance
    size = struct.unpack("<I", data[at + 4:at + 8])[0]
    for offset in range(at + 8, at + 8 + size - 38, 38):
        if struct.unpack("<H", data[offset + 22:offset + 24])[0] == 128:
            return True
    return False


def main():
    events_path, kit_path, soundfont, rate, out_path = sys.argv[1:6]
    rate = int(rate)
    notes = {sound["key"]: sound["gmNote"] for sound in json.load(open(kit_path))["sounds"]
             if "gmNote" in sound}
    channel = 9 if has_drum_bank(soundfont) else 0
    ticks_per_second = TICKS_PER_QUARTER * 1_000_000 / MICROSECONDS_PER_QUARTER
    messages = []
    for line in open(events_path):
        sample, key, velocity = line.split()
        if int(key) not in notes:
            continue
        tick = round(int(sample) / rate * ticks_per_second)
        note = notes[int(key)]
        level = max(1, min(127, round(float(velocity) * 127)))
        messages.append((tick, bytes([0x90 | channel, note, level])))
        messages.append((tick + 60, bytes([0x80 | channel, note, 0])))
    messages.sort(key=lambda message: message[0])
    track = variable_length(0) + b"\xff\x51\x03" + MICROSECONDS_PER_QUARTER.to_bytes(3, "big")
    now = 0
    for tick, message in messages:
        track += variable_length(tick - now) + message
        now = tick
    track += variable_length(0) + b"\xff\x2f\x00"
    with open(out_path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER))
        out.write(b"MTrk" + struct.pack(">I", len(track)) + track)


if __name__ == "__main__":
    main()
