/*
 * Lays out the section 25 payload: 40 bytes of kept values with 0xAA in the gaps between them,
 * then on request a flag byte and a length-prefixed text without a terminator.
 */
#include "synth/import/scenario_header_writer.h"

namespace vyr::test {

Bytes write_section25(const data::ScenarioHeader& h, bool with_text) {
  ByteWriter w;
  w.u8(static_cast<unsigned>(h.byte_0)).fill(3, 0xAA).u32(h.value_4).i32(static_cast<std::int32_t>(h.value_8));
  w.u32(h.value_12).fill(4, 0xAA).u8(static_cast<unsigned>(h.byte_20)).u8(static_cast<unsigned>(h.byte_21));
  w.fill(2, 0xAA).u32(h.value_24).u32(h.value_28).u32(h.value_32).fill(4, 0xAA);
  if (with_text) {
    w.u8(1).u32(static_cast<std::uint32_t>(h.text.size()));
    for (char c : h.text) w.u8(static_cast<unsigned char>(c));
  }
  return w.take();
}

}  // namespace vyr::test
