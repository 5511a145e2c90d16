#!/usr/bin/env bash
# A therapist's day in the real host window on a virtual X screen, driven by X input and
# waiting on the host's --trace lines: two patients with their own settings, a restart in
# which each gets them back (the name typed in another case), the proposed reaction time
# applied with one click, the summary after each training, the key legend, the no-sound
# warning, and the window maximised (and resized where a window manager runs).
#   xvfb_day.sh BIN_DIR WORK_DIR [WIDTHxHEIGHT] [none|openbox]
set -euo pipefail
source "$(dirname "$0")/xvfb_lib.sh"

bin=$1 work=$2 size=${3:-1024x768} wm=${4:-none}
need_tools Xvfb xdotool xprop xwininfo
[ "$wm" = none ] || need_tools "$wm"
[ -f "$bin/libqel_Kalmira.so" ] || { echo "the module is not built: nothing to drive"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
# No audio device: the window must say so.
export SDL_AUDIODRIVER=dummy
history=$work/history.sqlite

# One short training: with "answer", a right answer marked on the bar first; then Escape
# twice. Without an answer the training still stores the page's settings.
train() {
  local place
  place=$(last_place BStart)
  # The hover line comes when the pointer arrives: it starts elsewhere (a restarted host may
  # open its window under a pointer already resting there).
  xdotool mousemove --sync 1 1
  click_on BStart $place
  expect '^form (.*)$' "exercise window"
  local exercise=${MATCH[1]}
  if [ "${1:-}" = answer ]; then
    expect '^control PDobrze ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "answer buttons on the bar"
    click_on PDobrze "${MATCH[@]:1}"
    expect '^sound .*\.wav$' "the sounds of the task, named as they start"
    expect '^control PDobrze ' "the next task"
  fi
  xdotool key Escape
  expect '^text KONIEC TRENINGU$' "end message"
  xdotool key Escape
  expect "^closed ${exercise//[[\]().*+?^$|\\]/.}\$" "exercise window closing"
  expect '^stored ([0-9]+)$' "stored training"
}

# Replaces the patient's name in the field by typing, as the therapist would.
type_patient() {
  click_on EPatient $(last_place EPatient)
  xdotool key End
  for _ in $(seq 1 24); do xdotool key BackSpace; done
  xdotool type --delay 20 "$1"
}

x_start "$work" "$size" "$wm"

# ---- the first morning: Anna trains under a reaction-time limit, Jan on the second material
host_start "$bin" --history "$history" --patient "Anna Nowak"
# One frame's texts come in order, then its controls.
expect '^text Brak dźwięku: .*' "the no-sound warning"
grep -q '^kalmira-host: brak dźwięku' "$WORK/stderr.txt" || fail "no line about the sound on stderr"
expect '^text Klawisze w ćwiczeniu:$' "the key legend"
expect '^text Pause: przerwa / dalej$' "the Pause key in the legend"
expect '^control BStart ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "start button"
(( MATCH[4] >= 48 )) || fail "the start button is ${MATCH[4]} px high"
expect '^module [0-9]+$' "module ready"
expect '^settings-defaults$' "a new patient's page"
expect '^control KalmiraCkCzasReakcji ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "reaction-time check box"
click_on KalmiraCkCzasReakcji "${MATCH[@]:1}"
train answer
expect '^text Dobrze: 1 \(100 %\)   Źle: 0 \(0 %\)   Po czasie: 0 \(0 %\)$' "the summary's answers"
expect '^text Koniec: przerwany klawiszem Esc\.$' "why the training ended"
# All right and quick: a shorter limit is proposed (the page takes 10 s at least).
expect '^text Proponowany czas reakcji: 10 s \(średnia reakcja [0-9]+,[0-9] s, 100 % dobrze\)$' "the proposal"
expect '^control BApplyProposal ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "the proposal's button"
click_on BApplyProposal "${MATCH[@]:1}"
expect '^applied KalmiraECzasReakcji=10$' "the proposal applied"
train  # stored with the applied limit

type_patient "Jan Kowalski"
expect '^settings-defaults$' "the page's defaults for a new patient"
click_on KalmiraRBPrzymiotnikiRzeczowniki $(last_place KalmiraRBPrzymiotnikiRzeczowniki)
train
expect '^text Koniec: przerwany klawiszem Esc\.$' "Jan's summary"
host_stop

# ---- after a restart each patient's settings come back, however the name is typed
host_start "$bin" --history "$history" --patient "  anna NOWAK "
expect '^settings Anna Nowak$' "Anna's settings on the page"
train
type_patient "jan kowalski"
expect '^settings Jan Kowalski$' "Jan's settings on the page"
train

# ---- the window grows: maximised from its title bar, resized by the window manager
id=$(host_window 'prowadzenie treningów') || fail "no host window"
before=$(last_place Trainings)
read -r wx wy ww wh < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
  /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
xdotool mousemove --sync $((wx + ww - 32)) $((wy + 13)) click 1
expect '^control Progress ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "the plot across the maximised window"
(( MATCH[3] >= ${size%x*} - 652 && MATCH[4] > 272 )) || fail "the plot is ${MATCH[3]}x${MATCH[4]} in the maximised window"
# The frame's border and the margins: 24 pixels narrower than the screen.
expect "^control Trainings [0-9]+ [0-9]+ $(( ${size%x*} - 24 )) [0-9]+\$" "the trainings table across the maximised window"
if [ "$wm" != none ]; then
  xdotool mousemove --sync $((${size%x*} - 32)) 13 click 1  # restore
  expect "^control Trainings ${before// /\\ }\$" "the table back at its size"
  xdotool windowsize "$id" $(( ${size%x*} - 40 )) $(( ${size#*x} - 40 ))
  expect "^control Trainings [0-9]+ [0-9]+ $(( ${size%x*} - 40 - 24 )) [0-9]+\$" "the table in the resized window"
fi
host_stop
x_stop

# The stored settings show what the page held: Anna's limit and its applied value, Jan's
# material, each after the restart as before it.
csv=$("$bin/kalmira-host" history --history "$history" --csv)
rows=$(printf '%s\n' "$csv" | tail -n +2)
[ "$(printf '%s\n' "$rows" | wc -l)" = 5 ] || fail "history: expected five trainings: $csv"
check() {  # row patient present...
  local line
  line=$(printf '%s\n' "$rows" | sed -n "$1p")
  [[ $line == *",$2,"* ]] || fail "training $1 is not $2's: $line"
  shift 2
  for want in "$@"; do [[ $line == *"$want"* ]] || fail "training of $line lacks $want"; done
}
check 1 "Anna Nowak" "KalmiraCkCzasReakcji=1;" "KalmiraECzasReakcji=30;"
check 2 "Anna Nowak" "KalmiraCkCzasReakcji=1;" "KalmiraECzasReakcji=10;"
check 3 "Jan Kowalski" "KalmiraCkCzasReakcji=0;" "KalmiraRBPrzymiotnikiRzeczowniki=1;"
check 4 "Anna Nowak" "KalmiraCkCzasReakcji=1;" "KalmiraECzasReakcji=10;" "KalmiraRBPrzymiotniki=1;"
check 5 "Jan Kowalski" "KalmiraCkCzasReakcji=0;" "KalmiraRBPrzymiotnikiRzeczowniki=1;"
echo "a therapist's day on $size ($wm): settings per patient across a restart, proposal applied, summary, legend, sound warning, window grown"
