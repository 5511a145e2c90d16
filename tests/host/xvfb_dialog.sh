#!/usr/bin/env bash
# The settings page's range message, with a window manager and without one: it opens
# transient for the host window, on top and with the keyboard, stays so when the blocked
# host window is clicked, and Enter, Escape and a single click on its button close it.
#   xvfb_dialog.sh BIN_DIR WORK_DIR [openbox|none]
set -euo pipefail
source "$(dirname "$0")/xvfb_lib.sh"

bin=$1 work=$2 wm=${3:-openbox}
need_tools Xvfb xdotool xprop xwininfo
[ "$wm" = none ] || need_tools "$wm"
[ -f "$bin/libqel_Kalmira.so" ] || { echo "the module is not built: nothing to drive"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
export SDL_AUDIODRIVER=dummy

x_start "$work" 1280x1024 "$wm"
host_start "$bin" --history "$work/history.sqlite" --patient "Xvfb Test"
expect '^ready ' "first frame of the host window"
expect '^module [0-9]+$' "module ready"
expect '^control KalmiraECzasTreningu ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "the training-time field"
field=("${MATCH[@]:1}")
read -r -a label <<<"$(last_place LTrainings)"
[ ${#label[@]} = 4 ] || fail "the trainings label was not reported"
main=$(host_window 'prowadzenie') || fail "no host window on the screen"

hex() { printf '0x%x' "$1"; }
# The window with the keyboard, and the stacking of top-level windows, bottom first: the
# window manager's account of them, else the server's own.
if [ "$wm" = none ]; then
  active() { hex "$(xdotool getwindowfocus)"; }
  stacking() { xwininfo -root -children | grep -o '^ *0x[0-9a-f]*' | tr -d ' ' | tac; }  # it lists the top first
else
  active() { xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*$'; }
  stacking() { xprop -root _NET_CLIENT_LIST_STACKING | cut -d'#' -f2 | tr -d ',' | tr ' ' '\n' | grep .; }
fi
# Is $1 above $2?
above_in_stack() {
  stacking | awk -v a="$1" -v b="$2" '$1 == a { ia = NR } $1 == b { ib = NR } END { exit !(ia && ib && ia > ib) }'
}

# Types a training time out of range and leaves the field: the range message opens.
open_message() {
  # From elsewhere, so that the host reports the pointer arriving on the field.
  xdotool mousemove --sync "$((label[0] + label[2] / 2))" "$((label[1] + label[3] / 2))"
  click_on KalmiraECzasTreningu "${field[@]}"
  xdotool type --delay 20 9999
  xdotool key Tab
  expect '^form (.*)$' "range message"
  caption=${MATCH[1]}
  expect '^text Wartość poza zakresem: [0-9]*9999[0-9]*\.$' "range message text"
  dialog=$(host_window "^${caption}\$") || fail "no window for the message $caption"
  xprop -id "$dialog" WM_TRANSIENT_FOR | grep -q "window id # $(hex "$main")\$" ||
    fail "the message is not transient for the host window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
  wait_for "[ \"\$(active)\" = $(hex "$dialog") ]" 50 || fail "the message is not the active window ($(active))"
  above_in_stack "$(hex "$dialog")" "$(hex "$main")" || fail "the message $(hex "$dialog") opened below the host window $(hex "$main"): $(stacking | tr "\n" " ")"
}

# A click on the blocked host window leaves the message active and on top.
click_owner() {
  xdotool mousemove --sync "$((label[0] + label[2] / 2 + 1))" "$((label[1] + label[3] / 2))" click 1
  sleep 0.5  # what the window manager and the host do with the click settles
  wait_for "[ \"\$(active)\" = $(hex "$dialog") ]" 30 || fail "after a click on the host window $(active) is active"
  above_in_stack "$(hex "$dialog")" "$(hex "$main")" || fail "after a click on the host window the message is below it"
}

closes() {
  expect "^closed ${caption//[[\]().*+?^$|\\]/.}\$" "the message closing $1"
}

open_message
click_owner
xdotool key Return
closes "on Enter"

open_message
xdotool key Escape
closes "on Escape"

open_message
click_owner
click_on Cancel $(last_place Cancel)
closes "on one click on its button"

host_stop
x_stop
echo "range message ($wm): transient for the host window, active, on top after clicks on the host window, closed by Enter, Escape and one click"
