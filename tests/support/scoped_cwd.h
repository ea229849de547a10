#pragma once
// Makes a folder the working folder for the life of the object and goes
// back afterwards; for code that works relative to the working folder.
#include <filesystem>
#include <system_error>

namespace vyr::test {

class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCwd() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::filesystem::path old_;
};

}  // namespace vyr::test
