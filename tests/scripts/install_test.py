#!/usr/bin/env python3
"""scripts/install.sh --start on a copy of the scripts, with stand-ins for the package set-up,
CMake, Ninja and the built programs: what it builds, and how it starts the browser."""
import os
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def write(path, text, mode=0o755):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


# Ninja's stand-in records its arguments and "builds" two programs: a kelvane-tool that accepts
# anything, and a browser that reports how it was started and prints like the engine does.
NINJA = """#!/usr/bin/env bash
echo "$@" >> "$RECORD/ninja"
mkdir -p build/src
printf '#!/usr/bin/env bash\\nexit 0\\n' > build/src/kelvane-tool
cat > build/src/kelvane <<'BROWSER'
#!/usr/bin/env bash
read -r -a st < /proc/$$/stat
{
  echo "args=$*"
  echo "session=${st[5]} pid=$$"
  if [ -t 0 ] || [ -t 1 ] || [ -t 2 ]; then echo "terminal=yes"; else echo "terminal=no"; fi
  echo "stdin=$(readlink /proc/$$/fd/0)"
} > "$RECORD/browser.tmp"
mv "$RECORD/browser.tmp" "$RECORD/browser"
echo "[1:1:ERROR:engine.cc(1)] engine noise" >&2
BROWSER
chmod +x build/src/kelvane build/src/kelvane-tool
"""


class InstallStartTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        tree = os.path.join(self.root, "tree")
        os.makedirs(os.path.join(tree, "scripts"))
        for name in ("install.sh", "build.sh"):
            shutil.copy(os.path.join(TOP, "scripts", name), os.path.join(tree, "scripts", name))
        write(os.path.join(tree, "scripts", "install-deps.sh"), "exit 0\n")
        stubs = os.path.join(self.root, "stubs")
        write(os.path.join(stubs, "cmake"), "#!/usr/bin/env bash\nexit 0\n")
        write(os.path.join(stubs, "ninja"), NINJA)
        self.record = os.path.join(self.root, "record")
        os.makedirs(self.record)
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)
        self.env = dict(os.environ, HOME=self.home, RECORD=self.record,
                        PATH=stubs + os.pathsep + os.environ["PATH"])
        for name in ("XDG_STATE_HOME", "KELVANE_PREFIX", "BUILD_DIR", "TARGETS"):
            self.env.pop(name, None)
        self.tree = tree

    def run_install(self, *args):
        return subprocess.run(["bash", os.path.join(self.tree, "scripts", "install.sh")] +
                              list(args), env=self.env, capture_output=True, text=True,
                              timeout=60)

    def browser_record(self):
        path = os.path.join(self.record, "browser")
        deadline = time.time() + 20
        while not os.path.exists(path) and time.time() < deadline:
            time.sleep(0.05)
        with open(path) as f:
            return dict(line.split("=", 1) for line in f.read().splitlines())

    def test_builds_only_the_programs_a_user_runs(self):
        done = self.run_install()
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(self.record, "ninja")) as f:
            calls = f.read().splitlines()
        self.assertEqual(len(calls), 1)
        self.assertEqual(calls[0].split()[-2:], ["kelvane", "kelvane-tool"])
        self.assertFalse(os.path.exists(os.path.join(self.record, "browser")))

    def test_start_detaches_the_browser_and_logs_its_output(self):
        done = self.run_install("--start", "http://127.0.0.1:1/")
        self.assertEqual(done.returncode, 0, done.stderr)
        seen = self.browser_record()
        self.assertEqual(seen["args"], "http://127.0.0.1:1/")
        session, pid = seen["session"].split(" pid=")
        self.assertEqual(session, pid)  # a session of its own: no controlling terminal
        self.assertEqual(seen["terminal"], "no")
        self.assertEqual(seen["stdin"], "/dev/null")
        self.assertNotIn("ERROR:", done.stdout + done.stderr)
        log = os.path.join(self.home, ".local", "state", "kelvane", "kelvane.log")
        self.assertIn(log, done.stdout)
        deadline = time.time() + 20
        text = ""
        while "engine noise" not in text and time.time() < deadline:
            time.sleep(0.05)
            with open(log) as f:
                text = f.read()
        self.assertIn("engine noise", text)
        folder = os.stat(os.path.dirname(log)).st_mode
        self.assertEqual(stat.S_IMODE(folder), 0o700)


if __name__ == "__main__":
    unittest.main()
