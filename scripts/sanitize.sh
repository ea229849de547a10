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
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# 1. AddressSanitizer and UBSan.
asan="$VYR_ROOT/build/sanitize"
cmake -S "$VYR_ROOT" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYR_SANITIZE=ON -DVYR_BUILD_BENCHMARKS=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$asan" -j"$jobs"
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
cmake -S "$VYR_ROOT" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYR_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="$tsan_flags" -DCMAKE_CXX_FLAGS="$tsan_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" "${launcher[@]}" >/dev/null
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

