"""The touch storm aims its taps at the content area the game lays out: its rule gives every
screen of the table the engine and the page are held to the same content size."""

import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from storm import content_size  # noqa: E402

TABLE = os.path.join(HERE, "..", "fixtures", "display", "screens.json")


class ContentSize(unittest.TestCase):
    def test_every_screen_of_the_shared_table(self):
        rows = json.load(open(TABLE))["screens"]
        self.assertTrue(rows)
        for row in rows:
            with self.subTest(screen=row["screen"]):
                self.assertEqual(list(content_size(*row["screen"])), row["content"])


if __name__ == "__main__":
    unittest.main()
