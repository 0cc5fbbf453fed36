#!/usr/bin/env bash
# Start-up on a real X display, side by side: from process start to the `onload` of a local page
# (the page calls back to a local server, which notes the time), for a bare engine window with a
# persistent profile (the floor), the same window drawn in software (which Kelvane chooses on a
# machine without a graphics device), for Kelvane, and for Falkon and qutebrowser when they are
# installed. The programs take turns within each round (in a rotating order), so that a busy
# machine weighs on all of them alike. Prints each program's median, the middle half and the
# whole spread of the rounds, the median's ratio to the bare window, and the memory (RSS) of the
# program's processes at the callback.
#   bash bench/startup-x.sh [BUILD_DIR]          ROUNDS=21 for a steadier figure (default 11)
# It starts its own Xvfb (no window manager) and removes everything it made when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build}")
ROUNDS=${ROUNDS:-11}
[ "$ROUNDS" -ge 9 ] || { echo "ROUNDS must be 9 or more" >&2; exit 2; }
for f in "$BUILD/src/kelvane" "$BUILD/src/kelvane-tool" "$BUILD/bench/floor_window"; do
  [ -x "$f" ] || { echo "missing $f: build first (bash scripts/build.sh)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
n=91
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start" >&2; exit 1; }

# Kelvane's program folder and settings store, kept over the rounds (as a user's are).
mkdir -p "$work/kv/prog" "$work/kv/run" "$work/floor/run" && chmod 700 "$work/kv/run" "$work/floor/run"
KELVANE_HOME=$work/kv/prog KELVANE_CONFIG=$work/kv/registry.db \
  "$BUILD/src/kelvane-tool" settings set '\KelvaneBrowser\Main' 'App Path' "$work/kv/prog/"

export BENCH_DISPLAY=":$n" BENCH_WORK=$work BENCH_BUILD=$BUILD BENCH_ROUNDS=$ROUNDS
python3 - <<'PY'
import http.server, os, random, signal, statistics, subprocess, shutil, threading, time

work, build = os.environ["BENCH_WORK"], os.environ["BENCH_BUILD"]
rounds = int(os.environ["BENCH_ROUNDS"])

# The page: its onload calls back with the round's token.
calls = {}
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a): pass
    def do_GET(self):
        if self.path.startswith("/done/"):
            calls[self.path[6:]] = time.monotonic()
            body = b"ok"
        else:
            body = (b"<!DOCTYPE html><html><head><title>Start-up</title></head>"
                    b"<body onload=\"fetch('/done/' + location.hash.slice(1))\">"
                    b"<h1>Loaded</h1><p>A page that calls back when it has loaded.</p></body></html>")
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
base = "http://127.0.0.1:%d/page.html" % server.server_address[1]

def env_for(name):
    env = dict(os.environ, DISPLAY=os.environ["BENCH_DISPLAY"], QTWEBENGINE_DISABLE_SANDBOX="1")
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    home = os.path.join(work, name)
    os.makedirs(home, exist_ok=True)
    env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
    env["XDG_DATA_HOME"] = os.path.join(home, "data")
    env["XDG_CACHE_HOME"] = os.path.join(home, "cache")
    env["XDG_STATE_HOME"] = os.path.join(home, "state")
    return env

programs = []
e = env_for("floor")
e.update(KELVANE_CONFIG=os.path.join(work, "floor", "registry.db"),
         XDG_RUNTIME_DIR=os.path.join(work, "floor", "run"))
programs.append(("bare engine window", lambda url: [build + "/bench/floor_window",
                                                  os.path.join(work, "floor.png"), url], e))
# The same drawn in software, as Kelvane draws on a machine without a graphics device.
e = env_for("floorsw")
e.update(KELVANE_CONFIG=os.path.join(work, "floorsw", "registry.db"),
         XDG_RUNTIME_DIR=os.path.join(work, "floor", "run"), QT_QUICK_BACKEND="software")
programs.append(("bare, software drawing", lambda url: [build + "/bench/floor_window",
                                                      os.path.join(work, "floorsw.png"), url], e))
