// The week's news as the rollover writes it: the digest of deaths and the
// race for mayor, the obituaries, the court and incident lists, the lead and
// death-toll stories and the front page.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "core/news/business_types.h"
#include "core/news/news_text.h"
#include "core/world/place_phrases.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// Turns the world's state at the weekly rollover into newspaper text. NewsDigest::update_week
// compares this week's dead and the race for mayor with what the digest kept from last week.
// write_weekly_newspaper fills story slot 0 with the lead, or slot 1 with the death toll, and
// news_week_stories fills slot 3 with a court story along with the court and incident lists. The
// court story gives way to slot 0, so the lead has to be written first for the same week.
// front_page_headline then picks one story by a fixed priority, down to a stock headline.
// Milestone masks, succession notes and the week's arrests are used up on the way, so running a
// step twice does not give the same paper.
constexpr std::uint8_t kBombing = 25;
constexpr std::uint8_t kKilling = 26;
constexpr std::uint8_t kArson = 28;
constexpr std::uint8_t kCauseExplosion = 0;
constexpr std::uint8_t kCauseFire = 1;
constexpr std::uint8_t kCauseGunfight = 2;
constexpr std::size_t kStoryLine = 256;  // story lines and sub-headlines
// A size that includes the closing zero, as cut counts it, so an obituary holds at most 399
// characters.
constexpr std::size_t kObituaryLine = 400;
constexpr std::size_t kNewDeadShown = 8;
constexpr std::size_t kTollCasualties = 8;
constexpr std::size_t kVerdictNamesShown = 10;
constexpr int kCrimeWave = 9;            // bombings or killings in the news
// Payrolls must exceed this: a sum of exactly 100 does not count as corruption.
constexpr std::int32_t kCorruptPayroll = 100;
const char* const kNoCharge = "crimes against the community";

// The text as a fixed buffer of `size` bytes keeps it.
std::string cut(std::string text, std::size_t size) {
  // One byte is kept for the closing zero, so with a size of 256 a text of 255 characters passes
  // whole and one of 256 loses its last. The size must be at least 1, as size - 1 would wrap at
  // zero.
  if (text.size() >= size) text.resize(size - 1);
  return text;
}

std::string cut_line(std::string text) { return cut(std::move(text), kStoryLine); }

// Kinds 1 to 10 count as a building. A null cell does not, so the result of cell_of can be passed
// straight in.
bool building_kind(const Cell* cell) { return cell != nullptr && cell->kind >= 1 && cell->kind <= 10; }

