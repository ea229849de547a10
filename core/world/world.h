#pragma once
// The whole simulated city: map, entities, gangs, clock, generators and every
// simulation system as plain members of one object.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/ai/gang_task.h"
#include "core/ai/plan_binding.h"
#include "core/economy/economy_model.h"
#include "core/economy/weekly_economy.h"
#include "core/law/justice_system.h"
#include "core/law/look.h"
#include "core/law/most_wanted.h"
#include "core/law/police.h"
#include "core/movement/driving_system.h"
#include "core/movement/movement_system.h"
#include "core/movement/pavement_system.h"
#include "core/movement/rail_system.h"
#include "core/movement/traffic_system.h"
#include "core/news/news.h"
#include "core/orders/crew_arming.h"
#include "core/orders/fire_list.h"
#include "core/orders/muster_system.h"
#include "core/orders/order_system.h"
#include "core/orders/order_time.h"
#include "core/world/entity_remap.h"
#include "core/world/cell_map.h"
#include "core/world/entity.h"
#include "core/world/gang.h"
#include "core/world/order.h"
#include "core/world/order_env.h"
#include "core/world/original_image.h"
#include "core/world/person_names.h"
#include "core/world/rng.h"
#include "core/world/sim_clock.h"
#include "core/world/state_hash.h"
#include "core/world/vehicle_aux.h"
#include "core/world/week_history.h"
#include "core/world/weighted_table.h"

namespace vyr::data {
struct NamePool;
struct BusinessType;
struct GameConstants;
struct ActionTable;
}  // namespace vyr::data

namespace vyr::core {

class LocationTable;

// The interface through which orders act on premises.
class IBusinessOps {
 public:
  virtual ~IBusinessOps() = default;
  virtual bool set_up_business(int x, int y, int type, int gang, std::int32_t cost, int link_x, int link_y,
                               std::uint64_t manager) = 0;
  virtual bool place_business(int x, int y, int row, int gang, std::int32_t money) = 0;
  virtual bool construct_building(int kind, int x, int y, int variant, int gang, std::int32_t money) = 0;
  virtual bool buy_vacant_lot(int x, int y, int gang) = 0;
};

// Who owns a cell, as the captions name it: kind 0 none, 1 a civilian
// owner, 2 a gang, 3 the City.
struct OwnerLabel {
  std::int32_t kind = 0;
  std::int32_t gang = -1;
  std::string name;
  std::int32_t disposition = 128;
};

// The blocks a lieutenant patrols: one byte per block.
struct PatrolArea {
  std::vector<std::uint8_t> blocks;
};

// The fewest and most staff a business type takes.
struct StaffRange {
  std::int32_t minimum = 1;
  std::int32_t maximum = 4;
};

// A business's claim state from the suitability of its linked site: 0, 1,
// 2, or 4 when nothing decides.
std::int32_t business_claim_state(const Cell* cell, std::int32_t type, const IntRows* suitability);
// The tuning row holding a business type's claim multiplier.
std::int32_t claim_tuning_row(std::int32_t type);
// One byte per entity id 1..n: 1 where a cell names him its manager.
std::vector<std::uint8_t> premises_manager_mask(const CellMap* map, std::size_t n);

// The options of the running game.
struct GameSetup {
  std::int32_t game_type = 0;
  std::int32_t short_game_territory = 0;
  std::int64_t wealth_target = 0;
  // values[2]: opponents' aggression (0 passive .. 3 random); values[5]:
  // starting territory; values[6]: cars per gang (-1 unset).
  std::array<std::int32_t, 7> values{0, 0, 0, 0, 0, 0, -1};
  std::uint8_t gang_car_placement = 0;
  std::array<std::int32_t, 2> armoury_values{-1, -1};
  std::string text;
  std::int32_t final_value = 0;
  // The win rule's further value: carried by saves, read by nothing else.
  std::uint32_t rule_word = 0;

  std::int32_t& opponents() { return values[2]; }
  std::int32_t opponents() const { return values[2]; }
  std::int32_t& cars_per_gang() { return values[6]; }
};

// A bark asked of a person: 9 the missing-weapon bark, 254 the order
// acknowledgement.
struct VoiceRequest {
  std::uint32_t entity = 0;  // 0-based index
  std::uint8_t code = 0;
  bool operator==(const VoiceRequest&) const = default;
};

// An order that ended, handed from the order system to the look code.
using LookEvent = OrderOutcome;

struct NameCursor {
  std::uint16_t group = 0;
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  std::uint8_t use_female = 0;
  std::uint8_t spare = 0;
};

// The mayor's contact record: a flag the bribe events carry and one bit per
// gang that bribed the mayor in office.
struct MayorContact {
  std::uint8_t flag = 0;
  std::uint8_t bribed_by = 0;
};

// The class of person an office's bribe goes to: 0 mayor 32, 1 police chief
// 33, 2 judge 21, 3 attorney 22, 4 F.B.I. director 34; 0 for others.
std::int32_t office_class(std::int32_t office);

struct CellPos {
  std::int32_t x = -1;
  std::int32_t y = -1;
  bool operator==(const CellPos&) const = default;
};

// An official's office as an imported map places it: its cell and two
// bytes (48 each when the map leaves them out).
struct OfficeRecord {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t byte_a = 0;
  std::uint8_t byte_b = 0;
  bool operator==(const OfficeRecord&) const = default;
};

struct TickProfile {
  double civ = 0.0;
  double ord = 0.0;
  double mov = 0.0;
  double trf = 0.0;
  double alr = 0.0;
  double look = 0.0;  // the intruder watch, the look and the police look
  std::uint64_t ticks = 0;
};

struct DeathEntry {
  std::uint32_t person_id = 0;
  std::uint8_t cause = 0;
};

struct WeekStats {
  // Running totals over the whole game; the week's counts below restart
  // every rollover.
  std::uint64_t total_deaths = 0;
  std::uint64_t total_arrests = 0;
  std::uint64_t total_convictions = 0;
  std::uint64_t total_fires = 0;
  std::uint64_t total_rackets = 0;
  std::uint32_t kills = 0;
  std::uint32_t arrests = 0;
  std::uint32_t convictions = 0;
  std::uint32_t fires = 0;
  std::uint32_t rackets = 0;
  std::uint32_t defections = 0;
  std::uint32_t drafts = 0;
  std::uint32_t crew_drops = 0;
  std::uint32_t collect_serves = 0;
  std::uint32_t refusals = 0;
  std::int64_t take = 0;
  std::int64_t shakedowns = 0;
  std::int64_t extra = 0;
  std::vector<DeathEntry> deaths;  // each id once

  // Lists the dead person once; nothing for id 0 or an id already listed.
  void add_dead_once(std::uint32_t id, std::uint8_t cause) {
    if (id == 0) return;
    for (const DeathEntry& d : deaths) {
      if (d.person_id == id) return;
    }
    deaths.push_back({id, cause});
  }
};

struct WeeklyReport {
  std::array<std::int32_t, 8> values{};
  std::vector<std::int32_t> per_gang;
  std::vector<std::array<std::int64_t, 12>> ledgers;
};

// The snitch as one gang knows him: how many men he names, and his like
// and fear toward that gang.
struct SnitchTerms {
  std::uint8_t quality = 2;
  std::int16_t like = 128;
  std::int16_t fear = 128;
};

struct BossNames {
  std::string first_name;
  std::string nickname;
  std::string last_name;
};

// A gang boss as the front end shows and restores him.
struct BossIdentity {
  std::string first_name;
  std::string nickname;
  std::string last_name;
  bool female = false;
  std::uint8_t name_group = 0;  // ethnic group, 4 bits
  std::uint32_t face = 0;       // 15-bit face code
};

// The economy record a 1998 file carried, with its own percentage.
struct ImportedEconomy {
  std::int32_t economy_percent = 100;
};

// One sequence of a street-furniture entry: per step its frame count (at
// most 255) and its first picture id.
struct FurnitureSequence {
  std::vector<std::uint8_t> frame_counts;
  std::vector<std::uint16_t> first_pictures;
};

// What computer gang a knows of gang b, beside a's income trend code for
// b: the blocks where b is present (widened by a block all round, `width`
// blocks a row, 0 without a map), b's premises anchors, b's own buildings
// and premises cells, b's known living men (store indices) and the places b
// protects. Cells are packed: column in the low 16 bits, row in the high.
struct RivalMap {
  std::uint32_t code = 56;
  std::vector<std::uint32_t> premises;
  std::vector<std::uint32_t> owned_sites;
  std::vector<std::uint32_t> known_men;
  std::vector<std::uint32_t> protected_sites;
  std::vector<std::uint8_t> blocks;
  std::int32_t width = 0;

