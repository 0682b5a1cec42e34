#!/usr/bin/env python3
"""Writes the game's sounds to assets/Sounds/ as 16-bit mono WAV files.

Everything is synthesised here with the standard library only, so the sounds can be remade on any
machine: `python3 tools/make_sounds.py`. The output is the same on every run (fixed seeds).

- Background.wav: a gentle evening loop, 4 bars at 120 beats per minute (8 s), that joins end to start
  without a seam (note tails wrap round to the beginning).
- ButtonClick.wav, Tap.wav: short soft ticks for buttons and taps.
- Open.wav, Close.wav: a rising and a falling two-note chime for windows.
- Swipe.wav: a quick upward glide when a swipe chooses a branch.
- UnitEnter.wav: a very soft, low tick as a unit walks into a goal (it repeats often, so it stays
  quiet).
- GoalComplete.wav: a bright three-note arpeggio when a goal house is complete.
- LevelWon.wav: a short rising jingle that ends on a held chord.
- LevelLost.wav: two falling notes, soft and low, never harsh.
"""

import math
import os
import random
import struct
import wave

RATE = 22050  # samples per second: plenty for soft sounds, and keeps the loop small
OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sounds"))


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def bell(buffer, start, freq, length, gain, wrap=False, decay=3.0, attack=0.004):
    """A music-box tone: a sine with two soft overtones and an exponential decay."""
    n = int(length * RATE)
    size = len(buffer)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        v = (math.sin(2 * math.pi * freq * t)
             + 0.25 * math.sin(2 * math.pi * 2 * freq * t) * math.exp(-4 * t)
             + 0.08 * math.sin(2 * math.pi * 3.01 * freq * t) * math.exp(-8 * t))
        j = start + i
        if wrap:
            j %= size
        elif j >= size:
            break
        buffer[j] += gain * env * v


def pad(buffer, start, freqs, length, gain):
    """A soft chord: detuned sines that swell in and fade out; tails wrap round."""
    n = int(length * RATE)
    size = len(buffer)
    fade = 0.6
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / fade) * min(1.0, (length - t) / fade)
        v = 0.0
        for f in freqs:
            v += math.sin(2 * math.pi * f * t) + 0.5 * math.sin(2 * math.pi * f * 1.003 * t)
        buffer[(start + i) % size] += gain * env * v / len(freqs)


def normalise(buffer, peak):
    top = max(abs(v) for v in buffer) or 1.0
    return [v * peak / top for v in buffer]


def fade_edges(buffer, seconds=0.003):
    """Avoids a click where a one-shot starts or stops."""
    n = min(len(buffer) // 2, int(seconds * RATE))
    for i in range(n):
        k = i / n
        buffer[i] *= k
        buffer[-1 - i] *= k
    return buffer


def write(name, buffer):
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in buffer))
    print(f"{path}: {len(buffer) / RATE:.2f} s")


def background():
    beat = 0.5  # seconds: 120 beats per minute
    bars = [  # a chord per bar and a melody of (beat, note, beats long)
        (["C3", "E3", "G3", "B3"], [(0, "E5", 1), (1, "G5", 1), (2, "B4", 1.5), (3.5, "C5", 0.5)]),
        (["A2", "C3", "E3", "G3"], [(0, "A4", 1), (1, "C5", 1), (2, "E5", 2)]),
        (["F2", "A2", "C3", "E3"], [(0, "F5", 1), (1, "E5", 0.5), (1.5, "C5", 0.5), (2, "A4", 2)]),
        (["G2", "B2", "D3", "E3"], [(0, "G4", 1), (1, "B4", 1), (2, "D5", 1), (3, "B4", 1)]),
    ]
    total = int(len(bars) * 4 * beat * RATE)
    buffer = [0.0] * total
    for index, (chord, melody) in enumerate(bars):
        bar_start = int(index * 4 * beat * RATE)
        pad(buffer, bar_start, [note_hz(n) for n in chord], 4 * beat + 0.6, 0.35)
        # A low root on each half bar, as a soft pulse.
        for half in (0, 2):
            bell(buffer, bar_start + int(half * beat * RATE), note_hz(chord[0]) / 2, 1.6, 0.25, wrap=True,
                 decay=2.5, attack=0.02)
        for at, name, _length in melody:
            bell(buffer, bar_start + int(at * beat * RATE), note_hz(name), 2.0, 0.22, wrap=True, decay=2.2)
    return normalise(buffer, 0.7)


def tick(freq, length, seed):
    rng = random.Random(seed)
    n = int(length * RATE)
    buffer = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 70)
        noise = rng.uniform(-1, 1) * math.exp(-t * 400)
        buffer.append(env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * freq * 1.5 * t))
                      + 0.25 * noise)
    return fade_edges(normalise(buffer, 0.6))


def chime(first, second, gain):
    buffer = [0.0] * int(0.45 * RATE)
    bell(buffer, 0, note_hz(first), 0.45, 1.0, decay=9.0)
    bell(buffer, int(0.07 * RATE), note_hz(second), 0.38, 1.0, decay=9.0)
    return fade_edges(normalise(buffer, gain))


def glide(start_hz, end_hz, length, gain):
    """A sine whose pitch slides from one note to another, fading as it goes."""
    n = int(length * RATE)
    buffer = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = start_hz + (end_hz - start_hz) * (t / length) ** 0.5
        phase += 2 * math.pi * freq / RATE
        env = min(1.0, t / 0.006) * math.exp(-t * 9)
        buffer.append(env * (math.sin(phase) + 0.2 * math.sin(2 * phase)))
    return fade_edges(normalise(buffer, gain))


def notes(sequence, length, gain, decay):
    """Bell notes at (seconds, note) over a buffer of the given length."""
    buffer = [0.0] * int(length * RATE)
    for at, name in sequence:
        bell(buffer, int(at * RATE), note_hz(name), length - at, 1.0, decay=decay)
    return fade_edges(normalise(buffer, gain))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("Background.wav", background())
    write("ButtonClick.wav", tick(1250.0, 0.07, 1))
    write("Tap.wav", tick(820.0, 0.05, 2))
    write("Open.wav", chime("E5", "B5", 0.55))
    write("Close.wav", chime("B5", "E5", 0.45))
    write("Swipe.wav", glide(520.0, 980.0, 0.16, 0.45))
    write("UnitEnter.wav", [v * 0.5 for v in tick(600.0, 0.04, 3)])
    write("GoalComplete.wav", notes([(0.0, "C6"), (0.07, "E6"), (0.14, "G6")], 0.6, 0.55, 7.0))
    write("LevelWon.wav", notes([(0.0, "G5"), (0.12, "C6"), (0.24, "E6"), (0.36, "G6"), (0.48, "C6"),
                                 (0.48, "E6"), (0.48, "C7")], 1.4, 0.6, 3.5))
    write("LevelLost.wav", notes([(0.0, "E5"), (0.22, "B4")], 0.9, 0.4, 5.0))


if __name__ == "__main__":
    main()
