/*
 * Works out which of two dialects a split file uses and gathers a few facts from its sections.
 * read_original_save_summary decodes and splits the bytes, then summarize_original_save reads the
 * version text and map header and hands the sniffed dialect to the gang decoder. ok is set last,
 * so a summary that stops early may hold some fields while ok stays false.
 */
#include "data/import/save_summary.h"

#include <cstring>
#include <exception>
#include <string_view>

#include "data/import/dat_codec.h"
#include "data/import/gang_sections.h"
#include "data/import/section22.h"

namespace vyr::core {

namespace {

constexpr std::string_view kScenarioTag = "b1r161098";
constexpr std::string_view kSaveTag = "b2r291098";

}  // namespace

std::uint8_t sniff_original_dialect(const std::vector<data::DatSection>& sections, std::uint8_t default_dialect) {
  // Dialect 0 is tried first, so a payload that decodes both ways, such as two empty lists, counts
  // as 0. When neither decodes, the text of section 24 is searched.
  if (const auto* s22 = data::find_first_section(sections, 22)) {
    if (data::decode_original_section22(s22->payload, 0).ok) return 0;
    if (data::decode_original_section22(s22->payload, 1).ok) return 1;
  }
  const auto* s24 = data::find_first_section(sections, 24);
  if (!s24) return default_dialect;
  // The whole payload, length field and zero bytes included.
  const std::string_view text(reinterpret_cast<const char*>(s24->payload.data()), s24->payload.size());
  if (text.size() >= 9) {
    if (text.find(kScenarioTag) != std::string_view::npos) return 0;
    if (text.find(kSaveTag) != std::string_view::npos) return 1;
  }
  return default_dialect;
}

}  // namespace vyr::core

namespace vyr::data {

namespace {

// Does no bounds check; the caller must know that four bytes exist from at onwards.
std::uint32_t le32_at(const std::vector<std::uint8_t>& p, std::size_t at) {
  return static_cast<std::uint32_t>(p[at]) | static_cast<std::uint32_t>(p[at + 1]) << 8 |
         static_cast<std::uint32_t>(p[at + 2]) << 16 | static_cast<std::uint32_t>(p[at + 3]) << 24;
}

}  // namespace

OriginalSaveSummary summarize_original_save(const std::vector<DatSection>& sections) {
  OriginalSaveSummary s;
  const DatSection* version = find_last_section(sections, 24);
  const DatSection* map = find_last_section(sections, 2);
  if (!map || map->payload.size() < 86) return s;
  if (version && version->payload.size() >= 4) {
    const std::uint64_t n = le32_at(version->payload, 0);
    // The length is compared with what follows its own four bytes. A zero or overlong one leaves
    // version empty and so release_tag false.
    if (n != 0 && n <= version->payload.size() - 4) {
      const char* begin = reinterpret_cast<const char*>(version->payload.data() + 4);
      const void* zero = std::memchr(begin, 0, static_cast<std::size_t>(n));
      s.version.assign(begin, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin)
                                   : static_cast<std::size_t>(n));
    }
  }
  s.release_tag = s.version.size() >= 9 && s.version.find("b2r291098") != std::string::npos;
  // The tag only sets the default here; a section 22 that decodes overrules it.
  s.dialect = core::sniff_original_dialect(sections, s.release_tag ? 1 : 0);
  const auto& m = map->payload;
  s.first_map_value = le32_at(m, 0);
  s.blocks_across = le32_at(m, 8);
  s.blocks_down = le32_at(m, 12);
  s.week_index = le32_at(m, 42);
  const OriginalGangs gangs = decode_original_gangs(sections, s.dialect);
  if (!gangs.ok) return s;
  // An index above 3 becomes 0 before it is used as a subscript.
  s.human_gang = gangs.human_gang >= 4 ? 0 : gangs.human_gang;
  const GangImage& human = gangs.gangs[static_cast<std::size_t>(s.human_gang)];
  s.leader_name = gang_leader_name(human);
  s.cash = human.cash;
  s.members = human.men;
  // The first gang with a nonzero flag byte wins; with none, mayor_gang stays -1.
  for (int g = 0; g < 4; ++g) {
    if (gangs.gangs[static_cast<std::size_t>(g)].flag_byte != 0) {
      s.mayor_gang = g;
      break;
    }
  }
  s.ok = true;
  return s;
}

OriginalSaveSummary read_original_save_summary(const std::vector<std::uint8_t>& file) {
  try {
    const std::vector<std::uint8_t> plain = dat_decode(file);
    std::vector<DatSection> sections;
    split_sections(plain, sections);
    return summarize_original_save(sections);
  } catch (const std::exception&) {
    return OriginalSaveSummary{};
  }
}

}  // namespace vyr::data