// The cell at (x, y) of the world's map; null without a map or off it.
const Cell* cell_of(const World& world, std::int64_t x, std::int64_t y) {
  const CellMap* map = world.city_map();
  // The range is tested before the casts to 32 bits. Without it a negative or very large
  // coordinate would wrap and name some other cell of the map.
  if (map == nullptr || x < 0 || y < 0 || x > 0xFFFFFFFF || y > 0xFFFFFFFF) return nullptr;
  return map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// Null covers three cases at once: an unknown id, an entity that is not a person, and a dead
// person.
const Entity* living_person(const World& world, std::uint32_t id) {
  const Entity* e = world.entities.find(id);
  return e != nullptr && e->category == kCategoryPerson && e->alive != 0 ? e : nullptr;
}

// The lowest human gang among the first four, or -1 when there is none. No owned cell has gang -1,
// so rival_site_nearby then treats each owner as a rival.
std::int32_t human_gang(const World& world) {
  for (std::size_t g = 0; g < world.gangs.size() && g < 4; ++g) {
    if (world.gangs[g].human != 0) return static_cast<std::int32_t>(g);
  }
  return -1;
}

// The per-gang figures in this code are arrays of four, so loops bounded by this count stay inside
// them even if the world holds more gangs.
std::size_t gang_count(const World& world) { return std::min<std::size_t>(world.gangs.size(), 4); }

// The lawyers' payrolls as the F.B.I. last counted them, over the gangs
// whose lawyer is a living man of the gang.
std::int64_t lawyers_payroll(const World& world) {
  std::int64_t sum = 0;
  for (std::size_t g = 0; g < gang_count(world); ++g) {
    const Entity* lawyer = living_person(world, world.gangs[g].lawyer_id);
    // A lawyer who now belongs to another gang adds nothing, although the gang's lawyer_id still
    // names him.
    if (lawyer != nullptr && lawyer->gang == static_cast<std::int32_t>(g)) sum += world.city_hall.payroll_count[g];
  }
  return sum;
}

// Bombings and killings of the police's cases still in the news.
bool crime_wave(const World& world) {
  int bombings = 0;
  int killings = 0;
  for (const CrimeCase& c : world.justice.cases) {
    // Cases of other jurisdictions and cases whose freshness has run down to 0 do not count.
    if (c.jurisdiction != 0 || c.freshness == 0) continue;
    if (c.kind == kBombing) ++bombings;
    if (c.kind == kKilling) ++killings;
  }
  // Each kind has to reach nine by itself: eight bombings and eight killings together are no crime
  // wave.
  return bombings >= kCrimeWave || killings >= kCrimeWave;
}

// Null when no case has the serial. charge_phrase accepts that and falls back to a general
// wording, while the verdict loop skips the event.
const CrimeCase* case_by_serial(const World& world, std::uint32_t serial) {
  for (const CrimeCase& c : world.justice.cases) {
    if (c.id == serial) return &c;
  }
  return nullptr;
}

std::string row_street_caps(const World& world, std::int64_t y) {
  const CellMap* map = world.city_map();
  if (map == nullptr) return {};
  // The division turns a cell row into a block row, which is what the street names are indexed by.
  // Without a map or a name the result is empty.
  const std::string* name = street_name_or_default(*map, StreetAxis::kRow, y / kBlockCells);
  return name != nullptr ? to_upper_latin1(*name) : std::string{};
}

// A weekly milestone: the thresholds of one figure, lowest first, with the
// mask bit each one sets.
struct Milestone {
  // Bits must grow with the thresholds, because milestone_winner compares gangs by the numeric
  // value of their bits. The lists for territory, worth, takings and hoods share one mask per
  // gang, so no two of them may use the same bit.
  std::uint32_t bit;
  std::int64_t threshold;
};

// Marks every taking-part gang's new milestones as reported and returns the
// gang whose new bits are largest (the lower gang on a tie), -1 for none;
// `top` receives the winner's highest new milestone.
std::int32_t milestone_winner(World& world, const std::array<std::int64_t, 4>& figure,
                              const std::vector<Milestone>& steps, Milestone& top) {
  std::int32_t winner = -1;
  std::uint32_t best = 0;
  for (std::size_t g = 0; g < gang_count(world); ++g) {
    const std::uint32_t boss = world.boss_ids[g];
    // A gang whose boss is dead or not found sits out and marks nothing, so its milestones can
    // still be reported later. A boss id of 0 does not exclude the gang.
    if (boss != 0 && living_person(world, boss) == nullptr) continue;
    std::uint32_t bits = 0;
    for (const Milestone& m : steps) {
      if (figure[g] >= m.threshold) bits |= m.bit;
    }
    // Only bits not yet in the gang's mask count. With the territory steps and a share of 30, bits
    // is 1 | 2 = 3; if the mask already holds 1, fresh is 2 and the story quotes 25 percent.
    const std::uint32_t fresh = bits & ~world.milestone_masks[g];
    // The mask is updated for the gangs that lose the comparison too, so a milestone beaten to the
    // headline is not brought up again the next week.
    world.milestone_masks[g] |= fresh;
    // Strictly greater, so that the earlier gang keeps the win when two are equal.
    if (fresh > best) {
      best = fresh;
      winner = static_cast<std::int32_t>(g);
    }
  }
  if (winner >= 0) {
    for (const Milestone& m : steps) {
      // No early exit: the steps run from lowest to highest, so the last match left in top is the
      // highest new one.
      if ((best & m.bit) != 0) top = m;
    }
  }
  return winner;
}

std::string format_line(const char* format, const std::string& a, const std::string& b) {
  char buffer[kStoryLine];
  return format_text(buffer, format, a.c_str(), b.c_str());
}

std::string format_line(const char* format, const std::string& a, std::int64_t figure) {
  char buffer[kStoryLine];
  // The formats print the figure with %i, which takes an int, so the 64-bit value must be narrowed
  // before it is passed as a variable argument.
  return format_text(buffer, format, a.c_str(), static_cast<int>(figure));
}

}  // namespace

// --- the digest

