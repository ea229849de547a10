#pragma once
// The run's closing line, printed when the guard goes out of scope: on the
// normal end after the frame loop, and equally when an exception unwinds
// the run past it.
namespace vyr::core {
class World;
}

namespace vyr::game {

class ExitSummary {
 public:
  ExitSummary(const int& frames, const core::World& world) : frames_(frames), world_(world) {}
  ~ExitSummary();
  ExitSummary(const ExitSummary&) = delete;
  ExitSummary& operator=(const ExitSummary&) = delete;

 private:
  const int& frames_;
  const core::World& world_;
};

}  // namespace vyr::game
