"""The site folder made again while a server serves it (web/offline.py's site_folder): the files
a page names are linked before the page, and the offline worker last, so that a visitor
meanwhile never gets a page naming files not there yet, nor a worker caching such a page.

Usage: site_folder_test.py SOURCE_DIR"""

import os
import sys
import tempfile
import unittest
from unittest import mock

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "web"))
import offline  # noqa: E402

FILES = ["index.html", "sw.js", "app.js", "launch.js", "page.0123456789ab.js",
         "tavin-trivia.89abcdef0123.wasm", "assets/title@2x.fedcba987654.webp"]


class LinkOrder(unittest.TestCase):
    def test_the_page_after_what_it_names_and_the_worker_last(self):
        with tempfile.TemporaryDirectory() as root:
            for name in FILES + ["index.html.br", "sw.js.gz", "page.0123456789ab.js.br"]:
                os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                with open(os.path.join(root, name), "w") as f:
                    f.write(name)
            linked = []
            replace = os.replace

            def recorded(source, target):
                linked.append(os.path.relpath(target, os.path.join(root, "site")))
                replace(source, target)
            with mock.patch.object(offline.os, "replace", recorded):
                offline.site_folder(root, FILES)
            self.assertEqual(sorted(linked), sorted(FILES + ["index.html.br", "sw.js.gz",
                                                             "page.0123456789ab.js.br"]))
            page = min(linked.index("index.html"), linked.index("index.html.br"))
            for name in linked:
                if offline.HASHED_NAME.search(name.removesuffix(".br")):
                    self.assertLess(linked.index(name), page, f"{name} after the page: {linked}")
            self.assertEqual(set(linked[-2:]), {"sw.js", "sw.js.gz"}, linked)


if __name__ == "__main__":
    unittest.main()
