# Shared by the scripts that drive the real host window on a virtual X screen: a screen of
# our own (optionally with a window manager), the host with its --trace lines on fd 3, and
# steps that wait on those lines, never on a fixed delay.
#   source xvfb_lib.sh; x_start WORK WxH none|openbox; host_start BIN args...; ...; x_stop

X_PIDS=()
HOST_PID=
WORK=

x_cleanup() {
  if [ -n "$HOST_PID" ]; then kill "$HOST_PID" 2>/dev/null || true; fi
  local p
  for p in "${X_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${X_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  X_PIDS=()
  return 0
}

fail() {
  echo "FAILED: $*"
  echo "--- host output"; cat "$WORK/trace.txt" 2>/dev/null
  echo "--- host errors"; cat "$WORK/stderr.txt" 2>/dev/null
  exit 1
}

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (kalmira.sh installs it)"; exit 1; }
  done
}

# Waits (up to $2 tenths of a second) until the command in $1 succeeds.
wait_for() {
  local i
  for ((i = 0; i < $2; i++)); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}

# A virtual screen on a display nobody holds (lock file and socket checked, taken over by
# the server's own lock), then the window manager if asked for.
x_start() {
  WORK=$1
  local size=$2 wm=$3 n tries pid
  trap x_cleanup EXIT
  for tries in $(seq 1 20); do
    n=$((RANDOM % 800 + 200))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    # -noreset: a client connecting just as the last one left would find the server resetting.
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >"$WORK/xvfb.txt" 2>&1 &
    pid=$!
    # The display is ours once its lock names our server (another may have won the race).
    if wait_for "[ -e /tmp/.X11-unix/X$n ] && [ \"\$(tr -d ' \n' </tmp/.X$n-lock 2>/dev/null)\" = $pid ] ||
                 ! kill -0 $pid 2>/dev/null" 100 && kill -0 "$pid" 2>/dev/null &&
       DISPLAY=":$n" wait_for "xprop -root >/dev/null 2>&1" 50; then
      X_PIDS+=("$pid")
      export DISPLAY=":$n"
      break
    fi
    kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
  done
  [ -n "${DISPLAY:-}" ] && [ ${#X_PIDS[@]} = 1 ] || fail "no virtual screen could be started"
  if [ "$wm" = openbox ]; then
    # A window manager that gave up at once (seen on a loaded machine) gets one more try.
    local wm_pid
    for tries in 1 2; do
      openbox --sm-disable >>"$WORK/wm.txt" 2>&1 &
      wm_pid=$!
      # It names itself before it looks after windows; one mapped in between is never
      # shown, so the host starts once a probe window was (kalmira_wm_tool ready).
      if wait_for "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || ! kill -0 $wm_pid 2>/dev/null" 300 &&
         kill -0 "$wm_pid" 2>/dev/null && { [ -z "${KALMIRA_WM_TOOL:-}" ] || "$KALMIRA_WM_TOOL" ready 30; }; then
        X_PIDS+=("$wm_pid")
        break
      fi
      kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true
      wm_pid=
    done
    [ -n "$wm_pid" ] || { echo "--- window manager"; cat "$WORK/wm.txt"; fail "the window manager did not start"; }
  fi
}

x_stop() {
  x_cleanup
  trap - EXIT
}

# Starts the host with --trace; its lines are read on fd 3 and kept in WORK/trace.txt.
host_start() {
  local bin=$1
  shift
  local fifo=$WORK/trace.fifo
  rm -f "$fifo" && mkfifo "$fifo"
  "$bin/kalmira-host" --trace "$@" >"$fifo" 2>"$WORK/stderr.txt" &
  HOST_PID=$!
  exec 3<"$fifo"
}

# Ends the host as a user's session would and checks that it went cleanly.
host_stop() {
  kill -TERM "$HOST_PID"
  local rc=0
  wait "$HOST_PID" || rc=$?
  HOST_PID=
  [ "$rc" = 0 ] || fail "the host ended with status $rc"
}

# Reads the host's lines until one matches; its fields land in MATCH.
expect() {
  local pattern=$1 what=$2 line
  while IFS= read -r -t 90 line <&3; do
    printf '%s\n' "$line" >>"$WORK/trace.txt"
    if [[ $line =~ $pattern ]]; then
      MATCH=("${BASH_REMATCH[@]}")
      return 0
    fi
  done
  fail "no $what"
}

# The last place the host reported for a control: x y w h.
last_place() {
  grep "^control $1 " "$WORK/trace.txt" | tail -n 1 | cut -d' ' -f3-
}

# Moves the pointer onto a control until the host reports it under the mouse, then clicks.
click_on() {  # name x y w h
  local name=$1 x=$(($2 + $4 / 2)) y=$(($3 + $5 / 2)) line tries
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync "$((x + tries % 2))" "$y"
    while IFS= read -r -t 1 line <&3; do
      printf '%s\n' "$line" >>"$WORK/trace.txt"
      [ "$line" = "hover $name" ] && { xdotool click 1; return 0; }
    done
  done
  fail "the pointer never reached $name"
}

# The share (0..1) of a screenshot's pixels in a rectangle that are within 12% of a colour.
share_of() {  # image x y w h colour
  convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz 12% -fill magenta -opaque "$6" -fuzz 0 -fill black +opaque magenta \
    -fill white -opaque magenta -colorspace gray -format '%[fx:mean]' info:
}

# True when the number $1 is above $2.
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# The X window of the host that shows a given title (a regular expression), visible now.
host_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$HOST_PID" 2>/dev/null); do
    [[ $(xdotool getwindowname "$id") =~ $1 ]] && { echo "$id"; return 0; }
  done
  return 1
}
