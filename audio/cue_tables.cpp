/*
 * Turns orders, refusals, fights and construction work into samples, and map cells into pixel
 * positions. For an order, order_barks gives a row of code ranges, draw_bark picks one code from a
 * range, and voice_path makes the file path from it; refusals and construction loops go straight
 * from a number to a path. The tables are constant and nothing is kept between calls. The one
 * thing changed is the caller's random generator, so the number of draws each function makes
 * affects whatever is drawn later.
 */
#include "audio/cue_tables.h"

#include "core/world/entity.h"
#include "core/world/rng.h"

namespace vyr::game {

// The order is part of the data, since the ranges in kOrderBarks count along this list starting
// from 2: Kill1 to Kill4 at indexes 39 to 42 are r(41, 4), and the last two names are r(74, 2).
// Inserting or moving a name shifts the codes after it.
const std::array<const char*, 74> kBarkNames = {
    "Enemyspotted1", "Enemyspotted2", "Targetdestroyed1", "TargetDestroyed2", "TargetNotFound1", "TargetNotFound2",
    "Uh-Huh!", "Ah-Ah!", "Freeze", "Raid1", "Raid2", "Offer", "Books", "BuyPremises", "HereForTheMoney1",
    "HereForTheMoney2", "HereForTheMoney3", "Donation", "GetLoaded", "Unload", "RunBusiness", "SetUpBusiness",
    "GuardBusiness", "Extort1", "Extort2", "Extort3", "Extort4", "WordWanted1", "WordWanted2", "WordWanted3",
    "PubBomb1", "PubBomb2", "PubBomb3", "PubBomb4", "PrivBomb1", "PrivBomb2", "PrivBomb3", "PubFail", "PrivFail",
    "Kill1", "Kill2", "Kill3", "Kill4", "NoPlease1", "NoPlease2", "NoPlease3", "GotMe", "OkNormal1", "OkNormal2",
    "OkNormal3", "OkWeak1", "OkWeak2", "OkWeak3", "OkWeak4", "NotPaying1", "NotPaying2", "NotPaying3", "NotPaying4",
    "What1", "What2", "OkKidnap", "ThankYou", "NoArrest", "NoBribe", "NoPayola", "NoRecruit1", "NoRecruit2",
    "NoKidnap", "HuhNoWay1", "HuhNoWay2", "HuhNoWay3", "HuhNoWay4", "Targetdead1", "Targetdead2"};

const std::array<const char*, kConstructionLoopCount> kConstructionLoops = {"Bulldozer", "Saw", "Hammering",
                                                                            "Excavator", "Jackhammer"};

// Codes -3 and -5 share one sample. Codes without a case, such as -4 and -9, give null, which
// refusal_path turns into an empty path.
const char* refusal_sample_name(std::int32_t code) {
  switch (code) {
    case -1: return "NotEnoughTime";
    case -2: return "NotEnoughPeople";
    case -3:
    case -5: return "NotEnoughCars";
    case -6: return "NotEnoughBombs";
    case -7: return "NotEnoughMoney";
    case -8: return "NotEnoughLand";
    case -10: return "OnlyThisMuch";
    case -11: return "CrimesPending";
    case -12: return "NotEnoughGuns";
    default: return nullptr;
  }
}

namespace {

std::string sample_voice(const char* name, bool female) {
  return std::string(female ? "Samples/Female/" : "Samples/Male/") + name + ".wav";
}

// Both numbers are narrowed to a byte without a check, so they must stay within 0..255.
constexpr BarkRange r(int first, int count) {
  return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(count)};
}
constexpr BarkRange kNone{};

// Rows by order kind 0..32; kinds 4, 10 and 11 have none.
constexpr std::array<OrderBarks, 33> kOrderBarks = {{
    {kNone, kNone, kNone},                // 0 Go to
    {kNone, r(24, 1), kNone},             // 1 Guard location
    {kNone, kNone, kNone},                // 2 Run business
    {r(41, 4), r(74, 2), kNone},          // 3 Shoot target
    {kNone, kNone, kNone},                // 4
    {kNone, kNone, kNone},                // 5 Adjust protection
    {kNone, r(15, 1), kNone},             // 6 Buy premises
    {r(16, 3), kNone, r(56, 4)},          // 7 Collect protection
    {r(19, 1), r(63, 1), kNone},          // 8 Deliver money
    {kNone, kNone, kNone},                // 9 Set up business
    {kNone, kNone, kNone},                // 10
    {kNone, kNone, kNone},                // 11
    {kNone, kNone, kNone},                // 12 Explore
    {kNone, kNone, kNone},                // 13 Work at business
    {kNone, kNone, kNone},                // 14 Patrol
    {r(13, 1), r(49, 3), r(67, 2)},       // 15 Recruit
    {kNone, kNone, kNone},                // 16 Return to base
    {r(13, 1), r(49, 3), r(65, 1)},       // 17 Bribe person
    {r(25, 4), r(52, 4), r(56, 4)},       // 18 Extort business
    {r(29, 3), r(52, 4), r(70, 4)},       // 19 Intimidate person
    {kNone, r(62, 1), r(69, 1)},          // 20 Kidnap
    {kNone, r(11, 1), kNone},             // 21 Raid business
    {kNone, kNone, kNone},                // 22 Meeting
    {kNone, kNone, kNone},                // 23 Ambush
    {kNone, r(45, 3), r(70, 4)},          // 24 Assault person
    {kNone, r(32, 4), r(39, 1)},          // 25 Bomb business
    {r(41, 4), r(74, 2), kNone},          // 26 Kill person
    {kNone, r(45, 3), kNone},             // 27 Smash up business
    {kNone, r(32, 4), r(39, 1)},          // 28 Torch business
    {kNone, kNone, kNone},                // 29 Tail person
    {kNone, kNone, kNone},                // 30 Guard position
    {r(20, 1), r(21, 1), kNone},          // 31 Export goods
    {r(10, 1), kNone, kNone},             // 32 Arrest escort
}};
constexpr OrderBarks kNoBarks{};

}  // namespace

