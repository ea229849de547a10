#include "save/save_blocks.h"

#include "core/world/world.h"

namespace vyr::core {

void write_v95_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v95_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v95_block(SaveLoadContext& c) {
  (void)c;
}

void write_v97_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v97_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v97_block(SaveLoadContext& c) {
  (void)c;
}

void write_v98_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v98_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v98_block(SaveLoadContext& c) {
  (void)c;
}

void write_v100_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v100_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v100_block(SaveLoadContext& c) {
  (void)c;
}

void write_v102_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v102_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v102_block(SaveLoadContext& c) {
  (void)c;
}

void write_v103_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v103_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v103_block(SaveLoadContext& c) {
  (void)c;
}

void write_v104_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v104_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v104_block(SaveLoadContext& c) {
  (void)c;
}

void write_v105_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v105_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v105_block(SaveLoadContext& c) {
  (void)c;
}

void write_v106_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v106_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v106_block(SaveLoadContext& c) {
  (void)c;
}

void write_v107_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v107_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v107_block(SaveLoadContext& c) {
  (void)c;
}

}  // namespace vyr::core
