#!/bin/sh
# A data-file tool runs where no window system or font library is installed: neither it
# nor anything it loads needs SDL, X, FreeType, and it carries none of the window library.
# Usage: links_no_window.sh TOOL...
status=0
for tool in "$@"; do
  libs=$(ldd "$tool") || { echo "ldd failed on $tool"; status=1; continue; }
  bad=$(printf '%s\n' "$libs" | grep -Ei 'libSDL|libX11|libxcb|libfreetype')
  if [ -n "$bad" ]; then
    echo "$tool loads:"; printf '%s\n' "$bad"; status=1
  fi
  classes=$(nm -C --defined-only "$tool" | grep -E 'kalmira::(TApplication|TControl|TForm|TWinControl)::' | head -3)
  if [ -n "$classes" ]; then
    echo "$tool carries the window library:"; printf '%s\n' "$classes"; status=1
  fi
done
exit $status
