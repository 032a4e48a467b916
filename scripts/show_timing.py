"""The bundled show's tempo and form, the one place the scripts that compose
its pictures (make_show.py) and its music (make_music.py) take them from:
128 beats per minute, four beats a bar, sections of eight bars.
"""

BPM = 128
BEATS_PER_BAR = 4
BARS_PER_SECTION = 8

# The complete show, section by section, and the short loop made of two of them.
SECTIONS = ["intro", "build", "drop", "breakdown", "climax", "outro"]
LOOP_SECTIONS = ["drop", "climax"]
SHOW_BARS = len(SECTIONS) * BARS_PER_SECTION  # 48 bars, 90 s
LOOP_BARS = len(LOOP_SECTIONS) * BARS_PER_SECTION  # 16 bars, 30 s

# The complete show's last bars, over which its music fades to silence.
FADE_OUT_BARS = 3

# The music counts in seconds; the sequences in whole milliseconds, which the tempo divides exactly.
BEAT_SECONDS = 60.0 / BPM
BAR_SECONDS = BEATS_PER_BAR * BEAT_SECONDS
BAR_MS = 60000 * BEATS_PER_BAR // BPM  # 1875
assert BAR_MS * BPM == 60000 * BEATS_PER_BAR, "a bar must last whole milliseconds"
SECTION_MS = BARS_PER_SECTION * BAR_MS  # 15000


def first_bar(section):
    """The bar of the complete show on which the named section begins."""
    return SECTIONS.index(section) * BARS_PER_SECTION
