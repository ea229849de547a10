/*
 * Writes and draws the weekly newspaper from the world's state and a news digest. A section number
 * is composed into paragraphs, the paragraphs are packed into pages measured at scale 1, and draw
 * wraps the chosen page again at the frame's scale. Section 0 is the front page, built from a
 * story, portraits and a masthead picked by map position. Text is composed anew on each draw,
 * while composed portraits are kept in a cache.
 */
#include "game/ui/newspaper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/app_refs.h"
#include "core/news/business_types.h"
#include "core/news/news.h"
#include "core/news/news_text.h"
#include "core/world/place_phrases.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "game/ui/world_facts.h"
#include "present/font.h"
#include "present/framebuffer.h"

namespace vyr::game::ui {

namespace {

// The previous week's event kinds the sections report.
constexpr std::uint8_t kEventRaid = 8;
constexpr std::uint8_t kEventPoliceChief = 10;
constexpr std::uint8_t kEventFbiHead = 11;
constexpr std::uint8_t kEventDonation = 12;
constexpr std::uint8_t kEventTakeover = 13;
constexpr std::uint8_t kEventBuilt = 14;
constexpr std::uint8_t kPriestSubtype = 24;
// A priest appeals for funds where the blocks around him average less.
constexpr int kPoorDistrictLevel = 40;
constexpr int kPriestReach = 5;  // blocks each way
constexpr std::size_t kParagraphBuffer = 512;

constexpr std::array<const char*, kNewsSectionCount> kSectionTitles = {
    "Business Moves", "Law Enforcement", "Crimes", "Charitable Acts", "Deaths", "Political News"};
// Indexed by map quarter, as masthead computes it: add 2 for the right half and 1 for the lower
// half.
constexpr std::array<const char*, 4> kPaperNames = {"New Velmarsh Post", "New Velmarsh Times", "New Velmarsh Herald",
                                                    "New Velmarsh Tribune"};
// Added to 4 to pick the ornament frame on the front page, so papers 1 and 2 share frame 5.
constexpr std::array<int, 4> kPaperOrnaments = {0, 1, 1, 0};

// Starts with a comma because it is appended straight to a name. The mayor, police chief and
// F.B.I. head paragraphs share it.
constexpr char kSwornIn[] = ", was sworn in to office this week, in a ceremony held at the City Hall";

// Keeps at most 511 bytes, one less than the buffer size, so a 600-byte paragraph loses its last
// 89. Court lines, incident lines and obituaries are passed on without this cut.
std::string cut_paragraph(std::string text) {
  if (text.size() > kParagraphBuffer - 1) text.resize(kParagraphBuffer - 1);
  return text;
}

void capitalise_first(std::string& text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
}

// Negative coordinates are refused before the cast, since -1 would turn into 4294967295. Callers
// must expect null, for a missing map too.
const core::Cell* cell_of(const core::World& world, std::int64_t x, std::int64_t y) {
  const core::CellMap* map = world.city_map();
  if (map == nullptr || x < 0 || y < 0) return nullptr;
  return map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// Walks the events twice so that takeovers come before finished buildings, each group in event
// order. Merging the loops would mix them.
void business_moves(const core::World& world, NewsParagraphs& out) {
  const auto& events = world.orders.previous_week_events;
  for (const core::BusinessEvent& e : events) {
    if (e.kind != kEventTakeover || world.rival_site_nearby(e.x, e.y)) continue;
    std::string text = cut_paragraph(core::place_phrase(world, e.x, e.y, 1) + ", situated " +
                                     world.place_in_sentence(e.x, e.y) +
                                     ", was taken over following a successful bid by " + world.gang_boss_name(e.gang));
    capitalise_first(text);
    out.push_back(std::move(text));
  }
  for (const core::BusinessEvent& e : events) {
    if (e.kind != kEventBuilt || world.rival_site_nearby(e.x, e.y)) continue;
    const core::Cell* cell = cell_of(world, e.x, e.y);
    if (cell == nullptr) continue;
    // The cell's manager is named first and the owning gang's boss only when there is no manager.
    // Without a name the event gives no paragraph.
    std::string builder;
    if (cell->manager_id != 0) {
      builder = world.news_person_name(cell->manager_id);
    } else if (cell->owner_gang >= 0) {
      builder = world.gang_boss_name(cell->owner_gang);
    }
    if (builder.empty()) continue;
    out.push_back(cut_paragraph(builder + " completed construction this week " +
                                core::place_phrase(world, e.x, e.y, 1) + " " + world.place_in_sentence(e.x, e.y)));
  }
}

void law_enforcement(const core::World& world, NewsParagraphs& out) {
  // Court lines lead the section, then the crackdown line, then the raids in event order. Pages
  // are filled in this order, so it decides what the first page shows.
  out.insert(out.end(), world.court_lines.begin(), world.court_lines.end());
  if (world.police_corruption_high()) out.emplace_back("FBI crackdown: officers dismissed");
  for (const core::BusinessEvent& e : world.orders.previous_week_events) {
    if (e.kind != kEventRaid) continue;
    const std::string place = world.place_in_sentence(e.x, e.y);
    if (e.led_away != 0) {
      out.push_back(cut_paragraph("F.B.I. raid closes down illegal operation  " + place +
                                  ". A person was led away for questioning"));
    } else {
      out.push_back(cut_paragraph("F.B.I. raid closes down illegal operation " + place));
    }
  }
}

// The integer average of the land levels of the blocks within reach of the
// block, or -1 when no block lies there.
std::int64_t district_level(const core::CellMap& map, std::int64_t bx, std::int64_t by) {
  std::int64_t sum = 0;
  std::int64_t count = 0;
  const auto w = static_cast<std::int64_t>(map.blocks_w);
  const auto h = static_cast<std::int64_t>(map.blocks_h);
  // The window is clipped to the map, so blocks near an edge average over fewer neighbours: block
  // (2, 0) on a large map covers columns 0 to 7 and rows 0 to 5, 48 blocks instead of 121.
  for (std::int64_t row = std::max<std::int64_t>(by - kPriestReach, 0); row <= by + kPriestReach && row < h; ++row) {
    for (std::int64_t col = std::max<std::int64_t>(bx - kPriestReach, 0); col <= bx + kPriestReach && col < w; ++col) {
      // One cell stands for its block, the one at the block's lowest column and row. A missing
      // cell is left out of both the sum and the count.
      const core::Cell* cell = map.cell_at(static_cast<std::uint32_t>(col * core::kBlockCells),
                                           static_cast<std::uint32_t>(row * core::kBlockCells));
      if (cell == nullptr) continue;
      sum += cell->level;
      ++count;
    }
  }
  return count > 0 ? sum / count : -1;
}

void charitable_acts(const core::World& world, NewsParagraphs& out) {
  // Donations are summed per gang, so two gifts of 100 and 250 make one paragraph of $350. The
  // index test keeps a gang number of 4 or more from writing past the array.
  std::array<std::int64_t, 4> given{};
  for (const core::BusinessEvent& e : world.orders.previous_week_events)
    if (e.kind == kEventDonation && e.gang < given.size()) given[e.gang] += e.amount;
  for (std::int32_t g = 0; g < 4; ++g) {
    if (given[static_cast<std::size_t>(g)] == 0) continue;
    out.push_back(cut_paragraph("Civic Leaders rejoice as " + world.gang_boss_name(g) + " donates $" +
                                std::to_string(given[static_cast<std::size_t>(g)]) + " to worthy causes"));
  }
  const core::CellMap* map = world.city_map();
  if (map == nullptr) return;
  const std::vector<core::Entity>& all = world.entities.entities;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const core::Entity& e = all[i];
    if (e.category != core::kCategoryPerson || e.subtype != kPriestSubtype || e.alive == 0) continue;
    const std::int64_t by = e.y / core::kBlockCells;
    const std::int64_t level = district_level(*map, e.x / core::kBlockCells, by);
    // A negative level means no block was found and gives no appeal. The limit itself is excluded:
    // an average of 39 appeals, 40 does not.
    if (level < 0 || level >= kPoorDistrictLevel) continue;
    const std::string* row_name = core::street_name_or_default(*map, core::StreetAxis::kRow, by);
    std::string street = row_name != nullptr ? core::sentence_case(*row_name) : std::string{};
    capitalise_first(street);
    out.push_back(cut_paragraph(world.news_person_name(core::entity_id(i)) +
                                " appeals for funds to raise the quality of life around the district of " + street));
  }
}

// A gang outside 0 to 3 gives 0, which poll_paragraph takes as an empty position.
std::uint32_t boss_of(const core::World& world, std::int64_t gang) {
  return gang >= 0 && gang <= 3 ? world.boss_ids[gang] : 0;
}

// The candidate of poll position 1..6.
std::uint32_t poll_candidate(const core::World& world, int position) {
  const core::CityHall& hall = world.city_hall;
  switch (position) {
    case 1:
      // The first position is the named principal. When there is none but the incumbent runs, it
      // falls to the boss of the gang holding the hall, or to the mayor if no gang holds it.
      if (hall.principal1 != 0 || hall.incumbent_runs == 0) return hall.principal1;
      return hall.hall_gang >= 0 ? boss_of(world, hall.hall_gang) : hall.mayor;
    case 2: return hall.principal2;
    // Positions 3 to 6 map to race slots 0 to 3. A position below 1 would land here with a
    // negative index, so callers must stay in range.
    default: return boss_of(world, hall.race_slots[static_cast<std::size_t>(position - 3)]);
  }
}

void poll_paragraph(const core::World& world, NewsParagraphs& out) {
  const core::CityHall& hall = world.city_hall;
  if (hall.race_week < 1 || hall.race_week > 5) return;
  struct Entry {
    std::uint32_t id;
    std::int32_t figure;
  };
  std::vector<Entry> entries;
  const int positions = std::min(core::count_election_candidates(hall), 6);
  for (int p = 1; p <= positions; ++p) {
    const std::uint32_t id = poll_candidate(world, p);
    // Figures are looked up by poll position, not by place in the list, so skipping an empty
    // position does not shift the later candidates' figures.
    if (id != 0) entries.push_back({id, hall.polls[static_cast<std::size_t>(p - 1)]});
  }
  // Sorts by falling figure, and the swaps decide who is named on a tie. With A 30, B 30 and C 45,
  // C changes places with A, so B becomes the runner-up; a stable sort would name A.
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      if (entries[j].figure > entries[i].figure) std::swap(entries[i], entries[j]);
  if (entries.size() < 2) return;
  const Entry& a = entries[0];
  const Entry& b = entries[1];
  if (a.figure == b.figure) {
    out.push_back(cut_paragraph(world.news_person_name(a.id) + " level with " + world.news_person_name(b.id)));
  } else {
    // Widened before subtracting, so two extreme 32-bit figures cannot overflow. Figures of 45 and
    // 30 read as "15 points ahead of".
    const std::int64_t lead = std::int64_t{a.figure} - b.figure;
    out.push_back(cut_paragraph(world.news_person_name(a.id) + " " + std::to_string(lead) + " points ahead of " +
                                world.news_person_name(b.id) + " in recent poll"));
  }
}

// Appends in a fixed order: poll, election result, gangs entering and leaving, election call, the
// mayor's target, then the two new office holders. The result codes exclude one another, so at
// most one result paragraph appears.
void political_news(const core::World& world, const core::NewsDigest& digest, NewsParagraphs& out) {
  const core::CityHall& hall = world.city_hall;
  poll_paragraph(world, out);
  if (digest.result == 2) {
    std::string name;
    if (hall.hall_gang >= 0) {
      name = world.gang_boss_name(hall.hall_gang);
    } else if (digest.mayor != 0) {
      name = world.news_person_name(digest.mayor);
    }
    out.push_back(cut_paragraph("The mayor " + name + " has been re-elected!"));
  } else if (digest.result == 3 && digest.new_mayor != 0) {
    out.push_back(cut_paragraph("The new mayor, " +
                                world.news_person_name(static_cast<std::uint32_t>(digest.new_mayor)) + kSwornIn));
  } else if (digest.result == 1 && hall.hall_gang >= 0) {
    out.push_back(cut_paragraph("The new mayor, " + world.gang_boss_name(hall.hall_gang) + kSwornIn));
  }
  // Bit g stands for gang g, so a mask of 5 reports gangs 0 and 2. The mask of gangs that left is
  // read the same way.
  for (std::int32_t g = 0; g < 4; ++g)
    if ((digest.entered & (1u << g)) != 0)
      out.push_back(cut_paragraph(world.gang_boss_name(g) +
                                  " enters election race, declaring that the \"Time for change is now\""));
  for (std::int32_t g = 0; g < 4; ++g)
    if ((digest.left & (1u << g)) != 0)
      out.push_back(cut_paragraph(world.gang_boss_name(g) + " bows out of election campaign"));
  if (digest.election_called == 2) {
    out.emplace_back("Election called following the death of the mayor");
  } else if (digest.election_called == 1) {
    out.emplace_back("End of term signals the run for office!");
  }
  if (const std::int32_t g = world.mayor_target_gang(); g >= 0)
    out.push_back(
        cut_paragraph("Mayor declares '" + world.gang_boss_name(g) + " highlighted as prime target for immediate action'"));
  // The loop overwrites these, so with several appointments of one kind the last event is the one
  // reported. They point into the event list and must not outlive a change to it.
  const core::BusinessEvent* chief = nullptr;
  const core::BusinessEvent* fbi = nullptr;
  for (const core::BusinessEvent& e : world.orders.previous_week_events) {
    if (e.kind == kEventPoliceChief) chief = &e;
    if (e.kind == kEventFbiHead) fbi = &e;
  }
  if (chief != nullptr)
    out.push_back(cut_paragraph("The new police chief, " +
                                world.seeded_full_name(static_cast<std::uint32_t>(chief->amount)) + kSwornIn));
  if (fbi != nullptr)
    out.push_back(cut_paragraph("The new F.B.I. head, " +
                                world.seeded_full_name(static_cast<std::uint32_t>(fbi->amount)) + kSwornIn));
}

// --- drawing

// The paper's layout for a frame: the book's page space (the large layout
// from 97% of 800 x 600 up) with the texts' shift of the small one.
struct NewsLayout {
  // Must be set up first, since the constructor derives the other three members from it.
  PageSpace space;
  bool large = false;
  float v = 1.0f;
  int text_shift = 0;

