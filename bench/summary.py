#!/usr/bin/env python3
"""One table of every benchmark figure of a bench.sh run.

    summary.py RESULTS_DIR TARGETS_FILE [--markdown OUT]

Exits 1 when any figure misses its target, errs or is missing, else 0.

RESULTS_DIR holds what bench.sh kept of each benchmark program: NAME.json (Google
Benchmark's --benchmark_out) and NAME.txt (its console output). Every benchmark of every
JSON file becomes a row, so a new benchmark shows up without an edit here. Figures that
are not single Google Benchmark runs (ratios between two benchmarks, shell comparisons)
come from lines a program prints in the common form

    FIGURE<TAB>name<TAB>value<TAB>anchor<TAB>anchor value<TAB>ratio<TAB>target<TAB>status

(median_reporter.h's ReportFigure writes them). TARGETS_FILE names, per benchmark, which
counter is the figure and which the anchor, and the target the project holds it to, for
benchmarks that do not report those themselves.
"""
import json
import operator
import re
import sys
from pathlib import Path

SKIP_KEYS = {"family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
             "repetition_index", "threads", "iterations", "cpu_time", "real_time", "time_unit",
             "name", "aggregate_name", "aggregate_unit", "label", "error_occurred",
             "error_message", "skipped", "skip_message"}
OPS = {"<=": operator.le, "<": operator.lt, ">=": operator.ge, ">": operator.gt}
TIME_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load_targets(path):
    """binary -> list of (benchmark prefix, figure, anchor, ratio, target); '-' is unset."""
    rows = {}
    for line in Path(path).read_text().splitlines():
        line = line.split("#", 1)[0].split()
        if len(line) < 6:
            continue
        binary, prefix, figure, anchor, ratio = line[:5]
        rows.setdefault(binary, []).append((prefix, figure, anchor, ratio, " ".join(line[5:])))
    return rows


def short(value):
    if value is None:
        return "-"
    if isinstance(value, str):
        return value
    if abs(value) >= 100:
        return f"{value:.0f}"
    if abs(value) >= 10:
        return f"{value:.1f}"
    return f"{value:.3g}"


def base_name(name):
    """BM_X/4/iterations:2/repeats:3_median -> BM_X/4: the name and its arguments."""
    name = re.sub(r"_(median|mean|stddev|cv)$", "", name)
    keep = [part for part in name.split("/")
            if not re.match(r"(iterations|min_time|min_warmup_time|repeats|threads):", part)
            and part not in ("manual_time", "real_time", "process_time")]
    return "/".join(keep)


