// A computer gang's standing street work: guards on its headquarters and
// businesses, protection collection and extortion tours, and the
// protection bands of its blocks.
#include <cstdint>
#include <vector>

#include "core/ai/executor_base.h"
#include "core/ai/ai_planners.h"
#include "core/ai/task_executor.h"
#include "core/economy/value_formulas.h"
#include "core/orders/order_system.h"
#include "core/orders/order_time.h"
#include "core/world/det_sort.h"
#include "core/world/ring_search.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

// Limit on the tours booked by one call, for protection and extortion alike. Both loops may stop
// sooner, when the plan has no room or a tour comes out empty.
constexpr int kMaxTours = 10;
// Men a guard at the headquarters stands with, and a patrol round it.
constexpr std::uint8_t kHqGuardCrew = 4;
constexpr std::uint8_t kHqPatrolCrew = 2;
// Extortion candidates gathered per place one tour takes.
constexpr std::int32_t kExtortionQuotaFactor = 54;
// A block whose protected places like the gang this much pays the lowest
// band; at or below kMiddleBandFloor - 1 the highest.
constexpr std::int32_t kLowBandFloor = 171;
constexpr std::int32_t kMiddleBandFloor = 120;

// A negative coordinate on either axis means no headquarters; cell (0, 0) is a valid one.
bool has_hq(const GangRecord& g) { return g.hq_x >= 0 && g.hq_y >= 0; }
bool gang_index(std::int32_t g) { return g >= 0 && g <= 3; }

// A Go to order to the pavement in front of the building, when there is one.
bool anchor_order(World& world, std::size_t gang, std::int32_t x, std::int32_t y, std::uint8_t crew, Order& out) {
  // On any failure out is left as it was, so callers may book it only after a true result. Without
  // a random generator no anchor is looked for at all.
  if (world.rng == nullptr) return false;
  PavementAnchor anchor;
  if (!world.pavement.pavement_anchor(x, y, static_cast<int>(gang), world.movement, *world.rng, anchor)) return false;
  out = ai_order_template(order_kind::kGoTo, static_cast<std::uint32_t>(anchor.x), static_cast<std::uint32_t>(anchor.y),
                          crew);
  // The template takes whole cells only, so the spot inside the cell has to be filled in
  // afterwards.
  out.target_sub_x = static_cast<std::uint8_t>(anchor.sub_x);
  out.target_sub_y = static_cast<std::uint8_t>(anchor.sub_y);
  return true;
}

}  // namespace

void ai_book_guards(World& world, AiTurn& turn) {
  CellMap* m = world.city_map();
  if (!turn.can_act || m == nullptr || turn.gang >= world.gangs.size()) return;
  const std::size_t gang = turn.gang;
  const int g = static_cast<int>(gang);
  const GangRecord& record = world.gangs[gang];
  AiPlanSink& sink = turn.sink;
  if (has_hq(record)) {
    const auto hx = static_cast<std::uint32_t>(record.hq_x);
    const auto hy = static_cast<std::uint32_t>(record.hq_y);
    const Cell* hq = m->cell_at(hx, hy);
    // Alert scales both the walk and the guard: level 0 sends one man to the pavement and books
    // three guard orders, level 2 sends three men and books five. A missing cell counts as level
    // 0.
    const int level = hq != nullptr ? hq->gang_alert(g) : 0;
    Order go;
    // The headquarters guards hang on the anchor: without a pavement spot neither the walk nor the
    // guard orders are booked, and only the patrol below remains.
    if (anchor_order(world, gang, record.hq_x, record.hq_y, static_cast<std::uint8_t>(level + 1), go)) {
      sink.book_with_four_row_advance(go);
      for (int i = 0; i < level + 3; ++i) {
        sink.book_with_four_row_advance(ai_order_template(order_kind::kGuardLocation, hx, hy, kHqGuardCrew));
      }
    }
    Order patrol = ai_order_template(order_kind::kPatrol, hx, hy, kHqPatrolCrew);
    // A patrol's area is a grid of blocks, not cells, so the headquarters cell is divided down to
    // its block and that single bit is set.
    patrol.payload.reset(m->blocks_w, m->blocks_h);
    patrol.payload.set(hx / kBlockCells, hy / kBlockCells);
    sink.book_with_four_row_advance(patrol);
  }

  std::vector<Cell*> sites;
  for (Cell& c : m->cells) {
    if (ai_is_building_kind(c) && !c.is_building_part() && c.owner_gang == g) sites.push_back(&c);
  }
  // The most alarmed businesses are guarded first.
  det_sort(sites, [g](const Cell* pivot, const Cell* e) { return e->gang_alert(g) - pivot->gang_alert(g); },
           world.rng.get());
  for (const Cell* c : sites) {
    // As the list runs from most to least alarmed, a full plan leaves the calmest sites unguarded.
    if (!sink.has_room()) break;
    const auto crew = static_cast<std::uint8_t>(c->gang_alert(g) + 1);
    // Here the guard comes first and does not depend on the anchor, unlike at the headquarters. A
    // site with alert 0 still gets one man.
    sink.book_with_four_row_advance(ai_order_template(order_kind::kGuardLocation, c->x, c->y, crew));
    Order go;
    if (anchor_order(world, gang, c->x, c->y, crew, go)) sink.book_with_four_row_advance(go);
  }
}

