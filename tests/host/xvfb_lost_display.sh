#!/usr/bin/env bash
# The X server goes away in the middle of a training in the real host window: the host
# ends within 5 s with the no-display status and one line saying why, and the training
# is in the history, once, as broken off.
#   xvfb_lost_display.sh BIN_DIR WORK_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_lib.sh"

bin=$1 work=$2
need_tools Xvfb xdotool xprop
[ -f "$bin/libqel_Kalmira.so" ] || { echo "the module is not built: nothing to drive"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
export SDL_AUDIODRIVER=dummy

x_start "$work" 1024x768 none
host_start "$bin" --history "$work/history.sqlite" --patient "Xvfb Test"
expect '^ready ' "first frame of the host window"
expect '^control BStart ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "start button"
start=("${MATCH[@]:1}")
expect '^module [0-9]+$' "module ready"
click_on BStart "${start[@]}"
expect '^form (.*)$' "exercise window"
expect '^control PDobrze ' "answer buttons on the bar"

kill -TERM "${X_PIDS[0]}"
wait "${X_PIDS[0]}" 2>/dev/null || true
X_PIDS=()
wait_for "! kill -0 $HOST_PID 2>/dev/null" 50 || fail "the host still runs 5 s after its display went away"
rc=0
wait "$HOST_PID" || rc=$?
HOST_PID=
cat <&3 >>"$WORK/trace.txt" || true
[ "$rc" = 3 ] || fail "the host ended with status $rc, not 3 (no display)"
[ "$(grep -c 'połączenie z ekranem zostało zerwane' "$work/stderr.txt")" = 1 ] || fail "no line on the lost display"
[ "$(grep -c '^stored ' "$work/trace.txt")" = 1 ] || fail "the training was not stored once"

csv=$("$bin/kalmira-host" history --history "$work/history.sqlite" --csv)
printf '%s\n' "$csv" | awk -F, 'NR > 1 { n++; if ($21 == 1) broken++ } END { exit !(n == 1 && broken == 1) }' ||
  fail "history: expected one training of Xvfb Test, broken off: $csv"
echo "display lost mid-training: host ended with status 3, training stored once as broken off"
