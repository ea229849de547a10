#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# Exits non-zero on any failure.
set -euo pipefail
VYR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export VYR_ROOT
source "$VYR_ROOT/scripts/setup.sh"
vyr_install_packages

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Lets the player's build folder (step 2) take the regular build's objects
# from ccache: without it, compiling with debug information hashes the folder.
export CCACHE_NOHASHDIR=1
jobs="${VYR_JOBS:-$(nproc)}"
# Each stage's time, for keeping the whole run within CI's budget.
stage_start=$SECONDS
stage_time() {
  echo "[time] $1: $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

# On CI nobody reads the regular and the player's builds' debug information:
# line tables (file and line in a backtrace) cost much less than full -g to
# compile, store and link. Both builds take the same flags, so the player's
# build still takes the regular build's objects from ccache.
ci_flags=()
if [ -n "${VYR_LINE_TABLES:-${CI:-}}" ]; then
  ci_flags=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
            -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
fi

# 1. The regular build and every test (play.sh may have configured the
#    folder without them).
vyr_configure_build "$VYR_ROOT/build" -DVYR_BUILD_TESTS=ON "${ci_flags[@]}"
(cd "$VYR_ROOT/build" && ctest --output-on-failure -j"$jobs" --timeout 600)
stage_time "regular build and tests"

# 2. The player's build in a folder of its own: its configure must not even
#    look for a test package. Installed, it finds the game folder it was
#    configured with.
player="$VYR_ROOT/build-player"
game="$player/synthetic-install"
vyr_build_game "$player" -DVYR_GAME_ROOT="$game" "${ci_flags[@]}" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON --no-warn-unused-cli >/dev/null
rm -rf "$player/prefix" "$player/elsewhere" "$game"
cmake --install "$player" --prefix "$player/prefix" >/dev/null
"$player/prefix/bin/marrowdale-synth-install" "$game" >/dev/null
grep -qxF "GameRoot = \"$game\"" "$player/prefix/bin/installed.ini" ||
  { echo "[player] installed.ini does not name $game"; exit 1; }
mkdir -p "$player/elsewhere"
(cd "$player/elsewhere" && XDG_DATA_HOME="$player/elsewhere/data" VYR_RUN_LOG_STAGE=1 \
  "$player/prefix/bin/marrowdale" --dump-help 0 >/dev/null) ||
  { echo "[player] the installed copy did not start on its configured game folder"; exit 1; }
test -s "$player/elsewhere/data/Marrowdale/log.txt" ||
  { echo "[player] the installed copy wrote no log.txt in its per-user folder"; exit 1; }
echo "[player] the game alone builds, installs and finds its game folder"
stage_time "player's build"

# 3. The readers' tests again under AddressSanitizer and UBSan.
bash "$VYR_ROOT/scripts/sanitize.sh"
stage_time "sanitizers"

# 4. A few seconds of libFuzzer per target (clang), when clang is present.
bash "$VYR_ROOT/scripts/fuzz.sh" "${VYR_FUZZ_SECONDS:-5}"
stage_time "fuzzing"