void NewsDigest::update_week(NewsDigest& d, World& world) {
  std::vector<std::uint32_t> dead;
  for (const Entity& e : world.entities.entities) {
    if (e.category == kCategoryPerson && e.alive == 0) dead.push_back(e.tag);
  }
  const auto n = static_cast<std::int32_t>(dead.size());
  // A negative previous_dead means there is no earlier count. That first update reports no new
  // deaths instead of all who ever died. Afterwards it is the difference: 12 before and 15 now
  // gives 3.
  d.new_deaths = d.previous_dead < 0 ? 0 : n - d.previous_dead;
  d.new_dead_tags.clear();
  if (d.previous_dead >= 0) {
    // A sorted copy serves the binary search, while dead_tags itself stays in entity order.
    std::vector<std::uint32_t> known = d.dead_tags;
    std::sort(known.begin(), known.end());
    for (const std::uint32_t tag : dead) {
      // Limits only the list of tags; new_deaths still holds the full number.
      if (d.new_dead_tags.size() >= kNewDeadShown) break;
      if (!std::binary_search(known.begin(), known.end(), tag)) d.new_dead_tags.push_back(tag);
    }
  }
  // The stored count and tags are replaced only after the comparison above, which needs last
  // week's values.
  d.previous_dead = n;
  d.dead_tags = std::move(dead);

  const CityHall& hall = world.city_hall;
  const std::int32_t m = hall.hall_gang;
  const std::uint32_t mayor = hall.mayor;
  std::uint8_t candidates = 0;
  for (int g = 0; g < 4; ++g) {
    // One bit per gang in the race: gangs 0 and 2 running give 5.
    if (hall.in_race[g] != 0) candidates = static_cast<std::uint8_t>(candidates | (1u << g));
  }
  const bool running = hall.race_on != 0;
  const bool was_running = d.race_flag != 0;
  // The hall must now belong to a gang other than last week's. Falling back to no gang, with m
  // negative, does not count as a change here.
  d.mayor_gang_changed = m >= 0 && m != d.hall_gang;
  // With last week's bits 3 (gangs 0 and 1) and candidates 6 (gangs 1 and 2), gained is 4 for gang
  // 2 and dropped is 1 for gang 0. A gang can never be in both.
  const auto gained = static_cast<std::uint8_t>(candidates & ~d.race_bits);
  const auto dropped = static_cast<std::uint8_t>(d.race_bits & ~candidates);
  d.entered = gained;
  d.result = 0;
  d.new_mayor = 0;
  if (!was_running && running) {
    // election_headlines words 2 as an election caused by the mayor's death and 1 as an ordinary
    // one.
    d.election_called = hall.race_reason != 0 ? 2 : 1;
    d.left = dropped;
  } else {
    d.election_called = 0;
    if (was_running && !running) {
      // When the race is over, candidates whose flags were cleared have not withdrawn, so none are
      // reported as leaving.
      d.left = 0;
      if (d.mayor_gang_changed) {
        // Result 1 means the hall passed to a different gang, 2 that the holder stayed, and 3 that
        // a mayor without a gang is new. With no gang in the hall, the mayor's id decides between
        // 2 and 3.
        d.result = 1;
      } else if (m < 0) {
        d.result = mayor != 0 && mayor == d.mayor ? 2 : 3;
        d.new_mayor = static_cast<std::int32_t>(mayor);
      } else {
        d.result = 2;
      }
    } else {
      d.left = dropped;
    }
  }
  // This week's state is stored last, as the tests above compare against the old values. It
  // becomes the baseline for the next update.
  d.race_flag = hall.race_on;
  d.race_bits = candidates;
  d.mayor = mayor;
  d.hall_gang = m;
  d.restored = 0;
}

// --- texts of cases

std::string join_phrases(const std::string& first, const std::string& second) {
  // Avoids a leading blank when there is no place phrase.
  return first.empty() ? second : first + " " + second;
}

// Words a case so that it fits after "in connection with" or "guilty of". A null case, an unlisted
// kind and a killing whose victim has no name all come out as the general charge.
std::string charge_phrase(const World& world, const CrimeCase* crime) {
  if (crime == nullptr) return kNoCharge;
  switch (crime->kind) {
    case kBombing:
      return "the bombing " +
             join_phrases(place_phrase(world, crime->x, crime->y, 3), world.place_in_sentence(crime->x, crime->y));
    case kKilling: {
      const std::string name = world.news_case_name(crime->victim);
      return name.empty() ? kNoCharge : "the death of " + name;
    }
    case kArson:
      return "an arson attack " +
             join_phrases(place_phrase(world, crime->x, crime->y, 4), world.place_in_sentence(crime->x, crime->y));
    case 37:
      return "the alleged evasion of taxes";
    case 41:
      return "the alleged corruption of officials";
    default:
      if (crime->kind >= 44 && crime->kind <= 58) return "illegal activities in contravention of the law";
      return kNoCharge;
  }
}

// --- the week's lists

void World::news_obituaries() {
  obituaries.clear();
  const std::vector<DeathEntry>& dead = week_stats.deaths;
  // A week without deaths leaves the list empty, without even the heading.
  if (dead.empty()) return;
  obituaries.push_back("The following people lost their lives in the previous week");
  // Looks among the bosses recorded for the start of the week and not in boss_ids, where a dead
  // boss may already have been replaced by his successor.
  const auto recorded_boss = [&](std::uint32_t id) {
    return std::find(std::begin(week_start_bosses), std::end(week_start_bosses), id) != std::end(week_start_bosses);
  };
  // Two passes over the same list put the bosses first and everyone else after them, each group in
  // the order of the deaths.
  for (const bool bosses : {true, false}) {
    for (const DeathEntry& d : dead) {
      // Ids are one higher than the entity's index. Id 0 and ids past the end are dropped here,
      // which keeps the id - 1 lookup below within the array.
      if (d.person_id == 0 || d.person_id > entities.size() || recorded_boss(d.person_id) != bosses) continue;
      const Entity& e = entities.entities[d.person_id - 1];
      const std::string name = news_person_name(d.person_id);
      const std::string where = place_in_sentence(e.x, e.y);
      std::string line;
      if (building_kind(cell_of(*this, e.x, e.y))) {
        // Only explosions and fires are named; a gunfight or any other cause reads as "incident".
        const char* what = d.cause == kCauseExplosion ? "explosion" : d.cause == kCauseFire ? "fire" : "incident";
        line = name + ", killed in the " + what + " " + place_phrase(*this, e.x, e.y, 2) + " " + where;
      } else {
        line = name + ", killed in the incident " + where;
      }
      obituaries.push_back(cut(std::move(line), kObituaryLine));
    }
  }
}

