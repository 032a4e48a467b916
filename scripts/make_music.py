#!/usr/bin/env python3
# Makes the bundled show's music: a 90-second track in A minor, composed to the
# storyboard in docs/SHOW.md, and a 30-second loop for the short show. The
# tempo and the form (scripts/show_timing.py) are the show's: 128 beats per
# minute, one bar = 1875 ms, eight bars = 15 s.
#
#   python3 scripts/make_music.py            # writes data/music.ogg and data/music_loop.ogg
#   python3 scripts/make_music.py --wav DIR  # also keeps the WAV masters in DIR
#
# Sections of the long track (bars of 1875 ms):
#   bars  0- 7   0-15 s  intro      pad and sub swell in, filtered arpeggio, riser into bar 8
#   bars  8-15  15-30 s  build      kick on every beat, hats, rolling bass; snare roll in bar 15
#   bars 16-23  30-45 s  drop       full beat, side-chained pads, stabs, crash on every 4th bar
#   bars 24-31  45-60 s  breakdown  no drums: pads, bells, slow arpeggio; riser in bars 30-31
#   bars 32-39  60-75 s  climax     everything, with the lead melody
#   bars 40-47  75-90 s  outro      the beat thins out, the pad fades to silence in the last bars
# The loop (16 bars, exactly 30 s) is the drop followed by the climax; every
# sound that rings past its end (echo, tails) is added back at its start, so
# it runs into itself without a seam. The long track fades to silence and its
# tails wrap to the start the same way, so it loops too.
#
# Mastering: the mix is brought to -14 LUFS integrated (ITU-R BS.1770 gating,
# measured here) and a look-ahead limiter keeps the true peak (4x oversampled)
# under -1.5 dBTP before encoding; the script prints both figures, and those
# of the encoded files as ffmpeg's EBU R128 meter reads them.
#
# Needs python3-numpy and oggenc (vorbis-tools). The output is the same on
# every run (fixed noise seed).

import math
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

from show_timing import BAR_SECONDS as BAR
from show_timing import BARS_PER_SECTION, BEATS_PER_BAR, FADE_OUT_BARS, LOOP_BARS, LOOP_SECTIONS, SECTIONS, SHOW_BARS
from show_timing import BEAT_SECONDS as BEAT

RATE = 44100
TARGET_LUFS = -14.0
PEAK_CEILING_DB = -1.5

# Am, F, C, G, then Am, F, G, E for the second half of every 8 bars.
CHORDS = [
    (45, [57, 60, 64, 69]),  # A minor
    (41, [57, 60, 65, 69]),  # F major
    (48, [55, 60, 64, 67]),  # C major
    (43, [55, 59, 62, 67]),  # G major
    (45, [57, 60, 64, 69]),  # A minor
    (41, [57, 60, 65, 69]),  # F major
    (43, [55, 59, 62, 67]),  # G major
    (40, [56, 59, 64, 68]),  # E major
]

# Lead melody of the climax, one list per bar: (beat, length in beats, MIDI note).
LEAD = [
    [(0, 1.5, 76), (1.5, 0.5, 74), (2, 1, 72), (3, 1, 71)],
    [(0, 2, 72), (2, 1, 69), (3, 1, 72)],
    [(0, 1.5, 79), (1.5, 0.5, 76), (2, 2, 72)],
    [(0, 1, 74), (1, 1, 71), (2, 2, 67)],
    [(0, 1.5, 76), (1.5, 0.5, 77), (2, 1, 76), (3, 1, 74)],
    [(0, 2, 72), (2, 1, 74), (3, 1, 76)],
    [(0, 1.5, 74), (1.5, 0.5, 72), (2, 2, 71)],
    [(0, 3, 68), (3, 1, 71)],
]


def freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def seconds(n):
    return int(round(n * RATE))


def t_axis(length):
    return np.arange(length) / RATE


def saw(hz, length, phase=0.0):
    """A band-limited sawtooth (additive, harmonics up to 12 kHz)."""
    t = t_axis(length)
    out = np.zeros(length)
    n = 1
    while n * hz < 12000 and n <= 40:
        out += np.sin(2 * np.pi * n * hz * t + phase * n) / n
        n += 1
    return out * 0.6


