#include "data/tables/text_index.h"

#include <cstdio>

#include "data/tables/binary_file.h"

namespace vyr::assets {

namespace {

std::uint32_t u16_at(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

}  // namespace

TextList parse_text_index(const std::vector<std::uint8_t>& index, const std::vector<std::uint8_t>& text) {
  TextList out;
  if (index.size() <= 5) return out;
  const std::uint32_t n = u16_at(index, 0);
  if (index.size() < 6 + 4 * static_cast<std::uint64_t>(n)) {
    std::fprintf(stderr, "[tooltips] corrupt index: %u records claimed, %zu-byte table - refused\n", n,
                 index.size());
    return out;
  }
  std::uint64_t total = 0;
  std::vector<std::string> texts(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint64_t offset = u16_at(index, 6 + 4 * static_cast<std::size_t>(i));
    const std::uint64_t length = u16_at(index, 8 + 4 * static_cast<std::size_t>(i));
    total += length;
    if (total > kMaxIndexedTextBytes) {
      std::fprintf(stderr, "[tooltips] corrupt index: rows claim >%llu text bytes - refused\n",
                   static_cast<unsigned long long>(kMaxIndexedTextBytes));
      return TextList{};
    }
    if (length > 0 && offset + length <= text.size()) {
      texts[i].assign(reinterpret_cast<const char*>(text.data()) + offset, length);
    }
  }
  out.texts = std::move(texts);
  out.ok = true;
  return out;
}

TextList load_tooltips(const std::string& index_path, const std::string& text_path) {
  const auto index = data::read_whole_file(index_path);
  if (!index) return {};
  const auto text = data::read_whole_file(text_path);
  if (!text) return {};
  return parse_text_index(*index, *text);
}

TextList load_help(const std::string& index_path, const std::string& text_path) {
  TextList out = load_tooltips(index_path, text_path);
  for (auto& t : out.texts) {
    for (char& c : t) {
      if (c == '~') c = '\n';
    }
  }
  return out;
}

}  // namespace vyr::assets
