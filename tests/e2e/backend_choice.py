#!/usr/bin/env python3
"""How a program picks its backend and what it says when it cannot start, run for real.

Usage: backend_choice.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None


def start(env_changes, script="echo hi\n"):
    with tempfile.TemporaryDirectory(prefix="w16-choice-") as work:
        path = os.path.join(work, "script.w16")
        with open(path, "w") as f:
            f.write(script)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("W16_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update({"W16_CLOCK": "manual", "W16_DRIVE_C": os.path.join(work, "c"), "W16_AUTOMATION": path})
        env.update(env_changes)
        for k in [k for k, v in env.items() if v is None]:
            del env[k]
        p = subprocess.run([PROGRAM], cwd=work, env=env, timeout=20, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, text=True)
        return p.returncode, p.stdout, p.stderr


class BackendChoice(unittest.TestCase):
    def test_without_a_display_the_program_runs_headless_and_says_so(self):
        code, out, err = start({})
        self.assertEqual(code, 0, err)
        self.assertEqual(out, "hi\n")
        lines = err.strip().splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertTrue(lines[0].startswith("w16: no display"), err)
        self.assertIn("running headless", lines[0])
        self.assertIn("xvfb-run", lines[0], "says what to do")

    def test_an_empty_display_is_no_display(self):
        code, out, err = start({"DISPLAY": ""})
        self.assertEqual((code, out), (0, "hi\n"), err)
        self.assertIn("w16: no display", err)

    def test_headless_when_asked_says_nothing(self):
        code, out, err = start({"W16_BACKEND": "headless", "DISPLAY": ":9999"})
        self.assertEqual((code, out, err), (0, "hi\n", ""))

    def test_sdl_without_a_window_says_why_and_exits_with_status_1(self):
        code, out, err = start({"W16_BACKEND": "sdl", "DISPLAY": ":9999"})
        self.assertEqual(code, 1)
        self.assertEqual(out, "")
        self.assertRegex(err, r"(?m)^w16: SDL[^\n]+$")

    def test_an_unknown_backend_is_refused(self):
        code, _, err = start({"W16_BACKEND": "teletype"})
        self.assertEqual(code, 1)
        self.assertIn('no backend named "teletype"', err)

    def test_an_unreadable_script_is_refused(self):
        code, _, err = start({"W16_BACKEND": "headless", "W16_AUTOMATION": "/no/such/script.w16"})
        self.assertEqual(code, 1)
        self.assertIn("cannot read the automation script /no/such/script.w16", err)

    def test_an_unwritable_output_is_refused(self):
        code, _, err = start({"W16_BACKEND": "headless", "W16_AUTOMATION_OUT": "/no/such/dir/out.txt"})
        self.assertEqual(code, 1)
        self.assertIn("cannot write the automation output /no/such/dir/out.txt", err)

    def test_the_output_file_gets_the_results(self):
        with tempfile.TemporaryDirectory() as d:
            out_path = os.path.join(d, "out.txt")
            code, out, err = start({"W16_BACKEND": "headless", "W16_AUTOMATION_OUT": out_path},
                                   script="echo one\n# skipped\n\necho two\n")
            self.assertEqual((code, out), (0, ""), err)
            self.assertEqual(open(out_path).read(), "one\ntwo\n")

    def test_web_prints_the_address_with_its_token(self):
        code, out, err = start({"W16_BACKEND": "web", "DISPLAY": ":9999"})
        self.assertEqual((code, out), (0, "hi\n"), err)
        self.assertRegex(err, r"^open http://127\.0\.0\.1:\d+/\?t=[0-9a-f]{32}\n$")

    def test_web_refuses_a_port_that_is_no_number(self):
        code, out, err = start({"W16_BACKEND": "web", "W16_WEB_PORT": "80a"})
        self.assertEqual((code, out), (1, ""))
        self.assertIn("W16_WEB_PORT is no port number: 80a", err)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
