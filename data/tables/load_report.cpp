/*
 * Gathers load failures in order, ties the report to the first failing path, and writes the
 * messages out on request.
 */
#include "data/tables/load_report.h"

#include <cstdio>

namespace vyr::data {

void LoadReport::add(std::string_view failed_path, std::string line) {
  if (path.empty()) path = std::string(failed_path);
  messages.push_back(std::move(line));
}

void LoadReport::print() const {
  for (const auto& m : messages) std::fprintf(stderr, "[app] %s\n", m.c_str());
}

}  // namespace vyr::data