e = env_for("kv")
e.update(KELVANE_HOME=os.path.join(work, "kv", "prog"),
         KELVANE_CONFIG=os.path.join(work, "kv", "registry.db"),
         XDG_RUNTIME_DIR=os.path.join(work, "kv", "run"))
programs.append(("kelvane", lambda url: [build + "/src/kelvane", url], e))
if shutil.which("falkon"):
    e = env_for("falkon")
    e["HOME"] = os.path.join(work, "falkon")
    programs.append(("falkon", lambda url: ["falkon", "--no-remote", url], e))
if shutil.which("qutebrowser"):
    e = env_for("qute")
    basedir = os.path.join(work, "qute", "base")
    programs.append(("qutebrowser", lambda url: ["qutebrowser", "--basedir", basedir, url], e))

def tree_rss(pid):
    """RSS in MB of the process and all its descendants."""
    out = subprocess.run(["ps", "-e", "-o", "pid=,ppid=,rss="], capture_output=True,
                         text=True).stdout.split("\n")
    kids, rss = {}, {}
    for line in out:
        f = line.split()
        if len(f) == 3:
            kids.setdefault(int(f[1]), []).append(int(f[0]))
            rss[int(f[0])] = int(f[2])
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        total += rss.get(p, 0)
        todo += kids.get(p, [])
    return total / 1024

def run(name, argv, env, token):
    url = base + "#" + token
    start = time.monotonic()
    p = subprocess.Popen(argv(url), env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = start + 60
    while token not in calls and time.monotonic() < deadline and p.poll() is None:
        time.sleep(0.002)
    took = calls[token] - start if token in calls else None
    mem = tree_rss(p.pid) if took is not None and p.poll() is None else None
    # Closed the normal way (SIGTERM), then for good.
    try:
        os.killpg(p.pid, signal.SIGTERM)
        p.wait(timeout=10)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()
    time.sleep(0.3) # let the machine settle between programs
    return took, mem

# One round to warm the page cache and make the profiles; not counted.
for i, (name, argv, env) in enumerate(programs):
    run(name, argv, env, "warm%d" % i)
times = {name: [] for name, _, _ in programs}
mems = {name: [] for name, _, _ in programs}
for r in range(rounds):
    order = programs[r % len(programs):] + programs[:r % len(programs)]
    for name, argv, env in order:
        took, mem = run(name, argv, env, "r%d%s" % (r, name.replace(" ", "")))
        if took is not None:
            times[name].append(took)
            mems[name].append(mem)
    print("round %d/%d: %s" % (r + 1, rounds, "  ".join(
        "%s %.3f" % (n, times[n][-1]) for n, _, _ in order if times[n])), flush=True)

def quartiles(v):
    q = statistics.quantiles(v, n=4) if len(v) > 1 else [v[0]] * 3
    return q[0], q[2]
floor = statistics.median(times["bare engine window"]) if times["bare engine window"] else None
print("\nprocess start -> onload callback, %d interleaved rounds on Xvfb (load %s)" %
      (rounds, open("/proc/loadavg").read().split()[0]))
print("%-24s %8s %15s %15s %7s %9s %6s" % ("program", "median", "middle half", "min-max",
                                            "x bare", "RSS MB", "fails"))
for name, _, _ in programs:
    v = times[name]
    if not v:
        print("%-24s %8s" % (name, "no callback"))
        continue
    lo, hi = quartiles(v)
    m = statistics.median(v)
    print("%-24s %7.3fs %7.3f-%.3fs %7.3f-%.3fs %7.2f %9.0f %6d" % (
        name, m, lo, hi, min(v), max(v), m / floor if floor else float("nan"),
        statistics.median(mems[name]), rounds - len(v)))
if floor:
    if len(times["kelvane"]) == len(times["bare engine window"]) > 1:
        print("kelvane / bare per-round median times: middle half %.2f-%.2f" % quartiles(
            [a / b for a, b in zip(times["kelvane"], times["bare engine window"])]))
soft = times["bare, software drawing"]
if soft and times["kelvane"]:
    print("kelvane / bare drawn in software: %.2f" % (statistics.median(times["kelvane"]) /
                                                     statistics.median(soft)))
server.shutdown()
PY
