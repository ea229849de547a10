#pragma once
// The computer gangs' planner steps that the task executor hands work to.
// Each works for the gang of the turn in progress.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ai/gang_task.h"
#include "core/world/bit_grid.h"

namespace vyr::core {

class World;
struct Cell;
class IRng;

// What a site sweep came to: 0 nothing, 1 booked and keep, 2 booked and
// done; whether it wants cash, and the highest price it could not pay.
struct AiSweepRecord {
  std::int32_t result = 0;
  bool needs_cash = false;
  std::int64_t price = 0;
};

// 1 booked and keep, 2 booked and done, 0 no candidate, negative: minus the
// highest price found unaffordable.
int ai_buy_site(World& world, AiTurn& turn);
void ai_sweep_sites(World& world, AiTurn& turn, GangTask& node, AiSweepRecord& record);
// The business-type order of the deterministic sort for the gang (a the
// pivot, b the element; positive puts b first), over the site rows: type
// 139, then types with fit entries; equal types never compare equal (the
// rows carry no yield, cost or preference to part them further); 0 for a
// missing model, a bad gang or a type without a site row.
int compare_business_types(const World& world, std::size_t gang, std::int32_t a, std::int32_t b);
// which: 0 the headquarters, 1 the hideaway; true when it moved.
bool ai_move_hideaway(World& world, AiTurn& turn, int which);
// Whether the headquarters or hideaway on the cell is compromised.
bool ai_site_exposed(World& world, AiTurn& turn, const Cell& cell, bool known_to_rival);
// The site buyers' two bookings, each for the man at the rota slot after a
// one-man advance, the slot moving on by one: a Buy premises order at the
// cell, and a Set up business order carrying the class, the business type
// and the linked cell (link_x, link_y negative: none).
void ai_book_buy_premises(AiTurn& turn, std::uint32_t x, std::uint32_t y);
void ai_book_set_up_business(AiTurn& turn, std::uint32_t x, std::uint32_t y, std::uint8_t setup_class,
                             std::uint8_t type, std::int32_t link_x, std::int32_t link_y);
// The exploration's ring-search stop over blocks (column, row): each block
// beyond the map's first column holding a building cell the gang does not
// know is marked in both grids and uses up one of the quota; true (stop)
// once the quota is spent.
struct AiUnknownBlockSearch {
  World& world;
  std::size_t gang;
  BitGrid& marks;     // the search's own grid
  BitGrid& explored;  // the gang's explored blocks
  std::int32_t quota;
  bool operator()(std::int32_t column, std::int32_t row);
};
// The extortion batch's ring-search stop over cells: a building nobody
// runs, with no owned premises, that the gang does not protect yet and its
// walkers can reach, is marked in both grids and counted; true (stop) once
// the count reaches the quota.
struct AiExtortionSearch {
  World& world;
  std::size_t gang;
  BitGrid& marks;
  BitGrid& booked;
  std::int32_t quota;
  std::int32_t count = 0;
  bool operator()(std::int32_t x, std::int32_t y);
};
// True when the gang's cash grew.
bool ai_dump_assets(World& world, std::size_t gang);
void ai_consider_mayoral_race(World& world, std::size_t gang, std::int32_t& race_slot, bool& lawyer_wanted);
// Closes the cell's business unless kept; a kept cell joins the cells to staff.
void ai_close_asset(World& world, std::size_t gang, Cell& cell, bool keep, std::vector<Cell*>& staffed);
// The bookings of the protection tours, the guards and one extortion batch
// (the number booked), and the protection bands of the gang's blocks.
void ai_book_protection_tours(World& world, AiTurn& turn);
void ai_book_guards(World& world, AiTurn& turn);
int ai_book_extortion_batch(World& world, AiTurn& turn);
void ai_set_protection_bands(World& world, AiTurn& turn);
// The entry (row, column) of the business-suspicion fit table the computer
// gangs weigh business types by: 1 for every entry when the table did not
// load, 0 outside it.
std::int32_t ai_table_value(const World& world, std::int32_t row, std::int32_t column);

// The strike mode 1..4 of a task at a rival (56 attack, 55 and 57 premises)
// for the gang's stance toward it; stances 3 and 4 discard draws first.
int ai_strike_mode(int task_kind, int stance, IRng& generator);

}  // namespace vyr::core
