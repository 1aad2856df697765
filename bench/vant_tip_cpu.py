"""VANT's processor use while a tool tip's wait runs and while nothing happens, against one
core (the wall time of the same intervals), on the desktop backend under Xvfb.

VANT.EXE runs in a real SDL window with the real clock; xdotool moves the host pointer. The
processor time comes from /proc/PID/schedstat (nanoseconds on the CPU). Each wait interval
begins when the pointer lands on the Compare Rates button and ends 450 ms later, before
the tip is due; the pointer goes off the bars between intervals so each is a fresh wait.
Exits 77 (skipped) when Xvfb or xdotool are missing.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
COMPARE = (265, 55)   # the tool bar's Compare Rates button, screen point
OFF_BARS = (400, 400)  # the notes panel


def cpu_ns(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0])


def xdotool(*args):
    return subprocess.run(["xdotool", *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True, timeout=10).stdout.strip()


def find_window(deadline):
    while time.monotonic() < deadline:
        ids = xdotool("search", "--onlyvisible", "--name", "Quorvane").split()
        if ids:
            return ids[0]
        time.sleep(0.1)
    return None


def measure(pid, seconds):
    c0, t0 = cpu_ns(pid), time.monotonic_ns()
    time.sleep(seconds)
    return cpu_ns(pid) - c0, time.monotonic_ns() - t0


def inner(program, suite, rounds):
    work = tempfile.mkdtemp(prefix="vant-tip-cpu-")
    drive_c = os.path.join(work, "c")
    os.makedirs(drive_c)
    env = {k: v for k, v in os.environ.items() if not k.startswith("W16_")}
    env.update({"W16_BACKEND": "sdl", "W16_SCALE": "1", "W16_DRIVE_C": drive_c})
    proc = subprocess.Popen([os.path.abspath(program)], cwd=suite, env=env, stderr=subprocess.DEVNULL)
    try:
        win = find_window(time.monotonic() + 20)
        if not win:
            print("VANT's window never appeared", file=sys.stderr)
            return 1
        move = lambda p: xdotool("mousemove", "--window", win, str(p[0]), str(p[1]))
        move(OFF_BARS)
        time.sleep(3)  # the banner phase ends after 2000 ms of idle time
        idle_cpu, idle_wall = measure(proc.pid, 2.0)
        wait_cpu = wait_wall = 0
        for _ in range(rounds):
            move(OFF_BARS)
            time.sleep(0.3)
            move(COMPARE)
            c, w = measure(proc.pid, 0.45)
            wait_cpu += c
            wait_wall += w
        print(f"{'interval':<28}{'cpu ms':>10}{'wall ms':>10}{'x_one_core':>12}")
        print(f"{'tip wait (pointer resting)':<28}{wait_cpu / 1e6:>10.1f}{wait_wall / 1e6:>10.1f}"
              f"{wait_cpu / wait_wall:>12.4f}")
        print(f"{'pointer off the bars':<28}{idle_cpu / 1e6:>10.1f}{idle_wall / 1e6:>10.1f}"
              f"{idle_cpu / idle_wall:>12.4f}")
        ok = wait_cpu / wait_wall < 0.05 and idle_cpu / idle_wall < 0.005
        # A report, not a test: a slow or busy machine says so here and the other benchmarks
        # still run.
        print("within the limits (5% waiting, 0.5% idle)" if ok else "OVER THE LIMITS (5% waiting, 0.5% idle)")
        # The same figures for bench.sh's summary table (median_reporter.h's FIGURE form).
        for name, share, limit in (("tip wait, share of a core", wait_cpu / wait_wall, 0.05),
                                   ("pointer off the bars, share of a core", idle_cpu / idle_wall, 0.005)):
            print(f"FIGURE\tvant_tip_cpu/{name}\t{share:.4f}\tone core\t1\t{share:.4f}\t"
                  f"ratio<={limit}\t{'ok' if share <= limit else 'MISSED'}")
        return 0
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", required=True)
    p.add_argument("--suite", required=True, help="directory with VANT.DTA")
    p.add_argument("--rounds", type=int, default=8)
    p.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    a = p.parse_args()
    if a.inner:
        return inner(a.program, a.suite, a.rounds)
    if not shutil.which("xvfb-run") or not shutil.which("xdotool"):
        print("skipped: xvfb-run or xdotool missing")
        return SKIP
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable, os.path.abspath(__file__),
           "--inner", "--program", a.program, "--suite", a.suite, "--rounds", str(a.rounds)]
    return subprocess.run(cmd, timeout=120).returncode


if __name__ == "__main__":
    sys.exit(main())
