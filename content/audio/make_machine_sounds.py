#!/usr/bin/env python3
"""Writes the game's sounds as small WAV files: the machines' loops and the interface's cues.

    python3 content/audio/make_machine_sounds.py

hydraulic.wav  a steady hiss of pumped oil: band-passed noise with a slow swell
engine.wav     a diesel hum at idle: a low firing tone with its harmonics and a little rumble;
               the game raises its pitch with the engine speed
clatter.wav    tracks running: a quick train of metallic clicks of track plates on rollers
scrape.wav     a bucket dragged through soil: coarse low-passed noise with a grinding wobble
rumble.wav     a load sliding off a tipped dump body: a deep, rolling noise
click.wav      a button press: a short, soft tick (not looped)
success.wav    a mission won: three rising notes and a held chord (not looped)
fail.wav       a mission lost: two falling notes (not looped)

The machine sounds are one-second loops, mono, 16 bit, 22050 Hz; each loop starts and ends on the same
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
    high = lowpass_loop(noise, 3000)
    low = lowpass_loop(noise, 400)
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


def lowpass_loop(signal, cutoff):
    """A one-pole low-pass run twice around the loop, so that its ends meet."""
    a = math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(signal)
    for _ in range(2):
        for i, x in enumerate(signal):
            y = (1 - a) * x + a * y
            out[i] = y
    return out


def clatter(count):
    rng = random.Random(13)
    plates = 12  # plate strikes per loop, each a decaying ring of a few metal partials
    out = [0.0] * count
    period = count // plates
    for k in range(plates):
        start = k * period + rng.randint(0, period // 6)
        level = rng.uniform(0.7, 1.0)
        for j in range(int(0.05 * RATE)):
            i = (start + j) % count
            t = j / RATE
            ring = (math.sin(2 * math.pi * 900 * t) + 0.6 * math.sin(2 * math.pi * 1730 * t)
                    + 0.4 * math.sin(2 * math.pi * 2650 * t))
            out[i] += level * math.exp(-t * 90) * (ring + rng.uniform(-0.8, 0.8))
    rumble = lowpass_loop([rng.uniform(-1, 1) for _ in range(count)], 120)
    return [o + 4.0 * r for o, r in zip(out, rumble)]


def scrape(count):
    rng = random.Random(17)
    noise = lowpass_loop([rng.uniform(-1, 1) for _ in range(count)], 1500)
    low = lowpass_loop(noise, 200)
    return [(n - 0.5 * l) * (0.7 + 0.3 * math.sin(2 * math.pi * 6 * i / count))
            for i, (n, l) in enumerate(zip(noise, low))]


def rumble(count):
    rng = random.Random(19)
    noise = lowpass_loop([rng.uniform(-1, 1) for _ in range(count)], 90)
    grit = lowpass_loop([rng.uniform(-1, 1) for _ in range(count)], 700)
    return [n + 0.08 * g * (0.6 + 0.4 * math.sin(2 * math.pi * 3 * i / count))
            for i, (n, g) in enumerate(zip(noise, grit))]


def note(frequency, seconds, decay):
    n = int(seconds * RATE)
    return [math.exp(-decay * i / RATE) * min(1.0, i / (0.005 * RATE))
            * (math.sin(2 * math.pi * frequency * i / RATE)
               + 0.3 * math.sin(2 * math.pi * 2 * frequency * i / RATE))
            for i in range(n)]


def sequence(parts):
    """Notes laid one after another: (start in seconds, samples)."""
    end = max(int(start * RATE) + len(samples) for start, samples in parts)
    out = [0.0] * end
    for start, samples in parts:
        offset = int(start * RATE)
        for i, s in enumerate(samples):
            out[offset + i] += s
    return out


def click():
    n = int(0.03 * RATE)
    rng = random.Random(23)
    return [math.exp(-i / (0.004 * RATE)) * (math.sin(2 * math.pi * 2200 * i / RATE)
                                            + 0.3 * rng.uniform(-1, 1)) for i in range(n)]


def success():
    c, e, g = 523.25, 659.25, 783.99
    chord = [a + b + d for a, b, d in zip(note(c * 2, 0.8, 4), note(e * 2, 0.8, 4),
                                          note(g * 2, 0.8, 4))]
    return sequence([(0.0, note(c, 0.2, 8)), (0.12, note(e, 0.2, 8)), (0.24, note(g, 0.2, 8)),
                     (0.38, chord)])


def fail():
    return sequence([(0.0, note(392.0, 0.35, 5)), (0.3, note(311.13, 0.7, 4))])


if __name__ == "__main__":
    n = int(RATE * SECONDS)
    write("hydraulic.wav", hydraulic(n))
    write("engine.wav", engine(n))
    write("clatter.wav", clatter(n))
    write("scrape.wav", scrape(n))
    write("rumble.wav", rumble(n))
    write("click.wav", click())
    write("success.wav", success())
    write("fail.wav", fail())
