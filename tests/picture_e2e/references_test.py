"""render_model's picture of every example against its reviewed reference in tests/references,
byte for byte, so that any change in the look is noticed.

Usage: references_test.py RENDER_MODEL [--regenerate]
With --regenerate the references are rewritten from render_model's output instead; look at
each one before committing it (see tests/references/README.md).
"""

import os
import sys
import unittest

import pictures

RENDER_MODEL = os.path.abspath(sys.argv[1])
REGENERATE = "--regenerate" in sys.argv[2:]


class References(unittest.TestCase):
    def test_every_example_matches_its_reference(self):
        for name, path in pictures.examples():
            with self.subTest(example=name):
                _, ppm = pictures.render(RENDER_MODEL, path)
                width, height, shown = pictures.parse_ppm(ppm)
                self.assertEqual((width, height), (pictures.WIDTH, pictures.HEIGHT))
                self.assertTrue(os.path.exists(pictures.reference_path(name)),
                                "no reference for %s: regenerate and review it" % name)
                _, _, expected = pictures.parse_ppm(pictures.read_reference(name))
                wrong = pictures.difference(expected, shown)
                if wrong:
                    self.fail(wrong)

    def test_no_reference_without_its_example(self):
        names = {name for name, _ in pictures.examples()}
        for f in os.listdir(pictures.REFERENCES):
            if f.endswith(".ppm.gz"):
                self.assertIn(f[:-len(".ppm.gz")], names)

    def test_tetrahedron_section_lands_at_the_bottom_left(self):
        # The README's sample file: the corners (50,0,0), (0,50,0), (0,0,50) project to these, the
        # first just below the last screen row.
        corners, _ = pictures.render(RENDER_MODEL, os.path.join(pictures.EXAMPLES,
                                                                "tetrahedron.txt"))
        self.assertEqual(corners, [(8, 480), (0, 470), (100, 380)])


def regenerate():
    for name, path in pictures.examples():
        _, ppm = pictures.render(RENDER_MODEL, path)
        pictures.parse_ppm(ppm)
        pictures.write_reference(name, ppm)
        print("wrote", pictures.reference_path(name))


if __name__ == "__main__":
    if REGENERATE:
        regenerate()
    else:
        unittest.main(argv=sys.argv[:1], verbosity=2)
