/*
 * Sums the seconds of each stage over the presents of one window, then returns them as average
 * milliseconds per frame and starts again. The UI and pack times are added separately, while
 * record_present counts the frames and closes the window. The check of enabled() is left to the
 * caller.
 */
#include "platform/window/present_profile.h"

#include <cstdio>
#include <cstdlib>

namespace vyr::platform {
namespace {
constexpr std::int64_t kWindowNs = 5'000'000'000;
}

std::string PresentProfile::record_present(double upload, double blit, double present, int tex_w, int tex_h,
                                           int out_w, int out_h, std::int64_t now_ns) {
  upload_ += upload;
  blit_ += blit;
  present_ += present;
  bytes_ += static_cast<std::int64_t>(tex_w) * tex_h * 4;
  tex_w_ = tex_w;
  tex_h_ = tex_h;
  out_w_ = out_w;
  out_h_ = out_h;
  // The window starts at the first present, not at time zero, which would make it look full at
  // once.
  if (!started_) {
    started_ = true;
    window_start_ns_ = now_ns;
  }
  ++frames_;
  if (now_ns - window_start_ns_ < kWindowNs || frames_ <= 0) return {};

  // Turns summed seconds into milliseconds per frame: 0.6 s of upload over 300 frames is 0.6 *
  // 1000 / 300 = 2.00 ms.
  const double per = 1000.0 / frames_;
  const double ui = ui_ * per;
  const double pack = pack_ * per;
  const double up = upload_ * per;
  const double bl = blit_ * per;
  const double pr = present_ * per;
  char line[320];
  std::snprintf(line, sizeof line,
                "[pprof] %d f | ui %.2f ms | pack %.2f | upload %.2f | blit %.2f | present %.2f | tail %.2f ms/f | "
                "tex %dx%d (%.1f MB/f) out %dx%d\n",
                frames_, ui, pack, up, bl, pr, ui + pack + up + bl + pr, tex_w_, tex_h_,
                static_cast<double>(bytes_) / frames_ / 1048576.0, out_w_, out_h_);
  ui_ = pack_ = upload_ = blit_ = present_ = 0.0;
  bytes_ = 0;
  frames_ = 0;
  // Restarts from now, not from the old start plus five seconds, so a late present does not
  // shorten the next window.
  window_start_ns_ = now_ns;
  return line;
}

PresentProfile& render_profile() {
  // The variable is read once, at the first call; an empty value still counts as set.
  static PresentProfile profile(std::getenv("VYR_RENDER_PROF") != nullptr);
  return profile;
}

}  // namespace vyr::platform
