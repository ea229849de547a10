/*
 * Looks up per-user folders from environment variables first, then from the password database or a
 * fixed place. A variable counts only when its value starts with a slash, so an unset, empty or
 * relative one falls through.
 */
#include "platform/known_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vyr::platform {

namespace {

std::optional<std::filesystem::path> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> home_folder() {
  if (auto home = absolute_env("HOME")) return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  // getpwuid_r can return 0 with a null result when the user has no entry.
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result || !pw.pw_dir ||
      pw.pw_dir[0] != '/') {
    return std::nullopt;
  }
  return std::filesystem::path(pw.pw_dir);
}

std::optional<std::filesystem::path> roaming_app_data() {
  if (auto xdg = absolute_env("XDG_DATA_HOME")) return xdg;
  const auto home = home_folder();
  if (!home) return std::nullopt;
  return *home / ".local" / "share";
}

std::filesystem::path temp_folder() {
  if (auto tmp = absolute_env("TMPDIR")) return *tmp;
  return "/tmp";
}

}  // namespace vyr::platform
