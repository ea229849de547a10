#pragma once
// Orders of persons: one slot per person with its current and queued
// orders, the per-tick loop that runs each order by its kind, and the lists
// in which the system reports to the rest of the world.

#include <cstdint>
#include <deque>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/orders/bout_table.h"
#include "core/orders/combat_geometry.h"
#include "core/world/bit_grid.h"
#include "core/world/map_row_source.h"
#include "core/world/order.h"
#include "core/world/order_env.h"
#include "core/world/rng.h"

namespace vyr::core {

struct Cell;
struct Entity;
struct EntityStore;
class MovementSystem;
struct ActionLookups;
struct CrimeType;
struct GangRecord;

// Order kinds and flags the loop tests by name.
namespace order_kind {
inline constexpr std::uint8_t kGoTo = 0, kGuardLocation = 1, kRunBusiness = 2, kShootTarget = 3, kStand = 4,
                              kAdjustProtection = 5, kBuyPremises = 6, kCollectProtection = 7, kDeliverMoney = 8,
                              kSetUpBusiness = 9, kExplore = 12, kWorkAtBusiness = 13, kPatrol = 14, kRecruit = 15,
                              kReturnToBase = 16, kBribePerson = 17, kExtortBusiness = 18, kIntimidate = 19,
                              kKidnap = 20, kRaidBusiness = 21, kMeeting = 22, kAmbush = 23, kAssault = 24,
                              kBombBusiness = 25, kKillPerson = 26, kSmashUp = 27, kTorchBusiness = 28,
                              kTailPerson = 29, kGuardPosition = 30, kExportGoods = 31, kArrestEscort = 32,
                              kAudit = 36, kEvadeTax = 37, kEmployPolice = 38, kGoStraight = 39, kRunForOffice = 40,
                              kBribeOfficial = 41, kWithdrawCampaign = 42, kResumeCrime = 43;
}  // namespace order_kind

inline constexpr std::uint16_t kOrderAtSite = 0x1;        // reached its site and waits, or did its step
inline constexpr std::uint16_t kOrderBlockCentre = 0x4;   // the target is its block's centre cell
inline constexpr std::uint16_t kOrderResumable = 0x20;
inline constexpr std::uint16_t kOrderInterruption = 0x80;
inline constexpr std::uint16_t kOrderNoRetaliation = 0x100;
// The same bit on a site order: stand guard on arrival.
inline constexpr std::uint16_t kOrderGuardOnArrival = 0x100;
// Bit 1 of a site order: its guard check passes without looking.
inline constexpr std::uint16_t kOrderGuardCheckPassed = 0x2;

// Marks the site orders leave in a building's flags word (the weekly
// economy clears them).
inline constexpr std::uint16_t kSiteCollected = 0x1;        // protection collected this week
inline constexpr std::uint16_t kSiteRefused = 0x2;          // visited and refused
inline constexpr std::uint16_t kSiteOwnRacket = 0x4;        // extortion refused, or already the visitor's racket
inline constexpr std::uint16_t kSitePaymentRefused = 0x8;   // a protection payment refused
inline constexpr std::uint16_t kSiteIntimidated = 0x10;     // intimidated this week

// The display name of an order kind; "Unknown" for kinds without one.
const char* order_kind_name(int kind);

// An order that may be absent: std::optional<Order>'s interface, with the
// presence flag in front of the order instead of behind it, so that a test
// of the flag reads the line of the order's first fields, which whoever
// asks next reads.
class SlotOrder {
 public:
  SlotOrder() noexcept {}
  SlotOrder(std::nullopt_t) noexcept {}
  SlotOrder(const Order& o) { construct(o); }
  SlotOrder(Order&& o) noexcept { construct(std::move(o)); }
  SlotOrder(const SlotOrder& o) {
    if (o.engaged_) construct(o.value_);
  }
  // Like the optional's: the source keeps its (moved-from) order.
  SlotOrder(SlotOrder&& o) noexcept {
    if (o.engaged_) construct(std::move(o.value_));
  }
  ~SlotOrder() { reset(); }

  SlotOrder& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }
  SlotOrder& operator=(const Order& o) {
    if (engaged_) {
      value_ = o;
    } else {
      construct(o);
    }
    return *this;
  }
  SlotOrder& operator=(Order&& o) noexcept {
    if (engaged_) {
      value_ = std::move(o);
    } else {
      construct(std::move(o));
    }
    return *this;
  }
  SlotOrder& operator=(const SlotOrder& o) {
    if (!o.engaged_) {
      reset();
    } else {
      *this = o.value_;
    }
    return *this;
  }
  SlotOrder& operator=(SlotOrder&& o) noexcept {
    if (!o.engaged_) {
      reset();
    } else {
      *this = std::move(o.value_);
    }
    return *this;
  }

  template <class... Args>
  Order& emplace(Args&&... args) {
    reset();
    construct(std::forward<Args>(args)...);
    return value_;
  }
  void reset() noexcept {
    if (!engaged_) return;
    value_.~Order();
    engaged_ = false;
  }
  void swap(SlotOrder& o) noexcept {
    if (engaged_ && o.engaged_) {
      std::swap(value_, o.value_);
    } else if (engaged_) {
      o.construct(std::move(value_));
      reset();
    } else if (o.engaged_) {
      construct(std::move(o.value_));
      o.reset();
    }
  }

  bool has_value() const noexcept { return engaged_; }
  explicit operator bool() const noexcept { return engaged_; }
  Order& operator*() noexcept { return value_; }
  const Order& operator*() const noexcept { return value_; }
  Order* operator->() noexcept { return &value_; }
  const Order* operator->() const noexcept { return &value_; }
  Order& value() {
    if (!engaged_) throw std::bad_optional_access();
    return value_;
  }
  const Order& value() const {
    if (!engaged_) throw std::bad_optional_access();
    return value_;
  }

 private:
  template <class... Args>
  void construct(Args&&... args) {
    ::new (static_cast<void*>(&value_)) Order(std::forward<Args>(args)...);
    engaged_ = true;
  }

  bool engaged_ = false;
  union {
    Order value_;
  };
};

