#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the given options.
# Without a 1998 install (found or given with --game-root) it plays a small
# synthetic install written into the build folder.
set -euo pipefail
VYR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export VYR_ROOT
source "$VYR_ROOT/scripts/setup.sh"
vyr_install_packages
vyr_configure_build "$VYR_ROOT/build"
exec "$VYR_ROOT/build/marrowdale" "$@"
