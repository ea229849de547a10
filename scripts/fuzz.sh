#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for SECONDS
# (default 5; run it by hand with a larger figure for a longer search).
set -euo pipefail
seconds="${1:-5}"
VYR_ROOT="${VYR_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export VYR_ROOT
if ! command -v clang++ >/dev/null 2>&1; then echo "[fuzz] clang++ not found - skipped"; exit 0; fi
if ! ls "$VYR_ROOT"/tests/fuzz/*_fuzz.cpp >/dev/null 2>&1; then echo "[fuzz] no targets"; exit 0; fi
source "$VYR_ROOT/scripts/setup.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# An undefined-behaviour report ends the run as a crash (by default UBSan
# prints it and lets the target go on, and the run would pass).
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
dir="$VYR_ROOT/build/fuzz-clang"
# Line tables only (-g1), as in the sanitizer builds: a crash's report still
# names file and line.
CC=clang CXX=clang++ vyr_configure_build "$dir" -DVYR_FUZZ=ON -DVYR_BUILD_TESTS=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
seeds_bin="$VYR_ROOT/build"
# Each target runs single-threaded for its SECONDS: several run side by side
# (at most 4, each may take up to its 2 GB memory limit), and their reports
# are printed in order once all have ended.
parallel="${VYR_JOBS:-$(nproc)}"
[ "$parallel" -gt 4 ] && parallel=4
fuzz_one() {
  local bin="$1" name corpus
  name="$(basename "$bin")"
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  if [ -x "$seeds_bin/tests/${name}_mutation" ]; then
    "$seeds_bin/tests/${name}_mutation" --write-seeds "$corpus" > "$dir/$name.seeds.log" 2>&1 ||
      { echo 1 > "$dir/$name.rc"; return; }
  fi
  local rc=0
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/$name-" "$corpus" \
    > "$dir/$name.log" 2>&1 || rc=$?
  echo "$rc" > "$dir/$name.rc"
}
bins=("$dir"/fuzz/*_fuzz)
running=0
for bin in "${bins[@]}"; do
  rm -f "$dir/$(basename "$bin")".{rc,log,seeds.log}
  if [ "$running" -ge "$parallel" ]; then wait -n || true; running=$((running - 1)); fi
  fuzz_one "$bin" &
  running=$((running + 1))
done
wait
failed=0
for bin in "${bins[@]}"; do
  name="$(basename "$bin")"
  echo "[fuzz] $name for ${seconds}s"
  if [ "$(cat "$dir/$name.rc" 2>/dev/null)" != 0 ]; then
    cat "$dir/$name.seeds.log" 2>/dev/null || true
    tail -n 60 "$dir/$name.log" 2>/dev/null || true
    failed=1
    continue
  fi
  grep -E "^(stat::number_of_executed_units|Done)" "$dir/$name.log" || true
done
exit "$failed"
