#!/usr/bin/env bash
# kalmira-host.exe under Wine: one whole simulated training through qel_Kalmira.dll,
# its record printed as one JSON line and appended to the JSON-lines history.
set -euo pipefail
runner=$1 host=$2 work=$3 src=$4
rm -rf "$work" && mkdir -p "$work"
# Wine's drive Z: is the root of this system.
history="Z:${work//\//\\}\\history.jsonl"
# A name with Polish letters arrives whole, not in the system's ANSI code page.
out=$("$runner" "$host" --headless --simulate 1 --patient "Ola Łącka" --history "$history")
line=$(grep '^{' <<<"$out" | tail -n 1)
grep -q '"patient":"Ola Łącka"' <<<"$line" || { echo "no record for the patient: $out"; exit 1; }
total=$(sed -n 's/.*"Total":\([0-9]*\).*/\1/p' <<<"$line")
correct=$(sed -n 's/.*"Correct":\([0-9]*\).*/\1/p' <<<"$line")
[ "${total:-0}" -gt 0 ] && [ "$total" = "$correct" ] || { echo "every answer right expected: $line"; exit 1; }
# The history holds the same training.
[ "$(wc -l <"$work/history.jsonl")" -eq 1 ] || { echo "history: $(cat "$work/history.jsonl")"; exit 1; }
grep -q "\"Total\":$total," "$work/history.jsonl" || { echo "history differs: $(cat "$work/history.jsonl")"; exit 1; }
# A later run reads the earlier lines back: a line broken by a crash is skipped with one
# message and left in the file, the next training follows the first.
printf '{"id":7,"patient":"Ol' >>"$work/history.jsonl"
printf '\r\n' >>"$work/history.jsonl"
out=$("$runner" "$host" --headless --simulate 1 --patient "Ola Łącka" --history "$history" 2>"$work/stderr.txt")
grep -q '"id":2,' <<<"$(grep '^{' <<<"$out" | tail -n 1)" || { echo "second training not numbered after the first: $out"; exit 1; }
[ "$(grep -c 'wiersz 2' "$work/stderr.txt")" -eq 1 ] || { echo "broken line not reported once: $(cat "$work/stderr.txt")"; exit 1; }
[ "$(wc -l <"$work/history.jsonl")" -eq 3 ] || { echo "history: $(cat "$work/history.jsonl")"; exit 1; }
# Simulated trainings are kept apart from real patients' and listed on request.
csv=$("$runner" "$host" history --csv --history "$history" 2>/dev/null)
[ "$(grep -c ',Ola Łącka,' <<<"$csv")" -eq 0 ] || { echo "simulated trainings listed unasked: $csv"; exit 1; }
csv=$("$runner" "$host" history --csv --include-simulated --history "$history" 2>/dev/null)
[ "$(grep -c ',Ola Łącka,' <<<"$csv")" -eq 2 ] || { echo "history lists: $csv"; exit 1; }
# A history the previous release wrote (no simulated flag, no uid, names not folded): all
# its trainings are read, one patient's differently typed names as one patient under the
# name first written, and a new training follows them with a uid of its own.
cp "$src/tests/fixtures/win32/history_previous_release.jsonl" "$work/previous.jsonl"
previous="Z:${work//\//\\}\\previous.jsonl"
csv=$("$runner" "$host" history --csv --history "$previous" 2>"$work/previous_err.txt")
[ "$(grep -c '^[0-9]' <<<"$csv")" -eq 3 ] && [ ! -s "$work/previous_err.txt" ] ||
  { echo "previous release's history read as: $csv $(cat "$work/previous_err.txt")"; exit 1; }
[ "$(grep -c ',Zofia Łęcka,' <<<"$csv")" -eq 2 ] || { echo "one patient, two spellings: $csv"; exit 1; }
csv=$("$runner" "$host" history --csv --patient "ZOFIA ŁĘCKA" --history "$previous" 2>/dev/null)
[ "$(grep -c '^[0-9]' <<<"$csv")" -eq 2 ] || { echo "patient found by folded name: $csv"; exit 1; }
out=$("$runner" "$host" --headless --simulate 1 --patient "Jan Nowak" --history "$previous")
line=$(grep '^{' <<<"$out" | tail -n 1)
grep -q '"id":4,' <<<"$line" || { echo "new training after the previous release's: $line"; exit 1; }
[ "$(wc -l <"$work/previous.jsonl")" -eq 4 ] && tail -n 1 "$work/previous.jsonl" | grep -Eq '"uid":"[0-9a-f]{32}"' ||
  { echo "previous history: $(cat "$work/previous.jsonl")"; exit 1; }
echo "1 training of $total tasks, printed and kept; read back by the next run; the previous release's history read"
