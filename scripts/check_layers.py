#!/usr/bin/env python3
"""Checks that every include in src/ points down the layers.

Each folder of src/ is a layer. A file may include headers of its own folder
and of layers below its own, never of a layer above or beside it; and below
the application shell no file includes SDL, OpenGL, ImGui or FFmpeg headers, so that
every engine behaviour can be run without a window. Prints each offending
include as file:line and exits 1 when there is any.
"""
import pathlib
import re
import sys

# Folder (longest prefix wins) and its rank; equal ranks may not include each other.
LAYERS = {
    "platform/gfx/gl": 1,
    "platform/gfx/recording": 1,
    "platform/gfx": 0,
    "platform/sound": 0,
    "core": 2,
    "scene": 3,
    "geometry": 4,
    "render": 5,
    "engine": 6,
    "tweak": 7,
    "launcher": 7,
    "app": 8,
}
# Folders that may talk to the desktop and the GPU directly.
SYSTEM_HEADERS_ALLOWED = ("platform/", "app")
SYSTEM_HEADER = re.compile(r"^(SDL|GL/|epoxy/|imgui|libav|libsw)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    for folder in sorted(LAYERS, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "src"
    problems = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        rel = file.relative_to(root).as_posix()
        own = layer_of(rel)
        if own is None:
            problems.append(f"src/{rel}: the folder belongs to no layer")
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, header = match.groups()
            if quote == "<" or not layer_of(header):
                if SYSTEM_HEADER.match(header) and not own.startswith(SYSTEM_HEADERS_ALLOWED):
                    problems.append(f"src/{rel}:{number}: {header} is a desktop or GPU header below the shell")
                continue
            target = layer_of(header)
            if target != own and LAYERS[target] >= LAYERS[own]:
                problems.append(f"src/{rel}:{number}: {own} includes {header} from {target}, a layer not below it")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) point up or sideways")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
