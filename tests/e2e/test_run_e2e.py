"""The runner's reading of scripts and output, and what it reports for each kind of check."""

import os
import tempfile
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

    def test_an_ending_of_a_field(self):
        self.assertEqual(run_e2e.check({"after": "m", "window": {"id": 3}, "ends": {"text": "i"}}, self.found, 0, "."), [])
        self.assertEqual(run_e2e.check({"after": "m", "window": {"id": 3}, "ends": {"text": "x"}}, self.found, 0, "."),
                         ['{"id": 3}: text: expected to end "x", got "hi"'])

    def test_alike_lists_go_item_by_item_and_objects_by_the_keys_given(self):
        got = [{"id": 1, "rect": [0, 0, 9, 9]}, {"id": 2, "rect": [9, 0, 18, 9]}]
        self.assertTrue(run_e2e.alike(got, [{"id": 1}, {"id": 2}]))
        self.assertFalse(run_e2e.alike(got, [{"id": 1}]))
        self.assertFalse(run_e2e.alike(got, [{"id": 1}, {"id": 3}]))
        self.assertFalse(run_e2e.alike(got, [{"id": 1}, {"size": 2}]))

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


class Files(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.drive = os.path.join(self.dir.name, "c")
        os.makedirs(os.path.join(self.drive, "windows"))
        with open(os.path.join(self.drive, "windows", "Vant.ini"), "wb") as f:
            f.write(b"[VANT]\r\nm_pkgTyp=1\r\n")

    def tearDown(self):
        self.dir.cleanup()

    def test_a_drive_c_name_is_found_without_regard_to_case(self):
        e = {"file": "C:\\WINDOWS\\VANT.INI", "text": "[VANT]\r\nm_pkgTyp=1\r\n"}
        self.assertEqual(run_e2e.check(e, {}, 0, self.dir.name, self.drive), [])

    def test_a_beginning_of_the_text(self):
        e = {"file": "C:\\WINDOWS\\VANT.INI", "starts": "[VANT]\r\n"}
        self.assertEqual(run_e2e.check(e, {}, 0, self.dir.name, self.drive), [])
        e["starts"] = "[ToolTips]"
        self.assertTrue(run_e2e.check(e, {}, 0, self.dir.name, self.drive))

    def test_lines_the_file_contains(self):
        e = {"file": "C:\\WINDOWS\\VANT.INI", "contains": ["[VANT]", "m_pkgTyp=1"]}
        self.assertEqual(run_e2e.check(e, {}, 0, self.dir.name, self.drive), [])
        e["contains"] = ["m_pkgTyp=2"]
        self.assertEqual(run_e2e.check(e, {}, 0, self.dir.name, self.drive),
                         ["file C:\\WINDOWS\\VANT.INI: no line 'm_pkgTyp=2'"])

    def test_a_different_text_or_a_missing_file_fails(self):
        e = {"file": "C:\\WINDOWS\\VANT.INI", "text": "[VANT]\r\nm_pkgTyp=2\r\n"}
        self.assertTrue(run_e2e.check(e, {}, 0, self.dir.name, self.drive))
        self.assertEqual(run_e2e.check({"file": "C:\\WINDOWS\\ZEPHED.INI"}, {}, 0, self.dir.name, self.drive),
                         ["file C:\\WINDOWS\\ZEPHED.INI: missing"])

    def test_a_child_is_named_with_its_script(self):
        self.assertEqual(run_e2e.child_arg("winhelp=viewer.w16"), ("WINHELP", "viewer.w16"))
        with self.assertRaises(Exception):
            run_e2e.child_arg("winhelp")

    def test_the_last_marker_of_a_script(self):
        self.assertEqual(run_e2e.last_marker("echo a\ndump\necho b\nkey F1\n"), "b")
        self.assertIsNone(run_e2e.last_marker("dump\n"))


if __name__ == "__main__":
    unittest.main()