// Slots start on 64-byte boundaries and are a multiple of 64 long: the
// queue's ends (all that asking whether it is empty reads) lie on the first
// line; the serial, the marks, the person, the order's presence and its
// front fields (kind, flags, target, amount), all that the pass tests of
// every slot it reaches and that most steps read, on the second.
struct alignas(64) OrderSlot {
  std::deque<Order> queue;
  std::int32_t serial = 0;
  std::uint8_t frozen = 0;
  std::uint8_t arrived_short = 0;
  std::uint8_t walking = 0;
  std::uint8_t cooldown = 0;
  std::uint32_t entity = 0;  // 0-based index
  std::uint16_t wait_counter = 0;
  std::uint8_t standing_mark = 0;
  std::uint8_t holster_pending = 0;
  SlotOrder current;
  std::uint16_t home_x = 0xFFFF;  // where he stood when the slot was made
  std::uint16_t home_y = 0xFFFF;
  std::uint16_t walk_goal_x = 0xFFFF;
  std::uint16_t walk_goal_y = 0xFFFF;
  std::int32_t arrived_short_serial = 0;
  std::int32_t shared_serial = 0;
  std::uint16_t step_counter = 0;
  std::uint8_t stood_by = 0;
  std::uint8_t escort_stage = 0;
  std::uint8_t target_lost = 0;
  std::uint8_t route_failed = 0;
  std::uint8_t export_cargo[4] = {};  // cases of the three goods kinds and a spare

  // Forgets how far the current order had come.
  void reset_progress();
  bool has_cargo() const { return export_cargo[0] != 0 || export_cargo[1] != 0 || export_cargo[2] != 0; }
};

// One event of the tick for the sound cues: 16 bytes.
struct SimEvent {
  std::uint8_t kind = 0;
  std::uint8_t person_byte = 0;  // the person's character kind
  std::uint8_t value = 0;
  std::uint8_t gang = 0;         // 255 none
  std::uint32_t person_id = 0;   // 1-based
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t sub_x = 0;
  std::uint8_t sub_y = 0;
  std::uint8_t pad[2] = {};
};
static_assert(sizeof(SimEvent) == 16);

// A person seen, for the player's reports: who saw whom, where, and what.
// A spot of the look has source 0 and kind 4; an act noticed has source 1,
// the act's kind and the act's own fields in a..d. A record queued for the
// map fills only the subject and the cell, which is hidden (0xFFFF, 0xFFFF)
// inside a building the player's gang does not know.
struct Sighting {
  static constexpr std::uint16_t kHiddenCell = 0xFFFF;
  std::uint32_t spotter = 0;  // 1-based id, 0 none
  std::uint32_t subject = 0;  // 1-based id
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t source = 0;
  std::uint8_t kind = 4;
  std::int16_t a = -1;
  std::int32_t b = -1;
  std::int32_t c = 0;
  std::int32_t d = 0;
  bool hidden() const { return x == kHiddenCell && y == kHiddenCell; }
};

// A business event of the week, for the newspaper.
struct BusinessEvent {
  std::uint8_t kind = 0;  // 12 money delivered, 13 business bought, 14 business set up
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t gang = 0;
  std::int32_t amount = 0;
  std::uint8_t led_away = 0;  // kind 8: a person was led away
};

// An order that ended, for the World's look events.
struct OrderOutcome {
  std::uint32_t entity = 0;  // 0-based index
  std::uint8_t kind = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int32_t target_id = 0;
  std::int32_t amount = 0;
};

// One event of a tick (person index, order kind, outcome code, cell).
struct TickEvent {
  std::uint32_t entity = 0;
  std::uint8_t kind = 0;
  std::int32_t code = 0;
  std::uint16_t x = 0xFFFF;
  std::uint16_t y = 0xFFFF;
};

struct BribeEvent {
  std::uint32_t entity = 0;
  std::uint16_t kind = 13;
  std::uint8_t outcome = 0;  // 1 accepted, 2 refused
  std::uint32_t official = 0;  // the official's id, 0 for an office without a person
  std::uint8_t detail = 0;
};

// What the human gang's men report to the player.
struct PlayerReport {
  std::uint32_t entity = 0;
  std::uint8_t code = 0;  // 22 business reached for running, 23 lot reached for a set-up
  std::uint8_t value = 0;
  std::uint8_t mark = 0;
  std::uint32_t zero = 0;
  std::uint8_t zero_b = 0;
};

// One act of a gang's man at a place, for the gang page.
struct GangAct {
  std::uint32_t actor = 0;  // id
  std::uint8_t gang = 0;
  std::uint8_t kind = 0;
  std::uint8_t outcome = 0;
  std::uint16_t x = 0xFFFF;
  std::uint16_t y = 0xFFFF;
  std::vector<std::uint32_t> persons;  // ids
  std::int32_t value = 0;
};

struct DeathRecord {
  std::uint32_t person_id = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

// One of last week's orders as the gang page's reports list it.
struct OrderReportRow {
  std::uint32_t person_id = 0;  // id: the man who carried it
  std::int32_t gang = -1;
  std::uint8_t kind = 0;
  std::uint8_t done = 0;        // 1: nothing more to do about it
  std::uint16_t target_x = 0xFFFF;
  std::uint16_t target_y = 0xFFFF;
  std::uint32_t target_id = 0;  // id: its target person, 0 none
  std::uint32_t target_count = 0;  // cells or people of its target list
  std::string report_text{};
};

// A man of some gang as the other gangs' report lists him.
struct PersonReportRow {
  std::uint32_t person_id = 0;  // id
  std::uint8_t details = 0;     // his order is known
  std::uint8_t kind = 0;
  std::uint16_t target_x = 0xFFFF;
  std::uint16_t target_y = 0xFFFF;
  std::uint32_t target_id = 0;  // id
  std::int32_t cost = 0;
  std::uint16_t x = 0xFFFF;     // where he was seen
  std::uint16_t y = 0xFFFF;
};

// A purchase or delivery booked for the week rollover.
struct RolloverBooking {
  std::int32_t booker_id = 0;  // the person's command-chain root, or the person
  std::int32_t person_id = 0;
  Order order;
};

struct GunfireBurst {
  std::uint32_t done = 0;
  std::int32_t shots_left = 0;
  std::int32_t stage = 0;  // 0 pause, 1 firing
  std::int32_t age = 0;
  std::int32_t stage_length = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t sub_x = 48;
  std::uint8_t sub_y = 48;
};

// One shot for the sound cues: shooter index, target id (0 none), weapon
// kind and the shooter's position.
struct ShotRecord {
  std::uint32_t shooter = 0;
  std::uint32_t target_id = 0;
  std::uint8_t weapon = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t sub_x = 0;
  std::uint8_t sub_y = 0;
};

// A building of his gang that a captive can point out.
struct CaptiveAsset {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  bool operator==(const CaptiveAsset&) const = default;
};

// A man held by another gang: made by the kidnap, filled with what he knows
// once he is brought to the captors' base, then questioned, assaulted,
// killed or released. Every field starts at 0.
struct Captive {
  static constexpr std::uint8_t kHeld = 0;
  static constexpr std::uint8_t kReleased = 1;
  static constexpr std::uint8_t kDead = 2;

