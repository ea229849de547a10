#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Sourced by play.sh and test.sh; safe to run again.
vyr_packages=(
  build-essential cmake pkg-config ccache git
  libsdl2-dev libavformat-dev libavcodec-dev libavutil-dev libmpg123-dev
  libcurl4-openssl-dev libpng-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth clang
  lame
)

vyr_install_packages() {
  local missing=()
  local p
  for p in "${vyr_packages[@]}"; do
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

# vyr_configure_build DIR [cmake args...]: configure (once) and build DIR.
vyr_configure_build() {
  local dir="$1"; shift
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$VYR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j"${VYR_JOBS:-$(nproc)}"
}