  explicit NewsLayout(int w, int h) : space(book_scale(w, h)) {
    large = space.hires != 0;
    v = space.scale;
    // The cast cuts toward zero: at scale 1.5 the shift of -4.5 becomes -4. It is in frame pixels
    // and is added after y has been scaled.
    text_shift = large ? 0 : static_cast<int>(-3.0f * v);
  }
  // x and y add the page's origin and are for positions. span leaves it out and is for widths and
  // heights; mixing them up would shift or stretch pieces whenever the origin is not 0.
  int x(int design) const { return space.ox + static_cast<int>(v * static_cast<float>(design)); }
  int y(int design) const { return space.oy + static_cast<int>(v * static_cast<float>(design)); }
  // A page point carries separate coordinates for both layouts, because the large one is not a
  // plain enlargement of the small one.
  int pick(PagePoint p, bool y_axis) const { return y_axis ? (large ? p.y800 : p.y640) : (large ? p.x800 : p.x640); }
  int px(PagePoint p) const { return pick(p, false); }
  int py(PagePoint p) const { return pick(p, true); }
  int span(int design) const { return static_cast<int>(v * static_cast<float>(design)); }
};

// Holds references to the frame buffer, the assets and the layout, so it must not outlive them. In
// draw all three last for the whole call.
class Painter {
 public:
  Painter(present::Framebuffer& fb, const AppAssets& assets, const NewsLayout& layout)
      : fb_(fb), assets_(assets), l_(layout) {}

