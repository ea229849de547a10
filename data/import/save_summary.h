#pragma once
// Which dialect a split 1998 file is written in, and the summary the load
// menu shows of a 1998 save.
#include <cstdint>
#include <string>
#include <vector>

#include "data/import/dat_sections.h"

namespace vyr::data {

struct OriginalSaveSummary {
  bool ok = false;  // the four gangs decoded completely
  std::uint8_t dialect = 0;
  bool release_tag = false;  // the version string carries the save-dialect tag
  std::string version;
  std::uint32_t blocks_across = 0;
  std::uint32_t blocks_down = 0;
  std::uint32_t week_index = 0;  // the week shown to the player is this + 1
  std::uint32_t first_map_value = 0;
  std::int32_t human_gang = 0;
  std::string leader_name;
  std::int64_t cash = 0;
  std::int32_t members = 0;
  std::int32_t mayor_gang = -1;
};

OriginalSaveSummary summarize_original_save(const std::vector<DatSection>& sections);
// Decodes, splits and summarises a whole file; never throws (any fault gives
// the default summary).
OriginalSaveSummary read_original_save_summary(const std::vector<std::uint8_t>& file);

}  // namespace vyr::data

namespace vyr::core {

// 0 (scenario dialect) or 1 (save dialect): a section 22 that decodes in one
// dialect decides; else the release tag of the version string; else the
// default.
std::uint8_t sniff_original_dialect(const std::vector<data::DatSection>& sections, std::uint8_t default_dialect);

}  // namespace vyr::core
