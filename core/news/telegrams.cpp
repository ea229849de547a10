// The telegram inbox and the telegrams filed at the end of every tick.
#include <algorithm>
#include <deque>
#include <string>
#include <string_view>

#include "core/news/news.h"
#include "core/news/news_text.h"
#include "core/ai/person_roles.h"
#include "core/law/raid_squads.h"
#include "core/orders/order_system.h"
#include "core/world/place_phrases.h"
#include "core/world/sim_log.h"
#include "core/world/world.h"

namespace vyr::core {

namespace {

constexpr std::size_t kMessageBuffer = 128;
constexpr std::int64_t kSubUnits = 96;  // sub-units across a cell
constexpr std::uint8_t kColourCode = 0x0A;
constexpr std::uint8_t kColourSet = 0x02;
constexpr std::uint8_t kColourNormal = 0x01;
constexpr std::uint8_t kSeenColours[4] = {0xBC, 0x08, 0xE3, 0xD1};
constexpr int kNoMute = -1;
constexpr int kPoliceRaidMute = 4;
constexpr int kFbiRaidMute = 5;

constexpr std::string_view kFixedTexts[8] = {
    "I'm under attack!",
    "DEAD!",
    "There's a fight going on!",
    "I've been kidnapped!",
    "The police are raiding my site!",
    "The F.B.I. are raiding my site!",
    "I've been arrested!",
    {},  // the sighting, built from the seen person
};

// Kinds 8..11: the texts either side of the order's name.
struct OrderText {
  std::string_view before;
  std::string_view after;
};
constexpr OrderText kOrderTexts[4] = {
    {"", " order failed."},
    {"I'm waiting to do the ", " order."},
    {"I'm about to start the ", " order."},
    {"I've completed the ", " order."},
};

bool is_alarm(std::uint8_t kind) { return kind == 0 || kind == 2 || kind == World::kIntruderEvent; }

// The mute flag a gang colour word stands for; none outside 0..3.
int colour_mute(std::int32_t colour) { return colour >= 0 && colour <= 3 ? colour : kNoMute; }

// A gang index of a live record, or -1.
int valid_gang(const World& world, std::int64_t gang) {
  return gang >= 0 && gang <= 3 && static_cast<std::size_t>(gang) < world.gangs.size() ? static_cast<int>(gang) : -1;
}

// Cuts a text to the message buffer. A cut must not leave the first one or
// two bytes of a colour change at the end: the renderer would take the byte
// after the text as the colour.
std::string fit_message(std::string text) {
  if (text.size() < kMessageBuffer) return text;
  text.resize(kMessageBuffer - 1);
  const std::size_t n = text.size();
  if (n >= 2 && static_cast<std::uint8_t>(text[n - 2]) == kColourCode &&
      static_cast<std::uint8_t>(text[n - 1]) == kColourSet) {
    text.resize(n - 2);
  } else if (n >= 1 && static_cast<std::uint8_t>(text[n - 1]) == kColourCode) {
    text.resize(n - 1);
  }
  return text;
}

const char* role_word(std::uint8_t subtype) {
  switch (subtype) {
    case ai_roles::kBoss: return "Boss";
    case ai_roles::kLieutenant: return "Lieutenant";
    case ai_roles::kAccountant: return "Accountant";
    case ai_roles::kLawyer: return "Lawyer";
    default: return "Gangster";
  }
}

// The cell at (x, y), or its building's anchor when it links to one that
// exists; null off the map.
const Cell* telegram_cell(const CellMap* map, std::int64_t x, std::int64_t y, const Cell** at = nullptr) {
  if (map == nullptr || x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF) return nullptr;
  const Cell* cell = map->cell_at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  if (cell == nullptr) return nullptr;
  if (at != nullptr) *at = cell;
  if (cell->has_anchor()) {
    if (const Cell* anchor = map->cell_at(cell->anchor_x, cell->anchor_y)) return anchor;
  }
  return cell;
}

// The sender's label and name, written over the text in out so that a
// reused buffer takes it without allocating.
// scratch holds names drawn from the names file, so that a sender named
// from his record or the fallback lists is written without copying them.
void sender_to(const World& world, const Entity* person, std::int64_t x, std::int64_t y, PersonNames& scratch,
               std::string& out) {
  if (person != nullptr) {
    const NameViews names = news_name_views(world, *person, scratch);
    labelled_person_name_to(out, role_word(person->subtype), names.first, names.last);
    return;
  }
  const Cell* cell = telegram_cell(world.city_map(), x, y);
  if (cell == nullptr) {
    out.assign("The crew");
    return;
  }
  const std::uint32_t seed = static_cast<std::uint32_t>(cell->y) * 65536u + cell->x;
  const bool female = ((seed * 433u) & 0x380u) == 0;
  if (world.names_data != nullptr && world.names_data->pick(seed, female, scratch.first, scratch.last) &&
      !scratch.first.empty()) {
    labelled_person_name_to(out, "Keeper", scratch.first, scratch.last);
    return;
  }
  const NameViews names = random_person_name_views(seed);
  labelled_person_name_to(out, "Keeper", names.first, names.last);
}

std::string sighting_text(const World& world, const TelegramEvent& event) {
  const int gang = valid_gang(world, event.gang);
  if (event.seen == 0 || world.entities.find(event.seen) == nullptr || gang < 0) {
    const std::string who = gang >= 0 ? world.gangs[static_cast<std::size_t>(gang)].name : "someone";
    return fit_message("I've just seen " + who + " moving round here!");
  }
  const PersonNames names = world.news_name_parts(event.seen);
  const int colour = colour_mute(world.gangs[static_cast<std::size_t>(gang)].colour);
  std::string text = "I've just seen ";
  text += static_cast<char>(kColourCode);
  text += static_cast<char>(kColourSet);
  text += static_cast<char>(kSeenColours[colour < 0 ? 0 : colour]);
  text += "\"" + names.first + "\"";
  if (!names.last.empty()) text += " " + names.last;
  text += static_cast<char>(kColourCode);
  text += static_cast<char>(kColourSet);
  text += static_cast<char>(kColourNormal);
  text += " moving round here!";
  return fit_message(std::move(text));
}

// The telegram's text, written over the text in out.
void message_to(const World& world, const TelegramEvent& event, std::string& out) {
  if (event.kind == World::kIntruderEvent) {
    out = sighting_text(world, event);
    return;
  }
  if (event.kind >= 12) {
    out.clear();
    return;
  }
  if (event.kind < 8) {
    out.assign(kFixedTexts[event.kind]);
    return;
  }
  // The order's name between its text's two parts, sized once and filled in
  // place: a formatter, or three appends, cost more than the copying.
  const OrderText& text = kOrderTexts[event.kind - 8];
  const std::string_view name = order_kind_name(event.order_kind);
  out.resize(text.before.size() + name.size() + text.after.size());
  char* at = std::copy(text.before.begin(), text.before.end(), out.data());
  at = std::copy(name.begin(), name.end(), at);
  std::copy(text.after.begin(), text.after.end(), at);
  if (out.size() >= kMessageBuffer) out.resize(kMessageBuffer - 1);
}

// Where the telegram was sent from, written over the text in out.
void location_to(const World& world, std::int64_t x, std::int64_t y, std::string& out) {
  const Cell* at = nullptr;
  const Cell* anchor = telegram_cell(world.city_map(), x, y, &at);
  if (anchor == nullptr) {
    sim_log("telegram location: off-map reporter");
    out.assign("Unknown");
    return;
  }
  if (at->kind == 0) {
    describe_place_to(world, x, y, false, out);
    return;
  }
  const int h = human_gang_of(world.gangs);
  const bool mine = h >= 0 && h <= 3 && (anchor->known_mask & (1u << h)) != 0;
  switch (at->kind) {
    case 1:
      if (x % 5 == 2 && y % 5 == 2 && !mine)
        out.assign("Unknown");
      else
        out = world.building_name(*anchor);
      return;
    case 2:
      if (mine)
        out = world.building_name(*anchor);
      else
        out.assign("Unknown");
      return;
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      out = world.building_name(*anchor);
      return;
    case 12:
      out.assign("Alley");
      return;
    default:
      out.assign("Unknown");
      return;
  }
}

int mute_index(const World& world, const TelegramEvent& event, int human) {
  if (event.kind == 4) return kPoliceRaidMute;
  if (event.kind == 5) return kFbiRaidMute;
  const int gang = event.kind == World::kIntruderEvent ? valid_gang(world, event.gang) : human;
  if (gang < 0) return kNoMute;
  return colour_mute(world.gangs[static_cast<std::size_t>(gang)].colour);
}

}  // namespace

int TelegramInbox::group_of(std::uint8_t kind) {
  if (kind <= 2) return 0;
  if (kind <= 7) return 1;
  if (kind == 8) return 2;
  if (kind <= 11) return 3;
  return -1;
}

bool TelegramInbox::push(const TelegramEvent& event) {
  if (notices.size() >= kMaxNotices) return false;
  notices.push_back(event);
  return true;
}

namespace {

// Adds a number that left the lists. A bounded add keeps the list at its
// bound by dropping the oldest first; the end of the tick adds unbounded
// and trims once, which leaves the same numbers.
void withdraw(std::vector<std::uint32_t>& withdrawn, std::int32_t number, bool bounded) {
  if (bounded && withdrawn.size() >= TelegramInbox::kMaxRetired) withdrawn.erase(withdrawn.begin());
  withdrawn.push_back(static_cast<std::uint32_t>(number));
}

bool file_telegram(TelegramInbox& inbox, Telegram& t, bool bounded) {
  const int group = TelegramInbox::group_of(t.kind);
  if (group < 0) return false;
  TelegramList& list = inbox.telegram_lists[static_cast<std::size_t>(group)];
  t.serial = static_cast<std::int32_t>(inbox.serial++);
  t.id = static_cast<std::int32_t>(++inbox.sequence);
  if (is_alarm(t.kind)) {
    for (auto it = list.begin(); it != list.end();) {
      const bool same = it->kind == t.kind && (t.kind != 0 || (it->sender == t.sender && it->location == t.location &&
                                                                it->message == t.message));
      if (!same) {
        ++it;
        continue;
      }
      // In 64 bits: squared sub-unit differences outgrow 32 bits on a large map.
      const std::int64_t dx = (std::int64_t{t.cell_x} - it->cell_x) * kSubUnits + t.sub_x - it->sub_x;
      const std::int64_t dy = (std::int64_t{t.cell_y} - it->cell_y) * kSubUnits + t.sub_y - it->sub_y;
      // A repeat from nearly the same spot is refused; matches removed
      // earlier in this pass stay removed.
      if (dx * dx + dy * dy < TelegramInbox::kAlarmRadius * TelegramInbox::kAlarmRadius) return false;
      t.serial = it->serial;
      withdraw(inbox.withdrawn, it->id, bounded);
      it = list.erase(it);
    }
  }
  // A full list's oldest leaves as the copy takes its slot.
  if (list.full()) withdraw(inbox.withdrawn, list.front().id, bounded);
  list.push_back(t);
  return true;
}

}  // namespace

void TelegramList::push_back(const Telegram& telegram) {
  if (full()) {
    slots_[head_] = telegram;
    head_ = static_cast<std::uint8_t>(slot(1));
    return;
  }
  slots_[slot(count_)] = telegram;
  ++count_;
}

TelegramList::iterator TelegramList::erase(iterator at) {
  const std::size_t i = at.index();
  for (std::size_t k = i; k + 1 < count_; ++k) (*this)[k] = std::move((*this)[k + 1]);
  --count_;
  return {this, i};
}

void TelegramInbox::retire(std::int32_t number) { withdraw(withdrawn, number, true); }

bool TelegramInbox::post(Telegram& t) { return file_telegram(*this, t, true); }

namespace {

// A full list loses its oldest: the telegrams past the bound leave from the
// front in one move, however many were filed since the last trim.
void trim_pending(std::deque<Telegram>& pending) {
  if (pending.size() <= TelegramInbox::kMaxPending) return;
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pending.size() - TelegramInbox::kMaxPending));
}

}  // namespace