  bool block_marked(std::int32_t bx, std::int32_t by) const {
    if (width <= 0 || bx < 0 || by < 0 || bx >= width) return false;
    const std::size_t i = static_cast<std::size_t>(by) * static_cast<std::size_t>(width) + static_cast<std::size_t>(bx);
    return i < blocks.size() && blocks[i] != 0;
  }
};

struct IncomeTrend {
  using Sub = RivalMap;
  std::array<Sub, 4> subs;
};

// The cell inside a station block where its units stand, (-1, -1) none.
struct StationCell {
  std::int16_t x = -1;
  std::int16_t y = -1;
};

// A station the new-game build found on the map.
struct StationEntry {
  std::int16_t x = -1;
  std::int16_t y = -1;
  std::uint32_t word_a = 0x80808080u;
  std::uint32_t word_b = 0x80808080u;
};

// A 1998 station with the units that stood at it.
struct StationImage {
  std::int16_t x = -1;
  std::int16_t y = -1;
  std::int16_t home_x = -1;
  std::int16_t home_y = -1;
  std::int32_t value_a = 0;
  std::int32_t value_b = 0;
  std::vector<std::uint8_t> list;
  std::vector<data::PersonImage> units;
};

// One row of the game's hood list, bytes in order: second-sex flag,
// alertness, stat values r1..r10, look class, first-name, last-name and
// nickname indices, look-bit fields f1..f5.
using HoodRow = std::array<std::uint8_t, 21>;
inline constexpr std::size_t kHoodSecondSex = 0;
inline constexpr std::size_t kHoodAlertness = 1;
inline constexpr std::size_t kHoodStats = 2;
inline constexpr std::size_t kHoodLookClass = 12;
inline constexpr std::size_t kHoodNames = 13;
inline constexpr std::size_t kHoodLookBits = 16;

// How many cars each gang gets: each active gang with a headquarters gets
// cars until it owns min(maximum, max(target, minimum)).
struct GangCarPlan {
  std::vector<std::int32_t> targets;  // one per gang record
  std::vector<std::vector<GangVehicleEntry>> vehicle_lists;  // an import's, per gang; empty otherwise
  std::int32_t minimum = 2;
  std::int32_t maximum = 10;
  bool from_setting = false;  // the targets come from the new-game cars setting
};

// Seeds of the officials' generators.
inline constexpr std::uint32_t kFbiTag = 0x46424948u;        // FBIH
inline constexpr std::uint32_t kChiefTag = 0x43484946u;      // CHIF
inline constexpr std::uint32_t kOfficialsTag = 0x4F464349u;  // OFCI
inline constexpr std::uint32_t kSnitchTag = 0x534E4954u;     // SNIT
inline constexpr std::int32_t kPrecinctCarRings = 14;
inline constexpr int kPoliceFleetCars = 16;
inline constexpr std::uint8_t kPatrolOrder = 14;
inline constexpr std::size_t kHoodRecordsUsed = 40;
inline constexpr std::size_t kHoodPoolSize = 10;
// A gang's cars from a 1998 vehicle list are held to this many.
inline constexpr std::int32_t kImportCarCap = 1000;

// The seed of a gang-seeded generator: tag XOR the sum over the gangs of
// (i + k) x (hq_y x 31 + hq_x x 131 + 7); 1 when that is 0.
std::uint32_t gang_seed(const std::vector<GangRecord>& gangs, std::uint32_t tag, std::uint32_t k);
std::uint32_t snitch_seed(const std::vector<GangRecord>& gangs, std::uint32_t slot);
std::vector<StationCell> find_station_cells(const CellMap& map);
// Every cell on which persons of kinds 17 to 20 stand (dead ones too), in
// the store order of the first of them, with how many stand there.
std::vector<Precinct> officer_cells(const EntityStore& store);
// Whether any cell of the blocks within 4 blocks of the cell's block burns
// or lies in ruins.
bool fire_near_block(const CellMap& map, const Cell& cell);
bool on_map(const CellMap& map, std::int64_t x, std::int64_t y);

// The parts of a 1998 person image every imported entity takes: the head
// (tag, cell, second byte, sub-position, motion, facing and animation
// bytes), the five stat bytes kept of the image's first ten, and the like,
// fear and loyalty bytes toward the four gangs.
void copy_image_head(Entity& e, const data::PersonImage& image);
void copy_first_stats(Entity& e, const data::PersonImage& image);
void copy_gang_bytes(Entity& e, const data::PersonImage& image);



// What the world keeps of an imported game's rail section: per rail car its
// bytes 2 and 3, the rail byte and byte 29 of each rail unit, in list order.
// What a gang holds on the map, five lists of its main cells.
struct GangAssets {
  std::vector<Cell*> premises;    // premises the gang owns on cells of kind 2, 3 or 9
  std::vector<Cell*> buildings;   // business buildings without premises it owns
  std::vector<Cell*> protected_businesses;  // other gangs' or nobody's businesses it protects
  std::vector<Cell*> warehouses;
  std::vector<Cell*> charities;
};

struct RailCarImage {
  std::uint8_t byte2 = 0;
  std::uint8_t byte3 = 0;
};
struct RailImage {
  std::uint8_t present = 0;
  std::uint8_t rail_byte = 0;
  std::vector<RailCarImage> cars;
  std::vector<std::uint8_t> unit_bytes;
};

// The steps of one simulation tick, in the order the tick runs them; a world
// given a trace list records each step it runs (tests and diagnostics).
enum class TickStep : std::uint8_t {
  kTraffic,
  kVehicleChannels,
  kDriving,
  kRail,
  kTrackPositions,
  kWalkers,
  kPatrols,
  kIncidentStations,
  kIdleHoods,
  kOrders,
  kLookEvents,
  kGoingStraight,
  kMovement,
  kFire,
  kClones,
  kChiefs,
  kFireRequests,
  kMuster,
  kRaidSquads,
  kPoliceCars,
  kArrests,
  kIntruderWatch,
  kLookTick,
  kPoliceLook,
  kTelegrams,
};

// A living person (core/law/raid_squads.cpp).
bool is_live_person(const Entity* e);

class World final : public IBusinessOps {
 public:
  // The telegram of a man of another gang seen (kind 7).
  static constexpr std::uint8_t kIntruderEvent = 7;
  static constexpr std::size_t kMaxVoiceRequests = 64;
  static constexpr std::uint32_t kMainSeed = 0x12345678u;
  static constexpr std::uint32_t kWeekLength = 24000;
  static constexpr std::uint64_t kCheckpointTicks = 2500;
  static constexpr std::uint32_t kBodyTagBase = 0x200000u;
  static constexpr std::uint32_t kPumpBudgetSteps = 4096;

  World();
  ~World() override;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- small operations on world members
  CellMap* city_map() { return has_map ? &*map : nullptr; }
  const CellMap* city_map() const { return has_map ? &*map : nullptr; }
  void set_economy_percent(std::int32_t percent);
  void set_opponents(std::int32_t level);
  // Stores the cash of gang record n; an n past the records changes nothing.
  void set_gang_cash(std::uint64_t gang, std::int64_t cash);
  // Queues a telegram event; a full queue drops the new one.
  bool push_event(const TelegramEvent& event);
  // Queues a bark; a full queue drops the new one.
  bool push_voice_request(const VoiceRequest& request);
  // Sets or clears a person's flag byte: setting only on a computer gang's
  // lawyer to boss, clearing on any accountant to boss. True when the byte
  // changed.
  bool set_entity_flag(std::uint64_t index, bool on);

  // --- reanchoring
  void reanchor_systems();
  void bind_order_env(const OrderEnv& env);
  void rebuild_leader_ids();
  void rebuild_rail();
  void refresh_cell_owners();
  void rebuild_hood_pool();
  void sync_boss_names();

  // --- clock, pump and tick
  std::uint32_t pump(double dt, const PumpBudget* budget);
  void run_sim_tick(std::int32_t multiplier);
  bool roll_week();

  // --- spawns and upkeep
  void spawn_pending_clones();
  void register_bodies(bool seed_only);
  void clear_week_marks();
  std::int64_t insert_entity_copies(std::uint64_t index);
  bool toggle_option_flag(std::uint64_t index);
  // Shifts every stored entity id and index at or above the insertion point
  // `at` by `count` (ids are 1-based, indices 0-based).
  void remap_entity_ids(std::uint64_t at, std::uint64_t count);
  // Walks every stored entity id and index through the remap.
  void remap_entity_ids(const EntityRemap& remap);
  // Whether id names a living person of the gang (false for 0 and ids past
  // the store).
  bool is_gang_member(std::int32_t gang, std::uint32_t id) const { return entities.is_gang_member(gang, id); }

  // --- halt, commit and direct stepping
  void halt();
  void commit();
  void run_ticks(std::int32_t n);
  bool pay_tax_due(std::uint64_t gang);

  // --- state hashes
  // Logs the world's per-block hashes under the tag; in dump mode also
  // writes the serialised world and its block list.
  void hash_checkpoint(const char* tag);
  // Where the world stands in time: ticks, week, ticks into the week and
  // the number of entities.
  std::uint64_t timeline_hash() const;
  void start_news_digest();

  // --- outcome and gang statistics
  std::uint8_t check_outcome();
  std::int64_t gang_worth(std::uint64_t g) const;
  std::int32_t risk_level(std::uint64_t g) const;
  std::int64_t risky_money(std::uint64_t g) const;
  void refresh_gang_totals();
  void record_week_history();
  void weekly_person_decay();
  void run_weekly_population();

