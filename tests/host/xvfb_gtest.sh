#!/usr/bin/env bash
# Runs the tests of a test program that need a real X server on a virtual screen of their own.
#   xvfb_gtest.sh TEST_PROGRAM GTEST_FILTER WORK_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_lib.sh"

program=$1 filter=$2 work=$3
need_tools Xvfb
rm -rf "$work" && mkdir -p "$work"
x_start "$work" 1024x768 none
rc=0
"$program" --gtest_filter="$filter" || rc=$?
x_stop
exit "$rc"