  // A bank of the news folders, the 800 twin in the large layout when loaded.
  const assets::SpriteBank* news_bank(const char* name) const { return twin(assets_.news_640, assets_.news_800, name); }
  const assets::SpriteBank* book_bank(const char* name) const { return twin(assets_.ui_640, assets_.ui_800, name); }

  // A frame at the design point plus its own offset, scaled.
  void sprite(const assets::SpriteBank* bank, int frame, int x, int y) const {
    // A missing bank or frame draws nothing, so absent art leaves a gap and the rest of the page
    // still appears.
    if (bank == nullptr || frame < 0 || static_cast<std::size_t>(frame) >= bank->size()) return;
    const assets::Sprite& s = (*bank)[static_cast<std::size_t>(frame)];
    if (s.w < 1 || s.h < 1) return;
    // The sprite's own offset is added before scaling, so it grows with the page instead of
    // staying a fixed number of pixels.
    fb_.blit_stretched(s, l_.x(x + s.x), l_.y(y + s.y), l_.span(s.w), l_.span(s.h));
  }
  void sprite(const assets::SpriteBank* bank, int frame, PagePoint p) const { sprite(bank, frame, l_.px(p), l_.py(p)); }

  // A text at a design point, shifted as the layout's texts are.
  void text(const present::Font& font, int x, int y, std::string_view s) const {
    // Here x is already a frame coordinate while y is still a design one, so callers pass l.x(...)
    // together with an unscaled y.
    font.draw_scaled(fb_, x, l_.y(y) + l_.text_shift, s, 0, l_.v);
  }
  // Centred in a frame span starting at frame x.
  void text_centred(const present::Font& font, int frame_x, int width, int y, std::string_view s) const {
    const int w = font.width_scaled(s, l_.v);
    // A 200-pixel text in a span of 470 starts 135 pixels in. A text wider than the span gets a
    // negative margin and sticks out on both sides.
    text(font, frame_x + (width - w) / 2, y, s);
  }

