"""The include check on planted trees: it passes a tree that keeps the folder order and fails,
naming the line, one that breaks it; and it fails a copy of this tree with one upward include."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from program import arguments

SCRIPT, SOURCE = arguments(2)

# What every planted tree starts from: each folder includes only downwards.
BASE = {
    "app/main.cpp": '#include "picture.h"\n#include "reader.h"\n#include "graph.h"\n',
    "picture/picture.h": '#include "geometry.h"\n',
    "geometry/geometry.h": '#include "screen.h"\n#include "real.h"\n',
    "input/reader.h": '#include "real.h"\n#include "files.h"\n',
    "graphics/graph.h": '#include "screen.h"\n',
    "graphics/screen.h": "#pragma once\n",
    "graphics/display.cpp": '#include "display.h"\n#include "driver_abi.h"\n#include "cleanup.h"\n',
    "drivers/driver_abi.h": "#pragma once\n",
    "drivers/terminal/keys.cpp": '#include "keys.h"\n#include "driver_abi.h"\n',
    "drivers/terminal/keys.h": "#pragma once\n",
    "model/real.h": '#include "runerror.h"\n',
    "platform/runerror.h": "#pragma once\n",
    "platform/files.h": "#pragma once\n",
    "platform/cleanup.h": "#pragma once\n",
    "tests/app/steps_test.cpp": '#include "graph.h"\n#include "picture.h"\n',
    "bench/picture_bench.cpp": '#include "picture.h"\n',
    "docs/notes.txt": '#include "graph.h"\n',
}

# (what, planted files, the line the check must print; None: the tree passes)
CASES = [
    ("the base tree", {}, None),
    ("a system header", {"platform/files.cpp": '#include "files.h"\n#include <string>\n'}, None),
    ("platform reaching into graphics",
     {"platform/read_line.cpp": '#include "files.h"\n#include "graph.h"\n'},
     "platform/read_line.cpp:2: includes graphics/graph.h, a header of graphics/, "
     "which is above platform/"),
    ("a driver reaching into the surface", {"drivers/window/window.cpp": '#include "graph.h"\n'},
     "drivers/window/window.cpp:1: includes graphics/graph.h"),
    ("model reaching into input", {"model/model.cpp": '  #  include "reader.h"\n'},
     "model/model.cpp:1: includes input/reader.h"),
    ("one folder beside another of its rank", {"input/scan.cpp": '#include "geometry.h"\n'},
     "input/scan.cpp:1: includes geometry/geometry.h, a header of geometry/, "
     "which is beside input/"),
    ("a path through the folder", {"platform/console.cpp": '#include "../graphics/graph.h"\n'},
     "platform/console.cpp:1: includes graphics/graph.h"),
    ("a folder with no rank", {"ui/menu.cpp": '#include "graph.h"\n'},
     "ui/: sources in a folder with no rank"),
    ("two headers of one name", {"picture/screen.h": "#pragma once\n"},
     "geometry/geometry.h:1: \"screen.h\" is ambiguous"),
]


def Plant(root, files):
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)


def Check(root):
    return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True,
                          timeout=60)


class CheckIncludesTest(unittest.TestCase):
    def test_planted_trees(self):
        for what, planted, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                Plant(root, BASE)
                Plant(root, planted)
                result = Check(root)
                if expected is None:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertEqual(result.stdout, "")
                else:
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertIn(expected, result.stdout)
                    self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)

    def test_this_tree_with_one_upward_include(self):
        with tempfile.TemporaryDirectory() as root:
            copy = os.path.join(root, "tree")
            folders = ["app", "input", "geometry", "picture", "graphics", "drivers", "model",
                       "platform"]
            for folder in folders:
                shutil.copytree(os.path.join(SOURCE, folder), os.path.join(copy, folder))
            self.assertEqual(Check(copy).returncode, 0, Check(copy).stdout)
            path = os.path.join(copy, "platform", "files.cpp")
            with open(path) as f:
                text = f.read()
            with open(path, "w") as f:
                f.write('#include "graph.h"\n' + text)
            result = Check(copy)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("platform/files.cpp:1: includes graphics/graph.h", result.stdout)


if __name__ == "__main__":
    unittest.main()
