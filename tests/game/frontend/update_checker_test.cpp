// The release check with scripted clock, request and job runner: the daily
// gate, the reading of replies and the settings it remembers them in.
#include "game/frontend/update_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "synth/temp_dir.h"

namespace vyr::game {
namespace {

// The clock stands still here, so the time stamps in the cases are exact distances from this
// value.
constexpr std::int64_t kNow = 1'800'000'000;

// Splits a check into steps the test controls: maybe_start() hands a job to `jobs`, run_jobs()
// performs the request on the test's own thread, and poll() then takes the result. No network or
// real time is involved.
class UpdateCheckerTest : public testing::Test {
 protected:
  UpdateCheckerTest() : settings(dir.path() / "settings.ini") {}

  // A checker whose jobs wait in `jobs` until a test runs them.
  UpdateChecker make(UpdateChecker::Reply reply = {}) {
    UpdateChecker::Deps d;
    d.now = [] { return kNow; };
    // Holds its own copy of the reply but reaches the counter through `this`, so queued jobs must
    // not outlive the fixture.
    d.fetch = [this, reply] {
      ++fetches;
      return reply;
    };
    d.spawn = [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    return UpdateChecker(settings, "1.3", d);
  }
  void run_jobs() {
    for (auto& job : jobs) job();
    jobs.clear();
  }
  // A fresh store holding only `text`.
  void reset(const char* text) {
    // Both the file and the object are replaced, so no key stored by an earlier case is left for
    // the next one.
    std::filesystem::remove(dir.path() / "settings.ini");
    settings = Settings(dir.path() / "settings.ini");
    settings.load_text(text);
  }
  // The marker lets a test tell a key that was never written from one that holds an empty value.
  std::string stored(const char* key) const { return settings.get_string(key, "<absent>"); }

  // Must be declared before `settings`: members are initialised in declaration order, and the
  // constructor builds the settings path from it.
  test::TempDir dir;
  Settings settings;
  std::vector<std::function<void()>> jobs;
  int fetches = 0;
};

UpdateChecker::Reply reply_of(bool ok, std::int32_t status, std::string body) {
  UpdateChecker::Reply r;
  r.ok = ok;
  r.status = status;
  r.body = std::move(body);
  return r;
}

TEST_F(UpdateCheckerTest, DailyGate) {
  struct Case {
    const char* consent;  // nullptr: never asked
    std::optional<std::string> last;
    bool starts;
  };
  // A check needs consent "1" and a last check at least 86400 seconds old; 86399 is still too
  // early. Stamps that are not numbers, are negative or lie in the future do not hold it back, so
  // a clock that once ran ahead cannot block checks. " 1799999999x" reads as one second before
  // kNow and therefore does.
  const Case cases[] = {
      {nullptr, std::nullopt, false},
      {"0", std::nullopt, false},
      {"1", std::nullopt, true},
      {"1", "0", true},
      {"1", std::to_string(kNow - 86399), false},
      {"1", std::to_string(kNow - 86400), true},
      {"1", "abc", true},
      {"1", "-5", true},
      {"1", std::to_string(kNow + 3600), true},
      {"1", " 1799999999x", false},                      // the leading number counts
      {"1", "100000000000000000000000000000", true},  // saturates into the future
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.consent ? c.consent : "absent") + " / " + c.last.value_or("absent"));
    reset("");
    if (c.consent) settings.set("UpdateCheck", c.consent);
    if (c.last) settings.set("UpdateCheckLast", *c.last);
    UpdateChecker checker = make();
    EXPECT_EQ(checker.maybe_start(), c.starts);
    EXPECT_EQ(jobs.size(), c.starts ? 1u : 0u);
    if (c.starts) {
      EXPECT_EQ(stored("UpdateCheckLast"), std::to_string(kNow));  // written before the request
      EXPECT_FALSE(checker.maybe_start());                         // one check at a time
    } else {
      // A refused start must leave the stamp as it was; rewriting it would push the next check
      // further away.
      EXPECT_EQ(stored("UpdateCheckLast"), c.last.value_or("<absent>"));
    }
    // The job is dropped without being run, as only the gate is under test.
    jobs.clear();
  }
}

TEST_F(UpdateCheckerTest, PollLinesAndRememberedRelease) {
  struct Case {
    UpdateChecker::Reply reply;
    const char* line;
    const char* tag;
  };
  // A tag counts only with status 200 and a readable version, so the 404 is refused despite its
  // tag, and so is v1.3-rc1. A release equal to the running one is stored but not called newer.
  // The v1.4 case has to stay last, because the checks after the loop read what it stored.
  const Case cases[] = {
      {reply_of(false, 0, ""), "[update] no answer from GitHub (offline?)\n", "<absent>"},
      {reply_of(true, 404, R"({"tag_name":"v2.0"})"), "[update] GitHub answered 404 without a release tag\n",
       "<absent>"},
      {reply_of(true, 200, R"({"tag_name":"v1.3-rc1"})"), "[update] GitHub answered 200 without a release tag\n",
       "<absent>"},
      {reply_of(true, 200, R"({"tag_name":"v1.3","html_url":"x"})"),
       "[update] latest release v1.3 (running 1.3)\n", "v1.3"},
      {reply_of(true, 200, R"({"html_url":"https://github.com/pellwin/Marrowdale/releases/tag/v1.4","tag_name":"v1.4"})"),
       "[update] latest release v1.4 (running 1.3) - newer\n", "v1.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    reset("UpdateCheck=1\n");
    UpdateChecker checker = make(c.reply);
    ASSERT_TRUE(checker.maybe_start());
    testing::internal::CaptureStdout();
    checker.poll();  // the job has not run: nothing yet
    EXPECT_TRUE(checker.in_flight());
    run_jobs();
    // The finished job alone changes nothing visible; this call prints the line, stores the tag
    // and ends the flight.
    checker.poll();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    EXPECT_FALSE(checker.in_flight());
    EXPECT_EQ(stored("UpdateCheckTag"), c.tag);
  }
  // The last case is remembered and announced without its "v"; the one
  // equal to the running version is not.
  const std::optional<UpdateChecker::Release> release = make().stored_release();
  // The release was read by a newly made checker, so it can only have come from the settings.
  ASSERT_TRUE(release.has_value());
  EXPECT_EQ(release->tag, "1.4");
  EXPECT_EQ(release->url, "https://github.com/pellwin/Marrowdale/releases/tag/v1.4");
  settings.set("UpdateCheckTag", "v1.3");
  EXPECT_FALSE(make().stored_release().has_value());
  settings.set("UpdateCheckTag", "v1.4");
  settings.set("UpdateCheckUrl", "https://evil.example/x");
  // The stored address is checked again on reading, and one outside the project's pages is
  // replaced by the latest-release page while the tag still counts.
  EXPECT_EQ(make().stored_release()->url, "https://github.com/pellwin/Marrowdale/releases/latest");
  // With consent withdrawn, a newer release that is still stored is no longer announced.
  settings.set("UpdateCheck", "0");
  EXPECT_FALSE(make().stored_release().has_value());
}

TEST_F(UpdateCheckerTest, ConsentStoresTheAnswerAndStartsWhenOn) {
  UpdateChecker checker = make(reply_of(true, 200, R"({"tag_name":"v1.4"})"));
  // The mode is 0 while no answer is stored, 1 for off and 2 for on.
  EXPECT_EQ(checker.mode(), 0);
  testing::internal::CaptureStdout();
  checker.set_enabled(false);
  EXPECT_EQ(checker.mode(), 1);
  EXPECT_TRUE(jobs.empty());
  // No earlier check is recorded, so the gate is open and switching on queues a job at once.
  checker.set_enabled(true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[update] update check off\n[update] update check on\n");
  EXPECT_EQ(checker.mode(), 2);
  EXPECT_EQ(stored("UpdateCheck"), "1");
  EXPECT_EQ(jobs.size(), 1u);
  // An answer other than "0" or "1" reads as off, not as never asked.
  settings.set("UpdateCheck", "yes");
  EXPECT_EQ(checker.mode(), 1);
}

TEST_F(UpdateCheckerTest, CheckerGoneBeforeItsJobEnds) {
  reset("UpdateCheck=1\n");
  // Declared outside the inner scope so that the thread outlives the checker.
  std::vector<std::thread> threads;
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> opened = gate->get_future().share();
  {
    UpdateChecker::Deps d;
    d.now = [] { return kNow; };
    // Captures the future by value, so the job needs nothing from the inner scope while it waits.
    d.fetch = [opened] {
      opened.wait();
      return reply_of(true, 200, R"({"tag_name":"v9.0"})");
    };
    d.spawn = [&threads](std::function<void()> job) { threads.emplace_back(std::move(job)); };
    UpdateChecker checker(settings, "1.3", d);
    ASSERT_TRUE(checker.maybe_start());
  }
  // Opened only after the checker's destructor has returned. A destructor that waited for its job
  // would hang the test here.
  gate->set_value();  // the request ends after the checker is gone
  // Joining makes sure the job has ended before the settings are read, and a std::thread destroyed
  // while joinable would end the program.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(stored("UpdateCheckTag"), "<absent>");
}

TEST(UpdateJson, StringFieldTable) {
  struct Case {
    const char* json;
    std::optional<std::string> tag;
  };
  const Case cases[] = {
      {R"({"tag_name":"v1.4"})", "v1.4"},
      {" \r\n\t{ \"tag_name\" : \"v1.4\" }", "v1.4"},
      {R"({"assets":[{"tag_name":"v0.1"},{"x":{"tag_name":"v0.2"}}],"name":"tag_name","tag_name":"v1.5"})", "v1.5"},
      {R"({"tag_name":null})", std::nullopt},
      {R"({"tag_name":12})", std::nullopt},
      {R"(["tag_name","v1"])", std::nullopt},
      {R"(x{"tag_name":"v1"})", std::nullopt},
      {R"({"a":"b"}, "tag_name":"v1")", std::nullopt},  // after the object's end
      {R"({"tag_name" "v1"})", std::nullopt},
      {R"({"tag_name":"\u0076\u00e9")" "}", "v\xc3\xa9"},
      {R"({"tag_name":"\ud83d\ude00"})", "\xf0\x9f\x98\x80"},
      {R"({"tag_name":"\ud83dx"})", "?x"},
      {R"({"tag_name":"\ude00\u0000"})", std::string("?\0", 2)},
      {R"({"tag_name":"a\"\\\/\b\f\n\r\t"})", "a\"\\/\b\f\n\r\t"},
      {R"({"tag_name":"\u12"})", std::nullopt},
      {R"({"tag_name":"\q"})", std::nullopt},
      {R"({"tag_name":"v1)", std::nullopt},
      {"{\"tag_name\":\"v1\\", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_string_field(c.json, "tag_name"), c.tag) << c.json;
  }
}

TEST(UpdateVersion, GrammarAndOrder) {
  struct Case {
    const char* text;
    bool parses;
  };
  // One leading v in either case, then one to four parts of one to six digits: 999999 passes and
  // 1234567 does not. Blanks, empty parts and suffixes are refused.
  for (const Case& c : std::initializer_list<Case>{{"v1.2.3.4", true}, {"V2", true}, {"999999.0", true},
                                                   {"", false}, {"v", false}, {"vv1", false}, {"1..2", false},
                                                   {".1", false}, {"1.", false}, {"1234567", false},
                                                   {"v1.2.3.4.5", false}, {"1.2.3-rc1", false}, {" 1.2", false}}) {
    EXPECT_EQ(parse_version(c.text).has_value(), c.parses) << c.text;
  }
  EXPECT_EQ(*parse_version("v1.20.3"), (std::vector<std::uint32_t>{1, 20, 3}));

  struct Order {
    const char* a;
    const char* b;
    bool newer;
  };
  for (const Order& o : std::initializer_list<Order>{{"v1.3", "1.3", false}, {"1.3.0", "1.3", false},
                                                     {"1.10", "1.9", true}, {"1.9", "1.10", false},
                                                     {"1.3.0.1", "1.3", true}, {"1234567", "1.3", false},
                                                     {"1.2.3-rc1", "1.0", false}, {"2", "1.9.9", true}}) {
    EXPECT_EQ(version_newer(o.a, o.b), o.newer) << o.a << " vs " << o.b;
  }
}

TEST(UpdateReleasePage, OnlyPlainPagesUnderTheProject) {
  const std::string prefix = "https://github.com/pellwin/Marrowdale/releases/";
  const std::string latest = prefix + "latest";
  // Exactly 511 characters in all, the longest address kept; the next one has 512 and is refused.
  const std::string long_ok = prefix + std::string(511 - prefix.size(), 'a');
  const std::string too_long = prefix + std::string(512 - prefix.size(), 'a');
  struct Case {
    std::string url;
    bool kept;
  };
  for (const Case& c : std::vector<Case>{{prefix + "tag/v1.4", true},
                                         {prefix + "tag/v1.4_x~%2B+-.:/", true},
                                         {long_ok, true},
                                         {too_long, false},
                                         {prefix, false},
                                         {"", false},
                                         {prefix + "tag/v1?x=1", false},
                                         {prefix + "tag/v1#top", false},
                                         {"https://github.com/other/Marrowdale/releases/tag/v1", false},
                                         {"HTTPS://github.com/pellwin/Marrowdale/releases/tag/v1", false}}) {
    // A refused address is replaced, never returned empty. The message gives the length, which
    // identifies the two long cases without printing them.
    EXPECT_EQ(release_page_url(c.url), c.kept ? c.url : latest) << c.url.size();
  }
  // A reply without a page address still yields a release, pointing at the latest page.
  EXPECT_EQ(UpdateChecker::parse_release(200, R"({"tag_name":"v2"})")->url, latest);
}

}  // namespace
}  // namespace vyr::game
