// How a computer gang sees the others each week: the threat of each rival,
// hostility toward the one leading the race for the game's goal, and the
// temper-driven drift of hostility that sets the gang's stances.
#include <algorithm>
#include <array>
#include <limits>

#include "core/world/cell_ops.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

// These limits repeat kHostilityFloor and kHostilityCeiling in ai_week.h; change both pairs
// together.
constexpr std::int32_t kHostilityLow = 106;
constexpr std::int32_t kHostilityHigh = 255;
constexpr std::int64_t kRichRival = 200000;
constexpr std::array<std::int32_t, 5> kStanceBase{106, 139, 172, 205, 238};
// Rows by the gang's new stance, columns by the rival's stance toward it.
constexpr std::array<std::array<std::int32_t, 5>, 5> kAnswers{{
    {0, 16, 32, 64, 96},
    {-8, 0, 16, 32, 64},
    {-16, -8, 0, 16, 32},
    {-32, -16, -8, 0, 8},
    {-64, -32, -16, -8, 0},
}};

std::int32_t clamp_hostility(std::int32_t h) { return std::clamp(h, kHostilityLow, kHostilityHigh); }

// The bands are 106 to 155, 156 to 188, 189 to 221 and 222 up. The lowest result is 1, never 0.
std::uint8_t stance_of(std::int32_t hostility) {
  if (hostility < 156) return 1;
  if (hostility < 189) return 2;
  if (hostility < 222) return 3;
  return 4;
}

std::size_t capped_stance(std::uint8_t stance) { return std::min<std::size_t>(stance, 4); }

}  // namespace

// Threat is the power share rounded down to the power step, spread over the rival's blocks and
// scaled by stance. A share of 1037 with step 10, 5 blocks and stance 4 gives 1030, 2060, then
// 2884.
void World::ai_assess_threats(std::size_t p) {
  if (p >= gangs.size()) return;
  GangRecord& me = gangs[p];
  const std::size_t n = std::min(gangs.size(), kMaxGangs);
  std::array<std::int64_t, kMaxGangs> worth{};
  std::array<std::int64_t, kMaxGangs> presence{};
  for (std::size_t j = 0; j < n; ++j) {
    worth[j] = gang_worth(j);
    presence[j] = map.has_value() ? count_gang_blocks(*map, static_cast<std::uint32_t>(j)) : 0;
  }
  const std::int64_t step = me.ai_profile.power_step;
  std::int64_t top_worth = std::numeric_limits<std::int64_t>::min();
  std::int64_t top_presence = std::numeric_limits<std::int64_t>::min();
  std::int64_t leader = -1;
  for (std::size_t j = 0; j < n; ++j) {
    if (gangs[j].active == 0) {
      me.threat[j] = 0;
      continue;
    }
    std::int64_t v = power_shares[j];
    if (step != 0) v -= v % step;
    // A gang without blocks keeps the plain share, which also avoids dividing by zero.
    if (presence[j] > 0) v = v * 10 / presence[j];
    switch (me.stance[j]) {
      case 1: v = v * 4 / 10; break;
      case 2: v = v * 7 / 10; break;
      case 3: break;
      case 4: v = v * 14 / 10; break;
      default: v = 0; break;
    }
    me.threat[j] = v;
    top_worth = std::max(top_worth, worth[j]);
    top_presence = std::max(top_presence, presence[j]);
    // top_worth is the highest so far, not overall, so a richer gang in a later slot replaces the
    // leader. When several rules name a leader, the last assignment stands.
    const bool richer = worth[j] > worth[p] && worth[j] == top_worth;
    if (setup.game_type == 1 && presence[p] < presence[j] &&
        presence[j] > static_cast<std::int64_t>(setup.short_game_territory) * 60 / 100 && presence[j] == top_presence) {
      leader = static_cast<std::int64_t>(j);
    }
    if (richer && worth[j] > kRichRival) leader = static_cast<std::int64_t>(j);
    if (setup.game_type == 2 && richer && worth[j] > setup.wealth_target * 60 / 100) leader = static_cast<std::int64_t>(j);
  }
  if (leader >= 0 && static_cast<std::size_t>(leader) != p) {
    std::uint8_t& h = me.hostility[static_cast<std::size_t>(leader)];
    // The sum is capped before narrowing; from the floor of 106 it goes straight to 255.
    h = static_cast<std::uint8_t>(std::min(kHostilityHigh, h + 200));
  }
}

// Works on the change since the last settling, bent by temper. In band 0 a rise of 20 counts as 10
// and a fall of 20 as 30; band 2 does the reverse.
void World::ai_update_hostility(std::size_t a) {
  if (a >= gangs.size()) return;
  GangRecord& me = gangs[a];
  const std::size_t count = gangs.size();
  const std::size_t n = std::min(count, kMaxGangs);
  const int aggression = me.ai_profile.aggression_band();
  for (std::size_t i = 0; i < n; ++i) {
    if (i == a) continue;
    const GangRecord& rival = gangs[i];
    const std::int32_t last = me.hostility_start[i];
    std::int32_t d = static_cast<std::int32_t>(me.hostility[i]) - last;
    if (aggression == 0) {
      d = d > 0 ? d / 2 : 3 * d / 2;
    } else if (aggression == 2) {
      d = d > 0 ? 3 * d / 2 : d / 2;
    }
    const std::int32_t hostility = clamp_hostility(last + d);
    std::uint8_t stance = 0;
    std::int32_t answer = 0;
    if (hostility > last) {
      stance = stance_of(hostility);
    } else {
      // rival.stance[i] is the rival's entry for its own slot; its stance toward this gang is
      // rival.stance[a], used for the answer.
      const std::size_t general = capped_stance(rival.stance[i]);
      // Hostility 180 against general stance 3 gives (180 + 205) / 2 = 192, so stance 3. If the
      // rival's stance toward this gang is 1, the answer is -16.
      stance = stance_of((hostility + kStanceBase[general]) / 2);
      answer = kAnswers[stance][capped_stance(rival.stance[a])];
    }
    answer += (static_cast<std::int32_t>(me.ai_profile.mood) - 128) / 8;
    // Only a positive answer is damped, and it may turn negative: 4 with power step 5 becomes -6.
    if (answer > 0) answer -= 2 * static_cast<std::int32_t>(me.ai_profile.power_step);
    const std::int32_t noise = me.ai_profile.noise;
    if (noise != 0) {
      const std::uint32_t draw = rng ? rng->next() : 0;
      // Noise 64 adds -4 to 3. Zero noise takes no draw, so the shared random sequence does not
      // advance.
      answer += static_cast<std::int32_t>(draw % static_cast<std::uint32_t>(std::max(1, noise / 8))) - noise / 16;
    }
    const std::uint8_t settled = static_cast<std::uint8_t>(clamp_hostility(hostility + answer));
    // Both fields take the settled value, so next week's change starts from 0. The stance was
    // chosen before the answer was added and may belong to a neighbouring band.
    me.hostility[i] = settled;
    me.hostility_start[i] = settled;
    me.stance[i] = stance;
    me.stance_weight[i] = kStanceWeights[capped_stance(stance)];
    if (stance_matrix.size() == count * count) {
      stance_matrix[a * count + i] = static_cast<std::int8_t>(2 - static_cast<std::int32_t>(capped_stance(stance)));
    }
  }
}

}  // namespace vyr::core
