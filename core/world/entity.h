#pragma once
// Every person and vehicle of the city is one Entity held by value in the
// EntityStore and addressed by a 1-based id (position + 1; 0 means nobody).
// Records are never taken out of the store while a game runs: a removed
// person keeps his slot until every record has let go of him
// (World::free_removed_slots), and only then may a new person take it.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vyr::data {
struct PersonImage;
}  // namespace vyr::data

namespace vyr::core {

class CellMap;
class IRng;
struct EntityStore;
struct GangRecord;
class MovementSystem;
class PavementSystem;
class JusticeSystem;
struct ActionLookups;

// What catching fire needs: the map, the walk and pavement systems, and
// whether persons set on fire die at once.
struct FireContext {
  const CellMap* map = nullptr;
  const MovementSystem* movement = nullptr;
  const PavementSystem* pavement = nullptr;
  bool instant = false;
};

// One person that another person pays (12 bytes in memory).
struct PayrollEntry {
  std::uint32_t payee = 0;  // 1-based id
  std::int32_t price = 0;
  std::uint8_t flag = 0;
};

// The per-gang appearance data copied in from the game's tables.
struct AppearanceClass {
  std::vector<std::uint32_t> male;    // low six bits name a look record
  std::vector<std::uint32_t> female;
};

struct LookRecord {
  std::uint32_t count_a = 0;
  std::uint32_t count_b = 0;
  std::uint32_t count_c = 0;
  std::uint32_t count_d = 0;
  std::int16_t sprite_set = -1;
};

struct SpriteSet {
  std::vector<std::uint16_t> first;   // general sprites
  std::vector<std::uint16_t> second;  // police sprites (subtypes 17 and 18)
};

struct AppearanceTables {
  std::vector<AppearanceClass> classes;
  std::vector<LookRecord> looks;
  std::vector<SpriteSet> sprite_sets;
};

inline constexpr std::uint8_t kCategoryPerson = 1;
inline constexpr std::uint8_t kCategoryVehicle = 2;
inline constexpr std::uint8_t kCategoryEmpty = 4;
// Positions of the skills in Entity::stats.
inline constexpr std::size_t kStatBusiness = 3;
inline constexpr std::size_t kStatOrganization = 4;
// A car's holder once it is sold: no member, not the pool.
inline constexpr std::uint32_t kNoVehicleHolder = 0xFFFFFFFFu;

// Positions of the ten skill bytes in Entity::stats; Intelligence is the
// alertness byte.
inline constexpr std::size_t kSkillStealth = 0, kSkillIntimidation = 1, kSkillFirearms = 2, kSkillBusiness = 3,
                             kSkillOrganization = 4, kSkillArson = 5, kSkillFists = 6, kSkillDriving = 7,
                             kSkillExplosives = 8, kSkillKnives = 9;

// One person or vehicle. Field order, widths and defaults are shared with
// the save format and the 1998 import; do not reorder. Each field is named by
// what it holds. Where two systems read one slot differently, the field takes
// one name and an accessor gives the other reading of the same bytes; a slot
// whose meaning nothing gives keeps a placeholder name and says so.
//
// Ids: every field marked "id" holds a 1-based entity id (0 none) and is
// shifted by World::remap_entity_ids when entities are inserted.
//
// Aligned to a cache line: the record's first fields (its kind, gang and
// place), which most passes over the store read, then lie on one line of
// every record instead of straddling two for one record in four.
struct alignas(64) Entity {
  // A patrol area shared between entities: its size in blocks and one bit
  // per block, most significant bit first.
  struct PatrolArea {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bits;
  };

