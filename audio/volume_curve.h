#pragma once
// The volume curve: 5000 millibel values indexed by a volume 0..4999, the
// gains read from it and the pan law. A curve of any other length counts as
// no curve: every gain is then 1 and every pan centred.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vyr::game {

using VolumeCurve = std::vector<std::int16_t>;

inline constexpr std::size_t kCurveEntries = 5000;
inline constexpr std::uintmax_t kCurveFileBytes = 10000;

// Entry 0 is -10000; entry i is max(trunc(3600 ln(i / 5000)), -10000).
VolumeCurve volume_curve_default();
// The file's 5000 little-endian values when it is exactly 10000 bytes long,
// else the default curve (also for an empty path).
VolumeCurve volume_curve_load(const std::string& path);
// The entry at the volume clamped to 0..4999; 0 without a curve.
std::int16_t volume_curve_at(const VolumeCurve& curve, std::int64_t volume);
bool has_curve(const VolumeCurve& curve);

// The gain of a volume: 1 without a curve, else 0 at or below -10000 mB,
// 1 at or above 0, 10^(m / 2000) between.
float millibel_to_gain(const VolumeCurve& curve, std::int64_t volume);
// Left and right gains of a pan value in millibels (negative lowers the
// right channel).
std::pair<float, float> pan_gains(std::int32_t pan);
// The volume left at distance d: full within near, falling linearly to
// nothing at far (64-bit: bank words are file data).
std::int64_t attenuate_volume(std::int64_t volume, std::int64_t d, std::int64_t near, std::int64_t far);
// The interface clicks' gain from entry 2000 of the curve.
float log_dat_pan(const VolumeCurve& curve);

// Whether VYR_SND_DEBUG is defined; read once and kept for the run.
bool snd_debug();

}  // namespace vyr::game
