#!/usr/bin/env python3
"""Checks that every include in src/ points down the layers, as the CMake
links say.

The layers are the libraries of src/CMakeLists.txt (and the CMakeLists.txt
files below it): each folder of src/ that holds sources is built by one
library (rv3_layer), and a file may include headers of its own folder and of
the folders whose libraries its target links, directly or through the
libraries those link. So the links are the one truth of the layer order; the
drawing in docs/ARCHITECTURE.md must agree with them: every layer's library
is drawn, above every library it links.

Below the application shell (src/app) no file includes SDL, OpenGL, ImGui or
FFmpeg headers, so that every engine behaviour can be run without a window;
and no file outside src/platform/system and the program shells named in
SHELLS includes an operating system's header (windows.h, unistd.h, sys/...,
signal.h, emscripten.h, ...): the system's services live in
src/platform/system, one header each with a source per system.

Prints each fault (with file:line for an include) and exits 1 when there is
any. Usage: check_layers.py [ROOT], ROOT being a checkout (this one by
default).
"""
import fnmatch
import pathlib
import re
import sys

# Folders that may talk to the desktop and the GPU directly.
SYSTEM_HEADERS_ALLOWED = ("platform/", "app")
SYSTEM_HEADER = re.compile(r"^(SDL|GL/|epoxy/|imgui|libav|libsw)")

# The operating system's own headers, and where they may be included: the
# system layer, and the shells of the browser's program, which are made of
# the browser's calls.
OS_HEADER = re.compile(
    r"^(windows\.h|winbase\.h|winuser\.h|shellapi\.h|shlobj\.h|knownfolders\.h|io\.h|direct\.h|process\.h"
    r"|conio\.h|winsock2?\.h|ws2tcpip\.h|unistd\.h|fcntl\.h|signal\.h|csignal|dirent\.h|dlfcn\.h|pthread\.h"
    r"|malloc\.h|poll\.h|termios\.h|spawn\.h|pwd\.h|syslog\.h|sys/|linux/|mach/|mach-o/|emscripten"
    r"|fontconfig/)",
    re.IGNORECASE,
)
OS_HEADERS_ALLOWED = ("platform/system",)
SHELLS = ("app/web/web_host.cpp", "app/web/web_player.cpp")

# Folders of headers that no library builds: force-included by the compiler
# (src/CMakeLists.txt's add_compile_options), never included by a file.
FORCE_INCLUDED = ("platform/compat",)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
COMMAND = re.compile(r"(\w+)\s*\(((?:[^()]|\([^()]*\))*)\)", re.DOTALL)
WORD = re.compile(r'"(?:[^"\\]|\\.)*"|[^\s"]+')
# The keywords of the CMake commands read here, which are no file or library.
KEYWORDS = {"STATIC", "SHARED", "OBJECT", "MODULE", "INTERFACE", "PUBLIC", "PRIVATE", "EXCLUDE_FROM_ALL"}


def folder_of(path):
    return path.rpartition("/")[0]


def without_comments(text):
    lines = []
    for line in text.splitlines():
        quoted = False
        for i, c in enumerate(line):
            if c == '"' and (i == 0 or line[i - 1] != "\\"):
                quoted = not quoted
            elif c == "#" and not quoted:
                line = line[:i]
                break
        lines.append(line)
    return "\n".join(lines)


