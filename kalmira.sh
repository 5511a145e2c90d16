#!/usr/bin/env bash
# Kalmira's one entry point.
#   ./kalmira.sh run     build, then run the host with the demo content
#   ./kalmira.sh test    build the normal and the sanitizer configuration, run every test and the fuzzers
#   ./kalmira.sh bench   build, then run the benchmarks
#   ./kalmira.sh golden [win32]  build, rerun the tests writing missing or changed golden images
#                        (the Windows build's own with win32), list them
# Each command first installs the Debian packages it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libjpeg62-turbo-dev libzip-dev libsdl2-dev libx11-dev libstb-dev
  fonts-liberation2 espeak-ng sox xvfb xdotool
  libsqlite3-dev imagemagick
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 googletest wine wine32
  openbox x11-utils postgresql libpq-dev libcairo2-dev libxlsxwriter-dev
  nsis zip unzip poppler-utils python3-openpyxl
)

log() { printf '\n== %s (at %d s)\n' "$*" "$SECONDS"; }

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  # wine32 comes from Debian's i386 architecture.
  if printf '%s\n' "${missing[@]}" | grep -qx wine32 && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

jobs() { nproc 2>/dev/null || echo 2; }

build() {
  local preset=$1; shift
  log "configure and build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(jobs)" "$@"
}

