#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine in a prefix of the build tree's own
# (KALMIRA_WINEPREFIX, else the folder above the program's bin/), never the user's.
# No dialogs, no debug noise, no desktop menu entries made of shortcuts, no stdin; a
# display from Xvfb when none is set.
set -euo pipefail
prog=$1
shift
prefix=${KALMIRA_WINEPREFIX:-$(cd "$(dirname "$prog")/.." && pwd)/wineprefix}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win32
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      wineboot --init </dev/null >/dev/null 2>&1 || true
      # Xvfb has no window manager: unmanaged windows need no answer from one (Wine
      # otherwise waits two seconds for each window it unmaps).
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 || true
      wineserver -w || true
    fi
  ) 9>"$prefix.lock"
fi
# Sounds go to ALSA's null device: the test's own HOME holds the .asoundrc.
home=$prefix/home
mkdir -p "$home"
[ -f "$home/.asoundrc" ] || printf 'pcm.!default { type null }\n' >"$home/.asoundrc"
export HOME=$home
# The display: the one the caller started for a whole test run (KALMIRA_WINE_DISPLAY),
# else an Xvfb of this run's own; never whatever DISPLAY the shell happens to carry.
if [ -n "${KALMIRA_WINE_DISPLAY:-}" ]; then
  export DISPLAY=$KALMIRA_WINE_DISPLAY
  exec wine "$prog" "$@" </dev/null
fi
unset DISPLAY
exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$prog" "$@" </dev/null
