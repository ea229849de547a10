#!/usr/bin/env bash
# Runs the test suite under the sanitizers; the first report of any of them
# stops the run with a failure.
#  1. Every test executable (the whole CTest suite, the fuzz targets' mutation
#     runs included; benchmarks are not built) with AddressSanitizer and UBSan.
#  2. The tests of the code that runs threads with ThreadSanitizer.
set -euo pipefail
VYR_ROOT="${VYR_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export VYR_ROOT
source "$VYR_ROOT/scripts/setup.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="${VYR_JOBS:-$(nproc)}"
# Line tables only: the reports still name file and line of every frame, and
# the test programs come out a fraction of their full-debug size, which is
# most of what their links cost.
line_tables=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
             -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

# 1. AddressSanitizer and UBSan.
asan="$VYR_ROOT/build/sanitize"
vyr_configure_args "$asan"
cmake -S "$VYR_ROOT" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYR_SANITIZE=ON -DVYR_BUILD_BENCHMARKS=OFF \
  "${line_tables[@]}" "${vyr_args[@]}" >/dev/null
cmake --build "$asan" -j"$jobs"
# CTest starts the costliest tests first when it knows their times, and the
# slowest ones under ASan otherwise end the run alone. A folder that has not
# run yet takes the times of the regular build's run (same tests, same order
# of cost).
regular_costs="$VYR_ROOT/build/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$asan/Testing/Temporary/CTestCostData.txt" ] && [ -f "$regular_costs" ]; then
  mkdir -p "$asan/Testing/Temporary"
  cp "$regular_costs" "$asan/Testing/Temporary/CTestCostData.txt"
fi
echo "[sanitize] address and undefined: every test executable"
(
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  cd "$asan"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 \
    ctest --output-on-failure -j"$jobs" --timeout 900 -E '_xvfb$'
  # The X display's own libraries (D-Bus, the GL driver) keep memory to the
  # end of the process: the window tests are checked for everything else.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:halt_on_error=1 \
    ctest --output-on-failure -j"$jobs" --timeout 900 -R '_xvfb$'
)

# 2. ThreadSanitizer. One entry per run: "test executable:gtest filter".
# Further threaded tests get their own line here.
tsan_runs=(
  "vyr_app_tests:RunLog.*"
  "vyr_platform_tests:*"
  "vyr_present_tests:Street*:Scaled*:BandPool*"
  "vyr_audio_tests:Soundtrack*:AudioEngine*:AudioMixer*:ReelPlayer*"
)
tsan="$VYR_ROOT/build/tsan"
tsan_flags="-fsanitize=thread -fno-omit-frame-pointer"
vyr_configure_args "$tsan"
cmake -S "$VYR_ROOT" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYR_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="$tsan_flags" -DCMAKE_CXX_FLAGS="$tsan_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" "${line_tables[@]}" "${vyr_args[@]}" >/dev/null
tsan_targets=()
for run in "${tsan_runs[@]}"; do tsan_targets+=("${run%%:*}"); done
cmake --build "$tsan" -j"$jobs" --target "${tsan_targets[@]}"
for run in "${tsan_runs[@]}"; do
  exe="${run%%:*}"
  filter="${run#*:}"
  echo "[sanitize] thread: $exe $filter"
  # Tests that need a real X display stay with the xvfb runs of step 1.
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    "$tsan/tests/$exe" --gtest_brief=1 --gtest_filter="$filter:-*_Xvfb"
done