void ai_book_protection_tours(World& world, AiTurn& turn) {
  const CellMap* m = world.city_map();
  // The gang number indexes the presence bytes of each block below, so anything above 3 must be
  // turned away first.
  if (m == nullptr || turn.gang > 3 || turn.gang >= world.gangs.size()) return;
  const GangRecord& record = world.gangs[turn.gang];
  BitGrid held;
  held.reset(m->blocks_w, m->blocks_h);
  for (std::uint32_t by = 0; by < m->blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < m->blocks_w; ++bx) {
      const std::uint8_t* p = m->presence_at(bx, by);
      // The blocks where the gang has any presence form the pool from which the tours are grown.
      if (p != nullptr && p[turn.gang] != 0) held.set(bx, by);
    }
  }
  OrderTimeEnv env;
  world.group_time_env(env, false);
  AiPlanSink& sink = turn.sink;
  sink.advance_one_man();
  for (int i = 0; i < kMaxTours && held.any() && sink.has_room(); ++i) {
    Order tour = ai_order_template(order_kind::kCollectProtection, 0xFFFF, 0xFFFF);
    tour.payload.reset(m->blocks_w, m->blocks_h);
    // A gang without a headquarters has negative coordinates; the clamp makes its tours grow from
    // the map's corner instead.
    grow_order_area(tour, held, std::max(0, record.hq_x), std::max(0, record.hq_y), env);
    // An empty area means nothing more could be taken from the pool, so further rounds would gain
    // nothing.
    if (!tour.payload.any()) break;
    sink.book_and_move_on(tour);
  }
}

int ai_book_extortion_batch(World& world, AiTurn& turn) {
  const CellMap* m = world.city_map();
  if (m == nullptr || turn.gang > 3 || turn.gang >= world.gangs.size()) return 0;
  const GangRecord& record = world.gangs[turn.gang];
  const std::int32_t hx = std::max(0, record.hq_x);
  const std::int32_t hy = std::max(0, record.hq_y);
  const auto w = static_cast<std::int32_t>(m->width_cells());
  const auto h = static_cast<std::int32_t>(m->height_cells());
  BitGrid searched;
  BitGrid candidates;
  searched.reset(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
  candidates.reset(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
  // The search works on grids of cells, where the protection tours use blocks. Its quota grows
  // with what one tour can take: a capacity of 10 asks for 540 candidates.
  AiExtortionSearch search{world, turn.gang, searched, candidates,
                           kExtortionQuotaFactor * world.tour_capacity(order_kind::kExtortBusiness)};
  ring_search_cells(hx, hy, w, h, search);
  AiPlanSink& sink = turn.sink;
  sink.advance_one_man();
  // Counts only tours that reached the plan, so the result is 0 for an unusable map or gang as
  // well as for a search that found nothing.
  int booked = 0;
  for (int i = 0; i < kMaxTours && sink.has_room(); ++i) {
    const Order tour = world.ai_tour_order(candidates, hx, hy, order_kind::kExtortBusiness);
    if (!tour.payload.any()) break;
    sink.book_and_move_on(tour);
    ++booked;
  }
  return booked;
}

void ai_set_protection_bands(World& world, AiTurn& turn) {
  CellMap* m = world.city_map();
  const std::size_t gang = turn.gang;
  if (m == nullptr || gang > 3) return;
  const auto g = static_cast<std::int32_t>(gang);
  for (std::uint32_t by = 0; by < m->blocks_h; ++by) {
    for (std::uint32_t bx = 0; bx < m->blocks_w; ++bx) {
      std::int32_t sum = 0;
      std::int32_t count = 0;
      for (std::uint32_t dy = 1; dy <= 3; ++dy) {
        for (std::uint32_t dx = 1; dx <= 3; ++dx) {
          const Cell* c = m->cell_at(bx * kBlockCells + dx, by * kBlockCells + dy);
          if (c == nullptr || c->kind < 1 || c->kind > 10 || c->is_building_part() || c->protector_gang != g) continue;
          // An unoccupied place still counts if it has a manager or belongs to one of the four
          // gangs; it is left out only when all three are missing.
          if (!c->is_occupied() && c->manager_id == 0 && !gang_index(c->owner_gang)) continue;
          // Shifts the difference so that equal influence and resentment give 128, the middle
          // band. Influence 150 against resentment 50 gives 178 and band 1; 50 against 100 gives
          // 103 and band 3.
          sum += (c->influence[gang] - c->resentment[gang] + 256) / 2;
          ++count;
        }
      }
      // A block without a counted place keeps the band and fees it had, and the division below
      // never meets a zero count.
      if (count == 0) continue;
      const std::int32_t mean = sum / count;
      const std::int32_t band = mean >= kLowBandFloor ? 1 : mean >= kMiddleBandFloor ? 2 : 3;
      if (std::uint8_t* standing = m->standing_at(bx, by)) standing[gang] = static_cast<std::uint8_t>(band);
      for (std::uint32_t dy = 0; dy <= 3; ++dy) {
        for (std::uint32_t dx = 1; dx <= 3; ++dx) {
          Cell* c = m->cell_at(bx * kBlockCells + dx, by * kBlockCells + dy);
          // Other protected kinds help to shape the mean above, but only independent businesses of
          // these two kinds have their level and fee rewritten.
          if (c == nullptr || (c->kind != 3 && c->kind != 9) || c->is_building_part() || c->protector_gang != g ||
              !c->is_independent_business()) {
            continue;
          }
          c->protection_level = static_cast<std::uint8_t>(band);
          // The fee is worked out from the band, so level and fee are written together to stay in
          // step.
          c->protection_fee = protection_fee(world.economic_model.get(), c->business_row, band);
        }
      }
    }
  }
}

}  // namespace vyr::core
