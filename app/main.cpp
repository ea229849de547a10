// Process entry: makes the process usable before any window exists and hands
// over to run(), whose result is the exit code. No start-up step ends the
// process: each failure degrades to a warning line or a default.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/app_config.h"
#include "app/game_root.h"
#include "app/run.h"
#include "app/run_log.h"
#include "app/single_instance.h"
#include "platform/console.h"
#include "platform/crash_handler.h"
#include "platform/named_mutex.h"

namespace {

constexpr std::uint64_t kRunLogCap = 4194304;

// A path text that cannot be converted must not end the process.
template <typename Step>
void guarded(const char* what, Step&& step) {
  // Catches what derives from std::exception, which includes filesystem errors. A step that throws
  // leaves later assignments undone, so the variables it fills need usable defaults beforehand.
  try {
    step();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[app] WARNING: %s failed (%s); start-up goes on\n", what, e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vyr;
  // Comes first so that the handler is in place for the start-up steps that follow.
  platform::install_crash_handler("ostrevane_crash.dmp");

  platform::attach_parent_console();
  // Unbuffered, so that lines printed just before a crash are not lost. The C library wants this
  // call before the first output on the stream.
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  game::AppConfig config;
  game::InstalledIni ini;
  guarded("reading installed.ini", [&] { ini = game::read_installed_ini(game::exe_directory()); });

  if (ini.present) {
    // Set only after the last step succeeds, so an early return, an error code and an exception
    // all end in the warning below.
    bool ok = false;
    guarded("settling the per-user folder", [&] {
      const auto folder = game::user_data_folder();
      if (folder.empty()) return;
      game::migrate_user_folder(folder);
      std::error_code ec;
      std::filesystem::create_directories(folder, ec);
      if (ec || !std::filesystem::is_directory(folder, ec)) return;
      // The mutex name and the run log both start from the current folder, so this change has to
      // come before them.
      std::filesystem::current_path(folder, ec);
      ok = !ec;
    });
    if (!ok) {
      std::fprintf(stderr,
                   "[app] WARNING: could not use the per-user data folder; saves and settings stay in the current "
                   "directory\n");
    }
  }

  guarded("the single-instance check", [&] {
    const auto folder = game::current_folder_text();
    const std::string name =
        game::single_instance_mutex_name(folder ? std::optional<std::string_view>(*folder) : std::nullopt);
    platform::NamedMutex mutex(name);
    if (mutex.valid() && mutex.already_existed()) {
      config.another_instance = 1;
      std::printf(
          "[app] WARNING: another instance is running from this folder - the save slots and settings.ini are "
          "last-writer-wins (R2-08)\n");
    }
    // The mutex object is local to this lambda; this call is what lets the hold last beyond it,
    // for later instances to find.
    mutex.keep_for_process_life();
  });

  const bool game_root_given = game::parse_command_line(config, argc, argv);

  // Searched for only when the command line gave no folder, hence after the parsing.
  if (!game_root_given) guarded("locating the game folder", [&] { config.game_root = game::resolve_game_root(ini); });

  if (config.is_interactive() || game::run_log_stage_enabled()) {
    guarded("opening the run log", [&] {
      std::error_code ec;
      const auto folder = std::filesystem::current_path(ec);
      // Without a current folder the game runs on with no log.
      if (ec) return;
      game::RunLog::open(game::RunLog::path(folder), std::string("[log] Marrowdale V") + game::app_version() + " log.txt",
                         kRunLogCap);
    });
  }

  return game::run(config);
}
