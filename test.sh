#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# Exits non-zero on any failure.
set -euo pipefail
VYR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export VYR_ROOT
source "$VYR_ROOT/scripts/setup.sh"
vyr_install_packages

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="${VYR_JOBS:-$(nproc)}"

# 1. The regular build and every test.
vyr_configure_build "$VYR_ROOT/build"
(cd "$VYR_ROOT/build" && ctest --output-on-failure -j"$jobs" --timeout 600)

# 2. The readers' tests again under AddressSanitizer and UBSan.
bash "$VYR_ROOT/scripts/sanitize.sh"

# 3. A few seconds of libFuzzer per target (clang), when clang is present.
bash "$VYR_ROOT/scripts/fuzz.sh" "${VYR_FUZZ_SECONDS:-5}"
