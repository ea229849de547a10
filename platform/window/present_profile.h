#pragma once
// Timing of presentation, summed over five-second windows and printed as one
// "[pprof]" line per window while VYR_RENDER_PROF is set.
#include <cstdint>
#include <string>

namespace vyr::platform {

class PresentProfile {
 public:
  explicit PresentProfile(bool enabled) : enabled_(enabled) {}

  bool enabled() const { return enabled_; }
  void add_ui(double seconds) { ui_ += seconds; }
  void add_pack(double seconds) { pack_ += seconds; }

  // Accounts one present of a tex_w x tex_h frame into an out_w x out_h
  // output at steady-clock time now_ns. Returns the line to print when the
  // window of five seconds is full (and restarts the counters), else "".
  std::string record_present(double upload, double blit, double present, int tex_w, int tex_h, int out_w,
                             int out_h, std::int64_t now_ns);

  int frames() const { return frames_; }

 private:
  bool enabled_ = false;
  double ui_ = 0.0;
  double pack_ = 0.0;
  double upload_ = 0.0;
  double blit_ = 0.0;
  double present_ = 0.0;
  std::int64_t bytes_ = 0;
  int frames_ = 0;
  int tex_w_ = 0;
  int tex_h_ = 0;
  int out_w_ = 0;
  int out_h_ = 0;
  std::int64_t window_start_ns_ = 0;
  bool started_ = false;
};

// The process-wide profile; enabled when VYR_RENDER_PROF is set at first use.
PresentProfile& render_profile();

}  // namespace vyr::platform
