#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/news/business_types.h"
#include "core/news/news.h"
#include "core/news/news_text.h"
#include "core/world/world.h"
#include "tests/core/economy/economy_fixture.h"
#include "tests/support/world/stepping_fixtures.h"

namespace vyr::core {
namespace {

Telegram alarm(std::uint8_t kind, std::int32_t cell_x, std::int32_t sub_x = 0, const char* sender = "Gangster Al") {
  Telegram t;
  t.kind = kind;
  t.sender = sender;
  t.location = "On Main";
  t.message = "I'm under attack!";
  t.cell_x = cell_x;
  t.sub_x = sub_x;
  return t;
}

std::vector<std::int32_t> ids(const TelegramList& list) {
  std::vector<std::int32_t> out;
  for (const Telegram& t : list) out.push_back(t.id);
  return out;
}

TEST(TelegramInbox, NumbersGroupsAndBoundedLists) {
  TelegramInbox inbox;
  Telegram unknown = alarm(12, 0);
  EXPECT_FALSE(inbox.post(unknown));
  EXPECT_EQ(inbox.sequence, 0u);  // a refused kind takes no number

  const int groups[12] = {0, 0, 0, 1, 1, 1, 1, 1, 2, 3, 3, 3};
  for (std::uint8_t kind = 0; kind < 12; ++kind) EXPECT_EQ(TelegramInbox::group_of(kind), groups[kind]);

  // The first telegram is serial 0 and sequence 1; an eleventh completion
  // pushes out the group's oldest and retires its number.
  for (int i = 0; i < 11; ++i) {
    Telegram done = alarm(11, 0);
    ASSERT_TRUE(inbox.post(done));
    EXPECT_EQ(done.serial, i);
    EXPECT_EQ(done.id, i + 1);
  }
  ASSERT_EQ(inbox.telegram_lists[3].size(), 10u);
  EXPECT_EQ(inbox.telegram_lists[3].front().id, 2);
  EXPECT_EQ(inbox.withdrawn, std::vector<std::uint32_t>{1});
  EXPECT_TRUE(inbox.telegram_lists[0].empty());

  // 128 retired numbers at most, and 128 pending telegrams, oldest dropped.
  for (int i = 0; i < 140; ++i) {
    Telegram t = alarm(8, 0);
    inbox.post(t);
    inbox.add_pending(t);
  }
  // Kind 8 took ids 12..151 and keeps 142..151; 1 and 12..141 were retired.
  ASSERT_EQ(inbox.withdrawn.size(), 128u);
  EXPECT_EQ(inbox.withdrawn.front(), 14u);
  EXPECT_EQ(inbox.withdrawn.back(), 141u);
  EXPECT_EQ(inbox.telegram_lists[2].front().id, 142);
  ASSERT_EQ(inbox.pending.size(), 128u);
  EXPECT_EQ(inbox.pending.front().id, 24);
  EXPECT_EQ(inbox.pending.back().id, 151);

  inbox.mute[3] = 1;
  inbox.clear_lists();
  for (const auto& list : inbox.telegram_lists) EXPECT_TRUE(list.empty());
  EXPECT_TRUE(inbox.withdrawn.empty());
  EXPECT_EQ(inbox.sequence, 151u);  // counters and mute flags stay
  EXPECT_EQ(inbox.mute[3], 1);
}

TEST(TelegramInbox, AFullGroupDropsItsOldestAndKeepsEveryOtherTelegramWhole) {
  TelegramInbox inbox;
  // Texts too long to sit inside the string: a slot reused for a newer
  // telegram must not keep any of its old one.
  const auto text = [](const char* what, int i) {
    return std::string(what) + " of the twelfth street, number " + std::to_string(i);
  };
  for (int i = 1; i <= 13; ++i) {
    Telegram t = alarm(11, i, 0, "");
    t.sender = text("Sender", i);
    t.location = i % 2 == 0 ? text("Hall", i) : std::string("Alley");
    t.message = text("Completed", i);
    ASSERT_TRUE(inbox.post(t));
  }
  const TelegramList& list = inbox.telegram_lists[3];
  ASSERT_EQ(list.size(), 10u);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const int i = static_cast<int>(k) + 4;
    EXPECT_EQ(list[k].id, i);
    EXPECT_EQ(list[k].cell_x, i);
    EXPECT_EQ(list[k].sender, text("Sender", i));
    EXPECT_EQ(list[k].location, i % 2 == 0 ? text("Hall", i) : std::string("Alley"));
    EXPECT_EQ(list[k].message, text("Completed", i));
  }
  EXPECT_EQ(inbox.withdrawn, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(TelegramInbox, AnAlarmReplacedInAListThatWrappedKeepsTheOthersInOrder) {
  TelegramInbox inbox;
  std::vector<std::string> senders{""};  // by id
  const auto post = [&](const std::string& sender, std::int32_t cell_x) {
    Telegram t = alarm(0, cell_x, 0, sender.c_str());
    const bool filed = inbox.post(t);
    if (filed) senders.push_back(sender);
    return filed;
  };
  // Twelve senders far apart: ids 3..12 stay, the list's start has moved.
  for (int i = 1; i <= 12; ++i) ASSERT_TRUE(post("Gangster number " + std::to_string(i), i * 20));
  // The fifth and the seventh alarm again, far off: each replaces its own.
  ASSERT_TRUE(post("Gangster number 5", 500));
  ASSERT_TRUE(post("Gangster number 7", 600));
  EXPECT_EQ(ids(inbox.telegram_lists[0]), (std::vector<std::int32_t>{3, 4, 6, 8, 9, 10, 11, 12, 13, 14}));
  // A new sender drops the oldest.
  ASSERT_TRUE(post("Gangster Bo", 700));
  const TelegramList& list = inbox.telegram_lists[0];
  EXPECT_EQ(ids(list), (std::vector<std::int32_t>{4, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
  for (const Telegram& t : list) EXPECT_EQ(t.sender, senders[static_cast<std::size_t>(t.id)]) << t.id;
  EXPECT_EQ(list.front().id, 4);
  EXPECT_EQ(list.back().id, 15);
  EXPECT_EQ(inbox.withdrawn, (std::vector<std::uint32_t>{1, 2, 5, 7, 3}));
  // A repeat from beside the newest is refused and leaves the list alone.
  EXPECT_FALSE(post("Gangster Bo", 700));
  EXPECT_EQ(ids(list), (std::vector<std::int32_t>{4, 6, 8, 9, 10, 11, 12, 13, 14, 15}));
}

TEST(TelegramInbox, AlarmsFromNearlyTheSameSpotMerge) {
  TelegramInbox inbox;
  Telegram first = alarm(0, 5);
  ASSERT_TRUE(inbox.post(first));
  Telegram again = alarm(0, 5, 40);  // 40 sub-units away
  EXPECT_FALSE(inbox.post(again));
  EXPECT_EQ(ids(inbox.telegram_lists[0]), std::vector<std::int32_t>{1});
  EXPECT_TRUE(inbox.withdrawn.empty());

  // Eleven cells on (1056 sub-units) replaces it and keeps its thread.
  Telegram on = alarm(0, 16);
  ASSERT_TRUE(inbox.post(on));
  EXPECT_EQ(on.serial, first.serial);
  EXPECT_EQ(ids(inbox.telegram_lists[0]), std::vector<std::int32_t>{on.id});
  EXPECT_EQ(inbox.withdrawn, std::vector<std::uint32_t>{1});

  // Kind 0 matches only the same sender, place and text; kind 2 any.
  Telegram other = alarm(0, 16, 0, "Gangster Bo");
  ASSERT_TRUE(inbox.post(other));
  EXPECT_EQ(inbox.telegram_lists[0].size(), 2u);
  Telegram fight = alarm(2, 30, 0, "Gangster Al");
  ASSERT_TRUE(inbox.post(fight));
  Telegram fight2 = alarm(2, 30, 10, "Gangster Bo");
  EXPECT_FALSE(inbox.post(fight2));
  // A non-alarm never merges.
  Telegram dead = alarm(1, 16);
  ASSERT_TRUE(inbox.post(dead));
  EXPECT_EQ(inbox.telegram_lists[0].size(), 4u);
}

TEST(TelegramInbox, ARefusedAlarmLeavesAFartherMatchRemoved) {
  TelegramInbox inbox;
  Telegram far = alarm(2, 40);
  Telegram near = alarm(2, 0);
  far.id = 1;
  near.id = 2;
  inbox.sequence = 2;
  inbox.telegram_lists[0].push_back(far);
  inbox.telegram_lists[0].push_back(near);
  Telegram repeat = alarm(2, 0, 30);
  EXPECT_FALSE(inbox.post(repeat));
  EXPECT_EQ(ids(inbox.telegram_lists[0]), std::vector<std::int32_t>{2});
  EXPECT_EQ(inbox.withdrawn, std::vector<std::uint32_t>{1});
}

TEST(TelegramInbox, AlarmDistanceDoesNotWrapOnLargeMaps) {
  // 682 cells and 64 sub-units make 65536 sub-units: squared, exactly 2^32.
  TelegramInbox inbox;
  Telegram a = alarm(7, 0);
  Telegram b = alarm(7, 682, 64);
  ASSERT_TRUE(inbox.post(a));
  ASSERT_TRUE(inbox.post(b));
  EXPECT_EQ(b.serial, a.serial);
  EXPECT_EQ(ids(inbox.telegram_lists[1]), std::vector<std::int32_t>{b.id});
}

// Four gangs (gang 0 the player's, colours 0..3), named streets, a names
// file of one group and the business types named by their indices.
struct TelegramWorld {
  World world;
  data::NamePool pool;
  std::vector<data::BusinessType> types;
  TelegramWorld() {
    test::install_small_economy(world, 4);
    for (int i = 0; i <= 4; ++i) map().column_street_names.push_back("COL" + std::to_string(i));
    for (int i = 0; i <= 1; ++i) map().row_street_names.push_back("ROW" + std::to_string(i));
    for (std::size_t g = 0; g < 4; ++g) {
      world.gangs[g].name = "Gang " + std::to_string(g);
      world.gangs[g].colour = static_cast<std::int32_t>(g);
    }
    world.gangs[0].human = 1;
    world.week = 7;
    pool.groups.push_back({{"Al", "Bo"}, {"Cy"}, {"Dunn", "Eyre", "Ford"}});
    pool.ok = true;
    world.names_data = &pool;
    types.resize(12);
    for (std::size_t i = 0; i < types.size(); ++i) types[i].name = "Type " + std::to_string(i);
    world.business_table = &types;
  }
  CellMap& map() { return *world.city_map(); }
  std::uint32_t add(std::int32_t gang, std::uint8_t subtype, std::uint16_t x, std::uint16_t y,
                    const std::string& first = "Vito", const std::string& last = "Rocca") {
    Entity e = test::person(gang, subtype, x, y);
    e.tag = static_cast<std::uint32_t>(100 + world.entities.size());
    e.first_name = first;
    e.last_name = last;
    e.sub_x = 48;
    e.sub_y = 20;
    return world.entities.append(e);
  }
  // Queues the events and runs the tick's last step; the telegrams filed.
  std::vector<Telegram> emit(const std::vector<TelegramEvent>& events) {
    world.inbox.pending.clear();
    for (const TelegramEvent& e : events) EXPECT_TRUE(world.push_event(e));
    world.emit_telegrams();
    EXPECT_TRUE(world.inbox.notices.empty());
    return {world.inbox.pending.begin(), world.inbox.pending.end()};
  }
};

TEST(EmitTelegrams, TheManOnTheSpotReportsOnce) {
  TelegramWorld w;
  const std::uint32_t man = w.add(0, 28, 6, 0);
  const std::vector<Telegram> filed = w.emit({{.kind = 0, .entity = man}, {.kind = 0, .entity = man}});
  ASSERT_EQ(filed.size(), 1u);
  const Telegram& t = filed[0];
  EXPECT_EQ(t.kind, 0);
  EXPECT_EQ(t.sender, "Lieutenant \"Vito\" Rocca");
  EXPECT_EQ(t.message, "I'm under attack!");
  EXPECT_EQ(t.location, w.world.describe_place(6, 0, false));
  EXPECT_FALSE(t.location.empty());
  EXPECT_EQ((std::vector<std::int32_t>{t.x, t.y, t.cell_x, t.cell_y, t.sub_x, t.sub_y, t.week, t.serial, t.id}),
            (std::vector<std::int32_t>{6, 0, 6, 0, 48, 20, 7, 0, 1}));
  EXPECT_EQ(w.world.inbox.telegram_lists[0].size(), 1u);

  // The event's own cell wins over the man's; order texts name the order.
  const std::vector<Telegram> orders = w.emit({{.kind = 9, .entity = man, .order_kind = order_kind::kGoTo, .x = 3, .y = 4},
                                               {.kind = 8, .entity = man, .order_kind = order_kind::kGoTo}});
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0].message, "I'm waiting to do the Go to order.");
  EXPECT_EQ((std::vector<std::int32_t>{orders[0].x, orders[0].y, orders[0].cell_x}), (std::vector<std::int32_t>{3, 4, 6}));
  EXPECT_EQ(orders[1].message, "Go to order failed.");
}

TEST(EmitTelegrams, OnlyThePlayersMenReportAndMuteFlagsSilence) {
  TelegramWorld w;
  const std::uint32_t mine = w.add(0, 31, 1, 1);
  const std::uint32_t rival = w.add(2, 28, 1, 1);
  const std::uint32_t seen = w.add(2, 12, 2, 2, "Sal", "Bruno");
  struct Case {
    const char* what;
    int mute;  // the flag set, -1 none
    TelegramEvent event;
    const char* message;  // null: nothing filed
  };
  const Case cases[] = {
      {"a rival's man", -1, {.kind = 1, .entity = rival}, nullptr},
      {"an id past the store", -1, {.kind = 1, .entity = 99}, nullptr},
      {"the player's colour muted", 0, {.kind = 1, .entity = mine}, nullptr},
      {"another colour muted", 1, {.kind = 1, .entity = mine}, "DEAD!"},
      {"F.B.I. raids muted", 5, {.kind = 5, .x = 2, .y = 0}, nullptr},
      {"F.B.I. raids muted, an attack", 5, {.kind = 0, .entity = mine}, "I'm under attack!"},
      {"police raids muted", 4, {.kind = 4, .x = 2, .y = 0}, nullptr},
      {"a police raid", 5, {.kind = 4, .x = 2, .y = 0}, "The police are raiding my site!"},
      {"the seen gang's colour muted", 2, {.kind = 7, .entity = mine, .gang = 2, .seen = seen}, nullptr},
      {"the player's colour, a sighting", 0, {.kind = 7, .entity = mine, .gang = 1}, "I've just seen Gang 1 moving round here!"},
      {"a sighting of gang -1", 0, {.kind = 7, .entity = mine}, "I've just seen someone moving round here!"},
      {"a sighting of gang 4", -1, {.kind = 7, .entity = mine, .gang = 4, .seen = seen}, "I've just seen someone moving round here!"},
  };
  for (const Case& c : cases) {
    for (std::uint8_t& f : w.world.inbox.mute) f = 0;
    if (c.mute >= 0) w.world.inbox.mute[c.mute] = 1;
    w.world.inbox.clear_lists();
    const std::vector<Telegram> filed = w.emit({c.event});
    if (c.message == nullptr) {
      EXPECT_TRUE(filed.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(filed.size(), 1u) << c.what;
    EXPECT_EQ(filed[0].message, c.message) << c.what;
  }

  // A colour word outside 0..3 mutes nothing.
  w.world.gangs[0].colour = 7;
  for (std::uint8_t& f : w.world.inbox.mute) f = 1;
  w.world.inbox.mute[5] = 0;
  EXPECT_EQ(w.emit({{.kind = 1, .entity = mine}}).size(), 1u);
  // Without a human gang no man reports, but a site still does.
  w.world.gangs[0].human = 0;
  EXPECT_TRUE(w.emit({{.kind = 1, .entity = mine}}).empty());
  EXPECT_EQ(w.emit({{.kind = 5, .x = 2, .y = 0}}).size(), 1u);
}

TEST(EmitTelegrams, SitesReportThroughTheirKeeper) {
  TelegramWorld w;
  const std::vector<Telegram> filed = w.emit({{.kind = 5, .x = 7, .y = 0}, {.kind = 5, .x = 300, .y = 2}});
  ASSERT_EQ(filed.size(), 2u);
  const std::uint32_t seed = 7;  // row 0, column 7
  std::string first, last;
  ASSERT_TRUE(w.pool.pick(seed, ((seed * 433u) & 0x380u) == 0, first, last));
  EXPECT_EQ(filed[0].sender, labelled_person_name("Keeper", first, last));
  EXPECT_EQ(filed[0].message, "The F.B.I. are raiding my site!");
  EXPECT_EQ(filed[0].location, w.world.describe_place(7, 0, false));
  EXPECT_EQ((std::vector<std::int32_t>{filed[0].cell_x, filed[0].cell_y, filed[0].sub_x}),
            (std::vector<std::int32_t>{7, 0, 0}));
  // Off the map: the crew, from nowhere known.
  EXPECT_EQ(filed[1].sender, "The crew");
  EXPECT_EQ(filed[1].location, "Unknown");

  // A part names its keeper by the building's anchor; without a names file
  // the fixed lists name him.
  Cell& part = *w.map().cell_at(3, 3);
  part.anchor_x = 2;
  part.anchor_y = 4;
  w.world.names_data = nullptr;
  const std::uint32_t anchor_seed = 4u * 65536u + 2u;
  random_person_name(anchor_seed, first, last);
  const std::vector<Telegram> keeper = w.emit({{.kind = 5, .x = 3, .y = 3}});
  ASSERT_EQ(keeper.size(), 1u);
  EXPECT_EQ(keeper[0].sender, labelled_person_name("Keeper", first, last));
}

TEST(EmitTelegrams, SightingsColourTheSeenNameAndACutKeepsNoHalfCode) {
  TelegramWorld w;
  const std::uint32_t mine = w.add(0, 12, 1, 1);
  const std::uint32_t sal = w.add(1, 12, 2, 2, "Sal", "Bruno");
  const std::vector<Telegram> filed = w.emit({{.kind = 7, .entity = mine, .gang = 1, .seen = sal}});
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_EQ(filed[0].message, "I've just seen \x0A\x02\x08\"Sal\" Bruno\x0A\x02\x01 moving round here!");
  EXPECT_EQ(filed[0].sender, "Gangster \"Vito\" Rocca");

  // The closing code begins at byte 21 + the names' length; the text is cut
  // to 127 bytes.
  struct Cut {
    std::size_t names;
    std::string tail;  // the text's last bytes
  };
  const Cut cuts[] = {
      {103, "\x0A\x02\x01"},  // the code whole
      {104, "y"},             // 0x0A 0x02 would end it: both dropped
      {105, "y"},             // 0x0A would end it: dropped
      {106, "y"},             // cut right before the code
  };
  for (const Cut& c : cuts) {
    const std::string first(60, 'x');
    const std::string last(c.names - 60, 'y');
    const std::uint32_t long_named = w.add(2, 12, 2, 2, first, last);
    w.world.inbox.clear_lists();
    const std::vector<Telegram> cut = w.emit({{.kind = 7, .entity = mine, .gang = 2, .seen = long_named}});
    ASSERT_EQ(cut.size(), 1u);
    const std::string& m = cut[0].message;
    ASSERT_LE(m.size(), 127u) << c.names;
    ASSERT_GE(m.size(), c.tail.size());
    EXPECT_EQ(m.substr(m.size() - c.tail.size()), c.tail) << c.names;
    EXPECT_EQ(m.substr(15, 3), "\x0A\x02\xE3");
  }
}

// Field by field, so that a failure names the telegram and the field.
void expect_same(const Telegram& got, const Telegram& want, std::size_t at) {
  EXPECT_EQ((std::vector<std::int32_t>{got.kind, got.x, got.y, got.week, got.serial, got.id, got.cell_x, got.cell_y,
                                       got.sub_x, got.sub_y}),
            (std::vector<std::int32_t>{want.kind, want.x, want.y, want.week, want.serial, want.id, want.cell_x,
                                       want.cell_y, want.sub_x, want.sub_y}))
      << at;
  EXPECT_EQ(got.sender, want.sender) << at;
  EXPECT_EQ(got.location, want.location) << at;
  EXPECT_EQ(got.message, want.message) << at;
}

TEST(EmitTelegrams, ManyTicksLeaveTheInboxAsFilingEachTelegramInTurnWould) {
  // Tick after tick into lists the reader never takes, so that the pending
  // list and the withdrawn numbers sit at their bounds and every group
  // drops its oldest. Texts short enough to sit inside the string and long
  // ones alternate, so a telegram written over an older one's texts must
  // keep none of them.
  TelegramWorld w;
  struct Man {
    std::uint32_t id;
    std::string sender;
  };
  const Man men[] = {
      {w.add(0, 28, 6, 0, "Al", "Bo"), "Lieutenant \"Al\" Bo"},
      {w.add(0, 12, 19, 4, "A", ""), "Gangster \"A\""},
      {w.add(0, 12, 1, 3, "Bartholomew", "Montgomery-Smythe"), "Gangster \"Bartholomew\" Montgomery-Smythe"},
  };
  TelegramInbox want;
  // Over the bound from the start: the list keeps its own length.
  for (std::uint32_t i = 0; i < 130; ++i) want.withdrawn.push_back(1000 + i);
  w.world.inbox.withdrawn = want.withdrawn;

  int n = 0;
  for (int tick = 0; tick < 40; ++tick) {
    std::vector<TelegramEvent> events;
    for (int k = 0; k < 6; ++k, ++n) {
      const Man& man = men[n % 3];
      const std::uint8_t kinds[] = {1, 11, 0, 8, 0, 2};
      TelegramEvent e{.kind = kinds[(n / 3) % 6], .entity = man.id, .order_kind = order_kind::kGoTo};
      if (n % 7 == 0) {  // an event of its own cell
        e.x = static_cast<std::uint16_t>(n % 20);
        e.y = static_cast<std::uint16_t>(n % 6);  // row 5 is off the map
      }
      if (n % 5 == 4) {  // a site's keeper, after a man whose place in his cell it must not keep
        const std::uint32_t seed = static_cast<std::uint32_t>(n % 20);  // row 0
        std::string first, last;
        if (!w.pool.pick(seed, ((seed * 433u) & 0x380u) == 0, first, last) || first.empty())
          random_person_name(seed, first, last);
        events.push_back({.kind = 5, .x = static_cast<std::uint16_t>(seed), .y = 0});
        Telegram t;
        t.kind = 5;
        t.week = 7;
        t.x = t.cell_x = static_cast<std::int32_t>(seed);
        t.y = t.cell_y = 0;
        t.sender = labelled_person_name("Keeper", first, last);
        t.location = w.world.telegram_location(seed, 0);
        t.message = "The F.B.I. are raiding my site!";
        if (want.post(t)) want.add_pending(t);
        continue;
      }
      events.push_back(e);
      const Entity& p = *w.world.entities.find(man.id);
      Telegram t;
      t.kind = e.kind;
      t.week = 7;
      t.x = e.x != TelegramEvent::kEntityCell ? e.x : p.x;
      t.y = e.y != TelegramEvent::kEntityCell ? e.y : p.y;
      t.cell_x = p.x;
      t.cell_y = p.y;
      t.sub_x = 48;
      t.sub_y = 20;
      t.sender = man.sender;
      t.location = w.world.telegram_location(t.x, t.y);
      t.message = e.kind == 1   ? "DEAD!"
                  : e.kind == 0 ? "I'm under attack!"
                  : e.kind == 2 ? "There's a fight going on!"
                  : e.kind == 8 ? "Go to order failed."
                                : "I've completed the Go to order.";
      if (want.post(t)) want.add_pending(t);
    }
    for (const TelegramEvent& e : events) ASSERT_TRUE(w.world.push_event(e));
    w.world.emit_telegrams();
  }
  const TelegramInbox& got = w.world.inbox;
  ASSERT_EQ(got.pending.size(), TelegramInbox::kMaxPending);
  for (std::size_t i = 0; i < got.pending.size(); ++i) expect_same(got.pending[i], want.pending[i], i);
  for (std::size_t g = 0; g < TelegramInbox::kGroups; ++g) {
    ASSERT_EQ(got.telegram_lists[g].size(), want.telegram_lists[g].size()) << g;
    for (std::size_t i = 0; i < got.telegram_lists[g].size(); ++i)
      expect_same(got.telegram_lists[g][i], want.telegram_lists[g][i], g * 100 + i);
  }
  EXPECT_EQ(got.withdrawn.size(), 130u);
  EXPECT_LT(got.withdrawn.front(), 1000u);  // the preset numbers all went
  EXPECT_EQ(got.withdrawn, want.withdrawn);
  EXPECT_EQ(got.sequence, want.sequence);
  EXPECT_EQ(got.serial, want.serial);
}

TEST(TelegramLocation, ByTheKindOfTheCell) {
  TelegramWorld w;
  CellMap& m = w.map();
  auto centre = [&](std::uint32_t x, std::uint32_t y, std::uint8_t kind, std::uint8_t known) -> Cell& {
    Cell& c = *m.cell_at(x, y);
    m.set_kind(c, kind);
    c.part_kind = 2;  // a centre without premises: its name is the byte 0x1B
    c.known_mask = known;
    return c;
  };
  centre(2, 2, 1, 0);
  centre(7, 2, 1, 1);
  centre(3, 2, 1, 0);
  centre(12, 2, 2, 0);
  centre(13, 2, 2, 1);
  centre(14, 2, 9, 0);
  centre(15, 2, 12, 0);
  centre(16, 2, 4, 1);
  // A part reads its anchor's bits and name.
  Cell& part = centre(17, 3, 2, 0);
  part.anchor_x = 13;
  part.anchor_y = 2;
  const std::string named(1, '\x1B');
  struct Case {
    std::int64_t x, y;
    std::string place;
  };
  const Case cases[] = {
      {2, 2, "Unknown"}, {7, 2, named},   {3, 2, named},     {12, 2, "Unknown"}, {13, 2, named},
      {14, 2, named},    {15, 2, "Alley"}, {16, 2, "Unknown"}, {17, 3, named},     {-1, 0, "Unknown"},
      {0, 99, "Unknown"}, {6, 0, w.world.describe_place(6, 0, false)},
  };
  for (const Case& c : cases) EXPECT_EQ(w.world.telegram_location(c.x, c.y), c.place) << c.x << "," << c.y;
  w.world.has_map = 0;
  EXPECT_EQ(w.world.telegram_location(6, 0), "Unknown");
}

}  // namespace
}  // namespace vyr::core
