#!/usr/bin/env python3
"""A performance recorded in tweak mode and its export, against the frames the
live run showed: rv3 runs the bundled show in tweak mode (-d --osc PORT)
with RV3_LIVE_FRAMES naming a folder, where it saves every Kth frame its
window presents as MS.png (MS its running time, read before the frame is
presented). This script sets a tempo, starts recording over OSC, plays the
show for a while (knobs swept, a dozen morphs a minute, a preset load, a
jump forward), stops, ends rv3, and then:

  (a) renders each saved live frame again with rv3 --render-frame at its
      running time and size, and compares: mean and worst difference per
      channel (0 to 255);
  (b) exports the recorded span with rv3 --export 0 out.mp4 --fps 60
      --size 1280x720 --from START --to END, decodes a sample of its frames
      with ffmpeg and compares them with --render-frame pictures at those
      frames' running times: the encoder's loss;
  (c) the export's wall time and frames per second.

Usage: record_figures.py [--rv3 build/rv3] [--seconds 60] [--every 6]
                         [--compare 120] [--export-samples 24] [--quality Q]
                         [--port 9124] [--keep DIR]
--seconds 8 is a short trial. Run it under nice on a shared machine; the
load average is printed with the figures. Video goes to SDL's offscreen
driver unless DISPLAY is set (Xvfb). Needs ffmpeg on the PATH.
"""
import argparse
import math
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

EXPORT_SIZE = (1280, 720)
EXPORT_FPS = 60

# Knobs swept in turn (labels in data/sceneparamborders.txt without the type
# tag, spaces as "_"), each with the range it is swept over.
KNOBS = [
    ("clear_colour_red", 0, 255),
    ("shape_param_1", -4, 4),
    ("clear_colour_blue", 0, 255),
    ("copy_scale", 0.5, 2.0),
    ("clear_colour_green", 0, 255),
    ("shape_param_2", -4, 4),
]
# The presets the morphs go to, in order; a dozen a minute.
MORPH_PRESETS = [3, 7, 12, 18, 22, 5, 9, 14, 25, 2, 11, 20]
LOADED_PRESET = 6
TEMPO_BPM = 128
JUMP_MS = 5000


def osc_string(text):
    data = text.encode() + b"\0"
    return data + b"\0" * (-len(data) % 4)


def osc_message(path, *floats):
    return osc_string(path) + osc_string("," + "f" * len(floats)) + b"".join(struct.pack(">f", f) for f in floats)


def read_osc_string(data, at):
    end = data.index(b"\0", at)
    return data[at:end].decode(), (end + 4) & ~3


def osc_arguments(data):
    """The address and the numbers of one OSC message."""
    address, at = read_osc_string(data, 0)
    tags, at = read_osc_string(data, at)
    values = []
    for tag in tags[1:]:
        size, form = {"i": (4, ">i"), "f": (4, ">f"), "h": (8, ">q"), "d": (8, ">d")}[tag]
        values.append(struct.unpack(form, data[at:at + size])[0])
        at += size
    return address, values


def running_time(sock, target):
    """The show's running time, asked over OSC (/rv3/get/time)."""
    sock.sendto(osc_message("/rv3/get/time"), target)
    end = time.monotonic() + 5
    while time.monotonic() < end:
        try:
            data, _ = sock.recvfrom(1024)
        except socket.timeout:
            continue
        address, values = osc_arguments(data)
        if address == "/rv3/time" and values:
            return int(values[0])
    sys.exit("rv3 did not answer /rv3/get/time")


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return False


