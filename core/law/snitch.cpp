/*
 * Walks a rival gang's people into an ordered list, prices the part the buyer does not know yet,
 * and sells it. RosterBuilder produces the list; snitch_tip filters it by the buyer's bit in
 * known_by and sets the limit on names. Both the quote and the payment go through snitch_tip, so
 * they agree as long as the world does not change between them. Paying takes the cash, sets
 * known_by bits and marks the week, which blocks another purchase until the week number moves on.
 */
#include "core/law/snitch.h"

#include <algorithm>
#include <cstddef>

#include "core/world/hold_state.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {
namespace {

bool gang_slot(std::int32_t g) { return g >= 0 && g <= 3; }

// The part of the roster the snitch has not told the buyer yet, and how
// many he names of it: his quality, halved for 4..7 unknown men; 0 (no
// limit) for 0..3 or exactly 8 (a free tip that names everyone).
struct SnitchTip {
  std::vector<std::uint64_t> roster;
  std::vector<std::uint64_t> unknown;
  int limit = 0;
};

// The buyer must be 0..3, since he picks both the known_by bit and the terms; the callers check
// this first. With quality 5, six unknown entries give a limit of 2, nine give 5, and eight give
// 0.
SnitchTip snitch_tip(const World& world, std::int32_t buyer, std::int32_t target) {
  SnitchTip tip;
  tip.roster = snitch_roster(world, target);
  const auto bit = static_cast<std::uint8_t>(1u << buyer);
  for (const std::uint64_t i : tip.roster) {
    if ((world.entities.entities[i].known_by & bit) == 0) tip.unknown.push_back(i);
  }
  const std::size_t k = tip.unknown.size();
  tip.limit = world.snitch_terms[static_cast<std::size_t>(buyer)].quality;
  if (k >= 4 && k <= 7) tip.limit /= 2;
  if (k <= 3 || k == 8) tip.limit = 0;
  return tip;
}

// Good for one build() call, which moves the result out. It keeps references to the world and its
// entity list, so neither may change meanwhile. The constructor indexes world.gangs without a
// check; snitch_roster tests the gang beforehand.
class RosterBuilder {
 public:
  RosterBuilder(const World& world, std::int32_t gang) : world_(world), list_(world.entities.entities), gang_(gang) {
    const GangRecord& record = world.gangs[static_cast<std::size_t>(gang)];
    accountant_ = record.accountant_id;
    lawyer_ = record.lawyer_id;
    managers_ = premises_manager_mask(world.city_map(), list_.size());
  }

  // The order of the passes matters: pay_snitch names from the front and stops at its limit, so a
  // small tip reveals the early entries. Passes do not check each other, so a parked man with a
  // commander can come up again under his head.
  std::vector<std::uint64_t> build() {
    const std::size_t n = list_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Entity& e = list_[i];
      if (roster_man(i) && e.subtype != 28 && e.commander == 0 && e.parked == 0) out_.push_back(i);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (roster_man(i) && list_[i].parked != 0) out_.push_back(i);
    }
    std::vector<std::uint64_t> heads = world_.gang_lieutenants(gang_, -1);
    const std::uint32_t boss = world_.boss_ids[gang_];
    for (std::size_t i = 0; i < n; ++i) {
      const Entity& e = list_[i];
      const std::uint32_t id = entity_id(i);
      // Subtype 31 is gathered here because roster_man rejects it, so no other pass would list
      // these men.
      if (e.category != kCategoryPerson || e.alive == 0 || e.gang != gang_ || e.subtype != 31) continue;
      if (id == boss || id == accountant_ || id == lawyer_) continue;
      heads.push_back(i);
    }
    // The sort serves twice: unique drops only neighbouring duplicates, and the binary_search
    // below needs ordered input to tell which men were already walked as heads.
    std::sort(heads.begin(), heads.end());
    heads.erase(std::unique(heads.begin(), heads.end()), heads.end());
    for (const std::uint64_t h : heads) walk_head(h, true);
    for (std::size_t i = 0; i < n; ++i) {
      if (!std::binary_search(heads.begin(), heads.end(), i) && late_lieutenant(i)) walk_head(i, false);
    }
    return std::move(out_);
  }

 private:
  // A live man of the gang the snitch may name: a member of kinds 26..30
  // (or of class 255), not written off, not its accountant or lawyer, no
  // manager of premises.
  bool roster_man(std::size_t i) const {
    const Entity& e = list_[i];
    if (e.category != kCategoryPerson || e.alive == 0 || e.gang != gang_ || e.written_off() || e.subtype == 31) {
      return false;
    }
    if (!((e.subtype >= 26 && e.subtype <= 31) || e.entity_class == 255)) return false;
    const std::uint32_t id = entity_id(i);
    return id != accountant_ && id != lawyer_ && managers_[i] == 0;
  }

  // A lieutenant whom the gang's list leaves out: promoted this week, or
  // on an imported save's lieutenant lists.
  bool late_lieutenant(std::size_t i) const {
    const Entity& e = list_[i];
    if (e.category != kCategoryPerson || e.gang != gang_ || e.subtype != 28) return false;
    // A man whose alive flag is already 0 still counts while he is dying, that is, until gone is
    // set.
    const bool dying = e.gone == 0 && (e.body_state == 13 || e.falling != 0 || e.dead_mark != 0);
    if (e.alive == 0 && !dying) return false;
    if (e.entity_class == 15 || e.role == 28) return false;
    if (e.reserve_lieutenant != 0) return true;
    for (const std::vector<std::uint32_t>& tags : world_.imported_rosters[static_cast<std::size_t>(gang_)]) {
      if (std::find(tags.begin(), tags.end(), e.tag) != tags.end()) return true;
    }
    return false;
  }

