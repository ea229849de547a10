// Bribes of officials: prices by office, the lawyer's order and what
// happens when he reaches his man.

#include <algorithm>

#include "core/law/justice_system.h"
#include "core/orders/order_system.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Prices a bribe by the official's class and by how he stands toward the gang, sends the gang's
// lawyer with it, and settles the outcome on arrival. bribe_official turns an office number into a
// class, quotes a price and files an order; resolve_bribe later takes that order and works out
// disposition and price afresh, so the state of the world at arrival decides. A refusal hardens
// the official and may lead to a bribery report, while an accepted bribe bends a case of his or,
// failing that, his feelings. Gang numbers 0 to 3 index the byte arrays.
constexpr std::int32_t kClassMayor = 32;
constexpr std::int32_t kClassChief = 33;
constexpr std::int32_t kClassDirector = 34;
constexpr std::int32_t kClassJudge = 21;
constexpr std::int32_t kClassAttorney = 22;
constexpr std::int32_t kClassPoliceman = 17;
constexpr std::int32_t kClassInvestigator = 18;

// The classes whose bribe goes to a person of the store.
bool person_class(std::int32_t klass) {
  return klass == kClassPoliceman || klass == kClassInvestigator || klass == kClassJudge || klass == kClassAttorney;
}

// Gang g owns bit g, so gang 2 adds 4 to the mask. The other bits stay, which lets one official
// carry the marks of several gangs.
bool set_bit(std::uint8_t& mask, int g) {
  mask = static_cast<std::uint8_t>(mask | (1u << g));
  return true;
}

// The bytes a bribe works on: the person's, the mayor's or the chief's;
// none for an office without a person of its own.
struct OfficialBytes {
  // All five are filled together or stay null together, so a test of like also covers fear,
  // loyalty and reported_by.
  std::uint8_t* like = nullptr;
  std::uint8_t* fear = nullptr;
  std::uint8_t* loyalty = nullptr;
  std::uint8_t* reported_by = nullptr;
  std::uint8_t* bribed_by = nullptr;
};

bool suspect_of_gang(const World& w, const CrimeCase& c, int gang) {
  // Ids that no longer resolve are passed over. A dead suspect still counts if he is found, as
  // alive is not tested here.
  for (const std::uint32_t id : c.suspects) {
    const Entity* e = w.entities.find(id);
    if (e != nullptr && e->gang == gang) return true;
  }
  return false;
}

}  // namespace

std::int32_t office_class(std::int32_t office) {
  switch (office) {
    case 0:
      return kClassMayor;
    case 1:
      return kClassChief;
    case 2:
      return kClassJudge;
    case 3:
      return kClassAttorney;
    case 4:
      return kClassDirector;
    default:
      // An unknown office gives 0, which matches no class and so falls to the default price in
      // offer_bribe.
      return 0;
  }
}

int World::office_disposition(std::int32_t klass, std::uint32_t target, int gang) const {
  // 128 is the middle of the scale; it also stands in below for a person who cannot be found.
  if (gang < 0 || gang > 3) return 128;
  const auto g = static_cast<std::size_t>(gang);
  // Two bytes fold into 0 to 255: like 200 and fear 56 give (200 - 56 + 256) / 2 = 200. A high
  // figure works against the gang, since it raises the price and can make resolve_bribe refuse.
  if (klass == kClassMayor) return (city_hall.mayor_like[g] - city_hall.mayor_fear[g] + 256) / 2;
  if (klass == kClassChief) return city_values.chief.disposition(gang);
  if (klass == kClassDirector) return city_values.fbi.disposition(gang);
  const Entity* e = entities.find(target);
  return e != nullptr ? e->disposition(gang) : 128;
}

const CrimeCase* World::case_of_official(std::uint32_t person, bool judge) const {
  // Id 0 means nobody; without this test it would match a case whose judge or attorney field is 0.
  if (person == 0) return nullptr;
  // Jurisdiction 0 is searched in full before 1, so an official with cases in both is tied to the
  // one in 0. The result points into the case list and lasts only as long as that list is left
  // alone.
  for (const int jurisdiction : {0, 1}) {
    for (const CrimeCase& c : justice.cases) {
      if (c.jurisdiction != jurisdiction) continue;
      if ((judge ? c.judge : c.attorney) == person) return &c;
    }
  }
  return nullptr;
}