def raw_rgb(picture):
    """A picture file's pixels as 8-bit R, G, B bytes, and its size, through ffmpeg."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height", "-of", "csv=p=0", picture],
                           check=True, capture_output=True, text=True).stdout.strip().split(",")
    data = subprocess.run(["ffmpeg", "-v", "error", "-i", picture, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                          check=True, capture_output=True).stdout
    return data, (int(probe[0]), int(probe[1]))


def difference(a, b):
    """Per channel: the mean absolute difference and the largest one."""
    if a == b:
        return [0.0] * 3, [0] * 3
    means, worst = [], []
    for c in range(3):
        d = [abs(x - y) for x, y in zip(a[c::3], b[c::3])]
        means.append(sum(d) / len(d))
        worst.append(max(d))
    return means, worst


class Figures:
    """Differences gathered over frames: per channel the mean over frames of
    each frame's mean, the worst frame's mean, and the largest pixel difference."""

    def __init__(self):
        self.frames, self.identical = 0, 0
        self.sums, self.worst_mean, self.worst_pixel = [0.0] * 3, [0.0] * 3, [0] * 3
        self.worst_frame = None
        self.different = []

    def add(self, name, means, worst):
        self.frames += 1
        if max(worst) == 0:
            self.identical += 1
        else:
            self.different.append(name)
        for c in range(3):
            self.sums[c] += means[c]
            if means[c] > self.worst_mean[c]:
                self.worst_mean[c] = means[c]
                self.worst_frame = name
            self.worst_pixel[c] = max(self.worst_pixel[c], worst[c])

    def lines(self):
        if not self.frames:
            return ["  no frames compared"]
        mean = [s / self.frames for s in self.sums]
        return ["  %d frames, %d identical" % (self.frames, self.identical),
                "  mean difference per channel (R G B): %.4f %.4f %.4f" % tuple(mean),
                "  worst frame's mean (R G B): %.4f %.4f %.4f%s" % (tuple(self.worst_mean) + (
                    " (%s)" % self.worst_frame if self.worst_frame else "",)),
                "  largest pixel difference (R G B): %d %d %d" % tuple(self.worst_pixel),
                "  not identical: " + (", ".join(self.different[:12]) if self.different else "none")
                + (" ..." if len(self.different) > 12 else "")]


def render_frame(rv3, work, env, ms, size, out, frm=None):
    command = [rv3, "--render-frame", "0", str(ms), out, "--size", "%dx%d" % size]
    if frm is not None:
        command += ["--from", str(frm), "--fps", str(EXPORT_FPS)]
    done = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("rv3 --render-frame failed: " + done.stderr)


def export_frame_time(start, index):
    """The running time of an export's frame `index` (rv3's ExportFrameTime)."""
    return start + (index * 2000 + EXPORT_FPS) // (2 * EXPORT_FPS)


def perform(sock, target, seconds):
    """Plays the show for `seconds`: knobs swept at 30 messages a second, the
    morphs spread over the time, a preset load and a jump forward."""
    morphs = MORPH_PRESETS[:max(2, round(len(MORPH_PRESETS) * seconds / 60.0))]
    due = {}
    for i, preset in enumerate(morphs):
        due.setdefault(int((i + 0.5) * seconds / len(morphs) * 30), []).append(
            osc_message("/rv3/morph", preset, 4))
    due.setdefault(int(0.45 * seconds * 30), []).append(osc_message("/rv3/preset", LOADED_PRESET))
    jump_step = int(0.6 * seconds * 30)
    start = time.monotonic()
    steps = int(seconds * 30)
    for step in range(steps):
        pause = start + step / 30.0 - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        name, low, high = KNOBS[step * len(KNOBS) // steps]
        phase = (step % 90) / 90.0
        sock.sendto(osc_message("/rv3/param/" + name, low + (high - low) * (0.5 - 0.5 * math.cos(2 * math.pi * phase))),
                    target)
        for message in due.get(step, []):
            sock.sendto(message, target)
        if step == jump_step:
            sock.sendto(osc_message("/rv3/time", running_time(sock, target) + JUMP_MS), target)
    return len(morphs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rv3", default="build/rv3")
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--every", type=int, default=6, help="save every Kth live frame")
    parser.add_argument("--compare", type=int, default=120, help="live frames compared at most (spread)")
    parser.add_argument("--export-samples", type=int, default=24, help="export frames compared")
    parser.add_argument("--quality", type=int, help="the export's --quality (default rv3's)")
    parser.add_argument("--port", type=int, default=9124)
    parser.add_argument("--keep", help="keep the work folder here")
    args = parser.parse_args()
    for tool in ("ffmpeg", "ffprobe"):
        if not shutil.which(tool):
            sys.exit(tool + " is needed")

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    rv3 = os.path.abspath(args.rv3)
    work = args.keep or tempfile.mkdtemp(prefix="rv3-record-")
    if args.keep and os.path.exists(work):
        sys.exit(work + " exists")
    shutil.copytree(os.path.join(root, "data"), os.path.join(work, "data"))
    for name in os.listdir(os.path.join(work, "data")):
        if name.startswith("sceneseq0.live"):
            os.remove(os.path.join(work, "data", name))
    live = os.path.join(work, "live")
    env = dict(os.environ, RV3_BATCH="1", SDL_AUDIODRIVER="dummy")
    if "DISPLAY" not in env:
        env["SDL_VIDEODRIVER"] = "offscreen"
    live_env = dict(env, RV3_LIVE_FRAMES=live, RV3_LIVE_FRAMES_EVERY=str(args.every))

    # 1. The live run, recorded.
    process = subprocess.Popen([rv3, "-d", "--osc", str(args.port)], cwd=work, env=live_env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.settimeout(0.5)
    target = ("127.0.0.1", args.port)
    try:
        if not wait_for(lambda: os.path.isdir(live) and os.listdir(live), 60):
            sys.exit("rv3 drew no frame: " + process.stderr.read().decode(errors="replace")
                     if process.poll() is not None else "rv3 drew no frame in 60 s")
        time.sleep(2.0)  # past the first frames, which build the geometry
        sock.sendto(osc_message("/rv3/tempo", TEMPO_BPM), target)
        time.sleep(0.5)
        sock.sendto(osc_message("/rv3/record", 1), target)
        time.sleep(0.5)
        morphs = perform(sock, target, args.seconds)
        time.sleep(1.0)  # the last change shown
        stop = running_time(sock, target)
        # The take is saved every few seconds while recording: the one saved
        # at the stop is written after it was asked for.
        asked = time.time()
        sock.sendto(osc_message("/rv3/record", 0), target)
        take = os.path.join(work, "data", "sceneseq0.live.txt")
        if not wait_for(lambda: os.path.exists(take) and os.path.getmtime(take) >= asked, 10):
            sys.exit("no recording was written at the stop")
        time.sleep(0.5)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()

    with open(take, encoding="latin-1") as f:
        lines = f.read().splitlines()
    start = next(int(line.split()[1]) for line in lines if line.startswith("time "))
    events = sum(1 for line in lines[lines.index("-----") + 1:] if line and not line.startswith("//"))
    print("load average: %.2f %.2f %.2f" % os.getloadavg())
    print("recorded: running time %d to %d ms, %d events (%d morphs, a preset load, a jump of %d ms), %d bytes"
          % (start, stop, events, morphs, JUMP_MS, os.path.getsize(take)))

    # (a) The live frames against --render-frame at their running times.
    shown = sorted(int(n[:-4]) for n in os.listdir(live) if n.endswith(".png"))
    inside = [ms for ms in shown if start < ms <= stop]
    step = max(1, len(inside) // max(1, args.compare))
    chosen = inside[::step][:args.compare]
    renders = os.path.join(work, "renders")
    os.makedirs(renders)
    live_figures = Figures()
    size = None
    for ms in chosen:
        picture, size = raw_rgb(os.path.join(live, "%08d.png" % ms))
        out = os.path.join(renders, "live-%08d.png" % ms)
        render_frame(rv3, work, env, ms, size, out)
        rendered, _ = raw_rgb(out)
        live_figures.add("%d ms" % ms, *difference(picture, rendered))
    print("(a) live frames (%s, every %dth presented, %d saved in the recording's span) against --render-frame:"
          % ("%dx%d" % size if size else "-", args.every, len(inside)))
    print("\n".join(live_figures.lines()))

    # (b), (c) The export, and its frames against --render-frame.
    video = os.path.join(work, "set.mp4")
    began = time.monotonic()
    command = [rv3, "--export", "0", video, "--fps", str(EXPORT_FPS), "--size", "%dx%d" % EXPORT_SIZE,
               "--from", str(start), "--to", str(stop)]
    if args.quality is not None:
        command += ["--quality", str(args.quality)]
    done = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True)
    wall = time.monotonic() - began
    if done.returncode != 0:
        sys.exit("rv3 --export failed: " + done.stderr)
    count = int(subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                "stream=nb_read_frames", "-of", "csv=p=0", video],
                               check=True, capture_output=True, text=True).stdout.strip())
    samples = sorted({i * (count - 1) // max(1, args.export_samples - 1) for i in range(args.export_samples)})
    export_figures = Figures()
    frame_bytes = EXPORT_SIZE[0] * EXPORT_SIZE[1] * 3
    select = "+".join("eq(n\\,%d)" % i for i in samples)
    decoded = subprocess.run(["ffmpeg", "-v", "error", "-i", video, "-vf", "select=" + select, "-vsync", "0",
                              "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], check=True, capture_output=True).stdout
    for k, index in enumerate(samples):
        ms = export_frame_time(start, index)
        out = os.path.join(renders, "export-%06d.png" % index)
        render_frame(rv3, work, env, ms, EXPORT_SIZE, out, frm=start)
        rendered, _ = raw_rgb(out)
        export_figures.add("frame %d, %d ms" % (index, ms),
                           *difference(decoded[k * frame_bytes:(k + 1) * frame_bytes], rendered))
    print("(b) the MP4's frames (%dx%d@%d, H.264 yuv420p, quality %s, decoded by ffmpeg) against --render-frame:"
          % (EXPORT_SIZE + (EXPORT_FPS, args.quality if args.quality is not None else "rv3's default")))
    print("\n".join(export_figures.lines()))
    print("(c) export: %d frames (%.1f s of show) in %.1f s wall time: %.1f fps"
          % (count, (stop - start) / 1000.0, wall, count / wall))
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
