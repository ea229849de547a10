#include "app/run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/app_refs.h"
#include "app/audio_settings.h"
#include "app/cursor_setup.h"
#include "app/dumps.h"
#include "app/env_switches.h"
#include "app/exit_summary.h"
#include "app/frame_context.h"
#include "app/game_screens.h"
#include "app/glue.h"
#include "app/hooks.h"
#include "game/ui/book/most_wanted_page.h"
#include "game/ui/book/scenario_goals.h"
#include "game/ui/book/news_page.h"
#include "game/ui/book/resources_page.h"
#include "game/ui/book/book_screen.h"
#include "game/ui/book/drag_verbs.h"
#include "game/ui/book/clipboard_overlay.h"
#include "game/ui/book/clipboard_pick.h"
#include "game/ui/book/accountant_page.h"
#include "game/ui/book/graphs_page.h"
#include "game/ui/book/ledger_page.h"
#include "game/ui/book/diplomacy_page.h"
#include "app/portrait_lookup.h"
#include "game/ui/book/gang_page.h"
#include "game/ui/book/gang_page_draw.h"
#include "game/ui/book/hire_page.h"
#include "game/ui/book/lawyer_page.h"
#include "game/ui/book/map_page.h"
#include "game/ui/book/pay_and_names.h"
#include "game/ui/book/report_cards.h"
#include "game/ui/book/spread_chrome.h"
#include "game/ui/menu/menu_screen.h"
#include "game/ui/menu/update_prompt.h"
#include "app/hall_of_fame_files.h"
#include "app/manual_opener.h"
#include "app/outcomes.h"
#include "app/perf_window.h"
#include "app/present_frame.h"
#include "app/qa_script.h"
#include "app/run_bridges.h"
#include "app/run_log.h"
#include "app/screen_switch.h"
#include "app/options_hooks.h"
#include "app/session_flows.h"
#include "app/session_tick.h"
#include "app/settings.h"
#include "app/steady_time.h"
#include "app/week_end.h"
#include "audio/audio_engine.h"
#include "audio/reel_player.h"
#include "audio/sound_cues.h"
#include "audio/volume_curve.h"
#include "audio/soundtrack.h"
#include "core/world/sim_clock.h"
#include "core/world/world.h"
#include "game/assets/app_assets.h"
#include "game/commands/commands.h"
#include "game/display/display_options.h"
#include "game/frontend/game_catalogue.h"
#include "game/frontend/game_session.h"
#include "game/input/input_actions.h"
#include "game/ui/dialog_request.h"
#include "game/ui/layout_tables.h"
#include "game/ui/ui_cues.h"
#include "game/ui/ui_state.h"
#include "game/ui/newspaper.h"
#include "game/ui/world_facts.h"
#include "platform/data_path.h"
#include "platform/double_click.h"
#include "platform/input/input_frame.h"
#include "platform/stall_watchdog.h"
#include "platform/window/message_box.h"
#include "platform/window/platform.h"
#include "present/framebuffer.h"
#include "present/street/camera.h"
#include "present/street/street_renderer.h"
#include "save/world_hash_hook.h"

