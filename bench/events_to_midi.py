#!/usr/bin/env python3
"""Writes the note starts of `tamboro render --events` as a General MIDI drum file, with
each key mapped to its SoundFont note by the kit map, for rendering the same notes with
another synthesiser.

    events_to_midi.py EVENTS KIT_MAP SAMPLE_RATE OUT.mid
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


def main():
    events_path, kit_path, rate, out_path = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    notes = {sound["key"]: sound["gmNote"] for sound in json.load(open(kit_path))["sounds"]}
    ticks_per_second = TICKS_PER_QUARTER * 1_000_000 / MICROSECONDS_PER_QUARTER
    messages = []
    for line in open(events_path):
        sample, key, velocity = line.split()
        tick = round(int(sample) / rate * ticks_per_second)
        note = notes[int(key)]
        level = max(1, min(127, round(float(velocity) * 110)))
        messages.append((tick, bytes([0x99, note, level])))
        messages.append((tick + 60, bytes([0x89, note, 0])))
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
