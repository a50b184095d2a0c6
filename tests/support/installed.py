"""What an installed program says about its own install: the man page, the menu entry and
--help name the examples where that install put them, and the man page carries the release."""

import gzip
import os
import re
import subprocess

import program


def check_names_its_examples(test, root, prefix):
    """The install whose files are under root and whose prefix is prefix (root itself, or /usr
    for a package unpacked into root)."""
    examples = prefix + "/share/polysection/examples"
    test.assertTrue(os.path.isfile(os.path.join(root, "share", "polysection", "examples",
                                                "cube.txt")))
    man_page = os.path.join(root, "share", "man", "man1", "polysection.1")
    if os.path.exists(man_page):
        with open(man_page, encoding="utf-8") as f:
            man = f.read()
    else:
        with gzip.open(man_page + ".gz", "rt", encoding="utf-8") as f:
            man = f.read()
    test.assertNotIn("@POLYSECTION", man)
    test.assertIn("\n.I " + prefix + "/lib/polysection/bgi/\n", man)
    # The examples' commands and the list of files: every folder named is this install's.
    named = re.findall(r"(\S*)/share/polysection/examples/", man)
    test.assertGreaterEqual(len(named), 5)
    test.assertEqual(set(named), {prefix})
    # The date of the release, as the metadata gives it.
    metainfo = os.path.join(root, "share", "metainfo",
                            os.listdir(os.path.join(root, "share", "metainfo"))[0])
    with open(metainfo, encoding="utf-8") as f:
        released = re.search(r'<release version="([^"]+)" date="([^"]+)"', f.read())
    test.assertRegex(man, r'\n\.TH POLYSECTION 1 "%s" "polysection %s" ' %
                     (re.escape(released.group(2)), re.escape(released.group(1))))

    with open(os.path.join(root, "share", "applications", "polysection.desktop")) as f:
        entry = f.read()
    test.assertIn("\nPath=%s\n" % examples, entry)

    # The program itself knows where it runs from, here root.
    done = subprocess.run([os.path.join(root, "bin", "polysection"), "--help"],
                          capture_output=True, env=program.env(), timeout=30)
    installed = os.path.join(root, "share", "polysection", "examples")
    test.assertIn("  polysection %s/cube.txt\n" % installed, done.stdout.decode())
