"""The exact values against the program's own decimals on generated model files: every
corner, the area and the perimeter agree to 1e-9, relative to the value, or for a corner's
coordinate and a sliver's area, to the model's size. The models: up to 20 vertices with
coordinates from a small pool of decimals written in the reader's several forms, planes often
through vertices and midpoints, random and one-sided matrices, some symmetric through the
origin.

Usage: agreement_test.py POLYSECTION
"""

import decimal
import fractions
import json
import random
import subprocess
import unittest

import program

BINARY = program.arguments(1)
decimal.getcontext().prec = 50


def number_text(value, rnd):
    """A decimal as a model file may write it: 12.5, 1.25E1, +12.50, 125E-1."""
    text = format(value, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".") or "0"
    form = rnd.randrange(4)
    if form == 1 and value != 0:
        digits, point = text.lstrip("-").replace(".", ""), text.find(".")
        exponent = -(len(text) - point - 1) if point >= 0 else 0
        return ("-" if value < 0 else "") + digits + "E" + str(exponent)
    if form == 2:
        return ("+" if value >= 0 else "") + text + ("0" if "." in text else "")
    return text


def random_model(rnd, n):
    def value():
        return decimal.Decimal(rnd.randint(-40, 120)) * 25 / 10 ** rnd.randint(0, 2)

    count = rnd.randint(4, 20)
    vertices = [[value() for _ in range(3)] for _ in range(count)]
    if n % 5 == 4:
        for i in range(1, count, 2):
            vertices[i] = [-c for c in vertices[i - 1]]
    plane = []
    for _ in range(3):
        kind = rnd.randrange(3)
        a, b = rnd.choice(vertices), rnd.choice(vertices)
        if kind == 0:
            plane.append(a)
        elif kind == 1:
            plane.append([(x + y) / 2 for x, y in zip(a, b)])
        else:
            plane.append([value() for _ in range(3)])
    density = rnd.randint(2, 10)
    matrix = [[0] * count for _ in range(count)]
    for i in range(count):
        for j in range(i + 1, count):
            entry = 1 if rnd.randrange(10) < density else 0
            matrix[i][j] = entry
            matrix[j][i] = 0 if rnd.randrange(30) == 0 else entry
    lines = [f"{count} generated {n}"]
    lines += [" ".join(number_text(c, rnd) for c in v) for v in vertices]
    lines.append("   ".join(" ".join(number_text(c, rnd) for c in p) for p in plane))
    lines += [" ".join(map(str, row)) for row in matrix]
    extent = max(abs(c) for v in vertices + plane for c in v)
    return "\r\n".join(lines) + "\r\n", float(extent)


def exact_value(value):
    total = decimal.Decimal(0)
    for num, den, radicand in value["terms"]:
        total += decimal.Decimal(int(num)) / decimal.Decimal(int(den)) * \
            decimal.Decimal(int(radicand)).sqrt()
    return float(total)


def coordinate(text):
    return float(fractions.Fraction(text))


class Agreement(unittest.TestCase):
    def test_exact_values_agree_with_the_decimals(self):
        rnd = random.Random(2112)
        models = program.ModelDir()
        self.addCleanup(models.cleanup)
        paths, extents = [], {}
        for n in range(600):
            text, extent = random_model(rnd, n)
            paths.append(models.file(f"m{n}.txt", text))
            extents[paths[-1]] = extent
        facts = []
        for start in range(0, len(paths), 150):
            done = subprocess.run([BINARY, "--json", "--exact", *paths[start:start + 150]],
                                  capture_output=True, env=program.env(), timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr.decode()[:2000])
            facts += [json.loads(line) for line in done.stdout.decode().splitlines()]
        self.assertEqual(len(facts), len(paths))
        sections = corners = 0
        for data in facts:
            extent = extents[data["model"]]
            exact = data["exact"]
            self.assertIsNotNone(exact, data["model"])
            self.assertEqual(len(exact["corners"]), data["count"])
            for mine, theirs in zip(exact["corners"], data["corners"]):
                for axis in "xyz":
                    self.assertAlmostEqual(coordinate(mine[axis]), theirs[axis],
                                           delta=1e-9 * max(abs(theirs[axis]), extent),
                                           msg=data["model"])
                corners += 1
            if not data["section"]:
                self.assertIsNone(exact["area"])
                continue
            sections += 1
            perimeter = exact_value(exact["perimeter"])
            self.assertAlmostEqual(perimeter, data["perimeter"], delta=1e-9 * perimeter,
                                   msg=data["model"])
            self.assertAlmostEqual(sum(exact_value(s) for s in exact["sides"]), perimeter,
                                   delta=1e-12 * perimeter)
            area = exact_value(exact["area"])
            self.assertAlmostEqual(area, data["area"],
                                   delta=1e-9 * max(area, perimeter * perimeter * 1e-3),
                                   msg=data["model"])
        # The models must have reached what they are meant to test.
        self.assertGreater(sections, 400)
        self.assertGreater(corners, 8000)


if __name__ == "__main__":
    unittest.main()
