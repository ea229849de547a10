#pragma once
// Composed portraits of people: which head and parts a person gets, a small
// cache of composed pictures, and the sheet of every head a dump writes.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "core/world/entity.h"
#include "data/art/heads.h"
#include "data/art/sprite.h"

namespace vyr::core {
class World;
}

namespace vyr::game {
struct AppAssets;
}

namespace vyr::game::ui {

inline constexpr std::size_t kPortraitCacheSize = 24;

// The cache keeps at most 24 portraits and forgets the oldest insertion
// first; a hit does not refresh an entry. Entries live in a deque that only
// grows at its back and shrinks at its front, so a pointer handed out stays
// valid until its own entry is evicted or the cache is emptied.
class PortraitCache {
 public:
  struct Entry {
    std::uint64_t key = 0;
    assets::Sprite portrait;
  };

  bool hires = false;  // ask for 80-pixel portraits

  // Null when the chosen bank is absent or empty, or the composition failed
  // (a failure stays cached like a picture).
  // id: the person's 1-based id.
  const assets::Sprite* portrait(const AppAssets& assets, const core::Entity& person, std::uint32_t id,
                                 std::uint32_t seed);
  const assets::Sprite* portrait_by_id(const AppAssets& assets, std::uint32_t id);

  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  const std::deque<Entry>& entries() const { return entries_; }

  // The entry of a key of the caller's own making, or null; and a picture
  // kept under a key (the oldest goes past 24).
  const assets::Sprite* find(std::uint64_t key) const;
  const assets::Sprite* insert(std::uint64_t key, assets::Sprite picture);

 private:

  std::deque<Entry> entries_;
};

// The kind of portrait by a person's subtype (0..10).
std::uint32_t portrait_kind(std::uint8_t subtype, std::uint32_t id);
// The parts of a person's portrait; the id is the person's 1-based id.
assets::PortraitRecipe portrait_recipe(const assets::HeadBank& bank, const core::Entity& person, std::uint32_t id,
                                       std::uint32_t seed);
// The parts of a portrait asked for by a number.
assets::PortraitRecipe portrait_recipe_by_id(const assets::HeadBank& bank, std::uint32_t id);
// The map's seed, 0 without a map.
std::uint32_t portrait_seed(const core::World& world);
// FNV-1a 32 of the text with bit 0 set.
std::uint32_t portrait_name_key(std::string_view text);

}  // namespace vyr::game::ui

namespace vyr::game {
// Writes a sheet of every head of the bank (eight a row, 66 pixels apart)
// as a PNG; returns the number of heads, or -1 when the file could not be
// written.
int dump_portraits(const assets::HeadBank& bank, const std::string& path);
}  // namespace vyr::game