  // --- weekly phases of the economy, premises and roster
  void run_weekly_economy();
  void run_succession_gate();
  // --- succession
  // The survive path of a computer gang whose boss fell or that ran out of
  // money or men: true when the gang carries on.
  bool run_succession(int gang, std::uint32_t old_boss, const std::string& old_name, int pool,
                      GangAssets* assets);
  // Demotes the gang's lieutenants to hoods and counts the hoods.
  int prepare_succession_pool(int gang);
  GangAssets collect_gang_assets(int gang);
  // Crowns the person boss of the slot at the headquarters premises; with
  // take_over the slot starts as a new gang split off from from_gang.
  void install_successor(int slot, std::uint64_t person, Cell& hq, bool take_over, int from_gang);
  void hand_over_premises(Cell& cell, int new_gang);
  // Takes the gang out of play: its men go free, its cars and premises go.
  void eliminate_gang(int gang, bool boss_gone, bool broke, bool empty, int strength);
  void snapshot_gang_income(IncomeSnapshot& out);
  void rollover_reset();
  void execute_sales();
  void execute_shutdowns();
  void count_premises_by_type();
  void recompute_territory();
  void update_most_wanted();
  void end_member_journey(std::uint64_t index);
  // Every rider's journey ends; a car on the road drives on alone.
  void end_journeys_at_rollover();
  // The driving, pedestrians, rail and gang cars set up again from the
  // entities after a load or when a world is finished. Fixed per-gang car
  // counts replace the default bounds of 2 to 10 cars.
  void bind_journeys_and_rail(bool new_city, const std::vector<int>& gang_car_counts = {});
  void reset_business_cell(CellMap& map, Cell& cell);
  // One week of a legal business and of a cell's premises; record false
  // books nothing into the week's totals.
  bool run_business_week(Cell& cell, bool record);
  void run_premises_week(Cell& cell, bool record);
  void charge_charity_upkeep(Cell& cell, bool record);
  // Opens an F.B.I. case on running premises, one open case a cell.
  void file_premises_crime(Cell& cell);
  void refresh_premises_link(Cell& cell);
  // After a load: building cells keep only their open, not-open and
  // shutdown bits.
  void clear_transient_cell_flags();
  // The living person the id names, else null.
  Entity* live_person(std::uint32_t id);
  // 0-based indices of the gang's lieutenants; limit -1 for all.
  std::vector<std::uint64_t> gang_lieutenants(std::int32_t gang, std::int32_t limit) const;
  // --- place phrases
  // The cell named by the streets around it ("On the corner of ...");
  // "Unknown" off the map. With parks_wide, blocks of kinds 62..67 read as
  // parks too.
  std::string describe_place(std::int64_t x, std::int64_t y, bool parks_wide) const;
  // The phrase of the cell moved into the map; empty without a map.
  std::string describe_place_clamped(std::int64_t x, std::int64_t y) const;
  // The phrase inside a sentence: "at the junction of Main & Elm", "on the
  // corner of Main & Elm".
  std::string place_in_sentence(std::int64_t x, std::int64_t y) const;
  // The name of the building whose anchor is the cell; "Unknown" without
  // the business types or the value model.
  std::string building_name(const Cell& cell) const;
  // --- names in stories
  // First name, nickname (the first name when he has none) and surname.
  PersonNames news_name_parts(std::uint32_t id) const;
  // A boss or a ranked man as First `Nick' Last, anyone else as First Last.
  std::string news_person_name(std::uint32_t id) const;
  // Like news_person_name, the nickname style for every gang rank.
  std::string news_case_name(std::uint32_t id) const;
  // The boss's name, else the gang's name.
  std::string gang_boss_name(std::int32_t gang) const;
  std::string member_full_name(std::int32_t gang, std::uint32_t id) const;
  // "Nick" Last of the person at 0-based index; empty when he has no name.
  std::string quoted_person_name(std::uint64_t index) const;
  std::string seeded_full_name(std::uint32_t seed) const;
  // "Policeman", "Gang leader", "Woman" ...; a rival's specialist or man
  // reads as a plain man or woman until the player's gang knows him.
  std::string person_kind_name(std::uint32_t id) const;
  // A boss now or at the start of the weekly rollover.
  bool is_gang_boss(std::uint32_t id) const;
  // --- disposals, sale offers and shipments
  // The cell's building anchor, null off the map or without a map.
  Cell* anchor_cell_at(std::int32_t x, std::int32_t y);
  const Cell* anchor_cell_at(std::int32_t x, std::int32_t y) const;
  // 0 when the gang may sell (sale) or shut down the cell, else the
  // refusal code 1..5.
  std::int32_t disposal_check(std::int32_t x, std::int32_t y, std::int32_t gang, bool sale) const;
  std::int32_t book_sale(std::int32_t x, std::int32_t y, std::int32_t gang);
  std::int32_t book_shutdown(std::int32_t x, std::int32_t y, std::int32_t gang);
  // What the cell is worth; list: the listed price, without its owner
  // and manager.
  std::int64_t property_value(std::int32_t x, std::int32_t y, std::int32_t list) const;
  std::int64_t sale_offer(std::int32_t x, std::int32_t y) const;
  // What a computer gang reckons a site is worth.
  std::int64_t ai_site_value(const Cell& cell) const;
  bool sack_manager(std::int32_t x, std::int32_t y, std::int32_t gang);
  bool set_premises_toggle(std::int32_t x, std::int32_t y, bool open);
  // The cell itself when a walker can stand there, else the first such cell
  // one and then two rings around it; false when there is none.
  bool walkable_near(CellPos& at) const;
  // Sends the goods by carriers of at most 32 units each; cursor: where the
  // search for idle carriers goes on in the entity store.
  void dispatch_shipment(std::int32_t gang, CellPos from, CellPos to, std::uint8_t kind, std::int64_t amount,
                         std::uint8_t tag, std::uint64_t& cursor);
  void attach_new_persons(std::uint64_t first_index);
  void mint_civilian(std::uint8_t subtype, const CellPos& at, bool set_home);
  // Keeps every resident site at its target of free residents and the hire
  // pool at ten hoods; returns persons moved + removed + created.
  std::int32_t top_up_population(bool attach);
  std::int32_t top_up_hoods();
  // Marks a person removed in place: he leaves the city (his orders, walk,
  // custody and register entries go), his id stays on removed_ids until the
  // next population top-up frees his slot.
  void remove_entity(std::uint64_t index);
  // Takes the person out of his gang; with keep_ties his fellows who saw
  // him sent home lose heart.
  void release_member(std::uint64_t index, bool keep_ties);

  // --- attitudes
  // Morale of the gang's members (not the boss) moved by delta.
  void shift_member_morale(std::int32_t gang, std::int32_t delta);
  bool is_gang_lieutenant(std::int32_t gang, std::uint64_t index) const;

  // --- hiring, names and wages
  // First, nickname-or-first and surname of a gang's person; false when the
  // id names nobody and the gang's name stands in.
  bool member_name_parts(std::int32_t gang, std::uint32_t person_id, std::string& first, std::string& second,
                         std::string& surname) const;
  bool draw_random_name(bool female, std::string& first, std::string& surname) const;
  std::vector<std::uint64_t> listed_for_hire() const;
  bool is_player_member(std::uint64_t index) const;
  void take_from_register(std::uint64_t index, std::int32_t gang);
  // role: 15 into the lieutenant's team, 16 as a lieutenant, 26 into the
  // pool (a specialist takes his post whatever the role).
  bool hire_listed(std::uint64_t index, std::int32_t role, std::uint64_t lieutenant);
  std::int32_t hire_all_listed();
  std::vector<std::uint64_t> hq_followers(std::int32_t gang) const;

  // --- teams and lieutenants
  std::int32_t assign_to_lieutenant(std::uint64_t member, std::uint64_t lieutenant);
  bool promote_member(std::uint64_t member);
  std::int32_t demote_lieutenant(std::uint64_t lieutenant);
  bool send_to_pool(std::uint64_t member);
  void fire_member(std::uint64_t member);
  bool kill_own_member(std::uint64_t member);
  bool rename_team(std::uint64_t lieutenant, const std::string& text);
  std::int32_t set_patrol_area(std::uint32_t lieutenant_id, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                               std::int32_t y1);
  void set_player_colour(std::int32_t slot);
  // A dead man's carried item is lost once: from his carrier's counts, else
  // from the gang's armoury.
  void lose_carried_item(std::uint64_t index);
  void disband_raid_squad(RaidSquad& squad);
  // The loyalty a gang's hold on the person's block adds (8-bit).
  std::uint8_t home_turf_bonus(const Entity& person, std::int32_t gang) const;

