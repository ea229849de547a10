#pragma once
// The one diagnostic function of the simulation. Off unless VYR_SIM_DEBUG or
// VYR_SIM_LOG_FILE is present in the environment; when on, every line goes
// to standard error as "[sim] <text>" and, with a log file named, is also
// appended to that file.
#include <cstdio>

namespace vyr::core {

bool sim_log_enabled();
// The log file, or null when none is named or it could not be opened.
std::FILE* sim_log_open();

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void sim_log(const char* format, ...);

}  // namespace vyr::core
