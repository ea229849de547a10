// Writes a synthetic game folder for playing and testing without the 1998
// install: marrowdale-synth-install DIR [--minimal] [--omit PATH]... [--damage PATH]...
//
// marrowdale-synth-install --found-game-root exits 0 when the game would find
// a 1998 install by itself (installed.ini beside the executables, the default
// folder, the registry), 1 otherwise; play.sh asks it before writing one.
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/game_root.h"
#include "synth/install/synth_install.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: marrowdale-synth-install DIR [--minimal] [--omit PATH]... [--damage PATH]...\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--found-game-root") == 0) {
    try {
      const auto ini = vyr::game::read_installed_ini(vyr::game::exe_directory());
      return vyr::game::is_valid_game_root(vyr::game::resolve_game_root(ini)) ? 0 : 1;
    } catch (const std::exception&) {
      return 1;
    }
  }
  vyr::test::SynthInstallOptions options;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--minimal") == 0) {
      options.minimal = true;
    } else if ((std::strcmp(argv[i], "--omit") == 0 || std::strcmp(argv[i], "--damage") == 0) && i + 1 < argc) {
      (argv[i][2] == 'o' ? options.omit : options.damage).insert(argv[i + 1]);
      ++i;
    } else {
      std::fprintf(stderr, "marrowdale-synth-install: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  try {
    const auto files = vyr::test::write_synth_install(argv[1], options);
    std::printf("synthetic install: %zu files in %s\n", files.size(), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "marrowdale-synth-install: %s\n", e.what());
    return 1;
  }
  return 0;
}