// Rebuilds the court and incident lists and offers one boss's arrest or verdict as the court
// story. Arrests are read before verdicts, so an arrested boss takes the headline ahead of a
// convicted one.
void World::news_week_stories() {
  NewsStory& court = news_stories[3];
  const NewsStory& lead = news_stories[0];
  court = NewsStory{};
  court.week = static_cast<std::int32_t>(week);
  court_lines.clear();
  incident_lines.clear();
  justice.age_report_marks();
  // Reads both slots afresh at each call. The first boss found therefore closes the slot to later
  // ones, and a lead story keeps it closed from the start.
  const auto story_free = [&] { return !court.present() && !lead.present(); };

  for (const WeekArrest& arrest : justice.week_arrests) {
    const CrimeCase* crime = case_by_serial(*this, arrest.case_serial);
    const std::string name = news_case_name(arrest.person);
    // An arrest without a printable name is left out entirely, headline included.
    if (name.empty()) continue;
    const std::string charge = charge_phrase(*this, crime);
    // A case that still carries a report mark after the ageing above is credited to a tip off. An
    // arrest whose case is gone uses the plain wording with the general charge.
    if (crime != nullptr && crime->report_mark != 0) {
      court_lines.push_back(cut_line("Following a tip off concerning " + charge + ", " + name + " was arrested"));
    } else {
      court_lines.push_back(cut_line(name + " was arrested in connection with " + charge));
    }
    if (is_gang_boss(arrest.person) && story_free()) {
      court.headline = "GANGLAND BOSS ARRESTED!";
      court.subline = cut_line(to_upper_latin1(name) + " TAKEN INTO CUSTODY ON \"TRUMPED UP\" CHARGES!");
      court.subject = static_cast<std::int32_t>(arrest.person);
    }
  }
  // Emptied so that the same arrests are not printed again next week.
  justice.week_arrests.clear();

  // Indexed by the verdict, like kVerdictStory below: 1 innocent, 2 guilty, 3 dropped. Entry 0
  // only fills the place, and both tables must keep the same order.
  static constexpr const char* kVerdictText[] = {"", " innocent! Jury declares not guilty of ", " found guilty of ",
                                                 " case dropped regarding "};
  struct VerdictStory {
    const char* headline;
    const char* tail;
  };
  static constexpr VerdictStory kVerdictStory[] = {
      {"", ""},
      {"CITY BENEFACTOR RELEASED!", " RELEASED AMID CLAIMS OF FALSE PROSECUTION!"},
      {"MOBSTER CONVICTED!", " SENT DOWN!"},
      {"MOBSTER CASE COLLAPSES!", " FREED!"},
  };
  for (const JusticeEvent& event : justice.week_events) {
    if (event.kind != JusticeEvent::kVerdict) continue;
    const CrimeCase* crime = case_by_serial(*this, event.case_serial);
    if (crime == nullptr) continue;
    const std::size_t n = crime->suspects.size();
    const std::uint8_t v = event.verdict;
    // With suspects, the verdict must be 1 to 3, which also bounds the two table lookups below.
    // Without suspects, only a void verdict makes a line.
    if (n >= 1 ? (v < 1 || v > 3) : v != DocketEntry::kVoid) continue;
    const std::string charge = charge_phrase(*this, crime);
    if (n == 0) {
      court_lines.push_back(cut_line("Case dropped regarding " + charge));
      continue;
    }
    if (n == 1) {
      court_lines.push_back(cut_line(news_case_name(crime->suspects[0]) + kVerdictText[v] + charge));
    } else {
      std::string line;
      for (std::size_t k = 0; k < n && k < kVerdictNamesShown; ++k) line += news_case_name(crime->suspects[k]) + ", ";
      court_lines.push_back(cut_line(line + kVerdictText[v] + charge + "."));
    }
    if (!story_free()) continue;
    // Goes through all suspects, not just the ten named in the line, and the first gang boss among
    // them gets the headline.
    for (const std::uint32_t id : crime->suspects) {
      if (id == 0 || !is_gang_boss(id)) continue;
      court.headline = kVerdictStory[v].headline;
      court.subline = cut_line(to_upper_latin1(news_case_name(id)) + kVerdictStory[v].tail);
      break;
    }
  }

  // Lists the cases of jurisdiction 0 before those of jurisdiction 1, keeping the case order
  // within each. Cases outside these two are not printed.
  for (const std::uint8_t jurisdiction : {0, 1}) {
    for (const CrimeCase& c : justice.cases) {
      if (c.jurisdiction != jurisdiction || c.freshness == 0) continue;
      if (c.kind != kBombing && c.kind != kKilling && c.kind != kArson) continue;
      const Entity* victim = entities.find(c.victim);
      // A victim who cannot be found counts as not dead, so a bombing or fire is then reported
      // without a casualty.
      const bool dead = victim != nullptr && victim->alive == 0;
      // A killing has no wording without a dead victim, so it gets no line.
      if (!dead && c.kind == kKilling) continue;
      const std::string where = place_in_sentence(c.x, c.y);
      const std::string at = place_phrase(*this, c.x, c.y, 2);
      const std::string kind = dead ? person_kind_name(c.victim) : std::string{};
      std::string line;
      if (c.kind == kBombing) {
        line = dead ? kind + " dies in explosion " + at + ", " + where : "Bomb explodes " + join_phrases(at, where);
      } else if (c.kind == kArson) {
        line = dead ? kind + " dies in fire " + at + ", " + where : "Fire blazes " + at;
      } else {
        line = at.empty() ? kind + " killed " + where : kind + " killed " + at + " " + where;
      }
      incident_lines.push_back(cut_line(std::move(line)));
    }
  }
}

