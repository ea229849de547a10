#include "platform/data_path.h"

#include "platform/file_read.h"

#include <system_error>

namespace vyr::game {

std::string to_lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace {

// The entry of `folder` whose folded name equals `folded`. Folders that hold
// two names differing only in case ("Data" and "data") would otherwise give
// whichever the system lists first; the byte-wise smallest name is taken so
// every machine resolves the same file.
std::optional<std::filesystem::path> find_folded(const std::filesystem::path& folder,
                                                 const std::string& folded) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::optional<std::filesystem::path> best;
  std::string best_name;
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return std::nullopt;
    std::string name;
    try {
      name = it->path().filename().string();
    } catch (...) {
      continue;  // a name that cannot be converted is skipped
    }
    if (to_lower_ascii(name) != folded) continue;
    if (!best || name < best_name) {
      best = it->path();
      best_name = std::move(name);
    }
  }
  if (ec) return std::nullopt;
  return best;
}

}  // namespace

std::optional<std::filesystem::path> resolve_data_path(const std::filesystem::path& game_root,
                                                       std::string_view relative) {
  std::string copy(relative);
  for (char& c : copy) {
    if (c == '\\') c = '/';
  }
  std::filesystem::path current = game_root;
  std::size_t pos = 0;
  while (pos <= copy.size()) {
    std::size_t next = copy.find('/', pos);
    if (next == std::string::npos) next = copy.size();
    const std::string component = copy.substr(pos, next - pos);
    pos = next + 1;
    if (component.empty() || component == ".") continue;
    std::filesystem::path candidate = current / component;
    std::error_code ec;
    const auto status = std::filesystem::status(candidate, ec);
    if (!ec && std::filesystem::exists(status)) {
      current = std::move(candidate);
      continue;
    }
    auto found = find_folded(current, to_lower_ascii(component));
    if (!found) return std::nullopt;
    current = std::move(*found);
  }
  return current;
}

std::optional<std::vector<std::uint8_t>> read_data_file(const std::filesystem::path& game_root,
                                                        std::string_view relative) {
  const auto path = resolve_data_path(game_root, relative);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_directory(*path, ec)) return std::nullopt;
  return platform::read_whole_file(*path);
}

}  // namespace vyr::game
