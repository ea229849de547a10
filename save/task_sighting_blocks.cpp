#include "save/save_blocks.h"

#include "core/world/world.h"

namespace vyr::core {

void write_v56_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v56_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v56_block(SaveLoadContext& c) {
  (void)c;
}

void write_v57_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v57_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v57_block(SaveLoadContext& c) {
  (void)c;
}

void write_v58_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v58_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v58_block(SaveLoadContext& c) {
  install_header_values(c);
}

void write_v59_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v59_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v59_block(SaveLoadContext& c) {
  (void)c;
}

void write_v60_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v60_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v60_block(SaveLoadContext& c) {
  (void)c;
}

}  // namespace vyr::core
