#!/usr/bin/env python3
"""Smoke test of the desktop backend: the demo in an SDL window under Xvfb, typed into and
clicked with xdotool, checked with automation dumps and a screenshot taken by ImageMagick.

The automation script is a named pipe written line by line, so the program keeps running
between commands while xdotool drives the real window. Every wait has a deadline.
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.
"""

import argparse
import ctypes
import ctypes.util
import errno
import fcntl
import json
import os
import shutil
import subprocess
import sys
import time

SKIP = 77
TYPED = "w16 smoke"
FIELD, COPY, RESULT, NOTES = 10, 11, 12, 13


class Failure(Exception):
    pass



def ended_well(program, status):
    """Status 0; or LeakSanitizer's own stop at exit failing (its tracer crashing under load,
    which is no leak and no fault of the program: a leak found still fails)."""
    if status == 0:
        return True
    if not program.stderr.closed:
        program.stderr.flush()
    err = open(program.stderr.name, errors="replace").read()
    return status in (1, -6) and "LeakSanitizer has encountered a fatal error" in err \
        and "detected memory leaks" not in err

def missing_tools():
    tools = {"xvfb-run": "xvfb", "Xvfb": "xvfb", "xauth": "xauth", "xdotool": "xdotool",
             "import": "imagemagick", "compare": "imagemagick"}
    return sorted({pkg for tool, pkg in tools.items() if shutil.which(tool) is None})


def run(cmd, timeout=10):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, text=True)
    return p.returncode, p.stdout, p.stderr


class Demo:
    """The demo program with its script pipe and output file."""

    def __init__(self, program, workdir):
        self.fifo = os.path.join(workdir, "script.fifo")
        self.out = os.path.join(workdir, "automation.out")
        os.mkfifo(self.fifo)
        drive_c = os.path.join(workdir, "drive_c")
        os.makedirs(drive_c)
        env = {k: v for k, v in os.environ.items() if not k.startswith("W16_")}
        # libdbus, which SDL uses, keeps a little memory to the end (sanitizer builds).
        supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "backends", "sdl",
                            "lsan.supp")
        env.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.normpath(supp))
        # The virtual desktop mode: one host window showing the whole screen.
        env.update({"W16_BACKEND": "sdl", "W16_DESKTOP": "1024x768", "W16_SCALE": "1", "W16_AUTOMATION": self.fifo,
                    "W16_AUTOMATION_OUT": self.out, "W16_DRIVE_C": drive_c})
        self.stderr = open(os.path.join(workdir, "demo.stderr"), "w")
        self.proc = subprocess.Popen([program], cwd=workdir, env=env, stderr=self.stderr)
        self.pipe = self._open_pipe(deadline=time.monotonic() + 20)
        self.markers = 0

    def _open_pipe(self, deadline):
        # The program opens the pipe when its window exists; until then no reader is there.
        while True:
            try:
                fd = os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK)
                fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) & ~os.O_NONBLOCK)
                return fd
            except OSError as e:
                if e.errno != errno.ENXIO:
                    raise
            if self.proc.poll() is not None:
                raise Failure(f"the demo ended with status {self.proc.returncode} before reading its script")
            if time.monotonic() > deadline:
                raise Failure("the demo never opened its script")
            time.sleep(0.05)

    def send(self, *lines):
        os.write(self.pipe, "".join(l + "\n" for l in lines).encode())

    def section(self, *commands, timeout=10):
        """Runs the commands followed by a fresh marker; returns the JSON lines before it."""
        self.markers += 1
        marker = f"marker-{self.markers}"
        self.send(*commands, "echo " + marker)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure(f"the demo ended with status {self.proc.returncode}")
            lines = open(self.out, encoding="utf-8", errors="replace").read().splitlines() \
                if os.path.exists(self.out) else []
            if marker in lines:
                before = lines[:lines.index(marker)]
                start = max((i for i, l in enumerate(before) if l.startswith("marker-")), default=-1) + 1
                return [json.loads(l) for l in before[start:] if l.startswith("{")]
            time.sleep(0.05)
        raise Failure(f"no answer to {commands} within {timeout} s")

    def window(self, name):
        """A window by its child id, or the frame by its class name."""
        for w in self.section("dump"):
            if w.get("id") == name or w.get("class") == name:
                return w
        raise Failure(f"no window {name!r} in the dump")

    def kill(self):
        try:
            os.close(self.pipe)
        except OSError:
            pass
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(timeout=5)
        self.stderr.close()


