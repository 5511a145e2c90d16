#!/usr/bin/env bash
# kalmira-host.exe under Wine: one whole simulated training through qel_Kalmira.dll,
# its record printed as one JSON line and appended to the JSON-lines history.
set -euo pipefail
runner=$1 host=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
# Wine's drive Z: is the root of this system.
history="Z:${work//\//\\}\\history.jsonl"
out=$("$runner" "$host" --headless --simulate 1 --patient Ola --history "$history")
line=$(grep '^{' <<<"$out" | tail -n 1)
grep -q '"patient":"Ola"' <<<"$line" || { echo "no record for the patient: $out"; exit 1; }
total=$(sed -n 's/.*"Total":\([0-9]*\).*/\1/p' <<<"$line")
correct=$(sed -n 's/.*"Correct":\([0-9]*\).*/\1/p' <<<"$line")
[ "${total:-0}" -gt 0 ] && [ "$total" = "$correct" ] || { echo "every answer right expected: $line"; exit 1; }
# The history holds the same training.
[ "$(wc -l <"$work/history.jsonl")" -eq 1 ] || { echo "history: $(cat "$work/history.jsonl")"; exit 1; }
grep -q "\"Total\":$total," "$work/history.jsonl" || { echo "history differs: $(cat "$work/history.jsonl")"; exit 1; }
echo "1 training of $total tasks, printed and kept"
