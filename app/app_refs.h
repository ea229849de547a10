#pragma once
// The non-owning references that run hands to the objects it builds after
// the settings: the session, the screens and SessionTick.
#include <filesystem>

namespace vyr::core {
class World;
}

namespace vyr::game {

struct AppAssets;
struct AppConfig;
class Commands;
class Settings;

struct AppRefs {
  const AppConfig* config = nullptr;
  const std::filesystem::path* game_root = nullptr;
  const AppAssets* assets = nullptr;
  Settings* settings = nullptr;
  core::World* world = nullptr;
  core::World* world2 = nullptr;  // the same world again
  Commands* commands = nullptr;
};

}  // namespace vyr::game
