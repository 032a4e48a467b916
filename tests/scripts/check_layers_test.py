#!/usr/bin/env python3
"""The layer check (scripts/check_layers.py) on a copy of this checkout with
one fault planted at a time: each fault is reported, naming its file and
line, and the check fails; the checkout as it is passes.

Usage: check_layers_test.py SOURCE_DIR (run by ctest as check_layers).
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
CHECKER = SOURCE / "scripts" / "check_layers.py"


def run_check(root):
    result = subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True)
    return result.returncode, result.stdout


def plant_line(file, line):
    """Puts `line` before the file's first include."""
    text = file.read_text(encoding="utf-8").splitlines(keepends=True)
    at = next(i for i, l in enumerate(text) if l.startswith("#include"))
    text.insert(at, line + "\n")
    file.write_text("".join(text), encoding="utf-8")
    return at + 1


def replace_text(file, old, new):
    text = file.read_text(encoding="utf-8")
    assert old in text, f"{old!r} is not in {file}"
    file.write_text(text.replace(old, new, 1), encoding="utf-8")


# (what is planted, file under src/, the include; the fault's words)
PLANTED_INCLUDES = [
    ("a POSIX header in an engine layer", "scene/text_lines.cpp", "#include <unistd.h>",
     "is an operating system's header outside src/platform/system"),
    ("windows.h in the application", "app/host/sdl_host.cpp", "#include <windows.h>",
     "is an operating system's header outside src/platform/system"),
    ("a sys/ header in a header", "core/host.h", "#include <sys/stat.h>",
     "is an operating system's header outside src/platform/system"),
    ("signal handling in the program's entry", "app/main.cpp", "#include <csignal>",
     "is an operating system's header outside src/platform/system"),
    ("emscripten.h outside the browser's shell", "app/web/show_manifest.cpp", "#include <emscripten.h>",
     "is an operating system's header outside src/platform/system"),
    ("an include up the layers", "render/camera.cpp", '#include "app/host/sdl_host.h"',
     "rv3_render (src/render) includes src/app/host, which it does not link"),
    ("an include sideways", "launcher/launcher_keys.cpp", '#include "tweak/form2.h"',
     "rv3_launcher (src/launcher) includes src/tweak, which it does not link"),
    ("the system layer reaching up", "platform/system/disk_sync.cpp", '#include "core/utf8_path.h"',
     "rv3_system (src/platform/system) includes src/core, which it does not link"),
    ("SDL below the shell", "engine/form1.cpp", "#include <SDL.h>", "is a desktop or GPU header below the shell"),
]


class CheckLayersTest(unittest.TestCase):
    """Each test works on a fresh copy of the checkout's src/ and drawing."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.scratch.name)
        shutil.copytree(SOURCE / "src", self.root / "src")
        (self.root / "docs").mkdir()
        shutil.copy(SOURCE / "docs" / "ARCHITECTURE.md", self.root / "docs")

    def tearDown(self):
        self.scratch.cleanup()

    def assertFault(self, *expected):
        """The check fails with one fault, whose text holds each of `expected`."""
        status, out = run_check(self.root)
        self.assertEqual(status, 1, out)
        self.assertIn("layers: 1 fault(s)", out)
        for words in expected:
            self.assertIn(words, out)

    def test_the_checkout_passes(self):
        status, out = run_check(self.root)
        self.assertEqual(status, 0, out)

    def test_each_planted_include_is_reported_at_its_line(self):
        for what, file, include, fault in PLANTED_INCLUDES:
            with self.subTest(what):
                planted = self.root / "src" / file
                original = planted.read_text(encoding="utf-8")
                line = plant_line(planted, include)
                header = include.split()[1].strip('<>"')
                self.assertFault(f"src/{file}:{line}: {header}", fault)
                planted.write_text(original, encoding="utf-8")

    def test_the_system_layer_and_the_browsers_shell_may_include_system_headers(self):
        plant_line(self.root / "src" / "platform" / "system" / "file_stamp_posix.cpp", "#include <unistd.h>")
        plant_line(self.root / "src" / "app" / "web" / "web_player.cpp", "#include <sys/stat.h>")
        status, out = run_check(self.root)
        self.assertEqual(status, 0, out)

    def test_a_link_taken_away_turns_its_includes_into_faults(self):
        # src/scene saves through the system layer only because it links it.
        replace_text(self.root / "src" / "CMakeLists.txt", "PUBLIC rv3_core rv3_system rv3_beats)", "PUBLIC rv3_core rv3_beats)")
        status, out = run_check(self.root)
        self.assertEqual(status, 1, out)
        self.assertIn("rv3_scene (src/scene) includes src/platform/system, which it does not link", out)

    def test_the_drawing_must_agree_with_the_links(self):
        doc = self.root / "docs" / "ARCHITECTURE.md"
        replace_text(doc, "rv3_system", "rv3_systems")
        self.assertFault("rv3_system (src/platform/system) is not in the layer drawing")
        shutil.copy(SOURCE / "docs" / "ARCHITECTURE.md", doc)
        # The scene drawn below the core, which it links.
        text = doc.read_text(encoding="utf-8")
        scene = next(l for l in text.splitlines(keepends=True) if "rv3_scene " in l)
        core = next(l for l in text.splitlines(keepends=True) if "rv3_core " in l)
        doc.write_text(text.replace(scene, "").replace(core, core + scene), encoding="utf-8")
        status, out = run_check(self.root)
        self.assertEqual(status, 1, out)
        self.assertIn("rv3_scene links rv3_core but is not drawn above it", out)

    def test_a_folder_no_library_builds_is_a_fault(self):
        (self.root / "src" / "stray").mkdir()
        (self.root / "src" / "stray" / "loose.cpp").write_text("int loose;\n", encoding="utf-8")
        status, out = run_check(self.root)
        self.assertEqual(status, 1, out)
        self.assertIn("src/stray: a folder of sources that no rv3_layer library", out)


if __name__ == "__main__":
    unittest.main()