  std::uint32_t holder = 0;   // id: the captors' man who holds him
  std::uint32_t captive = 0;  // id
  std::uint16_t weeks_held = 0;
  std::uint8_t prison_action = 0;  // the last prison action chosen for him, 0 none .. 4 release
  std::uint8_t at_base = 0;       // brought to the captors' base
  std::uint8_t state = kHeld;
  std::uint8_t talked = 0;        // an interrogation made him talk
  std::uint8_t interrogated = 0;  // an interrogation was tried this week
  std::int32_t pressure = 0;      // built up by assaults
  std::uint8_t questioned = 0;    // he has talked and been questioned: nothing more to ask
  std::int32_t intel_cursor = 0;  // position in his assets and identities
  std::vector<std::uint32_t> identities;  // ids of men of his gang he can name
  std::vector<CaptiveAsset> assets;       // his gang's buildings he can point out
  // The order system's own mark: the record stays while the holder has
  // dropped the kidnap from his orders.
  std::uint8_t keep = 0;
};


// A site's code for incidents and the gang it stands for.
struct SiteCode {
  int code = 0;  // 28 owner person's, 30 a gang's, 15 public, 0 anything else
  int gang = -1;
};
SiteCode site_code(const Cell& cell, const EntityStore& store);

// What a purchase order finds at its target: 0 already gang-run, 1 business,
// 2 warehouse, 3 soup kitchen, 4 closed shell, 5 lot, 6 nothing to buy.
int site_purchase_kind(const CellMap* map, int x, int y);

// The top of a person's chain of command: the last lieutenant or boss met
// walking up the commander ids (at most eight persons), 0 for none.
std::uint32_t command_chain_root(const EntityStore& store, std::uint32_t id);
// Followers of a person who are valid, alive persons not in a vehicle.
std::vector<std::uint32_t> live_followers(const EntityStore& store, const Entity& person);
// (x, y) when walkable, else the first walkable cell of the rings of radius
// 1 and 2 in the walk region of (from x, from y), else the first walkable.
bool walkable_cell_near(MovementSystem& movement, int from_x, int from_y, int x, int y, int& out_x, int& out_y);
// A walkable cell in a marked block of the grid.
bool random_marked_cell(const BitGrid& blocks, const MovementSystem& movement, IRng& rng, int& out_x, int& out_y);
// The price of bribing the police chief for gang g: like and fear bytes of
// the four gangs, then the tuning values 118 (base) and 119 (span).
std::int64_t bribe_price(const std::uint8_t disposition[8], int g, const std::vector<std::int32_t>* tuning);
// A blank person at the centre of (x, y): the party the site fight is
// fought against when an order acts at a building rather than a person.
Entity site_stand_in(int x, int y);
// True when the person stands within d cells (Chebyshev) of (x, y) or his
// walk arrived at its goal.
bool near_or_arrived(const MovementSystem& movement, std::uint64_t index, const Entity& person, int x, int y, int d);
// The cell's building anchor, or the cell itself; null when the anchor is
// missing.
Cell* anchor_cell(CellMap& map, Cell* cell);
const Cell* anchor_cell(const CellMap& map, const Cell* cell);

// The business building at a cell of kind 3 or 9 (its master cell); null
// for any other cell.
Cell* business_cell_at(CellMap& map, int x, int y);
// Lowers the quality of the block's 25 cells, not below 0.
void lower_block_quality(CellMap& map, int x, int y, int amount);
// Turns the attacker toward the centre of the order's target cell.
void face_target_cell(const MovementSystem& movement, Entity& attacker, const Order& order);

// Frame timing of a person's current sprite action: its number of facings
// (8 or 16) and its frame count, from the animation sets or the built-in
// values of the weapon actions.
void action_timing(const MovementSystem& movement, const Entity& e, int& facings, int& frames);
// The sprite action a character kind shows for an animation state: the
// action table's, else for the weapon states 6, 7, 8 and 10 the built-in
// one, else the current one.
std::uint8_t weapon_sprite_action(const ActionLookups& actions, int character_kind, int state, std::uint8_t current);

// A weapon and how far and how well it reaches.
struct WeaponProfile {
  int weapon = 9;
  int reach = 1;
  int skill_step = 1;
};

// The state of the informant-building search: visited cells (sized to the
// map) and the found cell.
struct RingSearchState {
  BitGrid visited;
  const CellMap* map = nullptr;
  int out_x = -1;
  int out_y = -1;
};

// One leg of a squad path: its end point inside the post cell (sub-units),
// its unit direction, and whether it turns a corner or must stay put.
struct PathLeg {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::uint8_t corner = 0;
  std::uint8_t fixed = 0;
};

// A squad member's copy of the leader's path: each leg that is not fixed
// moved sideways onto the post cell's pavement, then tidied (legs without
// direction and repeats dropped, runs merged, right-angle corners cut).
std::vector<PathLeg> spread_path(const std::vector<PathLeg>& path, int start_sub_x, int start_sub_y, IRng& rng,
                                 const MovementSystem& movement, int post_x, int post_y);

// One collection visit, for the sound cues: the collector, the order kind,
// whether some business did not pay, and the first business visited.
struct CollectionReport {
  std::uint32_t entity = 0;  // 0-based index
  std::uint8_t kind = 0;
  std::uint8_t refused = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};
static_assert(sizeof(CollectionReport) == 12);

// Gang g's warning nibble on a business goes from 0 to 1 when g is a human
// gang.
void mark_warning(const std::vector<GangRecord>* gangs, Cell& cell, int g);

// What the loop remembers of an order before its step.
struct OrderSnapshot {
  std::uint8_t kind = 0;
  std::uint16_t flags = 0;
  std::uint16_t target_x = 0xFFFF;
  std::uint16_t target_y = 0xFFFF;
  std::uint32_t target_entity = 0;
  std::int32_t amount = 0;
};

class OrderSystem {
 public:
  static constexpr std::uint32_t kOwnSeed = 385;
  static constexpr std::size_t kMaxSimEvents = 256;
  static constexpr std::size_t kMaxTickEvents = 256;
  static constexpr std::size_t kMaxEventHistory = 64;
  static constexpr std::size_t kMaxReports = 64;
  static constexpr std::size_t kMaxGangActs = 4096;
  static constexpr std::size_t kMaxSightings = 4096;
  static constexpr std::size_t kMaxBursts = 64;
  static constexpr std::size_t kMaxOutcomes = 256;
  static constexpr std::size_t kMaxMissMarks = 256;
  static constexpr std::size_t kMaxShotRecords = 256;
  static constexpr std::size_t kMaxRetaliationPairs = 256;
  static constexpr std::size_t kMaxCollectionReports = 64;

