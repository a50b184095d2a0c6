"""Every driver file can be unloaded again. The loader opens each through /proc/self/fd/N, and
a driver the dynamic loader keeps for good (marked NODELETE, or holding a GNU unique symbol,
which makes it so) would be handed back in place of the next driver loaded under that name:
the terminal after a window driver that found no display would never be tried.

Usage: unloadable_test.py DRIVER...
"""

import subprocess
import sys
import unittest

DRIVERS = sys.argv[1:]
del sys.argv[1:]


class Unloadable(unittest.TestCase):
    def test_no_driver_is_kept_loaded_for_good(self):
        self.assertTrue(DRIVERS)
        for driver in DRIVERS:
            with self.subTest(driver):
                out = subprocess.run(["readelf", "-W", "--dynamic", "--dyn-syms", driver],
                                     capture_output=True, check=True, timeout=30).stdout.decode()
                self.assertNotIn("NODELETE", out)
                unique = [line.split()[-1] for line in out.splitlines() if " UNIQUE " in line]
                self.assertEqual(unique, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
