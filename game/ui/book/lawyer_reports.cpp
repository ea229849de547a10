/*
 * Builds the lawyer's crimes and court reports from the world, lays out their buttons and draws
 * them. Court cases are flattened into one CourtEntry per accused man, which case_sentence and
 * case_status_text turn into words and wrap_case_text breaks to the panel's width. The layout and
 * draw passes rebuild the same list through report_count and share only the UiState: the open tab,
 * the entry, the accused and the crime kind. Button callbacks move those positions, and
 * draw_report_panel clamps the entry before it indexes the list. The crime strip is drawn by a
 * separate call because it lies over the other page.
 */
#include "game/ui/book/lawyer_reports.h"

#include <algorithm>
#include <cctype>

#include "core/orders/order_system.h"
#include "core/world/hold_state.h"
#include "core/world/world.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/layout_tables.h"

namespace vyr::game::ui::book {

namespace {

constexpr const char* kLeftSheet = "LawyerLeftScreen.spr";
constexpr const char* kLeftSheet1 = "LawyerLeftScreen1.spr";
constexpr const char* kRightSheet = "LawyerRightScreen.spr";

// Frames of the left sheet: entry and accused arrows, lit and unlit.
constexpr int kPrevEntryFrame = 26;
// The unlit twin of an arrow is drawn when there is nothing to step to. Only the lit frames size
// the buttons, since an unlit arrow gets no widget.
constexpr int kPrevEntryOff = 44;
constexpr int kNextEntryFrame = 24;
constexpr int kNextEntryOff = 43;
constexpr int kPrevAccusedFrame = 31;
constexpr int kPrevAccusedOff = 33;
constexpr int kNextAccusedFrame = 34;
constexpr int kNextAccusedOff = 36;
// Frames of the second left sheet and of the right sheet.
constexpr int kPanelFrame = 0;
constexpr int kCourtPlateFrame = 17;
constexpr int kStripFrame = 0;
// This cell is never drawn here; its width and height only measure the icons' hit areas.
constexpr int kIconCellFrame = 1;
// The first of eleven marks, one per crime list: list 0 uses frame 12 and list 10 uses frame 22.
constexpr int kEmptyMarkBase = 12;

// Points hold x and y for the 640 layout, then x and y for the 800 layout.
constexpr PagePoint kPanelPoint{36, 255, 43, 322};
constexpr std::array<PagePoint, 5> kLinePoints = {
    PagePoint{64, 272, 84, 339}, PagePoint{64, 286, 84, 357}, PagePoint{64, 300, 84, 374},
    PagePoint{64, 314, 84, 391}, PagePoint{64, 328, 84, 409}};
constexpr PagePoint kPrevEntryPoint{258, 320, 312, 392};
constexpr PagePoint kNextEntryPoint{258, 358, 312, 451};
constexpr PagePoint kCourtPlatePoint{45, 169, 56, 217};
constexpr PagePoint kAccusedPoint{59, 187, 76, 236};
constexpr PagePoint kJudgePoint{59, 200, 76, 252};
constexpr PagePoint kAttorneyPoint{59, 213, 76, 268};
constexpr PagePoint kPrevAccusedPoint{234, 169, 294, 217};
constexpr PagePoint kNextAccusedPoint{234, 214, 294, 274};
constexpr PagePoint kStripPoint{324, 43, 410, 51};

constexpr std::size_t kSentenceColour = 87;
constexpr std::size_t kPlateColour = 101;
// Wrap width and the cut widths of lines 1..4 and line 5, per art size.
constexpr int kWrapWidth640 = 168;
constexpr int kWrapWidth800 = 211;
constexpr int kLastLineWidth640 = 175;
constexpr int kLastLineWidth800 = 200;

const char* const kVerdictTexts[4] = {"Status: No verdict", "Verdict: Not guilty", "Verdict: Guilty",
                                      "Status: Case dropped"};
const char* const kStageTexts[3] = {"Status: Interrogating", "Status: Part read", "Status: Adjourned"};

const core::World* world_of(const BookContext& ctx) { return ctx.app != nullptr ? ctx.app->world : nullptr; }

// Icon i hangs i pitches below the first one, relative to the strip's own corner, so moving
// kStripPoint moves the drawn marks and the hit areas together. The sums are ints and need the
// casts to go back into the point's 16-bit fields.
PagePoint crime_icon_point(int i) {
  return PagePoint{static_cast<std::int16_t>(kStripPoint.x640 + kVerbItemX6[0]),
                   static_cast<std::int16_t>(kStripPoint.y640 + kVerbItemY06[0] + i * kVerbPitch6[0]),
                   static_cast<std::int16_t>(kStripPoint.x800 + kVerbItemX8[0]),
                   static_cast<std::int16_t>(kStripPoint.y800 + kVerbItemY08[0] + i * kVerbPitch8[0])};
}

// The crime icon's hit area: its cell clipped to the strip picture, in
// design pixels, or a plain square when the strip's art is missing.
WidgetRect crime_icon_rect(const AppAssets& assets, const PageSpace& space, int i) {
  const assets::SpriteBank* bank = interface_bank(assets.ui_640, kRightSheet);
  const assets::Sprite* strip = frame_of(assets, space, bank, kStripFrame);
  const assets::Sprite* cell = frame_of(assets, space, bank, kIconCellFrame);
  const PagePoint pt = crime_icon_point(i);
  const int x0 = point_x(space, pt);
  const int y0 = point_y(space, pt);
  if (strip == nullptr || cell == nullptr) {
    // 34 design pixels in the 640 layout grow by 800/640 to 42.5 in the larger one.
    const auto side = static_cast<std::int32_t>(space.scale * (space.hires != 0 ? 42.5f : 34.0f));
    return {x0, y0, side, side};
  }
  // The clipping is done in unscaled design pixels, because the sprite offsets and sizes are in
  // that unit; only the result is scaled.
  const bool big = space.hires != 0;
  const int px = big ? pt.x800 : pt.x640;
  const int py = big ? pt.y800 : pt.y640;
  const int strip_left = (big ? kStripPoint.x800 : kStripPoint.x640) + strip->x;
  const int strip_top = (big ? kStripPoint.y800 : kStripPoint.y640) + strip->y;
  const int l = std::max(px, strip_left);
  // The right and bottom edges count as the last pixel inside the area, which is why 1 is added to
  // them when the size is taken below.
  const int r = std::min(strip_left + strip->w - 1, px + cell->w);
  const int t = std::max(py, strip_top);
  const int b = std::min(strip_top + strip->h - 1, py + cell->h);
  if (r < l || b < t) return {x0, y0, 0, 0};
  // Edges are scaled and truncated first and subtracted afterwards, so neighbouring areas share
  // the same rounded edge. At scale 1.5, l = 3 and r = 5 give 9 - 4 = 5 pixels, where scaling the
  // width of 3 directly would give 4.
  const auto cut = [&](int v) { return static_cast<std::int32_t>(static_cast<float>(v) * space.scale); };
  return {space.ox + cut(l), space.oy + cut(t), cut(r + 1) - cut(l), cut(b + 1) - cut(t)};
}

// The large layout prefers its own font and falls back to the ordinary one. Null means neither is
// valid, and the caller then leaves the case text out.
const present::Font* case_font(const AppAssets& assets, const PageSpace& space) {
  if (space.hires != 0 && assets.text_font_800 && assets.text_font_800->valid) return &*assets.text_font_800;
  return assets.text_font && assets.text_font->valid ? &*assets.text_font : nullptr;
}

std::uint32_t colour(const AppAssets& assets, std::size_t entry) { return assets.palette.colours[entry]; }

void cue(const BookContext& ctx, int c) {
  if (ctx.cues != nullptr) ctx.cues->play_cue(c);
}

// The size of the open report's list.
int report_count(const BookContext& ctx, const core::World& world, int tab, std::vector<CourtEntry>* entries) {
  const int gang = WorldFacts::human_gang(world);
  // The crimes tab leaves entries untouched; only the court tab fills it, which saves the callers
  // from building the court list twice.
  if (tab == kCrimesTab) return static_cast<int>(crime_list(world, gang, ctx.ui->crime_list_index).size());
  std::vector<CourtEntry> all = court_entries(world, gang);
  const int n = static_cast<int>(all.size());
  if (entries != nullptr) *entries = std::move(all);
  return n;
}

// Ids are 1-based, so an id equal to the number of entities is still valid. Zero and ids past the
// store give an empty label.
std::string label_of_id(const WorldFacts& facts, std::uint32_t id) {
  const core::World& world = facts.world();
  if (id == 0 || id > world.entities.entities.size()) return {};
  return facts.person_label(core::entity_index(id));
}

// Cut from the end one character at a time until the line fits.
void cut_to(std::string& line, const present::Font& font, int width) {
  while (!line.empty() && font.width_markup(line) > width) line.pop_back();
}

}  // namespace

// The pointers lead into the world's own act list, so they hold only while that list is unchanged;
// use them at once and do not store them.
std::vector<const core::GangAct*> crime_list(const core::World& world, int gang, int i) {
  std::vector<const core::GangAct*> out;
  // A negative gang stands for no gang and matches nothing.
  if (i < 0 || i >= kCrimeListCount || gang < 0) return out;
  const std::uint8_t kind = kCrimeListKinds[static_cast<std::size_t>(i)];
  for (const core::GangAct& act : world.orders.gang_acts)
    if (act.gang == gang && act.kind == kind) out.push_back(&act);
  return out;
}

std::vector<CourtEntry> court_entries(const core::World& world, int gang) {
  std::vector<CourtEntry> out;
  if (gang < 0) return out;
  const std::vector<core::Entity>& people = world.entities.entities;
  const std::vector<core::DocketEntry>& docket = world.justice.docket;
  std::vector<std::uint64_t> accused;
  for (const core::CrimeCase& c : world.justice.cases) {
    if (c.stage == core::case_status::kRemoved) continue;
    accused.clear();
    for (std::uint32_t id : c.suspects) {
      // Both bounds must be checked before the id becomes an index: 0 means no suspect, and an id
      // past the store would read outside it.
      if (id == 0 || id > people.size()) continue;
      const core::Entity& e = people[core::entity_index(id)];
      if (e.alive == 0) continue;
      // A man who is written off no longer counts by his own gang field, so the gang recorded on
      // the case decides whether he is listed.
      if (e.gang == gang || (e.written_off() && c.suspect_gang == gang)) accused.push_back(core::entity_index(id));
    }
    // From here on accused holds at least one man, so each entry made below has a non-empty list.
    if (accused.empty()) continue;
    int stage = 0;
    int verdict = 0;
    // The docket is searched from its end, so the last record of the case wins. A case without a
    // record keeps stage 0 and verdict 0; if it is in court, its status reads "Status:
    // Interrogating".
    for (auto it = docket.rbegin(); it != docket.rend(); ++it) {
      if (it->case_serial != c.id) continue;
      stage = it->state;
      verdict = it->verdict;
      break;
    }
    // A case with three suspects, two of them the gang's, gives two entries. They differ in
    // suspect and perhaps in kind, but both carry the same list of two accused.
    for (std::uint64_t index : accused) {
      CourtEntry entry;
      // The case's stage is tested before the man's own state, so a jailed suspect whose case is
      // in court shows as in court. Jail only separates arrested from wanted in the remaining
      // stages.
      if (c.stage == core::case_status::kDropped)
        entry.kind = CourtEntry::kDropped;
      else if (c.stage == core::case_status::kInCourt || c.stage == core::case_status::kTrialOver)
        entry.kind = CourtEntry::kInCourt;
      else
        entry.kind = core::jailed(people[index]) ? CourtEntry::kArrested : CourtEntry::kWanted;
      entry.by_fbi = c.jurisdiction == 1;
      entry.suspect = index;
      entry.crime = c.kind;
      entry.judge = c.judge;
      entry.attorney = c.attorney;
      entry.stage = stage;
      entry.verdict = verdict;
      // Copied, not moved: the loop is still walking this list and the next entry needs it too.
      entry.accused = accused;
      out.push_back(std::move(entry));
    }
  }
  return out;
}

std::string case_sentence(const WorldFacts& facts, const CourtEntry& entry) {
  const std::string name = facts.person_label(entry.suspect);
  const std::string who = entry.by_fbi ? "the FBI" : "the police";
  const std::string crime = core::order_kind_name(entry.crime);
  switch (entry.kind) {
    case CourtEntry::kWanted: return name + " wanted by " + who + " for " + crime;
    case CourtEntry::kArrested: return name + " arrested by " + who + " for " + crime;
    case CourtEntry::kDropped: {
      std::string s = who + " have dropped the case against " + name + " for " + crime;
      // The sentence starts with "the police" or "the FBI" here, so its first letter is raised.
      // The unsigned char cast keeps toupper within the range it is defined for.
      s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
      return s;
    }
    // A case in court names no one in its sentence, because the accused are shown on the plate
    // above with their own arrows.
    default: return "For " + crime + ".";
  }
}

std::string case_status_text(const CourtEntry& entry) {
  if (entry.kind != CourtEntry::kInCourt) return {};
  // A verdict read as a signed value still picks one of the four texts.
  if (entry.stage > 2) return kVerdictTexts[((entry.verdict % 4) + 4) % 4];
  // Stages 0 to 2 pick their own text; a negative stage is read as 0.
  return kStageTexts[std::max(entry.stage, 0)];
}

// Each line grows one character at a time, and the whole piece from its start is measured again
// each time, since widths are taken with the font's markup in mind. Text that runs out early
// leaves the remaining lines empty.
void wrap_case_text(std::array<std::string, 5>& lines, const present::Font& font, std::string_view text, int width) {
  for (std::string& l : lines) l.clear();
  std::size_t pos = 0;
  for (std::string& line : lines) {
    if (pos >= text.size()) break;
    const std::size_t start = pos;
    std::size_t end = text.size();
    std::size_t last_break = 0;  // 0: none yet (a break always lies after the start)
    for (std::size_t k = start; k < text.size(); ++k) {
      const int w = font.width_markup(text.substr(start, k - start + 1));
      bool ends = false;
      if (text[k] == ' ') {
        // The break lies just after the blank, so the blank stays on this line and the next one
        // starts with a word. A blank that reaches exactly the width still fits, while a letter
        // that does so ends the line.
        if (w <= width) last_break = k + 1;
        ends = w > width;
      } else {
        ends = w >= width;
      }
      if (ends) {
        end = last_break != 0 ? last_break : start + 1;
        break;
      }
    }
    line.assign(text.substr(start, end - start));
    pos = end;
  }
}

WidgetRect framed_point_rect(const AppAssets& assets, const PageSpace& space, PagePoint point,
                             const assets::SpriteBank* bank, int frame) {
  WidgetRect r{point_x(space, point), point_y(space, point), 0, 0};
  if (const assets::Sprite* s = frame_of(assets, space, bank, frame)) {
    r.w = static_cast<std::int32_t>(static_cast<float>(s->w) * space.scale);
    r.h = static_cast<std::int32_t>(static_cast<float>(s->h) * space.scale);
  }
  return r;
}

void layout_report_widgets(const BookContext& ctx, const PageSpace& space, WidgetList& out) {
  const core::World* world = world_of(ctx);
  // A non-null world implies a non-null app, so ctx.app can be followed here without its own test.
  if (world == nullptr || ctx.ui == nullptr || ctx.app->assets == nullptr) return;
  const UiState& ui = *ctx.ui;
  const int tab = ui.lawyer_action;
  if (tab != kCrimesTab && tab != kCourtTab) return;
  const AppAssets& assets = *ctx.app->assets;
  const assets::SpriteBank* left = interface_bank(assets.ui_640, kLeftSheet);
  // The callbacks run after this function has returned, so they capture pointers to the state and
  // the context, never the local entries. Both objects must outlive the widget list.
  UiState* state = ctx.ui;
  const BookContext* c = &ctx;

  std::vector<CourtEntry> entries;
  const int count = report_count(ctx, *world, tab, &entries);
  if (count >= 1) {
    // An arrow gets a widget only when there is an entry to step to, which is why the callbacks
    // change the position without a bounds check.
    if (ui.report_entry > 0)
      out.add(kIdPreviousEntry, framed_point_rect(assets, space, kPrevEntryPoint, left, kPrevEntryFrame), [state, c] {
        --state->report_entry;
        // The new entry may have fewer accused, so the position within them starts again at the
        // first.
        state->accused_index = 0;
        cue(*c, 0);
      });
    if (ui.report_entry < count - 1)
      out.add(kIdNextEntry, framed_point_rect(assets, space, kNextEntryPoint, left, kNextEntryFrame), [state, c] {
        ++state->report_entry;
        state->accused_index = 0;
        cue(*c, 0);
      });
  }

  if (tab == kCourtTab) {
    // The stored position is tested against the fresh list before it is used as an index, as the
    // list may have shrunk since it was saved.
    if (ui.report_entry >= 0 && ui.report_entry < count) {
      const CourtEntry& e = entries[static_cast<std::size_t>(ui.report_entry)];
      const int n = static_cast<int>(e.accused.size());
      if (e.kind == CourtEntry::kInCourt && n > 0) {
        if (ui.accused_index > 0)
          out.add(kIdPreviousAccused, framed_point_rect(assets, space, kPrevAccusedPoint, left, kPrevAccusedFrame),
                  [state, c] {
                    --state->accused_index;
                    cue(*c, 0);
                  });
        if (ui.accused_index < n - 1)
          out.add(kIdNextAccused, framed_point_rect(assets, space, kNextAccusedPoint, left, kNextAccusedFrame),
                  [state, c] {
                    ++state->accused_index;
                    cue(*c, 0);
                  });
      }
    }
    return;
  }

  const int gang = WorldFacts::human_gang(*world);
  for (int i = 0; i < kCrimeListCount; ++i) {
    const WidgetRect r = crime_icon_rect(assets, space, i);
    if (crime_list(*world, gang, i).empty()) {
      // An icon with an empty list keeps its id and place but has no action and is neither hot nor
      // active.
      Widget& w = out.add(kIdCrimeIcon0 + i, r, nullptr);
      w.hot = false;
      w.active = false;
      continue;
    }
    out.add(kIdCrimeIcon0 + i, r, [state, c, i] {
      // Picking the open list again only plays the cue and keeps the reader's place; a different
      // list starts at its first entry.
      if (state->crime_list_index != i) {
        state->crime_list_index = i;
        state->report_entry = 0;
      }
      cue(*c, 0);
    });
  }
}

void draw_report_panel(const BookContext& ctx, const PageDraw& draw) {
  const core::World* world = world_of(ctx);
  if (world == nullptr || ctx.ui == nullptr || ctx.facts == nullptr) return;
  UiState& ui = *ctx.ui;
  const int tab = ui.lawyer_action;
  if (tab != kCrimesTab && tab != kCourtTab) return;
  const AppAssets& assets = draw.assets;
  const bool big = draw.space.hires != 0;
  const assets::SpriteBank* left = interface_bank(assets.ui_640, kLeftSheet);
  const assets::SpriteBank* left1 = interface_bank(assets.ui_640, kLeftSheet1);
  draw_frame_at_xy(draw, left1, kPanelFrame, kPanelPoint);

  std::vector<CourtEntry> entries;
  const int count = report_count(ctx, *world, tab, &entries);
  // The list may have shrunk since the last call, so the position is clamped and stored before
  // anything indexes with it: position 4 in a list of 3 becomes 2, and an empty list resets it to
  // 0.
  ui.report_entry = count > 0 ? std::clamp(ui.report_entry, 0, count - 1) : 0;
  const std::uint32_t ink = colour(assets, kSentenceColour);

  if (tab == kCrimesTab && count > 0) {
    const int gang = WorldFacts::human_gang(*world);
    // The temporary vector dies at the end of this statement, but the act itself belongs to the
    // world, so the reference stays good. The index is in range because count came from the same
    // call on the same world.
    const core::GangAct& act = *crime_list(*world, gang, ui.crime_list_index)[static_cast<std::size_t>(ui.report_entry)];
    const std::string who = label_of_id(*ctx.facts, act.actor);
    if (!who.empty()) draw.text(kLinePoints[0], who, ink);
    draw.text(kLinePoints[1], core::order_kind_name(act.kind), ink);
  }

  if (tab == kCourtTab && count > 0) {
    const CourtEntry& e = entries[static_cast<std::size_t>(ui.report_entry)];
    const std::string sentence = case_sentence(*ctx.facts, e);
    const std::string status = case_status_text(e);
    if (e.kind == CourtEntry::kInCourt) {
      const std::uint32_t name_ink = colour(assets, kPlateColour);
      draw_frame_at_point(draw, left1, kCourtPlateFrame, kCourtPlatePoint);
      const int n = static_cast<int>(e.accused.size());
      // Clamped for the same reason as the entry, before the name is looked up and the arrows are
      // chosen.
      ui.accused_index = n > 0 ? std::clamp(ui.accused_index, 0, n - 1) : 0;
      if (n > 0) {
        const std::string name = ctx.facts->person_label(e.accused[static_cast<std::size_t>(ui.accused_index)]);
        if (!name.empty()) draw.text(kAccusedPoint, name, name_ink);
      }
      const std::size_t people = world->entities.entities.size();
      if (e.judge != 0 && e.judge <= people)
        draw.text(kJudgePoint, "Judge: " + label_of_id(*ctx.facts, e.judge), name_ink);
      if (e.attorney != 0 && e.attorney <= people)
        draw.text(kAttorneyPoint, "Attorney: " + label_of_id(*ctx.facts, e.attorney), name_ink);
      draw_frame_at_point(draw, left, n > 0 && ui.accused_index >= 1 ? kPrevAccusedFrame : kPrevAccusedOff,
                          kPrevAccusedPoint);
      draw_frame_at_point(draw, left, ui.accused_index < n - 1 ? kNextAccusedFrame : kNextAccusedOff,
                          kNextAccusedPoint);
    }
    if (const present::Font* font = case_font(assets, draw.space)) {
      std::array<std::string, 5> lines;
      wrap_case_text(lines, *font, sentence, big ? kWrapWidth800 : kWrapWidth640);
      // The status always takes the fifth line and replaces any wrapped text there. It is set only
      // for a case in court.
      if (!status.empty()) lines[4] = status;
      for (std::size_t k = 0; k < lines.size(); ++k) {
        // The last line needs its own cut: a status was never wrapped, and in the 800 layout the
        // limit of 200 is narrower than the wrap width of 211.
        const int limit = k < 4 ? (big ? kWrapWidth800 : kWrapWidth640) : (big ? kLastLineWidth800 : kLastLineWidth640);
        cut_to(lines[k], *font, limit);
        if (!lines[k].empty()) draw.text(kLinePoints[k], lines[k], ink);
      }
    }
  }

  // The arrows are chosen after the clamp, so they match the entry just drawn. With one entry or
  // none, both are unlit.
  draw_frame_at_point(draw, left, count > 0 && ui.report_entry >= 1 ? kPrevEntryFrame : kPrevEntryOff,
                      kPrevEntryPoint);
  draw_frame_at_point(draw, left, count > 0 && ui.report_entry < count - 1 ? kNextEntryFrame : kNextEntryOff,
                      kNextEntryPoint);
}

void draw_crime_strip(const BookContext& ctx, const PageDraw& draw) {
  const core::World* world = world_of(ctx);
  if (world == nullptr || ctx.ui == nullptr) return;
  // The strip covers part of the right page, so the left page's kind is checked too; the stored
  // tab alone could still name the crimes report while another page is open.
  if (ctx.ui->left_page != 8 || ctx.ui->lawyer_action != kCrimesTab) return;
  const assets::SpriteBank* right = interface_bank(draw.assets.ui_640, kRightSheet);
  draw_frame_at_point(draw, right, kStripFrame, kStripPoint);
  const int gang = WorldFacts::human_gang(*world);
  for (int i = 0; i < kCrimeListCount; ++i)
    if (crime_list(*world, gang, i).empty()) draw_frame_at_point(draw, right, kEmptyMarkBase + i, crime_icon_point(i));
}

}  // namespace vyr::game::ui::book
