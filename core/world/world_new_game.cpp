// Installing a freshly generated city into the long-lived world: every
// record a previous game may have left is wiped, the generated map, gangs,
// persons and economic model move in, and the world is finished as an
// imported one would be, then given its first population.

#include <algorithm>

#include "core/world/cell_ops.h"
#include "core/world/world.h"

namespace vyr::core {

// The map, gangs, persons and model are installed first because everything after them reads them.
// The map, model and gang list are moved out of the caller's objects, while the persons are
// copied. There is no failure path: the only return is true.
bool World::build_new_game(CellMap&& city, EconomyModel&& model, std::vector<GangRecord>&& new_gangs,
                           const std::vector<Entity>& persons, const GameSetup& game_setup,
                           const std::optional<std::array<std::int32_t, 4>>& car_counts,
                           const std::optional<LandmarkCells>& landmark_cells, std::optional<std::uint8_t> fbi_zeal) {
  if (car_counts) {
    car_targets = *car_counts;
    // This flag tells whether the counts were given. Without counts the array keeps its former
    // numbers, so a reader has to test the flag first.
    car_targets_given = 1;
  } else {
    car_targets_given = 0;
  }
  load_hint = 0;

  image = data::OriginalImage{};
  imported_rosters = {};

  // A cell of -1, -1 stands for no landmark, which is what remains when no landmark cells are
  // given.
  landmarks.fill(CellPos{-1, -1});
  justice.posts[0] = JusticePost{};
  justice.posts[1] = JusticePost{};
  if (landmark_cells) {
    const LandmarkCells& l = *landmark_cells;
    landmarks[0] = l[0];
    // The second and third entries change places on the way in, and l[2] serves twice, as landmark
    // 1 and as the second justice post.
    landmarks[1] = l[2];
    landmarks[2] = l[1];
    justice.posts[0] = {l[3].x, l[3].y, 48, 48};
    justice.posts[1] = {l[2].x, l[2].y, 48, 48};
  }

  patrol_images.clear();
  register_persons.clear();
  station_images.clear();
  // With this flag set, the name cursors, the police chief and the FBI head are rolled from the
  // gangs' seeds and not read from the image.
  new_game = 1;

  hood_used.fill(0);
  for (auto& row : peaks) row.fill(0);
  std::fill(std::begin(stored_boss_ids), std::end(stored_boss_ids), 0u);
  stored_boss_names = {};
  news_stories = {};
  milestone_masks = {};
  ordinary_blocks = 0;
  obituaries.clear();
  court_lines.clear();
  incident_lines.clear();
  news_entries.clear();

  // Assigning into the held map keeps the CellMap object at its address, so a pointer such as
  // movement.map still points at a live map. Pointers to its single cells do not survive.
  if (has_map != 0) {
    *map = std::move(city);
  } else {
    map.emplace(std::move(city));
    has_map = 1;
  }
  gangs = std::move(new_gangs);
  setup = game_setup;
  hand_out_starting_buildings(*map, gangs, setup.values[5]);

  station_entries.clear();
  for (const StationCell& c : find_station_cells(*map)) station_entries.push_back({c.x, c.y});

  entities.clear();
  for (const Entity& person : persons) entities.append(person);

  for (auto& pair : gang_pairs) pair = {-1, -1};
  for (std::size_t g = 0; g < gangs.size() && g < 4; ++g) {
    // The cast lets a stored -1 compare equal to 0xFFFF, the mark for no headquarters cell.
    if (static_cast<std::uint16_t>(gangs[g].hq_cell_x) != 0xFFFF) gang_pairs[g] = {gangs[g].hq_cell_x, gangs[g].hq_cell_y};
  }

  install_economic_model(std::make_unique<EconomyModel>(std::move(model)));
  value_tables = std::make_unique<EconomyValues>();
  // The tables hold a bare pointer to the model, so they are rebuilt whenever a model is
  // installed.
  value_tables->model = economic_model.get();

  count_premises_by_type();
  finalize_load();
  if (fbi_zeal) justice.fbi_zeal = *fbi_zeal;
  refresh_cell_owners();
  // The gang totals follow the top-up, since filling a resident site can release a gang member.
  top_up_population(true);
  refresh_gang_totals();
  NewsDigest::start(news_digest, *this);
  return true;
}

bool World::set_boss_names(std::uint64_t gang, const std::string& first_name, const std::string& nickname,
                           const std::string& last_name, std::uint8_t sex_index, std::uint8_t look_class,
                           std::uint32_t look_bits) {
  if (first_name.empty() || gang >= 4 || gang >= gangs.size()) return false;
  Entity* boss = entities.find(boss_ids[gang]);
  if (boss == nullptr) return false;
  boss->first_name = first_name;
  boss->nickname = nickname;
  boss->last_name = last_name;
  boss->first_name_index = 0;
  boss->last_name_index = 0;
  boss->nickname_index = 0;
  // Index 0 is stored as 1 and index 1 as 2, the value boss_names reports as female.
  boss->sex = static_cast<std::uint8_t>(sex_index + 1);
  boss->look_class = look_class & 15;
  // Only the low 15 bits are replaced: a look of 0x18005 given bits 0x0002 becomes 0x18002.
  boss->look = (boss->look & ~0x7FFFu) | (look_bits & 0x7FFFu);
  gangs[gang].name = first_name.substr(0, 1) + ". " + last_name;
  return true;
}

bool World::boss_names(std::uint64_t gang, BossIdentity& out) const {
  // Clearing the result first means a failed call leaves a blank identity, never the previous
  // boss.
  out = BossIdentity{};
  if (gang >= 4) return false;
  const Entity* boss = entities.find(boss_ids[gang]);
  if (boss == nullptr) return false;
  PersonNames names;
  if (!person_name_parts(names_data, *boss, names)) return false;
  out.first_name = std::move(names.first);
  out.nickname = std::move(names.nick);
  out.last_name = std::move(names.last);
  out.female = boss->sex == 2;
  out.name_group = static_cast<std::uint8_t>(boss->look_class & 0x0F);
  out.face = boss->look & 0x7FFFu;
  return true;
}

}  // namespace vyr::core
