#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the object dies; tests write their synthetic files here.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vyr::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to a path relative to the folder, creating parent folders.
  std::filesystem::path write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const;
  std::filesystem::path write(std::string_view relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);

}  // namespace vyr::test