  OrderSystem();

  // --- slots and queues
  // Re-creates the slots for the persons of the store; with keep set a
  // person keeps the orders and progress of his previous slot.
  void rebind(const EntityStore& entities, bool keep_orders);
  // The slot table's rows, for a loop that asks of many persons while it
  // adds no slot: held in its locals, they are not read again after each
  // of its own writes (which the compiler cannot tell from the table's).
  // The system's lookups below are these.
  struct SlotRows {
    const std::int32_t* index = nullptr;
    std::size_t index_size = 0;
    OrderSlot* slots = nullptr;
    std::size_t size = 0;
    std::size_t slot_position(std::uint64_t i) const {
      if (i >= index_size || index[i] < 0) return size;
      return static_cast<std::size_t>(index[i]);
    }
    Order* current_order(std::uint64_t i) const {
      const std::size_t s = slot_position(i);
      return s < size && slots[s].current ? &*slots[s].current : nullptr;
    }
  };
  SlotRows slot_rows() const {
    return {slot_index.data(), slot_index.size(), const_cast<OrderSlot*>(slots.data()), slots.size()};
  }
  // The person's current order, or null when he has no slot or no order.
  // Both are asked many times a tick by every system: kept inline.
  // A slot marked idle has no order, so the order is found without
  // unmarking it.
  Order* current_order(std::uint64_t index) { return slot_rows().current_order(index); }
  // Whoever takes a slot may give it work: the update pass looks at it
  // again.
  OrderSlot* slot_of(std::uint64_t index) {
    const std::size_t s = slot_position(index);
    if (s >= slots.size()) return nullptr;
    if (s / 64 < idle_slots.size()) idle_slots[s / 64] &= ~(std::uint64_t{1} << (s % 64));
    if (index / 64 < idle_persons.size()) idle_persons[index / 64] &= ~(std::uint64_t{1} << (index % 64));
    return &slots[s];
  }
  // The slot for reading only: it keeps its idle mark.
  const OrderSlot* find_slot(std::uint64_t index) const {
    const std::size_t s = slot_position(index);
    return s < slots.size() ? &slots[s] : nullptr;
  }
  // The place of the person's slot in slots, or past the end for none.
  std::size_t slot_position(std::uint64_t index) const { return slot_rows().slot_position(index); }
  // Drops every idle mark: for whatever re-creates or reorders the slots.
  void forget_idle_slots();
  // The first slot marked idle that has an order, a change to report or a
  // frozen walker (a writer that bypassed slot_of), "" when none.
  std::string idle_slot_drift() const;
  // Becomes current when the person has none, else it is queued.
  void push_order(std::uint64_t index, const Order& order);
  void advance_order(OrderSlot& slot);
  void clear_orders(std::uint64_t index);
  bool skip_current_order(std::uint64_t index);
  void replace_orders(std::uint64_t index, const Order& order);
  void requeue_resumable(OrderSlot& slot);
  void reset_progress(std::uint64_t index);
  void clear_slot_target(std::uint64_t index);
  void drop_interruption(OrderSlot& slot);
  void return_export_cargo(OrderSlot& slot);
  void order_shoot(std::uint64_t index, std::uint32_t target_tag, std::uint32_t target_id);
  void ensure_target_area(Order& order) const;
  void kidnap_pick(Captive& record, const EntityStore& store);
  bool order_guard_here(std::uint64_t index);
  bool mark_guard_flag(std::uint64_t index);

  // --- followers and walks
  void share_order_with_team(std::uint64_t leader, EntityStore& store);
  void unlink_followers(std::uint64_t index, EntityStore& store);
  // Makes the given persons follow the leader and shares his order with them.
  void attach_followers(std::uint64_t leader, const std::vector<std::uint32_t>& ids, EntityStore& store);
  bool team_wait(OrderSlot& slot, Entity& leader, Order& order, MovementSystem& movement, EntityStore& store);
  bool team_gathered(const Entity& leader, const EntityStore& store);
  bool follower_step(OrderSlot& slot, Entity& follower, MovementSystem& movement, EntityStore& store);
  void stand_by(OrderSlot& slot, MovementSystem* movement);
  bool approach_target(OrderSlot& slot, Entity& person, const Entity& target, MovementSystem& movement, int reach,
                       bool keep_walking);
  bool approach_cell(OrderSlot& slot, Entity& person, int x, int y, MovementSystem& movement, int reach);
  bool walk_step(OrderSlot& slot, Entity& person, int x, int y, MovementSystem& movement, EntityStore& store,
                 bool journey);

