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
#include "save/save_stream.h"
#include "save/business_stage.h"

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
  std::vector<EntityState> entity_states;

  // Entities the pre-11 clean-up removed, and where the ambient-driver
  // placeholders went.
  std::uint64_t pre11_removed = 0;
  std::uint64_t placeholder_index = 0;
  std::uint64_t placeholder_count = 0;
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

// What the reader does after the last block.
void finish_load(SaveLoadContext& c);

}  // namespace vyr::core
