#!/usr/bin/env bash
# qel_Kalmira.dll read back with the cross objdump: a PE32 DLL exporting by name exactly
# the eight names of the host contract, and no C++ runtime DLL among its imports.
set -euo pipefail
objdump=$1 dll=$2 header=$3
dump=$("$objdump" -p "$dll")
grep -q 'Magic[[:space:]]*010b' <<<"$dump" || { echo "not PE32"; exit 1; }
want=$(sed -n 's/^#define KALMIRA_NAME_[A-Z_]* "\(.*\)"$/\1/p' "$header" | sort)
got=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
[ "$(wc -l <<<"$want")" -eq 8 ] || { echo "the header does not name eight entry points"; exit 1; }
if [ "$want" != "$got" ]; then
  echo "exports differ from the host contract:"
  diff <(echo "$want") <(echo "$got") || true
  exit 1
fi
if grep -Ei 'DLL Name: (libstdc|libgcc|libwinpthread)' <<<"$dump"; then
  echo "the C++ runtime is not linked in statically"
  exit 1
fi
echo "8 exports, PE32, runtime static"
