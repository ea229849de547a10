#pragma once
// What the interface reads of the world, in the form its pages use: the
// buildings, persons and gangs the player may see, and every sentence the
// interface builds from the world. It never changes the world, and every
// query is recomputed on each call.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/building_caption.h"

namespace vyr::core {
class World;
struct Cell;
struct Entity;
}  // namespace vyr::core
namespace vyr::data {
struct NamePool;
struct BusinessType;
}  // namespace vyr::data
namespace vyr::present {
struct Font;
}

namespace vyr::game::ui {

inline constexpr std::uint32_t kTextColour = 0xFF0A0A0A;
inline constexpr std::uint32_t kLossColour = 0xFF1D179E;

struct ColouredLine {
  std::string text;
  std::uint32_t colour = kTextColour;
};

// Whether the player may sell, shut down or sack at a building, and whom.
struct SackCheck {
  bool shutdown_ok = false;
  bool sale_ok = false;
  bool can_sack = false;
  std::string shutdown_refusal;  // always empty
  std::string sale_refusal;      // always empty
  std::string sack_refusal;
  std::int64_t manager = -1;     // entity index, -1 none
};

class WorldFacts {
 public:
  // A gang's standing for its score: what it has now, the most it has had,
  // and its crime figure and kills.
  struct GangStats {
    std::int64_t blocks = 0;
    std::int64_t men = 0;
    std::int64_t wealth = 0;
    std::int64_t peak_blocks = 0;
    std::int64_t peak_men = 0;
    std::int64_t peak_wealth = 0;
    std::int64_t crime = 0;
    std::int32_t kills = 0;
  };

  // names and types may be null.
  WorldFacts(core::World& world, const data::NamePool* names, const std::vector<data::BusinessType>* types)
      : world_(world), names_(names), types_(types) {}

  // --- gangs
  static std::int32_t human_gang(const core::World& world);
  static std::int32_t human_gang_or_zero(const core::World& world);
  static std::uint32_t gang_slot(const core::World& world, std::int64_t g);
  static std::uint32_t gang_colours(const core::World& world);
  static std::uint32_t gang_boss(const core::World& world, std::int64_t g);
  static std::string team_name(const core::World& world, std::uint64_t person);
  static GangStats gang_stats(const core::World& world, std::int64_t g);
  std::vector<std::uint64_t> player_lieutenants(std::int32_t limit) const;

  // --- buildings and cells
  const core::Cell* business_at(std::int64_t x, std::int64_t y) const;
  std::int64_t manager_at(std::int64_t x, std::int64_t y) const;
  bool player_knows_place(const core::Cell* cell) const;
  bool player_has_stake(const core::Cell* cell) const;
  SackCheck sack_check(std::int64_t x, std::int64_t y) const;
  std::int32_t cell_price(std::int64_t x, std::int64_t y) const;
  std::int32_t cell_value(std::int64_t x, std::int64_t y) const;
  std::string business_type_name(std::int64_t index) const;
  std::string cell_label(const core::Cell& cell) const;
  std::string place_name(std::int64_t x, std::int64_t y) const;
  std::string target_place_name(std::uint16_t x, std::uint16_t y) const;
  std::string place_title(std::int64_t x, std::int64_t y) const;
  std::string place_address(const core::Cell& cell) const;
  std::int32_t professional_fee(std::uint64_t person) const;

  // --- persons
  bool is_player_member(std::uint64_t index) const;
  bool person_name(std::uint64_t person, std::string& first, std::string& last) const;
  bool person_full_name(std::uint64_t person, std::string& first, std::string& nick, std::string& last) const;
  std::string person_label(std::uint64_t index) const;
  std::string person_label_text(std::uint64_t person) const;
  std::string rank_title(std::uint64_t index, const std::vector<std::uint64_t>& list) const;
  std::string role_label(std::uint64_t index) const;
  std::int64_t pick_order_unit(const std::vector<std::uint64_t>& list, std::int64_t i) const;
  std::string task_status(std::uint64_t person) const;
  std::string orders_status(std::uint64_t person) const;

  // The state lines of a building: what the player knows of it, or what
  // its caption says.
  void business_description(std::vector<ColouredLine>& lines, const BuildingCaption& caption,
                            const core::Cell* cell, const present::Font* font, int width) const;
  static void push_line(std::vector<ColouredLine>& lines, ColouredLine line);

  core::World& world() const { return world_; }
  const std::vector<data::BusinessType>* business_types() const { return types_; }

 private:
  const core::Entity* entity(std::uint64_t index) const;
  std::string target_part(std::uint64_t target_id) const;

  core::World& world_;
  const data::NamePool* names_;
  const std::vector<data::BusinessType>* types_;
};

// A text of a loaded text table, with the literal that stands in for it
// when the table lacks it.
struct TableText {
  std::uint16_t index = 0;
  const char* fallback = "";
};
std::string table_text_or(const TableText& entry, const std::vector<std::string>& table);

// "J. Smith"; the surname alone without a first name.
std::string short_person_name(std::string_view first, std::string_view last);
// Lines of at most width design pixels, broken at spaces only; a word
// wider than the line stands alone and is never broken.
std::vector<std::string> wrap_words(const present::Font* font, std::string_view text, int width);
std::string fallback_name(std::uint32_t seed);
std::string name_for_serial(const data::NamePool* names, std::uint32_t serial);
std::string label_text_for(const data::NamePool* names, const core::Entity& person);

}  // namespace vyr::game::ui
