#!/usr/bin/env python3
"""Writes the game's sounds to assets/Sounds/: the music as Ogg Vorbis, the effects as 16-bit mono WAV.

Everything is synthesised here with the standard library; the music is then encoded by oggenc
(Debian's vorbis-tools), which keeps the web bundle small. `python3 tools/make_sounds.py` remakes
every file byte for byte (fixed seeds, a fixed Ogg stream serial); `--check` only compares and exits
1 when a committed sound differs from what the script makes.

- Background.ogg: the evening loop, 24 bars at 90 beats per minute (64 s) in three sections that
  never repeat a bar, so it does not tire over a long session. It is made in a circular buffer:
  every tail that rings past the end sounds on at the beginning, so the end flows into the start.
- BackgroundQuiet.ogg: the theme's eight bars (21 s) arranged softer, under the result windows: the
  pads and the melody alone with gentler attacks, about 6 dB quieter. It loops the same way.
- ButtonClick.wav, Tap.wav: short soft ticks for buttons and taps.
- Open.wav, Close.wav: a rising and a falling two-note chime for windows.
- Swipe.wav: a quick upward glide when a swipe chooses a branch.
- UnitEnter.wav: a very soft, low tick as a unit walks into a goal (it repeats often, so it stays
  quiet).
- GoalComplete.wav: a bright three-note arpeggio when a goal house is complete.
- LevelWon.wav: a short rising jingle that ends on a held chord.
- LevelLost.wav: two falling notes, soft and low, never harsh.
"""

import io
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050  # samples per second of the effects: plenty for short soft sounds
# The music's rate is the desktop mixer's own, so that it is played as it was made: a clip at another
# rate is converted as it loads, and the conversion does not know that the end runs on into the start.
MUSIC_RATE = 44100
OGG_QUALITY = 1  # Vorbis quality (-1 to 10): about 20 kbit/s for this soft mono music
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


def bell(buffer, start, freq, length, gain, decay=3.0, attack=0.004, rate=RATE):
    """A music-box tone: a sine with two soft overtones and an exponential decay."""
    n = int(length * rate)
    for i in range(min(n, len(buffer) - start)):
        t = i / rate
        env = min(1.0, t / attack) * math.exp(-decay * t)
        v = (math.sin(2 * math.pi * freq * t)
             + 0.25 * math.sin(2 * math.pi * 2 * freq * t) * math.exp(-4 * t)
             + 0.08 * math.sin(2 * math.pi * 3.01 * freq * t) * math.exp(-8 * t))
        buffer[start + i] += gain * env * v


def pad(freqs, length, rate):
    """A soft chord: detuned sines that swell in and fade out."""
    n = int(length * rate)
    fade = 0.6
    buffer = []
    for i in range(n):
        t = i / rate
        env = min(1.0, t / fade) * min(1.0, (length - t) / fade)
        v = 0.0
        for f in freqs:
            v += math.sin(2 * math.pi * f * t) + 0.5 * math.sin(2 * math.pi * f * 1.003 * t)
        buffer.append(env * v / len(freqs))
    return buffer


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


def wav_bytes(buffer, rate=RATE):
    data = io.BytesIO()
    with wave.open(data, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in buffer))
    return data.getvalue()


def ogg_bytes(buffer):
    """Ogg Vorbis through oggenc, a tenth the size of the WAV for the web bundle. A fixed stream
    serial number (oggenc picks a random one) keeps the file the same on every run."""
    if shutil.which("oggenc") is None:
        sys.exit("make_sounds.py: oggenc is missing (Debian package vorbis-tools; tools/setup.sh installs it)")
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "music.wav")
        encoded = os.path.join(scratch, "music.ogg")
        with open(source, "wb") as out:
            out.write(wav_bytes(buffer, MUSIC_RATE))
        # Nothing in the score sounds above 4 kHz (the highest overtone of the highest bell), so the
        # encoder spends no bits above 8 kHz.
        run = subprocess.run(["oggenc", "--quiet", f"--quality={OGG_QUALITY}", "--advanced-encode-option",
                              "lowpass_frequency=8", "--serial=24", "--output", encoded, source],
                             capture_output=True, text=True, check=False)
        if run.returncode != 0:
            sys.exit(f"make_sounds.py: oggenc failed: {run.stderr.strip()}")
        with open(encoded, "rb") as result:
            return result.read()


