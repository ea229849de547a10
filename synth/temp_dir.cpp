/*
 * Gives each object a folder of its own, named from the process id and a counter, and deletes the
 * tree in the destructor. The write overloads put files below that folder and return the full path
 * for use while the object lives.
 */
#include "synth/temp_dir.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace vyr::test {

TempDir::TempDir() {
  // Shared by all objects of the process, so two of them never try the same number, even from
  // different threads; the process id keeps parallel test programs apart.
  static std::atomic<unsigned> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    auto candidate = base / ("vyr_test_" + std::to_string(::getpid()) + "_" +
                             std::to_string(counter.fetch_add(1)));
    std::error_code ec;
    // Returns false for a folder that already exists, so one left by an earlier process with the
    // same id is skipped, not reused.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("TempDir: cannot create a temporary folder");
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view relative,
                                     const std::vector<std::uint8_t>& bytes) const {
  const auto full = path_ / std::filesystem::path(relative);
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("TempDir: cannot write " + full.string());
  return full;
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view text) const {
  return write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vyr::test
