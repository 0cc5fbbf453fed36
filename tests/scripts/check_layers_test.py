#!/usr/bin/env python3
"""scripts/check-layers.py on small trees made for each case, and on the real tree."""
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(TOP, "scripts", "check-layers.py")

TABLE = """\
function(kelvane_folder name)
endfunction()
# Stand-ins: kelvane_folder(ignored USES window) in a comment does not count.
kelvane_folder(platform)
kelvane_folder(common USES platform)
kelvane_folder(window USES common
                           platform)
"""


def run(root):
    done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True,
                          text=True)
    return done.returncode, done.stderr


class CheckLayersTest(unittest.TestCase):
    def tree(self, files, table=TABLE):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        files = dict(files)
        files["src/CMakeLists.txt"] = table
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(textwrap.dedent(text))
        return root

    CLEAN = {
        "src/platform/Store.h": '#include <QString>\n#include "platform/Other.h"\n',
        "src/common/Files.cpp": '#include "common/Files.h"\n#include "platform/Store.h"\n',
        "src/window/Main.cpp": '#include "common/Files.h"\n#include <platform/Store.h>\n',
    }

    def test_downward_includes_pass(self):
        self.assertEqual(run(self.tree(self.CLEAN)), (0, ""))

    def test_faults_are_named_with_file_and_line(self):
        cases = [
            ("upward include",
             {"src/common/Files.cpp": '#include "platform/Store.h"\n  #  include "window/Main.h"\n'},
             TABLE, ["src/common/Files.cpp:2: common may not include window (window/Main.h)"]),
            ("angle brackets count too",
             {"src/platform/Store.cpp": "#include <common/Files.h>\n"},
             TABLE, ["src/platform/Store.cpp:1: platform may not include common (common/Files.h)"]),
            ("two folders include each other",
             {"src/common/A.cpp": '#include "window/Main.h"\n',
              "src/window/B.cpp": '#include "common/A.h"\n'},
             TABLE, ["common may not include window", "src/common and src/window include each other"]),
            ("a folder missing from the table",
             {"src/extra/X.cpp": '#include "platform/Store.h"\n'},
             TABLE, ["src/extra: folder is not listed in src/CMakeLists.txt"]),
            ("a use of a floor that is not below",
             {}, TABLE + "kelvane_folder(tool USES app)\nkelvane_folder(app USES tool)\n",
             ["src/CMakeLists.txt:8: 'tool' uses 'app', which is not a floor below it"]),
        ]
        for what, files, table, expected in cases:
            with self.subTest(what):
                status, errors = run(self.tree({**self.CLEAN, **files}, table))
                self.assertEqual(status, 1)
                for text in expected:
                    self.assertIn(text, errors)

    def test_the_program_source_passes(self):
        self.assertEqual(run(TOP), (0, ""))


if __name__ == "__main__":
    unittest.main()
