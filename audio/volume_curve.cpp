/*
 * Converts volumes and pan values to linear gains through a table of millibel values that is
 * either computed or read from a file. A file of the wrong size falls back to the computed table,
 * so loading yields 5000 entries either way. The volume readers share one clamped lookup that
 * checks the table's length first, so a short or empty table is not indexed. Distance attenuation
 * acts on the volume itself, before the lookup.
 */
#include "audio/volume_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/pcm_clip.h"

namespace vyr::game {

VolumeCurve volume_curve_default() {
  VolumeCurve curve(kCurveEntries);
  curve[0] = -10000;
  for (std::size_t i = 1; i < kCurveEntries; ++i) {
    // Entry 2500 is 3600 * ln(0.5) = -2495.3, stored as -2495. Entry 1 would be about -30662 and
    // is held at -10000; entry 4999 truncates to 0, full gain.
    const double v = std::trunc(3600.0 * std::log(static_cast<double>(i) / 5000.0));
    curve[i] = static_cast<std::int16_t>(std::max(v, -10000.0));
  }
  return curve;
}

VolumeCurve volume_curve_load(const std::string& path) {
  if (path.empty()) return volume_curve_default();
  const std::vector<std::uint8_t> bytes = read_file_bytes(path);
  if (bytes.size() != kCurveFileBytes) return volume_curve_default();
  VolumeCurve curve(kCurveEntries);
  for (std::size_t i = 0; i < kCurveEntries; ++i)
    curve[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return curve;
}

bool has_curve(const VolumeCurve& curve) { return curve.size() == kCurveEntries; }

std::int16_t volume_curve_at(const VolumeCurve& curve, std::int64_t volume) {
  if (!has_curve(curve)) return 0;
  return curve[static_cast<std::size_t>(std::clamp<std::int64_t>(volume, 0, 4999))];
}

float millibel_to_gain(const VolumeCurve& curve, std::int64_t volume) {
  if (!has_curve(curve)) return 1.0f;
  const int m = volume_curve_at(curve, volume);
  if (m <= -10000) return 0.0f;
  if (m >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, m / 2000.0));
}

std::pair<float, float> pan_gains(std::int32_t p) {
  if (p < 0) return {1.0f, p < -9999 ? 0.0f : static_cast<float>(std::pow(10.0, p / 2000.0))};
  if (p == 0) return {1.0f, 1.0f};
  if (p < 10000) return {static_cast<float>(std::pow(10.0, -p / 2000.0)), 1.0f};
  return {0.0f, 1.0f};
}

std::int64_t attenuate_volume(std::int64_t volume, std::int64_t d, std::int64_t near, std::int64_t far) {
  // With volume 4000, near 100, far 500 and d 300, the fraction is 200 * 256 / 400 = 128, leaving
  // 2000. Beyond far the result goes negative, which the curve lookup clamps to 0. Requiring near
  // < far also keeps the divisor above zero.
  if (near < d && near < far) volume -= (volume * (((d - near) * 256) / (far - near))) >> 8;
  return volume;
}

float log_dat_pan(const VolumeCurve& curve) {
  const int e = volume_curve_at(curve, 2000);
  if (e <= -10000) return 0.0f;
  if (e >= 0) return 1.0f;
  return std::pow(10.0f, static_cast<float>(e) / 2000.0f);
}

bool snd_debug() {
  static const bool on = std::getenv("VYR_SND_DEBUG") != nullptr;
  return on;
}

}  // namespace vyr::game