  // --- armoury and cars
  const ArmouryRow& armoury_of(std::int32_t gang) const;
  std::int32_t armoury_count(std::int32_t gang, std::int32_t position) const;
  std::int32_t member_item_count(std::uint32_t member_id, std::int32_t position) const;
  bool buy_armoury_item(std::int32_t gang, std::int32_t slot);
  // ops 27..30 items (b a shop position), 31..34 cars (b a car class).
  bool equip_member(std::int32_t op, std::uint32_t member_id, std::int32_t b, std::int64_t price);
  std::vector<std::uint64_t> gang_vehicles(std::int32_t gang, std::uint32_t holder_id) const;
  std::int32_t gang_vehicle_count(std::int32_t gang, std::int32_t car_class) const;
  std::int32_t vehicles_held_by(std::uint32_t member_id, std::int32_t car_class) const;
  std::int64_t add_gang_vehicle(std::int32_t gang, std::int32_t car_class, std::uint32_t holder_id);
  bool move_vehicle(std::int32_t gang, std::uint32_t from, std::uint32_t to, std::int32_t car_class);
  void return_member_items(std::int32_t gang, std::uint64_t member);
  // The six shop items the member carries go back into the gang's armoury.
  void return_carried_items(std::size_t gang, std::uint64_t member);
  void rebuild_gang_vehicles();
  void remove_vehicle(std::uint64_t index);

  // --- the rollover reset
  bool check_hq(std::int32_t gang);
  std::vector<std::uint64_t> rollover_member_order(std::int32_t gang) const;
  std::vector<std::uint64_t> release_lieutenant_crew(std::uint64_t lieutenant);
  void purge_dead_lieutenants(std::int32_t gang);
  struct TeamRelease {
    std::int32_t men = 0;
    std::int32_t heads = 0;
  };
  TeamRelease release_lieutenant_team(std::int32_t gang, std::uint64_t lieutenant, bool clear_own_orders,
                                      bool clear_heads_orders);
  void release_head_ties(std::uint64_t person, bool clear_orders);
  void release_crew_of(std::uint32_t commander_id);
  // role 31, 28 or anything else (a hood's).
  void stand_down_member(std::uint64_t person, std::int32_t role);
  void move_hq(std::int32_t gang, std::int32_t x, std::int32_t y);
  std::int32_t site_damage_level(std::int32_t x, std::int32_t y) const;
  // Drops the removed persons from every record that still names them, so
  // that the population top-up can give their slots to new persons.
  void free_removed_slots();
  // Puts a person the world creates into the lowest freed slot, else at the
  // end, tagged for his place; returns his id.
  std::uint32_t add_created_person(Entity person);
  // The key shared by every cell of one site (the building's anchor cell).
  std::int64_t site_key(std::uint32_t x, std::uint32_t y) const;

  // --- finishing a built or imported world
  void finalize_load();
  void reset_transient_state();
  void install_economic_model(std::unique_ptr<EconomyModel> model);
  void add_image_person(const data::PersonImage& image, std::uint8_t category);
  std::uint32_t add_image_member(const data::PersonImage& image, std::uint8_t subtype, std::uint64_t gang);
  void spawn_precinct_cars();
  void post_precinct_guards();
  void claim_premises_near_hq();
  void mark_known_sites();
  void roll_name_cursors();
  void roll_police_chief();
  void roll_fbi_head();
  void roll_snitch_terms();
  std::int32_t nearest_precinct(std::int32_t x, std::int32_t y) const;
  void guard_post_cells();
  void spawn_station_units();
  // The per-gang car targets, an import's vehicle lists and the bounds the
  // finish hands to the gang-car spawner.
  GangCarPlan plan_gang_cars() const;

  // --- the new-game build
  // Landmark cells L0..L3 of the generated city.
  using LandmarkCells = std::array<CellPos, 4>;
  bool build_new_game(CellMap&& city, EconomyModel&& model, std::vector<GangRecord>&& new_gangs,
                      const std::vector<Entity>& persons, const GameSetup& game_setup,
                      const std::optional<std::array<std::int32_t, 4>>& car_counts,
                      const std::optional<LandmarkCells>& landmark_cells, std::optional<std::uint8_t> fbi_zeal);
  bool set_boss_names(std::uint64_t gang, const std::string& first_name, const std::string& nickname,
                      const std::string& last_name, std::uint8_t sex_index, std::uint8_t look_class,
                      std::uint32_t look_bits);
  // The boss of a gang slot 0..3: his own names, else those the names data
  // gives him; false without a boss or a name.
  bool boss_names(std::uint64_t gang, BossIdentity& out) const;

  // --- weekly phases of the police, justice and politics
  void run_weekly_politics();
  // Starts a race now: the incumbent or a fresh official and a second one.
  void begin_election_race(bool mayor_died);
  // Drops dead principals and vanished gangs and refills the principals.
  void refresh_race();
  std::uint32_t pick_principal();
  // The first live official not yet put into a race (marked used), 0 none.
  std::uint32_t free_official();
  bool is_live_official(std::uint32_t id) const;
  // A new official at City Hall; 0 without a street map, generator or cell.
  std::uint32_t spawn_official(bool mark_used);
  void hold_election_day();
  // Updates the campaign, then the leading candidate 1..6 (0 none).
  int poll_leader(int* best);
  // Recomputes the six polls from the city map.
  void update_campaign();
  // Gang g's vote over a coverage grid of blocks; the grid keeps the blocks
  // that stay.
  int tally_gang_blocks(int g, std::vector<std::uint8_t>& coverage);
  // The City Hall cell: the generated city's first landmark, else the
  // imported mayor's office.
  CellPos city_hall_cell() const;
  // Entry of the constants table, the fallback when the table is shorter.
  std::int32_t constant_entry(std::size_t entry, std::int32_t fallback) const;
  void update_income_trends(const IncomeSnapshot& snapshot);
  void run_weekly_knownness();
  // --- the snitch and the captives
  // Whether the gang may still pay the snitch this week.
  bool snitch_available(std::int32_t gang) const;
  // The price of the snitch's tip on the target gang's men, -1 when there
  // is no offer.
  std::int32_t snitch_offer(std::int32_t buyer, std::int32_t target) const;
  // Pays the snitch: the number of men named, -1 when refused.
  std::int32_t pay_snitch(std::int32_t buyer, std::int32_t target);
  // True when the captive was made to talk this time.
  bool interrogate_captive(Captive& record, std::int32_t captors);
  // Action 0 nothing, 1 interrogate, 2 assault, 3 kill, 4 release on the
  // captive record at position `record`; false when the record, the action
  // or the holder does not fit.
  bool kill_captive(std::size_t record, std::int32_t action, std::int32_t gang);
  // Moves the record's intel cursor by step (-1 or +1) within its list;
  // false when there is no such record.
  bool step_captive_choice(std::size_t record, std::int32_t step);
  void weekly_force_upkeep();
  // Officers gather at the police chief before the justice week.
  void pull_officers_to_chief();
  void run_weekly_justice();
  void fbi_payroll_crackdown();
  void fbi_front_raids();
  void launch_weekly_raids();
  void deploy_police();
  // --- the police force
  // An office's like or fear centre: a base constant plus a draw over a
  // spread constant (128 by default, at least 1).
  std::int64_t office_centre(std::size_t base_entry, std::int32_t base, std::size_t spread_entry);
  // The target disposition 0..255 of the person (id his own) toward the
  // gang, -1 for a kind the drift leaves alone or a gang above 3.
  int official_disposition(const Entity& person, std::uint32_t id, int gang) const;
  // One weekly step of his loyalty bytes toward their targets.
  void drift_disposition(Entity& person, std::uint32_t id);
  void priest_pull(const Entity& priest);
  void note_officer_away(std::uint64_t index);
  // Officers back from their errands: snap puts them on their precinct at
  // once instead of walking them there.
  void return_officers_to_posts(bool snap);
  bool in_raid_squad(std::uint64_t index) const;
  void release_patrol_area(std::uint64_t index);
  // Puts the person on the cell, standing, his walk ended and held.
  void stand_at(std::uint64_t index, std::uint16_t x, std::uint16_t y, std::uint8_t sub_x, std::uint8_t sub_y);
  void post_police_guards();
  void update_police_watch();
  // The same over the site anchors already listed.
  void update_police_watch(const std::vector<Cell*>& sites);
  std::vector<Cell*> site_anchor_cells();
  // The business-type row that gives a site's police counts; null none.
  const data::BusinessType* site_type_record(const Cell& cell) const;
  std::int32_t patrol_budget(std::int32_t officers) const;
  void stand_down_car_crews();
  // A new policeman on the precinct's cell, registered to it; his index.
  std::uint64_t mint_officer(std::size_t precinct);
  // What keeps the gang from going straight: 0 nothing, 1 no lawyer, 2 the
  // lawyer is held, 3 too little worth, 4 open court cases, 5 rackets.
  int go_straight_blocker(int gang);
  // The lawyer page's text for the blocker; null when nothing refuses.
  const char* go_straight_refusal(int gang);
  bool go_straight_now(int gang);
  void cancel_go_straight(int gang);
  // The rollover's weekly count of the human gang's weeks gone straight.
  void run_go_straight_gate();
  // The race-entry rule: 1 may enter (or is in), -9 no race, -1 too late,
  // -8 too few blocks, -7 cannot afford.
  std::int32_t race_entry_code(int gang) const;
  const char* election_refusal(int gang);
  bool enter_election(int gang);
  void withdraw_campaign(int gang);
  void set_tax_evasion(int gang, std::uint8_t value);
  void set_gang_stance(int a, int b, int stance);

