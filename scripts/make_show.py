#!/usr/bin/env python3
"""Writes the bundled show's presets, sequences, timing events and reactions into data/.

The storyboard is docs/SHOW.md; this script is its score. Each preset below is
a dictionary of the parameters that differ from BASE (by the names of the
parameter borders file), and each sequence entry names a preset, a window on
the music's bars and the clock the preset runs on. The preset files are
written exactly as the tweak window's "save" writes them, so a preset saved
from the tweak window differs from the bundled one only where it was edited.

    python3 scripts/make_show.py [data folder]   (default: data)

Music: the tempo and the form are scripts/show_timing.py's (the music script
takes them from there too): 128 beats per minute, a bar is 1875 ms and a
section eight bars (15 s).

Clocks. The oscillators of a preset run on the entry time of its sequence
entry. LOCAL (time factor 0, step modulation of 1 ms by 1 ms) makes the entry
time the milliseconds since the entry's window opened: every window opens on
a bar, so an oscillator with x = BEAT_X and formula 4 peaks on every beat.
"""
import math
import os
import sys

from show_timing import BAR_MS as BAR
from show_timing import BARS_PER_SECTION, BEATS_PER_BAR, BPM, FADE_OUT_BARS, LOOP_BARS, LOOP_SECTIONS, SECTIONS, SHOW_BARS
from show_timing import SECTION_MS as SECTION
from show_timing import first_bar

BEAT = BAR // BEATS_PER_BAR  # whole milliseconds: 468
SHOW_LENGTH = SHOW_BARS * BAR  # 90 s
LOOP_LENGTH = LOOP_BARS * BAR  # 30 s

# Oscillator speeds (x, radians per ms) that the music uses. Formulas 3 and 4
# (abs of sin or cos) repeat every pi/x ms, formulas 1, 2, 5 and 6 every 2 pi/x.
BEAT_X = 0.0067  # abs(cos): a peak on every beat (pi / 468.75 ms)
HALF_BEAT_X = 0.0134  # abs(cos): a peak on every eighth note
SLOW = 0.0003  # a drift of about 21 s


# ---- Parameter names (the borders file's labels without the type tag) ----

NAMES = [
    "clear colour red", "clear colour green", "clear colour blue", "shape kind",
    "shape param 1", "shape param 2", "shape param 3", "clear target", "z buffer enable",
    "clear z buffer", "object texture", "copy scale", "copy count", "specular enable",
    "lighting enable", "object visible", "r2t texture on object", "r2t copies on screen",
    "source blend", "destination blend", "overlay1 scale x", "overlay1 scale y",
    "overlay1 position x", "overlay1 position y", "overlay1 rotation period", "overlay1 texture",
    "overlay1 motion mode", "overlay1 speed", "overlay1 alpha", "overlay2 scale x",
    "overlay2 scale y", "overlay2 position x", "overlay2 position y", "overlay2 rotation period",
    "overlay2 texture", "overlay2 motion mode", "overlay2 speed", "overlay2 alpha", "shell count",
    "shell scale offset", "shell primitive type", "camera path", "aspect bias",
    "particle layer count", "particle texture", "particle scale offset", "particle size",
    "screen copy mode", "screen copy count", "screen copy rotation", "screen copy speed",
    "render to texture", "cinema borders", "r2t texture size (2^n)", "texture coordinate mode",
    "particle source blend", "particle destination blend", "r2t overlay2 on screen", "copy motion",
    "object primitive type", "fill mode", "shade mode", "blend operation", "fog enable",
    "fog table mode", "fog vertex mode", "range fog enable", "fog start", "fog end",
    "fog colour red", "fog colour green", "fog colour blue", "fog density", "particle wave x",
    "particle wave y", "particle wave z", "particle spread", "bbfx mode", "bbfx span",
    "bbfx value", "bbfx interval", "frame overlay", "alpha test enable", "alpha reference",
    "alpha compare function", "shape box mode", "overlay2 after bbfx", "frame overlay alpha",
    "frame overlay texture", "copy blend mode", "overlay2 enable", "r2t particles on screen",
    "overlay1 plain blend", "overlay2 plain blend",
]
INDEX = {n: i for i, n in enumerate(NAMES)}

