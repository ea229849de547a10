#pragma once
// The copies the tick keeps of what it reads, checked against what they
// copy: the walk grid against a full rebuild of the map, the store's row of
// person state against the records, the intruder watch's and the look
// index's marks and back-links against their records and lists, the order pass's idle
// marks against the slots, the traffic's person index and near-car bits
// against their chains and flags. Run after every
// tick of the whole-world determinism tests, so a writer that bypasses the
// change signals fails on the tick it writes.
#include <string>

#include "core/world/world.h"

namespace vyr::test {

// Where the kept copies first differ from what they copy, described; empty
// when they agree.
std::string tick_drift(const core::World& world);

}  // namespace vyr::test
