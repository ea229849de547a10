#pragma once
// A named, system-wide marker that tells a second process it is not alone:
// a lock file named after the mutex name, under $XDG_RUNTIME_DIR or, without
// one, the user's temporary folder, on which every holder keeps a read lock
// (an open-file-description lock). The lock lives as long as the process
// (or the object) holds it.
#include <filesystem>
#include <string>
#include <string_view>

namespace vyr::platform {

class NamedMutex {
 public:
  NamedMutex() = default;
  // Creates (or opens) the lock file and tries to take its lock. `valid` is
  // false when the file could not be used; `already_existed` is true when
  // another holder has the lock.
  explicit NamedMutex(std::string_view name);
  ~NamedMutex();
  NamedMutex(NamedMutex&& other) noexcept;
  NamedMutex& operator=(NamedMutex&& other) noexcept;
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  bool valid() const { return fd_ >= 0; }
  bool already_existed() const { return already_existed_; }
  // The process keeps the lock until it ends; the descriptor is not closed.
  void keep_for_process_life() { fd_ = -1; }

  // Where the lock file for `name` lives.
  static std::filesystem::path lock_path(std::string_view name);

 private:
  int fd_ = -1;
  bool already_existed_ = false;
};

}  // namespace vyr::platform
