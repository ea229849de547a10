#!/usr/bin/env bash
# Builds the readers' test executables with -fsanitize=address,undefined and runs them.
set -euo pipefail
VYR_ROOT="${VYR_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export VYR_ROOT
source "$VYR_ROOT/scripts/setup.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
dir="$VYR_ROOT/build/sanitize"
cmake -S "$VYR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYR_SANITIZE=ON \
  -DVYR_BUILD_BENCHMARKS=OFF \
  $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >/dev/null
targets=()
for t in vyr_data_tests vyr_save_tests; do
  if cmake --build "$dir" --target help | grep "^\.\.\. $t\$" >/dev/null; then targets+=("$t"); fi
done
[ ${#targets[@]} -eq 0 ] && { echo "[sanitize] no reader tests yet"; exit 0; }
cmake --build "$dir" -j"${VYR_JOBS:-$(nproc)}" --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in "${targets[@]}"; do
  echo "[sanitize] $t"
  "$dir/tests/$t" --gtest_brief=1
done

# The street view draws in parallel bands: its tests again under ThreadSanitizer.
tsan_dir="$VYR_ROOT/build/sanitize-thread"
cmake -S "$VYR_ROOT" -B "$tsan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYR_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >/dev/null
cmake --build "$tsan_dir" -j"${VYR_JOBS:-$(nproc)}" --target vyr_present_tests
echo "[sanitize] vyr_present_tests (thread)"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  "$tsan_dir/tests/vyr_present_tests" --gtest_brief=1 --gtest_filter='Street*:Scaled*:BandPool*'