  // --- the tick
  void update(MovementSystem& movement, EntityStore& entities, IRng* rng, std::int32_t multiplier);
  void update_bouts(EntityStore& entities, MovementSystem& movement, IRng* rng);
  void tick_gunfire_bursts();
  void run_retaliation(EntityStore& entities);
  void end_bout(std::uint64_t index, MovementSystem& movement);
  // The death of a person: blow direction, successor and hand-over outputs
  // (either may be null) and whether the blow direction was given.
  bool kill_person(std::uint64_t index, EntityStore& entities, IRng* rng, int blow_dx, int blow_dy,
                   std::int64_t* successor, bool* raised, bool direction_given);
  // Gives a fallen head's order and team to a successor; -1 for none.
  // *raised tells that a hood was raised to lieutenant for it.
  std::int64_t hand_over_order(std::uint64_t index, EntityStore& entities, bool* raised);
  // Books a death whose fall has finished and that no killer claimed.
  void record_death_without_killer(EntityStore& entities, std::uint64_t index, bool quiet);
  // Drops a slot's orders and progress (export cargo goes home first).
  void reset_slot(OrderSlot& slot);
  // Where a person flees from a threat: eleven cells away from it.
  void flee_point(const Entity& fleer, const Entity& threat, int& out_x, int& out_y) const;
  // Sends a person running from a threat; false when he cannot flee.
  bool order_flee(std::uint64_t index, std::uint64_t threat, EntityStore& entities, MovementSystem& movement);
  // Gives slots to persons added to the store since the last sync.
  void sync_with_entities(const EntityStore& entities);
  // Weekly: escorted arrestees are delivered to the station.
  void deliver_arrestee(MovementSystem& movement, EntityStore& entities);
  // An officer leads a team head's held crew away; the count taken.
  int escort_held_crew(std::uint64_t officer, std::uint32_t head_id, MovementSystem& movement,
                       EntityStore& entities, IRng& rng);

  // --- business orders
  void buy_premises(std::uint64_t index, EntityStore& store, const Order& order);
  void run_business(std::uint64_t index, EntityStore& store, const Order& order);
  void set_up_business(std::uint64_t index, EntityStore& store, const Order& order);
  void deliver_money(std::uint64_t booker, EntityStore& store, const Order& order);
  void set_up_businesses_at_rollover(EntityStore& entities);
  void set_protection_level(const Entity& person, const Order& order);
  void note_business_event(std::uint8_t kind, const Cell& cell, int gang);
  void record_racket(Cell& cell, int gang, const char* text);

  // --- sites, incidents, weapons and searches
  void apply_person_incident(int gang, int magnitude, const Entity& victim, const Order& order);
  void mark_owner_known(const Cell* cell, int gang);
  void mark_site_and_owner_known(const Entity& person, int x, int y);
  void push_sim_event(std::uint8_t kind, const Entity& person, std::uint64_t index, std::uint8_t value);
  void report_to_player(std::uint64_t index, const Entity& person, std::uint8_t code, std::uint8_t value);
  WeaponProfile weapon_profile(const Entity& person) const;
  bool has_line_of_sight(const Entity& a, const Entity& b) const;
  bool ring_search(int x, int y, int w, int h, RingSearchState& state) const;
  bool search_street_cell(int x, int y, const MovementSystem& movement) const;

  // --- strikes and gunfire
  // One shot; true when the target was killed. A target id of 0 kills
  // nobody.
  bool resolve_gunfire(OrderSlot& slot, Entity& shooter, Entity& target, const WeaponProfile& weapon,
                       std::uint32_t target_id, EntityStore& store, IRng& rng);
  // The striker's team against the site's defenders; true when the striker
  // is dead at the end (the order's phase is then 4).
  bool resolve_strike(OrderSlot& slot, Entity& striker, Order& order, Entity& target, EntityStore& store, IRng& rng);
  // Where a hunter goes next: the target's cell when he is near, else part
  // of the way and then the nearest building not yet searched (the order's
  // payload is the searched-cells grid). The outputs keep the searcher's
  // cell when nothing better is found.
  void kill_search_point(const Entity& searcher, int x, int y, int sx, int sy, const Entity* target, Order& order,
                         const MovementSystem& movement, int& out_x, int& out_y) const;
  // A person inside a building (or burning) dies without a fight.
  bool resolve_indoor_strike(OrderSlot& slot, Entity& striker, Order& order, Entity& target,
                             std::uint32_t target_id, EntityStore& store, IRng& rng);
  bool gang_is_human(int gang) const;

  // --- attacks on persons
  bool run_kill_person(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                       IRng& rng);
  bool run_shoot_target(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                        IRng& rng);
  bool run_assault(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                   IRng& rng);
  bool run_assault_plain(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                         IRng& rng);
  bool run_ambush(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                  IRng& rng);
  // The hunt for a hidden target, one step; true when the order is over.
  bool kill_search_step(OrderSlot& slot, Entity& person, Order& order, Entity& target, MovementSystem& movement,
                        EntityStore& store, IRng& rng);
  // What an informant building at (x, y) tells of the target: 0 nothing, 1
  // a lead, 2 where he is.
  int informant_tip(const Entity& searcher, int x, int y, const Entity& target, const EntityStore& store) const;
  // One tick of drawing, aiming and firing at the target: 0 busy with the
  // weapon, 1 cannot fire now, 2 the shot killed the target.
  int shoot_step(OrderSlot& slot, Entity& shooter, Entity& target, std::uint32_t target_id, MovementSystem& movement,
                 EntityStore& store, IRng& rng);
  // Puts the person into the animation state of a weapon action code and
  // returns his facing.
  std::uint8_t start_weapon_action(OrderSlot& slot, Entity& person, int action_kind, int code, int weapon,
                                   MovementSystem& movement);
  // Sets off toward a cell: 0 a car journey carries him, 1 he walks, 2 no
  // way there.
  int travel_to(OrderSlot& slot, int x, int y, MovementSystem& movement, EntityStore& store);
  // The weapon kind a person fights with; 0 for one who does not fight.
  int combat_weapon_class(const Entity& person) const;
  // Whether the table-driven assault can run: enabled, with the hit and
  // damage tables, the character types and the move transitions loaded.
  bool table_assault_ready() const;

  // --- bouts
  // Pairs a person off against an opponent id (0 none) and sets his pose.
  void start_bout(std::uint64_t index, std::uint32_t opponent, std::uint8_t facing, MovementSystem& movement,
                  IRng& rng);
  // How an attacker takes the target on: 0 closing in, 1 by bouts, 2 by
  // shooting.
  int assault_fight(std::uint64_t attacker, std::uint64_t target, MovementSystem& movement, IRng& rng);
  // Pairs the attacker and his able crew off against the target's side.
  void engage_crews(std::uint64_t attacker, std::uint32_t target_id, MovementSystem& movement, IRng& rng);
  // Whether the attacker's side may take the target's side on.
  bool bout_odds(std::uint64_t attacker, std::uint64_t target, const EntityStore& store);
  void knock_down(std::uint64_t index, MovementSystem& movement, IRng& rng);
  void knock_out(std::uint64_t index, MovementSystem& movement, IRng& rng);
  void stop_bout(std::uint64_t index, MovementSystem& movement, IRng& rng);
  void leave_bout(std::uint64_t index, MovementSystem& movement, IRng& rng);
  void update_all_bouts(MovementSystem& movement, IRng& rng);
  void bout_update(unsigned long long index, MovementSystem& movement, IRng& rng, std::size_t record_at = SIZE_MAX);
  // The head whose crew fights beside a person, 0 none.
  std::uint32_t bout_team_head(std::uint64_t index, const EntityStore& store) const;