// --- the lead stories

void World::set_lead_story(std::int32_t gang, const std::string& headline, const std::string& subline) {
  NewsStory& lead = news_stories[0];
  lead.headline = headline;
  lead.subline = subline;
  // The subject is the gang's present boss, or 0 when the gang is outside 0 to 3.
  lead.subject = gang >= 0 && gang < 4 ? static_cast<std::int32_t>(boss_ids[gang]) : 0;
}

// Tries the lead stories in order of weight: fates of gangs, a dead boss, the famous hitman, then
// milestones of territory, worth, weekly takings and hoods. Each step runs only while the lead is
// still free, so the order of the blocks is the priority.
void World::write_weekly_newspaper() {
  NewsStory& lead = news_stories[0];
  NewsStory& toll = news_stories[1];
  lead = NewsStory{};
  toll = NewsStory{};
  lead.week = toll.week = static_cast<std::int32_t>(week);
  const std::size_t gang_n = gang_count(*this);

  std::array<std::int64_t, 4> territory{}, worth{}, take{}, hoods{};
  const CellMap* map = city_map();
  for (std::size_t g = 0; g < gang_n; ++g) {
    if (map != nullptr) {
      // Counts the blocks where the gang's presence byte is not zero; how strong the presence is
      // makes no difference.
      for (const GangBytes& block : map->block_presence) territory[g] += block[g] != 0 ? 1 : 0;
    }
    worth[g] = gang_worth(g);
    if (g < economy_week.gang_lanes.size()) take[g] = economy_week.gang_lanes[g].legal + economy_week.gang_lanes[g].illegal;
  }
  for (const Entity& e : entities.entities) {
    if (e.category == kCategoryPerson && e.alive != 0 && e.gang >= 0 && static_cast<std::size_t>(e.gang) < gang_n)
      ++hoods[static_cast<std::size_t>(e.gang)];
  }
  for (std::size_t g = 0; g < gang_n; ++g) {
    // The accountant and the lawyer are not hoods. The test for a living man of the gang matches
    // the count above, so only someone who was counted is taken off. Of 52 living members with
    // both posts filled, 50 remain, which just reaches the first hoods milestone.
    for (const std::uint32_t id : {gangs[g].accountant_id, gangs[g].lawyer_id}) {
      const Entity* e = living_person(*this, id);
      if (e != nullptr && e->gang == static_cast<std::int32_t>(g)) --hoods[g];
    }
  }

  // Fates of the gangs: bankruptcies first, then successions.
  for (const std::uint8_t kind : {SuccessionNote::kBroke, SuccessionNote::kSuccessor}) {
    for (const SuccessionNote& note : succession_notes) {
      // The first note of a kind takes the lead. Bankruptcies come in the outer loop's first
      // round, so a succession is used only if no gang went broke.
      if (lead.present()) break;
      if (note.kind != kind) continue;
      lead.subject = static_cast<std::int32_t>(note.person_id);
      if (kind == SuccessionNote::kBroke) {
        lead.headline = "BROKE!";
        lead.subline = cut_line(to_upper_latin1(note.name) + " DECLARED BANKRUPT!");
      } else {
        lead.headline = "LOCAL WARLORD DEAD!";
        lead.subline = cut_line(to_upper_latin1(note.name) + " SEIZES CONTROL OF EX-MOBSTERS EMPIRE!");
      }
    }
  }

  // A boss among the week's dead.
  for (const DeathEntry& d : week_stats.deaths) {
    if (lead.present()) break;
    if (d.person_id == 0 || d.person_id > entities.size()) continue;
    std::int32_t gang = -1;
    // Finds the slot the dead man held at the start of the week. Should an id stand in two slots,
    // the higher one wins.
    for (std::int32_t slot = 3; slot >= 0 && gang < 0; --slot) {
      if (week_start_bosses[slot] == d.person_id) gang = slot;
    }
    if (gang < 0) continue;
    const Entity& e = entities.entities[d.person_id - 1];
    const std::string name = member_full_name(gang, d.person_id);
    const std::string street = row_street_caps(*this, e.y);
    lead.headline = "LOCAL WARLORD DEAD!";
    lead.subject = static_cast<std::int32_t>(d.person_id);
    // Inside a building the wording follows the cause, and a cause outside these three leaves the
    // sub-headline empty. Elsewhere the cause is not looked at.
    if (building_kind(cell_of(*this, e.x, e.y))) {
      if (d.cause == kCauseExplosion) lead.subline = format_line("%s DIES IN EXPLOSION ON %s", name, street);
      if (d.cause == kCauseFire) lead.subline = format_line("%s DIES IN FIRE ON %s", name, street);
      if (d.cause == kCauseGunfight) lead.subline = format_line("%s DIES IN GUNFIGHT ON %s", name, street);
    } else {
      lead.subline = format_line("%s KILLED ON %s", name, street);
    }
  }

  // The famous hitman on a gang's hiring list.
  for (std::size_t g = 0; g < gang_n && !lead.present(); ++g) {
    // He is recognised by look class 14 with both name indexes 0, all three together.
    for (const std::uint32_t id : hire_registers[g]) {
      const Entity* e = entities.find(id);
      if (e == nullptr || e->category != kCategoryPerson || e->look_class != 14 || e->first_name_index != 0 ||
          e->last_name_index != 0)
        continue;
      lead.headline = "LUCKY'S IN TOWN!";
      lead.subline = cut_line(member_full_name(static_cast<std::int32_t>(g), boss_ids[g]) +
                              " ENTICES TOP HITMAN TO JOIN GANG");
      lead.subject = static_cast<std::int32_t>(id);
      // Leaves only the inner loop; the outer one stops because the lead is now present.
      break;
    }
  }

  Milestone top{};
  const auto boss_caps = [&](std::int32_t g) { return member_full_name(g, boss_ids[g]); };
  if (!lead.present()) {
    // Counted once, from blocks of kinds 1 to 18, and kept in the world for later weeks. A count
    // of 0 is taken as not yet known.
    if (ordinary_blocks == 0 && map != nullptr) {
      for (std::size_t b = 0; b < map->block_count(); ++b) {
        const std::int32_t kind = map->block_kind_at(b);
        if (kind >= 1 && kind <= 18) ++ordinary_blocks;
      }
    }
    std::array<std::int64_t, 4> share{};
    // The 1 keeps the division below valid when nothing was counted, as without a map.
    const std::int64_t blocks = ordinary_blocks != 0 ? ordinary_blocks : 1;
    // Whole percents, rounded down: 24 blocks of 97 give 24, which misses the 25 percent
    // milestone.
    for (std::size_t g = 0; g < 4; ++g) share[g] = territory[g] * 100 / blocks;
    const std::int32_t g = milestone_winner(*this, share, {{1, 10}, {2, 25}, {4, 50}, {8, 75}}, top);
    if (g >= 0) {
      set_lead_story(g, "MOBSTER TAKES CONTROL!",
                     format_line("CITY HALL CLAIMS \"%s INFLUENCES %i%% OF CITY\"", boss_caps(g), top.threshold));
    }
  }
  // When an earlier story has the lead, this block and its milestone_winner call are skipped. The
  // masks for worth then stay unmarked, so those milestones are still new in a later week.
  if (!lead.present()) {
    // A gang worth 600000 with none of these bits set gains 16 | 32 | 64 = 112, and top holds
    // 500000, the highest of the three.
    const std::int32_t g = milestone_winner(*this, worth,
                                            {{16, 100000}, {32, 250000}, {64, 500000}, {128, 1000000},
                                             {256, 2500000}, {512, 5000000}, {1024, 10000000}},
                                            top);
    if (g >= 0) {
      const std::string amount = format_dollars(top.threshold);
      // The amount printed is the threshold passed, not the gang's real worth. The steps up to
      // 500000 share one headline, exactly 1000000 has its own, and the higher ones share the
      // last.
      if (top.threshold <= 500000) {
        set_lead_story(g, "THE GOOD LIFE!", format_line("FBI CLAIM THAT \"%s HAS %s STASHED AWAY\"!", boss_caps(g), amount));
      } else if (top.threshold == 1000000) {
        set_lead_story(g, "MAKING A MILLION!",
                       format_line("FBI CERTAIN THAT \"%s HAS MADE %s FROM CRIME\"!", boss_caps(g), amount));
      } else {
        set_lead_story(g, "ANOTHER MILLION!",
                       format_line("FBI BELIEVE THAT \"%s HAS MADE MORE THAN %s\"", boss_caps(g), amount));
      }
    }
  }
  if (!lead.present()) {
    const std::int32_t g = milestone_winner(*this, take,
                                            {{0x800, 10000}, {0x1000, 25000}, {0x2000, 50000}, {0x4000, 100000},
                                             {0x8000, 250000}, {0x10000, 500000}, {0x20000, 1000000}},
                                            top);
    if (g >= 0) {
      set_lead_story(g, "CRIME DOES NOT PAY?",
                     format_line("FBI CLAIM THAT %s \"TAKES MORE THAN %s EACH WEEK\"", boss_caps(g),
                                 format_dollars(top.threshold)));
    }
  }
  if (!lead.present()) {
    const std::int32_t g = milestone_winner(*this, hoods, {{0x40000, 50}, {0x80000, 75}, {0x100000, 100}}, top);
    if (g >= 0) {
      set_lead_story(g, "MOBSTER'S PRIVATE ARMY!",
                     format_line("%s EMPLOYS %i HOODS TO MAINTAIN CONTROL!", boss_caps(g), top.threshold));
    }
  }

  // The toll needs a week without a lead and at least eight deaths. That size test also covers the
  // indexing of the first eight entries below.
  if (!lead.present() && week_stats.deaths.size() >= kTollCasualties) {
    toll.headline = "VICTIMS OF HATE!";
    toll.subline = "THE LATEST DEATH TOLL IN THE GANG WARS";
    for (std::size_t k = 0; k < kTollCasualties; ++k)
      toll.people.push_back(static_cast<std::int32_t>(week_stats.deaths[k].person_id));
  }
  // The notes are dropped whether or not they were printed, so one that lost the lead does not
  // return next week.
  succession_notes.clear();
}