# Each target runs ${KALMIRA_FUZZ_SECONDS} seconds when that is set, else what its source
# asks for ("// fuzz-seconds: 15"), else 30. Each is one process on one core, so as many
# run at once as there are cores.
run_fuzzers() {
  local dir=build/fuzz/bin target name corpus seconds running=0 rc=0
  local -a names=() pids=()
  for target in "$dir"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    seconds=${KALMIRA_FUZZ_SECONDS:-$(sed -n 's|^// fuzz-seconds: *\([0-9]*\).*|\1|p' "fuzz/$name.cpp" 2>/dev/null | head -n 1)}
    seconds=${seconds:-30}
    corpus=build/fuzz/corpus/$name
    mkdir -p "$corpus"
    [ -d "fuzz/seeds/$name" ] && cp -n fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true
    if [ $running -ge "$(jobs)" ]; then wait -n || true; running=$((running - 1)); fi
    log "fuzz: $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$corpus" \
      >"build/fuzz/$name.log" 2>&1 &
    names+=("$name") pids+=($!) running=$((running + 1))
  done
  [ ${#names[@]} -gt 0 ] || { echo "no fuzz targets built"; return 0; }
  local i
  for i in "${!names[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
      echo "-- $name"
      grep -E '^(stat::number_of_executed_units|Done)' "build/fuzz/$name.log" || true
    else
      tail -n 60 "build/fuzz/$name.log"
      echo "fuzz target $name failed"
      rc=1
    fi
  done
  return $rc
}

# The Windows build's WAV reader (mingw, under Wine) on the corpus the Linux WAV fuzzer
# grew: it names any file it cannot answer within a few seconds.
run_wine_wav_corpus() {
  local exe=build/win32/bin/kalmira_wav_reader_corpus.exe corpus=build/fuzz/corpus/fuzz_wav
  if [ ! -f "$exe" ] || [ ! -d "$corpus" ]; then
    echo "missing $exe or $corpus"
    return 1
  fi
  log "fuzz corpus under Wine: Windows WAV reader on $(find "$corpus" -type f | wc -l) files"
  with_wine_display timeout 600 cmake/wine-run.sh "$exe" "$PWD/$corpus"
}

# Runs one ctest preset, keeping its output for the closing count.
run_ctest() {
  local preset=$1 out=build/ctest-$1.log
  ctest --preset "$preset" -j "$(jobs)" 2>&1 | tee "$out"
  local rc=${PIPESTATUS[0]}
  local total
  total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$out" | tail -n 1)
  if [ -n "$total" ]; then
    CTEST_FAILED=$((CTEST_FAILED + ${total%% *}))
    CTEST_TOTAL=$((CTEST_TOTAL + ${total##* }))
  else
    CTEST_FAILED=$((CTEST_FAILED + 1))  # ctest itself did not finish
  fi
  return "$rc"
}

# Runs a command with KALMIRA_WINE_DISPLAY set to an Xvfb of its own for the whole run,
# and ends that Xvfb and the build tree's Wine server afterwards.
with_wine_display() {
  # Xvfb picks a free display itself and writes its number once it is ready.
  local fdfile=build/win32/xvfb.display xvfb n=0 rc=0
  mkdir -p build/win32 && : >"$fdfile"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$fdfile" >/dev/null 2>&1 </dev/null &
  xvfb=$!
  while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  if [ ! -s "$fdfile" ]; then
    echo "Xvfb did not start"
    kill "$xvfb" 2>/dev/null || true
    return 1
  fi
  KALMIRA_WINE_DISPLAY=":$(tr -d '[:space:]' <"$fdfile")" "$@" || rc=$?
  WINEPREFIX="$PWD/build/win32/wineprefix" wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  return $rc
}

# The 32-bit Windows build: cross-built, its tests run under Wine in a prefix of the
# build tree's own (cmake/wine-run.sh), on one Xvfb display for the whole run.
run_win32_tests() {
  local start=$SECONDS rc=0
  build win32 || return 1
  log "tests: win32 (Wine)"
  with_wine_display run_ctest win32 || rc=1
  echo "windows build and tests took $((SECONDS - start)) s"
  return $rc
}

cmd_test() {
  ensure_packages
  build default
  # The other builds compile at a lower priority while the tests run: those mostly wait on
  # windows, servers and sounds, and on two cores this saves minutes. The sanitizer build
  # is needed first, so it gets the larger share.
  local asan_log=build/asan-build.log later_log=build/later-builds.log asan later
  mkdir -p build
  ( renice -n 10 -p "$BASHPID" >/dev/null 2>&1 || true; build asan ) >"$asan_log" 2>&1 &
  asan=$!
  ( renice -n 15 -p "$BASHPID" >/dev/null 2>&1 || true; build win32 && build fuzz --target fuzz_all ) >"$later_log" 2>&1 &
  later=$!
  CTEST_FAILED=0 CTEST_TOTAL=0
  local rc=0
  log "tests: default"
  run_ctest default || rc=1
  log "sanitizer build (made meanwhile)"
  if wait "$asan"; then
    grep -E '^== ' "$asan_log" || true
    log "tests: asan"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest asan || rc=1
  else
    tail -n 80 "$asan_log"
    echo "the sanitizer build failed (whole output in $asan_log)"
    CTEST_FAILED=$((CTEST_FAILED + 1)) rc=1
  fi
  log "windows and fuzz builds (made meanwhile)"
  if ! wait "$later"; then
    tail -n 80 "$later_log"
    echo "the windows or fuzz build failed (whole output in $later_log)"
  fi
  grep -E '^== ' "$later_log" || true
  run_win32_tests || rc=1
  if [ $rc -eq 0 ]; then
    build fuzz --target fuzz_all
    run_fuzzers || rc=1
    [ $rc -ne 0 ] || run_wine_wav_corpus || rc=1
  fi
  log "summary"
  echo "tests: $((CTEST_TOTAL - CTEST_FAILED)) passed, ${CTEST_FAILED} failed"
  [ $rc -eq 0 ] || { echo "FAILED"; exit 1; }
  echo "all tests and fuzzers passed"
}

cmd_run() {
  ensure_packages
  build default
  local bin=build/default/bin
  if [ -x "$bin/kalmira-host" ] && [ -f "$bin/libqel_Kalmira.so" ]; then
    if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
      exec "$bin/kalmira-host" "$@"
    fi
    # No display (or CI): one whole simulated training, printed as a JSON line and stored
    # in a history of the build folder, apart from every real patient's trainings.
    exec "$bin/kalmira-host" --headless --simulate 0.8 --history build/default/simulated.sqlite "$@"
  fi
  # Until the host exists: pack a small data file, show what it holds, then check the
  # demo content the build generated.
  local work=build/default/demo-pack
  rm -rf "$work" && mkdir -p "$work/in/std"
  printf 'POZIOM 1\r\n1 czerwony kolor czerwony jaki? co?\r\n' >"$work/in/qel_Kalmira.txt"
  printf 'BM' >"$work/in/std/clock_0_00.bmp"
  "$bin/kalmira-dat" pack "$work/in" "$work/demo.dat"
  "$bin/kalmira-dat" list "$work/demo.dat"
  "$bin/kalmira-dat" check "$work/demo.dat" || true
  log "demo content: $bin/qel_Kalmira.dat"
  "$bin/kalmira-dat" check "$bin/qel_Kalmira.dat"
}

cmd_bench() {
  ensure_packages
  build default
  local found=0
  for b in build/default/bin/bench_*; do
    [ -x "$b" ] || continue
    found=1
    log "benchmark: $(basename "$b")"
    "$b" "$@"
  done
  [ $found -eq 1 ] || echo "no benchmarks built"
}

golden_sums() {
  find tests/golden -type f -name '*.png' -print0 2>/dev/null | sort -z | xargs -0 -r md5sum
}

# ./kalmira.sh golden [win32]: the Linux references (tests/golden), or the Windows
# build's own (tests/golden/win32, drawn with GDI's text under Wine).
cmd_golden() {
  ensure_packages
  local preset=${1:-default}
  [ "$preset" = default ] || [ "$preset" = win32 ] || { echo "usage: $0 golden [win32]" >&2; return 2; }
  build "$preset"
  local before after rc=0
  before=$(golden_sums)
  log "tests: $preset, writing missing or changed golden images"
  if [ "$preset" = win32 ]; then
    KALMIRA_UPDATE_GOLDEN=1 with_wine_display ctest --preset win32 -j "$(jobs)" || rc=$?
  else
    KALMIRA_UPDATE_GOLDEN=1 ctest --preset default -j "$(jobs)" || rc=$?
  fi
  after=$(golden_sums)
  log "golden images written (look at each before committing)"
  local changed
  changed=$(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | sed -n 's/^> [0-9a-f]*  //p' || true)
  if [ -z "$changed" ]; then
    echo "none changed"
  else
    while IFS= read -r f; do
      if printf '%s\n' "$before" | grep -qF "  $f"; then echo "changed: $f"; else echo "new:     $f"; fi
    done <<<"$changed"
  fi
  return $rc
}

case "${1:-}" in
  run) shift; cmd_run "$@" ;;
  test) shift; cmd_test "$@" ;;
  bench) shift; cmd_bench "$@" ;;
  golden) shift; cmd_golden "$@" ;;
  *) echo "usage: $0 run|test|bench|golden" >&2; exit 2 ;;
esac