  std::uint32_t tag = 0;              // serial; seeds the generated name
  std::uint8_t category = kCategoryEmpty;  // 1 person, 2 vehicle, 4 empty/removed
  std::uint8_t subtype = 0;
  std::uint8_t entity_class = 0;      // origin class (254 made by the program)
  std::int32_t gang = -1;
  std::uint16_t x = 0;                // cell column
  std::uint16_t y = 0;                // cell row
  // Rank code of a person: 31 a lieutenant heading a crew, 28 a team head,
  // 29 a hood. Of a vehicle: its model variant (1 the fast model).
  std::uint16_t role = 0;
  std::uint8_t sub_x = 0;             // 0..95 inside the cell
  std::uint8_t sub_y = 0;
  // Person: animation base (sprite set x 4, the low two bits the weapon
  // variant). Vehicle: its row of the door (display channel) table, which
  // is also its furniture group in the street view.
  std::uint16_t motion = 0;
  std::uint8_t facing = 0;            // persons 0..7 (0..15 in some actions); vehicles 0..15, 0 north, 4 east
  std::uint8_t frame = 0;             // animation frame
  // Animation frame timer; the street view reads a vehicle's picture layer
  // from the same byte (vehicle_layer).
  std::uint8_t frame_timer = 0;
  std::uint8_t sprite_action = 0;     // the animation shown: an index into the animation sets
  std::uint8_t character_kind = 0;    // row of the action table: the weapon kind; 12 the burning set
  std::uint8_t unit_code = 0;         // unit code: 16 for precinct officers; station units start at 6
  // Animation state: 0 walk, 1 hurried, 2 standing, 3 fleeing, 6 drawing,
  // 7 firing, 8 aiming, 10 holstering, 11 throwing, 13 lying dead.
  std::uint8_t body_state = 2;
  std::array<std::uint8_t, 10> stats{128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
  // Four ability bytes after the skills, low byte first; of police and
  // F.B.I. persons: defence, shooting skill, evasion, weapon.
  std::uint32_t ability_bytes = 0;
  // Weekly wage (the set-wage command writes it). Older saves call the
  // stored value the portrait id.
  std::uint16_t wage = 0;
  std::uint32_t carried_cash = 0;
  std::uint32_t collected_cash = 0;
  // Vehicles: the doors. Count 0..8 (255 until set up), each door's frame
  // (255 shut) and motion.
  std::uint8_t channel_count = 255;
  std::array<std::uint8_t, 8> channel_values{};
  std::array<std::int8_t, 8> channel_steps{};
  // Vehicles: the next door to move. Bit 0 is also the street view's
  // animation phase of trams and trains (animation_phase).
  std::uint8_t next_door = 0;
  std::uint32_t skimmed = 0;          // money an accountant skims
  // Walk and animation state of the movement system. An accountant keeps
  // his sixteen weekly evaded figures (i32, little-endian) in it instead.
  std::array<std::uint8_t, 64> walk_block{};
  std::uint8_t evasion_slot = 0;      // ring head of the evaded figures (low four bits)
  // A gang man who draws no wage (ranked kinds and hired men on wage 0).
  std::uint8_t unpaid = 0;
  std::uint8_t evades_tax = 0;
  std::uint8_t sex = 0;               // 2 female, anything else male
  std::uint32_t look = 0;             // packed appearance bits
  std::uint8_t carried_item = 0;
  std::array<std::int32_t, 6> carried_counts{};  // a crew head's stock, bombs held among them
  std::uint32_t bombs_booked = 0;
  std::string team_name;
  std::uint16_t expected_wage = 0;    // the wage asked; set with wage on hiring or promotion
  std::uint8_t alertness = 128;      // the person's Intelligence, kept apart from the ten skills
  std::uint8_t look_class = 0;        // name group; low four bits pick the appearance class
  std::uint8_t first_name_index = 0;
  std::uint8_t last_name_index = 0;
  std::uint8_t nickname_index = 255;
  std::string first_name;
  std::string nickname;
  std::string last_name;
  std::uint16_t home_x = 0;          // home cell; stored files keep its low byte
  std::uint16_t home_y = 0;
  std::uint8_t has_home = 0;
  std::uint32_t hired_week = 0;       // week of joining plus one, 0 unset
  std::uint8_t pool_age = 0;          // weeks served
  std::uint16_t last_wage = 0;        // the pay remembered at release
  std::uint8_t known_by = 0;          // bit g: gang g knows the person
  std::uint8_t alive = 1;
  std::uint16_t notoriety = 0;
  std::uint8_t loyalty_level = 128;
  std::uint8_t wanted = 0;            // wanted by the police
  // The hold bytes; read them through core/world/hold_state.h.
  std::uint8_t captive_flag = 0;      // held: kidnapped or arrested and led away by escort_id
  std::uint8_t held = 0;              // in custody: arrested and taken in, or out of play
  std::uint8_t in_prison = 0;         // convicted
  // Assaults on the police: a five-bit count (police_assault_count) under a
  // three-bit week counter that the weekly decay ages.
  std::uint8_t police_assaults = 0;
  std::uint8_t arrest_on_sight = 0;   // the police arrest him on sight; the weekly decay clears it
  std::array<std::uint8_t, 4> like{128, 128, 128, 128};
  std::array<std::uint8_t, 4> fear{128, 128, 128, 128};
  std::array<std::uint8_t, 4> loyalty{};
  std::uint16_t cell_b_x = 0xFFFF;    // a second cell of the person, 0xFFFF none
  std::uint16_t cell_b_y = 0xFFFF;
  std::uint8_t payroll_bits = 0;      // bit g: on gang g's payroll
  std::uint8_t former_gang = 0;       // the gang he defected from
  std::uint8_t sent_home = 0;         // the rollover sent him home
  std::uint8_t leave_flag = 0;        // leaves at the next rollover even when content
  std::uint8_t captive = 0;           // held captive by another gang: out of every roster review
  std::uint8_t misc_byte_j = 255;     // meaning unknown; kept for the stored layout
  std::uint8_t image_flag_a = 0;      // bit 21 of the 1998 person flags
  std::uint8_t image_flag_b = 0;      // bit 20 of the 1998 person flags
  std::uint8_t loyalty_exempt = 0;    // left out of the gang's loyalty figure
  std::uint8_t person_flag = 0;
  // A lawyer, accountant or lieutenant who returns to base goes to a random
  // reachable cell near it instead; commands set and clear it.
  std::uint8_t scatter = 0;
  // A member parked after losing his team; of an ambient car, that it starts
  // out parked (read when the traffic is rebuilt).
  std::uint8_t parked = 0;
  std::uint8_t walk_excluded = 0;     // left out of the command-tree walks
  std::uint8_t dismissed = 0;         // dismissed, purged as a dead lieutenant or killed as a captive
  std::vector<PayrollEntry> payroll;  // payee ids
  std::uint32_t escort_id = 0;        // id: who leads the held person away; cleared on arrest and by a load
  std::uint8_t misc_byte_l = 0;       // meaning unknown; a load clears it, and a captive with it set stands down
  std::uint32_t captor_id = 0;        // id: the captor, or the raid squad member holding him
  std::uint8_t raid_hold = 0;         // squad-held: set with captive_flag by a police squad
  std::uint32_t commander = 0;        // id: the lieutenant whose team he is in
  std::uint32_t crew_slot = 0;        // id: the team head a hood answers to within that team
  std::uint32_t crew_leader_id = 0;   // id: the head whose crew he follows
  // A lieutenant kept in reserve; the movement reads the same byte as his
  // released flag.
  std::uint8_t reserve_lieutenant = 0;
  std::uint8_t muster_state = 0;      // 0 none, 1 on a crew's order, 2 walking to the meeting point, 3 arrived
  std::vector<std::uint32_t> followers;  // ids
  std::uint32_t leader_id = 0;        // id: the leader he follows and rides with
  // The three state bytes of his threat group (with walker and threat_id,
  // saved and cleared together); the middle one is the fall's.
  std::uint8_t threat_state_first = 0;
  std::uint8_t falling = 0;  // non-zero while he falls dead (a copy of him is made dead)
  std::uint8_t threat_state_last = 0;
  std::uint8_t walker = 0;
  std::array<std::uint8_t, 7> misc_bytes_r{};  // falling and weapon state; meaning of each byte unknown
  std::uint32_t threat_id = 0;        // id: the person he flees from
  std::uint32_t vehicle = 0;          // id: person: the vehicle he rides or fetches
  std::uint32_t muster_car = 0;       // id: person: the car given to him at the muster of the week's crews
  std::uint32_t occupant = 0;         // id: vehicle: its driver, whose journey holds the car
  std::uint8_t in_vehicle = 0;
  std::uint64_t misc_value_t = 0;     // meaning unknown; kept for the stored layout
  // Vehicles: the member the car is assigned to, the member who holds it
  // (0 the gang's pool) and the hold's stamp. A person keeps his three
  // vehicle counts (classes 0 to 2) in the same three slots.
  std::uint32_t assigned_member = 0;  // id (vehicles)
  std::uint32_t holder = 0;           // id (vehicles)
  std::uint32_t hold_stamp = 0;
  std::array<std::uint8_t, 3> misc_bytes_u{};  // meaning unknown; kept for the stored layout
  std::uint32_t weekly_value = 0;     // cleared by the weekly decay
  std::array<std::uint8_t, 16> misc_bytes_v{};  // meaning unknown; kept for the stored layout
  std::uint8_t weekly_byte = 0;       // cleared by the weekly decay
  std::uint8_t misc_byte_w = 255;     // meaning unknown; kept for the stored layout
  // Sixteen 32-bit values kept as a ring, and the ring's 4-bit position.
  std::array<std::uint32_t, 16> value_ring{};
  std::uint8_t value_ring_pos = 0;
  std::shared_ptr<PatrolArea> patrol_area;

  // Look state of the vision scans and the intruder watch: plain members,
  // zero in a new person.
  std::uint8_t look_counter = 0;
  std::array<std::uint8_t, 4> seen_timer{};
  std::array<std::uint32_t, 4> watch_list{};  // ids of the persons lately spotted
  std::uint8_t watch_count = 0;               // low two bits: the entries of watch_list in use
  std::uint8_t territory_gang = 0;
  // Non-zero for a civilian who stands still (or a car parked) for the
  // week: his walker rests until the next shuffle. No stored slot is known
  // to hold it, so it starts at 0 after a load.
  std::uint8_t stationary = 0;
  // Rail vehicles: a wagon or engine shown in one animation frame only, and
  // a tram's direction code (0 north, 1 east, 2 south, 3 west). Their
  // flicker bit is bit 0 of next_door. Plain members like the one above.
  std::uint8_t rail_still = 0;
  std::uint8_t rail_direction = 0;
  // Unrest of a gang member: past the gang's threshold the week's staff pay
  // sets him aside. No stored slot holds it; it starts at 0 after a load.
  std::uint8_t discontent = 0;
  // A man of his lieutenant's crew (set on the seconds and hoods of a new
  // city); a plain member like the one above.
  std::uint8_t in_crew = 0;
  // Let go from his crew or from the gang; cleared when he is hired.
  std::uint8_t released = 0;
  // The cell a manager works at (stored as bytes, held at 16 bits here) and
  // whether he works there.
  std::uint16_t workplace_x = 0;
  std::uint16_t workplace_y = 0;
  std::uint8_t works_here = 0;

  // Roster state the stored record has no slot for: plain members, not
  // saved. The ids tied to a crew head, removed from play for good, and the
  // silence that makes the loyalty test fail.
  std::vector<std::uint32_t> crew_list;  // ids
  std::uint8_t gone = 0;
  std::uint8_t silenced = 0;

  // Order and combat state that the stored record has no slot for: plain
  // members, zero in a new person, not saved.
  std::uint8_t burning = 0;
  std::uint8_t dead_mark = 0;           // lies dead without a body
  std::uint8_t job_done = 0;            // his last order has ended
  std::uint8_t followers_gathered = 0;  // his followers stand by him
  std::uint8_t knowledge = 0;           // what he can reveal of his gang, 0..255
  std::uint8_t reported_by = 0;         // bit g: he reported gang g to the police
  std::uint8_t bribed_by = 0;           // bit g: gang g bribed him
  // 1 + the gang that worked on him as a case's witness or juror, 0 none.
  std::uint8_t witness_mark = 0;
  std::uint8_t juror_mark = 0;
  // Listed for hiring by a gang (the listed mark) and the byte kept before
  // it; the joining byte is 100 when he joins a gang.
  std::uint8_t listed_prior = 0;
  std::uint8_t listed = 0;
  std::uint8_t joining_byte = 0;
  // Bit g: marked for gang g (a kill order may name him), and the gang
  // that marked him last, + 1 (0 none).
  std::uint8_t mark_bits = 0;
  std::uint8_t marking_gang = 0;
  // A second mark of the same form (gang + 1, 0 none), and the gang whose
  // asset lists show the person (-1 none).
  std::uint8_t second_mark = 0;
  std::int8_t owning_gang = -1;
  // Cleared when the person stands down.
  std::uint8_t duty = 0;
  // A vehicle's seat table: 255 seats for none, else at most 8; only the
  // first seat_count entries of each row mean anything.
  static constexpr std::uint8_t kNoSeats = 255;
  static constexpr std::size_t kMaxSeats = 8;
  std::uint8_t seat_count = kNoSeats;
  std::uint8_t seat_flag = 0;
  std::array<std::uint8_t, kMaxSeats> seat_first{255, 255, 255, 255, 255, 255, 255, 255};
  std::array<std::uint8_t, kMaxSeats> seat_second{};
  // The dying fall and the burning run: direction steps, -1..1 per axis;
  // the burn timer runs to 100.
  std::int8_t fall_dx = 0;
  std::int8_t fall_dy = 0;
  std::uint8_t burn_timer = 0;
  std::int8_t burn_dx = 0;
  std::int8_t burn_dy = 0;
  // Set by an imported save on the leader of a gang whose 1998 image
  // carries its flag B, and on every person a 1998 unit list gave.
  std::uint8_t image_leader_flag = 0;
  std::uint8_t imported_person = 0;
  // How he goes down when a fight knocks him over: 0 none yet, 1 and 2 the
  // two falls, 3 down.
  std::uint8_t fall_kind = 0;
  std::uint8_t bare_hands = 0;  // fights without his hand weapon
  std::uint8_t knife_mode = 0;  // 2: a gang fighter takes the knife
  // The higher, the less he talks when held; not stored, so a load gives
  // every person the starting value again.
  std::uint8_t nerve = 128;

  // The second readings of shared slots.
  std::uint8_t vehicle_layer() const { return frame_timer; }
  // The takings a manager holds for his gang: a signed sum in the stored
  // unsigned slot.
  std::int32_t held_cash() const { return static_cast<std::int32_t>(carried_cash); }
  void set_held_cash(std::int64_t v) { carried_cash = static_cast<std::uint32_t>(static_cast<std::int32_t>(v)); }
  void add_held_cash(std::int64_t v) { set_held_cash(held_cash() + v); }
  std::int32_t intelligence() const { return alertness; }
  // Hands the takings he holds in to his gang (id: his own); the sum handed
  // in, less what he skims.
  std::int64_t remit_takings(std::uint32_t id, GangRecord& gang, const CellMap* map);
  // The assault count, and adding to it: it wraps within its five bits and
  // leaves the week counter above it alone.
  int police_assault_count() const { return police_assaults & 0x1F; }
  void add_police_assaults(int n) {
    police_assaults = static_cast<std::uint8_t>((police_assaults & 0xE0) | ((police_assaults + n) & 0x1F));
  }
  // An accountant's sixteen weekly ledger figures (k 0..15), kept in his
  // walk block as little-endian i32.
  std::int32_t ledger_figure(std::size_t k) const {
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>(walk_block[k * 4 + b]) << (8 * b);
    return static_cast<std::int32_t>(v);
  }
  void set_ledger_figure(std::size_t k, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (std::size_t b = 0; b < 4; ++b) walk_block[k * 4 + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  // The figure of `weeks` weeks before the newest (0 the newest): the ring
  // runs back from its head, the low four bits of evasion_slot.
  std::int32_t ledger_figure_back(std::uint32_t weeks) const {
    return ledger_figure((static_cast<std::uint32_t>(evasion_slot) - weeks) & 15u);
  }
  // How many of the sixteen figures are above 0.
  int ledger_figures_above_zero() const {
    int n = 0;
    for (std::size_t k = 0; k < 16; ++k) n += ledger_figure(k) > 0 ? 1 : 0;
    return n;
  }
  // Written off by his gang: left out of the command-tree walks and of the
  // justice counts.
  bool written_off() const { return walk_excluded != 0; }
  // A member let go from his crew: the same byte as a reserve lieutenant's
  // mark.
  bool released_from_crew() const { return reserve_lieutenant != 0; }
  // A gang's own kind of man: a ranked member (subtypes 26..30) or one no
  // class was ever given to.
  bool is_gang_kind() const { return (subtype >= 26 && subtype <= 30) || entity_class == 255; }
  // A rank the player commands on the street: lieutenant, hood or boss.
  bool is_street_rank() const { return subtype == 28 || subtype == 29 || subtype == 31; }
  // A police kind the look lists among the street officers.
  bool is_street_officer() const { return subtype == 17 || subtype == 19; }
  bool convicted() const { return in_prison != 0; }
  // An officer's rank byte: the low ability byte, rolled with him.
  int rank_byte() const { return static_cast<int>(ability_bytes & 0xFFu); }
  // A gang car taken out of play (sold): removed, and no member to drive it.
  bool retired_vehicle() const { return category == kCategoryEmpty && assigned_member == kNoVehicleHolder; }
  // A person keeps, in a vehicle's three hold slots, how many cars of each
  // class (0..2) he held in a loaded game until the fleet is rebuilt.
  std::uint32_t& vehicles_to_restore(int car_class) {
    return car_class == 0 ? assigned_member : car_class == 1 ? holder : hold_stamp;
  }
  std::uint32_t vehicles_to_restore(int car_class) const {
    return car_class == 0 ? assigned_member : car_class == 1 ? holder : hold_stamp;
  }
  // Marked for gang g, by its bit or as the gang that marked him last.
  bool marked_for(std::int32_t g) const {
    return g >= 0 && g < 8 && (((mark_bits >> g) & 1u) != 0 || marking_gang == g + 1);
  }
  // Carries one of the weapons (item kinds 1, 2, 3, 9 and 10).
  bool carries_weapon() const {
    return carried_item == 1 || carried_item == 2 || carried_item == 3 || carried_item == 9 || carried_item == 10;
  }
  // Sits in a vehicle (not merely fetching one).
  bool rides_vehicle() const { return in_vehicle != 0 && vehicle != 0; }
  // Catches fire, or with the context's instant flag dies on the spot
  // (*out_instant tells the caller to record the death). False when he was
  // no longer alive.
  bool set_on_fire(const FireContext& ctx, IRng& rng, bool* out_instant = nullptr);
  // Falls dead, pushed along (dx, dy) (a random push when both are 0 and
  // keep_direction is off). False when he was neither alive nor burning.
  bool fall_dead(const CellMap* map, int dx, int dy, IRng& rng, bool keep_direction, const ActionLookups* actions);
  // More than ten cells (960 sub-units) away on either axis.
  bool beyond_ten_cells(const Entity& other) const;
  // Whether gang g (0..3) knows of him: his own gang, or a known bit.
  bool visible_to_gang(int g) const { return g >= 0 && g <= 3 && (gang == g || (known_by & (1u << g)) != 0); }
  // Whether gang g may aim a person order at him: a free, walking person of
  // another gang whom an officer's or agent's post, a worked witness's mark,
  // a reported bribe or the gang's knowledge of his own gang lays open.
  bool targetable_by(int g) const;
  // Killed, his body still lying in the street.
  bool body_lying() const { return body_state == 13; }
  // Intelligence / 4 for the gang's specialists (subtypes 26 and 27, whose
  // ten skills do not count); for everybody else that plus the ten skills,
  // averaged over eleven.
  int skill_average() const {
    const int i = alertness / 4;
    if (subtype == 26 || subtype == 27) return i;
    int sum = i;
    for (const std::uint8_t s : stats) sum += s;
    return sum / 11;
  }

  // Like and fear toward gang g (0..3), clamped to 0..255; other g change
  // nothing.
  void add_like(int g, int amount);
  // Gives him the item to carry; with a generator kinds 1 to 3 draw their
  // weapon variant (the low two bits of motion) and kinds 6 to 8 and above
  // 11 leave him empty-handed.
  void hand_item(std::uint8_t kind, IRng* rng);
  // The position in men of the man this head would seat for an order of
  // the skill class (0 to 2), -1 for none; takes one draw whatever the list.
  static std::int32_t pick_seat_man(const Entity& head, int skill_class, const std::vector<std::uint32_t>& men,
                                    const EntityStore& store, IRng* rng);
  void add_fear(int g, int amount);
  void set_fear(int g, int value);
  // (like - fear + 256) / 2 toward g; 128 for other g.
  int disposition(int g) const;
  // The price of bribing him (his own id, the briber's gang): more for a
  // witness of a case and for the police.
  std::int32_t professional_fee(std::uint32_t id, int g, const JusticeSystem* justice,
                                const std::vector<std::int32_t>* tuning, const EntityStore& store) const;
  // Puts the person (0-based index) on this payer's payroll at a price
  // from his disposition, halves his like and sets his payroll bit for the
  // payer's gang; false when nothing was added.
  bool add_to_payroll(std::uint64_t person, std::vector<Entity>& store);
  // Takes the person off the payroll; his like toward the payer's gang is
  // raised (x4 below 64, else 255) and his payroll bit cleared.
  bool remove_from_payroll(std::uint64_t person, std::vector<Entity>& store);
  // The week's payments within the budget: paid in full, then by halves,
  // then dropped; payees who have turned leave. The total paid.
  std::int64_t pay_payroll(std::int64_t budget, std::vector<Entity>& store);
  // Whether the person keeps quiet about the member's gang: he fears it
  // more than he likes it (plus the member's notoriety), with 64 more fear
  // while he is on its payroll; never about a member already held.
  bool loyal_to_gang(const Entity& member) const;
  std::uint8_t animation_phase() const { return next_door & 1; }
  // The watch list's entries in use, and adding one at the count, which
  // wraps within its two bits: a fourth entry leaves the list counting as
  // empty while its ids stay stored.
  int watch_entries() const { return watch_count & 3; }
  void watch_append(std::uint32_t id) {
    watch_list[static_cast<std::size_t>(watch_count & 3)] = id;
    watch_count = static_cast<std::uint8_t>((watch_count + 1) & 3);
  }

  // Copies share the patrol area; moves take it.

  // Draws the packed look bits and the sprite from the appearance tables.
  // Returns false at the first failed test, leaving what was written so far.
  bool roll_appearance(const AppearanceTables& tables, IRng& rng);
  // Draws the packed look bits only (no sprite).
  bool roll_look(const AppearanceTables& tables, IRng& rng);
  // An unowned car of the ambient traffic standing on the street.
  bool is_street_car(const CellMap& map) const;

  // Copies the stored state of a 1998 person image (names, looks, stats,
  // flags and the packed values).
  void apply_person_image(const data::PersonImage& image);

  // Weekly wage on a base for his standing with gang g: a quarter of his
  // alertness and his skills (best, mean and the count above 52) with his
  // like minus fear of the gang. May be negative.
  std::int32_t wage_for(std::int32_t base, std::int32_t g) const;
  // The wage for his present subtype and role (0 for subtypes that draw
  // none).
  std::int32_t role_wage() const;
  // The wage he would ask in another role: the formula only when it beats
  // his agreed wage by more than 20.
  std::int32_t wage_as(std::uint8_t new_subtype) const;
  // The wage the hire page shows: his pay, or for a free man his last pay.
  std::uint16_t current_wage() const;
  // The demand the gang page shows: his wage demand; for a free or captive
  // man other than a boss, his last pay while he demands nothing.
  std::uint16_t shown_demand() const;
  // Whether he is fit for one of the order kinds whose bits (1 << kind) are
  // set: each kind asks 20 or more in its skills, and nobody below 32
  // Intelligence is fit for anything.
  bool can_do_kinds(std::uint32_t kinds) const;
};

// A car of the ambient traffic made by the program (its serial's top byte
// is 251).
inline bool is_synthetic_ambient_car(const Entity& e) { return e.category == kCategoryVehicle && (e.tag >> 24) == 251; }

// The fields of an entity that hold an entity id, and those only a vehicle
// uses for ids (a person keeps vehicle counts in those slots). The id remap
// walks these lists and its test plants a sentinel in each, so an id field
// must be listed here to be kept right when the store changes.
inline constexpr std::array kEntityIdFields{&Entity::escort_id, &Entity::captor_id,      &Entity::commander,
                                            &Entity::crew_slot, &Entity::crew_leader_id, &Entity::leader_id, &Entity::threat_id,
                                            &Entity::vehicle,   &Entity::muster_car, &Entity::occupant};
inline constexpr std::array kVehicleIdFields{&Entity::assigned_member, &Entity::holder};

// 1-based ids: id = position + 1, 0 is nobody.
constexpr std::uint32_t entity_id(std::size_t index) { return static_cast<std::uint32_t>(index + 1); }
constexpr std::size_t entity_index(std::uint32_t id) { return static_cast<std::size_t>(id) - 1; }

struct EntityStore {
  std::vector<Entity> entities;
  std::uint64_t synthetic_count = 0;
  std::uint64_t first_synthetic_id = 0;
  std::vector<std::int32_t> position_keys;    // packed cell, -1 before tracking, -2 off street
  std::vector<std::int32_t> position_stamps;  // change counter at the last key change
  std::uint32_t change_counter = 0;
  mutable std::vector<std::uint8_t> hot;      // hot_byte of each entity
  mutable std::vector<std::uint8_t> far_bits;  // far_byte of each entity, sized with hot
  mutable std::vector<std::uint8_t> kind_bits;  // kind_byte of each entity, sized with hot
  mutable std::vector<std::uint64_t> places;    // place_word of each entity, sized with hot
  // One bit per entity, set by every writer of its byte of hot or its word
  // of places since the traffic's person index last read them (a whole
  // resync of the rows sets them all), so that the index reads again only
  // the marked; a word per 64 entities, sized with hot. changes_token names
  // the index pass the bits count from: a copy of the store keeps it, so an
  // index that did not make that pass reads the whole store again.
  mutable std::vector<std::uint64_t> changed;
  mutable std::uint64_t changes_token = 0;
  void mark_changed(std::size_t i) const {
    if ((i >> 6) < changed.size()) changed[i >> 6] |= std::uint64_t{1} << (i & 63);
  }
  // A walker's or a car's new word of places, written by its index.
  void put_place(std::size_t i, std::uint64_t word) {
    if (places[i] == word) return;
    places[i] = word;
    mark_changed(i);
  }
  // A token no pass has taken yet.
  static std::uint64_t next_changes_token();
  // The tracked cells (position_key) the traffic's person index read at
  // the start of the tick, for the tracking a few steps later, and the
  // records written since through a setter or noted as moved: only those
  // are read again. Filled and consumed within one tick; a whole new read
  // of the state row drops it.
  std::vector<std::int32_t> seen_keys;
  std::vector<std::uint32_t> seen_stale;
  mutable bool seen_fresh = false;
  mutable bool check_seen_ = false;
  std::string seen_drift_;

  std::size_t size() const { return entities.size(); }
  // The index with the block of synthetic entities left out: one past the
  // block is reduced by its length, so that per-person rolls seeded by the
  // index do not shift with the program's own entities.
  std::uint64_t index_without_synthetic(std::uint64_t i) const {
    return synthetic_count != 0 && i >= first_synthetic_id + synthetic_count ? i - synthetic_count : i;
  }
  // A finished fall: the index, and whether it ended straight from the
  // burning set (a quiet death).
  struct FinishedFall {
    std::uint64_t index = 0;
    bool quiet = false;
  };
  // One tick of the falling bodies; lists those whose fall has finished.
  int advance_falls(int step, std::vector<FinishedFall>& out, const MovementSystem& movement, const CellMap* map);
  // One tick of the burning runs; lists those to be killed.
  int advance_burning(const CellMap* map, int step, std::vector<std::uint64_t>& out, const MovementSystem& movement);
  // The entity with a 1-based id, or null for 0 and ids past the end.
  Entity* find(std::uint32_t id) {
    return id != 0 && id <= entities.size() ? &entities[id - 1] : nullptr;
  }
  const Entity* find(std::uint32_t id) const {
    return id != 0 && id <= entities.size() ? &entities[id - 1] : nullptr;
  }
  // Appends a copy and returns its id.
  std::uint32_t append(const Entity& e) {
    entities.push_back(e);
    if (hot.size() + 1 == entities.size()) {
      hot.push_back(hot_byte(e));
      far_bits.push_back(far_byte(e));
      kind_bits.push_back(kind_byte(e));
      places.push_back(place_word(e));
      changed.resize((hot.size() + 63) / 64);
      mark_changed(hot.size() - 1);
    }
    return entity_id(entities.size() - 1);
  }
  // Writes a whole record in place (a freed slot taken again).
  void replace(std::size_t index, Entity e) {
    entities[index] = std::move(e);
    refresh_hot(entities[index]);
  }

  // The state every scan of the tick tests on every entity, one byte each
  // in a contiguous row: the scans read it instead of several lines of each
  // record. Kept by the setters below, which every writer of these fields
  // on a stored record uses; appends keep it, and a store whose size it no
  // longer matches (records pushed by hand, a load) is read again whole at
  // the next scan.
  static constexpr std::uint8_t kHotPerson = 0x01;     // category 1
  static constexpr std::uint8_t kHotAlive = 0x02;
  static constexpr std::uint8_t kHotHeld = 0x04;
  static constexpr std::uint8_t kHotInVehicle = 0x08;
  static constexpr std::uint8_t kHotVehicle = 0x10;    // category 2
  static constexpr std::uint8_t kHotEscorted = 0x20;   // escort_id set
  static constexpr std::uint8_t kHotFalling = 0x40;
  static constexpr std::uint8_t kHotBurning = 0x80;
  static std::uint8_t hot_byte(const Entity& e) {
    return static_cast<std::uint8_t>((e.category == kCategoryPerson ? kHotPerson : 0) |
                                     (e.alive != 0 ? kHotAlive : 0) | (e.held != 0 ? kHotHeld : 0) |
                                     (e.in_vehicle != 0 ? kHotInVehicle : 0) |
                                     (e.category == kCategoryVehicle ? kHotVehicle : 0) |
                                     (e.escort_id != 0 ? kHotEscorted : 0) | (e.falling != 0 ? kHotFalling : 0) |
                                     (e.burning != 0 ? kHotBurning : 0));
  }
  void set_category(Entity& e, std::uint8_t v) {
    e.category = v;
    refresh_hot(e);
  }
  void set_alive(Entity& e, std::uint8_t v) {
    e.alive = v;
    refresh_hot(e);
  }
  void set_held(Entity& e, std::uint8_t v) {
    e.held = v;
    refresh_hot(e);
  }
  void set_in_vehicle(Entity& e, std::uint8_t v) {
    e.in_vehicle = v;
    refresh_hot(e);
  }
  void set_escort_id(Entity& e, std::uint32_t id) {
    e.escort_id = id;
    refresh_hot(e);
  }
  void set_falling(Entity& e, std::uint8_t v) {
    e.falling = v;
    refresh_hot(e);
  }
  void set_burning(Entity& e, std::uint8_t v) {
    e.burning = v;
    refresh_hot(e);
  }
  // A second row for states that lie on lines of the record which the
  // scans asking for them read for nothing else: the flight's threat (the
  // walkers and the flight check), the gangs' sightings (the look), the
  // men on a crew's order after a muster (the muster's check), the men
  // who follow a leader (the look's count of the crews), the leaders with
  // men (the order step's wait for the team), and the street cars with a
  // driver that the traffic's claim rebuild looks at (most street cars stand
  // parked and empty).
  static constexpr std::uint8_t kFarThreat = 0x01;    // threat_id set
  static constexpr std::uint8_t kFarSeen = 0x02;      // a seen_timer running
  static constexpr std::uint8_t kFarMustered = 0x04;  // muster_state 1
  static constexpr std::uint8_t kFarLed = 0x08;       // leader_id set
  static constexpr std::uint8_t kFarDriven = 0x10;    // a vehicle of subtype 13 with occupant set
  static constexpr std::uint8_t kFarFollowed = 0x20;  // followers not empty
  static std::uint8_t far_byte(const Entity& e) {
    std::uint32_t timers;
    std::memcpy(&timers, e.seen_timer.data(), sizeof timers);
    const bool driven = e.category == kCategoryVehicle && e.subtype == 13 && e.occupant != 0;
    return static_cast<std::uint8_t>((e.threat_id != 0 ? kFarThreat : 0) | (timers != 0 ? kFarSeen : 0) |
                                     (e.muster_state == 1 ? kFarMustered : 0) |
                                     (e.leader_id != 0 ? kFarLed : 0) | (driven ? kFarDriven : 0) |
                                     (!e.followers.empty() ? kFarFollowed : 0));
  }
  void set_threat_id(Entity& e, std::uint32_t id) {
    e.threat_id = id;
    refresh_hot(e);
  }
  void set_seen_timer(Entity& e, std::size_t gang, std::uint8_t ticks) {
    e.seen_timer[gang] = ticks;
    refresh_hot(e);
  }
  void set_muster_state(Entity& e, std::uint8_t v) {
    e.muster_state = v;
    refresh_hot(e);
  }
  void set_leader_id(Entity& e, std::uint32_t id) {
    e.leader_id = id;
    refresh_hot(e);
  }
  void set_occupant(Entity& e, std::uint32_t id) {
    e.occupant = id;
    refresh_hot(e);
  }
  // The follower list is written only through these, so that the row's
  // mark of a leader with men follows it.
  void add_follower(Entity& e, std::uint32_t id) {
    e.followers.push_back(id);
    refresh_hot(e);
  }
  void set_followers(Entity& e, std::vector<std::uint32_t> ids) {
    e.followers = std::move(ids);
    refresh_hot(e);
  }
  // Drops every entry of `id` from the list.
  void remove_follower(Entity& e, std::uint32_t id) {
    std::erase(e.followers, id);
    refresh_hot(e);
  }
  void clear_followers(Entity& e) {
    e.followers.clear();
    refresh_hot(e);
  }
  // Empties the list and hands back what it held.
  std::vector<std::uint32_t> take_followers(Entity& e) {
    std::vector<std::uint32_t> ids = std::move(e.followers);
    e.followers.clear();
    refresh_hot(e);
    return ids;
  }
  // After a record of the store was written whole or by hand.
  void refresh_hot(const Entity& e) {
    // A record outside the store (a copy being built) has no byte.
    if (hot.size() != entities.size()) return;
    const std::size_t i = index_of_record(e);
    if (i < hot.size()) {
      hot[i] = hot_byte(e);
      if (i < far_bits.size()) far_bits[i] = far_byte(e);
      if (i < kind_bits.size()) kind_bits[i] = kind_byte(e);
      if (i < places.size()) places[i] = place_word(e);
      mark_changed(i);
      if (seen_fresh) seen_stale.push_back(static_cast<std::uint32_t>(i));
    }
  }
  // Between the person index and the tracking: a writer that moves a person
  // who stays on his feet (his state byte unchanged) notes it here.
  void note_place_written(std::size_t i) {
    mark_changed(i);
    if (seen_fresh) seen_stale.push_back(static_cast<std::uint32_t>(i));
  }
  // Sizes the row for a pass of the index over the whole store.
  void begin_seen_places() {
    seen_keys.resize(entities.size());
    seen_stale.clear();
    seen_fresh = true;
  }
  // The row, read again whole when its size no longer matches the store's.
  const std::uint8_t* hot_row() const {
    if (hot.size() != entities.size()) sync_hot();
    return hot.data();
  }
  // The far bytes, read again whole with the state bytes.
  const std::uint8_t* far_row() const {
    if (hot.size() != entities.size()) sync_hot();
    return far_bits.data();
  }
  // The first index at or after `from` with a threat, or the store's size.
  std::size_t next_threatened(std::size_t from) const {
    return next_in_row(far_row(), entities.size(), kFarThreat, from);
  }
  // The first index at or after `from` on a crew's order after a muster, or
  // the store's size.
  std::size_t next_mustered(std::size_t from) const {
    return next_in_row(far_row(), entities.size(), kFarMustered, from);
  }
  // The first index at or after `from` of a street car with a driver, or
  // the store's size.
  std::size_t next_driven_car(std::size_t from) const {
    return next_in_row(far_row(), entities.size(), kFarDriven, from);
  }
  void sync_hot() const;
  // The first index at or after `from` whose row byte has any of `bits`, or
  // the store's size: the scans for rare states (the led-away, the falling,
  // the burning) pass over eight bytes at a time.
  std::size_t next_marked(std::uint8_t bits, std::size_t from) const {
    return next_in_row(hot_row(), entities.size(), bits, from);
  }
  // The first index at or after `from` below n whose byte of the row has
  // any of `bits`, or n.
  static std::size_t next_in_row(const std::uint8_t* row, std::size_t n, std::uint8_t bits, std::size_t from) {
    const std::uint64_t mask = std::uint64_t{0x0101010101010101} * bits;
    const auto word_at = [row](std::size_t at) {
      std::uint64_t word;
      std::memcpy(&word, row + at, sizeof word);
      return word;
    };
    std::size_t i = from;
    // A mark in the first word is found at once (the vehicles lie close
    // together); past it the marks are rare, and the row is passed a line
    // at a time.
    if (i + 8 <= n && (word_at(i) & mask) == 0) {
      i += 8;
      while (i + 64 <= n && ((word_at(i) | word_at(i + 8) | word_at(i + 16) | word_at(i + 24) | word_at(i + 32) |
                              word_at(i + 40) | word_at(i + 48) | word_at(i + 56)) &
                             mask) == 0) {
        i += 64;
      }
    }
    while (i + 8 <= n) {
      // The word that holds a mark tells its byte without a walk over it.
      if (const std::uint64_t hit = word_at(i) & mask; hit != 0) {
        if constexpr (std::endian::native == std::endian::little) {
          return i + static_cast<std::size_t>(std::countr_zero(hit)) / 8;
        }
        break;
      }
      i += 8;
    }
    while (i < n && (row[i] & bits) == 0) ++i;
    return i;
  }
  // The first entity whose row byte differs from its record, described;
  // empty when they agree (checked after every tick in the test build).
  // Also arms the check of the index's cells against the records at every
  // tracking from then on, and reports its first failure.
  std::string hot_drift() const;
  // Alive, not held, not in a vehicle: a person on his feet in the street.
  static bool free_person(std::uint8_t hot_bits) {
    return (hot_bits & (kHotPerson | kHotAlive | kHotHeld | kHotInVehicle)) == (kHotPerson | kHotAlive);
  }
  // A third row for the kind of man: the street ranks (kinds 28, 29 and 31)
  // that the intruder watch follows, the street officers' kinds (17 and
  // 19) that the look lists, and the kinds from 16 up that the look's person
  // lists hold, found without reading the first line of every record.
  static constexpr std::uint8_t kKindWatched = 0x01;
  static constexpr std::uint8_t kKindOfficer = 0x02;
  static constexpr std::uint8_t kKindListed = 0x04;
  static std::uint8_t kind_byte(const Entity& e) {
    return static_cast<std::uint8_t>((e.is_street_rank() ? kKindWatched : 0) |
                                     (e.is_street_officer() ? kKindOfficer : 0) | (e.subtype > 15 ? kKindListed : 0));
  }
  void set_subtype(Entity& e, std::uint8_t v) {
    e.subtype = v;
    refresh_hot(e);
  }
  // The kind bytes, read again whole with the state bytes.
  const std::uint8_t* kind_row() const {
    if (hot.size() != entities.size()) sync_hot();
    return kind_bits.data();
  }
  // The first index at or after `from` of a street rank, or the store's size.
  std::size_t next_street_rank(std::size_t from) const {
    return next_in_row(kind_row(), entities.size(), kKindWatched, from);
  }

  // A fourth row: each entity's cell and sub-position in one word, for the
  // scans that visit every person's place (the traffic's person index, the
  // tracking, the look's and the watch's person lists) and would otherwise
  // read a line of every record for four fields. x in bits 0..15, y in
  // 16..31, sub_x in 48..55, sub_y in 56..63, as the record lays them out
  // with its role in between; bits 32..47 stay clear. Kept by the setters
  // below, which every writer of these fields on a stored record uses.
  static constexpr std::uint64_t place_word(std::uint16_t x, std::uint16_t y, std::uint8_t sub_x,
                                            std::uint8_t sub_y) {
    return std::uint64_t{x} | std::uint64_t{y} << 16 | std::uint64_t{sub_x} << 48 | std::uint64_t{sub_y} << 56;
  }
  static std::uint64_t place_word(const Entity& e) { return place_word(e.x, e.y, e.sub_x, e.sub_y); }
  static std::int32_t place_x(std::uint64_t w) { return static_cast<std::int32_t>(w & 0xFFFF); }
  static std::int32_t place_y(std::uint64_t w) { return static_cast<std::int32_t>(w >> 16 & 0xFFFF); }
  static std::int32_t place_sub_x(std::uint64_t w) { return static_cast<std::int32_t>(w >> 48 & 0xFF); }
  static std::int32_t place_sub_y(std::uint64_t w) { return static_cast<std::int32_t>(w >> 56); }
  void set_place(Entity& e, std::uint16_t x, std::uint16_t y, std::uint8_t sub_x, std::uint8_t sub_y) {
    e.x = x;
    e.y = y;
    e.sub_x = sub_x;
    e.sub_y = sub_y;
    refresh_place(e);
  }
  void set_cell(Entity& e, std::uint16_t x, std::uint16_t y) {
    e.x = x;
    e.y = y;
    refresh_place(e);
  }
  void set_sub(Entity& e, std::uint8_t sub_x, std::uint8_t sub_y) {
    e.sub_x = sub_x;
    e.sub_y = sub_y;
    refresh_place(e);
  }
  void set_x(Entity& e, std::uint16_t x) {
    e.x = x;
    refresh_place(e);
  }
  void set_y(Entity& e, std::uint16_t y) {
    e.y = y;
    refresh_place(e);
  }
  void set_sub_x(Entity& e, std::uint8_t sub_x) {
    e.sub_x = sub_x;
    refresh_place(e);
  }
  void set_sub_y(Entity& e, std::uint8_t sub_y) {
    e.sub_y = sub_y;
    refresh_place(e);
  }
  // After a record's place was written: its word of the row, when the
  // record lies in the store and the row is sized to it.
  void refresh_place(const Entity& e) {
    if (places.size() != entities.size()) return;
    const std::size_t i = index_of_record(e);
    if (i < places.size()) {
      places[i] = place_word(e);
      mark_changed(i);
    }
  }
  // The record's index in the store, found from its address; the store's
  // size for a record outside it (a copy, or a person of another store).
  std::size_t index_of_record(const Entity& e) const {
    const auto at = reinterpret_cast<std::uintptr_t>(&e), first = reinterpret_cast<std::uintptr_t>(entities.data());
    const std::size_t i = at >= first ? (at - first) / sizeof(Entity) : entities.size();
    return i < entities.size() ? i : entities.size();
  }
  // The place words, read again whole with the state bytes.
  const std::uint64_t* place_row() const {
    if (hot.size() != entities.size() || places.size() != entities.size()) sync_hot();
    return places.data();
  }

  // Whether id names a live entity of the gang (the world's membership test).
  bool is_gang_member(std::int32_t g, std::uint32_t id) const;

  // Once per tick: stamps every person whose packed cell changed. Takes the
  // cells the person index read this tick where they still hold.
  void track_positions();
  // The same for one entity, in index order, once the tracking rows are
  // sized to the store (a pass over the store that reads the records anyway).
  void size_tracking() {
    const std::size_t n = entities.size();
    if (position_keys.size() < n) position_keys.resize(n, -1);
    if (position_stamps.size() < n) position_stamps.resize(n, 0);
  }
  // The packed cell tracked for a person: -2 off his feet in the street.
  std::int32_t position_key(std::size_t i, std::uint8_t flags) const {
    const Entity& e = entities[i];
    return !free_person(flags) ? -2 : packed_cell(e);
  }
  static std::int32_t packed_cell(const Entity& e) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(e.y) << 16) | e.x);
  }
  void track_position(std::size_t i, std::uint8_t flags) {
    if ((flags & kHotPerson) == 0) return;
    stamp_position(i, position_key(i, flags));
  }
  void stamp_position(std::size_t i, std::int32_t key) {
    Stamping s = begin_stamping();
    s.stamp(i, key);
    end_stamping(s);
  }
  // The tracking rows held by a pass that stamps person after person: the
  // counter stays in a register instead of being read back after every
  // write to the rows. Nothing else may stamp until end_stamping.
  struct Stamping {
    std::int32_t* keys;
    std::int32_t* stamps;
    std::uint32_t counter;
    void stamp(std::size_t i, std::int32_t key) {
      if (key != keys[i]) {
        keys[i] = key;
        stamps[i] = static_cast<std::int32_t>(++counter);
      }
    }
  };
  Stamping begin_stamping() { return {position_keys.data(), position_stamps.data(), change_counter}; }
  void end_stamping(const Stamping& s) { change_counter = s.counter; }

