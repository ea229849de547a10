#pragma once
#include "app/app_config.h"

namespace vyr::game {

// Builds every long-lived object, runs the game and tears it down; the
// result is the process exit code (0 after a normal end or a written dump,
// 1 after a failed start-up or a failed dump).
int run(const AppConfig& config);

}  // namespace vyr::game