std::int64_t World::offer_bribe(std::int32_t klass, std::uint32_t target, int gang) const {
  const std::int64_t a = office_disposition(klass, target, gang);
  auto entry = [&](std::size_t n, std::int32_t fallback) { return static_cast<std::int64_t>(constant_entry(n, fallback)); };
  // Products are taken before the division because the arithmetic is in integers. With the
  // fallback figures a disposition of 128 costs 128 * 500 / 255 + 500 = 750.
  const std::int64_t plain_police = a * entry(113, 500) / 255 + entry(112, 500);
  switch (klass) {
    case kClassInvestigator:
      if (target != 0) {
        for (const CrimeCase& c : justice.cases) {
          if (!c.police() || c.investigator != target) continue;
          // Disposition and evidence weigh equally: with the fallbacks, 128 and 127 give 3000 *
          // 255 / 510 + 2000 = 3500.
          if (suspect_of_gang(*this, c, gang)) return entry(111, 3000) * (a + c.evidence) / 510 + entry(110, 2000);
          // The first police case of this investigator settles the matter; if the gang has no
          // suspect in it, later cases are not tried and the plain price holds.
          break;
        }
      }
      return plain_police;
    case kClassPoliceman:
      return plain_police;
    case kClassJudge:
    case kClassAttorney: {
      const bool judge = klass == kClassJudge;
      const CrimeCase* c = case_of_official(target, judge);
      if (c != nullptr && suspect_of_gang(*this, *c, gang)) {
        std::int64_t sentence = 0;
        if (crime_tables != nullptr && c->kind < crime_tables->size()) {
          sentence = (*crime_tables)[c->kind].sentence() & 0xFF;
        }
        const std::int64_t e = judge ? entry(100, 10000) : entry(96, 5000);
        const std::int64_t d = judge ? entry(101, 20000) : entry(97, 3000);
        // Three parts share the divisor 765, which is 3 * 255; a sentence of 15 weighs as much as
        // a disposition of 255. For a judge with sentence 5, disposition 128 and evidence 42, the
        // fallbacks give 255 * 20000 / 765 + 10000 = 16666.
        return (17 * sentence + a + c->evidence) * d / 765 + e;
      }
      const std::int64_t b = judge ? entry(102, 4000) : entry(98, 2000);
      const std::int64_t s = judge ? entry(103, 8000) : entry(99, 2000);
      return a * s / 255 + b;
    }
    case kClassMayor:
      return a * entry(105, 10000) / 255 + entry(104, 10000);
    case kClassChief:
      return entry(119, 10000) * a / 255 + entry(118, 10000);
    default:
      // The director is priced here too, from 300 up to 600 with the fallbacks as disposition goes
      // from 0 to 255.
      return a * entry(109, 300) / 255 + entry(108, 300);
  }
}

std::int64_t World::offer_bribe_to_office(std::int32_t office, int gang, std::uint32_t target) const {
  // Target and gang change places between the two signatures, so mind the order when adding a
  // call.
  return offer_bribe(office_class(office), target, gang);
}

CellPos World::chief_office_cell() const {
  const OfficeRecord unset{};
  // The office record counts only when new_game is 0 and it differs from a blank record; otherwise
  // the first justice post is used. Callers test for negative coordinates before they use the
  // result.
  if (new_game == 0 && office_a != unset) return {office_a.x, office_a.y};
  const JusticePost& post = justice.posts[0];
  if (post.x >= 0 && post.y >= 0) return {post.x, post.y};
  return {};
}