class Build:
    """The libraries and programs of src/ as CMake builds them: each one's
    folder (for rv3_layer), source files and the rv3 libraries it links."""

    def __init__(self, src):
        self.layer_folder = {}  # library -> folder, for rv3_layer libraries
        self.sources = {}  # target -> patterns of its files, relative to src/
        self.links = {}  # target -> rv3 libraries it links
        for cmake in sorted(src.rglob("CMakeLists.txt")):
            self.read(src, cmake)

    def read(self, src, cmake):
        here = folder_of(cmake.relative_to(src).as_posix())
        for name, args in COMMAND.findall(without_comments(cmake.read_text(encoding="utf-8"))):
            words = [w.strip('"') for w in WORD.findall(args)]
            if not words:
                continue
            target, rest = words[0], [w for w in words[1:] if w not in KEYWORDS]
            if name == "rv3_layer" and rest:
                folder = "/".join(p for p in (here, rest[0]) if p)
                self.layer_folder[target] = folder
                self.add_sources(target, folder, rest[1:])
            elif name in ("add_library", "add_executable", "target_sources"):
                self.add_sources(target, here, rest)
            elif name == "target_link_libraries":
                self.links.setdefault(target, set()).update(w for w in rest if w.startswith("rv3_"))

    def add_sources(self, target, folder, files):
        for file in files:
            if file.startswith("${PROJECT_SOURCE_DIR}/src/"):
                file = file[len("${PROJECT_SOURCE_DIR}/src/"):]
            elif file.startswith("$") or "/" in file and file.startswith(("/", "..")):
                continue  # generated, or outside src/
            else:
                file = "/".join(p for p in (folder, file) if p)
            self.sources.setdefault(target, []).append(re.sub(r"\$\{\w+\}", "*", file))

    def targets_of(self, rel):
        """The targets that compile `rel`: those listing it, else its folder's library."""
        listed = [t for t, files in self.sources.items() if any(fnmatch.fnmatchcase(rel, f) for f in files)]
        if listed:
            return listed
        return [lib for lib, folder in self.layer_folder.items() if folder == folder_of(rel)]

    def listed(self, target):
        """The files `target` names among its own sources."""
        return [f for f in self.sources.get(target, ()) if "*" not in f]

    def linked(self, target):
        """Every library `target` uses: the ones it links, and theirs."""
        seen, todo = set(), list(self.links.get(target, ()))
        while todo:
            lib = todo.pop()
            if lib not in seen:
                seen.add(lib)
                todo.extend(self.links.get(lib, ()))
        return seen


def drawn_ranks(drawing):
    """The rank of each library in the layer drawing: 0 at the top, one more
    below each line that starts with '|'."""
    ranks, rank = {}, 0
    for line in drawing.splitlines():
        if line.strip().startswith("|"):
            rank += 1
            continue
        for lib in re.findall(r"\brv3_\w+", line):
            ranks.setdefault(lib, rank)
    return ranks


def check_drawing(root, build):
    doc = root / "docs" / "ARCHITECTURE.md"
    blocks = re.findall(r"```\n(.*?)```", doc.read_text(encoding="utf-8"), re.DOTALL)
    drawing = next((b for b in blocks if "rv3_" in b), "")
    ranks = drawn_ranks(drawing)
    problems = []
    for lib in sorted(build.layer_folder):
        if lib not in ranks:
            problems.append(f"docs/ARCHITECTURE.md: {lib} (src/{build.layer_folder[lib]}) is not in the layer drawing")
            continue
        for below in sorted(build.links.get(lib, ())):
            if below in build.layer_folder and below in ranks and ranks[below] <= ranks[lib]:
                problems.append(f"docs/ARCHITECTURE.md: {lib} links {below} but is not drawn above it")
    return problems


def check_includes(src, build, sources, rel):
    problems = []
    own = folder_of(rel)
    targets = build.targets_of(rel)
    for number, line in enumerate((src / rel).read_text(encoding="utf-8").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quote, header = match.groups()
        where = f"src/{rel}:{number}: {header}"
        if OS_HEADER.match(header) and not own.startswith(OS_HEADERS_ALLOWED) and rel not in SHELLS:
            problems.append(f"{where} is an operating system's header outside src/platform/system")
            continue
        if quote == "<" or header not in sources:
            if SYSTEM_HEADER.match(header) and not own.startswith(SYSTEM_HEADERS_ALLOWED):
                problems.append(f"{where} is a desktop or GPU header below the shell")
            continue
        target = folder_of(header)
        if target == own:
            continue
        libraries = [lib for lib, folder in build.layer_folder.items() if folder == target]
        if not libraries:
            problems.append(f"{where} is in src/{target}, which no library builds")
            continue
        compiled = header.rpartition(".")[0] + ".cpp"
        for t in targets:
            # A program may also compile a library's source itself (the
            # browser's player takes the command line's parser so).
            if not set(libraries) & build.linked(t) and compiled not in build.listed(t):
                problems.append(f"{where}: {t} (src/{own}) includes src/{target}, which it does not link")
    return problems


def check(root):
    src = root / "src"
    build = Build(src)
    files = sorted(f.relative_to(src).as_posix() for f in src.rglob("*") if f.suffix in (".h", ".cpp"))
    sources = set(files)
    problems = []
    built = set(build.layer_folder.values())
    for folder in sorted({folder_of(f) for f in files} - built - set(FORCE_INCLUDED)):
        problems.append(f"src/{folder}: a folder of sources that no rv3_layer library of src/CMakeLists.txt builds")
    for rel in files:
        if rel.endswith(".cpp") and not build.targets_of(rel):
            problems.append(f"src/{rel}: built by no library or program")
        problems += check_includes(src, build, sources, rel)
    problems += check_drawing(root, build)
    return problems


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layers: {len(problems)} fault(s)")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
