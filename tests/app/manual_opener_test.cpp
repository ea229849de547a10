// F9's manual: finding the PDF, its address, the repeat guard, the staging
// of automated runs and the refusals of the opener.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/manual_opener.h"
#include "game/input/input_actions.h"
#include "game/ui/ui_state.h"
#include "platform/input/input_frame.h"
#include "platform/open_url.h"
#include "synth/temp_dir.h"
#include "tests/support/scoped_env.h"

namespace vyr::game {
namespace {

namespace fs = std::filesystem;

TEST(FileUrl, BothStyles) {
  const struct {
    const char* path;
    bool windows;
    const char* url;
  } cases[] = {
      {"C:\\Games\\Old Game\\Manual.pdf", true, "file:///C:/Games/Old%20Game/Manual.pdf"},
      {"\\\\?\\UNC\\server\\share\\Manual.pdf", true, "file://server/share/Manual.pdf"},
      {"\\\\?\\D:\\g\\Manual.pdf", true, "file:///D:/g/Manual.pdf"},
      {"\\\\host\\share\\a#b.pdf", true, "file://host/share/a%23b.pdf"},
      {"C:\\Spi\xC3\xA9l\\M.pdf", true, "file:///C:/Spi\xC3\xA9l/M.pdf"},
      {"rel\\x~y_z.pdf", true, "file:///rel/x~y_z.pdf"},
      {"/g/Manual.pdf", false, "file:///g/Manual.pdf"},
      {"/g/Old Game/#1.pdf", false, "file:///g/Old%20Game/%231.pdf"},
      {"/g/\xC3\xA9.pdf", false, "file:///g/%C3%A9.pdf"},
      {"g\\x.pdf", false, "file:///g%5Cx.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(file_url(c.path, c.windows), c.url) << c.path;
}

class Manual : public testing::Test {
 protected:
  // Names the folder without creating it; a test makes it by writing a file below it or by calling
  // create_directories.
  fs::path root() const { return dir_.path() / "game"; }
  test::TempDir dir_;
};

TEST_F(Manual, FindsARegularFileWhateverItsCase) {
  dir_.write("game/MANUAL.PDF", "%PDF");
  ManualLookup found = ManualOpener::find_manual(root());
  ASSERT_EQ(found.found, 1);
  EXPECT_EQ(found.path, fs::absolute(root() / "MANUAL.PDF").lexically_normal());
  // Names are matched without case, so MANUAL.PDF already answers the first name and the search
  // stops with one entry. The path above keeps the spelling on disk, while tried keeps the
  // spelling asked for.
  EXPECT_EQ(found.tried, std::vector<std::string>{(root() / "Manual.pdf").string()});

  // A folder or a link of the name is passed over; all three names are tried.
  fs::remove(root() / "MANUAL.PDF");
  fs::create_directories(root() / "Manual.pdf");
  dir_.write("elsewhere.pdf", "%PDF");
  // The link leads to a regular file, so it is refused for being a link and not for its target.
  // Having this name beside the folder Manual.pdf needs a file system that tells case apart.
  fs::create_symlink(dir_.path() / "elsewhere.pdf", root() / "manual.PDF");
  found = ManualOpener::find_manual(root());
  EXPECT_EQ(found.found, 0);
  EXPECT_EQ(found.tried.size(), 3u);
  EXPECT_EQ(found.tried[2], (root() / "Manual.PDF").string());
}

TEST_F(Manual, PressesStageOpenOrFail) {
  fs::create_directories(root());
  std::string opener_error;
  bool opener_answer = false;
  // The false selects staging. The callback would report success, so a staged status with opens at
  // 0 shows that it was not used.
  ManualOpener staging(false, [](const std::string&, std::string&) { return true; });

  // Not found, then found and staged; presses within a second are ignored.
  ManualResult r = staging.open_manual(root(), 10.0, false);
  EXPECT_EQ(r.status, kManualNotFound);
  EXPECT_EQ(r.banner, "NO MANUAL.PDF IN THE GAME FOLDER");
  EXPECT_EQ(r.log_line, "[manual] F9: no Manual.pdf in the game folder - tried " + (root() / "Manual.pdf").string() +
                            ", " + (root() / "manual.pdf").string() + ", " + (root() / "Manual.PDF").string() +
                            " (names matched without case)");
  dir_.write("game/Manual.pdf", "%PDF");
  // The failed press at 10.0 also started the guard: 10.5 is half a second later and is ignored,
  // although the file now exists. An ignored press has no log line.
  EXPECT_EQ(staging.open_manual(root(), 10.5, false).status, kManualIgnored);
  EXPECT_EQ(staging.open_manual(root(), 10.5, false).log_line, "");
  r = staging.open_manual(root(), 9.0, false);  // earlier than the last press: not a repeat
  EXPECT_EQ(r.status, kManualStaged);
  const std::string url = "file://" + fs::absolute(root() / "Manual.pdf").lexically_normal().string();
  EXPECT_EQ(r.url, url);
  EXPECT_EQ(r.banner, "");
  EXPECT_EQ(r.log_line, "[manual] F9: would open " + url + " (guarded: tests, QA scripts, dumps and autoplay never open it)");
  EXPECT_EQ(staging.staged, std::vector<std::string>{url});
  EXPECT_EQ(staging.opens, 0);

  // Captured by reference, so the test can change the answer and the reason between presses on the
  // same opener.
  ManualOpener opening(true, [&](const std::string&, std::string& error) {
    error = opener_error;
    return opener_answer;
  });
  // The last argument adds the banner's second line, which points to the log; the later failure
  // passes false and gets one line. An empty error text is logged as "no reason given".
  r = opening.open_manual(root(), 1.0, true);
  EXPECT_EQ(r.status, kManualOpenFailed);
  EXPECT_EQ(r.banner, "MANUAL.PDF COULD NOT BE OPENED\nSEE LOG.TXT IN THE SAVES FOLDER");
  const std::string path = fs::absolute(root() / "Manual.pdf").lexically_normal().string();
  EXPECT_EQ(r.log_line, "[manual] F9: could not open " + path + " as " + url + ": no reason given");
  opener_error = "no viewer";
  // Exactly one second after the press at 1.0, which no longer counts as a repeat.
  r = opening.open_manual(root(), 2.0, false);
  EXPECT_EQ(r.banner, "MANUAL.PDF COULD NOT BE OPENED");
  EXPECT_EQ(r.log_line, "[manual] F9: could not open " + path + " as " + url + ": no viewer");
  opener_answer = true;
  r = opening.open_manual(root(), 3.0, false);
  EXPECT_EQ(r.status, kManualOpened);
  EXPECT_EQ(r.log_line, "[manual] F9: opened " + url);
  // Counts attempts, not successes: two failures and one opening.
  EXPECT_EQ(opening.opens, 3);
}

TEST_F(Manual, TheFrameLoopsKeyPassTakesF9Away) {
  dir_.write("game/Manual.pdf", "%PDF");
  // A null callback will do, since a staging opener has no need to call it.
  ManualOpener opener(false, nullptr);
  ui::UiState ui;
  const auto f9 = static_cast<std::uint8_t>(platform::Key::kF9);
  const auto f4 = static_cast<std::uint8_t>(platform::Key::kF4);
  const struct {
    bool menu;
    int field;
    double now;
    bool line;
  } cases[] = {{false, 0, 1.0, true}, {true, 2, 5.0, false}, {true, 0, 5.5, true}};
  // The second row has a menu field in use, so its press at 5.0 is blocked. The third comes half a
  // second later and still stages, which shows that a blocked press does not start the repeat
  // guard.
  for (const auto& c : cases) {
    platform::InputFrame input;
    // F9 is there twice to show that each copy is removed, while F4 stays for the code that reads
    // the frame next. This holds for the blocked row too.
    input.keys = {f4, f9, f9};
    testing::internal::CaptureStderr();
    EXPECT_EQ(manual_key_pass(opener, input, c.menu, c.field, ui, root(), c.now, false), "");
    const std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match just at the start, so this asks whether the
    // output begins with the text.
    EXPECT_EQ(err.rfind("[manual] F9: would open file://", 0) == 0, c.line) << err;
    EXPECT_EQ(input.keys, std::vector<std::uint8_t>{f4});
  }
  EXPECT_EQ(opener.staged.size(), 2u);
  fs::remove(root() / "Manual.pdf");
  platform::InputFrame input;
  input.keys = {f9};
  // The returned string is the banner for the caller to show; it was empty for the staged and
  // blocked presses above.
  EXPECT_EQ(manual_key_pass(opener, input, false, 0, ui, root(), 9.0, false), "NO MANUAL.PDF IN THE GAME FOLDER");
}

TEST(ManualStage, OnlyExactlyOne) {
  // The whole value must equal "1", so neither a trailing space nor a leading zero is forgiven. A
  // null value stands for the variable being unset.
  const struct {
    const char* value;
    bool counts;
  } cases[] = {{"1", true}, {"1 ", false}, {"01", false}, {"", false}, {"11111111", false}, {nullptr, false}};
  for (const auto& c : cases) {
    test::ScopedEnv env("VYR_MANUAL_STAGE", c.value);
    EXPECT_EQ(manual_stage_env(), c.counts) << (c.value ? c.value : "(unset)");
  }
}

TEST(ManualKey, BlockedWhileTextIsTypedAndWantedOnF9) {
  ui::UiState ui;
  // The field number counts just while the menu is up: field 3 blocks with the menu and does not
  // without it.
  EXPECT_TRUE(ManualOpener::manual_key_blocked(true, 3, ui));
  EXPECT_FALSE(ManualOpener::manual_key_blocked(true, 0, ui));
  EXPECT_FALSE(ManualOpener::manual_key_blocked(false, 3, ui));
  ui.book_open = true;
  ui.save_load_open = true;
  ui.typing = true;
  ui.selected_slot = 0;
  ui.save_load.panel = 1;
  ui.save_load.list_mode = 4;  // the save list, typing a name
  EXPECT_TRUE(ManualOpener::manual_key_blocked(false, 0, ui));
  // Closing the book is enough to unblock the key, even though typing and the save list's fields
  // are still set; leftover flags must not hold F9 back.
  ui.book_open = false;
  EXPECT_FALSE(ManualOpener::manual_key_blocked(false, 0, ui));

  platform::InputFrame frame;
  EXPECT_FALSE(ManualOpener::manual_key_wanted(InputActions::build(frame), false));
  frame.keys.push_back(static_cast<std::uint8_t>(platform::Key::kF9));
  InputActions actions = InputActions::build(frame);
  EXPECT_TRUE(ManualOpener::manual_key_wanted(actions, false));
  EXPECT_FALSE(ManualOpener::manual_key_wanted(actions, true));
  // Once consumed, the action is no longer wanted, so later code working on the same actions
  // cannot trigger it again.
  actions.consume(kManualAction);
  EXPECT_FALSE(ManualOpener::manual_key_wanted(actions, false));
}

TEST(OpenFileUrl, RefusesAnythingButAPlainFileUrl) {
  for (const char* url : {"", "file://", "file:///", "http://x/y.pdf", "FILE:///a.pdf", "file:///a b.pdf",
                          "file:///a\"b", "file:///a'b", "file:///a<b", "file:///a>b", "file:///a\\b",
                          "file:///a\tb", "file:///a\x7f"}) {
    // Filled beforehand so that the check below proves the refusal replaces old text instead of
    // leaving or extending it.
    std::string error = "stale";
    EXPECT_FALSE(platform::open_file_url(url, error)) << url;
    EXPECT_EQ(error, "not a plain file:// URL") << url;
  }
}

}  // namespace
}  // namespace vyr::game