  // --- weekly newspaper
  void write_weekly_newspaper();
  void news_obituaries();
  void news_week_stories();
  bool paper_lacks_lead();
  // The front page's lead from the race for mayor and the week's stories;
  // false when there is none.
  bool election_headlines(const NewsDigest& digest, NewsStory& story);
  NewsStory front_page_headline(const NewsDigest& digest);
  // Story 0's headline and sub-headline, with the gang's boss as subject.
  void set_lead_story(std::int32_t gang, const std::string& headline, const std::string& subline);
  // A rival gang owns a kind-7 building within five blocks of the cell.
  bool rival_site_nearby(std::int64_t x, std::int64_t y) const;
  // More than 100 persons on the lawyers' payrolls as last counted.
  bool police_corruption_high() const;
  // The gang the mayor singles out in a crime wave; negative for none.
  std::int32_t mayor_target_gang() const;

  // --- entry points of the systems' own subsystems
  void set_up_officials();
  // The computer gangs' weekly phase and its steps (core/ai/ai_week.cpp).
  void run_ai_week();
  void refresh_ai_boss_names();
  void drop_released_captives();
  void apply_player_stances();
  void run_ai_think();
  void plan_weekly_shipments();
  // Each listed lieutenant of a human gang who is still its living,
  // uncustodied man gains 32 like toward it; the lists are emptied.
  void reward_demoted_lieutenants();
  void ai_hostility_drift();
  void ai_gear_back(std::size_t gang);
  void ai_demote_idle_lieutenants(std::size_t gang);
  void ai_stop_idle_hoods(std::size_t gang);
  // Each of the four recorded weeks' changes is added once more, then the
  // rows age by a week.
  void ai_age_hostility_history(std::size_t gang);
  void ai_return_street_men(std::size_t gang);
  // The growth steps of the weekly thinking (core/ai/recruiting.cpp): the
  // week's hiring before the walk, the lieutenants made from the available
  // men (they leave the list), the recruiting wave when the binding wanted
  // more men; and what a gang knows of each rival.
  void ai_recruit(std::size_t gang);
  void ai_lieutenant_quota(std::size_t gang, std::vector<std::uint64_t>& men, std::vector<std::uint64_t>& lieutenants);
  void ai_recruit_wave(std::size_t gang, std::size_t men_count, const std::vector<std::uint64_t>& lieutenants,
                       std::vector<CrewPlan>& teams);
  // Hires a listed accountant (26) or lawyer (27): 0 nothing done, 2 hired,
  // -1 a lawyer is listed but too dear (wage receives his offer).
  std::int32_t ai_hire_specialist(std::size_t gang, std::uint8_t subtype, std::int32_t& wage);
  // Recruiting tours to the places where the specialist is found: 3 already
  // searched this week, 1 tours made, 0 no site; count receives the cells.
  std::int32_t ai_mark_specialist_sites(std::size_t gang, std::uint8_t subtype, std::vector<Order>& orders,
                                        std::int32_t& count);
  // Up to ten tours of the kind from the headquarters over the marked
  // cells, ending at the first that takes none.
  std::vector<Order> ai_tour_orders(std::size_t gang, BitGrid& cells, int kind);
  // A 1-based id of a living person.
  bool is_live_person(std::uint32_t id) const;
  static bool is_live_person(const Entity* e) { return core::is_live_person(e); }
  void ai_rival_map(std::size_t gang, std::size_t rival);
  RivalMap& rival_map(std::size_t gang, std::size_t rival) { return income_trends[gang].subs[rival]; }
  // A usable cell drawn round (x, y), written back; false once fifty draws
  // at a radius covering the map found none.
  bool ai_walkable_cell_near(std::int32_t& x, std::int32_t& y, std::int32_t radius);
  // Moves (x, y) to a nearby usable cell no gang owns; unchanged when none.
  void ai_unowned_cell_near(std::int32_t& x, std::int32_t& y);
  // One tour of the kind from (x, y) over the nearest marked cells that fit
  // into half a week; the cells it takes are cleared from the set.
  Order ai_tour_order(BitGrid& cells, std::int32_t x, std::int32_t y, int kind);
  // How many places a tour of the kind takes within its budget.
  std::int32_t tour_capacity(int kind) const;
  // Extortion tours over the free businesses of the rival's territory.
  void ai_extort_territory(std::size_t gang, std::size_t rival, int task_kind, AiPlanSink& sink);
  // Explore tours over blocks with places the gang does not know, round a
  // rival's blocks (target 0..3) or its own ground (15); whether any block
  // was chosen.
  bool ai_explore(std::size_t gang, std::size_t target, AiPlanSink& sink);
  // A kind-7 cell walkers reach on the edge of the gang's ground, in cheap
  // land; none when nothing qualifies.
  std::optional<CellPos> ai_hideout_cell(std::size_t gang);
  // One computer gang's turn of the weekly thinking.
  void ai_think_gang(std::size_t gang);
  // Living, unconvicted men of each gang 0..3, lieutenants of class 15 left out.
  std::array<std::int32_t, 4> ai_member_counts() const;
  // The gang's living men still in play, lieutenants of class 15 left out.
  std::int32_t gang_member_count(std::size_t gang) const;
  // --- the computer gangs' task trees
  // Walks the node's children first (0 drops every sibling, 2 removes the
  // child), then the node itself through the runner unless it only waits
  // for its children. An empty runner throws std::bad_function_call.
  int walk_gang_tasks(GangTaskState& state, GangTask& node, const GangTaskRunner& runner);
  // What the gang of the turn in progress does about the node this week:
  // 0 drop, 1 keep, 2 done; 0 outside a turn.
  int execute_gang_task(GangTask& node);
  // The planner queries and steps the executor hands work to (cells are
  // packed: column in the low 16 bits, row in the high).
  bool ai_holds_territory_majority(std::size_t gang);
  bool ai_purchase_candidates(std::size_t gang, IRng* generator, std::vector<std::uint32_t>* list);
  bool ai_sell_land(std::size_t gang);
  std::int64_t ai_arms_budget(std::size_t gang);
  // Worth of the cell's business under its present manager; 0 without
  // premises, a model row with a cost, or a living manager.
  std::int64_t manager_value(const Cell& cell);
  // The market-share percentage of a premises type at a saturation level
  // (negative: the type's own); 100 without the economic model.
  std::int32_t type_level_percent(std::int32_t type, std::int32_t level) const;
  bool cell_known_to_others(std::size_t gang, const Cell& cell);
  // The site class 0..4 of a block for a business of the fit column, and in
  // cell the cell that last raised it (packed; untouched at class 0).
  std::int32_t ai_classify_block_site(std::size_t gang, std::uint32_t block_x, std::uint32_t block_y,
                                      std::int32_t fit_column, IRng& generator, std::uint32_t& cell);
  // The business type the gang sets up for the fit column on the cell: the
  // first of its order it can afford at the cell's level, else the last;
  // 150 for none.
  std::int32_t ai_pick_business_type(std::size_t gang, std::int32_t fit_column, const Cell& cell, IRng& generator);
  // The blocks (packed) round the headquarters and the gang's offices that
  // the site sweeps look at: wide, the lots for sale by the gang's ground;
  // narrow, the gang's own businesses.
  std::vector<std::uint32_t> ai_sweep_centres(std::size_t gang, bool wide);
  std::vector<std::uint32_t> ai_first_block_targets(std::size_t gang);
  // The strikes on a rival (task kinds 54..60): each turns the gang's
  // rival map of the rival into order templates for the week's plan.
  // Task 56; true when a pass raided, patrolled or extorted.
  bool ai_attack_rival(std::size_t gang, std::size_t rival, AiPlanSink& sink);
  // Tasks 55 (the rival's premises) and 57 (its own buildings).
  void ai_strike_premises(std::size_t gang, std::size_t rival, int task_kind, AiPlanSink& sink);
  // Task 54: patrols over the rival's blocks, then over the first block's targets.
  void ai_patrol_rival(std::size_t gang, std::size_t rival, AiPlanSink& sink);
  void ai_patrol_rival_blocks(std::size_t gang, std::size_t rival, AiPlanSink& sink);
  // Patrol orders of up to per_order blocks each over the marked blocks.
  void ai_patrol_orders(const BitGrid& blocks, std::int32_t per_order, AiPlanSink& sink);
  // Explore orders at the first ten listed cells (packed).
  void ai_explore_blocks(const std::vector<std::uint32_t>& cells, AiPlanSink& sink);
  // Task 60: 0 not now, 1 the hit is booked, 2 the task is over.
  std::int32_t ai_hit_rival_boss(std::size_t gang, std::size_t rival, AiPlanSink& sink);
  // Task 59: strikes at a rival leading the game's goal or the race.
  bool ai_press_leader(std::size_t gang, std::size_t rival, AiPlanSink& sink);
  // The gang's protected businesses over tolerance.
  std::int32_t ai_keepers(std::size_t gang, AiPlanSink* sink);
  // 0 nothing, 1 bribed, 2 the price (written out) is beyond the budget.
  std::int32_t ai_assets_bribe(std::size_t gang, AiPlanSink& sink, std::int64_t& price);
  // The recruit wave's Recruiting tours over the recruiting sites nearest
  // the headquarters; count receives the sites marked.
  void ai_recruit_sites(std::size_t gang, std::vector<Order>& orders, std::int32_t& count);
  void ai_trim_payroll(std::size_t gang);
  void ai_staff_pay(std::size_t gang);
  // --- plan binding
  // Books the template for the man at the sink's slot; his fourth row
  // moves the slot on.
  void ai_push_plan_item(AiPlanSink& sink, const Order& order);
  // Books the template for a man of its own; false when the rota is spent.
  bool ai_push_lone_item(AiPlanSink& sink, const Order& order);
  // 0-based indices of the gang's men free for this week's plan.
  std::vector<std::uint64_t> ai_available_men(std::size_t gang) const;
  // Turns the plan rows into teams fitted into their week: the kept rows
  // replace the plan, teams in group order; more_men_wanted says whether a
  // group lacked men or room.
  void ai_bind_plan(std::vector<CrewPlan>& teams, std::size_t gang, const std::vector<std::uint64_t>& men,
                    std::vector<PlannedRow>& plan, const std::vector<PlanTag>& tags, bool& more_men_wanted);
  void ai_bind_plan(std::vector<CrewPlan>& teams, std::size_t gang, const std::vector<std::uint64_t>& men,
                    std::vector<PlannedRow>& plan, const std::vector<PlanTag>& tags, bool& more_men_wanted,
                    const GroupTimePlanner& planner);
  // --- weekly assessment
  // The gang's threat toward every gang; hostile to a rival leading the
  // race for the game's goal.
  void ai_assess_threats(std::size_t gang);
  // Moves the gang's hostility by its temper and the rivals' stances and
  // derives its stances, weights and its row of the stance matrix.
  void ai_update_hostility(std::size_t gang);
  void muster_crews();
  void muster_gang(std::size_t gang, std::vector<PlannedRow> rows);
  void ai_staff_crews(std::size_t gang, std::vector<CrewPlan> crews);
  void arm_teams(std::size_t gang, const std::vector<PlannedRow>& rows);
  void arm_crew(std::size_t gang, const std::vector<PlannedRow>& rows);
  // Lays each lieutenant's own rows out over the seats of his team.
  void dispatch_team(std::size_t gang, std::vector<PlannedRow>& rows);
  std::uint32_t row_lieutenant(std::size_t gang, const PlannedRow& row) const;
  void process_look_event(const LookEvent& event);
  void process_look_events(std::span<const LookEvent> events);
  // Appends a planned row {person index + 1, order} to the gang's plan;
  // nothing for a gang beyond the plan lists.
  void queue_row_order(std::size_t gang, std::uint64_t person, const Order& order);
  void go_straight(int gang);

