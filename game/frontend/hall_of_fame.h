#pragma once
// The Hall of Fame: at most eleven gang leaders in descending score order,
// the reader of the install's default table, the score of a running game,
// the placement of a new row and the fixed 1144-byte file image (eleven
// records of 104 bytes) that the install's own file and the per-user file
// share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/world_facts.h"

namespace vyr::game {

struct HallOfFame {
  static constexpr std::size_t kMaxRows = 11;
  static constexpr std::size_t kRecordSize = 104;
  static constexpr std::size_t kImageSize = kMaxRows * kRecordSize;

  struct Row {
    std::int32_t score = 0;
    std::int32_t blocks = 0;
    std::int32_t men = 0;
    std::int32_t wealth = 0;
    std::int32_t kills = 0;
    std::string first_name;
    std::string last_name;
    std::string nickname;
    std::uint8_t gender = 0;
    std::uint8_t ethnic_group = 0;
    std::uint8_t person_class = 30;
    std::int32_t face = 0;
    std::int32_t leader_tag = 0;
    std::int32_t game_id = 0;
    bool is_default = false;

    bool operator==(const Row&) const = default;
  };
  using Table = std::vector<Row>;

  // Eleven rows, or nothing when the text is not a complete table.
  static std::optional<Table> parse_default_table(std::string_view text);
  static void compute_score(Row& row, const ui::WorldFacts::GangStats& stats, int bonus, std::int32_t leader_tag,
                            std::int32_t game_id);
  static int outcome_bonus(int outcome, int game_type);
  // The slot 0..10 the row was placed at, or -1 when it was not placed.
  static int insert_score(Table& table, const Row& row);
  static std::vector<std::uint8_t> to_disk(const Table& table);
  static Table from_disk(const std::vector<std::uint8_t>& bytes);

  // The face word: head, hair, eyes, nose and mouth, each cut to its mask,
  // with bit 15 set.
  static std::int32_t pack_face(int head, int hair, int eyes, int nose, int mouth);
  // The table has rows and every one of them came from the default table.
  static bool all_default(const Table& table);
};

}  // namespace vyr::game
