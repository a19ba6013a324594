#!/usr/bin/env python3
"""Writes the machine sounds of the vehicle templates as small looping WAV files.

    python3 content/audio/make_machine_sounds.py

hydraulic.wav  a steady hiss of pumped oil: band-passed noise with a slow swell
engine.wav     a diesel hum at idle: a low firing tone with its harmonics and a little rumble;
               the game raises its pitch with the engine speed

Both are one-second loops, mono, 16 bit, 22050 Hz; each loop starts and ends on the same
phase so it repeats without a click. A fixed seed makes the files the same on every run.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
SECONDS = 1.0


def write(name, samples):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    peak = max(1e-9, max(abs(s) for s in samples))
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s / peak * 0.7)) * 32767))
                      for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def hydraulic(count):
    rng = random.Random(7)
    noise = [rng.uniform(-1, 1) for _ in range(count)]
    # Band-pass by a difference of two one-pole low-passes (about 400 Hz to 3 kHz), run twice
    # around the loop so the filters start in their steady state and the ends meet.
    def lowpass(signal, cutoff):
        a = math.exp(-2 * math.pi * cutoff / RATE)
        y = 0.0
        out = [0.0] * len(signal)
        for _ in range(2):
            for i, x in enumerate(signal):
                y = (1 - a) * x + a * y
                out[i] = y
        return out
    high = lowpass(noise, 3000)
    low = lowpass(noise, 400)
    return [(h - l) * (0.85 + 0.15 * math.sin(2 * math.pi * 2 * i / count))
            for i, (h, l) in enumerate(zip(high, low))]


def engine(count):
    rng = random.Random(11)
    firing = 30.0  # Hz: a whole number of cycles per loop
    out = []
    rumble = 0.0
    for i in range(count):
        t = i / RATE
        tone = (math.sin(2 * math.pi * firing * t) + 0.6 * math.sin(2 * math.pi * 2 * firing * t)
                + 0.35 * math.sin(2 * math.pi * 3 * firing * t)
                + 0.2 * math.sin(2 * math.pi * 5 * firing * t))
        rumble = 0.98 * rumble + 0.02 * rng.uniform(-1, 1)
        out.append(tone + 2.0 * rumble)
    return out


if __name__ == "__main__":
    n = int(RATE * SECONDS)
    write("hydraulic.wav", hydraulic(n))
    write("engine.wav", engine(n))