  // --- plan rows and the half-week queries
  // The top person of subtype 28 or 31 on his chain of commanders (at most
  // eight links), 0 for none.
  std::uint32_t team_head_of(std::uint32_t person_id) const;
  // "<first name>'s team" ("' team" after a final s).
  std::string team_name(const Entity& person) const;
  void group_time_env(OrderTimeEnv& env, bool with_generator) const;
  bool fill_time_group(std::size_t gang, std::uint64_t person, OrderTimeGroup& group, std::vector<Order>& orders_out,
                       std::int64_t skipped_row);
  std::uint32_t plan_team_head(std::uint64_t person) const;
  // The index of the person who stands for the unit: a hood's team head
  // when his crew slot names one inside the store, else himself.
  std::uint64_t unit_head(std::uint64_t person) const;
  std::int32_t add_plan_row(std::size_t gang, std::uint64_t person, const Order& order);
  std::int32_t set_row_order(std::size_t gang, std::uint64_t person, const Order& order, Order* order_out);
  std::int32_t validate_plan_row(std::size_t gang, std::size_t row, Order* order_out);
  std::int32_t order_time_for_row(std::size_t gang, std::uint64_t person, Order& order);
  std::int32_t plan_time_total(std::size_t gang, std::uint64_t person);
  std::int32_t plan_time_total_of(std::size_t gang, std::uint64_t person) { return plan_time_total(gang, person); }
  std::int32_t team_order_time(std::size_t gang, std::uint64_t person, std::int64_t skipped_row);
  void check_row_armoury(std::size_t gang, std::uint64_t person, const Order& order);
  void release_row_armoury(std::size_t gang, std::uint32_t person_id);
  std::int32_t order_blocker(std::int64_t gang, int kind, std::int64_t amount);
  void replace_chief(int which);
  void update_raid_squads(std::int32_t multiplier);
  // --- raid squads and raids at the site
  // The ticks a squad waits at the site before it raids.
  std::int32_t raid_dwell() const;
  // The weekly launch's test knob with its value (null or unset: nothing).
  void apply_force_raid_knob(const char* value);
  // True when a squad targets the cell afterwards.
  bool form_raid_squad(std::uint16_t x, std::uint16_t y, std::int32_t gang, std::uint32_t case_serial);
  bool board_police_car(RaidSquad& squad);
  void begin_raid_dwell(RaidSquad& squad);
  // The test knob's plant: premises, a staffer and cases against gang g.
  void mark_raid_suspects(int g);
  void execute_raid(RaidSquad& squad);
  // True when the raided flag was set.
  bool mark_premises_raided(std::int32_t x, std::int32_t y);
  void hold_command(std::uint64_t person, const RaidSquad& squad);
  void submit_with_crew(std::uint64_t head, std::uint64_t officer);
  bool remake_head(EntityStore& store, std::uint64_t person);
  // Whether the head gives himself up to j live officers; any_kind lets
  // every kind submit.
  bool submit_or_resist(std::uint64_t head, std::int32_t officers, std::uint32_t lead_id, bool any_kind);
  // The person's crew turns on the target.
  void assign_attack(std::uint64_t person, std::uint32_t target_id);
  // The F.B.I. raid on one front: its case, the line and the squad.
  void fbi_raid_fronts(std::uint16_t x, std::uint16_t y, std::uint64_t manager, std::int32_t bar, int kind);
  void tick_police_cars(std::int32_t multiplier);
  void dispatch_arrests();
  void intruder_watch_tick();
  void look_tick();
  void police_look_tick();
  // The tick's telegram events filed as the player's telegrams.
  void emit_telegrams();
  // Where a telegram from the cell was sent: a street phrase, a building's
  // name, "Alley" or "Unknown".
  std::string telegram_location(std::int64_t x, std::int64_t y) const;
  bool look_check(std::uint64_t entity, int x, int y, int sub_x, int sub_y);

  // --- the look (core/law/look_*.cpp, police_look.cpp). Persons are named
  // by 0-based index unless an argument says id.
  void index_persons_by_cell();
  // The look tick's pass over the store: the index, the timers, the fallen
  // hoods (lieutenant, hood) and the crew men the tick goes through.
  void look_pass(std::vector<std::pair<std::uint64_t, std::uint64_t>>& fallen);
  void look_around(std::uint64_t person, bool full, int dx, int dy);
  void look_scan(int x, int y, bool full, int dx, int dy, std::uint64_t looker);
  void look_spot(std::uint64_t looker, std::uint64_t subject);
  void watch_add(std::uint64_t looker, std::uint64_t subject);
  bool still_watching(std::uint64_t looker, std::uint64_t subject);
  // The gang 0..3 the person (or, for a lieutenant or boss-class man, one
  // of his crew) is shooting at, 15 for a target of no gang, -1 nobody.
  int attack_target_gang(std::uint64_t person, std::uint32_t* target_id = nullptr);
  // 10 in a vehicle, 0 no order, 3 shooting, 6 chasing, 5 resting, 2
  // wandering, 1 otherwise.
  int person_state(std::uint64_t person, std::uint32_t* target_id = nullptr);
  bool can_see(std::uint64_t a, std::uint64_t b) const;
  std::uint32_t hood_look_check(std::uint64_t person);
  bool is_enemy(std::uint64_t watcher, std::uint64_t subject);
  void look_boss_react(std::uint64_t leader, std::uint64_t subject, std::uint32_t subject_id, int event);
  void react_to_pick(std::uint64_t leader, std::uint64_t picked, std::uint64_t other);
  void consider_attack(std::uint64_t leader, std::uint64_t target);
  void police_encounter(std::uint64_t leader, std::uint64_t other);
  void join_fight(std::uint64_t leader, std::uint64_t target);
  void tail_target(std::uint64_t leader, std::uint64_t target);
  void shoot_back(std::uint64_t shooter, std::uint64_t target);
  void kill_order(std::uint64_t leader, std::uint64_t target);
  void flee_with_crew(std::uint64_t leader, std::uint64_t threat);
  bool crew_armed(std::uint64_t person);
  int gang_strength_near(std::uint64_t person, int gang);
  int count_police_near(std::uint64_t leader);
  int attack_confidence(std::uint64_t person, int gang);
  void police_scan(int x, int y, bool full, int dx, int dy, std::uint64_t officer);
  void police_notice(std::uint64_t officer, std::uint64_t person);
  void police_prune_watch(std::uint64_t officer);
  std::uint32_t police_pick(std::uint64_t officer);
  void shoot_on_sight(std::uint64_t officer, std::uint64_t target);
  std::int64_t patrol_order_target(std::uint64_t officer);
  bool challenge_suspect(std::uint64_t leader, std::uint64_t suspect);
  void promote_lone_hood(std::uint64_t person);
  bool police_would_see(std::uint64_t person, int x, int y, int sub_x, int sub_y);
  // The lawyer (0-based index) reaches the official of his kind-41 order:
  // 0 nothing done, 1 paid, 2 refused.
  int resolve_bribe(std::uint64_t entity, const Order& order);
  // Gives the gang's lawyer a bribe order for the office's official
  // (booked into his plan while the world is halted); false when refused.
  bool bribe_official(int gang, std::int32_t office, std::uint32_t target);
  // A bribed attorney marks the witnesses and jurors of his case for the
  // suspects' gang.
  void sway_case(int gang, std::uint32_t attorney);
  // Where the police chief's bribes go: the police's holding place, in an
  // imported city the chief's office; (-1, -1) unknown.
  CellPos chief_office_cell() const;
  // A bribe's price for an official of the class (a person id for the
  // classes that name one) from his disposition toward the gang.
  std::int64_t offer_bribe(std::int32_t klass, std::uint32_t target, int gang) const;
  std::int64_t offer_bribe_to_office(std::int32_t office, int gang, std::uint32_t target) const;
  // (like - fear + 256) / 2 of the office or person toward the gang.
  int office_disposition(std::int32_t klass, std::uint32_t target, int gang) const;
  // The first case, police before F.B.I., whose judge (or attorney) he is.
  const CrimeCase* case_of_official(std::uint32_t person, bool judge) const;
  // --- premises on lots
  // The gang that owns a premises cell, -1 none (and for a part).
  int premises_owner(const Cell& cell) const;
  // The live manager's gang, else the cell's owner; -1 none.
  int business_owner_gang(const Cell& cell) const;
  OwnerLabel premises_owner_label(int x, int y, int viewer) const;
  bool is_site_anchor(const Cell& cell) const;
  StaffRange staff_range(std::int32_t type) const;
  std::uint8_t business_claim_code(const Cell* cell, std::int32_t type, std::int32_t fallback) const;
  const PatrolArea* find_patrol_area(std::uint32_t lieutenant_id) const;
  void clear_cell_holder(Cell& cell);
  std::uint8_t gang_control_of_cell(const Cell& cell, std::int32_t gang, std::uint32_t bx, std::uint32_t by) const;
  // A set-up without building work, and the removal of a cell's premises.
  bool open_business(int x, int y, int type, int gang, std::int32_t cost);
  bool close_business(int x, int y);
  // The map's base control from the tuning values (125 by default).
  void apply_control_base();

