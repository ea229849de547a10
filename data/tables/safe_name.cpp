/*
 * Judges names by their text alone, without asking the file system; a plain name must be a single
 * component, while a path is checked component by component, split at either slash.
 */
#include "data/tables/safe_name.h"

namespace vyr::data {

namespace {

bool is_drive_component(std::string_view c) {
  return c.size() >= 2 && c[1] == ':' && ((c[0] >= 'A' && c[0] <= 'Z') || (c[0] >= 'a' && c[0] <= 'z'));
}

}  // namespace

bool is_safe_plain_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length keeps the NUL in the set; a view built from the bare literal would end
  // before it.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  return !is_drive_component(name);
}

bool is_safe_relative_path(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\0') != std::string_view::npos) return false;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t next = path.find_first_of("/\\", pos);
    if (next == std::string_view::npos) next = path.size();
    const std::string_view component = path.substr(pos, next - pos);
    if (component == ".." || is_drive_component(component)) return false;
    pos = next + 1;
  }
  return true;
}

}  // namespace vyr::data
