/*
 * Turns a person, or a bare number, into a composed head picture and keeps recent results. A
 * lookup picks the head bank for the wanted size, builds a key and searches the cache; on a miss a
 * recipe (head, column variants, kind, seed) is worked out, composed by the bank and inserted.
 * Both lookups share one cache, so their keys must not overlap. The recipe functions keep no state
 * and give the same parts for the same input. The sheet dump composes heads straight from a bank
 * and bypasses the cache.
 */
#include "game/ui/portraits.h"

#include <cstdio>
#include <vector>

#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "present/framebuffer.h"
#include "present/png.h"

namespace vyr::game::ui {

namespace {

constexpr std::uint64_t kHiresPersonBit = 0x80000000u;
// Person keys are cut to 32 bits, so bit 32 keeps the by-id keys apart from them.
constexpr std::uint64_t kByIdBit = std::uint64_t{1} << 32;

struct BankChoice {
  const assets::HeadBank* bank = nullptr;
  int size = 64;
};

// Without the 800 bank a hires request falls back to the 640 bank and the size drops to 64 with
// it. Callers build their keys from this size, not from the hires flag.
BankChoice choose_bank(const AppAssets& assets, bool hires) {
  BankChoice c;
  if (hires && assets.heads_800) {
    c = {&*assets.heads_800, 80};
  } else if (assets.heads_640) {
    c = {&*assets.heads_640, 64};
  }
  if (c.bank != nullptr && c.bank->heads.empty()) c.bank = nullptr;
  return c;
}

// A failed composition is stored as a sprite without width. Mapping it to null on a hit as well as
// after an insert lets the cache remember the failure instead of composing again.
const assets::Sprite* usable(const assets::Sprite* s) { return s != nullptr && s->w >= 1 ? s : nullptr; }

// Column variants derived from a number.
void derive_parts(const assets::HeadBank& bank, assets::PortraitRecipe& r, std::uint32_t a) {
  // The head must be set first, since the counts are asked for that head. The divisors make the
  // three columns change at different rates: a = 42 gives 6, 14 and 8 before the modulo.
  r.variant4 = (a / 7) % bank.variant_count(r.head, 4);
  r.variant3 = (a / 3) % bank.variant_count(r.head, 3);
  r.variant5 = (a / 5) % bank.variant_count(r.head, 5);
}

}  // namespace

const assets::Sprite* PortraitCache::find(std::uint64_t key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return &e.portrait;
  return nullptr;
}

// Duplicates are not checked: find() would return the older entry, so search before inserting.
const assets::Sprite* PortraitCache::insert(std::uint64_t key, assets::Sprite picture) {
  entries_.push_back({key, std::move(picture)});
  const assets::Sprite* added = &entries_.back().portrait;
  // Evicting after the push drops an older entry, so the pointer just taken stays valid.
  if (entries_.size() > kPortraitCacheSize) entries_.pop_front();
  return added;
}

const assets::Sprite* PortraitCache::portrait(const AppAssets& assets, const core::Entity& person, std::uint32_t id,
                                              std::uint32_t seed) {
  const BankChoice choice = choose_bank(assets, hires);
  if (choice.bank == nullptr) return nullptr;
  // Look, subtype and seed are not in the key, so a change in them shows only once the entry is
  // evicted or the cache cleared. Id 4 gives key 5 at 64 pixels and 0x80000005 at 80.
  const std::uint64_t key = static_cast<std::uint32_t>((id + 1) | (choice.size == 80 ? kHiresPersonBit : 0));
  if (const assets::Sprite* hit = find(key)) return usable(hit);
  const assets::PortraitRecipe recipe = portrait_recipe(*choice.bank, person, id, seed);
  return usable(insert(key, choice.bank->compose_portrait(recipe, choice.size, false)));
}

const assets::Sprite* PortraitCache::portrait_by_id(const AppAssets& assets, std::uint32_t id) {
  const BankChoice choice = choose_bank(assets, hires);
  if (choice.bank == nullptr) return nullptr;
  // XOR rather than OR: an id that already uses bit 31 still gets a different key for each size.
  const std::uint64_t key = (id ^ (choice.size == 80 ? kHiresPersonBit : 0)) | kByIdBit;
  if (const assets::Sprite* hit = find(key)) return usable(hit);
  const assets::PortraitRecipe recipe = portrait_recipe_by_id(*choice.bank, id);
  return usable(insert(key, choice.bank->compose_portrait(recipe, choice.size, false)));
}

std::uint32_t portrait_kind(std::uint8_t subtype, std::uint32_t id) {
  switch (subtype) {
    case 31: return 0;
    case 28: case 29: return (id & 1) != 0 ? 1 : 2;
    case 21: case 22: case 26: case 27: case 30: case 32: return 3;
    case 17: case 18: case 33: return 4;
    case 24: return 8;
    case 19: case 20: case 34: return 9;
    case 25: case 35: return 10;
    default: return 6;
  }
}

assets::PortraitRecipe portrait_recipe(const assets::HeadBank& bank, const core::Entity& person, std::uint32_t id,
                                       std::uint32_t seed) {
  assets::PortraitRecipe r;
  const auto n = static_cast<std::uint32_t>(bank.heads.size());
  const std::uint32_t w = person.look;
  const std::uint32_t f = id + 1;
  // A packed look wins when it is non-zero and its head exists in this bank. Example: 0x3A45
  // unpacks to head 5, variant4 1, variant3 2, flag 1, variant5 3. Otherwise the parts are derived
  // from the id.
  if (w != 0 && (w & 63) < n) {
    r.head = w & 63;
    r.variant4 = (w >> 6) & 3;
    r.variant3 = (w >> 8) & 7;
    r.flag = (w >> 11) & 1;
    r.variant5 = (w >> 12) & 7;
  } else if (n > 0) {
    const auto& categories = bank.categories;
    const assets::HeadBank::Category* category =
        categories.empty() ? nullptr : &categories[f % categories.size()];
    // Sex 2 takes the second list if it has heads, everyone else the first, and an empty first
    // list falls back to the whole bank. With id 6, f is 7: of 3 categories index 1 is used, and
    // of 4 heads in it index 3.
    if (person.sex == 2 && category != nullptr && !category->second_heads.empty()) {
      r.head = category->second_heads[f % category->second_heads.size()];
    } else if (category == nullptr || category->first_heads.empty()) {
      r.head = f % n;
    } else {
      r.head = category->first_heads[f % category->first_heads.size()];
    }
    derive_parts(bank, r, f);
  }
  r.kind = portrait_kind(person.subtype, id);
  r.seed = seed + id;
  return r;
}

assets::PortraitRecipe portrait_recipe_by_id(const assets::HeadBank& bank, std::uint32_t a) {
  assets::PortraitRecipe r;
  const auto n = static_cast<std::uint32_t>(bank.heads.size());
  // An empty bank yields the default recipe; going on would divide by zero.
  if (n == 0) return r;
  if (bank.categories.empty()) {
    r.head = a % n;
  } else {
    const auto& category = bank.categories[a % bank.categories.size()];
    r.head = category.first_heads.empty() ? a % n
                                          : category.first_heads[a % category.first_heads.size()];
  }
  derive_parts(bank, r, a);
  r.flag = 0;
  r.kind = 6;
  r.seed = a;
  return r;
}

std::uint32_t portrait_seed(const core::World& world) {
  const core::CellMap* map = world.city_map();
  return map != nullptr ? map->map_seed : 0;
}

std::uint32_t portrait_name_key(std::string_view text) {
  std::uint32_t h = 0x811c9dc5u;
  for (const char c : text) {
    // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  // The result is therefore non-zero, also for an empty text.
  return h | 1u;
}

}  // namespace vyr::game::ui

namespace vyr::game {

int dump_portraits(const assets::HeadBank& bank, const std::string& path) {
  constexpr int kPitch = 66;
  constexpr int kSide = 64;
  const auto n = static_cast<int>(bank.heads.size());
  std::vector<bool> second(static_cast<std::size_t>(n), false);
  for (const auto& category : bank.categories)
    for (const std::uint32_t h : category.second_heads)
      if (h < static_cast<std::uint32_t>(n)) second[h] = true;
  // The row count rounds up: 17 heads need 3 rows, a sheet of 528 by 198.
  present::Framebuffer sheet(8 * kPitch, kPitch * ((n + 7) / 8));
  sheet.clear(0xff1c1818u);
  for (int i = 0; i < n; ++i) {
    assets::PortraitRecipe recipe;
    recipe.head = static_cast<std::uint32_t>(i);
    recipe.kind = second[static_cast<std::size_t>(i)] ? 1 : 6;
    recipe.seed = static_cast<std::uint32_t>(i) + 1;
    const assets::Sprite face = bank.compose_portrait(recipe, kSide, false);
    const present::PixelView v = present::pixel_view(face);
    // A head without pixels leaves its cell blank but still counts in the returned number.
    if (v.pixels == nullptr) continue;
    const int ox = (i % 8) * kPitch;
    const int oy = (i / 8) * kPitch;
    for (int y = 0; y < kSide; ++y) {
      const int ty = oy + y;
      if (ty < 0 || ty >= sheet.height) continue;
      // Nearest-pixel sampling fits a view of another size into the 64-pixel cell: in an 80-high
      // view, y = 10 reads row 12.
      const std::uint32_t* src = v.pixels + static_cast<std::size_t>(y * v.height / kSide) * v.width;
      for (int x = 0; x < kSide; ++x) {
        const int tx = ox + x;
        const std::uint32_t px = src[x * v.width / kSide];
        if (tx < sheet.width && (px >> 24) != 0) sheet.pixels[static_cast<std::size_t>(ty) * sheet.width + tx] = px;
      }
    }
  }
  if (!present::write_png(path, sheet.width, sheet.height, sheet.rgba_bytes())) return -1;
  std::printf("[app] dumped %d portraits to %s\n", n, path.c_str());
  return n;
}

}  // namespace vyr::game
