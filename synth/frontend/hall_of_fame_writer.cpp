/*
 * Produces sample rows and both stored forms of the score table for tests. Rows from
 * sample_default_hof_rows can go straight to default_hof_text, which joins them as text, while
 * hof_image places binary records at fixed offsets in a zeroed buffer. The two forms take
 * different row types, and nothing here converts one into the other.
 */
#include "synth/frontend/hall_of_fame_writer.h"

#include <algorithm>
#include <cstring>

namespace vyr::test {
namespace {

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Copies at most 14 bytes and adds no terminator: a shorter text relies on the buffer being
// zeroed, and a 14-byte one fills its field, so first_name at 20 runs right up to last_name at 34.
void put_text(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text) {
  std::memcpy(out.data() + at, text.data(), std::min<std::size_t>(text.size(), 14));
}

}  // namespace

std::vector<DefaultHofRow> sample_default_hof_rows() {
  const char* firsts[11] = {"Albert", "Bruno", "Carla", "Dino", "Eddie", "Frank", "Gus", "Hattie", "Ike", "Jack", "Kit"};
  const char* lasts[11] = {"Marlow", "Vance", "Ruiz", "Costa", "Kane", "Moran", "Lyle", "Shaw", "Boyd", "Nolan", "Reed"};
  std::vector<DefaultHofRow> rows;
  for (int i = 0; i < 11; ++i) {
    DefaultHofRow r;
    r.first_name = firsts[i];
    r.last_name = lasts[i];
    r.nickname = std::string("The ") + (i % 2 ? "Knife" : "Fox");
    // Falls from 80 to 10 over the eleven rows, so no two scores tie.
    r.score = 80 - 7 * i;
    r.blocks = 120 - 10 * i;
    r.men = 60 - 5 * i;
    r.wealth = 500000 - 40000 * i;
    r.kills = 30 - 2 * i;
    r.gender = i % 2;
    r.ethnic_group = i % 4;
    r.head = 3 * i;
    r.hair = i % 4;
    r.eyes = i % 8;
    r.nose = i % 2;
    r.mouth = (i + 3) % 8;
    rows.push_back(r);
  }
  return rows;
}

std::string default_hof_text(const std::vector<DefaultHofRow>& rows, int count) {
  // A count of 0 or more changes only this number; all the rows still follow it.
  std::string out = "# Hall of Fame defaults\r\n" + std::to_string(count < 0 ? static_cast<int>(rows.size()) : count) +
                    "\r\n";
  for (const DefaultHofRow& r : rows) {
    out += "\r\n# " + r.first_name + "\r\n";
    out += r.first_name + "\r\n" + r.last_name + "\r\n" + r.nickname + "\r\n";
    out += std::to_string(r.score) + " " + std::to_string(r.blocks) + " " + std::to_string(r.men) + " " +
           std::to_string(r.wealth) + " " + std::to_string(r.kills) + "\r\n";
    out += std::to_string(r.gender) + " " + std::to_string(r.ethnic_group) + " " + std::to_string(r.head) + " " +
           std::to_string(r.hair) + " " + std::to_string(r.eyes) + " " + std::to_string(r.nose) + " " +
           std::to_string(r.mouth) + "\r\n";
  }
  return out;
}

std::vector<std::uint8_t> hof_image(const std::vector<HofRecord>& records, std::size_t size) {
  // Sized for all the records first so the fixed-offset writes stay in bounds. The resize at the
  // end then cuts to size: three records with size 300 lose the last 12 of their 312 bytes.
  std::vector<std::uint8_t> out(std::max(size, records.size() * 104), 0);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const HofRecord& r = records[i];
    const std::size_t at = 104 * i;
    put32(out, at + 0, r.score);
    put32(out, at + 4, r.blocks);
    put32(out, at + 8, r.men);
    put32(out, at + 12, r.wealth);
    put32(out, at + 16, r.kills);
    put_text(out, at + 20, r.first_name);
    put_text(out, at + 34, r.last_name);
    put_text(out, at + 48, r.nickname);
    out[at + 64] = r.gender;
    out[at + 65] = r.ethnic_group;
    out[at + 72] = r.person_class;
    put32(out, at + 76, r.face);
    put32(out, at + 80, r.leader_tag);
    put32(out, at + 96, r.game_id);
    put32(out, at + 100, r.is_default);
  }
  out.resize(size);
  return out;
}

}  // namespace vyr::test
