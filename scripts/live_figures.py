#!/usr/bin/env python3
"""Measures a show run played live over OSC, through the program's own
timestamps: rv3 runs the bundled show (--start --osc PORT) with
RV3_LIVE_TRACE naming a trace file, in which it writes every frame's present
time and, for every applied OSC message, its arrival (stamped on receipt) and
the present time of the first frame drawn after it was applied.

Two figures, from one run:
  1. arrival to the first frame that shows it: p50, p99 and worst over N
     messages (default 1,000), sent 50 a second at random moments;
  2. a flood of R messages a second for S seconds (default 1,000 for 10 s):
     how many were applied (none may be lost), and the frame times during the
     flood against the seconds before it (no frame over 2x the usual).

Usage: live_figures.py [--rv3 build/rv3] [--messages 1000] [--flood-rate 1000]
                       [--flood-seconds 10] [--port 9123]
Run it under nice on a shared machine; the load average is printed with the
figures. Video goes to SDL's offscreen driver unless DISPLAY is set (Xvfb).
"""
import argparse
import os
import random
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time


def osc_string(text):
    data = text.encode() + b"\0"
    return data + b"\0" * (-len(data) % 4)


def osc_message(path, *floats):
    return osc_string(path) + osc_string("," + "f" * len(floats)) + b"".join(struct.pack(">f", f) for f in floats)


def read_trace(path):
    frames, messages = [], []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] == "frame" and len(parts) == 2:
                frames.append(int(parts[1]))
            elif parts and parts[0] == "osc" and len(parts) == 3:
                messages.append((int(parts[1]), int(parts[2])))
    return frames, messages


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100.0 * (len(ordered) - 1))))]


def wait_for(predicate, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.05)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rv3", default="build/rv3")
    parser.add_argument("--messages", type=int, default=1000)
    parser.add_argument("--flood-rate", type=int, default=1000)
    parser.add_argument("--flood-seconds", type=float, default=10.0)
    parser.add_argument("--port", type=int, default=9123)
    args = parser.parse_args()

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    rv3 = os.path.abspath(args.rv3)
    work = tempfile.mkdtemp(prefix="rv3-live-")
    shutil.copytree(os.path.join(root, "data"), os.path.join(work, "data"))
    trace = os.path.join(work, "trace.txt")
    env = dict(os.environ, RV3_LIVE_TRACE=trace, RV3_BATCH="1", SDL_AUDIODRIVER="dummy")
    if "DISPLAY" not in env:
        env["SDL_VIDEODRIVER"] = "offscreen"
    command = [rv3, "--start", "--windowed", "640x480", "--music", "off", "--loop", "--osc", str(args.port)]
    process = subprocess.Popen(command, cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    target = ("127.0.0.1", args.port)
    try:
        if not wait_for(lambda: os.path.exists(trace) and os.path.getsize(trace) > 0, 30):
            sys.exit("rv3 drew no frame: " + process.stderr.read().decode(errors="replace")
                     if process.poll() is not None else "rv3 drew no frame in 30 s")
        time.sleep(2.0)  # past the first frames, which build the geometry

        # 1. Latency: messages at random moments, about 50 a second.
        latency_from = time.monotonic()
        for i in range(args.messages):
            sock.sendto(osc_message("/rv3/param/clear_colour_red", float(i % 256)), target)
            time.sleep(random.uniform(0.01, 0.03))
        time.sleep(1.0)
        sock.sendto(osc_message("/rv3/clear"), target)
        latency_seconds = time.monotonic() - latency_from

        # 2. The flood, after quiet seconds that give the usual frame time.
        time.sleep(3.0)
        flood_start = time.monotonic()
        total = int(args.flood_rate * args.flood_seconds)
        # In bursts of 5 ms, so that the sender itself (on the same cores)
        # sleeps rather than spins.
        burst = max(1, args.flood_rate // 200)
        for i in range(0, total, burst):
            due = flood_start + i / args.flood_rate
            pause = due - time.monotonic()
            if pause > 0:
                time.sleep(pause)
            for k in range(i, min(total, i + burst)):
                sock.sendto(osc_message("/rv3/param/clear_colour_green", float(k % 256)), target)
        flood_end = time.monotonic()
        time.sleep(1.0)
        sock.sendto(osc_message("/rv3/clear"), target)
        time.sleep(0.5)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()

    frames, messages = read_trace(trace)
    # The trace's clock is the steady clock (CLOCK_MONOTONIC), as time.monotonic.
    def us(t):
        return int(t * 1e6)

    shown = [(a, p) for a, p in messages if a < us(latency_from + latency_seconds - 1.0)]
    latency = [(p - a) / 1000.0 for a, p in shown]
    # Frames presented after the message arrived and before the one that
    # shows it: 0 when the next frame shows it.
    import bisect
    late = [bisect.bisect_left(frames, p) - bisect.bisect_right(frames, a) for a, p in shown]
    flood = [(a, p) for a, p in messages if us(flood_start) <= a <= us(flood_end + 0.5)]
    def intervals(start, end):
        fs = [f for f in frames if start <= f <= end]
        return [(b - a) / 1000.0 for a, b in zip(fs, fs[1:])]

    before = intervals(us(flood_start - 3.0), us(flood_start))
    while_sent = intervals(us(latency_from), us(latency_from + latency_seconds - 1.0))
    during = intervals(us(flood_start), us(flood_end))
    usual = percentile(before, 50)
    load = os.getloadavg()
    print("load average: %.2f %.2f %.2f" % load)
    print("frames before the flood: %d, usual frame time (median) %.2f ms (%.1f fps), worst %.2f ms"
          % (len(before) + 1, usual, 1000.0 / usual, max(before)))
    print("latency, arrival to present of the first frame that shows it, %d messages:"
          % len(latency))
    print("  p50 %.2f ms, p99 %.2f ms, worst %.2f ms; p99 in frames: %.2f"
          % (percentile(latency, 50), percentile(latency, 99), max(latency), percentile(latency, 99) / usual))
    print("  frames presented between arrival and the frame that shows it: p50 %d, p99 %d, worst %d"
          % (percentile(late, 50), percentile(late, 99), max(late)))
    print("  frame times meanwhile: median %.2f ms, p99 %.2f ms"
          % (percentile(while_sent, 50), percentile(while_sent, 99)))
    print("flood: %d sent at %d/s over %.2f s, %d applied, %d lost"
          % (total, args.flood_rate, flood_end - flood_start, len(flood), total - len(flood)))
    over = [d for d in during if d > 2 * usual]
    print("frame times during the flood: median %.2f ms, p99 %.2f ms, worst %.2f ms; %d of %d over 2x the usual"
          % (percentile(during, 50), percentile(during, 99), max(during), len(over), len(during)))
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
