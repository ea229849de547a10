#include "save/save_blocks.h"

#include "core/world/world.h"

namespace vyr::core {

void write_v81_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v81_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v81_block(SaveLoadContext& c) {
  (void)c;
}

void write_v82_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v82_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v82_block(SaveLoadContext& c) {
  (void)c;
}

void write_v83_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v83_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v83_block(SaveLoadContext& c) {
  (void)c;
}

void write_v84_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v84_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v84_block(SaveLoadContext& c) {
  (void)c;
}

void write_v86_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v86_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v86_block(SaveLoadContext& c) {
  (void)c;
}

void write_v88_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v88_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v88_block(SaveLoadContext& c) {
  (void)c;
}

void write_v89_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v89_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v89_block(SaveLoadContext& c) {
  (void)c;
}

void write_v92_block(SaveWriter& w, const SaveWriteContext& c) {
  (void)w;
  (void)c;
}

bool read_v92_block(SaveReader& r, SaveLoadContext& c) {
  (void)r;
  (void)c;
  return true;
}

void install_v92_block(SaveLoadContext& c) {
  (void)c;
}

}  // namespace vyr::core
