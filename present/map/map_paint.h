#pragma once
// Drawing and cell rules the City Plan and the Rooftop view share. Every
// write is clipped to one rectangle, worked out once per draw.
#include <algorithm>
#include <cstdint>

#include "core/news/business_types.h"
#include "present/map/map_view.h"

namespace vyr::game::ui::map_paint {

constexpr std::uint32_t kOpaque = 0xFF000000u;

struct Painter {
  present::Framebuffer& fb;
  const assets::PaletteColours& palette;
  int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;  // clip, right and bottom exclusive

  Painter(present::Framebuffer& frame, const assets::PaletteColours& colours, int x, int y, int w, int h)
      : fb(frame), palette(colours) {
    cx0 = std::max(x, 0);
    cy0 = std::max(y, 0);
    cx1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, frame.width));
    cy1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, frame.height));
  }
  bool empty() const { return cx0 >= cx1 || cy0 >= cy1; }
  std::uint32_t colour(int index) const { return palette[static_cast<std::size_t>(index & 255)] | kOpaque; }

  void fill(int x, int y, int w, int h, std::uint32_t value) const {
    const int x0 = std::max(x, cx0);
    const int y0 = std::max(y, cy0);
    const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, cx1));
    const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, cy1));
    if (x0 >= x1 || y0 >= y1) return;
    value |= kOpaque;
    for (int r = y0; r < y1; ++r) {
      std::uint32_t* row = fb.pixels.data() + static_cast<std::size_t>(r) * fb.width;
      std::fill(row + x0, row + x1, value);
    }
  }
  // A frame of thickness t whose outer limits are (x0, y0) and (x1, y1).
  void frame(int x0, int y0, int x1, int y1, int t, std::uint32_t value) const {
    fill(x0, y0, x1 - x0, t, value);
    fill(x0, y1 - t, x1 - x0, t, value);
    fill(x0, y0, t, y1 - y0, value);
    fill(x1 - t, y0, t, y1 - y0, value);
  }
  // opaque: every pixel written with alpha 255; otherwise pixels of alpha 0
  // are skipped.
  void copy(present::PixelView p, int x, int y, bool opaque) const {
    if (p.pixels == nullptr) return;
    const int x0 = std::max(x, cx0);
    const int y0 = std::max(y, cy0);
    const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + p.width, cx1));
    const int y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + p.height, cy1));
    if (x0 >= x1 || y0 >= y1) return;
    for (int r = y0; r < y1; ++r) {
      const std::uint32_t* src = p.pixels + static_cast<std::size_t>(r - y) * p.width + (x0 - x);
      std::uint32_t* dst = fb.pixels.data() + static_cast<std::size_t>(r) * fb.width + x0;
      const int n = x1 - x0;
      if (opaque) {
        for (int i = 0; i < n; ++i) dst[i] = src[i] | kOpaque;
      } else {
        for (int i = 0; i < n; ++i)
          if ((src[i] & kOpaque) != 0) dst[i] = src[i];
      }
    }
  }
};

// A bank frame, or null for a negative or missing index.
inline const assets::Sprite* frame_of(const assets::SpriteBank* bank, int index) {
  if (bank == nullptr || index < 0 || static_cast<std::size_t>(index) >= bank->size()) return nullptr;
  return &(*bank)[static_cast<std::size_t>(index)];
}
inline const assets::Image* tile_of(const assets::TileSet* tiles, long long index) {
  if (tiles == nullptr || index < 0 || static_cast<unsigned long long>(index) >= tiles->size()) return nullptr;
  return &(*tiles)[static_cast<std::size_t>(index)];
}

// An icon with its own offset added to the position.
inline void icon(const Painter& p, const assets::SpriteBank* bank, int index, int x, int y) {
  if (const assets::Sprite* s = frame_of(bank, index)) p.copy(present::pixel_view(*s), x + s->x, y + s->y, false);
}
// An icon placed at the position without its offset.
inline void icon_plain(const Painter& p, const assets::SpriteBank* bank, int index, int x, int y) {
  if (const assets::Sprite* s = frame_of(bank, index)) p.copy(present::pixel_view(*s), x, y, false);
}
// An icon centred on the position, less its offset.
inline void icon_centred(const Painter& p, const assets::SpriteBank* bank, int index, int x, int y) {
  if (const assets::Sprite* s = frame_of(bank, index))
    p.copy(present::pixel_view(*s), x - (s->w + 1) / 2 - s->x, y - (s->h + 1) / 2 - s->y, false);
}

