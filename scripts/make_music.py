#!/usr/bin/env python3
# Makes the bundled show's music, data/music.ogg: a loopable groove of 40 bars
# at 128 beats per minute (75 s, the length of the complete show) in A minor - pads, a bass line, an
# arpeggio with a stereo echo, and a beat. Python 3 standard library only; it
# writes a 44.1 kHz 16-bit stereo WAV, which oggenc then encodes:
#
#   python3 scripts/make_music.py /tmp/music.wav
#   oggenc -q 2 -o data/music.ogg /tmp/music.wav
#
# (or: python3 scripts/make_music.py /tmp/music.wav --encode data/music.ogg)
#
# Every sound that rings past the last bar is added back at the start, so the
# end runs seamlessly into the beginning when the show loops. The output is the
# same on every run (fixed noise seed).

import array
import math
import random
import subprocess
import sys
import wave

RATE = 44100
BPM = 128
BEAT = 60.0 / BPM
BAR = 4 * BEAT
BARS = 40
TOTAL = int(round(BARS * BAR * RATE))

# Am, F, C, G: (bass root as a MIDI note, chord tones for the pads and the arpeggio).
CHORDS = [
    (45, [57, 60, 64, 69]),  # A minor
    (41, [57, 60, 65, 69]),  # F major
    (48, [55, 60, 64, 67]),  # C major
    (43, [55, 59, 62, 67]),  # G major
]


def freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def saw_table(harmonics, size=2048):
    """One cycle of a band-limited sawtooth (soft-edged: harmonics fall off as 1/n^1.3)."""
    table = [0.0] * size
    for n in range(1, harmonics + 1):
        amp = 1.0 / n ** 1.3
        for i in range(size):
            table[i] += amp * math.sin(2 * math.pi * n * i / size)
    peak = max(abs(v) for v in table)
    return [v / peak for v in table]


PAD_TABLE = saw_table(7)
SINE_TABLE = [math.sin(2 * math.pi * i / 2048) for i in range(2048)]


class Track:
    """A stereo buffer of the whole loop; sounds are added with wrap-around."""

    def __init__(self):
        self.left = array.array("d", bytes(8 * TOTAL))
        self.right = array.array("d", bytes(8 * TOTAL))

    def add(self, start, left, right, gain_l=1.0, gain_r=1.0):
        L, R = self.left, self.right
        pos = start % TOTAL
        for i in range(len(left)):
            L[pos] += left[i] * gain_l
            R[pos] += right[i] * gain_r
            pos += 1
            if pos == TOTAL:
                pos = 0


def oscillate(table, hz, length, phase=0.0):
    size = len(table)
    inc = hz * size / RATE
    p = phase * size
    out = [0.0] * length
    for i in range(length):
        out[i] = table[int(p) & (size - 1)]
        p += inc
    return out


def lowpass(samples, cutoff):
    a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y += a * (x - y)
        out[i] = y
    return out


def envelope(length, attack, release_start, release):
    """Linear attack, hold, then exponential release from release_start (all in samples)."""
    env = [0.0] * length
    for i in range(length):
        if i < attack:
            v = i / attack
        elif i < release_start:
            v = 1.0
        else:
            v = math.exp(-(i - release_start) / release)
        env[i] = v
    return env


def fade_tail(samples, seconds=0.02):
    """Fades the last moments out, so that cutting a sound off does not click."""
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[len(samples) - 1 - i] *= i / n
    return samples


# ---- Sounds, each rendered once and reused ----

def pad_bar(tones):
    """One bar of a chord: two slightly detuned voices per tone, spread left and right."""
    length = int((BAR + 1.2) * RATE)
    env = envelope(length, int(0.35 * RATE), int(BAR * RATE), 0.35 * RATE)
    left = [0.0] * length
    right = [0.0] * length
    for k, note in enumerate(tones):
        f = freq(note)
        a = oscillate(PAD_TABLE, f * 1.003, length, 0.1 * k)
        b = oscillate(PAD_TABLE, f * 0.997, length, 0.37 * k)
        for i in range(length):
            left[i] += 0.7 * a[i] + 0.3 * b[i]
            right[i] += 0.3 * a[i] + 0.7 * b[i]
    left = lowpass(left, 1400)
    right = lowpass(right, 1400)
    for i in range(length):
        left[i] *= env[i] * 0.09
        right[i] *= env[i] * 0.09
    return fade_tail(left), fade_tail(right)


def bass_note(note, beats):
    """A round bass note: sine plus a little second harmonic, with a soft pluck."""
    length = int(beats * BEAT * RATE)
    f = freq(note)
    fund = oscillate(SINE_TABLE, f, length)
    second = oscillate(SINE_TABLE, 2 * f, length)
    env = envelope(length, int(0.004 * RATE), int(0.05 * RATE), 0.45 * beats * BEAT * RATE)
    tail = int(0.01 * RATE)
    out = [0.0] * length
    for i in range(length):
        fade = min(1.0, (length - i) / tail)
        out[i] = (fund[i] + 0.35 * second[i]) * env[i] * fade * 0.34
    return out


def bass_bar(root):
    """Eighth notes: root, root, octave, root, fifth, root, octave, fifth."""
    pattern = [0, 0, 12, 0, 7, 0, 12, 7]
    bar = [0.0] * int(BAR * RATE)
    for step, interval in enumerate(pattern):
        note = bass_note(root + interval, 0.5)
        start = int(step * 0.5 * BEAT * RATE)
        for i in range(len(note)):
            if start + i < len(bar):
                bar[start + i] += note[i]
    return bar