void TelegramInbox::add_pending(const Telegram& telegram) {
  pending.push_back(telegram);
  trim_pending(pending);
}

void TelegramInbox::clear_lists() {
  for (TelegramList& list : telegram_lists) list.clear();
  withdrawn.clear();
}

std::string World::telegram_location(std::int64_t x, std::int64_t y) const {
  std::string out;
  location_to(*this, x, y, out);
  return out;
}

void World::emit_telegrams() {
  if (inbox.notices.empty()) return;
  if (skip_telegrams) {
    inbox.notices.clear();
    return;
  }
  const int human = human_gang_of(gangs);
  // The withdrawn numbers are trimmed once after the loop, to the bound or to
  // a longer list's own length, as adding them one by one would leave them.
  const std::size_t withdrawn_bound = std::max(inbox.withdrawn.size(), TelegramInbox::kMaxRetired);
  // One telegram reused for every event: its texts are written over, and a
  // full pending list lends it the buffers of the telegram it drops.
  Telegram t;
  PersonNames scratch;
  for (const TelegramEvent& event : inbox.notices) {
    if (event.entity > entities.size()) continue;
    const Entity* person = entities.find(event.entity);
    if (person != nullptr && (human < 0 || person->gang != human)) continue;
    const std::int64_t x = event.x != TelegramEvent::kEntityCell ? event.x : person != nullptr ? person->x : -1;
    const std::int64_t y = event.y != TelegramEvent::kEntityCell ? event.y : person != nullptr ? person->y : -1;
    const int mute = mute_index(*this, event, human);
    if (mute != kNoMute && inbox.mute[mute] != 0) continue;

    t.kind = event.kind;
    t.week = static_cast<std::int32_t>(week);
    t.x = static_cast<std::int32_t>(x);
    t.y = static_cast<std::int32_t>(y);
    if (person != nullptr) {
      t.cell_x = person->x;
      t.cell_y = person->y;
      t.sub_x = static_cast<std::int8_t>(person->sub_x);
      t.sub_y = static_cast<std::int8_t>(person->sub_y);
    } else {
      t.cell_x = t.x;
      t.cell_y = t.y;
      t.sub_x = 0;
      t.sub_y = 0;
    }
    sender_to(*this, person, x, y, scratch, t.sender);
    location_to(*this, x, y, t.location);
    message_to(*this, event, t.message);
    if (!file_telegram(inbox, t, false)) continue;
    sim_log("telegram: type %u from '%s' at (%d,%d) - %s", static_cast<unsigned>(t.kind), t.sender.c_str(), t.x, t.y,
            t.message.c_str());
    // The reader takes the list only between ticks, so a full list's oldest,
    // which the trim after the loop would drop, can leave before the new one
    // comes in.
    if (inbox.pending.size() >= TelegramInbox::kMaxPending) {
      Telegram dropped = std::move(inbox.pending.front());
      inbox.pending.pop_front();
      inbox.pending.push_back(std::move(t));
      t = std::move(dropped);
    } else {
      inbox.pending.push_back(std::move(t));
    }
  }
  trim_pending(inbox.pending);
  if (inbox.withdrawn.size() > withdrawn_bound)
    inbox.withdrawn.erase(inbox.withdrawn.begin(),
                          inbox.withdrawn.begin() + static_cast<std::ptrdiff_t>(inbox.withdrawn.size() - withdrawn_bound));
  inbox.notices.clear();
}

}  // namespace vyr::core
