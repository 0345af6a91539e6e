#!/usr/bin/env python3
"""The layering check: it passes on the tree as it is, and fails on a copy
of the tree with one include planted that breaks the declared order."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check_layers.py")


def run(root):
    r = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


class LayerCheck(unittest.TestCase):
    def test_the_tree_follows_the_declared_layers(self):
        rc, out = run(ROOT)
        self.assertEqual(rc, 0, out)

    def test_planted_violations_fail(self):
        # (what is planted, file, line added or file made, what the report says)
        cases = [
            ("upward include", "base/support/tgString.cpp", '#include "tgDatabase.h"\n',
             "objects/ lies above support/"),
            ("sibling include", "base/groups/tgGroup.cpp", '#include "tgValue.h"\n',
             "values/ and groups/ are siblings"),
            ("library above", "common/XmlParser.cpp", '#include "tgString.h"\n',
             "a library above common/"),
            ("plug-in header", "base/storage/tgLockSet.cpp", '#include "tgNativeMutex.h"\n',
             "a header of the plug-in base/lock/"),
            ("same header name", "common/tgTimer.h", "#pragma once\n", "header name also used by"),
            ("header guard", "common/tgOwnGuard.h", "#ifndef TG_OWNGUARD_H\n#define TG_OWNGUARD_H\n#endif\n",
             "no #pragma once"),
            ("undeclared folder", "base/extra/tgExtra.cpp", '#include "tgString.h"\n',
             "folder 'extra' is not in the declared folder order"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            for what, path, text, said in cases:
                with self.subTest(what):
                    tree = os.path.join(tmp, what.replace(" ", "-"))
                    for d in ("base", "common", "docs"):
                        shutil.copytree(os.path.join(ROOT, d), os.path.join(tree, d))
                    rc, out = run(tree)
                    self.assertEqual(rc, 0, "the copy passes before anything is planted:\n" + out)
                    target = os.path.join(tree, path)
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    with open(target, "a", encoding="utf-8") as f:
                        f.write(text)
                    rc, out = run(tree)
                    self.assertEqual(rc, 1, out)
                    self.assertIn(said, out)
                    self.assertIn(os.path.basename(path), out)


if __name__ == "__main__":
    unittest.main()