def lowpass(x, cutoff):
    """A gentle low-pass made in the frequency domain (12 dB per octave, no phase shift)."""
    spec = np.fft.rfft(x, axis=0)
    f = np.fft.rfftfreq(x.shape[0], 1 / RATE)
    resp = 1.0 / (1.0 + (f / cutoff) ** 2)
    if x.ndim == 2:
        resp = resp[:, None]
    return np.fft.irfft(spec * resp, n=x.shape[0], axis=0)


def highpass(x, cutoff):
    return x - lowpass(x, cutoff)


def env_adsr(length, attack, release):
    """Linear attack, hold, linear release over the last `release` seconds."""
    env = np.ones(length)
    a = max(1, seconds(attack))
    r = max(1, seconds(release))
    env[:a] = np.linspace(0, 1, a)[: min(a, length)]
    env[-r:] *= np.linspace(1, 0, r)[-min(r, length):]
    return env


class Track:
    """A stereo buffer; sounds are added with wrap-around so tails reach the start."""

    def __init__(self, bars):
        self.total = seconds(bars * BAR)
        self.buf = np.zeros((self.total, 2))

    def add(self, start_s, sound, pan=0.0, gain=1.0):
        if sound.ndim == 1:
            left = math.cos((pan + 1) * math.pi / 4) * math.sqrt(2)
            right = math.sin((pan + 1) * math.pi / 4) * math.sqrt(2)
            sound = np.stack([sound * left, sound * right], axis=1)
        start = seconds(start_s) % self.total
        n = sound.shape[0]
        idx = (start + np.arange(n)) % self.total
        np.add.at(self.buf, idx, sound * gain)


# ---- Instruments ----

def kick():
    n = seconds(0.42)
    t = t_axis(n)
    f = 46 + 110 * np.exp(-t * 30)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    click = np.exp(-t * 400) * 0.3
    return (np.sin(phase) * np.exp(-t * 7.5) + click) * env_adsr(n, 0.001, 0.03)


def snare(rng):
    n = seconds(0.3)
    t = t_axis(n)
    noise = highpass(lowpass(rng.uniform(-1, 1, n), 7000), 900)
    tone = np.sin(2 * np.pi * 190 * t) * np.exp(-t * 35)
    return (noise * np.exp(-t * 16) * 0.8 + tone * 0.5) * env_adsr(n, 0.001, 0.03)


def hat(rng, decay, length=0.15):
    n = seconds(length)
    t = t_axis(n)
    return highpass(rng.uniform(-1, 1, n), 7500) * np.exp(-t * decay) * env_adsr(n, 0.0005, 0.01)


def crash(rng):
    n = seconds(2.5)
    t = t_axis(n)
    return highpass(rng.uniform(-1, 1, (n, 2)), 4000) * (np.exp(-t * 1.6) * env_adsr(n, 0.001, 0.2))[:, None]


def riser(rng, bars):
    """Noise that opens and grows over `bars` bars and stops on the next downbeat."""
    n = seconds(bars * BAR)
    t = t_axis(n)
    ramp = (t / t[-1]) ** 2
    noise = rng.uniform(-1, 1, (n, 2))
    # Three bands faded in one after another give a sweep without a time-varying filter.
    low = lowpass(noise, 800)
    mid = highpass(lowpass(noise, 3500), 800)
    high = highpass(noise, 3500)
    w1 = np.clip(1.5 - 2 * ramp, 0, 1)
    w2 = np.clip(2 * ramp, 0, 1) * np.clip(2 - 2 * ramp, 0.3, 1)
    w3 = np.clip(2 * ramp - 0.8, 0, 1)
    sweep = low * w1[:, None] + mid * w2[:, None] + high * w3[:, None]
    return sweep * (ramp * env_adsr(n, 0.01, 0.01))[:, None]


def pad(tones, bars, cutoff):
    """A chord of detuned saws, spread left and right, softened by a low-pass."""
    n = seconds(bars * BAR + 0.6)
    out = np.zeros((n, 2))
    for k, note in enumerate(tones):
        f = freq(note)
        out[:, 0] += saw(f * 1.004, n, 0.3 * k) * 0.7 + saw(f * 0.996, n, 1.1 * k) * 0.3
        out[:, 1] += saw(f * 1.004, n, 0.3 * k) * 0.3 + saw(f * 0.996, n, 1.1 * k) * 0.7
    out = lowpass(out, cutoff)
    return out * env_adsr(n, 0.25, 0.6)[:, None] * 0.16