namespace vyr::game {
namespace {

constexpr double kPerfWindowSeconds = 5.0;
constexpr int kSkippedPassRestMs = 10;
// The input action that opens and closes the book (Tab).
constexpr std::uint8_t kBookKey = 3;
// The fade step of a return to the menu by the book's close key.
constexpr int kMenuFadeStep = 5;
// The gold frame round the focused widget.
constexpr std::uint32_t kFocusFrameColour = 0xff37afd4;

constexpr const char* kGameRootHint = "Check that install, or start the game with --game-root <folder>.";

// A fatal start-up failure: the box only for an interactive run, always 1.
// Standard error always gets the reason, paragraph by paragraph, so a
// headless run says why it ended; a failure that concerns the game folder
// ends there with the way to name another one.
int startup_failure(const AppConfig& config, const std::string& message, bool folder_hint) {
  std::string text;
  std::size_t start = 0;
  while (start <= message.size()) {
    const std::size_t end = std::min(message.find("\n\n", start), message.size());
    text += "[app] fatal: ";
    text.append(message, start, end - start);
    text += '\n';
    start = end + 2;
  }
  if (folder_hint && message.find("--game-root") == std::string::npos) {
    text += "[app] fatal: ";
    text += kGameRootHint;
    text += '\n';
  }
  std::fputs(text.c_str(), stderr);
  return fatal_box(config, message);
}

void print_perf(const PerfWindow& perf, const present::Framebuffer& frame, const core::World& world) {
  const core::TickProfile& t = world.tick_profile;
  const double ticks = t.ticks > 0 ? static_cast<double>(t.ticks) : 1.0;
  const double frames = static_cast<double>(perf.frames);
  std::printf(
      "[perf] %.0f fps (worst %.0f ms) | sim %.1f ms/f, draw %.1f ms/f @ %dx%d | tick avg ms: civ %.2f ord %.2f mov "
      "%.2f trf %.2f alr %.2f (%llu ticks)\n",
      frames / perf.elapsed, perf.worst * 1000.0, perf.sim * 1000.0 / frames, perf.draw * 1000.0 / frames,
      frame.width, frame.height, t.civ * 1000.0 / ticks, t.ord * 1000.0 / ticks, t.mov * 1000.0 / ticks,
      t.trf * 1000.0 / ticks, t.alr * 1000.0 / ticks, static_cast<unsigned long long>(t.ticks));
  const core::DrivingSystem& d = world.driving;
  std::printf("[driving] driverless-moves=%lld (assert 0) | journeys active %zu, started %d, done %d, aborted %d\n",
              static_cast<long long>(d.driverless_moves), journey_count(d), d.started, d.done, d.aborted);
}

}  // namespace

int run(const AppConfig& config) {
  const std::filesystem::path game_root = config.game_root;
  const std::string game_root_text = game_root.string();

  AppAssets assets;
  if (!assets.load(game_root)) {
    return startup_failure(
        config,
        "The original game's art could not be loaded (Graphics\\game.pal and the locations.tyl / locations.dat "
        "tile set).\n\nGame folder: " +
            game_root_text +
            "\n\nMarrowdale plays from an installed copy of Ostrevane: Kellenrow. " + kGameRootHint,
        true);
  }

  if (config.dump_help >= 0) {
    print_help_topic(assets.help_topics, config.dump_help);
    return 0;
  }

  // A device that cannot be opened leaves the run silent, never ends it.
  AudioEngine audio;
  audio.open();
  ui::AudioUiCues ui_cues(audio, assets);
  SoundCues sound_cues(&audio, game_root, assets.sound_bank ? &*assets.sound_bank : nullptr);
  {
    const auto log_dat = resolve_data_path(game_root, "Data/Log.dat");
    sound_cues.curve = volume_curve_load(log_dat ? log_dat->string() : std::string());
    ui_cues.set_gain(log_dat_pan(sound_cues.curve));
    std::printf("[app] Log.dat pan curve %s\n", log_dat ? "loaded" : "absent - synthetic fallback");
  }

  core::World world;
  sound_cues.world = &world;
  core::install_section_hasher(world);

  Commands commands(world, &sound_cues);
  // The journal exists in every run; it records only when the log is on.
  const std::string cmd_log = cmd_log_path();
  CommandJournal journal;
  if (!cmd_log.empty()) commands.journal = &journal;

  // Layout overrides come before any screen reads its tables.
  if (const std::string layout = layout_override_path(); !layout.empty()) {
    const ui::LayoutResult applied = ui::apply_layout_file(layout);
    std::printf("[layout] %s: %d table(s) applied, %zu refused\n", layout.c_str(), applied.applied,
                applied.errors.size());
    for (const std::string& error : applied.errors) std::printf("[layout]   %s\n", error.c_str());
  }

  Settings settings("settings.ini");
  if (!settings.existed) {
    const std::int32_t imported = settings.import_registry();
    if (imported > 0) std::printf("[settings] imported %d original registry values\n", imported);
  }
  apply_audio_settings(audio, settings);
  sound_cues.player_female = settings.get_int("DEFAULT_GENDER", 0) != 0;
  sound_cues.boss_female = settings.get_int("DEFAULT_GENDER", 0) != 0;
  const MixerSettings mixer = load_mixer_settings(settings);

  AppRefs refs;
  refs.config = &config;
  refs.game_root = &game_root;
  refs.assets = &assets;
  refs.settings = &settings;
  refs.world = &world;
  refs.world2 = &world;
  refs.commands = &commands;
  GameSession session(world, commands, game_root, assets, settings, config);

  GameCatalogue catalogue = GameCatalogue::build(game_root, config.scene);
  session.catalogue = &catalogue;

  if (!session.boot()) {
    const std::string what = config.new_game ? std::string("The starting city could not be generated.")
                                             : "The starting scenario \"" + config.scene +
                                                   "\" could not be loaded (Scenarios folder of the install).";
    return startup_failure(config, what + "\n\nGame folder: " + game_root_text, true);
  }
  // The generator dump is the run's product; its failure (told by the
  // dump) ends the run like a failed picture dump.
  if (session.citygen_dump_failed) return 1;

  DisplayOptions display;

  // The Hall of Fame table and the dialog request live for the whole run;
  // the menu, the book and the week end reach them by reference.
  HallOfFame::Table hall_of_fame = load_hof_local(game_root);
  // The Hall of Fame row the menu highlights (-1 none; the Hall of Fame
  // pass writes the slot it placed), and whether a game is loaded that the
  // menu can resume (autoplay and the session flows set it).
  int hof_row = -1;
  bool game_loaded = false;

  ScreenSwitch screen_switch;
  ui::MenuScreen menu(refs, catalogue, screen_switch, display, audio, ui_cues, hall_of_fame, &hof_row, &game_loaded);
  if (!config.menu_page.empty()) {
    const StartScreen start = parse_start_screen(config.menu_page);
    menu.apply_start_options({start.page, start.row, start.variant, start.tutorial});
  }
  ui::UpdatePrompt update_prompt(settings, assets, config);
  ui::UiState ui_state;
  mixer_into_state(mixer, ui_state.save_load);
  commands.on_result = [&ui_state, &world](CmdId cmd, const CmdResult& result) {
    reselect_after_command(ui_state, ui::WorldFacts(world, nullptr, nullptr), cmd, result);
  };

  ManualOpener manual(config.interactive_run() || manual_stage_env(), nullptr);
  // The notice text the caption box shows, and for how many more seconds.
  std::string notice_text;
  double notice_time = 0.0;

  ui::DialogRequest dialog;
  const ui::WorldFacts facts(world, assets.names ? &*assets.names : nullptr,
                             assets.economics ? &*assets.economics : nullptr);

  int ui_scale = 2;

  // The dumps draw the book and the game screen's windows: both are built
  // before the window opens.
  platform::Platform platform;
  // The game screen's windows in their layers. The plaque's week prompt and
  // the quit dialog's way back to the menu belong to the session flows.
  GameScreens screens(world, assets, commands, ui_cues, ui_state, &refs);
  screens.street.facts = &facts;
  screens.watches.on_warp = [&platform, &ui_scale](int x, int y) {
    platform.warp_mouse(static_cast<float>(x * ui_scale), static_cast<float>(y * ui_scale));
  };

  // The book: its context, and the press, the drag and the roster hover
  // that the run owns and the book's input steps carry between passes.
  ui::book::BookContext book_context;
  book_context.app = &refs;
  book_context.facts = &facts;
  book_context.cues = &ui_cues;
  book_context.ui = &ui_state;
  book_context.dialog = &dialog;
  book_context.colours = ui::book::book_palette_colours(assets.palette);
  // The book's two sound hooks speak through the cue player: by number in
  // the player's own voice, or with the variant the page asks for.
  install_book_sound_hooks(book_context, sound_cues);
  ui::book::PressTracker book_press;
  ui::book::DragPayload book_payload;
  ui::book::RosterHover roster_hover;
  // The help text on show in the book; the help-mode flag is the one the
  // street's world strip reads.
  std::string book_help_text;
  ui::book::BookScreen book(book_context, book_press, book_payload, roster_hover, &screens.strip_help_mode,
                            &book_help_text);
  // The gang page is the book's home spread's left page.
  {
    auto gang_page = std::make_unique<ui::book::GangPage>(&book.context());
    gang_page->links.hire_candidates = [&book](int right_kind) {
      return book.hooks.hire_candidates ? book.hooks.hire_candidates(right_kind) : std::vector<std::uint64_t>{};
    };
    gang_page->links.begin_pay_edit = [&book](std::uint64_t entity, int mode) {
      ui::book::begin_pay_edit(book.context(), entity, mode == ui::book::GangPageLinks::kPayMemberMode);
    };
    gang_page->links.commit_pay_edit = [&book] { ui::book::commit_pay_edit(book.context()); };
    gang_page->links.place_caret = [&book](float offset, float design_scale, bool hires) {
      ui::book::team_name_click(book.context(), offset, design_scale, hires);
    };
    // The card's demote, send-to-pool and promote buttons are the drops'
    // verbs.
    gang_page->demote_hook = [&book](std::uint64_t l) { ui::book::DragVerbs(book.context()).drag_demote(l); };
    gang_page->to_pool_hook = [&book](std::uint64_t m) { ui::book::DragVerbs(book.context()).drag_to_pool(m); };
    gang_page->promote_hook = [&book](std::uint64_t m) { ui::book::DragVerbs(book.context()).drag_promote_member(m); };
    gang_page->portrait_hook = [&ui_state, &assets, &world](std::uint64_t index) {
      return sprite_by_key(ui_state.portraits, assets, world, index);
    };
    const ui::book::BookContext* clip_ctx = &book.context();
    gang_page->links.clipboard_layout = [clip_ctx](const ui::PageSpace& space, ui::WidgetList& out) {
      ui::book::clipboard_layout(*clip_ctx, space, out);
    };
    gang_page->links.refresh_clipboard = [clip_ctx] { ui::book::refresh_clipboard(*clip_ctx); };
    book.install(ui::book::PageSlot::kGang, std::move(gang_page));
    book.install(ui::book::PageSlot::kClipboard, std::make_unique<ui::book::ClipboardPage>(clip_ctx));
  }
  // The diplomacy spread: the cards' and the members' faces are the book's
  // composed portraits by entity index.
  {
    auto diplomacy = std::make_unique<ui::book::DiplomacyPage>(&book.context());
    diplomacy->portrait = [&ui_state, &assets, &refs](std::uint64_t index) {
      return refs.world != nullptr ? sprite_by_key(ui_state.portraits, assets, *refs.world, index) : nullptr;
    };
    book.install(ui::book::PageSlot::kDiplomacy, std::move(diplomacy));
  }
  // The accountant's card shows the book's composed portrait of him.
  {
    auto accountant = std::make_unique<ui::book::AccountantPage>(&book.context());
    accountant->portrait = [&ui_state, &assets, &refs](std::uint64_t index) {
      return refs.world != nullptr ? sprite_by_key(ui_state.portraits, assets, *refs.world, index) : nullptr;
    };
    book.install(ui::book::PageSlot::kAccountant, std::move(accountant));
  }
  book.install(ui::book::PageSlot::kLedger, std::make_unique<ui::book::LedgerPage>(&book.context()));
  book.install(ui::book::PageSlot::kGraphs, std::make_unique<ui::book::GraphsPage>(&book.context()));
  book.hooks.drag_verb = [&book](ui::book::DragVerb verb, std::int64_t arg) {
    ui::book::DragVerbs(book.context()).run(verb, arg);
  };
  book.hooks.watch_edits = [&book, &ui_state] {
    ui::book::team_name_watch(book.context(), ui_state.portraits.hires);
    ui::book::pay_edit_watch(book.context());
  };
  book.hooks.refresh_clipboard_tab = [&book] { ui::book::refresh_clipboard_tab(book.context()); };
  book.hooks.clipboard_scroll = [&book](int delta) { ui::book::clipboard_scroll(book.context(), delta); };
  // The wage panel's held buttons repeat on its wage while it is open.
  book.hooks.pay_auto_repeat = [&ui_state](bool held) {
    ui::book::pay_auto_repeat(ui_state, held, {ui_state.wage_panel_open ? &ui_state.pending_wage : nullptr});
  };
  book.hooks.hood_count_click = [&book](const ui::PageSpace& space, float x, float y) {
    return ui::book::hood_count_click(book.context(), space, x, y);
  };
  // What is typed: the clipboard's search while it is being typed into, else a team name being edited.
  book.hooks.type_text = [&ui_state, &book](const platform::InputFrame& input) {
    if (!ui_state.rename_active && ui_state.clipboard_open && ui_state.clipboard_typing) {
      ui::book::type_clipboard_search(book.context(), input, ui_state.portraits.hires);
      return;
    }
    ui::book::team_name_input(ui_state, input, ui_state.portraits.hires);
  };
  ui::book::MapPage& map_page = ui::book::install_map_page(book, book_press);
  map_page.report_has_rows_hook = [&book](int section) {
    return ui::book::report_section_has_rows(book.context(), section);
  };
  // The hire page's promote, assign and hire buttons are the drops' verbs.
  {
    ui::book::HirePage& hire_page = ui::book::install_hire_page(book);
    hire_page.promote = [&book](std::uint64_t p) { ui::book::DragVerbs(book.context()).drag_promote_member(p); };
    hire_page.assign = [&book](std::uint64_t p) { ui::book::DragVerbs(book.context()).drag_assign(p); };
    hire_page.hire_as_lieutenant = [&book](int p) { ui::book::DragVerbs(book.context()).drag_hire_as_lieutenant(p); };
    hire_page.hire_as_member = [&book](int p) { ui::book::DragVerbs(book.context()).drag_hire_as_member(p); };
    if (auto* gang = static_cast<ui::book::GangPage*>(book.page(ui::book::PageSlot::kGang)))
      gang->links.commit_hire_pay = [&hire_page] { hire_page.commit_pending(); };
  }
  {
    auto lawyer_page = std::make_unique<ui::book::LawyerPage>(&book.context());
    lawyer_page->portrait = [&ui_state, &assets, &world](std::uint64_t index) {
      return sprite_by_key(ui_state.portraits, assets, world, index);
    };
    book.install(ui::book::PageSlot::kLawyer, std::move(lawyer_page));
  }
  book.install(ui::book::PageSlot::kLawyerRight, std::make_unique<ui::book::MostWantedPage>(&book.context()));
  ui::book::install_resources_page(book);

  // The flows the hooks reach, filled once the session flows exist.
  FlowHooks flow_hooks;
  {
    ui::book::SpreadChrome& chrome = book.chrome();
    chrome.report_has_rows = [&book](int section) { return ui::book::report_section_has_rows(book.context(), section); };
    chrome.portrait_of = [&ui_state, &assets, &world](unsigned key) {
      return sprite_by_id(ui_state.portraits, assets, world, key);
    };
    chrome.begin_week = [&flow_hooks] {
      if (flow_hooks.week_prompt) flow_hooks.week_prompt();
    };
  }
  // The newspaper draws over the open book and counts its sections' pages
  // for the news page, over the world's digest unless the run holds a
  // substitute (only the headless dumps set one).
  std::optional<core::NewsDigest> news_substitute;
  ui::Newspaper newspaper(refs, facts);
  book.draw_news = draw_newspaper_hook(newspaper, ui_state, world, news_substitute);
  {
    ui::book::NewsPage& news_page = ui::book::install_news_page(book);
    news_page.leave_book = [&flow_hooks] {
      if (flow_hooks.reset_ui_state) flow_hooks.reset_ui_state();
    };
    news_page.page_count = newspaper_page_count_hook(newspaper, world, news_substitute);
  }
  install_book_hooks(book, &map_page, screens, flow_hooks);
  install_window_hooks(screens, flow_hooks);

  DumpViews dump_views{&menu, &screens, &book, &ui_state, &dialog, &commands, &facts, &news_substitute};
  if (const std::optional<int> dumped = serve_picture_dump(config, assets, world, session.renderer_index.get(),
                                                           session.scroll_bounds, dump_views)) {
    return *dumped;
  }

  platform::WindowSpec window_spec;
  window_spec.title = product_name();
  window_spec.width = config.width;
  window_spec.height = config.height;
  window_size_from_settings(settings, config.size_given != 0, window_spec.width, window_spec.height);
  if (!platform.open(window_spec)) {
    std::fprintf(stderr, "[app] window failed\n");
    return startup_failure(config, "The game window could not be created (SDL video / renderer initialisation failed).",
                           false);
  }
  platform.set_min_size(640, 480);
  if (!menu.state().vsync) platform.set_vsync(false);
  menu.window = &platform;
  platform.filter_mode = std::clamp(settings.get_int("PRESENT_FILTER", 2), 0, 2);
  setup_display(display, platform, settings, config.size_given != 0);
  // Scripted and fixed-step runs keep the built-in double-click time, so
  // their clicks time alike on every machine.
  if (config.qa_script.empty() && !(config.fixed_dt > 0.0)) screens.watches.set_double_click_ms(platform::double_click_ms());

  // Boot cutscenes play only in a run with no frame limit and no dump.
  const bool interactive = config.frames == 0 && config.dump_frame.empty() && config.dump_menu.empty() &&
                           config.dump_clipboard.empty() && config.dump_portraits.empty();

  Soundtrack soundtrack;
  soundtrack.start_decode(game_root, audio.opened);
  soundtrack.load_settings(settings);

  ReelPlayer reels(game_root, platform, audio, interactive);
  reels.on_alt_enter = [&display, &platform, &settings] {
    apply_window_mode(display, platform, settings, !display.fullscreen);
  };

  // The busy-cursor watchdog's heartbeat: every input poll beats it.
  platform::StallWatchdog watchdog;
  platform.watchdog = &watchdog;
  // A driver without a display has no cursors: every one would only be
  // refused with a line of its own.
  if (assets.sprites && display_available()) {
    install_cursors(platform, watchdog, *assets.sprites);
    platform.set_cursor(8);
  }
  int cursor_id = 8;
  watchdog.start();

  const bool cursor_debug = cursor_debug_enabled();
  const bool perf = perf_enabled();
  Camera camera;
  place_street_camera(camera, config.focus_col, config.focus_row, session.scroll_bounds);
  float street_zoom = 1.0f;
  const bool invert_pan = settings.get_int("SP_MOUSE", 0) != 0;

  commands.set_speed({0});
  commands.set_paused({true});
  present::Framebuffer frame;
  int start_mode = kModeMenu;
  if (config.autoplay) {
    start_mode = kModeGame;
    commands.set_paused({false});
    if (config.speed > 0) commands.set_speed({std::clamp(config.speed, 0, 4)});
    ui_state.reselect_unit(facts);
    std::printf("[menu] PLAY -> %s (autoplay, speed level %d)\n", session.game_name.c_str(),
                static_cast<int>(world.clock.speed));
  }

  ui::PopupCell popup_cell;
  // Week ends are presented only with the book's art and in a run that is
  // neither headless nor limited in frames or time; the world halts for
  // planning at a week's end then, unless the game plays itself.
  const bool book_available = assets.interface_640_complete && !platform.no_display() && config.frames == 0 &&
                              config.shot_after == 0;
  commands.set_week_end_halt({book_available && !config.autoplay});


  bool running = true;
  int frame_count = 0;
  ExitSummary exit_summary(frame_count, world);

  FlowRefs flow_refs;
  flow_refs.world = &world;
  flow_refs.commands = &commands;
  flow_refs.session = &session;
  flow_refs.catalogue = &catalogue;
  flow_refs.screen_switch = &screen_switch;
  flow_refs.ui = &ui_state;
  flow_refs.dialog = &dialog;
  flow_refs.menu = &menu.state();
  flow_refs.game_loaded = &game_loaded;
  flow_refs.facts = &facts;
  flow_refs.cues = &ui_cues;
  flow_refs.sound_cues = &sound_cues;
  flow_refs.audio = &audio;
  flow_refs.screens = &screens;
  flow_refs.book = &book.context();
  flow_refs.book_press = &book_press;
  flow_refs.book_payload = &book_payload;
  flow_refs.journal = cmd_log.empty() ? nullptr : &journal;
  flow_refs.camera = &camera;
  flow_refs.zoom = &street_zoom;
  SessionFlows flows(flow_refs);
  flow_hooks.leave_to_menu = [&flows](int step) { flows.leave_to_menu(step); };
  flow_hooks.reset_ui_state = [&flows] { flows.reset_ui_state(); };
  flow_hooks.replay_city = [&flows] { flows.play_again(); };
  flow_hooks.new_random_city = [&flows] { flows.new_random_city(); };

  // The menu's seven ways out.
  menu.on_resume = [&flows](bool via_escape) { flows.resume(via_escape); };      // resume_hook
  menu.on_continue = [&flows] { flows.continue_latest(); };                     // continue_hook
  menu.on_start = [&flows](std::string key) { flows.start_selection(key, false); };  // play_selection_hook
  menu.on_quit = [&running] { running = false; };                               // quit_program_hook
  menu.on_play_reel = [&reels](const std::string& path) { return reels.play_file(path); };  // play_reel_hook
  menu.on_reset_hall_of_fame = [&game_root, &hall_of_fame, &hof_row] {        // reset_hall_of_fame_hook
    return reset_hall_of_fame(game_root, hall_of_fame, hof_row);
  };
  menu.on_leader_gender = [&sound_cues](bool female) {  // set_voice_variant_hook
    sound_cues.player_female = female;
    sound_cues.boss_female = female;
  };

  // The Hall of Fame pass scores the running game at every week end and
  // once at its outcome; the outcome's line, pass and cutscene come once a
  // session.
  HallOfFameRefs hof_refs;
  hof_refs.world = &world;
  hof_refs.commands = &commands;
  hof_refs.table = &hall_of_fame;
  hof_refs.slot_a = &hof_row;
  hof_refs.slot_b = &flows.hof_slot_b;
  hof_refs.game_root = game_root;
  hof_refs.clock_low = [] { return static_cast<std::uint32_t>(steady_ns()); };
  const OutcomeLatches outcome_latches{&flows.outcome_announced, &flows.cutscene_queued};

  SessionTick session_tick(
      refs, &sound_cues, ui_state, screens.reader, session.game_name, book_available,
      [&hof_refs] { hall_of_fame_pass(hof_refs); }, paper_presented_hook(ui_state, facts));
  flows.refs.session_tick = &session_tick;

  // The week end: the weekly save with the street camera's view, the
  // question that ends planning, and the week-end window's answer.
  WeekEnd week_end({&world, &commands, &ui_state, &dialog, &screens.week_end, &facts, &ui_cues});
  week_end.autosave_hook = [&session_tick, &camera] {
    return autosave_from_tick(session_tick, camera.x, camera.y, camera.zoom);
  };
  week_end.reset_ui_state = [&flows] { flows.reset_ui_state(); };
  flow_hooks.week_prompt = [&week_end] { week_end.week_prompt(); };
  // The save/load overlay's hooks, and the running game's key for its
  // slot files and the tutorial test.
  SoundTestClip test_clip;
  {
    OptionsHookRefs options;
    options.world = &world;
    options.session = &session;
    options.flows = &flows;
    options.camera = &camera;
    options.audio = &audio;
    options.settings = &settings;
    options.soundtrack = &soundtrack;
    options.ui = &ui_state;
    options.test_clip = &test_clip;
    options.game_root = game_root;
    options.week_prompt = [&week_end] { week_end.week_prompt(); };
    book.save_load_page().set_options_hooks(options_hooks(options));
    book.save_load_page().game_key = &session.game_name;
    book.save_load_page().goals = ui::book::draw_scenario_goals;
  }
  // The world's autosave hook is the session reset's (below).

  flows.app_mode = start_mode;
  // The mode and the timed shot's clock are the session's.
  int& mode = flows.app_mode;
  double& shot_clock = flows.shot_clock;
  bool& shot_taken = flows.shot_taken;
  flows.set_session_active(config.autoplay != 0);
  flows.restart_key = config.autoplay != 0 ? new_city_name(session.game_name) : std::string();
  flows.reset_session();

  if (interactive && !config.autoplay && !reels.play_boot_sequence()) running = false;

  screen_switch.start_fade_in(mode);

  QaScript qa;
  if (!config.qa_script.empty()) qa.load(config.qa_script);
  QaHooks qa_hooks;
  qa_hooks.pick_cell = [&session, &camera, &frame](float x, float y, int& col, int& row) {
    const StreetRenderer* renderer = session.renderer_index.get();
    if (renderer == nullptr) return false;
    const PickResult hit = renderer->pick_cell(x, y, ViewSize{frame.width, frame.height}, camera);
    if (!hit.found) return false;
    col = hit.c;
    row = hit.r;
    return true;
  };
  qa_hooks.pick_unit = [&facts, &ui_state] {
    const std::int64_t unit = facts.pick_order_unit(ui_state.roster, ui_state.roster_pick);
    return unit < 0 ? kQaNoUnit : static_cast<std::uint64_t>(unit);
  };
  qa_hooks.map_cell_to_screen = [&ui_state, &world, &frame](int col, int row, float& x, float& y) {
    return cell_to_screen(ui_state, world, frame.width, frame.height, col, row, x, y);
  };
  qa_hooks.commands = refs.commands;

  // The keyboard and pad focus over the book's widgets, none at first.
  FocusState focus;
  focus.pointer_x = -1.0f;
  focus.pointer_y = -1.0f;
  const auto warp_pointer = [&platform](float x, float y) { platform.warp_mouse(x, y); };

  // --- the frame loop
  const bool fixed_step = config.fixed_dt > 0.0;
  bool pointer_shown = true;
  PerfWindow perf_window;
  std::int64_t previous_ns = steady_ns();
  platform::InputFrame input;
  while (running) {
    input.reset();
    if (!platform.poll_input(input)) break;
    // The watchdog's busy cursor went behind the platform's back.
    if (watchdog.take_stalled()) platform.reapply_cursor();
    if (qa.step_ready()) {
      QaStepContext qa_ctx{input, camera, frame.width, frame.height, world, running};
      qa.run_step(qa_ctx, qa_hooks);
    }
    qa.inject_mouse(input);
    if (input.minimised) save_mixer_settings(settings, mixer_from_state(ui_state.save_load));
    if (input.alt_enter) apply_window_mode(display, platform, settings, !display.fullscreen);
    {
      const std::string banner = manual_key_pass(manual, input, mode == kModeMenu, menu.state().focus, ui_state,
                                                 game_root, steady_seconds(), RunLog::active());
      if (!banner.empty() && mode == kModeMenu) {
        menu.state().notice = banner;
        menu.state().notice_time = kManualBannerSeconds;
      } else if (!banner.empty()) {
        notice_text = banner;
        notice_time = kManualBannerSeconds;
      }
    }

    const int output_w = platform.output_width();
    const int output_h = platform.output_height();
    if (!size_frame(frame, output_w, output_h, mode == kModeMenu, mode == kModeGame && ui_state.book_open)) {
      // Nothing is drawn or counted, and without a present nothing paces
      // the loop: rest a little instead of spinning on a minimised window.
      std::this_thread::sleep_for(std::chrono::milliseconds(kSkippedPassRestMs));
      continue;
    }
    platform.frame_width = frame.width;
    platform.frame_height = frame.height;
    ui_scale = ui_scale_for(frame.width, frame.height);
    const FrameContext fc{&frame, &camera, ui_scale, &popup_cell};
    set_street_viewport(camera, frame.width, frame.height, ui_scale);

    screens.close_stale_views(mode == kModeGame, session.renderer_index.get());
    screens.layout(fc);
    int wanted_cursor = -1;
    if (mode == kModeGame) {
      wanted_cursor = ui_state.book_open ? book.hover(fc, input.mouse_x, input.mouse_y)
                                         : screens.cursor(fc, input.mouse_x, input.mouse_y);
    }
    if (wanted_cursor != cursor_id) {
      if (cursor_debug) std::fprintf(stderr, "[cursor] slot %d -> %d\n", cursor_id, wanted_cursor);
      cursor_id = wanted_cursor;
      platform.set_cursor(cursor_id);
    }
    const bool want_pointer =
        mode != kModeGame ||
        pointer_visible(screens.armed.state != ui::ArmedOrder::kRotateGlide, world.clock, ui_state.book_open);
    if (want_pointer != pointer_shown) {
      pointer_shown = want_pointer;
      platform.show_cursor(pointer_shown);
      if (cursor_debug) std::fprintf(stderr, "[cursor] pointer %s\n", pointer_shown ? "shown" : "hidden");
    }

    std::int64_t now_ns = steady_ns();
    const double real_dt = static_cast<double>(now_ns - previous_ns) / 1e9;
    const double dt = fixed_step ? config.fixed_dt : real_dt;
    const PresentContext present_ctx{&screen_switch, &frame, &platform, &mode,  &shot_clock,
                                     &shot_taken,    dt,     &config,   &input, &world,
                                     &qa,            &running};

    remember_window_size(display, platform, settings, config.size_given != 0, output_w, output_h, dt);
    if (screen_switch.advance(dt)) {
      if (reels.quit_requested || !running) break;
      now_ns = steady_ns();
      screen_switch.start_fade_in(mode);
    }
    notice_time = std::max(0.0, notice_time - dt);
    screen_switch.hold_input(input);
    if (soundtrack.enabled && menu.state().cd) {
      soundtrack.next_track(audio, mode == kModeGame && ui_state.book_open ? 1 : 0);
    }

    double pass_sim = 0.0;
    double pass_draw = 0.0;
    if (mode == kModeMenu) {
      screens.strip.visible = false;
      sound_cues.stop_all();
      menu.tick(dt);
      menu.layout(fc);
      const bool menu_main = menu.state().page == 0;
      update_prompt.handle_input(fc, input, menu_main && !screen_switch.fading());
      focus_navigate(focus, menu.widgets(), input, warp_pointer);
      menu.update(fc, input);
      if (!running) break;
      if (mode == kModeMenu) {
        menu.state().pointer_down = input.left_held;
        menu.hover(fc, input.mouse_x, input.mouse_y);
        menu.draw(fc);
        update_prompt.draw(fc, menu_main);
        if (focus.on) frame.frame_rect(focus.x, focus.y, focus.w, focus.h, 1, kFocusFrameColour);
      }
    } else {
      // The d-pad moves between the open book's widgets; the street has no
      // focus.
      if (ui_state.book_open) {
        ui::WidgetList focusable;
        book.focus_widgets(fc, focusable);
        focus_navigate(focus, focusable, input, warp_pointer);
      } else {
        focus.on = false;
      }
      InputActions actions = InputActions::build(input);
      screens.quit_step(fc, input, actions, ui_state.book_open);
      screens.watch_step(fc, input, actions, ui_state.book_open);
      screens.drag_step(input, frame.width, frame.height, ui_state.book_open);
      screens.reader_step(input, actions, camera, ui_state.book_open);
      screens.strip_jump_step(fc, input, ui_state.book_open);
      screens.strip_step(fc, input, true, ui_state.book_open, pointer_shown, dt);
      screens.popup_input_step(fc, input, ui_state, dt);
      // A click a window took is not the street's.
      if (screens.click_step(fc, input, ui_state.book_open).handled) input.left_click = false;

      // The book's keys and pointer. Its close key leaves for the menu once
      // the week's pending save is written.
      if (book.take_close_key(actions) && week_end.flush_pending_save()) flows.leave_to_menu(kMenuFadeStep);
      escape_step(actions, screens, popup_cell, book, ui_state, dialog, flow_hooks);
      book.confirm_dialog_key(actions);
      if (action_present(actions, kBookKey, kScreenAll) && assets.interface_640_complete) {
        actions.consume(kBookKey);
        ui_cues.play_cue(0);
        if (!ui_state.book_open) {
          ui_state.book_open = true;
          screens.week_end.shown = false;
          screens.week_end.ok_pressed = false;
          ui_state.reselect_unit(facts);
        } else {
          flows.reset_ui_state();
        }
      }
      book.handle_keys(fc, actions, input, invert_pan);
      book.update_input(fc, input, book_press, book_payload);

      const unsigned week_before = session_tick.step(dt, pass_sim, !fixed_step);
      log_week_end(session_tick, screens.week_end, week_before);
      session_tick.sound_frame(camera.x, camera.y, camera.zoom, static_cast<std::uint32_t>(frame.width),
                               static_cast<std::uint32_t>(frame.height), dt);
      session_tick.message_text();
      screens.reader.blink(dt);
      screens.tick(dt);
      screens.popup_tick_step(fc, input, dt);
      book.tick(fc, input, dt, roster_hover);
      week_end.window_step(dt, actions.count(kActionAnswer, kScreenAll) > 0, config.autoplay != 0, qa);
      week_end.paper_autoplay_step(dt, config.autoplay != 0);
      if (!ui_state.book_open) {
        screens.street_step(fc, input, actions, dt,
                            {session.renderer_index.get(), config.autoplay != 0, !config.qa_script.empty(),
                             config.scene});
        pass_draw = street_pass(fc, input, street_zoom, invert_pan, screens.street);
        screens.draw(fc);
        flows.new_city_countdown_step();
        if (world.outcome == 1) {
          commands.set_paused({true});
          flows.end_session(world.tutorial != 0 ? static_cast<int>(MenuPage::kTutorials)
                                                : static_cast<int>(MenuPage::kScenarios));
        }
        if (world.outcome >= 2) {
          outcome_step(world, commands, outcome_latches, [&hof_refs] { hall_of_fame_pass(hof_refs); },
                       screen_switch, [&world, &reels] { outcome_cutscene_hook(world, reels); });
          draw_outcome_banner(frame, assets, world.outcome);
        }
      } else {
        book.set_pointer(fc, input);
        book.draw(fc);
        screens.draw_popup_over_book(fc);
        if (focus.on) frame.frame_rect(focus.x, focus.y, focus.w, focus.h, 1, kFocusFrameColour);
      }
      if (notice_time > 0.0 && assets.text_font) ui::draw_caption_box(frame, &*assets.text_font, notice_text);
    }

    // The book's passes are not part of the performance figures.
    const bool book_pass = mode == kModeGame && ui_state.book_open;
    present_frame(present_ctx, mode == kModeMenu);
    ++frame_count;
    perf_window.add_pass(real_dt, pass_sim, pass_draw, !book_pass);
    if (!book_pass && perf_window.elapsed >= kPerfWindowSeconds) {
      if (perf && perf_window.frames > 0 && mode == kModeGame) print_perf(perf_window, frame, world);
      perf_window = {};
      reset_tick_profile(world);
    }
    if (config.frames >= 1 && frame_count >= config.frames) break;
    previous_ns = now_ns;
  }

  watchdog.stop();
  // The decoder thread goes before anything it could outlive.
  audio.stop_music();
  soundtrack.join();
  if (!cmd_log.empty()) write_command_log(journal, cmd_log);
  return session.citygen_dump_failed ? 1 : 0;
}

}  // namespace vyr::game