# Textures (scripts/make_textures.py).
LOGO, CREDITS, GLOW, PLASMA, FRAME, LATTICE = range(6)
# Direct3D values used below.
ZERO, ONE, SRCCOLOR, INVSRCCOLOR, SRCALPHA, INVSRCALPHA = 1, 2, 3, 4, 5, 6
POINTS, LINELIST, LINESTRIP, TRILIST, TRISTRIP, TRIFAN = 1, 2, 3, 4, 5, 6
FILL_POINT, FILL_WIRE, FILL_SOLID = 1, 2, 3
FLAT, GOURAUD, PHONG = 1, 2, 3
ADD, SUBTRACT, REVSUBTRACT, MIN, MAX = 1, 2, 3, 4, 5
FOG_EXP, FOG_EXP2, FOG_LINEAR = 1, 2, 3
GREATER = 5

# What every preset starts from: a dark indigo background, the plasma-textured
# object drawn solid and additively (source alpha onto one), the letterbox on,
# everything optional off. No preset clears the depth buffer: once an entry has
# drawn through the render-to-texture pass, the back buffer has no depth buffer
# any more, and a clear that asks for one clears nothing, not even the colour.
BASE = {
    "clear colour red": 4, "clear colour green": 6, "clear colour blue": 22,
    "shape kind": 0, "shape param 1": 1.0, "shape param 2": 1.0, "shape param 3": 1.0,
    "clear target": 1, "z buffer enable": 0, "clear z buffer": 0, "object texture": PLASMA,
    "copy scale": 1.0, "copy count": 0, "specular enable": 0, "lighting enable": 0,
    "object visible": 1, "r2t texture on object": 0, "r2t copies on screen": 0,
    "source blend": SRCALPHA, "destination blend": ONE,
    "overlay1 scale x": 1.0, "overlay1 scale y": 1.0, "overlay1 position x": 0.0,
    "overlay1 position y": 0.0, "overlay1 rotation period": 1000.0, "overlay1 texture": LOGO,
    "overlay1 motion mode": 0, "overlay1 speed": 0.0, "overlay1 alpha": 0,
    "overlay2 scale x": 1.0, "overlay2 scale y": 1.0, "overlay2 position x": 0.0,
    "overlay2 position y": 0.0, "overlay2 rotation period": 1000.0, "overlay2 texture": LOGO,
    "overlay2 motion mode": 0, "overlay2 speed": 0.0, "overlay2 alpha": 0,
    "shell count": 0, "shell scale offset": 0.0, "shell primitive type": LINESTRIP,
    "camera path": 0, "aspect bias": 0.0, "particle layer count": 0, "particle texture": GLOW,
    "particle scale offset": 0.0, "particle size": 0.1, "screen copy mode": 0,
    "screen copy count": 0, "screen copy rotation": 0.0, "screen copy speed": 0.0,
    "render to texture": 0, "cinema borders": 1, "r2t texture size (2^n)": 0,
    "texture coordinate mode": 1, "particle source blend": SRCALPHA,
    "particle destination blend": ONE, "r2t overlay2 on screen": 0, "copy motion": 0,
    "object primitive type": TRISTRIP, "fill mode": FILL_SOLID, "shade mode": GOURAUD,
    "blend operation": ADD, "fog enable": 0, "fog table mode": FOG_LINEAR, "fog vertex mode": 0,
    "range fog enable": 0, "fog start": 2.0, "fog end": 8.0, "fog colour red": 4,
    "fog colour green": 6, "fog colour blue": 22, "fog density": 0.2, "particle wave x": 0.5,
    "particle wave y": 0.5, "particle wave z": 0.5, "particle spread": 0, "bbfx mode": 0,
    "bbfx span": 0.0, "bbfx value": 0.0, "bbfx interval": 0, "frame overlay": 0,
    "alpha test enable": 0, "alpha reference": 128, "alpha compare function": GREATER,
    "shape box mode": 0, "overlay2 after bbfx": 0, "frame overlay alpha": 0,
    "frame overlay texture": FRAME, "copy blend mode": 0, "overlay2 enable": 0,
    "r2t particles on screen": 0, "overlay1 plain blend": 0, "overlay2 plain blend": 0,
}


def osc(base, form, x, y):
    """A value that moves: base + formula(entry time * x) * y."""
    return (base, form, x, y)


def beat(base, amount):
    """base, plus `amount` on every beat, falling away between beats."""
    return osc(base, 4, BEAT_X, amount)


# ---- Presets: name -> (what it is for, changes to BASE) ----

PRESETS = {}


def preset(name, about, parent=None, **changes):
    values = dict(PRESETS[parent][1] if parent else BASE)
    for key, value in changes.items():
        name_key = key.replace("_", " ").replace("r2t size", "r2t texture size (2^n)")
        assert name_key in INDEX, key
        values[name_key] = value
    PRESETS[name] = (about, values)
    return name


