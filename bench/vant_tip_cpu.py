"""VANT's processor use while a tool tip's wait runs and while the user does nothing,
against one core (the wall time of the same intervals), on the desktop backend under Xvfb.

VANT.EXE runs in a real SDL window with the real clock; xdotool moves the host pointer. The
processor time comes from /proc/PID/schedstat (nanoseconds on the CPU). Each wait interval
begins when the pointer lands on the Compare Rates button and ends 450 ms later, before
the tip is due; the pointer goes off the bars between intervals so each is a fresh wait.
Idle is measured for 20 s in each of three states: the pointer away from the bars, a tip
shown (the pointer resting on Compare Rates), and the caret blinking in the Ounces field.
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
OUNCES = (84, 78)      # the Ounces field
IDLE_SECONDS = 20.0
# Share of one core at most: waiting for a tip, and idle in each state.
LIMITS = {"tip wait": 0.05, "idle, pointer away": 0.005, "idle, a tip shown": 0.005,
          "idle, caret blinking": 0.01}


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


def inner(program, suite, rounds, shots):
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
        def shot(name):
            # What the screen showed at the end of a state, to look at (needs ImageMagick).
            if shots and shutil.which("import"):
                subprocess.run(["import", "-window", "root", os.path.join(shots, name + ".png")],
                               stderr=subprocess.DEVNULL, timeout=20)
        move = lambda p: xdotool("mousemove", "--window", win, str(p[0]), str(p[1]))
        move(OFF_BARS)
        time.sleep(3)  # the banner phase ends after 2000 ms of idle time
        shares = {}
        c, w = measure(proc.pid, IDLE_SECONDS)
        shares["idle, pointer away"] = (c, w)
        wait_cpu = wait_wall = 0
        for _ in range(rounds):
            move(OFF_BARS)
            time.sleep(0.3)
            move(COMPARE)
            c, w = measure(proc.pid, 0.45)
            wait_cpu += c
            wait_wall += w
        shares["tip wait"] = (wait_cpu, wait_wall)
        time.sleep(0.5)  # the tip is up
        shares["idle, a tip shown"] = measure(proc.pid, IDLE_SECONDS)
        shot("tip-shown")
        move(OUNCES)
        xdotool("click", "1")
        move(OFF_BARS)
        time.sleep(1)
        shares["idle, caret blinking"] = measure(proc.pid, IDLE_SECONDS)
        shot("caret-blinking")
        print(f"{'interval':<28}{'cpu ms':>10}{'wall ms':>10}{'x_one_core':>12}{'limit':>8}")
        missed = 0
        for name, (cpu, wall) in shares.items():
            share = cpu / wall
            ok = share <= LIMITS[name]
            missed += not ok
            print(f"{name:<28}{cpu / 1e6:>10.1f}{wall / 1e6:>10.1f}{share:>12.4f}{LIMITS[name]:>8}")
            # The same figure for bench.sh's summary table (median_reporter.h's FIGURE form).
            print(f"FIGURE\tvant_tip_cpu/{name} ({wall / 1e9:.1f} s), share of a core\t{share:.4f}\t"
                  f"one core\t1\t{share:.4f}\tratio<={LIMITS[name]}\t{'ok' if ok else 'MISSED'}")
        return 1 if missed else 0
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
    p.add_argument("--screenshots", help="a folder for a picture of the screen after each state")
    p.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    a = p.parse_args()
    if a.inner:
        return inner(a.program, a.suite, a.rounds, a.screenshots)
    if not shutil.which("xvfb-run") or not shutil.which("xdotool"):
        print("skipped: xvfb-run or xdotool missing")
        return SKIP
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1600x1200x24 -nolisten tcp", sys.executable, os.path.abspath(__file__),
           "--inner", "--program", a.program, "--suite", a.suite, "--rounds", str(a.rounds)]
    if a.screenshots:
        cmd += ["--screenshots", os.path.abspath(a.screenshots)]
    return subprocess.run(cmd, timeout=180).returncode


if __name__ == "__main__":
    sys.exit(main())
