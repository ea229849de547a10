// Prices of bribes by office and the officials' dispositions.

#include "core/law/justice_system.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

constexpr std::int32_t kClassMayor = 32;
constexpr std::int32_t kClassChief = 33;
constexpr std::int32_t kClassDirector = 34;
constexpr std::int32_t kClassJudge = 21;
constexpr std::int32_t kClassAttorney = 22;
constexpr std::int32_t kClassPoliceman = 17;
constexpr std::int32_t kClassInvestigator = 18;

bool suspect_of_gang(const World& w, const CrimeCase& c, int gang) {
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
      return 0;
  }
}

int World::office_disposition(std::int32_t klass, std::uint32_t target, int gang) const {
  if (gang < 0 || gang > 3) return 128;
  const auto g = static_cast<std::size_t>(gang);
  if (klass == kClassMayor) return (city_hall.mayor_like[g] - city_hall.mayor_fear[g] + 256) / 2;
  if (klass == kClassChief) return city_values.chief.disposition(gang);
  if (klass == kClassDirector) return city_values.fbi.disposition(gang);
  const Entity* e = entities.find(target);
  return e != nullptr ? e->disposition(gang) : 128;
}

const CrimeCase* World::case_of_official(std::uint32_t person, bool judge) const {
  if (person == 0) return nullptr;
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
  const std::int64_t plain_police = a * entry(113, 500) / 255 + entry(112, 500);
  switch (klass) {
    case kClassInvestigator:
      if (target != 0) {
        for (const CrimeCase& c : justice.cases) {
          if (!c.police() || c.investigator != target) continue;
          if (suspect_of_gang(*this, c, gang)) return entry(111, 3000) * (a + c.evidence) / 510 + entry(110, 2000);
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
      return a * entry(109, 300) / 255 + entry(108, 300);
  }
}

std::int64_t World::offer_bribe_to_office(std::int32_t office, int gang, std::uint32_t target) const {
  return offer_bribe(office_class(office), target, gang);
}

}  // namespace vyr::core
