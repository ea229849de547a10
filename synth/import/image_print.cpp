/*
 * Prints a person image as one line of name=value pairs in braces, scalars through a local lambda
 * and arrays through list. PrintTo sits in the namespace of PersonImage because gtest finds it by
 * argument-dependent lookup; moved elsewhere, it would no longer be picked up.
 */
#include "synth/import/image_print.h"

namespace vyr::data {

namespace {

template <typename T, std::size_t N>
void list(std::ostream& os, const char* name, const std::array<T, N>& a) {
  os << ' ' << name << '=';
  // The cast makes byte elements print as numbers; a uint8_t sent to a stream comes out as a
  // character.
  for (std::size_t i = 0; i < N; ++i) os << (i ? "," : "") << static_cast<long long>(a[i]);
}

}  // namespace

void PrintTo(const PersonImage& p, std::ostream* os) {
  auto& o = *os;
  // Taking long long does the same for single byte fields.
  auto f = [&](const char* name, long long v) { o << ' ' << name << '=' << v; };
  o << '{';
  f("kind", p.kind);
  f("subkind", p.subkind);
  f("trailer_byte", p.trailer_byte);
  f("compact_b15", p.compact_b15);
  f("group_mark", p.group_mark);
  f("cell_x", p.cell_x);
  f("cell_y", p.cell_y);
  f("head_b11", p.head_b11);
  f("head_b12", p.head_b12);
  f("gang", p.gang);
  f("tag", p.tag);
  f("head_w3", p.head_w3);
  f("head_b0", p.head_b0);
  f("head_b2", p.head_b2);
  f("head_b5", p.head_b5);
  f("body_b", p.body_b);
  f("body_a", p.body_a);
  f("compact_bit0", p.compact_bit0);
  f("compact_bit5", p.compact_bit5);
  f("compact_flags", p.compact_flags);
  list(o, "like", p.like);
  list(o, "fear", p.fear);
  list(o, "loyalty", p.loyalty);
  f("core_b40", p.core_b40);
  f("core_b26", p.core_b26);
  f("core_b27", p.core_b27);
  f("core_nibble45", p.core_nibble45);
  f("member_b1", p.member_b1);
  f("core_bits", p.core_bits);
  f("core_flag44", p.core_flag44);
  f("core_b32", p.core_b32);
  f("core_b33", p.core_b33);
  f("member_b10", p.member_b10);
  f("member_b15", p.member_b15);
  f("member_b14", p.member_b14);
  f("member_word", p.member_word);
  f("member_w4", p.member_w4);
  f("member_w12", p.member_w12);
  f("stat_extra", p.stat_extra);
  f("member_mark", p.member_mark);
  f("kind26_byte", p.kind26_byte);
  // The ten separate stat fields are gathered so that they print as one list, stat0 first.
  const std::array<std::uint8_t, 10> stats{p.stat0, p.stat1, p.stat2, p.stat3, p.stat4,
                                           p.stat5, p.stat6, p.stat7, p.stat8, p.stat9};
  list(o, "stats", stats);
  f("has_stats", p.has_stats);
  f("stat_flag", p.stat_flag);
  list(o, "figures", p.figures);
  o << " name=\"" << p.name << '"';
  list(o, "pair_a", p.pair_a);
  list(o, "pair_b", p.pair_b);
  list(o, "extra4", p.extra4);
  f("area_width", p.area_width);
  f("area_height", p.area_height);
  // Only the size is shown, so two images that differ just in these bits print alike.
  o << " area_bits=" << p.area_bits.size() << " bytes }";
}

}  // namespace vyr::data
