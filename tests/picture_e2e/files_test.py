"""The picture written to files by the program itself: PNG exactly the frame drawn in memory,
SVG the same polygon and edges as vectors, PDF rasterised back to the same colours.

Usage: files_test.py RENDER_MODEL POLYSECTION
"""

import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from picture_bytes import decode_png
import pictures
import program

RENDER_MODEL, BINARY = program.arguments(2)
SVG = "{http://www.w3.org/2000/svg}"
WHITE, GREEN, LIGHT_RED = b"\xff\xff\xff", b"\x00\xaa\x00", b"\xff\x55\x55"


def line_count(model_path):
    """How many Line calls the edges of a model file make: each entry 1, its mirror cleared."""
    with open(model_path) as f:
        lines = f.read().splitlines()
    n = int(lines[0].split()[0])
    numbers = " ".join(lines[1:]).split()[3 * n + 9:]
    matrix = [[int(numbers[i * n + j]) for j in range(n)] for i in range(n)]
    count = 0
    for i in range(n):
        for j in range(n):
            if matrix[i][j] == 1:
                count += 1
                matrix[j][i] = 0
    return count


def style(element):
    return dict(part.split(":", 1) for part in element.get("style", "").split(";")
                if ":" in part)


def path_points(d):
    """The absolute M/L points of an SVG path's d, in order, without the closing repeat."""
    words = d.replace("Z", " ").split()
    points = [(float(words[k + 1]), float(words[k + 2])) for k in range(len(words))
              if words[k] in ("M", "L")]
    return points[:-1] if len(points) > 1 and points[-1] == points[0] else points


class Files(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="polysection-files-")
        self.addCleanup(self.tmp.cleanup)

    def write(self, model, name, *options):
        out = os.path.join(self.tmp.name, name)
        done = subprocess.run([BINARY, "-o", out, *options, model], capture_output=True,
                              stdin=subprocess.DEVNULL, env=program.env(), timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
        self.assertEqual(done.stdout, b"")
        with open(out, "rb") as f:
            return f.read()

    def test_png_is_the_memory_frame_pixel_for_pixel(self):
        for name, path in pictures.examples():
            with self.subTest(example=name):
                _, ppm = pictures.render(RENDER_MODEL, path)
                _, _, expected = pictures.parse_ppm(ppm)
                png = self.write(path, name + ".png")
                width, height, shown, _ = decode_png(png)
                self.assertEqual((width, height), (pictures.WIDTH, pictures.HEIGHT))
                self.assertEqual(png[25], 3, "not an indexed-colour PNG")
                wrong = pictures.difference(expected, shown)
                if wrong:
                    self.fail(wrong)

    def test_png_to_standard_output(self):
        path = dict(pictures.examples())["cube"]
        done = subprocess.run([BINARY, "-o", "-", "--format=png", path], capture_output=True,
                              stdin=subprocess.DEVNULL, env=program.env(), timeout=30)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(decode_png(done.stdout).rgb,
                         decode_png(self.write(path, "cube.png")).rgb)

    def test_svg_holds_the_polygon_and_one_line_per_edge(self):
        for name, path in pictures.examples():
            with self.subTest(example=name):
                corners, _ = pictures.render(RENDER_MODEL, path)
                root = ElementTree.fromstring(self.write(path, name + ".svg"))
                self.assertEqual((root.get("width"), root.get("height")), ("640px", "480px"))
                paths = list(root.iter(SVG + "path"))
                fills = [p for p in paths if style(p).get("fill", "").startswith("url(")]
                strokes = [style(p).get("stroke") for p in paths if "stroke-width" in style(p)]
                if len(corners) >= 3:
                    self.assertEqual(len(fills), 1)
                    self.assertEqual(path_points(fills[0].get("d")),
                                     [(float(x), float(y)) for x, y in corners])
                green = "rgb(0%,66.666667%,0%)"
                self.assertEqual(strokes.count(green), line_count(path))
                # The outline, the only other stroke, in dark gray.
                self.assertEqual([s for s in strokes if s != green],
                                 ["rgb(33.333333%,33.333333%,33.333333%)"] if corners else [])

    def test_labels_add_only_the_vertex_numbers(self):
        path = dict(pictures.examples())["house"]
        plain = decode_png(self.write(path, "plain.png")).rgb
        labelled = decode_png(self.write(path, "labelled.png", "--labels")).rgb
        changed = [labelled[k:k + 3] for k in range(0, len(plain), 3)
                   if plain[k:k + 3] != labelled[k:k + 3]]
        # Ten numbers of 5 x 7 cells, 11 digits: more than a few pixels, all in blue.
        self.assertGreater(len(changed), 11 * 8)
        self.assertEqual(set(changed), {b"\x00\x00\xaa"})
        root = ElementTree.fromstring(self.write(path, "labelled.svg", "--labels"))
        glyphs = [u for u in root.iter(SVG + "use")
                  if u.get("{http://www.w3.org/1999/xlink}href", "").startswith("#glyph")]
        self.assertEqual(len(glyphs), 11)

    def test_the_readme_picture_is_what_the_program_writes(self):
        # docs/house.png, made with -o --labels, must not fall behind the program.
        path = dict(pictures.examples())["house"]
        with open(os.path.join(pictures.ROOT, "docs", "house.png"), "rb") as f:
            shown = decode_png(f.read())[:3]
        self.assertEqual(shown, decode_png(self.write(path, "house.png", "--labels"))[:3])

    def test_pdf_rasterised_shows_white_green_edges_and_the_hatch(self):
        for name in ("cube", "pyramid"):
            path = dict(pictures.examples())[name]
            with self.subTest(example=name):
                _, ppm = pictures.render(RENDER_MODEL, path)
                _, _, frame = pictures.parse_ppm(ppm)
                pdf = os.path.join(self.tmp.name, name + ".pdf")
                self.write(path, name + ".pdf")
                done = subprocess.run(["pdftoppm", "-r", "72", pdf], capture_output=True,
                                      timeout=60)
                self.assertEqual(done.returncode, 0, done.stderr)
                width, height, shown = pictures.parse_ppm(done.stdout)
                self.assertEqual((width, height), (pictures.WIDTH, pictures.HEIGHT))
                for colour, near in ((WHITE, 0), (GREEN, 1), (LIGHT_RED, 1)):
                    self.assertGreater(self.share_matching(frame, shown, colour, near), 0.9,
                                       "colour %s" % colour.hex())

    @staticmethod
    def share_matching(frame, shown, colour, near):
        """Of the frame's pixels in colour, the share that the rasterised PDF shows in a colour
        within 0x40 of it, at the same place or within near pixels of it."""
        def close(k):
            return all(abs(shown[k + c] - colour[c]) <= 0x40 for c in range(3))
        total = hits = 0
        for k in range(0, len(frame), 3):
            if frame[k:k + 3] != colour:
                continue
            total += 1
            x, y = (k // 3) % pictures.WIDTH, (k // 3) // pictures.WIDTH
            hits += any(close(3 * (yy * pictures.WIDTH + xx))
                        for yy in range(max(0, y - near), min(pictures.HEIGHT, y + near + 1))
                        for xx in range(max(0, x - near), min(pictures.WIDTH, x + near + 1)))
        return hits / total if total else 0.0


if __name__ == "__main__":
    unittest.main()
