#!/usr/bin/env python3
"""The summary table: every benchmark becomes a row, with its anchor, ratio and target."""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import summary  # noqa: E402


def run(name, real_time, unit="ns", **counters):
    return dict(name=name, run_name=name, run_type="iteration", real_time=real_time,
                cpu_time=real_time, time_unit=unit, iterations=1, **counters)


class Summary(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.results = Path(self.dir.name)
        self.other = tempfile.TemporaryDirectory()
        self.targets = Path(self.other.name) / "targets.txt"
        self.targets.write_text(
            "# binary benchmark figure anchor ratio target\n"
            "quote_bench BM_Quote time bench:BM_Scan - ratio<=3\n"
            "quote_bench BM_QuoteProcess time bench:BM_True - -\n"
            "quote_bench BM_Scan time - - anchor\n")

    def tearDown(self):
        self.dir.cleanup()
        self.other.cleanup()

    def write(self, binary, benchmarks, text=""):
        (self.results / f"{binary}.json").write_text(json.dumps({"benchmarks": benchmarks}))
        (self.results / f"{binary}.txt").write_text(text)

    def rows(self):
        return {r[0]: r for r in summary.collect(self.results, summary.load_targets(self.targets))}

    def test_a_ratio_against_another_benchmark_is_judged_by_its_target(self):
        self.write("quote_bench", [run("BM_Quote", 400), run("BM_Scan", 100),
                                   run("BM_QuoteProcess", 2, "ms"), run("BM_True", 1, "ms")])
        rows = self.rows()
        self.assertEqual(rows["quote_bench/BM_Quote"][3:], ["4", "ratio<=3", "MISSED"])
        self.assertIn("BM_Scan", rows["quote_bench/BM_Quote"][2])
        # The longest prefix decides: BM_QuoteProcess is not held to BM_Quote's target.
        self.assertEqual(rows["quote_bench/BM_QuoteProcess"][3:], ["2", "-", "no target"])
        self.assertEqual(rows["quote_bench/BM_Scan"][5], "anchor")

    def test_counters_give_figure_anchor_ratio_and_target_without_a_row(self):
        self.write("dde_bench", [run("BM_RoundTrip/iterations:20", 50, "us", median_us=40.0,
                                     anchor_us=30.0, ratio=1.33, target_us=200.0)])
        row = self.rows()["dde_bench/BM_RoundTrip"]
        self.assertEqual(row, ["dde_bench/BM_RoundTrip", "40.0 median_us", "30.0 anchor_us",
                               "1.33", "figure<=200", "ok"])

    def test_repetitions_report_their_median_and_arguments_stay_apart(self):
        self.write("k_bench", [
            dict(run("BM_A/repeats:3_mean", 10), run_type="aggregate", aggregate_name="mean"),
            dict(run("BM_A/repeats:3_median", 12), run_type="aggregate", aggregate_name="median"),
            run("BM_P/0", 1, ratio=1.0), run("BM_P/1", 2, ratio=2.0)])
        rows = self.rows()
        self.assertEqual(rows["k_bench/BM_A"][1], "12.0 ns")
        self.assertEqual((rows["k_bench/BM_P/0"][3], rows["k_bench/BM_P/1"][3]), ("1", "2"))

    def test_figure_lines_of_any_program_are_rows(self):
        (self.results / "lz_compare.txt").write_text(
            "noise\nFIGURE\tlz/expand\t300 MB/s\tcp\t900 MB/s\t-\tfigure>=200\tok\n")
        row = self.rows()["lz/expand"]
        self.assertEqual(row, ["lz/expand", "300 MB/s", "900 MB/s cp", "-", "figure>=200", "ok"])

    def test_an_unreadable_output_is_a_row_that_says_so(self):
        (self.results / "broken_bench.json").write_text("{ not json")
        (self.results / "broken_bench.txt").write_text("crashed")
        self.assertIn("NO RESULTS", self.rows()["broken_bench"][5])

    def test_the_program_prints_the_table_and_writes_markdown(self):
        self.write("quote_bench", [run("BM_Quote", 200), run("BM_Scan", 100)])
        md = self.results / "summary.md"
        out = subprocess.run([sys.executable, str(HERE / "summary.py"), str(self.results),
                              str(self.targets), "--markdown", str(md)],
                             capture_output=True, text=True, check=True).stdout
        self.assertIn("quote_bench/BM_Quote", out)
        self.assertIn("1 on target, 0 missed", out)
        self.assertIn("| quote_bench/BM_Quote |", md.read_text())

    def test_the_program_fails_when_a_figure_misses_or_errs(self):
        def status(benchmarks):
            self.write("quote_bench", benchmarks)
            return subprocess.run([sys.executable, str(HERE / "summary.py"), str(self.results),
                                   str(self.targets)], capture_output=True, text=True).returncode
        self.assertEqual(status([run("BM_Quote", 200), run("BM_Scan", 100)]), 0)
        self.assertEqual(status([run("BM_Quote", 400), run("BM_Scan", 100)]), 1)
        self.assertEqual(status([dict(run("BM_Quote", 1), error_occurred=True, error_message="x"),
                                 run("BM_Scan", 100)]), 1)


if __name__ == "__main__":
    unittest.main()