bool World::bribe_official(int gang, std::int32_t office, std::uint32_t target) {
  if (gang < 0 || gang > 3 || static_cast<std::size_t>(gang) >= gangs.size()) return false;
  const std::uint32_t lawyer_id = gangs[static_cast<std::size_t>(gang)].lawyer_id;
  const Entity* lawyer = entities.find(lawyer_id);
  if (lawyer == nullptr || lawyer->alive == 0) return false;
  const std::int32_t klass = office_class(office);
  Order order;
  order.kind = order_kind::kBribeOfficial;
  order.flags = 0;
  order.setup_class = static_cast<std::uint8_t>(klass);
  order.source = Order::kSystemSource;
  auto aim_at = [&order](CellPos at) {
    // A negative coordinate must not reach the casts, where -1 would become 65535; the order keeps
    // its default target instead.
    if (at.x < 0 || at.y < 0) return;
    order.target_x = static_cast<std::uint16_t>(at.x);
    order.target_y = static_cast<std::uint16_t>(at.y);
  };
  // Only a person, the chief and the mayor give the order a cell. The director's order leaves here
  // without one, and resolve_bribe then skips its cell test.
  if (person_class(klass)) {
    const Entity* official = entities.find(target);
    if (official == nullptr || official->alive == 0 || official->category != kCategoryPerson) return false;
    order.target_tag = official->tag;
    order.target_entity = target;
    // The lawyer is sent to the official's home cell, not to where he stands now.
    aim_at({official->home_x, official->home_y});
  } else if (klass == kClassChief) {
    aim_at(chief_office_cell());
  } else if (klass == kClassMayor) {
    aim_at(city_hall_cell());
  }
  const std::int64_t price = offer_bribe(klass, target, gang);
  // The order holds 32 bits, so the price is clamped to fit, while order_blocker below gets the
  // full figure.
  order.amount = static_cast<std::int32_t>(std::clamp<std::int64_t>(price, INT32_MIN, INT32_MAX));
  if (order_blocker(gang, order.kind, price) != 0) return false;
  const std::uint64_t index = entity_index(lawyer_id);
  // While halted is set the order goes straight into the gang's row, where a result of 0 means
  // success; otherwise it is pushed to the order system.
  if (halted != 0) return set_row_order(static_cast<std::size_t>(gang), index, order, nullptr) == 0;
  orders.push_order(index, order);
  return true;
}

void World::sway_case(int gang, std::uint32_t attorney) {
  if (gang < 0 || gang > 3) return;
  const CrimeCase* c = case_of_official(attorney, false);
  if (c == nullptr) return;
  int side = -1;
  // The lowest-numbered gang with a suspect in the case becomes the side that the marks favour;
  // with no such gang nothing is marked.
  for (int g = 0; g < 4 && side < 0; ++g) {
    if (suspect_of_gang(*this, *c, g)) side = g;
  }
  if (side < 0) return;
  const auto mine = static_cast<std::uint8_t>(gang + 1);
  const auto mark = static_cast<std::uint8_t>(side + 1);
  for (const std::uint32_t id : c->witnesses) {
    // Marks hold gang number plus one. If gang 2 bribes and the side is gang 0, witnesses get 1,
    // except those already marked 3, who stay with the briber. The jury follows the same rule.
    if (Entity* e = entities.find(id); e != nullptr && e->witness_mark != mine) e->witness_mark = mark;
  }
  for (const std::uint32_t id : c->jury) {
    if (Entity* e = entities.find(id); e != nullptr && e->juror_mark != mine) e->juror_mark = mark;
  }
}