def bass_note(note, beats, bright):
    n = seconds(beats * BEAT)
    t = t_axis(n)
    f = freq(note)
    tone = np.sin(2 * np.pi * f * t) + bright * lowpass(saw(f, n), 600 + 900 * bright)
    return tone * np.exp(-t * 2.5) * env_adsr(n, 0.004, 0.02) * 0.42


def bell(note):
    n = seconds(1.6)
    t = t_axis(n)
    f = freq(note)
    tone = np.sin(2 * np.pi * f * t) + 0.4 * np.sin(2 * np.pi * f * 2.76 * t) * np.exp(-t * 6)
    return tone * np.exp(-t * 2.8) * env_adsr(n, 0.002, 0.1) * 0.22


def pluck(note, cutoff):
    n = seconds(0.35)
    t = t_axis(n)
    return lowpass(saw(freq(note), n), cutoff) * np.exp(-t * 14) * env_adsr(n, 0.002, 0.02) * 0.22


def lead_note(note, beats):
    n = seconds(beats * BEAT)
    t = t_axis(n)
    f = freq(note)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t * 3, 0, 1)
    phase = 2 * np.pi * f * np.cumsum(vib) / RATE
    tone = np.zeros(n)
    for k in (1, 3, 5, 7):  # a soft square
        tone += np.sin(k * phase) / k
    tone += 0.5 * np.sin(phase * 1.005)
    return lowpass(tone, 3000) * env_adsr(n, 0.01, 0.08) * 0.2


def stab(tones):
    n = seconds(0.3)
    t = t_axis(n)
    out = sum(saw(freq(x + 12), n) for x in tones)
    return lowpass(out, 2500) * np.exp(-t * 9) * env_adsr(n, 0.002, 0.03) * 0.12


def ping_pong(buf, delay_s, feedback, wet, passes=8):
    """A stereo echo that wraps around the buffer (a loop's echoes reach its start)."""
    d = seconds(delay_s)
    out = np.zeros_like(buf)
    cur = buf.copy()
    for _ in range(passes):
        cur = np.roll(cur[:, ::-1], d, axis=0) * feedback
        out += cur
    return buf + wet * out / feedback


def sidechain(total, bars_with_kick, depth):
    """A gain curve that ducks under every kick of the bars that have one."""
    g = np.ones(total)
    n = seconds(BEAT)
    shape = 1 - depth * np.exp(-t_axis(n) * 9)
    for bar in bars_with_kick:
        for beat in range(BEATS_PER_BAR):
            s = seconds((bar * BEATS_PER_BAR + beat) * BEAT)
            e = min(total, s + n)
            g[s:e] = shape[: e - s]
    return g


# ---- Arrangement ----

