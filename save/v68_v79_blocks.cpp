#include "save/save_blocks.h"

#include "core/world/world.h"

namespace vyr::core {

void write_v68_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v68_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v68_block(SaveLoadContext& c) {
  (void)c;
}

void write_v70_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v70_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v70_block(SaveLoadContext& c) {
  (void)c;
}

void write_v75_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v75_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v75_block(SaveLoadContext& c) {
  (void)c;
}

void write_v76_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v76_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v76_block(SaveLoadContext& c) {
  (void)c;
}

void write_v77_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v77_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v77_block(SaveLoadContext& c) {
  (void)c;
}

void write_v78_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v78_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v78_block(SaveLoadContext& c) {
  (void)c;
}

void write_v79_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v79_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v79_block(SaveLoadContext& c) {
  (void)c;
}

}  // namespace vyr::core