# Intro: a slow fogged wire Lissajous knot, circling camera, a few particles.
preset("intro knot", "a fogged wire knot turning in indigo, sparse particles",
       clear_colour_red=osc(0, 5, 0.0004, 40), shape_kind=3, shape_param_1=osc(0.03, 1, SLOW, 0.006), shape_param_2=0.05,
       shape_param_3=osc(0.04, 2, SLOW, 0.01), object_primitive_type=LINESTRIP, fill_mode=FILL_WIRE,
       fog_enable=1, fog_start=1.2, fog_end=4.5, camera_path=0,
       particle_layer_count=4, particle_size=0.05, particle_spread=1, particle_scale_offset=0.5,
       particle_wave_x=0.7, particle_wave_y=0.4, particle_wave_z=0.9)
preset("intro title", "the logotype over the knot, fading in", "intro knot",
       clear_target=0, clear_z_buffer=0, object_visible=0, particle_layer_count=0, cinema_borders=0,
       overlay1_texture=LOGO, overlay1_position_x=0.1, overlay1_position_y=0.3,
       overlay1_alpha=osc(0, 3, math.pi / (6 * BAR), 255))
preset("intro title swing", "the logotype splits and swings with the riser", "intro title",
       overlay1_motion_mode=2, overlay1_speed=0.002, overlay1_position_x=0.1,
       overlay1_alpha=osc(255, 0, 0, 0), shell_count=0)

# A fade layer: a plasma sheet over the whole picture, drawn with the reverse
# subtract blend operation, so it darkens what the entries before it drew.
# Alpha falls with formula 6 over one bar of its local clock (the fade in),
# or rises over the show's last bars (the fade out).
preset("fade in", "darkens the picture, from black to clear over one bar",
       clear_target=0, clear_z_buffer=0, object_visible=0, blend_operation=REVSUBTRACT,
       overlay1_texture=PLASMA, overlay1_scale_x=2.6, overlay1_scale_y=2.6,
       overlay1_position_y=-0.2, overlay1_alpha=osc(0, 6, math.pi / BAR, 255), cinema_borders=0)
# The fade out: alpha rises from 0 to 255 as half a cosine over the bars in
# which the music fades, at the speed the preset file keeps (four decimals:
# half a turn in 5.2 s of the 5.6). The picture reads as black from about 88 s.
FADE_OUT_X = round(math.pi / (FADE_OUT_BARS * BAR), 4)
preset("fade out", "darkens the picture, from clear to black over the last three bars", "fade in",
       overlay1_alpha=osc(255, 6, FADE_OUT_X, -255))

# Build: particles and orbiting copies in a cool palette; the kick pumps the particles.
preset("build swarm", "rolling particle layers and orbiting copies on the kick",
       shape_kind=1, shape_param_1=0.04, shape_param_2=osc(0.6, 1, SLOW, 0.2), shape_param_3=0.02,
       object_primitive_type=LINESTRIP, camera_path=1, clear_colour_blue=30,
       particle_layer_count=osc(3, 5, SLOW, 4), particle_size=beat(0.012, 0.03),
       particle_spread=2, particle_wave_x=0.4, particle_wave_y=osc(0.3, 1, SLOW, 0.2),
       particle_wave_z=0.5, copy_count=40, copy_motion=1, copy_scale=0.6)
preset("build box", "the object squeezed by a pulsing box, copies in a ring", "build swarm",
       shape_kind=2, shape_param_1=0.3, shape_param_2=0.05, shape_param_3=0.07, shape_box_mode=2,
       copy_motion=2, copy_count=30, copy_scale=1.2, copy_blend_mode=1, camera_path=0,
       object_primitive_type=TRIFAN, particle_layer_count=8, particle_spread=3)
preset("build roll", "the snare roll: bands slide further on every beat", "build box",
       shape_box_mode=1, bbfx_mode=1, bbfx_span=8, bbfx_value=beat(4, 40), bbfx_interval=2)

# Drop: the scene goes through the render-to-texture pass; the screen copies
# change pattern on every bar and a back-buffer effect hits on the beat.
preset("drop core", "the drop bars' common base (no entry draws it): the object and its copies rendered into a texture",
       shape_kind=6, shape_param_1=0.05, shape_param_2=osc(0.07, 1, SLOW, 0.02), shape_param_3=0.03,
       object_primitive_type=LINESTRIP, camera_path=3, clear_colour_red=20, clear_colour_blue=40,
       render_to_texture=1, r2t_size=8, copy_count=24, copy_motion=3, copy_scale=0.5,
       screen_copy_count=4, screen_copy_speed=2.0, screen_copy_rotation=0.0,
       particle_layer_count=5, particle_size=beat(0.02, 0.04))
