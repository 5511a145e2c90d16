#!/usr/bin/env bash
# A short training in the real host window on a virtual X screen, driven by real X input:
# a click on the start button, a click on a bar button, Escape twice. The exercise window
# must cover the whole screen, with or without a window manager, and show its question
# and answer buttons where its layout puts them.
#   xvfb_training.sh BIN_DIR WORK_DIR [WIDTHxHEIGHT] [none|openbox]
set -euo pipefail
source "$(dirname "$0")/xvfb_lib.sh"

bin=$1 work=$2 size=${3:-1024x768} wm=${4:-none}
need_tools Xvfb xdotool xprop xwininfo import convert identify
[ "$wm" = none ] || need_tools "$wm"
[ -f "$bin/libqel_Kalmira.so" ] || { echo "the module is not built: nothing to drive"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
export SDL_AUDIODRIVER=dummy
screen_w=${size%x*} screen_h=${size#*x}

x_start "$work" "$size" "$wm"
host_start "$bin" --history "$work/history.sqlite" --patient "Xvfb Test"

expect '^ready ' "first frame of the host window"
expect '^control BStart ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "start button"
start=("${MATCH[@]:1}")
expect '^module [0-9]+$' "module ready"
click_on BStart "${start[@]}"

expect '^form (.*)$' "exercise window"
exercise=${MATCH[1]}
# Supervised mode: the therapist marks the answer with the bar's button.
expect '^control PDobrze ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "answer buttons on the bar"
dobrze=("${MATCH[@]:1}")
read -r -a question <<<"$(last_place LQuestion)"
[ ${#question[@]} = 4 ] || fail "no question label reported"
import -window root "$work/question.png"

# The window itself covers the screen, whatever the layout believes.
id=$(host_window '^$') || fail "no exercise window on the screen"
geometry=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x","y" "w"x"h}')
[ "$geometry" = "0,0 $size" ] || fail "the exercise window is at $geometry on a $size screen"
# It is modal: transient for the host window it blocks.
main=$(host_window 'prowadzenie') || fail "no host window on the screen"
xprop -id "$id" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$main")\$" ||
  fail "the exercise window is not transient for the host window: $(xprop -id "$id" WM_TRANSIENT_FOR)"
# The layout is for that screen: the bar at its bottom, and what the layout places is drawn there.
(( dobrze[1] + dobrze[3] <= screen_h && dobrze[1] > screen_h * 3 / 4 )) || fail "PDobrze at ${dobrze[*]} on $size"
white=$(share_of "$work/question.png" "${dobrze[@]}" white)
above "$white" 0.4 || fail "PDobrze is not drawn at ${dobrze[*]} (white share $white)"
green=$(share_of "$work/question.png" "${question[@]}" 'rgb(125,210,164)')
ink=$(share_of "$work/question.png" "${question[@]}" black)
above "$green" 0.5 && above "$ink" 0.01 ||
  fail "the question is not drawn at ${question[*]} (background $green, text $ink)"

click_on PDobrze "${dobrze[@]}"
expect '^text DOBRZE$' "banner for the right answer"
import -window root "$work/banner.png"
# The answer is recorded when the next task asks for one.
expect '^control PDobrze ' "the next task"

# Keys go to the exercise window (the window under the pointer when no window manager runs).
xdotool key Escape
expect '^text KONIEC TRENINGU$' "end message"
import -window root "$work/end.png"
xdotool key Escape
expect "^closed ${exercise//[[\]().*+?^$|\\]/.}\$" "exercise window closing"
expect '^stored ([0-9]+)$' "stored training"
host_stop
x_stop

# The screenshots are whole screens, and not one flat colour.
for shot in banner end; do
  shot_size=$(identify -format '%wx%h' "$work/$shot.png")
  [ "$shot_size" = "$size" ] || fail "$shot.png is $shot_size"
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
echo "training driven through X on $size ($wm): window over the whole screen and transient for the host window, banner and end message seen, training stored"
