#include "save/save_blocks.h"

#include "core/world/world.h"

namespace vyr::core {

void write_v40_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v40_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v40_block(SaveLoadContext& c) {
  (void)c;
}

void write_v41_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v41_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v41_block(SaveLoadContext& c) {
  (void)c;
}

void write_v42_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v42_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v42_block(SaveLoadContext& c) {
  (void)c;
}

void write_v43_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v43_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v43_block(SaveLoadContext& c) {
  (void)c;
}

void write_v44_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v44_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v44_block(SaveLoadContext& c) {
  (void)c;
}

}  // namespace vyr::core
