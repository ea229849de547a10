#include "platform/date_time.h"

#include <chrono>
#include <locale.h>
#include <system_error>

namespace vyr::platform {

std::optional<std::tm> local_calendar(std::int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  if (static_cast<std::int64_t>(t) != seconds) return std::nullopt;
  std::tm out{};
  if (::localtime_r(&t, &out) == nullptr) return std::nullopt;
  return out;
}

std::string format_date(std::int64_t seconds) {
  const auto calendar = local_calendar(seconds);
  if (!calendar) return {};
  // The user's own date form, without touching the process-wide locale.
  locale_t user = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) user = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return {};
  char buffer[99];
  const std::size_t n = ::strftime_l(buffer, sizeof buffer, "%x", &*calendar, user);
  ::freelocale(user);
  return std::string(buffer, n);
}

std::int64_t unix_seconds(std::filesystem::file_time_type time) {
  // Whole seconds first, so that the shift between the two clocks' epochs
  // cannot overflow the nanosecond count.
  const auto whole = std::chrono::floor<std::chrono::seconds>(time);
  return std::chrono::file_clock::to_sys(whole).time_since_epoch().count();
}

std::optional<std::filesystem::file_time_type> file_write_time(const std::filesystem::path& path) {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return time;
}

}  // namespace vyr::platform