 private:
  // The fallback is decided bank by bank, so one missing large bank does not force the others to
  // the small art.
  const assets::SpriteBank* twin(const InterfaceBanks& small, const InterfaceBanks& big, const char* name) const {
    if (l_.large)
      if (const assets::SpriteBank* b = interface_bank(big, name)) return b;
    return interface_bank(small, name);
  }

  present::Framebuffer& fb_;
  const AppAssets& assets_;
  const NewsLayout& l_;
};

// A font without a positive line height counts as missing, because the drawing code steps down the
// page by that height. The result points into the optional it is given.
const present::Font* loaded(const std::optional<present::Font>& font) {
  return font && font->valid && font->line_height > 0 ? &*font : nullptr;
}

bool has_blank(const std::string& s) { return s.find(' ') != std::string::npos; }
// Needs a blank in the text: without one, rfind gives npos and resize would throw. Callers test
// has_blank first.
void cut_at_last_blank(std::string& s) { s.resize(s.rfind(' ')); }

// Tries the finest picture first: the wide image, then the 800 one, both for the large layout,
// then the 640 one stretched to whichever layout is in use. With none loaded, the clear colour
// stays. The columns vector is handed through to copy_page_backdrop.
void draw_background(present::Framebuffer& fb, const AppAssets& assets, const NewsLayout& l,
                     std::vector<int>& columns) {
  const assets::Image* wide = assets.newspaper_1024 ? &assets.newspaper_1024->image : nullptr;
  if (l.large && wide != nullptr && copy_page_backdrop(fb, *wide, l.space, kNewsClearColour, columns)) return;
  const assets::Image* big = assets.newspaper_800 ? &assets.newspaper_800->image : nullptr;
  if (l.large && big != nullptr) {
    fb.blit_stretched_raw(*big, l.space.ox, l.space.oy, l.span(800), l.span(600));
    return;
  }
  if (assets.newspaper_640)
    fb.blit_stretched_raw(assets.newspaper_640->image, l.space.ox, l.space.oy, l.span(l.large ? 800 : 640),
                          l.span(l.large ? 600 : 480));
}

void draw_fixed_pieces(const Painter& p) {
  const assets::SpriteBank* news1 = p.news_bank("NewsScreen1.spr");
  const assets::SpriteBank* left = p.book_bank("LieutenantsLeftScreen.spr");
  const assets::SpriteBank* right = p.book_bank("LieutenantsRightScreen.spr");
  // Later pieces paint over earlier ones where they overlap, so the order of these calls matters.
  p.sprite(news1, 12, {0, 37, 0, 43});
  p.sprite(news1, 11, {21, 461, 57, 575});
  p.sprite(news1, 13, {598, 45, 745, 48});
  p.sprite(left, 0, {42, 0, 51, 0});
  p.sprite(right, 0, {327, 0, 408, 0});
  p.sprite(right, 1, {327, 2, 408, 0});
  p.sprite(p.news_bank("NewsScreen.spr"), 27, {600, 427, 747, 555});
  const LayoutPointPair curl = kBCurlTop[0];
  p.sprite(right, 121, {curl.x6, curl.y6, curl.x8, curl.y8});
}

}  // namespace

const char* news_section_title(int section) {
  // Wraps any section number into the table, negative remainders included. With six sections, 1
  // and 7 both give "Business Moves" and 0 gives "Political News".
  const int i = ((section - 1) % kNewsSectionCount + kNewsSectionCount) % kNewsSectionCount;
  return kSectionTitles[static_cast<std::size_t>(i)];
}

const char* news_paper_name(int paper) { return kPaperNames[static_cast<std::size_t>(paper & 3)]; }

std::vector<std::string> wrap_text(const present::Font& font, std::string_view text, int width, float scale) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = text.find(' ', start);
    const std::string_view word = text.substr(start, blank == std::string_view::npos ? text.npos : blank - start);
    // An empty line takes the next word unmeasured, so a word wider than the column gets its own
    // line. Leading blanks vanish this way, while doubled blanks inside a line are kept. An empty
    // text gives no lines.
    if (!line.empty()) {
      std::string longer = line;
      longer += ' ';
      longer += word;
      if (font.width_scaled(longer, scale) > width) {
        lines.push_back(std::move(line));
        line.assign(word);
      } else {
        line = std::move(longer);
      }
    } else {
      line.assign(word);
    }
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Drops whole words from the end until the headline fits. A last single word stays even when it is
// too wide, which also ends the loop.
std::string fit_headline(const present::Font& font, std::string headline, int width, float scale) {
  while (font.width_scaled(headline, scale) > width && has_blank(headline)) cut_at_last_blank(headline);
  return headline;
}

// Shows at most two lines. When a third exists, words leave the second until it fits together with
// the two dots; one or two lines pass through unchanged.
std::vector<std::string> sub_headline_lines(const std::vector<std::string>& wrapped, const present::Font& font,
                                            int width, float scale) {
  std::vector<std::string> lines(wrapped.begin(), wrapped.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(wrapped.size(), 2)));
  if (wrapped.size() >= 3) {
    std::string& second = lines[1];
    while (font.width_scaled(second + "..", scale) > width && has_blank(second)) cut_at_last_blank(second);
    second += "..";
  }
  return lines;
}

