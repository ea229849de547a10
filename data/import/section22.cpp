/*
 * Reads two counted lists back to back, kind 21 and then kind 22, and accepts them only when the
 * payload ends right after the second. The dialect is passed to the reader and not tested here. A
 * failure in either list drops both.
 */
#include "data/import/section22.h"

#include "data/import/save_reader.h"
#include "data/import/unit_forms.h"

namespace vyr::data {

namespace {

ExtendedImage read_entry(OriginalSaveReader& r, std::uint8_t kind) {
  UnitRecord u;
  read_unit_body(r, u);
  ExtendedImage e;
  // Kind 21 has its single byte after the extra16 run, kind 22 before it. Using one order for both
  // would keep the length right but mix up the values.
  if (kind == 21) {
    for (auto& b : e.extra16) b = r.read_u8();
    e.extra_byte = r.read_u8();
  } else {
    e.extra_byte = r.read_u8();
    for (auto& b : e.extra16) b = r.read_u8();
  }
  e.image = make_person_image(u, kind, u.tag, u.body_gang);
  return e;
}

}  // namespace

OriginalSection22 decode_original_section22(const std::vector<std::uint8_t>& payload, std::uint8_t dialect) {
  OriginalSection22 out;
  if (payload.size() <= 3) return out;
  OriginalSaveReader r(payload, dialect);
  for (int list = 0; list < 2 && r.ok; ++list) {
    const std::uint8_t kind = list == 0 ? 21 : 22;
    auto& target = list == 0 ? out.first_list : out.second_list;
    const std::uint32_t n = r.read_count(kListCap);
    for (std::uint32_t i = 0; i < n && r.ok; ++i) {
      ExtendedImage e = read_entry(r, kind);
      if (r.ok) target.push_back(std::move(e));
    }
  }
  if (!r.finished()) return OriginalSection22{};
  out.ok = true;
  return out;
}

}  // namespace vyr::data