def pluck(note):
    length = int(0.5 * RATE)
    f = freq(note)
    a = oscillate(SINE_TABLE, f, length)
    b = oscillate(SINE_TABLE, 3 * f, length)
    env = envelope(length, int(0.002 * RATE), int(0.002 * RATE), 0.09 * RATE)
    return fade_tail([(a[i] + 0.2 * b[i]) * env[i] * 0.11 for i in range(length)])


def arp_bar(tones):
    """Sixteenth notes up and down the chord, an octave higher, ping-ponging left and right."""
    order = [0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 3, 1, 2, 0, 2]
    length = int((BAR + 0.5) * RATE)
    left = [0.0] * length
    right = [0.0] * length
    for step, k in enumerate(order):
        note = pluck(tones[k] + 12)
        start = int(step * 0.25 * BEAT * RATE)
        gl, gr = (0.8, 0.45) if step % 2 == 0 else (0.45, 0.8)
        for i in range(len(note)):
            left[start + i] += note[i] * gl
            right[start + i] += note[i] * gr
    return left, right


def kick():
    length = int(0.4 * RATE)
    out = [0.0] * length
    phase = 0.0
    for i in range(length):
        t = i / RATE
        f = 45 + 85 * math.exp(-t * 28)
        phase += 2 * math.pi * f / RATE
        out[i] = math.sin(phase) * math.exp(-t * 9) * 0.55
    return fade_tail(out)


def snare(rng):
    length = int(0.25 * RATE)
    noise = lowpass([rng.uniform(-1, 1) for _ in range(length)], 5000)
    out = [0.0] * length
    for i in range(length):
        t = i / RATE
        tone = math.sin(2 * math.pi * 185 * t) * math.exp(-t * 30)
        out[i] = (0.55 * noise[i] * math.exp(-t * 18) + 0.35 * tone) * 0.38
    return fade_tail(out)


def hat(rng, decay):
    length = int(0.12 * RATE) if decay > 20 else int(0.35 * RATE)
    raw = [rng.uniform(-1, 1) for _ in range(length)]
    low = lowpass(raw, 6000)
    return fade_tail([(raw[i] - low[i]) * math.exp(-i / RATE * decay) * 0.16 for i in range(length)])


def mix_into(bar, sound, start):
    for i in range(len(sound)):
        if start + i < len(bar):
            bar[start + i] += sound[i]


def drum_bar(rng, full):
    """Kick on 1 and 3 (and the 'and' of 3), snare on 2 and 4, eighth hats with an open one."""
    bar = [0.0] * int((BAR + 0.4) * RATE)
    eighth = 0.5 * BEAT
    k, s = kick(), snare(rng)
    closed, opened = hat(rng, 45), hat(rng, 9)
    for pos in (0, 4, 5) if full else (0, 4):
        mix_into(bar, k, int(pos * eighth * RATE))
    if full:
        for pos in (2, 6):
            mix_into(bar, s, int(pos * eighth * RATE))
    for pos in range(8):
        mix_into(bar, opened if pos == 7 and full else closed, int(pos * eighth * RATE))
    return bar


def echo(track, delay_s, feedback, wet):
    """A ping-pong echo over the whole loop, wrapping around so the loop stays seamless."""
    d = int(delay_s * RATE)
    L, R = track.left, track.right
    bl = array.array("d", L)
    br = array.array("d", R)
    # Two passes round the loop let the echoes of the last bars reach the start.
    for _ in range(2):
        for i in range(TOTAL):
            j = i - d
            bl[i] = L[i] + feedback * br[j]
            br[i] = R[i] + feedback * bl[j]
    for i in range(TOTAL):
        L[i] += wet * br[i]
        R[i] += wet * bl[i]


def bar_start(n):
    return int(round(n * BAR * RATE))


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: make_music.py OUT.wav [--encode OUT.ogg]")
    rng = random.Random(2026)

    pads = [pad_bar(tones) for _, tones in CHORDS]
    basses = [bass_bar(root) for root, _ in CHORDS]
    arps = [arp_bar(tones) for _, tones in CHORDS]
    drums_full = drum_bar(rng, True)
    drums_light = drum_bar(rng, False)

    pad_track, bass_track, arp_track, drum_track = Track(), Track(), Track(), Track()
    # Bars 0-7: pads and bass with light hats; 8-23: everything; 24-27: the beat
    # drops out under the arpeggio; 28-39: everything again, leading back to bar 0.
    for n in range(BARS):
        c = n % 4
        start = bar_start(n)
        pad_track.add(start, *pads[c])
        bass_track.add(start, basses[c], basses[c])
        if n >= 8:
            arp_track.add(start, *arps[c])
        if 8 <= n < 24 or n >= 28:
            drum_track.add(start, drums_full, drums_full, 1.0, 0.92)
        elif n < 8:
            drum_track.add(start, drums_light, drums_light, 0.6, 0.7)
    echo(arp_track, 0.75 * BEAT, 0.35, 0.5)

    left = array.array("d", bytes(8 * TOTAL))
    right = array.array("d", bytes(8 * TOTAL))
    for t in (pad_track, bass_track, arp_track, drum_track):
        for i in range(TOTAL):
            left[i] += t.left[i]
            right[i] += t.right[i]

    peak = max(max(abs(v) for v in left), max(abs(v) for v in right))
    scale = 0.89 / peak * 32767  # about -1 dBFS
    pcm = array.array("h", bytes(4 * TOTAL))
    for i in range(TOTAL):
        pcm[2 * i] = int(round(left[i] * scale))
        pcm[2 * i + 1] = int(round(right[i] * scale))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(sys.argv[1], "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())

    if len(sys.argv) >= 4 and sys.argv[2] == "--encode":
        subprocess.run(["oggenc", "-Q", "-q", "2", "-o", sys.argv[3], sys.argv[1]], check=True)


if __name__ == "__main__":
    main()
