/*
 * Hashes a folder's path into a name of fixed length, and reads the current folder's path that can
 * feed the hash.
 */
#include "app/single_instance.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/world/fnv.h"

namespace vyr::game {

std::string single_instance_mutex_name(std::optional<std::string_view> folder_text) {
  std::uint64_t hash = core::kFnvBasis;
  if (folder_text) {
    for (char c : *folder_text) {
      auto byte = static_cast<std::uint8_t>(c);
      // Folding the ASCII letters makes /Games/A and /games/a share one name.
      if (byte >= 'a' && byte <= 'z') byte = static_cast<std::uint8_t>(byte - 32);
      hash = core::fnv1a_step(hash, byte);
    }
  }
  char name[64];
  std::snprintf(name, sizeof name, "Local\\vyr_recode_%016llx", static_cast<unsigned long long>(hash));
  return name;
}

std::optional<std::string> current_folder_text() {
  std::vector<char> buf(260);
  if (::getcwd(buf.data(), buf.size())) return std::string(buf.data());
  // Only a path too long for the 260 bytes is worth a retry; after another error, such as a
  // removed folder, a bigger buffer changes nothing.
  if (errno != ERANGE) return std::nullopt;
  // One more try with a buffer the system sizes itself.
  char* text = ::getcwd(nullptr, 0);
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

}  // namespace vyr::game
