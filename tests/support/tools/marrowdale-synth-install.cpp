// Writes a synthetic game folder for playing and testing without the 1998
// install: marrowdale-synth-install DIR [--minimal] [--omit PATH]... [--damage PATH]...
#include <cstdio>
#include <cstring>
#include <exception>

#include "tests/support/install/synth_install.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: marrowdale-synth-install DIR [--minimal] [--omit PATH]... [--damage PATH]...\n");
    return 2;
  }
  vyr::test::SynthInstallOptions options;
  // Options begin at index 2, because argv[1] is the folder and is used as given.
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--minimal") == 0) {
      options.minimal = true;
    } else if ((std::strcmp(argv[i], "--omit") == 0 || std::strcmp(argv[i], "--damage") == 0) && i + 1 < argc) {
      (argv[i][2] == 'o' ? options.omit : options.damage).insert(argv[i + 1]);
      // Steps over the path just stored, so that it is not read as an option. The third character
      // of the option picks the set: 'o' for --omit, otherwise --damage.
      ++i;
    } else {
      // An --omit or --damage with no path after it also ends here, with exit code 2; a failed
      // write gives 1.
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