  // --- kidnap and arrest escort
  bool run_kidnap(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                  IRng& rng);
  bool run_arrest_escort(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                         EntityStore& store, IRng& rng);
  // Completes the escorting officer's arrest, at the station or on the spot.
  bool bank_arrest(OrderSlot& slot, Order& order, Entity& arrestee, MovementSystem& movement, EntityStore& store,
                   bool banked);

  // --- attacks on businesses
  bool run_bomb_business(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                         IRng& rng);
  bool run_torch_business(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                          EntityStore& store, IRng& rng);
  // Raid business and Smash up business.
  bool run_raid_business(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                         IRng& rng);
  // Whether the attacker's Explosives (a bomb) or Arson beat the best
  // defender on the target cell; a failure may be reported by witnesses.
  bool attack_succeeds(std::uint64_t index, const Entity& attacker, const Order& order, bool bomb, EntityStore& store,
                       IRng& rng);
  void attack_failed(std::uint64_t index, const Entity& attacker, const Order& order, EntityStore& store);
  void report_attack(std::uint64_t index, const Order& order, EntityStore& store, IRng& rng);
  void business_bombed(const Entity& attacker, const Order& order, EntityStore& store);
  void business_torched(const Entity& attacker, const Order& order, EntityStore& store);
  // Takes one bomb from the stock of the attacker's crew head; it may go to
  // -1 while the gang's armoury still holds bombs.
  void use_bomb(const Entity& attacker, std::uint64_t index, EntityStore& store);
  void begin_throw(OrderSlot& slot, Entity& attacker, const Order& order, MovementSystem& movement);
  // One tick of the throwing animation; true when it has run through.
  bool play_throw(OrderSlot& slot, Entity& attacker, const Order& order, int variant, bool success,
                  MovementSystem& movement);

  // --- hostility, sightings and acts
  void raise_hostility(std::vector<GangRecord>& gangs, int a, int b, int amount, const char* reason);
  void raise_hostility_raw(std::vector<GangRecord>& gangs, int a, int b, int delta, const char* reason);
  void record_gang_act(std::uint64_t index, const Entity& actor, std::uint8_t kind, int x, int y,
                       std::uint8_t outcome, const std::vector<std::uint32_t>& persons, std::int32_t value);
  void queue_sighting(const Entity& person, std::uint32_t id, bool hide);
  // A sighting staged from outside the tick (the headless report dumps):
  // the person seen, who saw him and where, with a spot's defaults; or a
  // prepared record as it is. Past kMaxSightings nothing is added.
  void add_seen_record(std::uint32_t subject, std::int32_t spotter, std::int16_t col, std::int16_t row);
  void add_seen_record(const Sighting& record);
  void note_event(std::uint64_t index, std::uint8_t kind, std::int32_t code, int x = 0xFFFF, int y = 0xFFFF);
  void queue_bribe_event(std::uint64_t index, bool accepted, std::uint32_t official, std::uint8_t detail);
  // Queues a telegram event about the person (kinds 0-3, 6, 8-11); value
  // is the order's kind for 8-11.
  void post_notice(std::int32_t kind, std::int32_t person_id, std::uint8_t value);
  bool resolve_intimidation(OrderSlot& slot, Entity& intimidator, const Order& order, int target_code,
                            std::uint32_t target_id, Cell* target_cell, EntityStore& store, IRng* rng);
  void settle_extortion_week(std::uint64_t index, const Order& order);

  // --- site approach
  // Walks (or drives) the person to the travel point of the order's target
  // site and checks it on arrival. Mode 0 collects, extorts, recruits or
  // explores, mode 1 intimidates, mode 2 is a door stage. 0 on the way or
  // waiting, -1 refused, -2 no access point, 1 arrived (0 when a guard post
  // was put in front of the order instead).
  void business_hit(const Entity& attacker, const Order& order, EntityStore& store, bool bombed);
  // The bomb or fire bomb placed inside the building (stage 0), then the
  // wait before getting out (stage 1); true when a failed roll ends it.
  bool plant_inside(OrderSlot& slot, Entity& person, Order& order, EntityStore& store, IRng& rng, bool bomb);
  int approach_site(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                    IRng& rng, int mode);
  // The nearest cell of the order's area worth visiting, by square rings
  // around the person (never his own cell).
  bool nearest_target_cell(const Entity& person, const Order& order, int& out_x, int& out_y,
                           const MovementSystem* movement, IRng* rng);
  // Whether (x, y) is worth a visit by the order's kind; without a movement
  // system reachability is not asked.
  bool is_target_cell(const Entity& person, const Order& order, int x, int y, const MovementSystem* movement,
                      IRng* rng);
  // False when a rival gang's man on the cell keeps the person out.
  bool site_unguarded(const Entity& person, const Order& order, int x, int y, const EntityStore& store) const;
  // The act duration of an order kind from the crime-type table.
  std::int32_t act_duration(int kind, std::int32_t fallback) const;
  void report_seen_at_site(std::uint64_t index, const Entity& person);
  // Puts a Guard position order at the person's cell in front of his
  // current order (notice 9 unless asked not to, or the order is an
  // interruption).
  void insert_guard_post(OrderSlot& slot, const Entity& person, bool notice);

