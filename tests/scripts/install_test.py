#!/usr/bin/env python3
"""scripts/install.sh --start on a copy of the scripts, with stand-ins for the package set-up,
CMake, Ninja and the built programs: what it builds, how it starts the browser, the desktop
entry, and the update program it installs (kvupdate)."""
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
out=build
if [ "$1" = "-C" ]; then out=$2; fi
mkdir -p "$out/src"
printf '#!/usr/bin/env bash\\nexit 0\\n' > "$out/src/kelvane-tool"
cat > "$out/src/kelvane" <<'BROWSER'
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
chmod +x "$out/src/kelvane" "$out/src/kelvane-tool"
"""


class InstallStartTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        tree = os.path.join(self.root, "tree")
        os.makedirs(os.path.join(tree, "scripts"))
        for name in ("install.sh", "build.sh", "kvupdate"):
            shutil.copy(os.path.join(TOP, "scripts", name), os.path.join(tree, "scripts", name))
        write(os.path.join(tree, "scripts", "install-deps.sh"), "exit 0\n")
        shutil.copytree(os.path.join(TOP, "resources", "icons"),
                        os.path.join(tree, "resources", "icons"))
        stubs = os.path.join(self.root, "stubs")
        write(os.path.join(stubs, "cmake"), "#!/usr/bin/env bash\nexit 0\n")
        write(os.path.join(stubs, "ninja"), NINJA)
        self.record = os.path.join(self.root, "record")
        os.makedirs(self.record)
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)
        self.env = dict(os.environ, HOME=self.home, RECORD=self.record,
                        PATH=stubs + os.pathsep + os.environ["PATH"],
                        GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@example.org",
                        GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@example.org",
                        GIT_CONFIG_NOSYSTEM="1")
        for name in ("XDG_STATE_HOME", "XDG_DATA_HOME", "KELVANE_PREFIX", "BUILD_DIR",
                     "TARGETS"):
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


    def prefix(self, *parts):
        return os.path.join(self.home, ".local", "share", "kelvane", *parts)

    def git(self, *args, cwd=None):
        subprocess.run(["git", "-c", "init.defaultBranch=main"] + list(args), cwd=cwd,
                       env=self.env, check=True, capture_output=True, timeout=60)

    def ninja_calls(self):
        with open(os.path.join(self.record, "ninja")) as f:
            return len(f.read().splitlines())

    def run_update(self, *args):
        return subprocess.run([self.prefix("kvupdate")] + list(args), env=self.env,
                              capture_output=True, text=True, timeout=60)

    def test_installs_the_update_program_and_a_desktop_entry_for_web_pages(self):
        done = self.run_install()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.access(self.prefix("kvupdate"), os.X_OK))
        with open(self.prefix("kvupdate.source")) as f:
            self.assertEqual(f.read().strip(), os.path.realpath(self.tree))
        entry = os.path.join(self.home, ".local", "share", "applications", "kelvane.desktop")
        with open(entry) as f:
            lines = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        types = lines["MimeType"].split(";")
        for wanted in ("text/html", "x-scheme-handler/http", "x-scheme-handler/https"):
            self.assertIn(wanted, types)
        self.assertTrue(lines["Exec"].endswith(" %u"))
        # The icon, in the user's theme, named in the entry; the running windows' class.
        self.assertEqual(lines["Icon"], "kelvane")
        self.assertEqual(lines["StartupWMClass"], "Kelvane Browser")
        icons = os.path.join(self.home, ".local", "share", "icons", "hicolor")
        installed = [os.path.join(icons, "scalable", "apps", "kelvane.svg")] + [
            os.path.join(icons, f"{n}x{n}", "apps", "kelvane.png") for n in (16, 32, 48, 256)]
        for path in installed:
            self.assertTrue(os.path.isfile(path), path)
        with open(installed[1], "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        if shutil.which("desktop-file-validate"):
            check = subprocess.run(["desktop-file-validate", entry], capture_output=True,
                                   text=True)
            self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
            self.assertEqual(check.stdout.strip(), "")

    def test_update_pulls_a_git_clone_then_rebuilds_and_reinstalls(self):
        upstream = os.path.join(self.root, "upstream.git")
        self.git("init", "--bare", upstream)
        self.git("init", cwd=self.tree)
        self.git("add", "-A", cwd=self.tree)
        self.git("commit", "-m", "first", cwd=self.tree)
        self.git("remote", "add", "origin", upstream, cwd=self.tree)
        self.git("push", "-u", "origin", "HEAD", cwd=self.tree)
        other = os.path.join(self.root, "other")
        self.git("clone", upstream, other)
        write(os.path.join(other, "NEWS"), "new\n", 0o644)
        self.git("add", "NEWS", cwd=other)
        self.git("commit", "-m", "news", cwd=other)
        self.git("push", cwd=other)

        self.assertEqual(self.run_install().returncode, 0)
        done = self.run_update()
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("pulled from", done.stdout)
        self.assertIn("Restart the browser", done.stdout)
        self.assertTrue(os.path.exists(os.path.join(self.tree, "NEWS")))
        self.assertEqual(self.ninja_calls(), 2)
        log = os.path.join(self.home, ".local", "state", "kelvane", "kvupdate.log")
        with open(log) as f:
            self.assertIn("pulled from", f.read())

        again = self.run_update()
        self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
        self.assertIn("already up to date", again.stdout)

    def test_update_rebuilds_a_plain_tree_and_says_when_the_tree_is_gone(self):
        self.assertEqual(self.run_install().returncode, 0)
        done = self.run_update()
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("not a git clone", done.stdout)
        self.assertEqual(self.ninja_calls(), 2)

        shutil.rmtree(self.tree)
        gone = self.run_update()
        self.assertEqual(gone.returncode, 1)
        self.assertIn("is gone", gone.stdout)

    def test_update_builds_where_the_install_built_and_reports_to_the_browser(self):
        self.env["BUILD_DIR"] = "build-custom"
        self.assertEqual(self.run_install().returncode, 0)
        del self.env["BUILD_DIR"]
        custom = os.path.join(os.path.realpath(self.tree), "build-custom")
        with open(self.prefix("kvupdate.build")) as f:
            self.assertEqual(f.read().strip(), custom)
        report = os.path.join(self.root, "report")
        done = self.run_update("--report", report)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(os.path.join(self.record, "ninja")) as f:
            calls = f.read().splitlines()
        self.assertEqual(len(calls), 2)
        self.assertIn("-C " + custom, calls[1])
        with open(report) as f:
            status, message = f.read().splitlines()
        self.assertEqual(status, "0")
        self.assertIn("Restart the browser", message)

        shutil.rmtree(self.tree)
        self.assertEqual(self.run_update("--report", report).returncode, 1)
        with open(report) as f:
            status, message = f.read().splitlines()
        self.assertEqual(status, "1")
        self.assertIn("is gone", message)


if __name__ == "__main__":
    unittest.main()
