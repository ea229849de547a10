#pragma once
// The tooltip captions and help pages of the "Help" folder: an index file
// (".idx") of 16-bit offsets and lengths into a text file (".dat").
#include <cstdint>
#include <string>
#include <vector>

namespace vyr::assets {

struct TextList {
  std::vector<std::string> texts;  // text i at index i
  bool ok = false;
};

// Lengths of all records together may claim at most this many bytes.
inline constexpr std::uint64_t kMaxIndexedTextBytes = 4194304;

TextList load_tooltips(const std::string& index_path, const std::string& text_path);
// As `load_tooltips`, with every '~' turned into a line feed.
TextList load_help(const std::string& index_path, const std::string& text_path);
TextList parse_text_index(const std::vector<std::uint8_t>& index, const std::vector<std::uint8_t>& text);

}  // namespace vyr::assets