  bool set_up_business(int x, int y, int type, int gang, std::int32_t cost, int link_x, int link_y,
                       std::uint64_t manager) override;
  bool place_business(int x, int y, int row, int gang, std::int32_t money) override;
  bool construct_building(int kind, int x, int y, int variant, int gang, std::int32_t money) override;
  bool buy_vacant_lot(int x, int y, int gang) override;

  // ---------------------------------------------------------------- members
  std::vector<std::uint64_t> pending_clones;
  std::optional<CellMap> map;
  std::uint8_t has_map = 0;
  EntityStore entities;
  std::vector<GangRecord> gangs;
  GameSetup setup;
  data::OriginalImage image;  // the decoded 1998 file the world was imported from
  std::array<NameCursor, 2> name_cursors{};
  std::array<CellPos, 3> landmarks{};
  std::array<std::int32_t, 4> car_targets{};
  std::uint8_t car_targets_given = 0;
  std::int32_t load_hint = 0;
  std::uint8_t new_game = 0;
  TickProfile tick_profile;
  WeekStats week_stats;
  SimClock clock{100.0 / 3.0};
  std::unique_ptr<IRng> rng;
  std::uint32_t week = 0;
  std::uint32_t week_length = kWeekLength;
  std::uint64_t week_start = 0;
  std::uint8_t tick_parity = 0;
  std::unique_ptr<EconomyModel> economic_model;
  std::unique_ptr<EconomyValues> value_tables;
  WeeklyReport weekly_report;
  // The weekly justice flag that saves carry beside the crime cases.
  std::uint8_t weekly_justice_flag = 0;
  std::int32_t economy_percent = 100;
  // The start settings chosen for the game, kept so a save can rebuild the
  // same city: economy band 0..2, starting cash and starting crew.
  std::int32_t economy_band = 1;
  std::int32_t starting_cash = 0;
  std::int32_t starting_crew = 0;
  // 0 while the game runs, 1 a session end without a banner, 2 to 7 the
  // victories and 8 to kLastOutcome the defeats.
  static constexpr std::uint8_t kLastOutcome = 15;
  std::uint8_t outcome = 0;
  std::uint8_t tutorial = 0;
  std::optional<std::string> text;
  // What the goals panel shows as the scenario's objective.
  std::optional<std::string> objective_text;
  // The economy record of an imported 1998 file; none for a generated city.
  std::optional<ImportedEconomy> imported_economy;
  // The own-save format whose base game is being imported (0 none; 118 on
  // the second try of an older save).
  std::int32_t base_format = 0;
  // The host's language is German: persons set on fire die at once.
  std::uint8_t german_host = 0;
  // Per furniture entry of the street-furniture bank, its sequences.
  std::vector<std::vector<FurnitureSequence>> furniture_steps;
  // The imported game's sections that the world's own rebuilders read; the
  // import fills them from the decoded 1998 image.
  RailImage image_rail;
  MovementSystem movement;
  OrderSystem orders;
  PavementSystem pavement;
  PatrolSystem patrol;
  VehicleAuxTable vehicle_aux;
  // Register persons of the 1998 image; a set group_mark is the pool flag.
  std::vector<data::PersonImage> register_persons;
  TrafficSystem traffic;
  DrivingSystem driving;
  RailSystem rail;
  JusticeSystem justice;
  MusterSystem muster;
  RaidSquads raids;
  std::uint8_t halted = 0;
  // The resume flag saves carry beside the halted flag: set when a game an
  // older writer saved halted is loaded.
  std::uint8_t resume_planning = 0;
  std::uint8_t halt_at_week_end = 0;
  // The game's Hall-of-Fame stamp, which its score rows carry; 0 until the
  // first game reset gives it one.
  std::int32_t hof_stamp = 0;
  std::function<void()> autosave_hook;
  std::vector<std::vector<std::uint32_t>> gang_lists;
  FireList fire;
  CityHall city_hall;
  CityValues city_values;
  std::array<SnitchTerms, 4> snitch_terms{};
  // Per gang: the week it last paid the snitch, stored as week + 1 (0 never).
  std::array<std::uint32_t, 4> snitch_paid_week{};
  // Per gang, the two lieutenant lists of an imported 1998 save, by person
  // tag; empty in a game that was not imported.
  std::array<std::array<std::vector<std::uint32_t>, 2>, 4> imported_rosters;
  std::uint8_t gang_attitudes[4][4] = {{2, 2, 2, 2}, {2, 2, 2, 2}, {2, 2, 2, 2}, {2, 2, 2, 2}};
  std::uint32_t human_boss_id = 0;
  std::uint32_t boss_ids[4] = {};
  // Per-gang registers of person ids; a resident on gang_registers is no
  // free resident and is never thinned. Every world build empties them.
  std::array<std::vector<std::uint32_t>, 4> hire_registers;
  std::array<std::vector<std::uint32_t>, 4> gang_registers;
  // The lieutenants the player demoted this week (the weekly AI phase
  // gives each who stayed some like toward his gang), the men each gang
  // took from the street this week, and the men the staff-pay pass set
  // aside from this week's plan.
  std::array<std::vector<std::uint32_t>, 4> demoted_ids;
  std::array<std::vector<std::uint32_t>, 4> street_taken_ids;
  std::array<std::vector<std::uint32_t>, 4> pay_set_aside_ids;
  const data::HitDamageTables* hit_damage_tables = nullptr;
  const data::CartTable* cart_table = nullptr;
  // The game data's tables the world reads; none while they did not load.
  const std::vector<data::BusinessType>* business_table = nullptr;
  const data::GameConstants* constants = nullptr;
  const data::ActionTable* action_table = nullptr;
  const std::vector<std::vector<std::int32_t>>* business_suspicion = nullptr;
  std::vector<std::int32_t> tuning_values;
  // Rows 0..14: the fewest and most staff of each business type; rows
  // 44..57: the claim multipliers.
  std::vector<std::vector<std::int32_t>> tuning_rows;
  // One row per site kind, one column per business type.
  const IntRows* site_suitability = nullptr;
  // The location table whose variants give new buildings their looks; none
  // while no game data is loaded.
  const LocationTable* locations = nullptr;
  std::map<std::uint32_t, PatrolArea> patrol_areas;
  // 0 the lead story, 1 the death toll or the quiet week's filler, 2 the
  // front page, 3 the court story.
  std::array<NewsStory, 4> news_stories{};
  // Per gang, the milestones its stories have reported.
  std::array<std::uint32_t, 4> milestone_masks{};
  std::int32_t ordinary_blocks = 0;  // blocks of kind 1 to 18, 0 until counted
  std::vector<CellPos> newspaper_sites;
  std::vector<std::string> obituaries;
  std::vector<std::string> court_lines;
  std::vector<std::string> incident_lines;
  NewsDigest news_digest;
  std::vector<std::uint8_t> body_flags;
  std::uint32_t week_start_bosses[4] = {};
  std::array<BossNames, 4> stored_boss_names{};
  std::uint32_t stored_boss_ids[4] = {};
  const data::NamePool* names_data = nullptr;
  std::array<std::array<std::int16_t, 2>, 4> gang_pairs{{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}};
  std::vector<std::int8_t> stance_matrix;  // n x n gang-pair stances, -2..2
  // Pools of person ids (1-based) and the free street cars (0-based indices).
  std::vector<std::uint32_t> hood_pool;
  std::vector<std::uint32_t> pool_ids;
  std::vector<std::uint32_t> hood_ids;
  std::vector<std::uint32_t> street_pool;
  std::vector<std::uint32_t> free_street_cars;
  std::uint64_t finalize_watermark = 0;
  std::vector<std::uint32_t> removed_ids;
  // One byte per entity, zeroed by every rollover reset: 1 reviewed, 2
  // defected.
  std::vector<std::uint8_t> rollover_marks;
  std::int64_t defections_total = 0;
  MostWantedList most_wanted;
  // Removed persons' slots freed for this top-up and not taken yet, lowest
  // id last (not saved: a top-up frees and fills them in one go).
  std::vector<std::uint32_t> free_slots;
  AppearanceTables appearance;
  std::vector<VoiceRequest> voice_requests;  // at most kMaxVoiceRequests
  // The look's barks (codes 2 and 3), at most kMaxVoiceRequests; the
  // police look's challenges go to voice_requests.
  std::vector<VoiceRequest> look_voices;
  // Per entity, its alive flag at the end of the last look tick.
  std::vector<std::uint8_t> alive_last_tick;
  PersonCellIndex look_index;
  LookCounters look_counters;
  TelegramInbox inbox;  // with the tick's telegram events
  // Benchmarks only: the tick drops its telegram events unfiled, to weigh
  // the telegrams against the rest of the tick.
  bool skip_telegrams = false;
  IntruderWatch intruder_watch;
  // The police force: precincts with their quotas, each officer's post by
  // his entity index, the officers away on errands (0-based indices, each
  // once), the watch on premises, the car crews' trips, the patrol budget
  // the deployment last computed, the cars-parked mark that has the car
  // trips rebuilt on the next tick, and the mark that the deployment runs
  // from the officials' set-up.
  std::vector<Precinct> precincts;
  std::map<std::uint64_t, PolicePostRecord> post_of;  // entity index -> post
  std::vector<std::uint32_t> officers_away;
  std::vector<PoliceWatch> police_watch;
  std::int32_t last_patrol_budget = 0;
  std::uint8_t cars_parked = 0;
  std::uint8_t deploying_in_setup = 0;
  std::vector<StationEntry> station_entries;
  // The 1998 image's person lists kept beside it: patrol units with their
  // routes and the stations with their units.
  std::vector<data::RoutedImage> patrol_images;
  std::vector<StationImage> station_images;
  // The game's hood list with one use flag per record used.
  const std::vector<HoodRow>* hood_records = nullptr;
  std::array<std::uint8_t, kHoodRecordsUsed> hood_used{};
  const data::WeightedTable* char_generation = nullptr;
  std::vector<std::uint32_t> save_ids;  // the third id list kept for the save
  // Transient lists of the police and the planners, emptied by every build.
  std::array<std::vector<std::int32_t>, 4> planner_records;
  std::vector<std::uint32_t> look_timers;
  std::vector<std::uint32_t> sightings;
  std::vector<std::uint32_t> raid_list;
  std::vector<PoliceCarTrip> police_rides;
  // One byte per ordered gang pair, shown by the diplomacy page.
  std::array<std::array<std::uint8_t, 4>, 4> diplomacy{};
  std::array<std::uint32_t, 2> hall_counters{};
  std::vector<std::uint64_t> news_entries;  // the 64-bit entries the newspaper reads
  std::uint32_t history_week = 0;
  const std::vector<CrimeType>* crime_tables = nullptr;
  std::uint8_t officials_set_up = 0;
  std::array<IncomeTrend, 4> income_trends{};
  std::array<GangTaskState, 4> task_roots;
  // The computer gang whose weekly think is walking its tree, none between
  // turns (not saved).
  AiTurn* ai_turn = nullptr;
  std::vector<PoliceStation> stations;
  std::vector<GuardPost> guard_posts;
  IncidentStations incident_stations;

