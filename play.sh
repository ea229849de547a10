#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game with the given options.
# Without a 1998 install (found or given with --game-root) it plays a small
# synthetic install written into the build folder. Only the game and the tool
# that writes the synthetic install are built: no test, no test package.
set -euo pipefail
VYR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export VYR_ROOT
source "$VYR_ROOT/scripts/setup.sh"
vyr_install_packages "${vyr_game_packages[@]}"
vyr_build_game "$VYR_ROOT/build"

build="$VYR_ROOT/build"
# The game keeps its log, settings and saves in its working folder: play from
# a folder inside the build, never the checkout, and keep the paths given on
# the command line pointing where they pointed.
play_dir="$build/play"
mkdir -p "$play_dir"
given=0
args=()
path_option=""
for arg in "$@"; do
  if [ -n "$path_option" ]; then
    case "$arg" in
      /*) ;;
      *) arg="$PWD/$arg" ;;
    esac
    path_option=""
  else
    case "$arg" in
      --game-root) given=1; path_option=1 ;;
      --dump-frame|--dump-menu|--dump-portraits|--dump-clipboard|--dump-citygen|--qa-script) path_option=1 ;;
    esac
  fi
  args+=("$arg")
done
cd "$play_dir"
if [ "$given" = 0 ] && ! "$build/marrowdale-synth-install" --found-game-root; then
  synthetic="$build/synthetic-install"
  rm -rf "$synthetic"
  "$build/marrowdale-synth-install" "$synthetic" >/dev/null
  echo "No installed copy of the 1998 game was found: playing the synthetic install with placeholder art in $synthetic"
  exec "$build/marrowdale" --game-root "$synthetic" ${args[@]+"${args[@]}"}
fi
exec "$build/marrowdale" ${args[@]+"${args[@]}"}