int World::resolve_bribe(std::uint64_t lawyer_index, const Order& order) {
  // The result is 0 when nothing takes place, 1 when the bribe is paid and 2 when it is refused.
  if (lawyer_index >= entities.size()) return 0;
  Entity& lawyer = entities.entities[lawyer_index];
  const int g = lawyer.gang;
  if (g < 0 || g > 3 || static_cast<std::size_t>(g) >= gangs.size()) return 0;
  const std::int32_t klass = order.setup_class;
  const std::uint32_t target = order.target_entity;
  Entity* person = person_class(klass) ? entities.find(target) : nullptr;
  if (person_class(klass) && (person == nullptr || person->alive == 0)) return 0;
  if (const CellMap* m = city_map(); m != nullptr && order.has_target_cell()) {
    const Cell* at = m->cell_at(order.target_x, order.target_y);
    if (at == nullptr || at->kind < 1 || at->kind > 10) return 0;
  }
  const auto gi = static_cast<std::size_t>(g);
  OfficialBytes bytes;
  // A target of the director's class may be missing, so it is looked up without the living-person
  // test above.
  if (person == nullptr && klass != kClassMayor && klass != kClassChief) person = entities.find(target);
  if (klass == kClassMayor) {
    bytes = {&city_hall.mayor_like[gi], &city_hall.mayor_fear[gi], &city_hall.mayor_loyalty[gi],
             &city_hall.mayor_reported_by, &mayor_contact.bribed_by};
  } else if (klass == kClassChief) {
    OfficialDisposition& chief = city_values.chief;
    bytes = {&chief.like[gi], &chief.fear[gi], &chief.loyalty[gi], &chief.reported_by, &chief.bribed_by};
  } else if (klass != kClassDirector && person != nullptr) {
    bytes = {&person->like[gi], &person->fear[gi], &person->loyalty[gi], &person->reported_by, &person->bribed_by};
  }
  const std::uint32_t official = person != nullptr ? target : 0;

  const int d = office_disposition(klass, target, g);
  // The lawyer's intelligence sets the limit: at 80 he wins over a disposition of 128 but is
  // refused at 129.
  const bool refused = d > lawyer.intelligence() + 48;
  const std::uint8_t extra = klass == kClassMayor ? mayor_contact.flag : (klass == kClassChief ? city_values.flag : 0);
  // The event is queued before the outcomes part, so a refusal and a success both raise one.
  orders.queue_bribe_event(lawyer_index, !refused, official, extra);

  if (refused) {
    if (bytes.like != nullptr) {
      *bytes.like = static_cast<std::uint8_t>(std::min(255, *bytes.like + 16));
      // A loyalty above 200 makes the refusing official report the attempt. The crime is placed
      // where he stands, or at the office of the mayor or chief, with the lawyer's own cell as
      // fallback.
      if (*bytes.loyalty > 200) {
        CellPos at{lawyer.x, lawyer.y};
        if (person != nullptr) {
          at = {person->x, person->y};
        } else {
          const CellPos office = klass == kClassChief ? chief_office_cell() : city_hall_cell();
          if (office.x >= 0 && office.y >= 0) at = office;
        }
        justice.report_crime(crime_kind::kBribery, entities, lawyer_index, official, static_cast<std::uint16_t>(at.x),
                             static_cast<std::uint16_t>(at.y), city_map(), rng.get());
        set_bit(*bytes.reported_by, g);
      }
    }
    sim_log("bribe: g%zu's lawyer refused by class %d (idx1 %u)", gi, klass, target);
    return 2;
  }

  bool swayed = false;
  if (klass == kClassInvestigator && target != 0) {
    for (CrimeCase& c : justice.cases) {
      // Only a case still under investigation can be dropped this way, and one bribe drops one
      // case.
      if (c.investigator != target || c.stage != case_status::kInvestigating) continue;
      sim_log("justice: crime #%u dropped, the investigator was bribed", c.id);
      c.stage = case_status::kDropped;
      c.weeks_left = 1;
      swayed = true;
      break;
    }
  } else if (klass == kClassJudge) {
    if (const CrimeCase* found = case_of_official(target, true)) {
      // The search hands back a const case, so it is fetched again by id in order to change it.
      CrimeCase& c = *justice.find_case(found->id);
      sim_log("justice: crime #%u dropped, the judge was bribed", c.id);
      c.stage = case_status::kDropped;
      c.weeks_left = 1;
      swayed = true;
    }
  } else if (klass == kClassAttorney && case_of_official(target, false) != nullptr) {
    sway_case(g, target);
    swayed = true;
  }
  // Feelings move only when no case was swayed: like 200 falls to 160, and fear 240 would reach
  // 264 but stops at 255.
  if (!swayed && bytes.like != nullptr) {
    *bytes.like = static_cast<std::uint8_t>(*bytes.like * 80 / 100);
    *bytes.fear = static_cast<std::uint8_t>(std::min(255, *bytes.fear * 110 / 100));
  }
  // The price is worked out anew after the changes above, so moving this line up could alter the
  // sum paid; order.amount is not read.
  const std::int64_t paid = offer_bribe(klass, target, g);
  GangRecord& gang = gangs[gi];
  gang.cash -= paid;
  gang.bribes_total += paid;
  if (bytes.bribed_by != nullptr) set_bit(*bytes.bribed_by, g);
  sim_log("bribe: g%zu's lawyer bribes class %d (idx1 %u), paid %lld", gi, klass, target, static_cast<long long>(paid));
  return 1;
}

}  // namespace vyr::core
