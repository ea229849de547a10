#pragma once
// The blocks of the save stream and the state shared between the blocks of
// one save or one load. The block table in save_blocks.cpp is the one list
// of blocks: the writer and the reader both walk it in order.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/world/entity.h"
#include "save/load_stage.h"
#include "save/save_stream.h"
#include "save/business_stage.h"
#include "save/v14_v22_stage.h"
#include "save/v23_v33_stage.h"
#include "save/person_attitude_stage.h"
#include "save/follower_look_stage.h"
#include "save/acts_patrol_stage.h"
#include "save/marks_justice_stage.h"
#include "save/task_sighting_stage.h"
#include "save/v61_v67_stage.h"
#include "save/v68_v79_stage.h"
#include "save/v81_v92_stage.h"
#include "save/v95_v107_stage.h"
#include "save/v109_v125_stage.h"
#include "save/v127_v161_stage.h"

namespace vyr::core {

class World;

struct SaveWriteContext {
  const World& world;
  std::uint32_t version = kSaveFormatVersion;
  const SaveView* view = nullptr;
};

// What the reader keeps between blocks until it installs it.
struct SaveLoadContext {
  SaveLoadContext(World& w, std::string_view n) : world(w), name(n) {}

  World& world;
  std::string_view name;
  std::uint32_t version = 0;
  SaveView* view = nullptr;

  // Blocks "biz" to "plans".
  BusinessStage business;
  LedgerStage ledgers;

  // Header values installed after block "v58".
  std::uint32_t week = 0;
  std::uint8_t outcome = 0;
  std::uint32_t ticks_into_week = 0;
  std::uint32_t week_length = 0;
  std::uint16_t economy_percent = 100;
  std::uint8_t opponents = 0;
  std::uint8_t economy_band = 1;
  std::uint32_t starting_cash = 0;
  std::uint8_t starting_crew = 0;

  // Block "hdr".
  std::vector<std::int64_t> gang_cash;
  std::vector<std::string> gang_names;

  // Block "entities" as read, installed only once every block was read.
  struct EntityState {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t sub_x = 0;
    std::uint8_t sub_y = 0;
    std::uint8_t facing = 0;
    std::uint8_t frame = 0;
    std::uint8_t frame_timer = 0;
    std::uint8_t sprite_action = 0;
    std::uint8_t body_state = 0;
    std::uint8_t alive = 0;
    std::uint16_t wage = 0;
    std::int32_t gang = -1;
    std::uint32_t carried_cash = 0;
    std::uint16_t notoriety = 0;
    std::uint8_t loyalty_level = 0;
    std::uint8_t person_flags = 0;  // wanted, held by the police, in custody
  };
  bool entities_read = false;
  std::vector<Entity> created_persons;
  std::uint32_t saved_entities = 0;
  // The category of every entity of the store the load makes, for readers
  // that accept a record only on a person.
  std::vector<std::uint8_t> saved_categories;
  std::vector<EntityState> entity_states;

  // Entities the pre-11 clean-up removed, and where the ambient-driver
  // placeholders went.
  std::uint64_t pre11_removed = 0;
  std::uint64_t placeholder_index = 0;
  std::uint64_t placeholder_count = 0;

  // Blocks "rng" to "journeys" (version 13 on), and the lists of later
  // blocks that the installation after the last block reads.
  SessionStage session;
  MotionStage motion;
  RailStage rail;
  std::vector<SiteStateStage> site_states;

