#!/bin/sh
# VANT's processor use while a tool tip's wait runs, and idle for 20 s in three states.
# $1: the build tree (build-bench).
here=$(dirname "$0")
build=${1:-build-bench}
python3 "$here/vant_tip_cpu.py" --program "$build/suite/VANT.EXE" --suite "$build/suite" || [ $? -eq 77 ]
