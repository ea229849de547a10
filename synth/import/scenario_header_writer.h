#pragma once
// Writer of the 1998 scenario header (section 25).
#include <string_view>

#include "data/import/import_sections.h"
#include "synth/import/dat_writer.h"

namespace vyr::test {

// The header's kept values at their offsets; with a text, byte 40 is 1,
// the length follows at 41 and the bytes at 45.
Bytes write_section25(const data::ScenarioHeader& header, bool with_text);

}  // namespace vyr::test