inline bool mask_marks(PlanMask mask, std::size_t i) { return i < mask.size() && mask[i] != 0; }

inline bool cell_has_gang(const core::Cell& c, int gang) {
  return gang >= 0 && gang < 8 && (c.known_mask >> gang & 1) != 0;
}
// The bits that pick a cell's marker icon: the low byte of its flag word.
inline int marker_icon(const core::Cell& c) {
  const unsigned bits = c.flags & 0xFFu;
  if (bits & 0x2) return 7;
  if (bits & 0x1) return 6;
  if (bits & 0x4) return 5;
  if (bits & 0x40) return 4;
  return -1;
}
// The owner of headquarters premises: the premises' owner byte when it is
// set, else the cell's owner gang; 255 for none.
inline unsigned premises_owner(const core::Cell& a) {
  if (a.has_premises != 0 && a.premises.owner_gang >= 0) return static_cast<unsigned>(a.premises.owner_gang);
  return static_cast<std::uint8_t>(a.owner_gang);
}
inline int band_colour(long long index) {
  return kBandColours[static_cast<std::size_t>(std::clamp<long long>(index, 0, 7))];
}
inline bool has_business_values(const core::Cell& c) { return c.business_row != 128; }
inline const core::Entity* manager_of(const core::Cell& c, const EntityList* entities) {
  if (c.manager_id == 0 || entities == nullptr || c.manager_id > entities->size()) return nullptr;
  return &(*entities)[c.manager_id - 1];
}
inline const core::GangRecord* gang_of(const GangList* gangs, int o) {
  if (gangs == nullptr || o < 0 || o > 3 || static_cast<std::size_t>(o) >= gangs->size()) return nullptr;
  return &(*gangs)[static_cast<std::size_t>(o)];
}

// The business finder on an (anchor-followed) cell.
struct Finder {
  const core::CellMap* map = nullptr;
  core::SpecialTypes special;
  std::uint32_t flags = 0;
  int gang = 0;
  int wanted = -1;
  int owner_filter = 0;

  bool hit(const core::Cell& a) const {
    const std::int32_t type = core::BusinessTypes::type_of_cell(special, *map, a);
    if (type == -1) return false;
    if (flags & plan_flags::kFinderOwned) {
      const bool owns = a.owner_gang == gang;
      const bool protects = a.protector_gang == gang && !owns;
      if (((owner_filter <= 1 && owns) || ((owner_filter == 0 || owner_filter == 2) && protects)) &&
          (wanted == -1 || type == wanted))
        return true;
    }
    return (flags & plan_flags::kFinderType) && type == wanted;
  }
};

// The gang colour of an outline segment: the first gang from the phase on
// whose outline byte has the bit; -1 for none.
inline int outline_colour(const core::CellMap& map, std::size_t block, unsigned bit, int phase,
                          const std::array<std::uint8_t, 4>& colours) {
  for (int n = 0; n < 4; ++n) {
    const int k = ((phase + n) % 4 + 4) % 4;
    const auto& layer = map.territory_outline[static_cast<std::size_t>(k)];
    if (block < layer.size() && (layer[block] & bit) != 0) return kGangColours[colours[static_cast<std::size_t>(k)] & 3];
  }
  return -1;
}

// The outline segments of one block square of side `side`.
inline void outlines(const Painter& p, const core::CellMap& map, std::size_t block, int x, int y, int side,
                     int phase, const std::array<std::uint8_t, 4>& colours) {
  const int e = side - 2;
  struct Segment {
    unsigned bit;
    int dx, dy, w, h;
  };
  const Segment segments[8] = {{0x1, 0, 0, side, 2}, {0x2, 0, e, side, 2}, {0x4, 0, 0, 2, side},
                               {0x8, e, 0, 2, side}, {0x10, 0, 0, 2, 2},    {0x20, 0, e, 2, 2},
                               {0x40, e, 0, 2, 2},   {0x80, e, e, 2, 2}};
  for (const Segment& s : segments) {
    const int c = outline_colour(map, block, s.bit, phase, colours);
    if (c >= 0) p.fill(x + s.dx, y + s.dy, s.w, s.h, p.colour(c));
  }
}

inline int floor_div(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace vyr::game::ui::map_paint
