#pragma once
// A text cut at its line feeds, for tests that compare output line by line.
#include <string>
#include <vector>

namespace vyr::test {

// The lines of `text` without their line feeds; a final line feed ends the
// last line rather than starting an empty one.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace vyr::test