  // What an imported 1998 file leaves in the world beside its map, gangs
  // and persons.
  OfficeRecord office_a;                 // the police chief's office: his bribes go to its cell
  OfficeRecord office_b;
  CellPos office_c;                      // the mayor's office: his bribes go to this cell
  MayorContact mayor_contact;
  std::uint8_t hall_lost_to_rival = 0;   // a rival took City Hall from the racing human gang
  CellPos office_d;
  CellPos office_e;
  std::array<std::uint8_t, 40> section4_flags{};
  std::array<std::array<std::int32_t, 5>, 4> gang_five_values{};
  data::ScenarioHeader scenario_header;
  std::array<std::int32_t, 4> gang_image_values{};
  std::array<std::uint32_t, 4> image_leader_ids{};  // the leaders as the import made them
  std::uint8_t section10_byte = 0;
  std::int32_t section18_value = 0;
  std::uint8_t election_flag = 0;        // the human gang's election state carried by a save

  // Stepping state.
  std::array<ArmouryRow, 4> armoury{};
  std::vector<std::vector<PlannedRow>> plan_lists;
  // The unit's plan time the last removal of a booked order computed.
  std::int32_t last_plan_time_total = 0;
  std::vector<LookEvent> look_events;
  std::vector<FireRequest> fire_requests;
  std::vector<std::uint32_t> fire_dead;  // ids of those the tick's fires killed
  std::uint64_t last_halt_hash = 0;
  std::uint64_t halt_pump_count = 0;
  std::uint8_t first_pump = 0;
  std::uint8_t planned_week = 0;
  std::int32_t go_straight_count = 0;
  // Two 32-bit values of the politics group that saves carry beside the
  // go-straight count.
  std::uint32_t politics_value = 0;
  std::uint32_t go_straight_next = 0;
  std::vector<TickStep>* tick_trace = nullptr;

  // Weekly state of the rollover, the outcome check and the statistics.
  std::uint8_t boss_convicted[2] = {};       // raised by the weekly justice and by loading
  EconomyWeek economy_week;
  // Booked disposals carried out: shutdowns, and the sales with their sum.
  std::int64_t shutdown_count = 0;
  std::int64_t sale_count = 0;
  std::int64_t sale_sum = 0;
  // Per gang: blocks, members, worth, income, and one the Hall of Fame keeps.
  std::array<std::array<std::int32_t, 5>, 4> peaks{};
  std::array<std::int32_t, 4> power_shares{};
  std::vector<WeekRecord> week_history;
  std::int64_t economy_tally_a = 0;
  std::int64_t economy_tally_b = 0;
  std::vector<SuccessionNote> succession_notes;
  std::array<BitGrid, 4> search_grids;
  std::vector<std::uint8_t> decay_list;      // weekly decay passes, one byte per entity
  // The save layer's section hashes, installed by whoever builds the world
  // with its save writer; without it a world has no blocks to hash.
  std::function<SectionHashList(const World&, const std::string& dump_path)> section_hasher;
  // A world given a checkpoint list records each tag it checkpoints.
  std::vector<std::string>* checkpoint_trace = nullptr;

 private:
  // The rollover's own steps.
  void weekly_body_tally();
  void weekly_premises_upkeep();
  void stand_down_human_gang();
  void raise_peaks();
  void pay_weekly_taxes();
  void decay_heat();
  void age_pool();
  void log_weekly_report();

  ImpactEnv make_impact_env(bool slow, bool with_kill_callbacks);
  void apply_fire_requests();
  void append_bodies(const FireRequest& request);
  void note(TickStep step) {
    if (tick_trace != nullptr) tick_trace->push_back(step);
  }
};

// Formats into the caller's 256-byte buffer (cut to 255 characters) and
// returns the text.
std::string format_text(char (&buffer)[256], const char* format, ...);

// The civilian driver of an ambient car.
Entity make_ambient_driver(std::uint64_t car_index, const Entity& car);


// A story for a week whose paper has no lead (variant 0..7).
NewsStory filler_headline(std::int32_t week, std::uint32_t variant);
// The front page of a week without news.
NewsStory front_page_default(std::int32_t week);
// What a case is about; `crime` may be null.
std::string charge_phrase(const World& world, const CrimeCase* crime);
// first, a blank and second; second alone when first is empty.
std::string join_phrases(const std::string& first, const std::string& second);

// Sets a vehicle's channel count from its table row and switches every
// channel off.
void reset_vehicle_aux(Entity& vehicle, const VehicleAuxTable& table);

}  // namespace vyr::core