  // --- persuasion
  bool run_recruit(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                   IRng& rng);
  bool run_bribe_person(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                        IRng& rng);
  bool run_intimidate(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                      IRng& rng);
  // The area form of Employ police: false when it failed (no street cell
  // to patrol in its area), true while it goes on.
  bool run_employ_police_area(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                              EntityStore& store, IRng& rng);
  bool run_bribe_official(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                          EntityStore& store);
  // Hires (or lists) up to five free men standing at the site of (x, y);
  // the number taken.
  int hire_at_site(const Entity& recruiter, int x, int y, EntityStore& store, std::vector<std::uint32_t>* list);
  // The nearest officer within nine rings of street cells who is not yet on
  // the employer's gang's payroll and whom he can see.
  bool nearest_officer(const Entity& employer, std::uint64_t employer_index, const EntityStore& store,
                       std::uint32_t& out_id) const;
  // Makes a person a member of gang g (0..3): joining week, wage, and the
  // gang's wage budget spent down by his wage.
  void join_gang(Entity& recruit, int g);

  // --- guard and explore
  bool run_guard_location(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, IRng* rng);
  // The police post of a squad leader or member; it never ends the order.
  void run_guard(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                 IRng& rng);
  bool run_explore(OrderSlot& slot, Entity& scout, Order& order, MovementSystem& movement, EntityStore& store,
                   IRng& rng);
  // The live officers whose Guard position or Stand order names the leader.
  void squad_members(std::uint64_t leader, const EntityStore& store, std::vector<std::uint64_t>& out) const;
  bool squad_standing(std::uint64_t leader, const EntityStore& store);
  void dispatch_squad(std::uint64_t leader, const Order& leader_order, bool walking, MovementSystem& movement,
                      EntityStore& store, IRng& rng);
  // One watch at a target building; a spoiled watch adds the owner gang to
  // the slot's skip mask.
  void watch_step(OrderSlot& slot, const Entity& scout, const Order& order, EntityStore& store);

  // --- rackets and exports
  bool run_collect_protection(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                              EntityStore& store, IRng& rng);
  bool run_extort_business(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                           EntityStore& store, IRng& rng);
  bool run_export_goods(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store);
  // One business of a collection visit: true when it paid or refused
  // outright, false when it owes.
  bool collect_from(Cell& business, Entity& collector, std::uint64_t index, const Order& order, EntityStore& store,
                    IRng& rng);
  // The i-th cell (column i / 5, row i % 5) of the target's block when it
  // is one to collect from and not yet visited.
  Cell* protected_cell(const Entity& collector, const Order& order, std::uint32_t mask, int i);
  // The weekly protection money, with the arrears when the reserve covers
  // them too; -1 (arrears grow) when the reserve cannot pay.
  std::int64_t take_protection(Cell& business, Entity& collector);
  bool regroup_team(OrderSlot& slot, Entity& person, const Order& order, MovementSystem& movement,
                    EntityStore& store);
  void mark_target_flags(const Order& order, std::uint16_t bits);
  bool extort_attempt(std::uint64_t index, EntityStore& store, const Order& order, IRng& rng);

  // The environment, its callbacks and the bound marker.
  OrderEnv env;
  OrderSystem* bound = nullptr;
  const std::vector<CrimeType>* crime_types = nullptr;

  std::vector<OrderSlot> slots;
  std::vector<std::int32_t> slot_index;  // per entity, -1 for none
  std::vector<std::int32_t> announced;   // per slot: the serial last reported
  // One bit per slot (bit s % 64 of word s / 64), set by the update pass on
  // a slot it found with no order, nothing to report and no frozen walker,
  // so that later passes skip it without loading its line. slot_of() and
  // forget_idle_slots() clear it; the row is made anew when the slots are
  // moved or resized.
  std::vector<std::uint64_t> idle_slots;
  const OrderSlot* idle_slots_of = nullptr;  // slots.data() when the row was made
  std::size_t idle_slots_for = 0;            // slots.size() then
  // The same marks by person (bit p % 64 of word p / 64, for the persons
  // below the row's end when it was made): set with his slot's mark, cleared
  // with it, so the pavement's walker turns tell a man without an order
  // from one bit, without reading which slot is his. It counts while
  // idle_slots does; a rename of the persons makes it again
  // (remap_idle_persons).
  std::vector<std::uint64_t> idle_persons;
  // Marks by person the persons of the slots marked idle, as they are now
  // named: for whatever renumbers the persons of slots left in place.
  void remap_idle_persons();
  // The slots whose standing mark this tick's flights set.
  std::vector<std::uint32_t> standing_marked;
  std::vector<BusinessEvent> week_events;
  std::vector<BusinessEvent> previous_week_events;
  std::vector<TickEvent> tick_events;
  std::vector<TickEvent> event_history;
  std::vector<BribeEvent> bribe_events;
  std::vector<PlayerReport> player_reports;
  std::vector<GangAct> gang_acts;
  // A key of each record of gang_acts, in their order, made of its kind and
  // place (not of its actor, which the entity remaps rewrite in place): the
  // search for the record an act merges into reads four bytes a record, and
  // the record itself only where the key matches. Kept by record_gang_act,
  // which alone adds records; taken again whole when the vector was moved
  // or resized since, or its last record is not the one last keyed.
  std::vector<std::uint32_t> gang_act_keys;
  const GangAct* gang_act_keys_of = nullptr;  // gang_acts.data() when the keys were taken
  static std::uint32_t gang_act_key(std::uint8_t kind, std::uint16_t x, std::uint16_t y) {
    return std::uint32_t{kind} << 24 ^ std::uint32_t{x} << 12 ^ y;
  }
  // The first record whose kept key is not its own (a writer that changed
  // a record's kind or place in place), described; "" when they agree.
  std::string gang_act_drift() const;
  std::vector<DeathRecord> deaths;
  std::vector<RolloverBooking> rollover_bookings;
  std::vector<GunfireBurst> bursts;
  std::vector<SimEvent> sim_events;
  Msvc1998Rng rng;
  std::vector<OrderOutcome> outcomes;
  std::uint8_t table_assault = 1;
  std::vector<MissMark> miss_marks;
  std::vector<ShotRecord> shot_records;
  CombatTables combat_tables;  // the game layer copies the hit and damage tables in
  std::uint8_t character_types_loaded = 0;  // set with the tables by the game layer
  BoutTable bouts;
  bool bout_flag = false;  // saved beside the bout records
  // Rows move * 4 + selector of the fight transitions. While empty no bout
  // starts: assaults fight by their plain hit rolls and kidnap victims do
  // not resist.
  std::vector<std::vector<BoutTransition>> bout_transitions;
  std::uint32_t bouts_timed_out = 0;
  // The action table the dying fall reads, taken from the movement system
  // at each pre-pass.
  const ActionLookups* fall_actions = nullptr;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> flee_requests;  // person, threat
  std::uint8_t combat_step_mirror = 0;
  std::uint8_t active_tick = 1;  // the world stores whether this is a slow tick
  std::vector<Captive> captives;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> retaliation_pairs;  // offender, victim
  std::int32_t tick_multiplier = 1;
  std::uint8_t handler_cache_built = 0;
  // The gangs whose businesses an Explore search skips (bit g), set around
  // its target search.
  std::uint8_t explore_mask = 0;
  std::vector<CollectionReport> collection_reports;