  // The men who follow the head, then those on his team list, once each.
  void crew_walk(std::uint64_t head) {
    const std::uint32_t hid = entity_id(head);
    std::vector<std::uint64_t> listed;
    for (std::size_t i = 0; i < list_.size(); ++i) {
      if (i != head && list_[i].leader_id == hid && roster_man(i)) listed.push_back(i);
    }
    for (const std::uint32_t id : list_[head].followers) {
      // Ids start at 1 and 0 means nobody, so anything outside 1..size is skipped before it is
      // turned into an index.
      if (id == 0 || id > list_.size()) continue;
      const std::uint64_t i = entity_index(id);
      if (roster_man(i) && std::find(listed.begin(), listed.end(), i) == listed.end()) listed.push_back(i);
    }
    out_.insert(out_.end(), listed.begin(), listed.end());
  }

  // Goes one level down: a lieutenant under the head brings his crew but not the men he commands,
  // so the walk cannot loop. Held men follow the free ones; for late lieutenants this pass leaves
  // them out.
  void walk_head(std::uint64_t head, bool with_held) {
    out_.push_back(head);
    crew_walk(head);
    const std::uint32_t hid = entity_id(head);
    const auto his_man = [&](std::size_t i) {
      const Entity& e = list_[i];
      return e.commander == hid && roster_man(i) && (e.subtype != 28 || e.role == 31);
    };
    for (std::size_t i = 0; i < list_.size(); ++i) {
      if (his_man(i) && !arrested_or_held(list_[i])) out_.push_back(i);
    }
    if (with_held) {
      for (std::size_t i = 0; i < list_.size(); ++i) {
        if (his_man(i) && arrested_or_held(list_[i])) out_.push_back(i);
      }
    }
    for (std::size_t i = 0; i < list_.size(); ++i) {
      const Entity& e = list_[i];
      if (e.commander == hid && e.subtype == 28 && e.role != 31 && roster_man(i)) {
        out_.push_back(i);
        crew_walk(i);
      }
    }
  }

  const World& world_;
  const std::vector<Entity>& list_;
  std::int32_t gang_;
  std::uint32_t accountant_ = 0;
  std::uint32_t lawyer_ = 0;
  std::vector<std::uint8_t> managers_;
  std::vector<std::uint64_t> out_;
};

}  // namespace

std::vector<std::uint64_t> snitch_roster(const World& world, std::int32_t gang) {
  if (!gang_slot(gang) || static_cast<std::size_t>(gang) >= world.gangs.size()) return {};
  return RosterBuilder(world, gang).build();
}

bool World::snitch_available(std::int32_t gang) const {
  // The mark is stored as week + 1, so a stored 0 never reads as paid, even in week 0.
  return gang_slot(gang) && snitch_paid_week[static_cast<std::size_t>(gang)] != week + 1;
}

// Returns -1 for an invalid pair and 0 for a free tip. Otherwise the price follows the summed
// intelligence of the men to be named. For a sum of 160: like 10 and fear 110 give e = 78 and a
// price of 40; like 60 and fear 110 give 103 and 60; equal values give 128 and 80.
std::int32_t World::snitch_offer(std::int32_t buyer, std::int32_t target) const {
  if (!gang_slot(buyer) || !gang_slot(target) || buyer == target) return -1;
  if (static_cast<std::size_t>(std::max(buyer, target)) >= gangs.size()) return -1;
  const SnitchTip tip = snitch_tip(*this, buyer, target);
  const std::size_t k = tip.unknown.size();
  std::size_t named = 0;
  if (k >= 4 && k <= 7) {
    named = std::min<std::size_t>(tip.limit, k);
  } else if (k > 8) {
    named = std::min<std::size_t>(snitch_terms[static_cast<std::size_t>(buyer)].quality, k);
  }
  std::int32_t d = 0;
  for (std::size_t m = 0; m < named; ++m) d += entities.entities[tip.unknown[m]].intelligence();
  const SnitchTerms& terms = snitch_terms[static_cast<std::size_t>(buyer)];
  const std::int32_t e = (terms.like - terms.fear + 256) / 2;
  if (e < 81) return d / 4;
  if (e > 111) return 2 * (d / 4);
  return d / 4 + d / 8;
}

// Every refusal comes before the first change, so -1 means nothing was touched. A free tip still
// uses up the week.
std::int32_t World::pay_snitch(std::int32_t buyer, std::int32_t target) {
  const std::int32_t price = snitch_offer(buyer, target);
  if (price < 0 || !snitch_available(buyer)) return -1;
  GangRecord& b = gangs[static_cast<std::size_t>(buyer)];
  if (gangs[static_cast<std::size_t>(target)].active == 0 || b.cash < price) return -1;
  b.cash -= price;
  snitch_paid_week[static_cast<std::size_t>(buyer)] = week + 1;
  const SnitchTip tip = snitch_tip(*this, buyer, target);
  const auto bit = static_cast<std::uint8_t>(1u << buyer);
  int count = 0;
  for (const std::uint64_t i : tip.roster) {
    if (tip.limit != 0 && count >= tip.limit) break;
    Entity& e = entities.entities[i];
    // Men already known do not count towards the limit. This also skips the second entry of a man
    // listed twice, as his bit was set at the first.
    if ((e.known_by & bit) != 0) continue;
    e.known_by = static_cast<std::uint8_t>(e.known_by | bit);
    ++count;
  }
  sim_log("knownness: g%zu paid the snitch $%d - %d of g%zu's hoods named (quality %u, %zu were unknown)",
          static_cast<std::size_t>(buyer), price, count, static_cast<std::size_t>(target),
          static_cast<unsigned>(snitch_terms[static_cast<std::size_t>(buyer)].quality), tip.unknown.size());
  return count;
}

}  // namespace vyr::core