  // The version blocks from "v14" on.
  Stage14To22 stage_v14_v22;
  Stage23To33 stage_v23_v33;
  PersonAttitudeStage stage_person_attitude;
  FollowerLookStage stage_follower_look;
  ActsPatrolStage stage_acts_patrol;
  MarksJusticeStage stage_marks_justice;
  TaskSightingStage stage_task_sighting;
  Stage61To67 stage_v61_v67;
  Stage68To79 stage_v68_v79;
  Stage81To92 stage_v81_v92;
  Stage95To107 stage_v95_v107;
  Stage109To125 stage_v109_v125;
  Stage127To161 stage_v127_v161;
};

using BlockWriter = void (*)(SaveWriter&, const SaveWriteContext&);
using BlockReader = bool (*)(SaveReader&, SaveLoadContext&);
using BlockInstall = void (*)(SaveLoadContext&);

struct SaveBlock {
  const char* name;
  std::uint32_t since;       // first format version that carries the block
  BlockWriter write;         // null: the block is written empty
  BlockReader read;          // null: the block is read as empty
  BlockInstall after;        // installs what the readers staged: runs in block order, whether or
                             // not the stream has the block, once every block was read
};

std::span<const SaveBlock> save_blocks();

// The business, economy and premises blocks.
void write_biz_block(SaveWriter& w, const SaveWriteContext& c);
bool read_biz_block(SaveReader& r, SaveLoadContext& c);
void install_biz_block(SaveLoadContext& c);
void write_econ_block(SaveWriter& w, const SaveWriteContext& c);
bool read_econ_block(SaveReader& r, SaveLoadContext& c);
void install_econ_block(SaveLoadContext& c);
void write_pool_hist_block(SaveWriter& w, const SaveWriteContext& c);
bool read_pool_hist_block(SaveReader& r, SaveLoadContext& c);
void install_pool_hist_block(SaveLoadContext& c);
void write_premises_block(SaveWriter& w, const SaveWriteContext& c);
bool read_premises_block(SaveReader& r, SaveLoadContext& c);
void install_premises_block(SaveLoadContext& c);
void write_churn_block(SaveWriter& w, const SaveWriteContext& c);
bool read_churn_block(SaveReader& r, SaveLoadContext& c);
void install_churn_block(SaveLoadContext& c);

// The diplomacy, justice, camera, ledger, fire and plan blocks.
void write_diplo_block(SaveWriter& w, const SaveWriteContext& c);
bool read_diplo_block(SaveReader& r, SaveLoadContext& c);
void write_crimes_block(SaveWriter& w, const SaveWriteContext& c);
bool read_crimes_block(SaveReader& r, SaveLoadContext& c);
void install_crimes_block(SaveLoadContext& c);
void write_camera_block(SaveWriter& w, const SaveWriteContext& c);
bool read_camera_block(SaveReader& r, SaveLoadContext& c);
void install_camera_block(SaveLoadContext& c);
void write_ledgers_block(SaveWriter& w, const SaveWriteContext& c);
bool read_ledgers_block(SaveReader& r, SaveLoadContext& c);
void install_ledgers_block(SaveLoadContext& c);
void write_fire_block(SaveWriter& w, const SaveWriteContext& c);
bool read_fire_block(SaveReader& r, SaveLoadContext& c);
void install_fire_block(SaveLoadContext& c);
void write_justice9_block(SaveWriter& w, const SaveWriteContext& c);
bool read_justice9_block(SaveReader& r, SaveLoadContext& c);
void install_justice9_block(SaveLoadContext& c);
void write_plans_block(SaveWriter& w, const SaveWriteContext& c);
bool read_plans_block(SaveReader& r, SaveLoadContext& c);
void install_plans_block(SaveLoadContext& c);

// The gang and entity blocks.
void write_hdr_block(SaveWriter& w, const SaveWriteContext& c);
bool read_hdr_block(SaveReader& r, SaveLoadContext& c);
void write_entities_block(SaveWriter& w, const SaveWriteContext& c);
bool read_entities_block(SaveReader& r, SaveLoadContext& c);
void install_entities_block(SaveLoadContext& c);
void install_header_values(SaveLoadContext& c);
// After the systems are rebound and the news digest started: the flee
// requests, the removed entities' orders and walks, the digest baseline.
void finish_v61_v67_load(SaveLoadContext& c);

// Blocks "rng" to "police".
void write_rng_block(SaveWriter& w, const SaveWriteContext& c);
bool read_rng_block(SaveReader& r, SaveLoadContext& c);
void write_telemetry_block(SaveWriter& w, const SaveWriteContext& c);
bool read_telemetry_block(SaveReader& r, SaveLoadContext& c);
void write_politics_block(SaveWriter& w, const SaveWriteContext& c);
bool read_politics_block(SaveReader& r, SaveLoadContext& c);
void write_report_block(SaveWriter& w, const SaveWriteContext& c);
bool read_report_block(SaveReader& r, SaveLoadContext& c);
void write_ent_v13_block(SaveWriter& w, const SaveWriteContext& c);
bool read_ent_v13_block(SaveReader& r, SaveLoadContext& c);
void write_plane_lv_block(SaveWriter& w, const SaveWriteContext& c);
bool read_plane_lv_block(SaveReader& r, SaveLoadContext& c);
void write_plane_blocks_block(SaveWriter& w, const SaveWriteContext& c);
bool read_plane_blocks_block(SaveReader& r, SaveLoadContext& c);
void write_planes_block(SaveWriter& w, const SaveWriteContext& c);
bool read_planes_block(SaveReader& r, SaveLoadContext& c);
void write_police_block(SaveWriter& w, const SaveWriteContext& c);
bool read_police_block(SaveReader& r, SaveLoadContext& c);
// Installs what "rng" to "police" staged.
void install_session_blocks(SaveLoadContext& c);

// Blocks "orders" to "journeys"; the installation after the last block
// puts their lists into the systems.
void write_orders_block(SaveWriter& w, const SaveWriteContext& c);
bool read_orders_block(SaveReader& r, SaveLoadContext& c);
void write_meetings_block(SaveWriter& w, const SaveWriteContext& c);
bool read_meetings_block(SaveReader& r, SaveLoadContext& c);
void write_move_states_block(SaveWriter& w, const SaveWriteContext& c);
bool read_move_states_block(SaveReader& r, SaveLoadContext& c);
void write_civs_block(SaveWriter& w, const SaveWriteContext& c);
bool read_civs_block(SaveReader& r, SaveLoadContext& c);
void write_cars_block(SaveWriter& w, const SaveWriteContext& c);
bool read_cars_block(SaveReader& r, SaveLoadContext& c);
void write_journeys_block(SaveWriter& w, const SaveWriteContext& c);
bool read_journeys_block(SaveReader& r, SaveLoadContext& c);

// The version blocks from v14 on, a file per group of blocks; each group
// stages what it reads in its own record of the load context.

// Blocks "v14" to "v22": the justice counts, the week's figures, journey timers and instalments, the clock's speed, knownness, raid squads, the race and stances.
void write_v14_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v14_block(SaveReader& r, SaveLoadContext& c);
void install_v14_block(SaveLoadContext& c);
void write_v15_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v15_block(SaveReader& r, SaveLoadContext& c);
void install_v15_block(SaveLoadContext& c);
void write_v16_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v16_block(SaveReader& r, SaveLoadContext& c);
void install_v16_block(SaveLoadContext& c);
void write_v17_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v17_block(SaveReader& r, SaveLoadContext& c);
void install_v17_block(SaveLoadContext& c);
void write_v18_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v18_block(SaveReader& r, SaveLoadContext& c);
void install_v18_block(SaveLoadContext& c);
void write_v19_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v19_block(SaveReader& r, SaveLoadContext& c);
void install_v19_block(SaveLoadContext& c);
void write_v20_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v20_block(SaveReader& r, SaveLoadContext& c);
void install_v20_block(SaveLoadContext& c);
void write_v22_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v22_block(SaveReader& r, SaveLoadContext& c);
void install_v22_block(SaveLoadContext& c);

// Blocks "v23" to "v33": site states, trams and trains, story 0, gang heat and the race slots.
void write_v23_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v23_block(SaveReader& r, SaveLoadContext& c);
void install_v23_block(SaveLoadContext& c);
void write_v25_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v25_block(SaveReader& r, SaveLoadContext& c);
void install_v25_block(SaveLoadContext& c);
void write_v26_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v26_block(SaveReader& r, SaveLoadContext& c);
void install_v26_block(SaveLoadContext& c);
void write_v27_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v27_block(SaveReader& r, SaveLoadContext& c);
void install_v27_block(SaveLoadContext& c);
void write_v28_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v28_block(SaveReader& r, SaveLoadContext& c);
void install_v28_block(SaveLoadContext& c);
void write_v29_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v29_block(SaveReader& r, SaveLoadContext& c);
void install_v29_block(SaveLoadContext& c);
void write_v30_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v30_block(SaveReader& r, SaveLoadContext& c);
void install_v30_block(SaveLoadContext& c);
// Gives the rail rebuilt by the post-load stage the trams' values "v26" and
// "v30" staged.
void install_saved_trams(SaveLoadContext& c);
void write_v31_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v31_block(SaveReader& r, SaveLoadContext& c);
void install_v31_block(SaveLoadContext& c);
void write_v32_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v32_block(SaveReader& r, SaveLoadContext& c);
void install_v32_block(SaveLoadContext& c);
void write_v33_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v33_block(SaveReader& r, SaveLoadContext& c);
void install_v33_block(SaveLoadContext& c);

// Blocks "v34" to "v39": person attitudes, payrolls, business-type figures and the front page.
void write_v34_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v34_block(SaveReader& r, SaveLoadContext& c);
void install_v34_block(SaveLoadContext& c);
void write_v35_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v35_block(SaveReader& r, SaveLoadContext& c);
void install_v35_block(SaveLoadContext& c);
void write_v36_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v36_block(SaveReader& r, SaveLoadContext& c);
void install_v36_block(SaveLoadContext& c);
void write_v37_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v37_block(SaveReader& r, SaveLoadContext& c);
void install_v37_block(SaveLoadContext& c);
void write_v38_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v38_block(SaveReader& r, SaveLoadContext& c);
void install_v38_block(SaveLoadContext& c);
void write_v39_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v39_block(SaveReader& r, SaveLoadContext& c);
void install_v39_block(SaveLoadContext& c);

// Blocks "v40" to "v44": followers, order targets, cell flags, obituaries and the look.
void write_v40_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v40_block(SaveReader& r, SaveLoadContext& c);
void install_v40_block(SaveLoadContext& c);
void write_v41_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v41_block(SaveReader& r, SaveLoadContext& c);
void install_v41_block(SaveLoadContext& c);
void write_v42_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v42_block(SaveReader& r, SaveLoadContext& c);
void install_v42_block(SaveLoadContext& c);
void write_v43_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v43_block(SaveReader& r, SaveLoadContext& c);
void install_v43_block(SaveLoadContext& c);
void write_v44_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v44_block(SaveReader& r, SaveLoadContext& c);
void install_v44_block(SaveLoadContext& c);

// Blocks "v45" to "v51": gang acts, walker hurry, intruders, car lanes, most wanted and patrols.
void write_v45_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v45_block(SaveReader& r, SaveLoadContext& c);
void install_v45_block(SaveLoadContext& c);
// Replaces the order system's acts list with the one "v45" staged; the
// post-load stage runs it after every other install.
void install_gang_acts(SaveLoadContext& c);
// The orders deferred to the rollover, after the order system's rebind.
void install_deferred_orders(SaveLoadContext& c);
void write_v46_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v46_block(SaveReader& r, SaveLoadContext& c);
void install_v46_block(SaveLoadContext& c);
void write_v47_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v47_block(SaveReader& r, SaveLoadContext& c);
void install_v47_block(SaveLoadContext& c);
void write_v48_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v48_block(SaveReader& r, SaveLoadContext& c);
void install_v48_block(SaveLoadContext& c);
void write_v50_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v50_block(SaveReader& r, SaveLoadContext& c);
void install_v50_block(SaveLoadContext& c);
void write_v51_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v51_block(SaveReader& r, SaveLoadContext& c);
void install_v51_block(SaveLoadContext& c);

// Blocks "v53" to "v55": map marks, fire lists, news stories and justice lines.
void write_v53_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v53_block(SaveReader& r, SaveLoadContext& c);
void install_v53_block(SaveLoadContext& c);
void write_v54_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v54_block(SaveReader& r, SaveLoadContext& c);
void install_v54_block(SaveLoadContext& c);
void write_v55_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v55_block(SaveReader& r, SaveLoadContext& c);
void install_v55_block(SaveLoadContext& c);

// Blocks "v56" to "v60": seats, task roots, sightings, captives, stations and bouts.
void write_v56_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v56_block(SaveReader& r, SaveLoadContext& c);
void install_v56_block(SaveLoadContext& c);
void write_v57_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v57_block(SaveReader& r, SaveLoadContext& c);
void install_v57_block(SaveLoadContext& c);
void write_v58_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v58_block(SaveReader& r, SaveLoadContext& c);
void install_v58_block(SaveLoadContext& c);
void write_v59_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v59_block(SaveReader& r, SaveLoadContext& c);
void install_v59_block(SaveLoadContext& c);
void write_v60_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v60_block(SaveReader& r, SaveLoadContext& c);
void install_v60_block(SaveLoadContext& c);

// Blocks "v61" to "v67": stood-down flags, flee requests, the win rule, the digest baseline, the chief, hire registers and pools.
void write_v61_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v61_block(SaveReader& r, SaveLoadContext& c);
void install_v61_block(SaveLoadContext& c);
void write_v62_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v62_block(SaveReader& r, SaveLoadContext& c);
void install_v62_block(SaveLoadContext& c);
void write_v63_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v63_block(SaveReader& r, SaveLoadContext& c);
void install_v63_block(SaveLoadContext& c);
void write_v64_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v64_block(SaveReader& r, SaveLoadContext& c);
void install_v64_block(SaveLoadContext& c);
void write_v66_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v66_block(SaveReader& r, SaveLoadContext& c);
void install_v66_block(SaveLoadContext& c);
void write_v67_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v67_block(SaveReader& r, SaveLoadContext& c);
void install_v67_block(SaveLoadContext& c);

// Blocks "v68" to "v79": roles, team names, nicknames, second cells and reporters.
void write_v68_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v68_block(SaveReader& r, SaveLoadContext& c);
void install_v68_block(SaveLoadContext& c);
void write_v70_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v70_block(SaveReader& r, SaveLoadContext& c);
void install_v70_block(SaveLoadContext& c);
void write_v75_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v75_block(SaveReader& r, SaveLoadContext& c);
void install_v75_block(SaveLoadContext& c);
void write_v76_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v76_block(SaveReader& r, SaveLoadContext& c);
void install_v76_block(SaveLoadContext& c);
void write_v77_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v77_block(SaveReader& r, SaveLoadContext& c);
void install_v77_block(SaveLoadContext& c);
void write_v78_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v78_block(SaveReader& r, SaveLoadContext& c);
void install_v78_block(SaveLoadContext& c);
void write_v79_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v79_block(SaveReader& r, SaveLoadContext& c);
void install_v79_block(SaveLoadContext& c);

// Blocks "v81" to "v92": scatter flags, fine walker steps, parked flags and names.
void write_v81_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v81_block(SaveReader& r, SaveLoadContext& c);
void install_v81_block(SaveLoadContext& c);
void write_v82_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v82_block(SaveReader& r, SaveLoadContext& c);
void install_v82_block(SaveLoadContext& c);
void write_v83_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v83_block(SaveReader& r, SaveLoadContext& c);
void install_v83_block(SaveLoadContext& c);
void write_v84_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v84_block(SaveReader& r, SaveLoadContext& c);
void install_v84_block(SaveLoadContext& c);
void write_v86_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v86_block(SaveReader& r, SaveLoadContext& c);
void install_v86_block(SaveLoadContext& c);
void write_v88_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v88_block(SaveReader& r, SaveLoadContext& c);
void install_v88_block(SaveLoadContext& c);
void write_v89_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v89_block(SaveReader& r, SaveLoadContext& c);
void install_v89_block(SaveLoadContext& c);
void write_v92_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v92_block(SaveReader& r, SaveLoadContext& c);
void install_v92_block(SaveLoadContext& c);

// Blocks "v95" to "v107": crew heads, reserve lieutenants, raid holds and source tags.
void write_v95_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v95_block(SaveReader& r, SaveLoadContext& c);
void install_v95_block(SaveLoadContext& c);
void write_v97_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v97_block(SaveReader& r, SaveLoadContext& c);
void install_v97_block(SaveLoadContext& c);
void write_v98_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v98_block(SaveReader& r, SaveLoadContext& c);
void install_v98_block(SaveLoadContext& c);
void write_v100_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v100_block(SaveReader& r, SaveLoadContext& c);
void install_v100_block(SaveLoadContext& c);
void write_v102_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v102_block(SaveReader& r, SaveLoadContext& c);
void install_v102_block(SaveLoadContext& c);
void write_v103_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v103_block(SaveReader& r, SaveLoadContext& c);
void install_v103_block(SaveLoadContext& c);
void write_v104_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v104_block(SaveReader& r, SaveLoadContext& c);
void install_v104_block(SaveLoadContext& c);
void write_v105_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v105_block(SaveReader& r, SaveLoadContext& c);
void install_v105_block(SaveLoadContext& c);
void write_v106_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v106_block(SaveReader& r, SaveLoadContext& c);
void install_v106_block(SaveLoadContext& c);
void write_v107_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v107_block(SaveReader& r, SaveLoadContext& c);
void install_v107_block(SaveLoadContext& c);

// Blocks "v109" to "v125": vehicle holders, police rides, the F.B.I. head, changed cells, owners and bribes.
void write_v109_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v109_block(SaveReader& r, SaveLoadContext& c);
void install_v109_block(SaveLoadContext& c);
void write_v110_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v110_block(SaveReader& r, SaveLoadContext& c);
void install_v110_block(SaveLoadContext& c);
void write_v115_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v115_block(SaveReader& r, SaveLoadContext& c);
void install_v115_block(SaveLoadContext& c);
void write_v116_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v116_block(SaveReader& r, SaveLoadContext& c);
void install_v116_block(SaveLoadContext& c);
void write_v118_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v118_block(SaveReader& r, SaveLoadContext& c);
void install_v118_block(SaveLoadContext& c);
void write_v120_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v120_block(SaveReader& r, SaveLoadContext& c);
void install_v120_block(SaveLoadContext& c);
void write_v121_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v121_block(SaveReader& r, SaveLoadContext& c);
void install_v121_block(SaveLoadContext& c);
void write_v123_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v123_block(SaveReader& r, SaveLoadContext& c);
void install_v123_block(SaveLoadContext& c);
void write_v125_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v125_block(SaveReader& r, SaveLoadContext& c);
void install_v125_block(SaveLoadContext& c);

// Blocks "v127" to "v161": fall directions, person bytes, rail flicker, like bonuses, the sighting queue, crossings, overlays and position stamps.
void write_v127_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v127_block(SaveReader& r, SaveLoadContext& c);
void install_v127_block(SaveLoadContext& c);
void write_v130_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v130_block(SaveReader& r, SaveLoadContext& c);
void install_v130_block(SaveLoadContext& c);
void write_v133_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v133_block(SaveReader& r, SaveLoadContext& c);
void install_v133_block(SaveLoadContext& c);
void write_v134_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v134_block(SaveReader& r, SaveLoadContext& c);
void install_v134_block(SaveLoadContext& c);
void write_v139_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v139_block(SaveReader& r, SaveLoadContext& c);
void install_v139_block(SaveLoadContext& c);
void write_v151_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v151_block(SaveReader& r, SaveLoadContext& c);
void install_v151_block(SaveLoadContext& c);
void write_v156_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v156_block(SaveReader& r, SaveLoadContext& c);
void install_v156_block(SaveLoadContext& c);
void write_v160_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v160_block(SaveReader& r, SaveLoadContext& c);
void install_v160_block(SaveLoadContext& c);
void write_v161_block(SaveWriter& w, const SaveWriteContext& c);
bool read_v161_block(SaveReader& r, SaveLoadContext& c);
void install_v161_block(SaveLoadContext& c);

// What the reader does after the last block.
void finish_load(SaveLoadContext& c);
// The display bytes of "v134", the crossing directions of "v156" and the
// position stamps of "v161": finish_load installs them after every other
// install.
void install_late_blocks(SaveLoadContext& c);

}  // namespace vyr::core