Newspaper::Newspaper(const AppRefs& refs, const WorldFacts& facts) : assets_(refs.assets), world_(facts.world()) {}

const present::Font* Newspaper::leader_font() const {
  return assets_ != nullptr ? loaded(assets_->leader_font) : nullptr;
}

// A number outside 1 to 6, the front page's 0 included, gives no paragraphs. Sections 3 and 5 are
// copies of lines the world already holds, the others are worded here.
NewsParagraphs Newspaper::compose_section(int section, const core::NewsDigest& digest) const {
  NewsParagraphs out;
  switch (section) {
    case 1: business_moves(world_, out); break;
    case 2: law_enforcement(world_, out); break;
    case 3: out = world_.incident_lines; break;
    case 4: charitable_acts(world_, out); break;
    case 5: out = world_.obituaries; break;
    case 6: political_news(world_, digest, out); break;
    default: break;
  }
  return out;
}

NewsPages Newspaper::paginate(const NewsParagraphs& paragraphs,
                              const std::function<std::int64_t(const NewsParagraphs&)>& measure,
                              std::int64_t page_height) {
  NewsPages pages;
  for (const std::string& paragraph : paragraphs) {
    if (!pages.empty()) {
      // A paragraph joins the last page if the page still fits with it, otherwise it opens a new
      // one. It is never split, so one taller than a page stands alone. With a limit of 5 and
      // paragraphs of height 2, each page takes two.
      NewsParagraphs trial = pages.back();
      trial.push_back(paragraph);
      if (measure(trial) <= page_height) {
        pages.back() = std::move(trial);
        continue;
      }
    }
    pages.push_back({paragraph});
  }
  return pages;
}