  // The three weekly lists emptied when the week's marks are cleared.
  std::vector<OrderReportRow> report_rows;
  std::vector<Sighting> sightings;  // at most kMaxSightings
  std::vector<PersonReportRow> member_card_rows;

 private:
  void step_slot(std::size_t s, MovementSystem& movement, EntityStore& store, IRng* rng);
  bool dispatch(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                IRng* rng);
  void report_step(OrderSlot& slot, Entity& person, MovementSystem& movement, EntityStore& store,
                   std::int32_t serial_before, std::size_t queue_before, const OrderSnapshot& before,
                   std::size_t events_before);
  void move_off_road(Entity& person, std::uint64_t index, MovementSystem& movement);
  void pass_cash_up(Entity& person, std::uint64_t index, std::uint8_t kind, EntityStore& store);
  void release_holds(EntityStore& store, MovementSystem& movement);
  // Marks slot s idle when it is.
  void mark_if_idle(std::size_t s) {
    if (s / 64 >= idle_slots.size() || s >= announced.size()) return;
    const OrderSlot& slot = slots[s];
    if (announced[s] == slot.serial && slot.frozen == 0 && !slot.current) {
      idle_slots[s / 64] |= std::uint64_t{1} << (s % 64);
      mark_idle_person(slot.entity);
    }
  }
  void mark_idle_person(std::uint32_t person) {
    if (person / 64 < idle_persons.size()) idle_persons[person / 64] |= std::uint64_t{1} << (person % 64);
  }
  // A handler of a later subsystem: ends the order with a failure event.
  bool later_handler(OrderSlot& slot, const Order& order);

  // The inline kinds.
  bool walk_branch(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                   IRng* rng);
  bool report_order_failure(OrderSlot& slot, const Entity& person, const Order& order, int x, int y,
                            const char* reason);
  bool run_patrol(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store,
                  IRng* rng);
  bool run_tail(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement, EntityStore& store);
  bool run_weapon_order(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                        EntityStore& store, IRng& rng);
  bool run_audit(OrderSlot& slot, Entity& person, const Order& order);
  bool run_employ_police(OrderSlot& slot, Entity& person, Order& order, MovementSystem& movement,
                         EntityStore& store);
  bool run_for_office(OrderSlot& slot, Entity& person, const Order& order);
  void withdraw_campaign(const Entity& person);
  void book_rollover(std::uint64_t index, const EntityStore& store, const Order& order);
  void victim_incident(const Entity& person, const Order& order, EntityStore& store);
  bool begin_holster(OrderSlot& slot, Entity& person, MovementSystem& movement);
  bool finish_holster(OrderSlot& slot, Entity& person, MovementSystem& movement);
  void buy_failure(std::uint64_t index, int gang, const Order& order, const char* reason);
  bool find_walkable_ring(const MovementSystem& movement, int x, int y, int& out_x, int& out_y, int* radius) const;
  // Sends the person's walker to (to x, to y) and, when it starts, marks the
  // slot walking toward (goal x, goal y).
  bool begin_walk(OrderSlot& slot, MovementSystem& movement, int to_x, int to_y, int goal_x, int goal_y);
  void place_on_walkable(Entity& person, std::uint64_t index, MovementSystem& movement, bool& ok) const;
  std::uint32_t find_target(const EntityStore& store, const Order& order) const;

  // The target of an assault, or null (with a failure event) when he is
  // gone, dead, in custody or in a vehicle.
  Entity* assault_target(std::uint64_t index, const Order& order, EntityStore& store, std::uint32_t& target_id);
  void settle_assault(std::uint64_t index, const Entity& person, const Order& order, const Entity& target,
                      std::uint32_t target_id, EntityStore& store, IRng& rng);
  // Joins the bout of the target's side head, or pairs the two off.
  void join_or_start_bout(std::uint64_t attacker, std::uint64_t target, std::uint8_t facing, MovementSystem& movement,
                          IRng& rng, EntityStore& store);
  // Starts a bout for both of a pair.
  void pair_off(std::uint64_t fighter, std::uint32_t opponent, std::uint8_t facing, MovementSystem& movement,
                IRng& rng);
  void hurry_crew(std::uint64_t head, int depth, MovementSystem& movement, EntityStore& store);
  std::uint32_t free_enemy_for(std::uint32_t head, const EntityStore& store) const;
  bool choose_opener(Entity& fighter, Entity& opponent, BoutRecord& own, BoutRecord& theirs, IRng& rng,
                     bool opponent_boss, MovementSystem& movement);
  void anim_transition(Entity& defender, BoutRecord& own, BoutRecord& attacker, IRng& rng, MovementSystem& movement);
  void bout_knock_back(Entity& fighter, BoutRecord& own, const BoutRecord& theirs, IRng& rng);
  bool counts_as_boss(const Entity& e, std::uint32_t id) const;

  std::size_t stepping_ = 0;  // the slot being stepped

 public:
  // The kind of the cell at each place of the map's index, 0 where no cell
  // is indexed or its kind lies outside 1 to 10: the target search's first
  // pass over an area reads a byte a place here instead of a line of every
  // cell. Kept from the map's walk log, which every writer of a kind notes;
  // read again whole for another map, cell vector or index, or a log that
  // cannot say what changed.
  struct CellKindRow {
    MapRowSource source;
    std::vector<std::uint8_t> kinds;
  };
  CellKindRow cell_kinds;
  // The row brought up to env.map; null without a map or a whole index.
  const std::uint8_t* current_cell_kinds();
  // The first place whose kept kind differs from its cell's (a writer that
  // did not note its change), described; "" when they agree.
  std::string cell_kind_drift() const;
};

}  // namespace vyr::core