for n, (pattern, count, fx) in enumerate([
        (0, 3, dict(bbfx_mode=2, bbfx_span=beat(0, 30), bbfx_value=200, bbfx_interval=3)),
        (1, 6, dict(bbfx_mode=1, bbfx_span=16, bbfx_value=beat(0, 60), bbfx_interval=2)),
        (2, 4, dict(bbfx_mode=3, bbfx_span=beat(0, 20), bbfx_value=160, bbfx_interval=4)),
        (3, 4, dict(bbfx_mode=2, bbfx_span=beat(0, 100), bbfx_value=255, bbfx_interval=8)),
        (4, 3, dict(bbfx_mode=1, bbfx_span=4, bbfx_value=beat(0, 30), bbfx_interval=3)),
        (5, 4, dict(bbfx_mode=3, bbfx_span=beat(0, 12), bbfx_value=220, bbfx_interval=5)),
        (6, 12, dict(bbfx_mode=2, bbfx_span=beat(0, 50), bbfx_value=120, bbfx_interval=2)),
        (7, 2, dict(bbfx_mode=1, bbfx_span=32, bbfx_value=beat(0, 80), bbfx_interval=1))]):
    preset("drop bar %d" % n, "drop, bar %d: screen-copy pattern %d" % (n + 1, pattern), "drop core",
           screen_copy_mode=pattern, screen_copy_count=count,
           object_primitive_type=TRILIST if n >= 4 else LINESTRIP, **fx)
    if pattern in (2, 3):  # bars 18 and 19: the figure-eight ribbon of shape kind 4
        PRESETS["drop bar %d" % n][1].update({"shape kind": 4, "shape param 1": 0.05, "shape param 2": 0.03,
                                              "shape param 3": 0.004})

# Breakdown: lit and specular, shells around a solid object, a slow camera,
# exponential fog; the lattice texture cut by the alpha test.
preset("breakdown shells", "a glowing ribbon inside wire shells, reflection-mapped plasma",
       shape_kind=2, shape_param_1=0.5, shape_param_2=0.1, shape_param_3=osc(0.13, 1, SLOW, 0.02),
       shade_mode=PHONG, object_primitive_type=TRISTRIP, camera_path=3,
       shell_count=2, shell_scale_offset=osc(0.2, 1, 0.0008, 0.1), shell_primitive_type=LINELIST,
       fog_enable=1, fog_table_mode=FOG_EXP, fog_density=0.25, fog_colour_red=12, fog_colour_green=6,
       fog_colour_blue=16, clear_colour_red=12, clear_colour_green=6, clear_colour_blue=16,
       texture_coordinate_mode=4, particle_layer_count=0, overlay2_enable=1, overlay2_texture=CREDITS, overlay2_alpha=0)
preset("breakdown lattice", "a lit, specular cone of the lattice texture cut out by the alpha test", "breakdown shells",
       shape_kind=5, shape_param_1=0.25, shape_param_3=0.6, object_texture=LATTICE,
       alpha_test_enable=1, alpha_reference=100, shell_count=4, shell_primitive_type=POINTS,
       z_buffer_enable=1, source_blend=ONE, destination_blend=ZERO, lighting_enable=1,
       specular_enable=1, texture_coordinate_mode=3,
       fill_mode=FILL_SOLID, object_primitive_type=TRIFAN, camera_path=2, range_fog_enable=1,
       fog_table_mode=FOG_EXP2, fog_density=0.15)
preset("breakdown rise", "the riser: the ribbon pinches in a pulsing box, a glow rocks over it", "breakdown shells",
       shape_box_mode=3, overlay1_texture=GLOW, overlay1_motion_mode=3, overlay1_rotation_period=300,
       overlay1_speed=0.004, overlay1_alpha=180, overlay1_scale_x=4, overlay1_scale_y=4,
       overlay1_position_x=0.2, overlay1_position_y=-0.1)

# Climax: every layer at once; smear and threshold hit on the beat, the frame overlay on top.
preset("climax all", "every layer: particles and copies through the texture, the frame overlay",
       shape_kind=0, shape_param_1=0.3, shape_param_2=osc(0.8, 1, SLOW, 0.3), shape_param_3=2.0,
       object_primitive_type=LINESTRIP, camera_path=1, clear_colour_red=40, clear_colour_green=10,
       clear_colour_blue=60, render_to_texture=1, r2t_size=8, r2t_copies_on_screen=1,
       r2t_particles_on_screen=1, r2t_texture_on_object=1, copy_count=20, copy_motion=4,
       copy_scale=0.4, copy_blend_mode=3, particle_layer_count=4, particle_spread=3,
       particle_size=beat(0.01, 0.03), screen_copy_mode=8, screen_copy_count=1,
       screen_copy_speed=1.0, frame_overlay=1, frame_overlay_alpha=200, shape_box_mode=4,
       overlay2_enable=1, overlay2_texture=LOGO, overlay2_motion_mode=1, overlay2_speed=0.02,
       overlay2_alpha=beat(60, 160), overlay2_position_x=-0.8, overlay2_position_y=0.6,
       overlay2_scale_x=0.6, overlay2_scale_y=0.6, r2t_overlay2_on_screen=1)