// --- the front page

bool World::election_headlines(const NewsDigest& digest, NewsStory& story) {
  // Fills the story from the first matching source and returns true; on false the story is as the
  // caller passed it. An election result outranks all else, including the week's lead.
  if (digest.result != 0) {
    std::string name;
    std::uint32_t subject = 0;
    // Only a new mayor without a gang is named himself. Otherwise the boss of the hall's gang is
    // named, or the gang when he has no name. If no gang holds the hall, the name stays empty and
    // the wording without a name is used.
    if (digest.result == 3 && digest.new_mayor != 0) {
      // The name is looked up by index, which is one less than the id.
      name = quoted_person_name(static_cast<std::uint64_t>(digest.new_mayor) - 1);
      subject = static_cast<std::uint32_t>(digest.new_mayor);
    } else if (const std::int32_t m = city_hall.hall_gang; m >= 0) {
      const std::uint32_t b = m <= 3 ? boss_ids[m] : 0;
      const std::string quoted = b != 0 ? quoted_person_name(b - 1) : std::string{};
      if (!quoted.empty()) {
        name = quoted;
      } else if (static_cast<std::size_t>(m) < gangs.size()) {
        name = gangs[static_cast<std::size_t>(m)].name;
      }
      subject = b;
    }
    // The story still needs a person as its subject, so the mayor stands in when none was found or
    // the one found no longer exists.
    if (subject == 0 || entities.find(subject) == nullptr) subject = city_hall.mayor;
    story.subject = static_cast<std::int32_t>(subject);
    if (digest.result == 2) {
      story.headline = "MAYOR RE-ELECTED!";
      story.subline = name.empty() ? "THE INCUMBENT ENTERS OFFICE FOR FURTHER TERM!"
                                   : cut_line(name + " ENTERS OFFICE FOR FURTHER TERM!");
    } else {
      story.headline = "NEW MAYOR IN OFFICE!";
      story.subline =
          name.empty() ? "ELECTED IN SENSATIONAL VICTORY!" : cut_line(name + " ELECTED IN SENSATIONAL VICTORY!");
    }
    return true;
  }
  if (news_stories[0].present()) {
    story = news_stories[0];
    // The front page takes over the lead's text and subject but not its list of people.
    story.people.clear();
    return true;
  }
  if (news_stories[3].present()) {
    story = news_stories[3];
    return true;
  }
  // The lowest gang with a change takes the story, so gang 0 leaving the race comes before gang 1
  // entering it.
  for (std::int32_t g = 0; g < 4; ++g) {
    const bool entered = (digest.entered & (1u << g)) != 0;
    const bool left = (digest.left & (1u << g)) != 0;
    if (!entered && !left) continue;
    const std::string name = to_upper_latin1(gang_boss_name(g));
    story.subject = static_cast<std::int32_t>(boss_ids[g]);
    if (entered) {
      story.headline = "MOB BOSS RUNS FOR OFFICE";
      story.subline = cut_line(name + " EXPRESSES WISH \"TO SERVE THE NATION\"");
    } else {
      story.headline = "ONE LESS IN THE RACE!";
      story.subline = cut_line(name + " STATES THAT \"NOW IS NOT THE TIME\"");
    }
    return true;
  }
  // Reached only when no gang entered or left. If a boss joins in the week the race opens, his
  // candidacy is the headline and not the election itself.
  if (digest.election_called == 2) {
    story.headline = "ELECTION CALLED AS MAYOR DIES!";
    story.subline = "TURMOIL FOLLOWS THE DEATH OF MAYOR!";
    return true;
  }
  if (digest.election_called == 1) {
    story.headline = "IT'S ELECTION TIME!";
    story.subline = "THE RACE FOR OFFICE BEGINS!";
    return true;
  }
  // The two standing conditions below come last, as they can hold for weeks and would otherwise
  // hide the week's events.
  if (police_corruption_high()) {
    story.headline = "ROTTEN TO THE CORE!";
    story.subline = "FBI FIND \"CORRUPTION THROUGHOUT THE POLICE FORCE\"!";
    return true;
  }
  if (crime_wave(*this)) {
    story.headline = "MAYOR SLAMS THE MOB";
    story.subline = "CITY HALL VOWS TO REMOVE \"CERTAIN UNDESIRABLES\"";
    return true;
  }
  return false;
}

