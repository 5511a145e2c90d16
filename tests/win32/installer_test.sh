#!/usr/bin/env bash
# Kalmira-setup.exe under Wine, in a prefix of this test's own: a silent install into the
# default folder, a simulated training from the installed folder, a silent uninstall that
# leaves nothing of Kalmira behind but the user's results; the same into a folder of the
# user's choosing; and Kalmira.zip holding the same files.
set -euo pipefail
runner=$(realpath "$1") setup=$2 zip=$3
bin=$(dirname "$setup")
work=$(mktemp -d)
export KALMIRA_WINEPREFIX=$work/prefix
cleanup() {
  WINEPREFIX=$KALMIRA_WINEPREFIX wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }
# Waits until every program of this prefix has ended (the uninstaller runs from a copy).
settle() { WINEPREFIX=$KALMIRA_WINEPREFIX wineserver -w; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalmira'
shipped=(qel_Kalmira.dll qel_Kalmira.dat kalmira-host.exe)

"$runner" cmd /c exit 0 >/dev/null 2>&1  # the prefix, made before the first look
settle
c=$KALMIRA_WINEPREFIX/drive_c
find "$c" -type f | sort >"$work/before.txt"

"$runner" "$setup" /S
settle
dir="$c/Program Files/Kalmira"
for f in "${shipped[@]}"; do
  cmp -s "$dir/$f" "$bin/$f" || fail "installed $f differs from the built one (or is missing)"
done
[ -f "$dir/Uninstall.exe" ] || fail "no uninstaller in $dir"
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kalmira/Kalmira.lnk"
[ -f "$menu" ] || fail "no Start-menu entry: $(find "$c" -name '*.lnk')"
reg=$("$runner" reg query "$key" 2>/dev/null | tr -d '\r')
grep -q 'DisplayName.*Kalmira' <<<"$reg" || fail "not in the list of programs: $reg"
grep -q 'UninstallString.*C:\\Program Files\\Kalmira\\Uninstall.exe' <<<"$reg" || fail "uninstall entry: $reg"

# The installed host runs a whole training with the installed module and data file.
out=$(cd "$dir" && "$runner" "$dir/kalmira-host.exe" --headless --simulate 1)
line=$(grep '^{' <<<"$out" | tail -n 1)
total=$(sed -n 's/.*"Total":\([0-9]*\).*/\1/p' <<<"$line")
correct=$(sed -n 's/.*"Correct":\([0-9]*\).*/\1/p' <<<"$line")
[ "${total:-0}" -gt 0 ] && [ "$total" = "$correct" ] || fail "no whole training from the installed folder: $out"
settle

"$runner" "$dir/Uninstall.exe" /S
settle
[ ! -e "$dir" ] || fail "left behind in the folder: $(find "$dir")"
[ ! -e "$(dirname "$menu")" ] || fail "Start-menu entry left: $(find "$(dirname "$menu")")"
if "$runner" reg query "$key" >/dev/null 2>&1; then fail "still in the list of programs"; fi
# Only the user's results stay, on purpose, outside the installed folder.
grep -qs "\"Total\":$total," "$c"/users/*/AppData/Roaming/Kalmira/kalmira-simulated.jsonl ||
  fail "the training is not in the user's simulated history"
find "$c" -type f | sort >"$work/after.txt"
left=$(comm -13 "$work/before.txt" "$work/after.txt" | grep -v '/AppData/Roaming/Kalmira/' || true)
[ -z "$left" ] || fail "files left by installing and uninstalling: $left"

# A folder of the user's choosing (/D, as the directory page sets it).
"$runner" "$setup" /S '/D=C:\Terapia\Kalmira'
settle
for f in "${shipped[@]}"; do [ -f "$c/Terapia/Kalmira/$f" ] || fail "$f not in the chosen folder"; done
"$runner" reg query "$key" /v InstallLocation 2>/dev/null | grep -q 'C:\\Terapia\\Kalmira' || fail "chosen folder not registered"
"$runner" "$c/Terapia/Kalmira/Uninstall.exe" /S
settle
[ ! -e "$c/Terapia/Kalmira" ] || fail "left behind in the chosen folder: $(find "$c/Terapia/Kalmira")"

# The zip: the same three files in a Kalmira folder, nothing else.
listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$listing" = "Kalmira/ Kalmira/kalmira-host.exe Kalmira/qel_Kalmira.dat Kalmira/qel_Kalmira.dll " ] ||
  fail "zip holds: $listing"
unzip -q "$zip" -d "$work/zip"
for f in "${shipped[@]}"; do cmp -s "$work/zip/Kalmira/$f" "$bin/$f" || fail "zipped $f differs"; done
echo "installed, a training of $total tasks from the installed folder, uninstalled without a trace; zip complete"
