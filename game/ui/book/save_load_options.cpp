// The save/load overlay's option panels: the quit questions, the volume
// knobs and mutes with the test sound, and the CD music choices.
#include <algorithm>

#include "game/assets/app_assets.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/book_context.h"
#include "game/ui/book/save_load_page.h"
#include "game/ui/layout_tables.h"
#include "game/ui/page_draw.h"
#include "game/ui/widgets.h"
#include "game/ui/window_frame.h"

namespace vyr::game::ui::book {

namespace {

constexpr const char* kOptionsBank = "SaveAndLoad.spr";
constexpr std::uint8_t kVolumePanel = 3;
// The top of both volume scales. Knob positions are converted with a divisor of 256, so volume_at
// needs this cap at the upper end.
constexpr int kMaxVolume = 255;
// The pointer holds the knob this far below its top edge.
constexpr int kKnobGrip = 10;
constexpr int kTrackRows = 4;
// Row i stands for track i + 2, so the four rows cover tracks 2 to 5. kAmbienceTrack, 6, lies just
// past them and no row can select it.
constexpr int kFirstTrack = 2;
constexpr int kAmbienceTrack = 6;
constexpr int kTrackLitInk = 176;
constexpr int kTrackInk = 21;
// Opaque black, handed to palette_or as the fallback for the track names' ink.
constexpr std::uint32_t kNoPaletteInk = 0xff000000u;
constexpr const char* kTrackNames[kTrackRows] = {"Selection 1", "Selection 2", "Selection 3", "Selection 4"};

// Moves a point down by dy in both layouts at once. The knob offsets passed in are measured in the
// current layout's travel, so only that layout's half of the result is meaningful.
PagePoint shifted_down(const LayoutPointPair& p, int dy) {
  return {p.x6, static_cast<std::int16_t>(p.y6 + dy), p.x8, static_cast<std::int16_t>(p.y8 + dy)};
}
const assets::SpriteBank* options_bank(const AppAssets& assets) { return interface_bank(assets.news_640, kOptionsBank); }
// Null when any link of the chain is missing. The layout methods rely on this: once it returns
// non-null, context itself may be dereferenced without another test.
const AppAssets* assets_of(const BookContext* context) {
  return context != nullptr && context->app != nullptr ? context->app->assets : nullptr;
}
// Needs a non-null context; only the cue player is optional.
void click(const BookContext* context) {
  if (context->cues != nullptr) context->cues->play_cue(0);
}
int knob_travel(bool hires) { return hires ? kOptKnobTravel8[0] : kOptKnobTravel6[0]; }

// A control's rectangle; a frame missing from the bank leaves it empty so
// it cannot be pressed.
WidgetRect control_rect(const AppAssets& assets, const PageSpace& space, PagePoint pt, int frame) {
  if (frame_of(assets, space, options_bank(assets), frame) == nullptr) return {};
  return frame_rect_at(assets, space, options_bank(assets), pt, frame);
}

// The rectangle of track row i in screen pixels. Layout and drawing both use it, so a name stays
// on the area that takes its press. The row pitch is added in design pixels before scaling: with y
// 100, pitch 20 and scale 2, row 2 starts at 280 below the space's origin.
WidgetRect track_row(const PageSpace& space, int i) {
  const bool large = space.hires != 0;
  const LayoutPointPair& p = kBOptTrack0[0];
  const int pitch = large ? kOptTrackPitch8[0] : kOptTrackPitch6[0];
  const int w = large ? kOptTrackW8[0] : kOptTrackW6[0];
  const int h = large ? kOptTrackH8[0] : kOptTrackH6[0];
  const float x = large ? p.x8 : p.x6;
  const float y = static_cast<float>((large ? p.y8 : p.y6) + i * pitch);
  return {space.ox + static_cast<int>(space.scale * x), space.oy + static_cast<int>(space.scale * y),
          static_cast<int>(space.scale * static_cast<float>(w)), static_cast<int>(space.scale * static_cast<float>(h))};
}

// The volume a knob offset stands for: 255 at the top, 0 at the travel.
int volume_at(int knob, int travel) {
  // With a travel of 100, offset 25 gives 75 * 256 / 100 = 192. Offset 0 gives 256, which the min
  // brings down to 255. The travel must not be zero, as it is the divisor.
  return std::min(kMaxVolume, (travel - std::clamp(knob, 0, travel)) * 256 / travel);
}

}  // namespace

// Derives the knob offsets from the volumes, but only when the layout differs from the one they
// were last computed for. Within one layout the offsets lead and the volumes follow, so rounding
// can't shift a knob between frames. With a travel of 100, volume 192 gives 100 - 19200 / 256 =
// 25. A volume set elsewhere moves its knob only once knob_layout no longer matches.
void SaveLoadState::update_knobs(bool hires) {
  const int current = hires ? 1 : 0;
  if (knob_layout == current) return;
  const int travel = knob_travel(hires);
  sfx_knob = travel - (travel * std::clamp(sfx_volume, 0, kMaxVolume)) / 256;
  cd_knob = travel - (travel * std::clamp(cd_volume, 0, kMaxVolume)) / 256;
  knob_layout = current;
}

void SaveLoadPage::layout_quit_panel(const PageSpace& space, WidgetList& out) const {
  const AppAssets* assets = assets_of(context);
  if (assets == nullptr) return;
  const auto question = [&](int id, int frame, const LayoutPointPair& point, const char* text,
                            const std::function<void()>* hook) {
    // The action keeps the hook's address, not a copy, so raise_quit receives the page's own
    // member as it stands when the button is pressed. The page must outlive the widgets.
    out.add(id, control_rect(*assets, space, pp(point), frame), [this, id, text, hook] { raise_quit(id, text, hook); });
  };
  question(kIdSlRestart, 34, kBOptRestart[0], "Do you really want to restart this city?", &restart_city);
  question(kIdSlNewCity, 36, kBOptNewCity[0], "Do you really want to start on a new city?", &new_city);
  question(kIdSlQuitGame, 38, kBOptQuitGame[0], "Do you really want to quit?", &quit_game);
}

void SaveLoadPage::layout_volume_panel(const PageSpace& space, WidgetList& out) const {
  const AppAssets* assets = assets_of(context);
  if (assets == nullptr || context->ui == nullptr) return;
  SaveLoadState& st = context->ui->save_load;
  // Must come before the knobs are placed, since the offsets may still belong to the other
  // layout's travel.
  st.update_knobs(space.hires != 0);
  const BookContext* ctx = context;
  const auto knob = [&](int id, int frame, const LayoutPointPair& point, int offset) {
    const WidgetRect rect = control_rect(*assets, space, shifted_down(point, offset), frame);
    // A press only records which knob is held; drag_knob does the moving and reads the id back
    // from dragged_knob.
    Widget& w = out.add(id, rect, [ctx, &st, id] {
      click(ctx);
      st.dragged_knob = id;
    });
    w.hit_mask = frame_mask(space, *assets, frame, rect);
  };
  knob(kIdSlSfxKnob, 44, kBOptSfxKnob[0], st.sfx_knob);
  knob(kIdSlCdKnob, 45, kBOptCdKnob[0], st.cd_knob);
  // The pointer to member lets one action serve both flags. The hook gets the pair each time,
  // whichever of them changed.
  const auto mute = [&](int id, int frame, const LayoutPointPair& point, std::uint8_t SaveLoadState::*flag) {
    out.add(id, control_rect(*assets, space, pp(point), frame), [this, &st, flag] {
      click(context);
      st.*flag = st.*flag != 0 ? 0 : 1;
      if (set_mutes) set_mutes(st.sfx_muted != 0, st.cd_muted != 0);
    });
  };
  mute(kIdSlMuteSfx, 60, kBOptMuteSfx[0], &SaveLoadState::sfx_muted);
  mute(kIdSlMuteCd, 61, kBOptMuteCd[0], &SaveLoadState::cd_muted);
  out.add(kIdSlTest, control_rect(*assets, space, pp(kBOptTest[0]), 67), [this, &st] {
    click(context);
    bool on = false;
    if (test_playing) {
      if (test_stop) test_stop();
    } else {
      // A sound that does not start leaves the button as it was.
      if (!test_start || !test_start()) return;
      on = true;
    }
    // The two are set together: test_playing decides whether the next press starts or stops the
    // sound, test_sound picks the frame draw_volume_panel shows.
    test_playing = on;
    st.test_sound = on ? 1 : 0;
  });
}

// Turns a pointer height in screen pixels into a knob offset, then into volumes. With origin 0,
// scale 2 and a knob top of 100, y 260 is design row 130, and less the grip of 10 that gives
// offset 20. Pointers beyond the track stop at its ends, and without a held knob nothing happens.
void SaveLoadPage::drag_knob(const PageSpace& space, float y) const {
  if (context == nullptr || context->ui == nullptr) return;
  SaveLoadState& st = context->ui->save_load;
  if (st.dragged_knob != kIdSlSfxKnob && st.dragged_knob != kIdSlCdKnob) return;
  const bool large = space.hires != 0;
  // Comes before the new offset is stored; a later conversion for a changed layout would otherwise
  // overwrite the drag with the old volume's position.
  st.update_knobs(large);
  const int travel = knob_travel(large);
  const bool sfx = st.dragged_knob == kIdSlSfxKnob;
  const LayoutPointPair& point = sfx ? kBOptSfxKnob[0] : kBOptCdKnob[0];
  const int design_y = static_cast<int>((y - static_cast<float>(space.oy)) / space.scale);
  const int top = large ? point.y8 : point.y6;
  (sfx ? st.sfx_knob : st.cd_knob) = std::clamp(design_y - top - kKnobGrip, 0, travel);
  st.sfx_volume = volume_at(st.sfx_knob, travel);
  st.cd_volume = volume_at(st.cd_knob, travel);
  // Every frame of the drag reaches the mixer, moved or not.
  if (set_volumes) set_volumes(st.sfx_volume, st.cd_volume);
}

void SaveLoadPage::layout_cd_panel(const PageSpace& space, WidgetList& out) const {
  const AppAssets* assets = assets_of(context);
  if (assets == nullptr || context->ui == nullptr) return;
  CdPanel& cd = context->ui->save_load.cd_panel;
  // Captured by value in the actions below, because this local is gone by the time a button is
  // pressed.
  const auto changed = [this, &cd] {
    if (cd_changed) cd_changed(cd);
  };
  // Adds one play mode button. r, c and p are the values all three mode flags take on a press;
  // each caller passes a single 1, so choosing one mode clears the other two.
  const auto mode = [&](int id, int frame, const LayoutPointPair& point, std::uint8_t value, int r, int c, int p) {
    const WidgetRect rect = control_rect(*assets, space, pp(point), frame);
    // A mode flag of 2 marks the button as unavailable: it keeps its widget but has no action and
    // is inactive.
    if (value == 2) {
      out.add(id, rect, nullptr).active = false;
      return;
    }
    out.add(id, rect, [this, &cd, changed, r, c, p] {
      click(context);
      cd.random = static_cast<std::uint8_t>(r);
      cd.continuous = static_cast<std::uint8_t>(c);
      cd.repeat = static_cast<std::uint8_t>(p);
      changed();
    });
  };
  mode(kIdSlRandom, 47, kBOptRandom[0], cd.random, 1, 0, 0);
  mode(kIdSlCont, 49, kBOptCont[0], cd.continuous, 0, 1, 0);
  mode(kIdSlRepeat, 51, kBOptRepeat[0], cd.repeat, 0, 0, 1);
  out.add(kIdSlGameAmb, control_rect(*assets, space, pp(kBOptGameAmb[0]), 53), [this, &cd, changed] {
    click(context);
    cd.game_ambient = cd.game_ambient != 1 ? 1 : 0;
    changed();
  });
  out.add(kIdSlIfaceAmb, control_rect(*assets, space, pp(kBOptIfaceAmb[0]), 55), [this, &cd, changed] {
    click(context);
    // Switching the interface ambience off also selects track 6; switching it on leaves the track
    // alone.
    if (cd.interface_ambient == 1) {
      cd.track = kAmbienceTrack;
      cd.interface_ambient = 0;
    } else {
      cd.interface_ambient = 1;
    }
    changed();
  });
  for (int i = 0; i < kTrackRows; ++i)
    out.add(kIdSlTrack0 + i, track_row(space, i), [&cd, changed, i] {
      // Picking a particular track ends random play in favour of continuous. Continuous and repeat
      // stay as they are.
      if (cd.random == 1) {
        cd.random = 0;
        cd.continuous = 1;
        cd.repeat = 0;
      }
      // With both ambiences on the music is theirs; the track stays.
      if (cd.game_ambient == 1 && cd.interface_ambient == 1) return;
      cd.track = i + kFirstTrack;
      changed();
    });
}

void SaveLoadPage::draw_quit_panel(const PageDraw& draw) const {
  if (context == nullptr || context->ui == nullptr) return;
  const int raised = context->ui->save_load.raised_quit;
  const assets::SpriteBank* bank = options_bank(draw.assets);
  draw_frame_at_point(draw, bank, 32, pp(kBOptQuitBg[0]));
  // Ordered to match both the ids counting up from kIdSlQuitGame and the frames counting down from
  // 38 in twos. For i = 1 the new city button uses frame 36, or 37 while its question is raised.
  // Reordering the points or the ids breaks the match.
  const LayoutPointPair* points[3] = {&kBOptQuitGame[0], &kBOptNewCity[0], &kBOptRestart[0]};
  for (int i = 0; i < 3; ++i)
    draw_frame_at_point(draw, bank, 38 - 2 * i + (raised == kIdSlQuitGame + i ? 1 : 0), pp(*points[i]));
}

void SaveLoadPage::draw_volume_panel(const PageDraw& draw) const {
  if (context == nullptr || context->ui == nullptr) return;
  SaveLoadState& st = context->ui->save_load;
  // Repeated here so that drawing is right for this layout even if no layout pass has converted
  // the offsets yet.
  st.update_knobs(draw.space.hires != 0);
  const assets::SpriteBank* bank = options_bank(draw.assets);
  draw_frame_at_point(draw, bank, 33, pp(kBOptVolBg[0]));
  draw_frame_at_point(draw, bank, 44, shifted_down(kBOptSfxKnob[0], st.sfx_knob));
  draw_frame_at_point(draw, bank, 45, shifted_down(kBOptCdKnob[0], st.cd_knob));
  // The frames for the two mutes interleave, so the muted frame is two after the normal one: 60
  // and 62 here, 61 and 63 for the CD.
  draw_frame_at_point(draw, bank, st.sfx_muted != 0 ? 62 : 60, pp(kBOptMuteSfx[0]));
  draw_frame_at_point(draw, bank, st.cd_muted != 0 ? 63 : 61, pp(kBOptMuteCd[0]));
  draw_frame_at_point(draw, bank, st.test_sound != 0 ? 68 : 67, pp(kBOptTest[0]));
}

void SaveLoadPage::draw_cd_panel(const PageDraw& draw) const {
  if (context == nullptr || context->ui == nullptr) return;
  const CdPanel& cd = context->ui->save_load.cd_panel;
  const assets::SpriteBank* bank = options_bank(draw.assets);
  // Only 1 is lit. An unavailable mode, with the value 2, shows the same frame as one that is off.
  const auto lit = [](std::uint8_t v, int frame) { return v == 1 ? frame + 1 : frame; };
  draw_frame_at_point(draw, bank, 46, pp(kBOptCdBg[0]));
  draw_frame_at_point(draw, bank, lit(cd.random, 47), pp(kBOptRandom[0]));
  draw_frame_at_point(draw, bank, lit(cd.continuous, 49), pp(kBOptCont[0]));
  draw_frame_at_point(draw, bank, lit(cd.repeat, 51), pp(kBOptRepeat[0]));
  draw_frame_at_point(draw, bank, lit(cd.game_ambient, 53), pp(kBOptGameAmb[0]));
  draw_frame_at_point(draw, bank, lit(cd.interface_ambient, 55), pp(kBOptIfaceAmb[0]));
  const present::Font* font = loaded_text_font(draw.assets);
  // Without a font the buttons are already drawn and just the track names are left out.
  if (font == nullptr) return;
  const bool large = draw.space.hires != 0;
  const int nudge = draw.text_nudge();
  for (int i = 0; i < kTrackRows; ++i) {
    const WidgetRect row = track_row(draw.space, i);
    // The larger art has no highlight for the playing track.
    const int entry = !large && cd.track_buttons[static_cast<std::size_t>(i)] == 1 ? kTrackLitInk : kTrackInk;
    font->draw_scaled(draw.fb, row.x, row.y + nudge, kTrackNames[i], palette_or(draw.assets, entry, kNoPaletteInk),
                      draw.space.text_scale);
  }
}

}  // namespace vyr::game::ui::book