std::string voice_path(std::int32_t code, bool female) {
  if (!valid_bark_code(code)) return {};
  return sample_voice(bark_name(code), female);
}

// Code -7 with female true gives "Samples/Female/NotEnoughMoney.wav".
std::string refusal_path(std::int32_t code, bool female) {
  const char* name = refusal_sample_name(code);
  return name != nullptr ? sample_voice(name, female) : std::string();
}

// An unknown kind gets a constant empty row, so the reference stays valid for the whole run and
// callers need no null check.
const OrderBarks& order_barks(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kOrderBarks.size())) return kNoBarks;
  return kOrderBarks[static_cast<std::size_t>(kind)];
}

// The range must hold at least one code, because the draw is taken modulo its count; callers have
// to rule out an empty range first. A draw of 10 on r(25, 4) gives 25 + 2 = 27. One number is
// consumed even when the range has a single code.
std::int32_t draw_bark(const BarkRange& range, core::Msvc1998Rng& rng) {
  const std::uint32_t draw = rng.next();
  return range.first + static_cast<std::int32_t>(draw % range.count);
}

std::string raw_clip_path(int i) {
  if (i < 0 || i >= kConstructionLoopCount) return {};
  return std::string("Sound/") + kConstructionLoops[static_cast<std::size_t>(i)] + ".raw";
}

// Kinds 1, 2, 4 and 5 draw once. Kind 3 draws twice, first to choose between kinds 1 and 2 and
// then inside that kind. Kind 6 and unknown kinds leave the generator untouched.
std::int32_t combat_sample(int kind, core::Msvc1998Rng& rng) {
  const auto bit = [&rng] { return (rng.next() & 1u) != 0; };
  switch (kind) {
    case 1: return bit() ? 48 : 64;
    case 2: return bit() ? 67 : 68;
    case 3: return combat_sample(bit() ? 1 : 2, rng);
    case 4: {
      const std::int32_t v = static_cast<std::int32_t>(rng.next() & 7u);
      // Three bits give 0..7, and 6 and 7 fall back to 0, so 51 comes up for three values of eight
      // and 52 to 56 for one each.
      return 51 + (v > 5 ? 0 : v);
    }
    case 5: return bit() ? 57 : 58;
    case 6: return 45;
    default: return -1;
  }
}

// Cell (3, 5) with sub-position (10, 20) gives X = 30 + 8 * 96 = 798 and Y = 5 + 3 * 32 - 11 = 90.
PixelPos sub_position_pos(int x, int y, int sx, int sy) {
  const std::int64_t X = sx + sy + static_cast<std::int64_t>(x + y) * 96;
  // The 16, half of a 32 step, comes off just when x and y differ in parity, which is when 3 * (y
  // - x) is odd and has no whole half. The shift rounds down for negative differences too: -3
  // becomes -2, where a division would give -1.
  const std::int64_t Y = ((sy - sx) >> 1) + half_up(3 * static_cast<std::int64_t>(y) - 3 * x) * 32 - ((x ^ y) & 1) * 16 - 11;
  return {static_cast<std::int32_t>(X), static_cast<std::int32_t>(Y)};
}

PixelPos entity_screen_pos(const core::Entity& e) { return sub_position_pos(e.x, e.y, e.sub_x, e.sub_y); }

// Cell (2, 4) gives X = 6 * 96 + 48 = 624 and Y = 3 * 32 + 16 = 112. There is no parity term here,
// so its Y is not simply sub_position_pos plus a constant.
PixelPos cell_centre(int x, int y) {
  const std::int64_t X = static_cast<std::int64_t>(x + y) * 96 + 48;
  const std::int64_t Y = half_up(3 * static_cast<std::int64_t>(y) - 3 * x) * 32 + 16;
  return {static_cast<std::int32_t>(X), static_cast<std::int32_t>(Y)};
}

}  // namespace vyr::game
