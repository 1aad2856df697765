"""The runner's reading of scripts and output, and what it reports for each kind of check."""

import unittest

import run_e2e


class Sections(unittest.TestCase):
    def test_output_is_cut_at_markers(self):
        out = '{"a":1}\nfirst\n{"b":2}\n{"c":3}\nsecond\n'
        self.assertEqual(run_e2e.sections(out), {"": [{"a": 1}], "first": [{"b": 2}, {"c": 3}], "second": []})

    def test_non_object_json_is_a_marker(self):
        # echo 42 writes a line that parses as JSON, but it is still a marker.
        self.assertEqual(run_e2e.sections('42\n{"x":1}\n'), {"": [], "42": [{"x": 1}]})

    def test_markers_know_their_script_lines(self):
        script = "# c\necho one\n  echo two words\nechoing 3\necho\necho one\n"
        self.assertEqual(run_e2e.script_markers(script), {"one": 2, "two words": 3, "": 5})


class Checks(unittest.TestCase):
    found = {"m": [{"class": "Edit", "text": "hi", "id": 3}, {"error": "bad"}]}

    def test_fields_that_differ_are_named(self):
        problems = run_e2e.check({"after": "m", "window": {"class": "Edit"}, "fields": {"text": "ho", "id": 3}},
                                 self.found, 0, ".")
        self.assertEqual(problems, ['{"class": "Edit"}: text: expected "ho", got "hi"'])

    def test_a_missing_window_or_marker_fails(self):
        self.assertTrue(run_e2e.check({"after": "m", "window": {"class": "List"}}, self.found, 0, "."))
        self.assertTrue(run_e2e.check({"after": "zz", "window": {}}, self.found, 0, "."))

    def test_lines_counts_absence_and_exit(self):
        self.assertEqual(run_e2e.check({"after": "m", "line": {"error": "bad"}}, self.found, 0, "."), [])
        self.assertTrue(run_e2e.check({"after": "m", "line": {"error": "worse"}}, self.found, 0, "."))
        self.assertEqual(run_e2e.check({"after": "m", "count": 0, "window": {"class": "X"}}, self.found, 0, "."), [])
        self.assertTrue(run_e2e.check({"after": "m", "count": 2, "window": {"class": "Edit"}}, self.found, 0, "."))
        self.assertTrue(run_e2e.check({"after": "m", "absent": {"error": "bad"}}, self.found, 0, "."))
        self.assertEqual(run_e2e.check({"never": "later"}, self.found, 0, "."), [])
        self.assertTrue(run_e2e.check({"never": "m"}, self.found, 0, "."))
        self.assertEqual(run_e2e.check({"exit": 0}, self.found, 0, "."), [])
        self.assertEqual(run_e2e.check({"exit": 0}, self.found, 1, "."), ["exit status: expected 0, got 1"])


class DriveC(unittest.TestCase):
    def test_a_file_on_drive_c_is_found_in_any_case_and_its_lines_checked(self):
        import os
        import tempfile
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "WINDOWS"))
            with open(os.path.join(root, "WINDOWS", "VANT.INI"), "w", newline="") as f:
                f.write("[ToolTips]\r\nWait=500\r\n")
            ok = {"drive_c": "windows/vant.ini", "contains": ["[ToolTips]", "Wait=500"]}
            self.assertEqual(run_e2e.check(ok, {}, 0, ".", root), [])
            wrong = {"drive_c": "WINDOWS/VANT.INI", "contains": ["Wait=501"]}
            self.assertEqual(run_e2e.check(wrong, {}, 0, ".", root),
                             ["C:\\WINDOWS/VANT.INI: no line 'Wait=501'"])
            self.assertTrue(run_e2e.check({"drive_c": "WINDOWS/NONE.INI"}, {}, 0, ".", root))

if __name__ == "__main__":
    unittest.main()
