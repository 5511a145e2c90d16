#!/usr/bin/env bash
# A short training in the real host window on a virtual X screen, driven by real X input:
# a click on the start button, a click on a bar button, Escape twice. Every step waits on a
# line the host prints (--trace), never on a fixed delay.
#   xvfb_training.sh BIN_DIR WORK_DIR
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  bin=$1 work=$2
  for tool in xvfb-run xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (kalmira.sh installs it)"; exit 1; }
  done
  [ -f "$bin/libqel_Kalmira.so" ] || { echo "the module is not built: nothing to drive"; exit 77; }
  rm -rf "$work" && mkdir -p "$work"
  export SDL_AUDIODRIVER=dummy
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" --inside "$bin" "$work"
fi

bin=$2 work=$3
trace=$work/trace.txt
fifo=$work/trace.fifo
mkfifo "$fifo"
"$bin/kalmira-host" --trace --history "$work/history.sqlite" --patient "Xvfb Test" >"$fifo" 2>"$work/stderr.txt" &
host=$!
exec 3<"$fifo"
cleanup() { kill "$host" 2>/dev/null || true; }
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  echo "--- host output"; cat "$trace"
  echo "--- host errors"; cat "$work/stderr.txt"
  exit 1
}

# Reads the host's lines until one matches; its fields land in MATCH.
expect() {
  local pattern=$1 what=$2 line
  while IFS= read -r -t 90 line <&3; do
    printf '%s\n' "$line" >>"$trace"
    if [[ $line =~ $pattern ]]; then
      MATCH=("${BASH_REMATCH[@]}")
      return 0
    fi
  done
  fail "no $what"
}

# Moves the pointer onto a control until the host reports it under the mouse, then clicks.
click_on() {  # name x y w h
  local name=$1 x=$(($2 + $4 / 2)) y=$(($3 + $5 / 2)) line tries
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync "$((x + tries % 2))" "$y"
    while IFS= read -r -t 1 line <&3; do
      printf '%s\n' "$line" >>"$trace"
      [ "$line" = "hover $name" ] && { xdotool click 1; return 0; }
    done
  done
  fail "the pointer never reached $name"
}

expect '^ready ' "first frame of the host window"
expect '^control BStart ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "start button"
start=("${MATCH[@]:1}")
expect '^module [0-9]+$' "module ready"
click_on BStart "${start[@]}"

expect '^form (.*)$' "exercise window"
exercise=${MATCH[1]}
# Supervised mode: the therapist marks the answer with the bar's button.
expect '^control PDobrze ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "answer buttons on the bar"
click_on PDobrze "${MATCH[@]:1}"
expect '^text DOBRZE$' "banner for the right answer"
import -window root "$work/banner.png"
# The answer is recorded when the next task asks for one.
expect '^control PDobrze ' "the next task"

# Keys go to the window under the pointer (no window manager here).
xdotool key Escape
expect '^text KONIEC TRENINGU$' "end message"
import -window root "$work/end.png"
xdotool key Escape
expect "^closed ${exercise//[[\]().*+?^$|\\]/.}\$" "exercise window closing"
expect '^stored ([0-9]+)$' "stored training"

kill -TERM "$host"
wait "$host" || fail "the host ended with status $?"
trap - EXIT

# The screenshots are whole screens, and not one flat colour.
for shot in banner end; do
  size=$(identify -format '%wx%h' "$work/$shot.png")
  [ "$size" = 1024x768 ] || fail "$shot.png is $size"
  spread=$(convert "$work/$shot.png" -colorspace gray -format '%[fx:standard_deviation>0.02]' info:)
  [ "$spread" = 1 ] || fail "$shot.png shows nothing"
done
cmp -s "$work/banner.png" "$work/end.png" && fail "the banner and the end message look the same"

# The history holds the training: one right answer, ended by the user.
csv=$("$bin/kalmira-host" history --history "$work/history.sqlite" --csv)
row=$(printf '%s\n' "$csv" | grep -c ',Xvfb Test,' || true)
[ "$row" = 1 ] || fail "history: expected one training of Xvfb Test, got: $csv"
printf '%s\n' "$csv" | awk -F, 'NR == 2 && $9 == 1 && $11 == 1 && $21 == 1 { ok = 1 } END { exit !ok }' ||
  fail "history: the training should have one right answer and the user's break: $csv"
echo "training driven through X, banner and end message seen, training stored"
