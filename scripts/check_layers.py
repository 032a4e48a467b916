#!/usr/bin/env python3
"""Checks that every include in src/ points down the layers.

Each folder of src/ that holds sources is a layer with a rank in LAYERS. A
file may include headers of its own folder and of layers of a lower rank,
never of a layer above or beside it; and below the application shell no file
includes SDL, OpenGL, ImGui or FFmpeg headers, so that every engine behaviour
can be run without a window. A folder that LAYERS does not rank, and a ranked
folder that no longer exists, are faults too. Prints each fault (with
file:line for an include) and exits 1 when there is any.
"""
import pathlib
import re
import sys

# Folder and its rank; equal ranks may not include each other. A subfolder is
# a layer of its own, ranked here like any other.
LAYERS = {
    "platform/gfx/gl": 1,
    "platform/gfx/recording": 1,
    "platform/beats": 1,
    "platform/gfx": 0,
    "platform/compat": 0,
    "platform/sound": 0,
    "core": 2,
    "scene": 3,
    "geometry": 4,
    "render": 5,
    "engine": 6,
    "tweak": 7,
    "launcher": 7,
    "app/program": 8,
    "app/host": 8,
    "app/launcher": 8,
    "app/tweak": 9,
    "app/web": 9,
    "app/headless": 9,
    "app/export": 10,
    "app/publish": 10,
    "app/author": 11,
    "app": 12,
}
# Folders that may talk to the desktop and the GPU directly.
SYSTEM_HEADERS_ALLOWED = ("platform/", "app")
SYSTEM_HEADER = re.compile(r"^(SDL|GL/|epoxy/|imgui|libav|libsw)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


# The top folders of src/: an include path starting with one of them names
# one of our headers.
OWN_ROOTS = {folder.split("/")[0] for folder in LAYERS}


def folder_of(path):
    return path.rpartition("/")[0]


def is_own(header):
    return "/" in header and header.split("/")[0] in OWN_ROOTS


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "src"
    problems = []
    sources = [f for f in sorted(root.rglob("*")) if f.suffix in (".h", ".cpp")]
    folders = {folder_of(f.relative_to(root).as_posix()) for f in sources}
    for folder in sorted(folders - LAYERS.keys()):
        problems.append(f"src/{folder}: a folder of sources that scripts/check_layers.py ranks in no layer")
    for folder in sorted(LAYERS.keys() - folders):
        problems.append(f"src/{folder}: ranked in scripts/check_layers.py but holds no sources")
    for file in sources:
        rel = file.relative_to(root).as_posix()
        own = folder_of(rel)
        if own not in LAYERS:
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, header = match.groups()
            if quote == "<" or not is_own(header):
                if SYSTEM_HEADER.match(header) and not own.startswith(SYSTEM_HEADERS_ALLOWED):
                    problems.append(f"src/{rel}:{number}: {header} is a desktop or GPU header below the shell")
                continue
            target = folder_of(header)
            if target not in LAYERS:
                problems.append(f"src/{rel}:{number}: {header} is in no ranked folder")
            elif target != own and LAYERS[target] >= LAYERS[own]:
                problems.append(f"src/{rel}:{number}: {own} includes {header} from {target}, a layer not below it")
    for problem in problems:
        print(problem)
    if problems:
        print(f"layers: {len(problems)} fault(s)")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