  // Empties the store and its tracking (new-game build, 1998 import).
  void clear() {
    entities.clear();
    hot.clear();
    far_bits.clear();
    kind_bits.clear();
    places.clear();
    changed.clear();
    synthetic_count = 0;
    first_synthetic_id = 0;
    position_keys.clear();
    position_stamps.clear();
    change_counter = 0;
    seen_fresh = false;
  }
};

// The command-tree walks over a gang's people. Exclusion lists hold store
// positions; they are read live, so a visitor may append to them.
struct CommandWalk {
  const std::vector<Entity>* entities = nullptr;
  std::int32_t gang = -1;
  std::uint32_t accountant_id = 0;
  std::uint32_t lawyer_id = 0;
  const std::vector<std::size_t>* excluded = nullptr;
  const std::vector<std::size_t>* excluded_second = nullptr;
};

inline constexpr int kCommandTreeMaxDepth = 8;

bool walk_list_contains(const std::vector<std::size_t>* list, std::size_t position);

// Visits the root's subordinates (lieutenants recursed into) before the
// root itself: children before their commander.
template <class Visit>
void walk_command_tree(const CommandWalk& walk, std::size_t root, int depth, Visit&& visit) {
  const std::vector<Entity>& list = *walk.entities;
  if (depth < kCommandTreeMaxDepth) {
    const std::uint32_t root_id = entity_id(root);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i == root || walk_list_contains(walk.excluded, i)) continue;
      const Entity& e = list[i];
      if (e.category != kCategoryPerson || e.alive == 0 || e.gang != walk.gang || e.walk_excluded != 0) continue;
      if (!((e.subtype >= 26 && e.subtype <= 31) || e.entity_class == 255)) continue;
      if (walk_list_contains(walk.excluded_second, i)) continue;
      const std::uint32_t id = entity_id(i);
      if (id == walk.accountant_id || id == walk.lawyer_id) continue;
      if (e.commander != root_id) continue;
      if (e.subtype == 28 || e.subtype == 31) {
        walk_command_tree(walk, i, depth + 1, visit);
      } else {
        visit(i);
      }
    }
  }
  visit(root);
}

// Visits the root first, then its crew, recursing into lieutenants.
template <class Visit>
void collect_crew_tree(const CommandWalk& walk, std::size_t root, int depth, Visit&& visit) {
  visit(root);
  if (depth > kCommandTreeMaxDepth - 1) return;
  const std::vector<Entity>& list = *walk.entities;
  const std::uint32_t root_id = entity_id(root);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i == root || walk_list_contains(walk.excluded, i) || walk_list_contains(walk.excluded_second, i)) continue;
    if (list[i].commander != root_id) continue;
    if (list[i].subtype == 28) {
      collect_crew_tree(walk, i, depth + 1, visit);
    } else {
      visit(i);
    }
  }
}

}  // namespace vyr::core