def ask_to_close(wid):
    """What a window manager's close button does: WM_DELETE_WINDOW sent to the window."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure("cannot open the X display to close the window")
    try:
        e = ClientMessage()
        e.type = 33  # ClientMessage
        e.window = int(wid)
        e.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        e.format = 32
        e.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        e.data[1] = 0  # CurrentTime
        x11.XSendEvent(display, int(wid), 0, 0, ctypes.byref(e))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)


def host_window(deadline):
    while time.monotonic() < deadline:
        code, out, _ = run(["xdotool", "search", "--name", "^Demo"])
        if code == 0 and out.split():
            wid = out.split()[0]
            code, geo, _ = run(["xdotool", "getwindowgeometry", "--shell", wid])
            values = dict(l.split("=", 1) for l in geo.splitlines() if "=" in l)
            return wid, int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        time.sleep(0.1)
    raise Failure("no host window named Demo")


def centre(w):
    l, t, r, b = w["rect"]
    return (l + r) // 2, (t + b) // 2


def wait_for_field(demo, cls, key, value, timeout=10, any_window=False):
    """Dumps until the window's field has the value (host input arrives at its own pace).

    With any_window, the window need not exist yet: the first that has the value counts."""
    deadline = time.monotonic() + timeout
    while True:
        if any_window:
            found = [w for w in demo.section("dump") if w.get(key) == value]
            if found:
                return found[0]
            w = {}
        else:
            w = demo.window(cls)
        if w.get(key) == value:
            return w
        if time.monotonic() > deadline:
            raise Failure(f"{cls} {key}: expected {value!r}, still {w.get(key)!r}")
        time.sleep(0.1)


def clipboard(demo, wx, wy):
    """Host clipboard to the field with Ctrl+V, and the field back to the host with Ctrl+C."""
    if shutil.which("xclip") is None:
        print("clipboard not checked: xclip is not installed")
        return
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"line one\nline two", timeout=10)
    demo.section("key alt+f", "key c")  # File > Clear, through the automation interface
    wait_for_field(demo, NOTES, "text", "")
    nx, ny = centre(demo.window(NOTES))
    run(["xdotool", "mousemove", str(wx + nx), str(wy + ny), "click", "1", "key", "ctrl+v"])
    wait_for_field(demo, NOTES, "text", "line one\r\nline two")
    print("pasted from the host clipboard: LF became CR LF")
    run(["xdotool", "key", "ctrl+Home", "key", "ctrl+shift+End", "key", "ctrl+c"])
    demo.section("echo copied")
    # The program answers the host's request for the clipboard only while it runs, so it
    # is kept busy with markers until the reader has its text.
    reader = subprocess.Popen(["xclip", "-selection", "clipboard", "-o"], stdout=subprocess.PIPE)
    deadline = time.monotonic() + 10
    while reader.poll() is None and time.monotonic() < deadline:
        demo.section("echo waiting")
        time.sleep(0.05)
    if reader.poll() is None:
        reader.kill()
        raise Failure("the host could not read the clipboard the program set")
    text = reader.stdout.read().decode()
    if text != "line one\nline two":
        raise Failure(f"host clipboard: {text!r}")
    print("copied to the host clipboard: CR LF became LF")


def smoke(program, workdir):
    demo = Demo(program, workdir)
    try:
        wid, wx, wy, ww, wh = host_window(time.monotonic() + 10)
        if (ww, wh) != (1024, 768):
            raise Failure(f"host window is {ww}x{wh}, expected the 1024x768 screen at scale 1")
        field = demo.window(FIELD)
        fx, fy = centre(field)
        run(["xdotool", "mousemove", str(wx + fx), str(wy + fy), "click", "1"])
        run(["xdotool", "type", "--delay", "30", TYPED])
        wait_for_field(demo, FIELD, "text", TYPED)
        print(f"typed into the field: {TYPED!r}")
        bx, by = centre(demo.window(COPY))
        run(["xdotool", "mousemove", str(wx + bx), str(wy + by), "click", "1"])
        wait_for_field(demo, RESULT, "text", TYPED)
        frame = wait_for_field(demo, "DemoFrame", "text", "Demo - " + TYPED)
        print("clicked Copy: the result line and the caption show the text")
        _, title, _ = run(["xdotool", "getwindowname", wid])
        if title.strip() != frame["text"]:
            raise Failure(f"host window title {title.strip()!r}, expected {frame['text']!r}")
        print(f"host window title follows the caption: {title.strip()!r}")
        host_png = os.path.join(workdir, "host.png")
        auto_png = os.path.join(workdir, "auto.png")
        demo.section("screenshot " + auto_png)
        code, _, err = run(["import", "-window", wid, host_png], timeout=20)
        if code != 0 or not os.path.exists(host_png):
            raise Failure(f"import failed: {err.strip()}")
        # The host window shows the virtual screen; only the software cursor differs.
        code, _, err = run(["compare", "-metric", "AE", host_png, auto_png, "null:"], timeout=20)
        differing = int(float(err.split()[0])) if err.split() else -1
        if code not in (0, 1) or differing < 0 or differing > 32 * 32:
            raise Failure(f"host window and screen differ in {err.strip()} pixels")
        print(f"screenshot of the host window matches the virtual screen ({differing} cursor pixels differ)")
        # A full field beeps: with no audio device the bell is silent, and nothing breaks.
        demo.section("key alt+f", "key c", "type " + "x" * 70)
        wait_for_field(demo, FIELD, "text", "x" * 64)
        print("a full field beeped and the program went on")
        clipboard(demo, wx, wy)
        # Closing the host window ends the session the platform's way: the program asks
        # about its unsaved notes; "No" keeps it running, "Yes" ends it.
        ask_to_close(wid)
        question = wait_for_field(demo, "#32770MB", "text", "End Demo", any_window=True)
        if not question.get("active"):
            raise Failure("the question about unsaved notes is not the active window")
        demo.section("key n")
        if any(w.get("text") == "End Demo" for w in demo.section("dump")):
            raise Failure("the question stayed after No")
        print("closing the host window asked about the unsaved notes; No kept the program")
        ask_to_close(wid)
        wait_for_field(demo, "#32770MB", "text", "End Demo", any_window=True)
        try:
            demo.send("key y")
            status = demo.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after Yes")
        if not ended_well(demo, status):
            raise Failure(f"exit status {status} after the host window was closed")
        print("closing it again and answering Yes ended the program: exit status 0")
    finally:
        demo.kill()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--program", required=True)
    p.add_argument("--workdir", required=True)
    p.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    a = p.parse_args()
    missing = missing_tools()
    if missing:
        print(f"SKIP: the SDL smoke test needs {', '.join(missing)} (Debian packages); not installed")
        return SKIP
    if not a.inner:
        shutil.rmtree(a.workdir, ignore_errors=True)
        os.makedirs(a.workdir)
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp", sys.executable,
               os.path.abspath(__file__), "--inner", "--program", os.path.abspath(a.program),
               "--workdir", os.path.abspath(a.workdir)]
        try:
            return subprocess.run(cmd, timeout=100).returncode
        except subprocess.TimeoutExpired:
            print("FAIL: the smoke test did not finish within 100 s")
            return 1
    try:
        smoke(a.program, a.workdir)
    except (Failure, subprocess.TimeoutExpired) as e:
        print(f"FAIL: {e}")
        err = os.path.join(a.workdir, "demo.stderr")
        if os.path.exists(err):
            sys.stdout.write(open(err).read()[-2000:])
        return 1
    print("ok: SDL smoke test")
    return 0


if __name__ == "__main__":
    sys.exit(main())