preset("climax smear", "the smear hits on the beat", "climax all",
       screen_copy_mode=9, screen_copy_count=6, camera_path=5, copy_motion=0, r2t_particles_on_screen=0, bbfx_mode=4, bbfx_span=1,
       bbfx_value=beat(640, -600), bbfx_interval=0, overlay2_after_bbfx=1)
preset("climax turn", "the last bars: trails of screen copies", "climax all",
       screen_copy_mode=7, screen_copy_count=1, r2t_particles_on_screen=0)
preset("climax gold", "a layer over the trails: golden bursts seen from the bobbing camera", "climax all",
       clear_target=0, clear_z_buffer=0, cinema_borders=0, render_to_texture=0, frame_overlay=0,
       overlay2_enable=0, r2t_overlay2_on_screen=0, camera_path=6, shape_kind=2, shape_param_1=0.05,
       shape_param_2=0.03, shape_param_3=0.02, copy_scale=1.0, copy_motion=3, copy_count=12,
       particle_layer_count=3, particle_scale_offset=1.0)
preset("climax inside", "the camera inside the object", "climax all",
       screen_copy_mode=8, screen_copy_count=1, camera_path=4, shape_kind=0, shape_param_1=0.8,
       shape_param_2=0.5, shape_param_3=-0.3, shape_box_mode=0)
# The last beat of the riser burns: back-buffer effect 5 adds to every pixel,
# more along the ramp (in a 16-bit back buffer its carries run into the
# neighbouring colour fields: cyan stripes, a glitch meant for one beat).
preset("burn", "one beat of brightening before the climax", "fade in",
       overlay1_alpha=0, bbfx_mode=5, bbfx_span=1, bbfx_value=48, bbfx_interval=2)
# A strobe on a section's downbeat: the two-level threshold turns every lit
# pixel white for a sixteenth note.
preset("flash", "a white strobe of what is on screen (threshold)", "fade in",
       overlay1_alpha=0, bbfx_mode=6, bbfx_span=1, bbfx_value=255, bbfx_interval=0)

# Outro: the knot returns, the credits scroll up, everything fades to black
# under the logotype, the last card.
preset("outro credits", "the wire knot again, the credits rising through the fog", "intro knot",
       shape_kind=3, fill_mode=FILL_POINT, object_primitive_type=POINTS, camera_path=0,
       overlay2_enable=1, overlay2_texture=CREDITS, overlay2_alpha=230, overlay2_motion_mode=0,
       overlay2_speed=0.006, overlay2_position_x=0.1, overlay2_position_y=0.9, overlay2_plain_blend=1,
       overlay1_alpha=0, particle_layer_count=10, particle_size=0.04)
# The last card: drawn after the fade out, on the same clock, the logotype
# comes back where the intro showed it. Its alpha, 100 - 350 cos, rises
# through 0 at 86.5 s to 255 at 87.8 s, as the outro goes dark, and holds to
# the last frame.
preset("outro card", "the logotype over the fading outro, holding to the end", "intro title",
       fog_enable=0, overlay1_plain_blend=1, overlay1_alpha=osc(100, 2, FADE_OUT_X, -350))

# The music moves the picture (sequence 2, on the loop's music): no
# oscillator on the beat here, the picture follows the sound itself through
# the presets' reactions (REACTIONS below, data/sceneN.react.txt). These
# presets come last, so that the other presets keep their numbers and every
# frame of the other sequences stays as it was.
preset("pulse swarm", "the swarm following the sound: bass, onsets and hats move it", "build swarm",
       particle_size=0.01, particle_layer_count=6, clear_colour_red=8, clear_colour_blue=30, copy_scale=0.4,
       shape_param_2=0.4)
preset("pulse spiral", "the spiral through the texture, following the bass, its copies on the hats", "drop core",
       particle_size=0.01, screen_copy_mode=8, screen_copy_count=1, screen_copy_speed=0.5)