# The evening loop: 24 bars at 90 beats per minute, 64 s, in three sections of eight bars that
# never repeat a bar: the theme (A), a higher, flowing answer (B), and the theme recalled lower (C),
# whose last bar leads back into the first. Each bar is a chord and a melody of (beat, note, beats).
BEAT = 2 / 3  # seconds: 90 beats per minute
BEATS_PER_BAR = 4
BARS = [
    # A: the theme, sparse at first.
    (["C3", "E3", "G3", "B3"], [(0, "E5", 1.5), (1.5, "D5", 0.5), (2, "C5", 1), (3, "G4", 1)]),
    (["A2", "C3", "E3", "G3"], [(0, "A4", 1), (1, "C5", 1), (2, "E5", 2)]),
    (["F2", "A2", "C3", "E3"], [(0, "F5", 1), (1, "E5", 0.5), (1.5, "D5", 0.5), (2, "C5", 1.5), (3.5, "A4", 0.5)]),
    (["G2", "B2", "D3", "F3"], [(0, "B4", 1), (1, "D5", 1), (2, "G5", 2)]),
    (["C3", "E3", "G3", "D4"], [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1), (3, "B5", 0.5), (3.5, "G5", 0.5)]),
    (["E2", "G2", "B2", "D3"], [(0, "G5", 1.5), (1.5, "E5", 0.5), (2, "B4", 2)]),
    (["F2", "A2", "C3", "E3"], [(0, "A4", 1), (1, "C5", 1), (2, "F5", 1), (3, "E5", 1)]),
    (["G2", "B2", "D3", "E3"], [(0, "D5", 2), (2, "B4", 1), (3, "G4", 1)]),
    # B: the answer, higher, over the relative minor.
    (["A2", "C3", "E3", "G3"], [(0, "C6", 1), (1, "B5", 0.5), (1.5, "A5", 0.5), (2, "E5", 2)]),
    (["F2", "A2", "C3", "E3"], [(0, "F5", 1), (1, "A5", 1), (2, "C6", 1.5), (3.5, "A5", 0.5)]),
    (["C3", "E3", "G3", "B3"], [(0, "G5", 2), (2, "E5", 1), (3, "C5", 1)]),
    (["G2", "B2", "D3", "A3"], [(0, "D5", 1), (1, "G5", 1), (2, "B5", 2)]),
    (["D3", "F3", "A3", "C4"], [(0, "A5", 1), (1, "F5", 1), (2, "D5", 1), (3, "F5", 1)]),
    (["A2", "C3", "E3", "G3"], [(0, "E5", 1.5), (1.5, "C5", 0.5), (2, "A4", 2)]),
    (["F2", "A2", "C3", "E3"], [(0, "C5", 1), (1, "F5", 1), (2, "A5", 1), (3, "G5", 1)]),
    (["G2", "B2", "D3", "F3"], [(0, "G5", 1), (1, "F5", 1), (2, "D5", 2)]),
    # C: the theme recalled, settling, the last bar on the dominant so that the loop starts again.
    (["F2", "A2", "C3", "E3"], [(0, "A5", 1), (1, "G5", 0.5), (1.5, "F5", 0.5), (2, "C5", 2)]),
    (["G2", "B2", "D3", "F3"], [(0, "B4", 1), (1, "D5", 1), (2, "G5", 1.5), (3.5, "F5", 0.5)]),
    (["E2", "G2", "B2", "D3"], [(0, "E5", 1), (1, "G5", 1), (2, "B5", 2)]),
    (["A2", "C3", "E3", "G3"], [(0, "C6", 1), (1, "A5", 1), (2, "E5", 2)]),
    (["D3", "F3", "A3", "C4"], [(0, "F5", 1), (1, "E5", 0.5), (1.5, "D5", 0.5), (2, "A4", 2)]),
    (["G2", "B2", "D3", "F3"], [(0, "B4", 1), (1, "D5", 1), (2, "F5", 1), (3, "D5", 1)]),
    (["C3", "E3", "G3", "B3"], [(0, "C5", 2), (2, "E5", 1), (3, "G5", 1)]),
    (["G2", "B2", "D3", "E3"], [(0, "D5", 2), (2, "B4", 2)]),
]
SECTION_BARS = 8


class Loop:
    """A circular buffer: whatever rings past the end goes on at the beginning, so the loop has no
    seam. Tones are rendered once per pitch and kind and then added where they sound."""

    def __init__(self, seconds):
        self.samples = [0.0] * round(seconds * MUSIC_RATE)
        self._tones = {}

    def add(self, start_seconds, key, render, gain):
        tone = self._tones.get(key)
        if tone is None:
            tone = self._tones[key] = render()
        size = len(self.samples)
        start = round(start_seconds * MUSIC_RATE)
        samples = self.samples
        for i, v in enumerate(tone):
            samples[(start + i) % size] += gain * v


def tone_bell(freq, length, decay, attack):
    """A bell of the music, faded to nothing over its last 50 ms: cut where it still rang, it would
    tick."""
    buffer = [0.0] * int(length * MUSIC_RATE)
    bell(buffer, 0, freq, length, 1.0, decay=decay, attack=attack, rate=MUSIC_RATE)
    fade = int(0.05 * MUSIC_RATE)
    for i in range(fade):
        buffer[-1 - i] *= i / fade
    return buffer