def arrange(sections, bars, fade_out_bars=0):
    """Renders the bars listed in `sections`: bar number -> section name."""
    rng = np.random.default_rng(2026)
    drums, bass, pads, arp, bells, lead, fx = (Track(bars) for _ in range(7))
    k, sn = kick(), snare(rng)
    closed, opened = hat(rng, 60), hat(rng, 9, 0.4)
    kick_bars = []
    for bar in range(bars):
        sec, pos = sections[bar]  # section name, bar within the section
        start = bar * BAR
        root, tones = CHORDS[bar % 8]
        beat = lambda b: start + b * BEAT  # noqa: E731
        full = sec in ("drop", "climax")
        # Pads everywhere (brighter in the loud sections); a sub root in the intro.
        cutoff = {"intro": 500 + 120 * pos, "build": 1400, "drop": 2600, "breakdown": 1100,
                  "climax": 3000, "outro": 1600}[sec]
        pads.add(start, pad(tones, 1, cutoff), gain=1.0 if sec != "intro" else 0.4 + 0.08 * pos)
        if sec == "intro":
            bass.add(start, np.sin(2 * np.pi * freq(root) * t_axis(seconds(BAR)))
                     * env_adsr(seconds(BAR), 0.3, 0.3) * 0.25)
        # Drums.
        if sec in ("build", "drop", "climax") or (sec == "outro" and pos < 6):
            kick_bars.append(bar)
            for b in range(4):
                drums.add(beat(b), k, gain=0.95)
            hats = range(8) if sec != "build" or pos >= 2 else (1, 3, 5, 7)
            for h in hats:
                sound = opened if (h % 2 == 1 and full) else closed
                drums.add(beat(h / 2), sound, pan=0.3 if h % 2 else -0.2, gain=0.22 if h % 2 else 0.12)
            if full or (sec == "build" and pos >= 4) or sec == "outro":
                for b in (1, 3):
                    drums.add(beat(b), sn, gain=0.55)
            if full:
                for h in range(16):
                    drums.add(beat(h / 4), closed, pan=0.5, gain=0.06)
        if sec == "build" and pos == 7:
            for s in range(16):
                drums.add(beat(s / 4), sn, gain=0.15 + 0.4 * s / 16)
        if full and pos % 4 == 0:
            fx.add(start, crash(rng), gain=0.28)
        if (sec == "build" and pos == 0) or (sec == "outro" and pos == 0):
            fx.add(start, crash(rng), gain=0.22)
        # Risers into the build, the climax and back to the top of the loop.
        if (sec == "intro" and pos == 6) or (sec == "breakdown" and pos == 6):
            fx.add(start, riser(rng, 2), gain=0.22)
        # Bass: eighths with the off-beat accent in the loud parts, held roots in the breakdown.
        if sec in ("build", "drop", "climax") or (sec == "outro" and pos < 6):
            for e in range(8):
                note = root + (12 if e in (3, 7) and full else 0)
                bass.add(beat(e / 2), bass_note(note, 0.5, 0.7 if full else 0.35),
                         gain=1.0 if e % 2 else 0.75)
        elif sec == "breakdown":
            bass.add(start, bass_note(root, 4, 0.1) * np.linspace(1, 0.6, seconds(4 * BEAT)), gain=0.8)
        # Arpeggio: sixteenths over the chord, opening up through the intro.
        if sec in ("intro", "build", "drop", "climax") or (sec == "breakdown" and pos >= 4):
            order = [0, 1, 2, 3, 2, 1, 3, 2, 0, 1, 2, 3, 1, 2, 3, 1]
            step = 1 if sec != "breakdown" else 2
            arp_cut = {"intro": 700 + 250 * pos, "build": 2600, "drop": 4000, "climax": 4500,
                       "breakdown": 1800}[sec]
            for s in range(0, 16, step):
                arp.add(beat(s / 4), pluck(tones[order[s]] + 12, arp_cut),
                        pan=-0.6 if s % 2 == 0 else 0.6, gain=0.8 if sec != "intro" else 0.6)
        # Stabs on the off-beats of the drop.
        if sec == "drop":
            for b in (0.5, 1.75, 2.5):
                fx.add(beat(b), stab(tones), gain=0.9)
        # Bells in the breakdown, a lead in the climax.
        if sec == "breakdown":
            for b, idx in ((0, 3), (1.5, 2), (3, 1)):
                bells.add(beat(b), bell(tones[idx] + 12), pan=0.4 if idx % 2 else -0.4)
        if sec == "climax":
            for b, length, note in LEAD[pos]:
                lead.add(beat(b), lead_note(note, length))

    arp.buf = ping_pong(arp.buf, 0.75 * BEAT, 0.4, 0.45)
    bells.buf = ping_pong(bells.buf, 1.5 * BEAT, 0.45, 0.5)
    lead.buf = ping_pong(lead.buf, 0.75 * BEAT, 0.3, 0.3)
    duck = sidechain(pads.total, kick_bars, 0.6)[:, None]
    mix = drums.buf + bass.buf * duck + pads.buf * duck + arp.buf * (0.5 + 0.5 * duck) \
        + bells.buf + lead.buf + fx.buf
    if fade_out_bars:
        n = seconds(fade_out_bars * BAR)
        mix[-n:] *= np.linspace(1, 0, n)[:, None] ** 1.5
    return mix


# ---- Loudness (ITU-R BS.1770-4) and peaks ----

def k_weight(x):
    """The K-weighting pre-filter and RLB high-pass, applied as their magnitude response."""
    f = np.fft.rfftfreq(x.shape[0], 1 / RATE)
    z = np.exp(-2j * np.pi * f / 48000.0)  # the standard's coefficients are given for 48 kHz

    def biquad(b, a):
        return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)

    # Evaluated at the same analogue frequencies: a rate change moves the shelf by < 0.1 dB.
    shelf = biquad([1.53512485958697, -2.69169618940638, 1.19839281085285],
                   [1.0, -1.69065929318241, 0.73248077421585])
    rlb = biquad([1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621])
    spec = np.fft.rfft(x, axis=0) * np.abs(shelf * rlb)[:, None]
    return np.fft.irfft(spec, n=x.shape[0], axis=0)