NewsPages Newspaper::section_pages(int section, const core::NewsDigest& digest) const {
  const NewsParagraphs paragraphs = compose_section(section, digest);
  const present::Font* font = leader_font();
  if (font == nullptr) {
    // Without a font the height of a page is its number of paragraphs, so the limit used here
    // counts paragraphs, not pixels.
    return paginate(
        paragraphs, [](const NewsParagraphs& page) { return static_cast<std::int64_t>(page.size()); },
        kNewsUnmeasuredPageHeight);
  }
  const auto measure = [font](const NewsParagraphs& page) {
    std::int64_t lines = 0;
    for (const std::string& p : page) lines += static_cast<std::int64_t>(wrap_text(*font, p, kNewsColumnWidth, 1.0f).size());
    // Counts the text lines plus one empty line between paragraphs: paragraphs of 3 and 2 lines
    // take 2 + 5 - 1 = 6 line heights. Measuring at scale 1 keeps the page breaks independent of
    // the window size.
    return (static_cast<std::int64_t>(page.size()) + lines - 1) * font->line_height;
  };
  return paginate(paragraphs, measure, kNewsPageHeight);
}

FrontPageView Newspaper::front_page_view(const core::NewsStory& story) const {
  // Keys are the person's tag plus 1, which leaves 0 free to mean no portrait. Unknown ids and
  // entities that are not persons give 0.
  const auto key_of = [this](std::int64_t id) -> std::uint32_t {
    if (id <= 0) return 0;
    const core::Entity* e = world_.entities.find(static_cast<std::uint32_t>(id));
    return e != nullptr && e->category == core::kCategoryPerson ? e->tag + 1 : 0;
  };
  FrontPageView view;
  view.headline = story.headline;
  view.subline = story.subline;
  view.portrait_key = key_of(story.subject);
  // The picture name is a fallback, used when the story's subject yields no portrait.
  if (view.portrait_key == 0 && !story.picture_name.empty()) view.portrait_key = portrait_name_key(story.picture_name);
  view.portrait_keys.reserve(story.people.size());
  // Zero keys are kept in the list, so each person holds their place in the picture grid even when
  // no face can be shown.
  for (const std::int32_t id : story.people) view.portrait_keys.push_back(key_of(id));
  return view;
}

const assets::Sprite* Newspaper::portrait(std::uint32_t key, bool large) {
  if (assets_ == nullptr) return nullptr;
  // The key fills the low 32 bits, and bit 32 tells faces of the large bank from those of the
  // small one, so both can be cached for one person.
  constexpr std::uint64_t kLargeBankBit = std::uint64_t{1} << 32;
  const bool big = large && assets_->heads_800 && !assets_->heads_800->heads.empty();
  const assets::HeadBank* bank = big ? &*assets_->heads_800 : assets_->heads_640 ? &*assets_->heads_640 : nullptr;
  if (bank == nullptr || bank->heads.empty()) return nullptr;
  const std::uint64_t cache_key = key | (big ? kLargeBankBit : 0);
  // A face that could not be composed is cached as an empty sprite. Finding it returns null at
  // once instead of composing it again on each frame.
  if (const assets::Sprite* hit = portraits_.find(cache_key)) return hit->w >= 1 ? hit : nullptr;
  assets::PortraitRecipe recipe;
  bool found = false;
  const std::vector<core::Entity>& all = world_.entities.entities;
  for (std::size_t i = 0; i < all.size() && !found; ++i) {
    if (all[i].category != core::kCategoryPerson || all[i].tag + 1 != key) continue;
    recipe = portrait_recipe(*bank, all[i], static_cast<std::uint32_t>(i + 1), portrait_seed(world_));
    found = true;
  }
  // Keys that match no person, such as those made from a picture name, get their recipe from the
  // key alone.
  if (!found) recipe = portrait_recipe_by_id(*bank, key);
  const assets::Sprite* face = portraits_.insert(cache_key, bank->compose_portrait(recipe, large ? 80 : 64, false));
  return face->w >= 1 ? face : nullptr;
}