// Runs the front page choice on a throwaway story just to learn whether it finds one. The death
// toll in slot 1 is not asked, so this can be true in a week that has a toll story.
bool World::paper_lacks_lead() {
  NewsStory story;
  story.week = static_cast<std::int32_t>(week);
  return !election_headlines(news_digest, story);
}

// The death toll is used only after every source in election_headlines has failed, and the stock
// headlines only after that.
NewsStory World::front_page_headline(const NewsDigest& digest) {
  NewsStory story;
  story.week = static_cast<std::int32_t>(week);
  if (election_headlines(digest, story)) return story;
  if (news_stories[1].present()) return news_stories[1];
  return front_page_default(static_cast<std::int32_t>(week));
}

// The variant is taken modulo the eight entries, so any value is valid.
NewsStory filler_headline(std::int32_t week, std::uint32_t variant) {
  static constexpr std::array<std::array<const char*, 2>, 8> kFillers{{
      {"GANG WARFARE \"SET TO RISE\"!", "WARNING OF FUTURE CONFLICTS FROM OFFICIALS"},
      {"THE WAVE ACROSS AMERICA!", "KELLENROW SWEEPS FROM COAST TO COAST!"},
      {"THE WOMEN OF AMERICA MARCH!", "THE WOMEN OF THE NATION ENFORCE DRY LEGISLATION!"},
      {"DRY STATES \"MOST AT RISK\"!", "WASHINGTON WARNS OF THE TIDE OF CRIME"},
      {"VIOLENCE ACROSS THE NATION!", "NO CITY IS LEFT UNSCATHED FROM THE EFFECTS OF THE BOOTLEGGERS"},
      {"DRY WORKERS WORK BETTER", "INDUSTRIALISTS URGE FOR FURTHER CRACKDOWNS"},
      {"DEATH FOR SALE!", "EXCISE OFFICERS WARN OF PERILS OF BUYING ILLEGAL ALCOHOL"},
      {"CRIME IN AMERICA \"HAS DOUBLED\"!", "ILLEGAL LIQUOR HAS \"DOUBLED THE MOBSTERS IN EVERY CITY\"!"},
  }};
  NewsStory story;
  story.week = week;
  story.headline = kFillers[variant % kFillers.size()][0];
  story.subline = kFillers[variant % kFillers.size()][1];
  return story;
}