preset("pulse hits", "a layer: the logotype flashing on the hi-hats", "intro title",
       overlay1_texture=LOGO, overlay1_alpha=0, overlay1_scale_x=0.7, overlay1_scale_y=0.7,
       overlay1_position_x=-0.6, overlay1_position_y=-0.5, overlay1_plain_blend=1)


# ---- Reactions: preset name -> the parameters that follow the music ----
# Each is (parameter, source, amount, attack ms, release ms): the value drawn
# is the preset's value plus amount times the source's level (0 to 1, a band's
# 1 its loudest moment in the music), within the parameter's borders.

REACTIONS = {
    "pulse swarm": [
        ("particle size", "bass", 0.05, 5, 150),
        ("copy scale", "low mid", 1.2, 10, 250),
        ("clear colour red", "bass onset", 140, 0, 200),
        ("clear colour blue", "high", 90, 5, 120),
        ("shape param 2", "loudness", 0.8, 20, 300),
    ],
    "pulse spiral": [
        ("particle size", "bass", 0.06, 5, 150),
        ("screen copy speed", "high mid", 5, 10, 200),
        ("clear colour red", "bass onset", 120, 0, 250),
        ("copy scale", "bar", 0.6, 0, 0),
    ],
    "pulse hits": [
        ("overlay1 alpha", "high onset", 255, 0, 150),
    ],
}


# ---- Sequences ----

LOCAL = (0.0, 0, 3, 1.0, 1.0)  # time factor, offset, modulation, frequency, amplitude


def entry(preset_name, start, end, about, clock=LOCAL):
    return (preset_name, int(start), int(end), about, clock)


def bars(a, b):
    return a * BAR, b * BAR


