#include "save/save_blocks.h"

#include "core/world/world.h"

namespace vyr::core {

void write_v23_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v23_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v23_block(SaveLoadContext& c) {
  (void)c;
}

void write_v25_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v25_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v25_block(SaveLoadContext& c) {
  (void)c;
}

void write_v26_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v26_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v26_block(SaveLoadContext& c) {
  (void)c;
}

void write_v27_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v27_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v27_block(SaveLoadContext& c) {
  (void)c;
}

void write_v28_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v28_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v28_block(SaveLoadContext& c) {
  (void)c;
}

void write_v29_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v29_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v29_block(SaveLoadContext& c) {
  (void)c;
}

void write_v30_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v30_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v30_block(SaveLoadContext& c) {
  (void)c;
}

void write_v31_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v31_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v31_block(SaveLoadContext& c) {
  (void)c;
}

void write_v32_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v32_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v32_block(SaveLoadContext& c) {
  (void)c;
}

void write_v33_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v33_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v33_block(SaveLoadContext& c) {
  (void)c;
}

}  // namespace vyr::core
