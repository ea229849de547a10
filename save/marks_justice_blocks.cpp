#include "save/save_blocks.h"

#include "core/world/world.h"

namespace vyr::core {

void write_v53_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v53_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v53_block(SaveLoadContext& c) {
  (void)c;
}

void write_v54_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v54_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v54_block(SaveLoadContext& c) {
  (void)c;
}

void write_v55_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v55_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v55_block(SaveLoadContext& c) {
  (void)c;
}

}  // namespace vyr::core