def show_entries():
    e = []
    s = SECTION
    # Intro
    e.append(entry("intro knot", 0, s, "intro: the knot in its fog (local clock)"))
    e.append(entry("intro title", *bars(2, 6), "intro: the logotype fades in over the knot"))
    e.append(entry("intro title swing", *bars(6, 8), "intro: the logotype swings with the riser"))
    e.append(entry("fade in", 0, BAR - 1, "deliberate fade in from black (one bar)"))
    # Build
    e.append(entry("build swarm", s, s + 5 * BAR, "build: particles and copies on the kick"))
    e.append(entry("build box", s + 5 * BAR, s + 7 * BAR, "build: the boxed object, blended copies"))
    e.append(entry("build roll", s + 7 * BAR, 2 * s, "build: the snare roll slides the picture"))
    # Drop: one entry per bar
    for n in range(8):
        e.append(entry("drop bar %d" % n, 2 * s + n * BAR, 2 * s + (n + 1) * BAR,
                       "drop bar %d: screen-copy pattern and a beat effect" % (n + 1)))
    # Breakdown
    e.append(entry("breakdown shells", 3 * s, 3 * s + 4 * BAR, "breakdown: a glowing ribbon in wire shells, slow camera",
                   (1.0, -3 * s, 1, 0.0005, 300.0)))
    e.append(entry("breakdown lattice", 3 * s + 4 * BAR, 3 * s + 6 * BAR, "breakdown: the alpha-tested lattice",
                   (1.0, -3 * s, 2, 0.001, 200.0)))
    e.append(entry("breakdown rise", 3 * s + 6 * BAR, 4 * s, "breakdown: the riser brightens"))
    # Climax
    e.append(entry("climax all", 4 * s, 4 * s + 2 * BAR, "climax: every layer"))
    e.append(entry("climax inside", 4 * s + 2 * BAR, 4 * s + 4 * BAR, "climax: the camera inside the object"))
    e.append(entry("climax smear", 4 * s + 4 * BAR, 4 * s + 6 * BAR, "climax: smear on the beat"))
    e.append(entry("climax turn", 4 * s + 6 * BAR, 5 * s, "climax: trails of screen copies"))
    e.append(entry("climax gold", 4 * s + 6 * BAR, 5 * s, "climax: golden bursts from a bobbing camera, over the trails"))
    e.append(entry("burn", 4 * s - BEAT, 4 * s - 1, "the riser's last beat burns"))
    for start in (2 * s, 4 * s):
        e.append(entry("flash", start, start + BEAT // 4, "a strobe on the section's downbeat"))
    # Outro
    e.append(entry("outro credits", 5 * s, SHOW_LENGTH, "outro: the credits rise (running time, scene time from 0)",
                   (1.0, -5 * s, 0, 0.0, 0.0)))
    e.append(entry("fade out", SHOW_LENGTH - FADE_OUT_BARS * BAR, SHOW_LENGTH,
                   "deliberate fade out to black with the music (three bars)"))
    e.append(entry("outro card", SHOW_LENGTH - FADE_OUT_BARS * BAR, SHOW_LENGTH,
                   "the last card: the logotype holds over the fade to the end"))
    return e


def pulse_entries():
    """The loop's music again, 30 s: the swarm over the drop, the spiral over the climax, the hats on top."""
    return [entry("pulse swarm", 0, 8 * BAR, "the swarm follows the bass, the onsets and the hats"),
            entry("pulse spiral", 8 * BAR, 16 * BAR, "the spiral follows the bass; its copies the hats"),
            entry("pulse hits", 0, 16 * BAR, "the logotype flashes on every hi-hat")]


def loop_entries():
    """Drop then climax, 30 s; the last bar's threshold flash cuts back to the drop on the downbeat."""
    e = []
    for n in range(8):
        e.append(entry("drop bar %d" % n, n * BAR, (n + 1) * BAR, "drop bar %d" % (n + 1)))
    e.append(entry("climax all", 8 * BAR, 12 * BAR, "climax: every layer"))
    e.append(entry("climax smear", 12 * BAR, 14 * BAR, "climax: smear on the beat"))
    e.append(entry("climax turn", 14 * BAR, 16 * BAR, "climax: trails of screen copies"))
    e.append(entry("climax gold", 14 * BAR, 16 * BAR, "climax: golden bursts from a bobbing camera"))
    e.append(entry("flash", 0, BEAT // 4, "a strobe on the first downbeat"))
    return e


# ---- Timing events: the show's cue sheet ----
# The engine keeps these events without acting on them; they mark where the
# music's sections begin so tools and authors can find them. Each event holds
# the section's name (value 1: its first bar, value 2: its length in bars) and
# the tempo (value 1: beats per minute, value 2: ms per bar).

def timing_text(sections, length, about):
    out = ["// plonix' tiny engine [scene timing events v1.0]", "// " + about,
           "// time (ms), then items of name, value 1, value 2 and a last line; \"end\" closes the event,",
           "// \"next\" says another item follows; one free line after each event"]
    for n, name in enumerate(sections):
        bar = first_bar(sections[0]) + n * BARS_PER_SECTION
        out += [str(n * SECTION), name, str(bar), str(BARS_PER_SECTION), "next", "tempo", str(BPM), str(BAR), "end",
                "~~~~~ %s: bars %d-%d of the music, %d-%d s"
                % (name, bar, bar + BARS_PER_SECTION - 1, n * SECTION // 1000, (n + 1) * SECTION // 1000)]
    out += [str(length), "end of show", str(len(sections) * BARS_PER_SECTION), "0", "end",
            "~~~~~ the music's last sample; the show loops here"]
    return "\r\n".join(out) + "\r\n"


# ---- File writers (the formats the engine reads) ----

def fixed(value, precision, decimals):
    """Fixed notation as the preset writer uses it (decimal comma)."""
    precision = max(2, min(18, precision))
    if value == 0:
        digits = 0
    else:
        digits = math.floor(math.log10(abs(value))) + 1
    keep = min(decimals, max(0, precision - digits))
    rounded = round(value, keep)
    text = ("%." + str(decimals) + "f") % rounded
    if text.startswith("-") and float(text) == 0:
        text = text[1:]
    return text.replace(".", ",")


def preset_text(values):
    out = ["// plonix' tiny engine [scene preset v1.5]", "// baseval, oscform, osc1, osc2"]
    for i, name in enumerate(NAMES):
        label = LABELS[i]
        v = values[name]
        base, form, x, y = v if isinstance(v, tuple) else (v, 0, 0.0, 0.0)
        tag = label[:4]
        p, d = {"bool": (1, 0), "byte": (3, 0), "word": (5, 0), "sing": (4, 4)}[tag]
        out += [label, fixed(base, p, d), str(form), fixed(x, 4, 4), fixed(y, 4, 4), "~" * 31]
    return "\r\n".join(out) + "\r\n"


def sequence_text(title, length, music, entries, numbers, comment):
    out = ["// plonix' tiny engine [scene sequence v1.0]"] + ["// " + c for c in comment] + [
        title, "// total running time (ms)", str(length), "// letterbox ratio", "8",
        "// music file", music, "// entries: preset, window start, window end (ms), time factor, "
        "time offset, modulation (0 none, 1 sin, 2 cos, 3 steps), frequency, amplitude"]
    for name, start, end, about, (factor, offset, mod, freq, amp) in entries:
        out += [str(numbers[name]), str(start), str(end), fixed(factor, 4, 4), str(offset), str(mod),
                fixed(freq, 4, 4), fixed(amp, 4, 4), "~~~~ " + about + " (preset %d: %s)" % (numbers[name], name)]
    return "\r\n".join(out) + "\r\n"


REACTION_SOURCES = ["bass", "low mid", "high mid", "high", "loudness", "bass onset", "low mid onset",
                    "high mid onset", "high onset", "beat", "bar"]


def short(value):
    """The shortest text with at most six decimals, decimal comma, as the tweak window writes it."""
    text = ("%.6f" % value).rstrip("0").rstrip(".")
    return ("0" if text in ("", "-0") else text).replace(".", ",")


def reactions_text(reactions):
    out = ["// rv3 reactions of a preset to its music: parameter label, source, amount, attack (ms), release (ms)",
           "// sources: " + ", ".join(REACTION_SOURCES)]
    for name, source, amount, attack, release in reactions:
        assert source in REACTION_SOURCES, source
        out += [LABELS[INDEX[name]], source, short(amount), short(attack), short(release), "-----"]
    return "\r\n".join(out) + "\r\n"


def read_labels(folder):
    lines = open(os.path.join(folder, "sceneparamborders.txt"), encoding="latin-1").read().splitlines()
    i = 0
    while lines[i].startswith("//"):
        i += 1
    labels = []
    while len(labels) < 94:
        labels.append(lines[i])
        i += 5
    return labels


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data"
    global LABELS
    LABELS = read_labels(folder)
    for i, name in enumerate(NAMES):
        assert LABELS[i][5:] == name, (LABELS[i], name)
    # Remove the old presets so the numbered set ends where ours does.
    n = 0
    while os.path.exists(os.path.join(folder, "scene%d.txt" % n)):
        os.remove(os.path.join(folder, "scene%d.txt" % n))
        n += 1
    n = 0
    while os.path.exists(os.path.join(folder, "scene%d.react.txt" % n)) or n < len(PRESETS):
        if os.path.exists(os.path.join(folder, "scene%d.react.txt" % n)):
            os.remove(os.path.join(folder, "scene%d.react.txt" % n))
        n += 1
    numbers = {}
    for n, (name, (about, values)) in enumerate(PRESETS.items()):
        numbers[name] = n
        with open(os.path.join(folder, "scene%d.txt" % n), "w", newline="") as f:
            f.write(preset_text(values))
        if name in REACTIONS:
            with open(os.path.join(folder, "scene%d.react.txt" % n), "w", newline="") as f:
                f.write(reactions_text(REACTIONS[name]))
    with open(os.path.join(folder, "sceneseq0.txt"), "w", newline="") as f:
        f.write(sequence_text("rv3 - the complete show", SHOW_LENGTH, "data/music.ogg", show_entries(), numbers,
                              ["the storyboard is docs/SHOW.md; %d bpm, a bar is %d ms, a section %d ms"
                               % (BPM, BAR, SECTION),
                               "entries are layers drawn in file order; the line after each entry says what it does"]))
    with open(os.path.join(folder, "sceneseq1.txt"), "w", newline="") as f:
        f.write(sequence_text("rv3 - short loop", LOOP_LENGTH, "data/music_loop.ogg", loop_entries(), numbers,
                              ["%d s = %d bars: the drop and the climax; its music loops on the same downbeat"
                               % (LOOP_LENGTH // 1000, LOOP_BARS)]))
    with open(os.path.join(folder, "sceneseq2.txt"), "w", newline="") as f:
        f.write(sequence_text("rv3 - the music moves the picture", LOOP_LENGTH, "data/music_loop.ogg",
                              pulse_entries(), numbers,
                              ["%d s = %d bars on the short loop's music: the picture follows the music's bands "
                               "and onsets through the presets' reactions (sceneN.react.txt)"
                               % (LOOP_LENGTH // 1000, LOOP_BARS)]))
    with open(os.path.join(folder, "scenetiming0.txt"), "w", newline="") as f:
        f.write(timing_text(SECTIONS, SHOW_LENGTH,
                            "cue sheet of the complete show: an event at the start of each section of the music"))
    with open(os.path.join(folder, "scenetiming1.txt"), "w", newline="") as f:
        f.write(timing_text(LOOP_SECTIONS, LOOP_LENGTH,
                            "cue sheet of the short loop: the drop and the climax of the complete show"))
    with open(os.path.join(folder, "scenetiming2.txt"), "w", newline="") as f:
        f.write(timing_text(LOOP_SECTIONS, LOOP_LENGTH,
                            "cue sheet of the music moving the picture: the loop's drop and climax"))
    for name, n in numbers.items():
        print("scene%d.txt  %s: %s" % (n, name, PRESETS[name][0]))


if __name__ == "__main__":
    main()