def music(quiet):
    """The evening loop; `quiet` is the softer arrangement under the result windows: the theme's eight
    bars alone (a result is read in seconds, and a shorter loop decodes sooner as the game starts),
    the pads and the melody with gentler attacks, no pulse and no arpeggios."""
    bar_seconds = BEATS_PER_BAR * BEAT
    bars = BARS[:SECTION_BARS] if quiet else BARS
    loop = Loop(len(bars) * bar_seconds)
    rng = random.Random(24)  # the arpeggios' rests and their order: the same on every run
    for index, (chord, melody) in enumerate(bars):
        section, bar_in_section = divmod(index, SECTION_BARS)
        start = index * bar_seconds
        pad_length = bar_seconds + 0.8
        loop.add(start, ("pad", tuple(chord)), lambda c=chord: pad([note_hz(n) for n in c], pad_length, MUSIC_RATE),
                 0.3 if quiet else 0.35)
        attack = 0.03 if quiet else 0.004
        for at, name, beats in melody:
            # Long notes ring longer.
            decay = 2.6 - 0.4 * min(beats, 2)
            loop.add(start + at * BEAT, ("bell", name, decay, attack),
                     lambda n=name, d=decay: tone_bell(note_hz(n), 2.4, d, attack), 0.2 if quiet else 0.22)
        if quiet:
            continue
        # A low root as a soft pulse: once a bar as the theme begins, then on each half bar.
        root = note_hz(chord[0]) / 2
        for half in ((0,) if section == 0 and bar_in_section < 4 else (0, 2)):
            loop.add(start + half * BEAT, ("root", chord[0]), lambda f=root: tone_bell(f, 1.8, 2.5, 0.02), 0.25)
        # Soft broken chords above the melody: off the beat as the theme returns, in eighths through
        # the answer and the recall, thinning over the last two bars into the quiet start.
        if section == 0 and bar_in_section < 4:
            continue
        steps = [s + 0.5 for s in range(4)] if section == 0 else [s / 2 for s in range(8)]
        rest_chance = 0.5 if index >= len(BARS) - 2 else 0.2
        upper = [n[:-1] + "5" for n in chord[1:]]
        for step in steps:
            if rng.random() < rest_chance:
                continue
            name = rng.choice(upper)
            loop.add(start + step * BEAT, ("sparkle", name), lambda n=name: tone_bell(note_hz(n), 1.0, 4.5, 0.003),
                     0.06)
    return normalise(loop.samples, 0.28 if quiet else 0.7)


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


def sounds():
    """Every file of assets/Sounds/ by name, as the bytes the script makes."""
    return {
        "Background.ogg": ogg_bytes(music(quiet=False)),
        "BackgroundQuiet.ogg": ogg_bytes(music(quiet=True)),
        "ButtonClick.wav": wav_bytes(tick(1250.0, 0.07, 1)),
        "Tap.wav": wav_bytes(tick(820.0, 0.05, 2)),
        "Open.wav": wav_bytes(chime("E5", "B5", 0.55)),
        "Close.wav": wav_bytes(chime("B5", "E5", 0.45)),
        "Swipe.wav": wav_bytes(glide(520.0, 980.0, 0.16, 0.45)),
        "UnitEnter.wav": wav_bytes([v * 0.5 for v in tick(600.0, 0.04, 3)]),
        "GoalComplete.wav": wav_bytes(notes([(0.0, "C6"), (0.07, "E6"), (0.14, "G6")], 0.6, 0.55, 7.0)),
        "LevelWon.wav": wav_bytes(notes([(0.0, "G5"), (0.12, "C6"), (0.24, "E6"), (0.36, "G6"), (0.48, "C6"),
                                         (0.48, "E6"), (0.48, "C7")], 1.4, 0.6, 3.5)),
        "LevelLost.wav": wav_bytes(notes([(0.0, "E5"), (0.22, "B4")], 0.9, 0.4, 5.0)),
    }


def main():
    check = "--check" in sys.argv[1:]
    made = sounds()
    if not check:
        os.makedirs(OUT, exist_ok=True)
        for name, data in made.items():
            with open(os.path.join(OUT, name), "wb") as out:
                out.write(data)
            print(f"{os.path.join(OUT, name)}: {len(data)} bytes")
        return 0
    differs = []
    for name, data in made.items():
        path = os.path.join(OUT, name)
        try:
            with open(path, "rb") as committed:
                if committed.read() != data:
                    differs.append(path)
        except FileNotFoundError:
            differs.append(path)
    for path in differs:
        print(f"{path} differs from what tools/make_sounds.py makes: run it and commit the sounds", file=sys.stderr)
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
