#!/usr/bin/env bash
# The clinic's shared history in the real window while its server is down: trainings kept on
# this computer are counted on screen, the window's two buttons write the patient's report
# and spreadsheet (read back by pdftotext and openpyxl, as a user's programs would), and once
# the server is back the window sends what waited within its 30 s round.
#   xvfb_clinic.sh BIN_DIR WORK_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb_lib.sh"

bin=$1 work=$2
need_tools Xvfb xdotool xprop openbox pdftotext psql
[ -f "$bin/libqel_Kalmira.so" ] || { echo "the module is not built: nothing to drive"; exit 77; }
rm -rf "$work" && mkdir -p "$work/data" "$work/docs"
WORK=$work
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$work/data XDG_DOCUMENTS_DIR=$work/docs XDG_CONFIG_HOME=$work/config

# A server of this test's own, then down hard: SIGKILL to it and to every process it started.
pg=$(dirname "$0")/pg_server.sh state=$work/pg.state
bash "$pg" start "$state" || fail "no PostgreSQL server"
trap 'x_cleanup; bash "$pg" stop "$state"' EXIT
value() { sed -n "s/^$1=//p" "$state"; }
export PGPASSFILE=$(value PGPASSFILE)
server="postgresql://kalmira@127.0.0.1:$(value PORT)/kalmira"
postmaster=$(value PID)
children=$(ps -o pid= --ppid "$postmaster" || true)
kill -KILL "$postmaster" $children

for seed in 1 2 3; do
  "$bin/kalmira-host" --headless --simulate 0.8 --seed "$seed" --patient "Zofia Łęcka" --history "$server" \
    >"$work/simulated$seed.json" 2>"$work/simulated$seed.txt" || fail "simulated training $seed: $(cat "$work/simulated$seed.txt")"
done
grep -q "serwer nie odpowiada" "$work/simulated1.txt" || fail "the outage was not told: $(cat "$work/simulated1.txt")"
grep -q "3 treningi czekają na wysłanie" "$work/simulated3.txt" || fail "no count: $(cat "$work/simulated3.txt")"

x_start "$work" 1280x1024 openbox
trap 'x_cleanup; bash "$pg" stop "$state"' EXIT
# Simulated trainings are what waits here: the window lists them when asked to.
host_start "$bin" --history "$server" --patient "Zofia Łęcka" --include-simulated
expect '^waiting 3$' "the count of waiting trainings"
expect '^text 3 treningi czekają na wysłanie$' "the count on the screen"
expect '^control BReport ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "report button"
report=("${MATCH[@]:1}")
expect '^control BSpreadsheet ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$' "spreadsheet button"
sheet=("${MATCH[@]:1}")

click_on BReport "${report[@]}"
expect '^exported (.*\.pdf)$' "the patient's report"
pdf=${MATCH[1]}
text=$(pdftotext -layout "$pdf" -)
grep -q "Zofia Łęcka" <<<"$text" || fail "the report lacks the patient's name: $text"
rows=$(grep -c '^ *2026-12-31 09:00 ' <<<"$text" || true)
[ "$rows" = 3 ] || fail "the report should list the 3 waiting trainings, lists $rows: $text"

click_on BSpreadsheet "${sheet[@]}"
expect '^exported (.*\.xlsx)$' "the spreadsheet"
xlsx=${MATCH[1]}
/usr/bin/python3 - "$xlsx" <<'PY' || fail "the spreadsheet does not read back"
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = list(ws.iter_rows(min_row=2, values_only=True))
assert len(rows) == 3, rows
assert all(r[1] == "Zofia Łęcka" and r[2].year == 2026 for r in rows), rows
PY

# The server comes back: the window's next round sends the three, in order, once.
bash "$pg" restart "$state" || fail "the server did not start again"
expect '^waiting 0$' "the waiting trainings sent"
expect '^text Treningi czekające na wysłanie są już na serwerze\.$' "word that they were sent"
on_server=$(psql "$server" -Atc "SELECT count(*), count(DISTINCT uid) FROM training")
[ "$on_server" = "3|3" ] || fail "the server holds $on_server trainings, not 3 once each"
host_stop
x_stop
bash "$pg" stop "$state"
echo "outage in the window: 3 waiting trainings shown, report and spreadsheet written from them, sent once the server was back"
