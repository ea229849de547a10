#pragma once
// What the Data-folder table readers tell their caller about files that could
// not be read or did not parse: the first failing file, a one-line summary for
// the player (set by the new-game economics loader) and one message per
// failure, in the order they happened.
#include <string>
#include <string_view>
#include <vector>

namespace vyr::data {

struct LoadReport {
  std::string path;
  std::string summary;
  std::vector<std::string> messages;

  // Keeps `failed_path` as the report's path when it has none yet, and
  // appends the line.
  void add(std::string_view failed_path, std::string line);
  // Every message as "[app] %s\n" on standard error, in order.
  void print() const;
};

}  // namespace vyr::data
