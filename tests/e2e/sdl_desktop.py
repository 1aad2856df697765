#!/usr/bin/env python3
"""The suite as programs of the desktop: VANT and ZEPHED on the SDL backend's desktop mode
under a private Xvfb display with a small window manager (openbox), driven with real X
input from xdotool and looked at with xwininfo, ImageMagick and automation dumps.

Each top-level window must be a host window of its own at its own rectangle; the help
viewer a separate one; Alt+H must drop the Help menu without typing; a window manager's
move must reach the program; the desktop's close button and SIGTERM must close the
programs as their Close command does. Every wait has a deadline.
Exits 77 (skipped) when Xvfb, xdotool, xwininfo, openbox or ImageMagick are missing.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sdl_smoke import Failure, ask_to_close, ended_well, run  # noqa: E402

SKIP = 77
OUNCES = 109
PALETTE_BUTTON = 601  # the first of the palette's class buttons


def missing_tools():
    tools = {"xvfb-run": "xvfb", "Xvfb": "xvfb", "xauth": "xauth", "xdotool": "xdotool",
             "xwininfo": "x11-utils", "openbox": "openbox", "import": "imagemagick",
             "convert": "imagemagick"}
    return sorted({pkg for tool, pkg in tools.items() if shutil.which(tool) is None})


def wait_until(what, check, timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        got = check()
        if got:
            return got
        time.sleep(0.1)
    raise Failure(f"{what} did not happen within {timeout} s")


def host_windows(pid):
    """The viewable X windows of a process: {window id: (x, y, w, h)} on the screen."""
    code, out, _ = run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), ""])
    found = {}
    for wid in out.split():
        code, info, _ = run(["xwininfo", "-id", wid])
        if code != 0 or "IsViewable" not in info:
            continue
        get = lambda k: int(re.search(k + r":\s+(-?\d+)", info).group(1))
        found[wid] = (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height"))
    return found


def title_of(wid):
    return run(["xdotool", "getwindowname", wid])[1].strip()


class Program:
    """A program of the suite on the desktop, its automation script a named pipe."""

    def __init__(self, exe, cwd, workdir, name):
        self.fifo = os.path.join(workdir, name + ".fifo")
        self.out = os.path.join(workdir, name + ".out")
        os.mkfifo(self.fifo)
        env = {k: v for k, v in os.environ.items() if not k.startswith("W16_")}
        supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "backends",
                            "sdl", "lsan.supp")
        env.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.normpath(supp))
        env.update({"W16_BACKEND": "sdl", "W16_AUTOMATION": self.fifo, "W16_AUTOMATION_OUT": self.out,
                    "W16_DRIVE_C": os.path.join(workdir, "drive_c")})
        self.stderr = open(os.path.join(workdir, name + ".stderr"), "w")
        self.proc = subprocess.Popen([exe], cwd=cwd, env=env, stderr=self.stderr)
        self.markers = 0
        deadline = time.monotonic() + 20
        while True:
            try:
                self.pipe = os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK)
                os.set_blocking(self.pipe, True)
                break
            except OSError:
                if self.proc.poll() is not None or time.monotonic() > deadline:
                    raise Failure(f"{name} never opened its script")
                time.sleep(0.05)

    def dump(self, timeout=10):
        """The windows as the program has them (top-level windows and their children)."""
        return self.query("dump", timeout)

    def query(self, command, timeout=10):
        """The JSON lines a command of the script answers."""
        import json
        self.markers += 1
        marker = f"marker-{self.markers}"
        os.write(self.pipe, f"{command}\necho {marker}\n".encode())
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure(f"the program ended with status {self.proc.returncode}")
            lines = open(self.out, encoding="utf-8", errors="replace").read().splitlines() \
                if os.path.exists(self.out) else []
            if marker in lines:
                before = lines[:lines.index(marker)]
                start = max((i for i, l in enumerate(before) if l.startswith("marker-")), default=-1) + 1
                return [json.loads(l) for l in before[start:] if l.startswith("{")]
            time.sleep(0.05)
        raise Failure("no dump within the deadline")

    def window(self, pred):
        for w in self.dump():
            if pred(w):
                return w
        return None

    def end(self):
        try:
            os.close(self.pipe)
        except OSError:
            pass
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=5)
        self.stderr.close()


def same_place(host, rect):
    x, y, w, h = host
    return (x, y, x + w, y + h) == tuple(rect)


def find_host(pid, rect, timeout=10):
    return wait_until(f"a host window at {rect}",
                      lambda: next((wid for wid, g in host_windows(pid).items() if same_place(g, rect)), None),
                      timeout)


def pixel(png, x, y):
    code, out, _ = run(["convert", png, "-format", f"%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]",
                        "-crop", f"1x1+{x}+{y}", "info:"], timeout=20)
    return tuple(int(v) for v in out.strip().split(","))


def palette_outline_on_the_desktop(p, pal, frame, workdir):
    """Dragging the palette by its caption draws its outline on the whole screen: it must
    be seen over the empty desktop, beside VANT's window, and go when it is erased."""
    w, h = pal["rect"][2] - pal["rect"][0], pal["rect"][3] - pal["rect"][1]
    grab = (pal["rect"][0] + w // 2, pal["rect"][1] + 2)
    spots = [(frame[2] + 60, 300), (frame[2] + 60, 600)]  # right of VANT's window, on the bare desktop
    run(["xdotool", "mousemove", str(grab[0]), str(grab[1]), "mousedown", "1"])
    bare = (0, 0, 0)  # the X server's own root: what no window covers
    shot = os.path.join(workdir, "outline.png")

    def seen(spot):
        run(["import", "-window", "root", shot], timeout=20)
        return pixel(shot, spot[0] + w // 2, spot[1]) != bare  # the middle of the outline's top band

    try:
        for i, (left, top) in enumerate(spots):
            for step in range(1, 6):
                run(["xdotool", "mousemove", str(grab[0] + (left - pal["rect"][0]) * step // 5),
                     str(grab[1] + (top - pal["rect"][1]) * step // 5)])
                time.sleep(0.05)
            # A loaded machine may draw late: look again until the deadline.
            try:
                wait_until("the outline", lambda: seen(spots[i]))
            except Failure:
                raise Failure(f"the palette's drag outline at {spots[i]} is not seen over the desktop")
        try:
            wait_until("the first outline to go", lambda: not seen(spots[0]))
        except Failure:
            raise Failure(f"the outline at {spots[0]} stayed on the desktop after it moved on")
    finally:
        run(["xdotool", "mouseup", "1"])
    print("the palette's drag outline was seen over the bare desktop and went when it moved on")


def vant(suite, workdir):
    p = Program(os.path.join(suite, "VANT.EXE"), suite, workdir, "vant")
    try:
        main_wid = wait_until("VANT's window", lambda: (run(["xdotool", "search", "--onlyvisible", "--name",
                                                             "^Quorvane$"])[1].split() or [None])[0])
        frame = wait_until("VANT's frame in the dump",
                           lambda: p.window(lambda w: w["text"] == "Quorvane" and w["parent"] == 0))
        palette = wait_until("VANT's palette", lambda: p.window(
            lambda w: w["parent"] == 0 and w["owner"] == frame["hwnd"] and w["visible"]
            and any(b["id"] == PALETTE_BUTTON for b in w.get("buttons", []))))
        # Each is a host window of its own, at exactly its own rectangle.
        find_host(p.proc.pid, frame["rect"])
        find_host(p.proc.pid, palette["rect"])
        if title_of(main_wid) != "Quorvane":
            raise Failure(f"the main window's host title is {title_of(main_wid)!r}")
        print(f"VANT's frame {frame['rect']} and palette {palette['rect']} are host windows of their own")

        # Alt+H in Ounces drops the Help menu and types nothing.
        ounces = p.window(lambda w: w["id"] == OUNCES and w["class"].upper() == "EDIT")
        x = (ounces["rect"][0] + ounces["rect"][2]) // 2
        y = (ounces["rect"][1] + ounces["rect"][3]) // 2
        run(["xdotool", "mousemove", str(x), str(y), "click", "1"])
        run(["xdotool", "key", "ctrl+a", "BackSpace"])
        run(["xdotool", "type", "--delay", "30", "4"])
        wait_until("4 in Ounces", lambda: p.window(lambda w: w["id"] == OUNCES)["text"] == "4")
        run(["xdotool", "key", "alt+h"])
        menu = wait_until("the Help menu", lambda: p.window(lambda w: w["class"] == "#32768" and w["visible"]))
        find_host(p.proc.pid, menu["rect"])
        text = p.window(lambda w: w["id"] == OUNCES)["text"]
        if text != "4":
            raise Failure(f"Alt+H left {text!r} in Ounces")
        run(["xdotool", "key", "Escape", "Escape"])
        wait_until("the menu to go", lambda: not p.window(lambda w: w["class"] == "#32768" and w["visible"]))
        print("Alt+H dropped the Help menu as a host pop-up of its own; Ounces kept its text")

        # F1: the help viewer is a host window of its own; VANT stays on view.
        run(["xdotool", "key", "F1"])
        help_wid = wait_until("the help viewer", lambda: (run(["xdotool", "search", "--onlyvisible", "--name",
                                                               "^Quorvane Help$"])[1].split() or [None])[0])
        if help_wid == main_wid:
            raise Failure("the help viewer is inside VANT's host window")
        if "IsViewable" not in run(["xwininfo", "-id", main_wid])[1]:
            raise Failure("VANT is no longer on view under the help viewer")
        shot = os.path.join(workdir, "vant_and_help.png")
        run(["import", "-window", "root", shot], timeout=20)
        ask_to_close(help_wid)
        wait_until("the help viewer to close", lambda: not run(["xdotool", "search", "--onlyvisible", "--name",
                                                                "^Quorvane Help$"])[1].split())
        print("F1 opened the help viewer as a separate host window; VANT stayed on view")

        # A move by the window manager reaches VANT; its palette keeps its place on the frame.
        dx, dy = 150, 90
        target = (frame["rect"][0] + dx, frame["rect"][1] + dy)
        run(["xdotool", "windowmove", main_wid, str(target[0]), str(target[1])])
        moved = wait_until("VANT to hear of the move",
                           lambda: (lambda f: f if tuple(f["rect"][:2]) == target else None)(
                               p.window(lambda w: w["hwnd"] == frame["hwnd"])))
        pal = p.window(lambda w: w["hwnd"] == palette["hwnd"])
        want = [palette["rect"][0] + dx, palette["rect"][1] + dy, palette["rect"][2] + dx, palette["rect"][3] + dy]
        if pal["rect"] != want:
            raise Failure(f"the palette is at {pal['rect']} after the move, not {want}")
        find_host(p.proc.pid, pal["rect"])
        print(f"the window manager's move reached VANT ({moved['rect']}); the palette followed to {pal['rect']}")

        palette_outline_on_the_desktop(p, pal, moved["rect"], workdir)

        # The desktop's close button: VANT saves its settings as Exit does.
        ini = os.path.join(workdir, "drive_c", "WINDOWS", "VANT.INI")
        if os.path.exists(ini):
            os.remove(ini)
        ask_to_close(main_wid)
        try:
            status = p.proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("VANT did not end on the desktop's close button")
        if not ended_well(p, status):
            raise Failure(f"VANT ended with status {status}")
        saved = open(ini, encoding="latin-1").read() if os.path.exists(ini) else ""
        if "[VANT]" not in saved or not re.search(r"(?m)^[A-Za-z]+=4$", saved):
            raise Failure(f"VANT.INI after the close button lacks the settings:\n{saved}")
        print("the desktop's close button ended VANT with its settings saved")
    finally:
        p.end()


def zephed(suite, workdir):
    p = Program(os.path.join(suite, "ZEPHED.EXE"), suite, workdir, "zephed")
    try:
        frame = wait_until("ZEPHED's frame", lambda: p.window(lambda w: w["parent"] == 0 and w["visible"]
                                                               and "ZephEd" in w["text"]))
        edit = wait_until("ZEPHED's edit", lambda: p.window(lambda w: w["class"].upper() == "EDIT"
                                                              and w["parent"] == frame["hwnd"]))
        x = (edit["rect"][0] + edit["rect"][2]) // 2
        y = (edit["rect"][1] + edit["rect"][3]) // 2
        run(["xdotool", "mousemove", str(x), str(y), "click", "1"])
        run(["xdotool", "type", "--delay", "20", "unsaved words"])
        wait_until("the typed words", lambda: "unsaved" in p.window(lambda w: w["hwnd"] == edit["hwnd"])["text"])
        p.proc.send_signal(signal.SIGTERM)
        box = wait_until("the save prompt", lambda: p.window(lambda w: w["visible"] and w["parent"] == 0
                                                             and w["class"] == "#32770MB"))
        find_host(p.proc.pid, box["rect"])
        prompt = [t for t in p.query("texts") if t["hwnd"] == box["hwnd"] and "Save changes" in t["text"]]
        if not prompt or p.proc.poll() is not None:
            raise Failure("SIGTERM did not bring up ZEPHED's save prompt")
        run(["xdotool", "key", "n"])
        try:
            status = p.proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("ZEPHED did not end after No")
        if not ended_well(p, status):
            raise Failure(f"ZEPHED ended with status {status}")
        print("SIGTERM brought up ZEPHED's save prompt; No ended it")
    finally:
        p.end()


def main():
    a = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    a.add_argument("--suite", required=True)
    a.add_argument("--workdir", required=True)
    a.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    args = a.parse_args()
    missing = missing_tools()
    if missing:
        print(f"SKIP: the desktop test needs {', '.join(missing)} (Debian packages); not installed")
        return SKIP
    if not args.inner:
        shutil.rmtree(args.workdir, ignore_errors=True)
        os.makedirs(args.workdir)
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1600x1200x24 -nolisten tcp", sys.executable,
               os.path.abspath(__file__), "--inner", "--suite", os.path.abspath(args.suite),
               "--workdir", os.path.abspath(args.workdir)]
        try:
            return subprocess.run(cmd, timeout=170).returncode
        except subprocess.TimeoutExpired:
            print("FAIL: the desktop test did not finish within 170 s")
            return 1
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)  # the window manager takes the screen first
        vant(args.suite, args.workdir)
        zephed(args.suite, args.workdir)
    except (Failure, subprocess.TimeoutExpired) as e:
        print(f"FAIL: {e}")
        for name in ("vant", "zephed"):
            err = os.path.join(args.workdir, name + ".stderr")
            if os.path.exists(err):
                sys.stdout.write(open(err).read()[-2000:])
        return 1
    finally:
        wm.terminate()
        wm.wait(timeout=5)
    print("ok: the suite on the desktop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