Masthead Newspaper::masthead() const {
  // Measured from the headquarters of the first human gang. Without one, the position stays (0,
  // 0).
  std::int64_t hx = 0;
  std::int64_t hy = 0;
  for (const core::GangRecord& g : world_.gangs) {
    if (g.human == 0) continue;
    hx = g.hq_x;
    hy = g.hq_y;
    break;
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> blocks;  // (row, column)
  for (const core::CellPos& site : world_.newspaper_sites) {
    if (site.x < 0 || site.y < 0) continue;
    // Stored with the row first so that the sort runs row by row. Cell (13, 7) lies in row 1,
    // column 2, whose centre is worked out below as cell (12, 7).
    const std::pair<std::int64_t, std::int64_t> b{site.y / 5, site.x / 5};
    if (std::find(blocks.begin(), blocks.end(), b) == blocks.end()) blocks.push_back(b);
  }
  std::sort(blocks.begin(), blocks.end());
  std::int64_t px = hx;
  std::int64_t py = hy;
  std::int64_t best = -1;
  // The first ten blocks in sorted order compete, so sorting has to come before this limit.
  for (std::size_t i = 0; i < blocks.size() && i < 10; ++i) {
    const std::int64_t cx = 5 * blocks[i].second + 2;
    const std::int64_t cy = 5 * blocks[i].first + 2;
    const std::int64_t dx = (cx - hx) * 96;
    const std::int64_t dy = (cy - hy) * 96;
    // Distances are cut to whole numbers and compared strictly, so on a tie the earlier block in
    // the sort stays.
    const auto d = static_cast<std::int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (best < 0 || d < best) {
      best = d;
      px = cx;
      py = cy;
    }
  }
  const core::CellMap* map = world_.city_map();
  const std::int64_t w = map != nullptr ? map->blocks_w : 0;
  const std::int64_t h = map != nullptr ? map->blocks_h : 0;
  Masthead m;
  // On a map of 20 by 20 blocks the halves meet at cell 50: a site at (62, 12) gives paper 2.
  // Without a map both limits are 0, so a position that is not negative gives paper 3.
  m.paper = (px >= (5 * w) / 2 ? 2 : 0) + (py >= (5 * h) / 2 ? 1 : 0);
  m.variant = kPaperOrnaments[static_cast<std::size_t>(m.paper)];
  return m;
}

void Newspaper::draw(present::Framebuffer& fb, int section, const core::NewsDigest& digest, int page) {
  // Cleared before the checks, so a frame without assets still shows an even colour instead of the
  // previous picture.
  fb.clear(kNewsClearColour);
  if (assets_ == nullptr || fb.width < 1 || fb.height < 1) return;
  const AppAssets& a = *assets_;
  const NewsLayout l(fb.width, fb.height);
  const Painter p(fb, a, l);
  std::vector<int> columns;
  draw_background(fb, a, l, columns);
  draw_fixed_pieces(p);

  const assets::SpriteBank* news = p.news_bank("NewsScreen.spr");
  const assets::SpriteBank* news1 = p.news_bank("NewsScreen1.spr");
  static constexpr std::array<int, 7> kLargeTabX = {75, 167, 258, 351, 443, 534, 626};
  // The seventh tab stands for the front page. Each tab has three frames, for normal, selected and
  // empty, so the empty state of tab 2 is frame 3 * 2 + 2 = 8. The open section shows as selected
  // even when it is empty.
  for (int m = 0; m < 7; ++m) {
    const int shown = m == 6 ? 0 : m + 1;
    int state = 0;
    if (shown == section) {
      state = 1;
    } else if (m < 6 && compose_section(shown, digest).empty()) {
      state = 2;
    }
    const int x = l.large ? kLargeTabX[static_cast<std::size_t>(m)] : kNewsTabX[m];
    p.sprite(news, 3 * m + state, x, l.large ? 120 : 95);
  }

  const present::Font* title = loaded(a.title_font);
  const present::Font* leader = leader_font();
  if (section == 0) {
    const Masthead mast = masthead();
    if (title != nullptr)
      p.text_centred(*title, l.x(l.large ? 105 : 87), l.span(l.large ? 586 : 470), l.large ? 60 : 45,
                     news_paper_name(mast.paper));
    p.sprite(news1, mast.paper, {46, 51, 64, 68});
    p.sprite(news1, mast.variant + 4, {42, 82, 54, 100});

    // Compares addresses, not contents: a copy of the world's digest does not count as its own,
    // and its headline is then worked out from the digest.
    const bool own = &digest == &world_.news_digest;
    const core::NewsStory story =
        own && world_.news_stories[2].present() ? world_.news_stories[2] : world_.front_page_headline(digest);
    const FrontPageView view = front_page_view(story);

    const assets::Sprite* face = view.portrait_key != 0 ? portrait(view.portrait_key, l.large) : nullptr;
    PagePoint column{41, 158, 50, 199};
    int column_w = l.span(l.large ? 664 : 534);
    // With a face the text column starts further right and gets narrower, in the small layout from
    // 41 and 534 wide to 106 and 468 wide. This has to be settled before the subline is wrapped.
    if (face != nullptr) {
      const int side = l.span(l.large ? 80 : 64);
      fb.blit_stretched(*face, l.x(l.large ? 49 : 41), l.y(l.large ? 202 : 158), side, side);
      column = {106, 158, 135, 199};
      column_w = l.span(l.large ? 579 : 468);
    }
    const int column_x = l.x(l.px(column));
    const int head_y = l.py(column);
    const int sub_y = head_y + (l.large ? 50 : 43);

    std::vector<std::string> sub_lines;
    if (leader != nullptr) sub_lines = wrap_text(*leader, view.subline, column_w, l.v);
    // The rule ornaments depend on the number of lines before shortening. A subline of three or
    // more lines shows two but gets the lower pair.
    if (sub_lines.size() == 2) {
      p.sprite(news1, 14, {33, 205, 44, 215});
      p.sprite(news1, 15, {509, 204, 637, 213});
    } else if (sub_lines.size() >= 3) {
      p.sprite(news1, 14, {33, 228, 44, 243});
      p.sprite(news1, 15, {509, 226, 637, 243});
    }

    if (const present::Font* headline = loaded(a.headline_font))
      p.text_centred(*headline, column_x, column_w, head_y, fit_headline(*headline, view.headline, column_w, l.v));
    int bottom = sub_y;
    if (leader != nullptr) {
      const std::vector<std::string> shown = sub_headline_lines(sub_lines, *leader, column_w, l.v);
      for (std::size_t i = 0; i < shown.size(); ++i)
        p.text_centred(*leader, column_x, column_w, sub_y + static_cast<int>(i) * leader->line_height, shown[i]);
      bottom = sub_y + static_cast<int>(shown.size()) * leader->line_height;
    }
    // Keeps what follows below the portrait when the text is short: 202 + 80 = 282 in the large
    // layout, 158 + 64 = 222 in the small one.
    if (face != nullptr) bottom = std::max(bottom, l.large ? 282 : 222);

    if (view.portrait_keys.empty()) {
      p.sprite(news1, 7, {104, static_cast<std::int16_t>(bottom + 3), 128, static_cast<std::int16_t>(bottom + 3)});
    } else {
      static constexpr std::array<int, 4> kSmallX = {142, 229, 316, 403};
      static constexpr std::array<int, 4> kLargeX = {178, 288, 398, 508};
      const int side = l.span(l.large ? 80 : 64);
      // Up to eight faces in two rows of four. Number 5 goes to the second place of the second
      // row, (229, 370) in the small layout; a missing face leaves its place blank.
      for (std::size_t i = 0; i < view.portrait_keys.size() && i < 8; ++i) {
        const std::uint32_t key = view.portrait_keys[i];
        const assets::Sprite* pic = key != 0 ? portrait(key, l.large) : nullptr;
        if (pic == nullptr) continue;
        const int x = (l.large ? kLargeX : kSmallX)[i % 4];
        const int y = l.large ? (i < 4 ? 330 : 470) : (i < 4 ? 258 : 370);
        fb.blit_stretched(*pic, l.x(x), l.y(y), side, side);
      }
    }
  } else {
    if (title != nullptr)
      p.text(*title, l.x(l.large ? 90 : 41), l.large ? 60 : 45, news_section_title(section));
    p.sprite(news1, 6, {48, 90, 56, 98});
    p.sprite(news1, 6, {41, 163, 56, 196});
    p.sprite(news1, 8, {37, 177, 45, 219});
    p.sprite(news1, 9, {510, 178, 637, 220});
    const NewsPages pages = section_pages(section, digest);
    const int count = static_cast<int>(pages.size());
    // A page past the end shows the last one and a negative page the first. The empty case is
    // split off because clamp needs an upper bound that is not below the lower one.
    const int shown = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    if (leader != nullptr && count > 0) {
      const int width = l.span(l.large ? 501 : 402);
      const int x = l.x(l.large ? 132 : 106);
      const int top = l.large ? 216 : 177;
      const int lh = leader->line_height;
      int height = 0;
      bool full = false;
      for (const std::string& paragraph : pages[static_cast<std::size_t>(shown)]) {
        for (const std::string& line : wrap_text(*leader, paragraph, width, l.v)) {
          // Stops before a line would reach 301: with a line height of 20, fifteen unbroken lines
          // end at 300 and a sixteenth is not drawn. The flag carries the stop out of both loops.
          if (height + lh >= 301) {
            full = true;
            break;
          }
          p.text(*leader, x, top + height, line);
          height += lh;
        }
        if (full) break;
        // Leaves one empty line after a paragraph, the same gap section_pages counts.
        height += lh;
      }
    }
    // The two page buttons change frame at the ends of the section. With no pages at all, both
    // show their end frame.
    p.sprite(news, shown == 0 ? 23 : 21, {512, 258, 637, 322});
    p.sprite(news, shown + 1 < count ? 24 : 26, {512, 343, 637, 427});
  }

  // Drawn last so that it lies over the page, and only when the wide backdrop is loaded along with
  // it.
  if (l.large && a.newspaper_1024 && a.page_bottom_800 && !a.page_bottom_800->empty()) {
    const assets::Sprite& bottom = a.page_bottom_800->front();
    if (bottom.w >= 1) fb.blit_stretched(bottom, l.x(25), l.y(566), l.span(bottom.w), l.span(bottom.h));
  }
}

}  // namespace vyr::game::ui