// Week 0 has its own opening story; later weeks get one of the fillers.
NewsStory front_page_default(std::int32_t week) {
  if (week == 0) {
    NewsStory story;
    story.headline = "GANG WARFARE COMES TO TOWN!";
    story.subline = "CITY IN CORRUPTION SCANDAL AS PROHIBITION TAKES HOLD";
    return story;
  }
  // The choice depends on the week alone, so the same week gives the same filler each time. The
  // unsigned product wraps by design. Week 1 gives 0xFFFF79B1, whose upper half ends in 7, so the
  // last filler; week 2 gives 0xFFFEF362 and filler 6.
  const std::uint32_t mixed = static_cast<std::uint32_t>(week) * 0xFFFF79B1u;
  return filler_headline(week, (mixed >> 16) & 7u);
}

// --- what the sections ask of the world

bool World::rival_site_nearby(std::int64_t x, std::int64_t y) const {
  const CellMap* map = city_map();
  if (map == nullptr) return false;
  const std::int32_t human = human_gang(*this);
  const std::int64_t bx = x / kBlockCells;
  const std::int64_t by = y / kBlockCells;
  // The near edge is held at 0, so from block 3 the search covers 0 to 8. Past the far edge
  // cell_of returns null and the block is passed over.
  for (std::int64_t row = std::max<std::int64_t>(by - 5, 0); row <= by + 5; ++row) {
    for (std::int64_t column = std::max<std::int64_t>(bx - 5, 0); column <= bx + 5; ++column) {
      // One cell, two in from the block's corner on both axes, stands for the whole block.
      const Cell* cell = cell_of(*this, column * kBlockCells + 2, row * kBlockCells + 2);
      if (cell != nullptr && cell->kind == 7 && cell->owner_gang >= 0 && cell->owner_gang != human) return true;
    }
  }
  return false;
}

bool World::police_corruption_high() const { return lawyers_payroll(*this) > kCorruptPayroll; }

// Returns -2 when there is no crime wave, -1 when there is one but no single gang to name, and
// otherwise the gang with the highest in_race value.
std::int32_t World::mayor_target_gang() const {
  if (justice.cases.empty() || !crime_wave(*this)) return -2;
  std::int32_t best = -1;
  bool shared = false;
  for (std::int32_t g = 0; g < 4; ++g) {
    // A new highest value clears the tie mark: 5, 5, 7, 1 gives gang 2, while 2, 5, 5, 1 stays
    // shared and gives -1. Four zeros are a tie as well.
    if (best < 0 || city_hall.in_race[g] > city_hall.in_race[best]) {
      best = g;
      shared = false;
    } else if (city_hall.in_race[g] == city_hall.in_race[best]) {
      shared = true;
    }
  }
  // The size is tested before the gang is read, as the winner can be a slot for which the world
  // has no gang.
  if (shared || static_cast<std::size_t>(best) >= gangs.size() || gangs[static_cast<std::size_t>(best)].active == 0)
    return -1;
  return best;
}

}  // namespace vyr::core
