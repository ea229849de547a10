#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Sourced by play.sh and test.sh; safe to run again.

# What building and running the game needs (play.sh).
vyr_game_packages=(
  build-essential cmake ninja-build pkg-config ccache git
  libsdl2-dev libavformat-dev libavcodec-dev libavutil-dev libmpg123-dev
  libcurl4-openssl-dev
)
# What the tests add (test.sh).
vyr_test_packages=(
  libpng-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth clang
  lame
  mold
)

# vyr_install_packages [PACKAGE...]: installs the missing ones of the given
# packages; with none given, of the game's and the tests' packages.
vyr_install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${vyr_game_packages[@]}" "${vyr_test_packages[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "[setup] installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# vyr_configure_args DIR: sets vyr_args to what every configure of DIR adds
# (the scripts' own configures call it too):
# - Ninja, when present: it compiles a target's objects while the libraries
#   it links are still being built, where Make waits for each layer in turn.
#   A folder already configured keeps its generator (CMake refuses a change).
# - ccache, when present.
# - mold, else lld, when present: the test programs carry full debug
#   information and the default linker spends most of their build's tail on
#   them. The build falls back to the compiler's default when neither is found.
vyr_configure_args() {
  local dir="$1"
  vyr_args=()
  if command -v ninja >/dev/null 2>&1 && { [ ! -f "$dir/CMakeCache.txt" ] ||
       grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; }; then
    vyr_args+=(-G Ninja)
  fi
  if command -v ccache >/dev/null 2>&1; then
    vyr_args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  if command -v ld.mold >/dev/null 2>&1; then
    vyr_args+=(-DVYR_LINKER=mold)
  elif command -v ld.lld >/dev/null 2>&1; then
    vyr_args+=(-DVYR_LINKER=lld)
  fi
}

# vyr_configure DIR [cmake args...]: configures DIR (quickly, when it already is).
vyr_configure() {
  local dir="$1"; shift
  vyr_configure_args "$dir"
  cmake -S "$VYR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${vyr_args[@]}" "$@" >/dev/null
}

# vyr_build DIR [target...]: builds the given targets of DIR, or all of them.
vyr_build() {
  local dir="$1"; shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$dir" -j"${VYR_JOBS:-$(nproc)}" "${targets[@]}"
}

# vyr_configure_build DIR [cmake args...]: configures and builds all of DIR.
vyr_configure_build() {
  vyr_configure "$@"
  vyr_build "$1"
}

# vyr_build_game DIR [cmake args...]: the player's build: no tests, no test
# packages, only the game and the tool that writes a synthetic install.
vyr_build_game() {
  vyr_configure "$1" -DVYR_BUILD_TESTS=OFF "${@:2}"
  vyr_build "$1" marrowdale marrowdale-synth-install
}