def runs_of(data):
    """The one run of each benchmark: the median where there are repetitions."""
    runs, medians = {}, {}
    for b in data.get("benchmarks", []):
        name = base_name(b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[name] = b
            continue
        runs.setdefault(name, b)
    runs.update(medians)
    return runs


def time_ns(run):
    return run["real_time"] * TIME_NS.get(run.get("time_unit", "ns"), 1.0)


def counters(run):
    return {k: v for k, v in run.items() if k not in SKIP_KEYS and isinstance(v, (int, float))}


def describe_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{short(ns / scale)} {unit}"
    return f"{short(ns)} ns"


def judge(target, figure, ratio):
    """'ok' or 'MISSED' for a target such as 'ratio<=3' or 'figure<100'; '' when none."""
    m = re.fullmatch(r"(ratio|figure)\s*(<=|<|>=|>)\s*([0-9.eE+-]+)", target.replace(" ", ""))
    if not m:
        return ""
    value = ratio if m.group(1) == "ratio" else figure
    if not isinstance(value, (int, float)):
        return "no figure"
    return "ok" if OPS[m.group(2)](value, float(m.group(3))) else "MISSED"


def row_from_run(binary, name, run, runs, plan):
    c = counters(run)
    figure_key, anchor_key, ratio_key, target = plan if plan else (None, None, None, "")
    figure = anchor = ratio = None
    figure_text = anchor_text = ""
    if figure_key and figure_key != "time" and figure_key in c:
        figure, figure_text = c[figure_key], f"{short(c[figure_key])} {figure_key}"
    if figure is None and not figure_key:
        # Without a row in the targets file: the first counter that is not a ratio or a
        # target is the figure, a counter called anchor* the anchor.
        for k, v in c.items():
            if k == "ratio" or k.startswith(("x_", "target", "anchor")):
                continue
            figure, figure_text = v, f"{short(v)} {k}"
            break
    if figure is None:
        figure = time_ns(run)
        figure_text = describe_time(figure)
    if anchor_key and anchor_key.startswith("label:"):
        anchor_text = anchor_key[6:]
    elif anchor_key and anchor_key.startswith("bench:"):
        other = runs.get(anchor_key[6:])
        if other:
            anchor_ns = time_ns(other)
            anchor_text = f"{anchor_key[6:]} {describe_time(anchor_ns)}"
            ratio = time_ns(run) / anchor_ns if anchor_ns > 0 else None
    elif anchor_key and anchor_key in c:
        anchor_text = f"{short(c[anchor_key])} {anchor_key}"
    else:
        for k, v in c.items():
            if k.startswith("anchor") or (k != figure_key and not figure_key and k.startswith("x_")):
                anchor_text = f"{short(v)} {k}" if k.startswith("anchor") else k[2:]
                break
    if ratio is None and ratio_key in c:
        ratio = c[ratio_key]
        anchor_text = anchor_text or (ratio_key[2:] if ratio_key.startswith("x_") else "")
    if ratio is None:
        if "ratio" in c:
            ratio = c["ratio"]
        else:
            for k, v in c.items():
                if k.startswith("x_"):
                    ratio = v
                    anchor_text = anchor_text or k[2:]
                    break
    if not target:
        if "target" in c:
            target = f"ratio<={short(c['target'])}"
        else:
            for k, v in c.items():
                if k.startswith("target_"):
                    unit = k[len("target"):]
                    for fk, fv in c.items():
                        if fk.endswith(unit) and not fk.startswith(("target", "anchor")):
                            figure, figure_text = fv, f"{short(fv)} {fk}"
                            break
                    target = f"figure<={short(v)}"
                    break
    if target == "anchor":
        return [f"{binary}/{name}", figure_text, "-", "-", "-", "anchor"]
    status = judge(target, figure, ratio) if target else "no target"
    return [f"{binary}/{name}", figure_text, anchor_text or "-", short(ratio), target or "-", status]


def figure_lines(text):
    rows = []
    for line in text.splitlines():
        if line.startswith("FIGURE\t"):
            parts = (line.split("\t") + [""] * 8)[1:8]
            name, value, anchor, anchor_value, ratio, target, status = parts
            rows.append([name, value, f"{anchor_value} {anchor}".strip() or "-", ratio or "-",
                         target or "-", status or ("no target" if not target else "")])
    return rows


def context_line(results):
    """When and on what the run was made, from the first benchmark output that says."""
    for path in sorted(Path(results).glob("*.json")):
        try:
            ctx = json.loads(path.read_text()).get("context", {})
        except ValueError:
            continue
        if ctx:
            return (f"Run of {ctx.get('date', '?')} on {ctx.get('num_cpus', '?')} CPUs at "
                    f"{ctx.get('mhz_per_cpu', '?')} MHz, load {ctx.get('load_avg', '?')}.")
    return ""


def collect(results, targets):
    rows = []
    results = Path(results)
    names = sorted({p.stem for p in results.glob("*.json")} | {p.stem for p in results.glob("*.txt")})
    for binary in names:
        text_path = results / f"{binary}.txt"
        text = text_path.read_text(errors="replace") if text_path.exists() else ""
        json_path = results / f"{binary}.json"
        runs = {}
        unreadable = False
        if json_path.exists():
            try:
                runs = runs_of(json.loads(json_path.read_text()))
            except (ValueError, KeyError):
                unreadable = True
                rows.append([binary, "-", "-", "-", "-", "NO RESULTS (output unreadable)"])
        for name, run in runs.items():
            plan = None
            # The longest prefix that fits: BM_QuoteProcess is not BM_Quote.
            fits = [t for t in targets.get(binary, []) if name.startswith(t[0])]
            if fits:
                _, figure, anchor, ratio, target = max(fits, key=lambda t: len(t[0]))
                unset = lambda v: None if v == "-" else v
                plan = (unset(figure), unset(anchor), unset(ratio), "" if target == "-" else target)
            if run.get("error_occurred"):
                rows.append([f"{binary}/{name}", "-", "-", "-", "-", "ERROR " + run.get("error_message", "")])
                continue
            rows.append(row_from_run(binary, name, run, runs, plan))
        rows.extend(figure_lines(text))
        if not runs and not unreadable and not figure_lines(text) and text_path.exists():
            rows.append([binary, "-", "-", "-", "-", "NO FIGURES (see its output)"])
    return rows


HEADER = ["figure", "value", "anchor (same run)", "ratio", "target", "status"]


def plain_table(rows):
    widths = [max(len(str(r[i])) for r in [HEADER] + rows) for i in range(len(HEADER))]
    lines = ["  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip() for r in [HEADER] + rows]
    lines.insert(1, "  ".join("-" * w for w in widths))
    return "\n".join(lines)


def markdown_table(rows):
    out = ["| " + " | ".join(HEADER) + " |", "|" + "---|" * len(HEADER)]
    out += ["| " + " | ".join(str(c).replace("|", "/") for c in r) + " |" for r in rows]
    return "\n".join(out)


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--markdown"):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    rows = collect(argv[1], load_targets(argv[2]))
    missed = sum(1 for r in rows if failed(r))
    print(plain_table(rows))
    unset = sum(1 for r in rows if r[5] == "no target")
    anchors = sum(1 for r in rows if r[5] == "anchor")
    print(f"\n{len(rows) - anchors} figures and {anchors} anchors: "
          f"{sum(1 for r in rows if r[5] == 'ok')} on target, {missed} missed, {unset} without a target")
    if len(argv) == 5:
        Path(argv[4]).write_text("# Benchmarks\n\nThe table `./bench.sh` ends with. " +
                                 context_line(argv[1]) + " Times depend on the machine; each "
                                 "ratio is against an anchor measured in the same run.\n\n" +
                                 markdown_table(rows) + "\n")
    # A figure off its target, or one that could not be had, fails the run.
    return 1 if missed else 0


def failed(row):
    return row[5] == "MISSED" or row[5] == "no figure" or row[5].startswith(("ERROR", "NO "))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