def integrated_loudness(x):
    y = k_weight(x)
    block, hop = seconds(0.4), seconds(0.1)
    powers = []
    for s in range(0, y.shape[0] - block + 1, hop):
        powers.append(np.mean(y[s:s + block] ** 2, axis=0).sum())
    powers = np.array(powers)
    loud = -0.691 + 10 * np.log10(np.maximum(powers, 1e-12))
    gated = powers[loud > -70]
    rel = -0.691 + 10 * np.log10(gated.mean()) - 10
    gated = powers[(loud > -70) & (loud > rel)]
    return -0.691 + 10 * np.log10(gated.mean())


def true_peak_db(x):
    """The peak of the signal oversampled four times (FFT interpolation of the loop)."""
    n = x.shape[0]
    spec = np.fft.rfft(x, axis=0)
    up = np.fft.irfft(spec, n=4 * n, axis=0) * 4
    return 20 * np.log10(np.max(np.abs(up)))


def limit(x, ceiling_db):
    """A look-ahead peak limiter: gain follows the peak envelope with a fast attack, slow release."""
    ceiling = 10 ** (ceiling_db / 20)
    look = seconds(0.005)
    peak = np.max(np.abs(x), axis=1)
    # The peak over the look-ahead window, then a smooth release.
    from numpy.lib.stride_tricks import sliding_window_view
    padded = np.concatenate([peak, peak[:look]])
    win = sliding_window_view(padded, look + 1).max(axis=1)[: x.shape[0]]
    need = np.minimum(1.0, ceiling / np.maximum(win, 1e-9))
    # Release: the gain recovers at most 1 dB per 60 ms (a running minimum through a decay).
    rec = 10 ** (1 / 20 / seconds(0.06))
    values = need.tolist()
    g = 1.0
    for i, v in enumerate(values):  # a plain loop over a list: a few seconds for 90 s
        g = min(v, g * rec, 1.0)
        values[i] = g
    gain = np.array(values)
    # Smooth the attack so the gain does not click.
    kernel = np.hanning(2 * look + 1)
    kernel /= kernel.sum()
    gain = np.minimum(gain, np.convolve(gain, kernel, mode="same"))
    return x * gain[:, None]


def master(mix, name):
    gain_db = 0.0
    out = mix
    for _ in range(6):
        lufs = integrated_loudness(mix * 10 ** (gain_db / 20))
        gain_db += TARGET_LUFS - lufs
        out = limit(mix * 10 ** (gain_db / 20), PEAK_CEILING_DB - 0.3)
        final = integrated_loudness(out)
        if abs(final - TARGET_LUFS) < 0.1:
            break
        gain_db += TARGET_LUFS - final
    print("%s: %.2f LUFS integrated, true peak %.2f dBTP (before encoding)"
          % (name, integrated_loudness(out), true_peak_db(out)))
    return out


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def main():
    args = sys.argv[1:]
    keep = args[args.index("--wav") + 1] if "--wav" in args else None
    out_dir = "data"

    def bars_of(sections):  # (section name, bar within the section) for each bar
        return [(name, b) for name in sections for b in range(BARS_PER_SECTION)]

    jobs = [("music.ogg", arrange(bars_of(SECTIONS), SHOW_BARS, fade_out_bars=FADE_OUT_BARS)),
            ("music_loop.ogg", arrange(bars_of(LOOP_SECTIONS), LOOP_BARS))]

    with tempfile.TemporaryDirectory() as tmp:
        for name, mix in jobs:
            mastered = master(mix, name)
            wav = os.path.join(keep or tmp, name.replace(".ogg", ".wav"))
            write_wav(wav, mastered)
            subprocess.run(["oggenc", "-Q", "-q", "5", "-o", os.path.join(out_dir, name), wav], check=True)
            measure(os.path.join(out_dir, name))


def measure(path):
    """The encoded file through ffmpeg's EBU R128 meter (integrated loudness, true peak), when ffmpeg is there."""
    try:
        run = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true",
                              "-f", "null", "-"], capture_output=True, text=True)
    except FileNotFoundError:
        return
    summary = run.stderr[run.stderr.rfind("Summary:"):]
    loud = [line.split()[1] for line in summary.splitlines() if line.strip().startswith("I:")]
    peak = [line.split()[1] for line in summary.splitlines() if line.strip().startswith("Peak:")]
    if loud and peak:
        print("%s: %s LUFS integrated, true peak %s dBTP (ffmpeg ebur128)" % (path, loud[0], peak[0]))


if __name__ == "__main__":
    main()
