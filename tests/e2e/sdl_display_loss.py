#!/usr/bin/env python3
"""A display that goes away under running programs: VANT and ZEPHED on the SDL backend
under an Xvfb of the test's own (no TCP, no other client), which the test then ends.

VANT must end the session as its Exit does (VANT.INI written) with status 0; ZEPHED with
unsaved text must keep the text (ZEPHED.SAV in the Windows directory) and exit with 0,
and its next start must give the text back as an unsaved document and say so.
Exits 77 (skipped) when Xvfb or xdotool are missing.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

SKIP = 77


class Failure(Exception):
    pass


def wait_until(what, check, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.1)
    raise Failure(f"{what} did not happen within {timeout} s")


class PrivateX:
    """An Xvfb reachable by no other program; its number is the first free one."""

    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1600x1200x24",
                                      "-nolisten", "tcp"], pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number

    def end(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(timeout=10)


def environment(display, drive_c, extra=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith("W16_")}
    env.update({"DISPLAY": display, "W16_BACKEND": "sdl", "W16_DRIVE_C": drive_c})
    env.update(extra or {})
    return env


def shown(pid, display):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), ""],
                         env=dict(os.environ, DISPLAY=display), capture_output=True, text=True).stdout
    return bool(out.split())


def ended_with(proc, what):
    try:
        code = proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
        raise Failure(f"{what} did not end after its display went away")
    if code != 0:
        raise Failure(f"{what} ended with status {code} after its display went away")


def vant_keeps_its_settings(suite, work):
    drive_c = os.path.join(work, "vant_c")
    ini = os.path.join(drive_c, "WINDOWS", "VANT.INI")
    x = PrivateX()
    try:
        vant = subprocess.Popen([os.path.join(suite, "VANT.EXE")], cwd=suite, env=environment(x.display, drive_c),
                                stderr=open(os.path.join(work, "vant.stderr"), "w"))
        wait_until("VANT's window", lambda: shown(vant.pid, x.display))
        time.sleep(1)  # its start (banner, data) is over
        if os.path.exists(ini):
            raise Failure("VANT.INI was there before the session ended")
    finally:
        x.end()
    ended_with(vant, "VANT")
    text = open(ini, encoding="latin-1").read() if os.path.exists(ini) else ""
    for key in ("m_pkgTyp=", "m_clsTyp=", "initoz="):
        if key not in text:
            raise Failure(f"VANT.INI lacks {key!r} after the display went away:\n{text}")


def zephed_keeps_unsaved_text(suite, work):
    drive_c = os.path.join(work, "zephed_c")
    saved = os.path.join(drive_c, "WINDOWS", "ZEPHED.SAV")
    fifo = os.path.join(work, "zephed.fifo")
    out = os.path.join(work, "zephed.out")
    os.mkfifo(fifo)
    x = PrivateX()
    try:
        env = environment(x.display, drive_c, {"W16_AUTOMATION": fifo, "W16_AUTOMATION_OUT": out})
        zephed = subprocess.Popen([os.path.join(suite, "ZEPHED.EXE")], cwd=suite, env=env,
                                  stderr=open(os.path.join(work, "zephed.stderr"), "w"))
        wait_until("ZEPHED's window", lambda: shown(zephed.pid, x.display))
        pipe = os.open(fifo, os.O_WRONLY)
        os.write(pipe, b"type words nobody saved\necho typed\n")
        wait_until("the typing", lambda: os.path.exists(out) and "typed" in open(out).read())
    finally:
        x.end()
    ended_with(zephed, "ZEPHED")
    os.close(pipe)
    if not os.path.exists(saved) or "words nobody saved" not in open(saved, encoding="latin-1").read():
        raise Failure("ZEPHED did not keep the unsaved text in ZEPHED.SAV")
    # The next start gives it back, unsaved, and says so.
    script = os.path.join(work, "next.w16")
    with open(script, "w") as f:
        f.write("texts\n")
    env = environment("", drive_c, {"W16_BACKEND": "headless", "W16_AUTOMATION": script})
    r = subprocess.run([os.path.join(suite, "ZEPHED.EXE")], cwd=suite, env=env, capture_output=True, text=True,
                       timeout=60)
    if "has been recovered" not in r.stdout or "words nobody saved" not in r.stdout:
        raise Failure("the next start did not give the text back:\n" + r.stdout[-2000:])
    if os.path.exists(saved):
        raise Failure("ZEPHED.SAV stayed after its text was given back")


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("--suite", required=True)
    a.add_argument("--workdir", required=True)
    args = a.parse_args()
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("skipped: Xvfb and xdotool are needed")
        return SKIP
    shutil.rmtree(args.workdir, ignore_errors=True)
    os.makedirs(args.workdir)
    try:
        vant_keeps_its_settings(args.suite, args.workdir)
        zephed_keeps_unsaved_text(args.suite, args.workdir)
    except Failure as e:
        print("FAIL:", e)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
